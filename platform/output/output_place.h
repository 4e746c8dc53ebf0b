#pragma once

#include <QByteArray>
#include <QString>

// What the platform's output files share with the portable part.

// Throws the user's text: `path` cannot be written, because of `why`.
[[noreturn]] void FailOutputFile(const QString &path, const QString &why);

// The place a write to `path` lands on, as the same bytes for every spelling of it (the file
// itself, or a new file's folder and name); refused (FailOutputFile) when the path names
// something other than a regular file or the file `keepOut` names.
QByteArray CheckedOutputPlace(const QString &path, const QString &keepOut);
