#include "output/output_file.h"
#include "base/errno_text.h"
#include "output/file_size_signal.h"
#include "output/output_place.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <fcntl.h>
#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

namespace {

// As many links in a row as the kernel follows before it gives up with ELOOP.
constexpr int kMaxLinks = 40;

QByteArray folderOf(const QByteArray &path)
{
    const qsizetype slash = path.lastIndexOf('/');
    return slash == 0 ? QByteArray("/") : path.left(slash);
}

QByteArray joined(const QByteArray &folder, const QByteArray &name) { return folder.endsWith('/') ? folder + name : folder + '/' + name; }

// The kernel's protected_symlinks rule: in a sticky folder everyone may write to, a link is
// followed only for its owner or when it is the folder owner's.
bool followable(const struct stat &link, const struct stat &folder)
{
    constexpr mode_t shared = S_ISVTX | S_IWOTH;
    return (folder.st_mode & shared) != shared || link.st_uid == ::geteuid() || link.st_uid == folder.st_uid;
}

bool sameFile(const QByteArray &a, const QByteArray &b)
{
    struct stat first {}, second {};
    return ::stat(a.constData(), &first) == 0 && ::stat(b.constData(), &second) == 0 && first.st_dev == second.st_dev &&
           first.st_ino == second.st_ino;
}

// Where a write lands: a name, or an open descriptor's file (/proc/PID/fd/N, reached as
// /dev/stdout) whose name is gone or never was (a deleted file, a pipe).
struct Landing {
    QByteArray path; // without links, but for a descriptor's file without a name
    QByteArray descriptor; // the descriptor the last name was reached through, if any
};

// Where a write to `path` lands. The path is walked as the kernel walks it, one name and one
// link at a time, and a link the kernel's rule would refuse is refused wherever it stands
// (the kernel checks only a last name: /tmp/planted-link/file.csv would pass it). Nothing is
// cleaned by its text: after a link, ".." climbs from where the link points.
Landing landing(const QString &path)
{
    QByteArray text = QFile::encodeName(path);
    if (!text.startsWith('/'))
        text = QFile::encodeName(QDir::currentPath()) + '/' + text;
    QList<QByteArray> rest = text.split('/');
    QByteArray walked = "/";
    QByteArray descriptor;
    for (int links = 0; !rest.isEmpty();) {
        const QByteArray name = rest.takeFirst();
        if (name.isEmpty() || name == ".")
            continue;
        if (name == "..") {
            walked = folderOf(walked);
            continue;
        }
        const QByteArray current = joined(walked, name);
        struct stat link {};
        if (::lstat(current.constData(), &link) != 0) {
            if (errno == ENOENT && std::all_of(rest.cbegin(), rest.cend(), [](const QByteArray &n) { return n.isEmpty(); }))
                return {current, {}}; // a new file
            FailOutputFile(path, ErrnoText(errno));
        }
        if (!S_ISLNK(link.st_mode)) {
            walked = current;
            continue;
        }
        if (++links > kMaxLinks)
            FailOutputFile(path, ErrnoText(ELOOP));
        struct stat folder {};
        if (::stat(walked.constData(), &folder) != 0)
            FailOutputFile(path, ErrnoText(errno));
        if (!followable(link, folder))
            FailOutputFile(path, QStringLiteral("é um link simbólico de outro usuário numa pasta compartilhada"));
        QByteArray target(PATH_MAX, '\0');
        const ssize_t length = ::readlink(current.constData(), target.data(), static_cast<size_t>(target.size()));
        if (length < 0 || length == target.size())
            FailOutputFile(path, ErrnoText(length < 0 ? errno : ENAMETOOLONG));
        target.truncate(length);
        struct statfs system {};
        const bool kernels = ::statfs(walked.constData(), &system) == 0 && system.f_type == PROC_SUPER_MAGIC;
        // The kernel's own links name what they lead to in words ("pipe:[81]", "/a.csv (deleted)").
        if (kernels && !sameFile(current, target.startsWith('/') ? target : joined(walked, target))) {
            if (!rest.isEmpty())
                FailOutputFile(path, ErrnoText(ENOTDIR));
            return {current, current};
        }
        if (kernels && walked.endsWith("/fd") && rest.isEmpty())
            descriptor = current;
        rest = target.split('/') + rest;
        if (target.startsWith('/'))
            walked = "/";
    }
    return {walked, descriptor};
}

// The file or new file known by its folder's inode and its name: every spelling of one place
// gives the same. A missing folder keeps the path's text.
QByteArray placeOf(const QByteArray &landed)
{
    struct stat folder {};
    if (::stat(folderOf(landed).constData(), &folder) != 0)
        return landed;
    return QByteArray::number(folder.st_dev) + ':' + QByteArray::number(folder.st_ino) + '/' + landed.mid(landed.lastIndexOf('/') + 1);
}

// The landing of `path`, refused when it is something other than a regular file, a FIFO or
// a character device, or one of the database's files: `keepOut` and its write-ahead log and
// shared memory beside it (a reader would meet errors, a crash would lose what it holds).
Landing checkedLanding(const QString &path, const QString &keepOut)
{
    const Landing landed = landing(path);
    struct stat file {};
    const bool exists = ::stat(landed.path.constData(), &file) == 0;
    if (exists && !S_ISREG(file.st_mode) && !S_ISFIFO(file.st_mode) && !S_ISCHR(file.st_mode))
        FailOutputFile(path, QStringLiteral("não é um arquivo comum"));
    // Resolved as SQLite resolves it; a name that is no file (an Oracle connect string) keeps
    // nothing out.
    char *resolved = keepOut.isEmpty() ? nullptr : ::realpath(QFile::encodeName(keepOut).constData(), nullptr);
    if (!resolved)
        return landed;
    const QByteArray database(resolved);
    std::free(resolved);
    for (const QByteArray &own : {database, database + "-wal", database + "-shm"})
        if (placeOf(landed.path) == placeOf(own) || (exists && sameFile(landed.path, own)))
            FailOutputFile(path, own == database ? QStringLiteral("é o banco de dados do sistema")
                                                 : QStringLiteral("é um arquivo do banco de dados do sistema"));
    return landed;
}

// Whether the descriptor (/proc/PID/fd/N) was opened for appending.
bool appending(const QByteArray &descriptor)
{
    QFile info(QFile::decodeName(folderOf(folderOf(descriptor)) + "/fdinfo/" + descriptor.mid(descriptor.lastIndexOf('/') + 1)));
    if (!info.open(QIODevice::ReadOnly))
        return false;
    for (const QByteArray &line : info.readAll().split('\n'))
        if (line.startsWith("flags:"))
            return std::strtol(line.mid(6).trimmed().constData(), nullptr, 8) & O_APPEND;
    return false;
}

void writeAll(int fd, const QByteArray &bytes, const std::function<void(int)> &fail)
{
    HoldingFileSizeSignal([&] {
        for (qsizetype written = 0; written < bytes.size();) {
            const ssize_t n = ::write(fd, bytes.constData() + written, static_cast<size_t>(bytes.size() - written));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                fail(n < 0 ? errno : ENOSPC);
            written += n;
        }
    });
}

// A pipe, a device, a file a descriptor appends to or one with no name left: written where it
// is, as a shell's redirection would. A FIFO no one reads is an error, not a wait.
void writeInPlace(const QString &path, const QByteArray &target, int flags, const QByteArray &bytes)
{
    const int fd = ::open(target.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC | flags);
    if (fd < 0)
        FailOutputFile(path, ErrnoText(errno));
    const auto fail = [&](int error) {
        ::close(fd);
        FailOutputFile(path, ErrnoText(error));
    };
    if (::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0)
        fail(errno);
    writeAll(fd, bytes, fail);
    if (::close(fd) != 0)
        FailOutputFile(path, ErrnoText(errno));
}

}

QByteArray CheckedOutputPlace(const QString &path, const QString &keepOut) { return placeOf(checkedLanding(path, keepOut).path); }

void WriteOutputFile(const QString &path, const QByteArray &bytes)
{
    const Landing landed = checkedLanding(path, QString());
    struct stat earlier {};
    const bool replacing = ::stat(landed.path.constData(), &earlier) == 0;
    if (replacing && (S_ISFIFO(earlier.st_mode) || S_ISCHR(earlier.st_mode)))
        return writeInPlace(path, landed.path, 0, bytes);
    if (!landed.descriptor.isEmpty() && appending(landed.descriptor))
        return writeInPlace(path, landed.descriptor, O_APPEND, bytes);
    if (landed.path == landed.descriptor)
        return writeInPlace(path, landed.descriptor, O_TRUNC, bytes);
    const QByteArray &target = landed.path;
    const qsizetype slash = target.lastIndexOf('/');
    QByteArray temporary;
    int fd = -1;
    // A name no one else holds, beside the target. A new file gets 0666 less the umask, as any
    // new file of the process; a replacement no right at all until it has the earlier file's
    // owner and mode, before a byte is in it.
    do {
        temporary = target.left(slash + 1) + '.' + target.mid(slash + 1) + '.' +
                    QByteArray::number(QRandomGenerator::system()->generate64(), 36);
        fd = ::open(temporary.constData(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, replacing ? 0 : 0666);
    } while (fd < 0 && errno == EEXIST);
    if (fd < 0)
        FailOutputFile(path, ErrnoText(errno));
    const auto discard = [&](int error) {
        ::close(fd);
        ::unlink(temporary.constData());
        FailOutputFile(path, ErrnoText(error));
    };
    if (replacing) {
        // Only root may give a file away: anyone else keeps the earlier owner only when it is theirs.
        [[maybe_unused]] const int given = ::fchown(fd, earlier.st_uid, earlier.st_gid);
        if (::fchmod(fd, earlier.st_mode & 07777) != 0)
            discard(errno);
    }
    writeAll(fd, bytes, discard);
    if (::fsync(fd) != 0)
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
