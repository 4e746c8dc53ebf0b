#pragma once

#include <QByteArray>
#include <QString>

// A suite database file of its own for each input, so no input sees what an earlier one
// loaded and a finding replays alone. Each is a copy of one made once per process: making
// one derives slow password hashes.
namespace fuzz {

constexpr const char *kUser = "FUZZ";
constexpr const char *kPassword = "Senha_do_Fuzz";

// Removes the file the previous call made, with its journals, and makes a new copy.
QString freshSuiteFile();

// The bytes every fresh file starts with.
const QByteArray &originalSuiteFile();

}
