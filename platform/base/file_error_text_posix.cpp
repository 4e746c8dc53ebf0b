/*
 * Explains a failed file operation from the file object's error text and errno together. The error
 * number is used only when both describe the same failure; otherwise Qt's text is shown. A path
 * that is a folder is reported as such before either is considered.
 */
#include "base/errno_text.h"

#include <QDir>
#include <QFileDevice>
#include <QFileInfo>
#include <cerrno>
#include <cstring>

namespace {

// Qt's text when it is not errno's, such as for a folder opened as a file, else -1 or errno.
int errnoBehind(const QFileDevice &file, int error)
{
    return error != 0 && file.errorString() == QString::fromLocal8Bit(std::strerror(error)) ? error : -1;
}

}

QString ReadErrorText(const QFileDevice &file)
{
    // Read first, because the path checks below make system calls that can change errno.
    const int error = errnoBehind(file, errno);
    const QFileInfo info(file.fileName());
    if (info.isDir())
        return ErrnoText(EISDIR);
    switch (error) {
    case -1:
        return file.errorString();
    case ENOENT:
        // ENOENT covers both cases: for "/a/b.txt" the file is missing if "/a" exists, otherwise
        // the folder is.
        return info.absoluteDir().exists() ? QStringLiteral("o arquivo não existe") : ErrnoText(ENOENT);
    case EACCES:
    case EPERM:
        return QStringLiteral("sem permissão de leitura");
    default:
        return ErrnoText(error);
    }
}

QString WriteErrorText(const QFileDevice &file)
{
    const int error = errnoBehind(file, errno);
    if (QFileInfo(file.fileName()).isDir())
        return ErrnoText(EISDIR);
    return error == -1 ? file.errorString() : ErrnoText(error);
}
