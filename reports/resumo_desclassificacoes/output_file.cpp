/*
 * Replaces a file by way of a temporary one in the same folder: WriteOutputFile checks the path,
 * resolves a link, fills and syncs the temporary file, then renames it over the target. A failing
 * system call there has its errno put into words by reason and thrown by fail, once the temporary
 * file, if there is one, is removed. CheckOutputPath can also be called alone, before there is
 * anything to write.
 */
#include "resumo_desclassificacoes/output_file.h"

#include "base/error.h"

#include <QDir>
#include <QFileInfo>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

[[noreturn]] void fail(const QString &path, const QString &why)
{
    throw base::Error(QStringLiteral("Não foi possível gravar %1: %2").arg(path, why));
}

QString reason(int error)
{
    switch (error) {
    case ENOSPC:
    case EDQUOT:
        return QStringLiteral("não há espaço no disco");
    case EFBIG:
        return QStringLiteral("o arquivo passa do tamanho permitido");
    case EACCES:
    case EPERM:
    case EROFS:
        return QStringLiteral("sem permissão de escrita");
    case ENOENT:
    case ENOTDIR:
        return QStringLiteral("a pasta não existe");
    default:
        return QString::fromLocal8Bit(std::strerror(error));
    }
}

}

void CheckOutputPath(const QString &path, const QString &keepOut)
{
    struct stat target {};
    if (::stat(QFile::encodeName(path).constData(), &target) != 0)
        return; // a new file
    if (!S_ISREG(target.st_mode))
        fail(path, QStringLiteral("não é um arquivo comum"));
    // Device and inode are compared, not names, so another link to the same file is caught too.
    // WriteOutputFile passes no keepOut: a caller that needs this test calls CheckOutputPath
    // itself.
    struct stat kept {};
    if (!keepOut.isEmpty() && ::stat(QFile::encodeName(keepOut).constData(), &kept) == 0 && kept.st_dev == target.st_dev &&
        kept.st_ino == target.st_ino)
        fail(path, QStringLiteral("é o banco de dados do sistema"));
}

void WriteOutputFile(const QString &path, const QByteArray &bytes)
{
    CheckOutputPath(path);
    // A link to a file is written through, as an editor saves it.
    const QFileInfo info(path);
    const QString target = info.isSymLink() && info.exists() ? info.canonicalFilePath() : info.absoluteFilePath();
    QByteArray temporary = QFile::encodeName(QFileInfo(target).absolutePath() + QStringLiteral("/.") +
                                             QFileInfo(target).fileName() + QStringLiteral(".XXXXXX"));
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0)
        fail(path, reason(errno));
    // Takes the error by value, as close and unlink may overwrite errno, and never returns, as
    // fail throws.
    const auto discard = [&](int error) {
        ::close(fd);
        ::unlink(temporary.constData());
        fail(path, reason(error));
    };
    // A write may take only a part: of 10000 bytes with 4096 taken, the next one starts at 4096
    // with 5904 left.
    for (qsizetype written = 0; written < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.constData() + written, static_cast<size_t>(bytes.size() - written));
        if (n < 0 && errno == EINTR)
            continue;
        // A write of 0 bytes sets no errno, so it is reported as a full disk instead of looping
        // for ever.
        if (n <= 0)
            discard(n < 0 ? errno : ENOSPC);
        written += n;
    }
    struct stat earlier {};
    // umask tells the old mask only while setting a new one, so it is put back at once. mkstemp
    // creates the file as 0600: a replaced file hands on its own mode, and a new one gets 0644
    // under a mask of 022.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    const mode_t mode = ::stat(QFile::encodeName(target).constData(), &earlier) == 0 ? (earlier.st_mode & 07777) : (0666 & ~mask);
    if (::fchmod(fd, mode) != 0 || ::fsync(fd) != 0)
        discard(errno);
    // Not through discard, which would close the descriptor a second time.
    if (::close(fd) != 0) {
        const int error = errno;
        ::unlink(temporary.constData());
        fail(path, reason(error));
    }
    if (::rename(temporary.constData(), QFile::encodeName(target).constData()) != 0) {
        const int error = errno;
        ::unlink(temporary.constData());
        fail(path, reason(error));
    }
}
