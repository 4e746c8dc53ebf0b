#pragma once

#include <QByteArray>
#include <QString>

// Refuses, with a text for the user, an output path that names something other than a
// regular file (a device, a FIFO, a folder) or the file `keepOut` names (the suite
// database), and a link the kernel would not follow for this process (another user's, in
// a shared folder such as /tmp).
void CheckOutputPath(const QString &path, const QString &keepOut = QString());

// Writes `bytes` to `path` whole or not at all: into a new file beside it, each write and
// the close checked, which then takes the path's place. When anything fails the earlier
// file stays as it was. A link is written through, unless the kernel would refuse it.
void WriteOutputFile(const QString &path, const QByteArray &bytes);
