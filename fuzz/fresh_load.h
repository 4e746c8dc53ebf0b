#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

namespace fuzz {

// Loads `script` into a fresh suite database file and returns the file's path when it
// loaded. A refusal must say that nothing was loaded and leave the file as it was, byte
// for byte.
std::optional<QString> loadIntoFreshFile(const QByteArray &script);

}
