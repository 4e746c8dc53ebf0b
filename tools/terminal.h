#pragma once

#include <QString>
#include <optional>

// Writes `prompt` to the terminal and reads one line from it without echo; nothing when
// the command runs without a terminal.
std::optional<QString> ReadHiddenLine(const QString &prompt);

// Whether standard error is a terminal, where progress can be redrawn on one line.
bool StandardErrorIsTerminal();
