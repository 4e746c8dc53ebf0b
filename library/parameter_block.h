#pragma once

#include "session/connection_settings.h"

#include <QString>
#include <optional>

// The host's connection parameter block: KEY=VALUE lines, keys compared ignoring case,
// the first line of a key counting. Values are as written (no trimming, empty kept).
ConnectionSettings ParseParameterBlock(const char *block);

// The settings a block gives the main connection: server, user and password trimmed, the
// default company as written; empty values absent.
ConnectionSettings ReadConnectionSettings(const char *block);

// Host text in its 8-bit code page: UTF-8 when it is valid UTF-8, Windows-1252 otherwise.
QString DecodeHostText(const QByteArray &bytes);

// Removes leading and trailing blanks and control characters.
QString TrimBlanksAndControls(const QString &value);
