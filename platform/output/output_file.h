#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// Refuses, with a text for the user, an output path that names a folder or something else
// no file can be written to, the file `keepOut` names (the suite database) or its -wal and
// -shm beside it, a path through a link the kernel's rule for shared folders would refuse
// (another user's, in a sticky folder such as /tmp), wherever in the path the link stands,
// and two paths that name one file however they are spelled.
void CheckOutputPaths(const QStringList &paths, const QString &keepOut);

// Writes `bytes` to `path` whole or not at all: into a new file beside it, with the earlier
// file's owner (where the process may give it) and mode before a byte is in it, each write
// and the close checked, which then takes the path's place. When anything fails the earlier
// file stays as it was. A link is written through, unless the kernel's rule would refuse it.
// A FIFO, a character device, a file an open descriptor appends to (/dev/stdout under >>) or
// one whose name is gone is written in place, as a shell's redirection would. A write past
// the file-size limit fails; no SIGXFSZ reaches the process.
void WriteOutputFile(const QString &path, const QByteArray &bytes);
