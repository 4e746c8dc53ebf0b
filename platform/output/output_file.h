#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// Refuses, with a text for the user, an output path that names something other than a
// regular file (a device, a FIFO, a folder) or the file `keepOut` names (the suite
// database), a link the kernel would not follow for this process (another user's, in a
// shared folder such as /tmp), and two paths that name one file however they are spelled.
void CheckOutputPaths(const QStringList &paths, const QString &keepOut);

// Writes `bytes` to `path` whole or not at all: into a new file beside it, each write and
// the close checked, which then takes the path's place. When anything fails the earlier
// file stays as it was. A link is written through, unless the kernel would refuse it. A
// write past the file-size limit fails; no SIGXFSZ reaches the process.
void WriteOutputFile(const QString &path, const QByteArray &bytes);
