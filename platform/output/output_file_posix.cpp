#include "output/output_file.h"
#include "output/errno_text.h"
#include "output/file_size_signal.h"
#include "output/output_place.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// As many links in a row as the kernel follows before it gives up with ELOOP.
constexpr int kMaxLinks = 40;

QByteArray folderOf(const QByteArray &path)
{
    const qsizetype slash = path.lastIndexOf('/');
    return slash == 0 ? QByteArray("/") : path.left(slash);
}

// The kernel's protected_symlinks rule: in a sticky folder everyone may write to, a link is
// followed only for its owner or when it is the folder owner's.
bool followable(const struct stat &link, const struct stat &folder)
{
    constexpr mode_t shared = S_ISVTX | S_IWOTH;
    return (folder.st_mode & shared) != shared || link.st_uid == ::geteuid() || link.st_uid == folder.st_uid;
}

// Where a write to `path` lands. Links are followed one at a time, as the kernel follows
// them, and one it would refuse is refused here too: the rename onto the resolved name
// never passes the kernel's check. No path is cleaned by its text: after a link, ".."
// climbs from where the link points, not from the link's folder.
QByteArray landing(const QString &path)
{
    QByteArray current = QFile::encodeName(path);
    if (!current.startsWith('/'))
        current = QFile::encodeName(QDir::currentPath()) + '/' + current;
    for (int links = 0;; ++links) {
        struct stat link {};
        if (::lstat(current.constData(), &link) != 0 || !S_ISLNK(link.st_mode))
            return current;
        if (links == kMaxLinks)
            FailOutputFile(path, ErrnoText(ELOOP));
        struct stat folder {};
        if (::stat(folderOf(current).constData(), &folder) != 0)
            FailOutputFile(path, ErrnoText(errno));
        if (!followable(link, folder))
            FailOutputFile(path, QStringLiteral("é um link simbólico de outro usuário numa pasta compartilhada"));
        QByteArray target(PATH_MAX, '\0');
        const ssize_t length = ::readlink(current.constData(), target.data(), static_cast<size_t>(target.size()));
        if (length < 0 || length == target.size())
            FailOutputFile(path, ErrnoText(length < 0 ? errno : ENAMETOOLONG));
        target.truncate(length);
        current = target.startsWith('/') ? target : folderOf(current) + '/' + target;
    }
}

// The landing of `path`, refused when it is something other than a regular file or the
// file `keepOut` names.
QByteArray checkedLanding(const QString &path, const QString &keepOut)
{
    const QByteArray target = landing(path);
    struct stat file {};
    if (::stat(target.constData(), &file) != 0)
        return target; // a new file
    if (!S_ISREG(file.st_mode))
        FailOutputFile(path, QStringLiteral("não é um arquivo comum"));
    struct stat kept {};
    if (!keepOut.isEmpty() && ::stat(QFile::encodeName(keepOut).constData(), &kept) == 0 && kept.st_dev == file.st_dev &&
        kept.st_ino == file.st_ino)
        FailOutputFile(path, QStringLiteral("é o banco de dados do sistema"));
    return target;
}

}

// The folder known by its inode: every spelling of one place gives the same. A missing
// folder keeps the path's text.
QByteArray CheckedOutputPlace(const QString &path, const QString &keepOut)
{
    const QByteArray target = checkedLanding(path, keepOut);
    struct stat folder {};
    if (::stat(folderOf(target).constData(), &folder) != 0)
        return target;
    return QByteArray::number(folder.st_dev) + ':' + QByteArray::number(folder.st_ino) + '/' + target.mid(target.lastIndexOf('/') + 1);
}

void WriteOutputFile(const QString &path, const QByteArray &bytes)
{
    const QByteArray target = checkedLanding(path, QString());
    const qsizetype slash = target.lastIndexOf('/');
    QByteArray temporary;
    int fd = -1;
    // A name no one else holds, beside the target; the kernel gives the new file 0666 less
    // the umask, as any new file of the process.
    do {
        temporary = target.left(slash + 1) + '.' + target.mid(slash + 1) + '.' +
                    QByteArray::number(QRandomGenerator::system()->generate64(), 36);
        fd = ::open(temporary.constData(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0666);
    } while (fd < 0 && errno == EEXIST);
    if (fd < 0)
        FailOutputFile(path, ErrnoText(errno));
    const auto discard = [&](int error) {
        ::close(fd);
        ::unlink(temporary.constData());
        FailOutputFile(path, ErrnoText(error));
    };
    HoldingFileSizeSignal([&] {
        for (qsizetype written = 0; written < bytes.size();) {
            const ssize_t n = ::write(fd, bytes.constData() + written, static_cast<size_t>(bytes.size() - written));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                discard(n < 0 ? errno : ENOSPC);
            written += n;
        }
    });
    // A file that is replaced keeps its mode.
    struct stat earlier {};
    if ((::stat(target.constData(), &earlier) == 0 && ::fchmod(fd, earlier.st_mode & 07777) != 0) || ::fsync(fd) != 0)
        discard(errno);
    if (::close(fd) != 0) {
        const int error = errno;
        ::unlink(temporary.constData());
        FailOutputFile(path, ErrnoText(error));
    }
    if (::rename(temporary.constData(), target.constData()) != 0) {
        const int error = errno;
        ::unlink(temporary.constData());
        FailOutputFile(path, ErrnoText(error));
    }
}
