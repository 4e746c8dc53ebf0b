/*
 * Writes an output file on Windows by filling a temporary file in the target's folder and swapping
 * it in once it is flushed and closed. Existing files are told apart by volume serial number and
 * file index, read through a handle; names cover files that do not exist yet. Both entry points
 * pass through checkedTarget first: CheckedOutputPlace turns the accepted path into a key to
 * compare, WriteOutputFile writes to it. An I/O failure after the temporary file is created closes
 * and deletes it before the exception leaves.
 */
#include "output/output_file.h"
#include "output/output_place.h"


#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <algorithm>
#include <optional>
#include <windows.h>

namespace {

QString reason(DWORD error)
{
    switch (error) {
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        return QStringLiteral("não há espaço no disco");
    case ERROR_FILE_TOO_LARGE:
        return QStringLiteral("o arquivo passa do tamanho permitido");
    case ERROR_ACCESS_DENIED:
    case ERROR_WRITE_PROTECT:
        return QStringLiteral("sem permissão de escrita");
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
        return QStringLiteral("o arquivo está aberto em outro programa");
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
        return QStringLiteral("a pasta não existe");
    default:
        return qt_error_string(static_cast<int>(error));
    }
}

// The pointer belongs to `path` and holds only until that string changes or is destroyed.
const wchar_t *wide(const QString &path) { return reinterpret_cast<const wchar_t *>(path.utf16()); }

class Handle {
public:
    explicit Handle(HANDLE handle) : handle_(handle) {}
    ~Handle() { close(); }
    Handle(const Handle &) = delete;
    Handle &operator=(const Handle &) = delete;
    bool valid() const { return handle_ != INVALID_HANDLE_VALUE; }
    HANDLE get() const { return handle_; }
    // A handle already closed counts as closed, so discard and the destructor may call this again
    // after an explicit close.
    bool close()
    {
        const bool closed = !valid() || CloseHandle(handle_);
        handle_ = INVALID_HANDLE_VALUE;
        return closed;
    }

private:
    HANDLE handle_;
};

// What the system knows a file or folder by, however its path is spelled.
struct Identity {
    DWORD volume = 0;
    DWORD high = 0;
    DWORD low = 0;
    bool operator==(const Identity &) const = default;
};

struct Existing {
    Identity identity;
    bool regularFile = false;
};

// Nothing comes back when the path cannot be opened or queried, whatever the cause; callers then
// go by name.
std::optional<Existing> existing(const QString &path)
{
    // Access 0 asks only for metadata and every sharing mode is allowed, so a file open in another
    // program can still be identified. Without FILE_FLAG_BACKUP_SEMANTICS a folder could not be
    // opened.
    const Handle handle(CreateFileW(wide(path), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                    FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    BY_HANDLE_FILE_INFORMATION info{};
    if (!handle.valid() || !GetFileInformationByHandle(handle.get(), &info))
        return std::nullopt;
    const bool regular = GetFileType(handle.get()) == FILE_TYPE_DISK && !(info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY);
    return Existing{{info.dwVolumeSerialNumber, info.nFileIndexHigh, info.nFileIndexLow}, regular};
}

QString absolute(const QString &path) { return QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath()); }

// The path of the file to write, refused when it is something other than a regular file or
// one of the database's files (`keepOut`).
QString checkedTarget(const QString &path, const QString &keepOut)
{
    const QString target = absolute(path);
    const std::optional<Existing> file = existing(target);
    if (file && !file->regularFile)
        FailOutputFile(path, QStringLiteral("não é um arquivo comum"));
    if (keepOut.isEmpty())
        return target;
    // The database's write-ahead log and shared memory beside it are its own too.
    const QString database = absolute(keepOut);
    // Identity catches another spelling of, or a hard link to, a database file. The name
    // comparison is still needed for a -wal or -shm that does not exist at the moment and so has
    // no identity.
    for (const QString &own : {database, database + QStringLiteral("-wal"), database + QStringLiteral("-shm")}) {
        const std::optional<Existing> kept = existing(own);
        if ((file && kept && kept->identity == file->identity) || own.compare(target, Qt::CaseInsensitive) == 0)
            FailOutputFile(path, own == database ? QStringLiteral("é o banco de dados do sistema")
                                                 : QStringLiteral("é um arquivo do banco de dados do sistema"));
    }
    return target;
}

// Volume 7, high 0, low 42 give "7:0:42". A new file's place adds '/' and its name to its folder's
// key, so it cannot equal an existing file's.
QByteArray key(const Identity &identity)
{
    return QByteArray::number(identity.volume) + ':' + QByteArray::number(identity.high) + ':' + QByteArray::number(identity.low);
}

}

// A file known by its identity, a new one by its folder's and its name: names that differ
// only in case are one file.
QByteArray CheckedOutputPlace(const QString &path, const QString &keepOut)
{
    const QString target = checkedTarget(path, keepOut);
    if (const std::optional<Existing> file = existing(target))
        return key(file->identity);
    const QFileInfo info(target);
    const std::optional<Existing> folder = existing(QDir::toNativeSeparators(info.absolutePath()));
    // Without a folder there is no identity to build on, so the case-folded path itself is the
    // place.
    if (!folder)
        return target.toCaseFolded().toUtf8();
    return key(folder->identity) + '/' + info.fileName().toCaseFolded().toUtf8();
}

void WriteOutputFile(const QString &path, const QByteArray &bytes)
{
    // The empty `keepOut` skips the database comparison; only the regular-file check applies here.
    const QString target = checkedTarget(path, QString());
    const QFileInfo info(target);
    QString temporary;
    // A name no one else holds, beside the target.
    HANDLE created = INVALID_HANDLE_VALUE;
    do {
        // The same folder means the same volume, so the finished file can take the target's place
        // without being copied.
        temporary = QDir::toNativeSeparators(info.absolutePath() + QStringLiteral("/.") + info.fileName() + u'.'
                                             + QString::number(QRandomGenerator::system()->generate64(), 36));
        // CREATE_NEW fails on a name already taken, which draws another random one; any other
        // error ends the loop. Sharing mode 0 keeps others from opening the file while it is
        // filled.
        created = CreateFileW(wide(temporary), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    } while (created == INVALID_HANDLE_VALUE && GetLastError() == ERROR_FILE_EXISTS);
    Handle file(created);
    if (!file.valid())
        FailOutputFile(path, reason(GetLastError()));
    // Does not return, since FailOutputFile throws. The error is passed by value because closing
    // and deleting may change GetLastError.
    const auto discard = [&](DWORD error) {
        file.close();
        DeleteFileW(wide(temporary));
        FailOutputFile(path, reason(error));
    };
    for (qsizetype written = 0; written < bytes.size();) {
        // WriteFile counts in a 32-bit DWORD, so large contents go in pieces of at most 1 GiB: 2.5
        // GiB takes 1, 1 and 0.5.
        const DWORD chunk = static_cast<DWORD>(std::min<qsizetype>(bytes.size() - written, 1 << 30));
        DWORD n = 0;
        if (!WriteFile(file.get(), bytes.constData() + written, chunk, &n, nullptr))
            discard(GetLastError());
        // A write that succeeds without taking a byte would repeat forever, so it is treated as a
        // full disk.
        if (n == 0)
            discard(ERROR_DISK_FULL);
        written += n;
    }
    // The handle must be closed before the swap: it shares nothing, and would block the file from
    // being opened for the replacement.
    if (!FlushFileBuffers(file.get()) || !file.close())
        discard(GetLastError());
    // Replacing keeps the earlier file's rights and attributes.
    const bool replaced = existing(target) ? ReplaceFileW(wide(target), wide(temporary), nullptr, REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr)
                                           : MoveFileExW(wide(temporary), wide(target), MOVEFILE_WRITE_THROUGH);
    // The move has no MOVEFILE_REPLACE_EXISTING, so a file that appeared at the target after the
    // check makes it fail.
    if (!replaced)
        discard(GetLastError());
}
