#pragma once

#include <QString>
#include <optional>

// The host's connection parameter block: KEY=VALUE lines, keys compared ignoring case,
// the first line of a key counting. Values are as written (no trimming).
struct ParameterBlock {
    std::optional<QString> serverName;
    std::optional<QString> userName;
    std::optional<QString> password;
    std::optional<QString> defaultCompany;
};

ParameterBlock ParseParameterBlock(const char *block);

// Host text in its 8-bit code page: UTF-8 when it is valid UTF-8, Windows-1252 otherwise.
QString DecodeHostText(const QByteArray &bytes);

// Removes leading and trailing blanks and control characters.
QString TrimBlanksAndControls(const QString &value);
