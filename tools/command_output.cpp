/*
 * Sends a command's bytes to a file or to standard output, which is written as "-" and kept out of
 * the checks meant for files.
 */
#include "tools/command_output.h"

#include "base/error.h"
#include "base/errno_text.h"
#include "output/output_file.h"
#include "tools/command_line.h"

#include <QFile>
#include <cerrno>
#include <cstdio>
#include <sys/stat.h>

bool IsStandardOutput(const QString &path)
{
    return path == u"-";
}

bool TakesStandardOutput(const QStringList &paths)
{
    struct stat standardOutput {};
    // If standard output cannot be identified, only "-" is recognized.
    const bool known = ::fstat(fileno(stdout), &standardOutput) == 0 && standardOutput.st_ino != 0; // Windows has no inodes
    for (const QString &path : paths) {
        struct stat file {};
        if (IsStandardOutput(path) || (known && ::stat(QFile::encodeName(path).constData(), &file) == 0 &&
                                       file.st_dev == standardOutput.st_dev && file.st_ino == standardOutput.st_ino))
            return true;
    }
    return false;
}

void CheckCommandOutputs(const QStringList &paths, const QString &database)
{
    QStringList files = paths;
    // removeAll returns how many it removed: one "-" is dropped, two are refused.
    if (files.removeAll(QStringLiteral("-")) > 1)
        throw UsageError(QStringLiteral("só uma das saídas pode ser a saída padrão (-)"));
    CheckOutputPaths(files, database);
}

void WriteCommandOutput(const QString &path, const QByteArray &bytes)
{
    if (!IsStandardOutput(path)) {
        WriteOutputFile(path, bytes);
        return;
    }
    QFile output;
    // Cleared so that a failure that sets no errno does not report an older one.
    errno = 0;
    // QFile buffers, so a write error may show only at flush().
    if (!output.open(stdout, QIODevice::WriteOnly, QFileDevice::DontCloseHandle) || output.write(bytes) != bytes.size() || !output.flush())
        throw base::Error(QStringLiteral("Não foi possível escrever na saída padrão: %1").arg(ErrnoText(errno)));
}
