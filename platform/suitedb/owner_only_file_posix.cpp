#include "suitedb/owner_only_file.h"

#include "base/error.h"

#include <QFile>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace suitedb {

// The file holds every company's data and the password hashes, so only its owner may read
// it, whatever the umask; SQLite gives its journal the database file's mode.
void CreateOwnerOnlyFile(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    const int fd = ::open(name.constData(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0600);
    int error = fd < 0 ? errno : 0;
    if (error == EEXIST)
        throw base::Error(QStringLiteral("%1 já existe").arg(path));
    // A umask such as 0277 would take the owner's own rights away as well.
    if (fd >= 0 && ::fchmod(fd, 0600) != 0) {
        error = errno;
        ::unlink(name.constData());
    }
    if (fd >= 0)
        ::close(fd);
    if (error != 0)
        throw base::Error(QStringLiteral("Não foi possível criar %1: %2").arg(path, QString::fromLocal8Bit(std::strerror(error))));
}

}
