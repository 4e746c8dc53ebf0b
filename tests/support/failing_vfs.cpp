/*
 * Puts a layer between SQLite and the system's VFS. install() registers a copy of that VFS with
 * its own open(), which gives each opened file a method table that forwards to the system's file
 * object. Only read() and open() add behaviour; the read budget and counter are globals shared by
 * all files of the layer.
 */
#include "support/failing_vfs.h"

#include <sqlite3.h>
#include <sys/stat.h>

namespace FailingVfs {
namespace {

sqlite3_vfs *systemVfs = nullptr;
sqlite3_vfs vfs;
sqlite3_io_methods methods;
// Negative means unlimited, a positive value is the number of reads left, and 0 fails them.
long readBudget = -1;
long reads = 0;

// The system's file object follows ours in the same allocation.
sqlite3_file *real(sqlite3_file *f) { return f + 1; }

int read(sqlite3_file *f, void *buffer, int amount, sqlite3_int64 offset)
{
    // Counted before the budget is checked, so readsSoFar() includes the failed reads.
    ++reads;
    if (readBudget == 0)
        return SQLITE_IOERR_READ;
    // A budget of 2 goes 2, 1, 0 and then stays at 0, so failures last until failReadsAfter() sets
    // another.
    if (readBudget > 0)
        --readBudget;
    return real(f)->pMethods->xRead(real(f), buffer, amount, offset);
}

int close(sqlite3_file *f) { return real(f)->pMethods->xClose(real(f)); }
int write(sqlite3_file *f, const void *b, int n, sqlite3_int64 o) { return real(f)->pMethods->xWrite(real(f), b, n, o); }
int truncate(sqlite3_file *f, sqlite3_int64 size) { return real(f)->pMethods->xTruncate(real(f), size); }
int sync(sqlite3_file *f, int flags) { return real(f)->pMethods->xSync(real(f), flags); }
int fileSize(sqlite3_file *f, sqlite3_int64 *size) { return real(f)->pMethods->xFileSize(real(f), size); }
int lock(sqlite3_file *f, int level) { return real(f)->pMethods->xLock(real(f), level); }
int unlock(sqlite3_file *f, int level) { return real(f)->pMethods->xUnlock(real(f), level); }
int checkReservedLock(sqlite3_file *f, int *out) { return real(f)->pMethods->xCheckReservedLock(real(f), out); }
int fileControl(sqlite3_file *f, int op, void *arg) { return real(f)->pMethods->xFileControl(real(f), op, arg); }
int sectorSize(sqlite3_file *f) { return real(f)->pMethods->xSectorSize(real(f)); }
int deviceCharacteristics(sqlite3_file *f) { return real(f)->pMethods->xDeviceCharacteristics(real(f)); }
int shmMap(sqlite3_file *f, int page, int size, int extend, void volatile **out)
{
    return real(f)->pMethods->xShmMap(real(f), page, size, extend, out);
}
int shmLock(sqlite3_file *f, int offset, int n, int flags) { return real(f)->pMethods->xShmLock(real(f), offset, n, flags); }
void shmBarrier(sqlite3_file *f) { real(f)->pMethods->xShmBarrier(real(f)); }
int shmUnmap(sqlite3_file *f, int deleteFlag) { return real(f)->pMethods->xShmUnmap(real(f), deleteFlag); }
// Pages served from a memory map come through here, not through read(), and are neither counted
// nor failed.
int fetch(sqlite3_file *f, sqlite3_int64 offset, int amount, void **out) { return real(f)->pMethods->xFetch(real(f), offset, amount, out); }
int unfetch(sqlite3_file *f, sqlite3_int64 offset, void *p) { return real(f)->pMethods->xUnfetch(real(f), offset, p); }

int open(sqlite3_vfs *, sqlite3_filename name, sqlite3_file *f, int flags, int *outFlags)
{
    struct stat st;
    if ((flags & SQLITE_OPEN_MAIN_DB) && name && ::stat(name, &st) == 0 && !(st.st_mode & S_IRUSR))
        return SQLITE_CANTOPEN;
    // SQLite closes a file whose pMethods is set, even after a failed open, so ours is set only
    // when the system's is and close() has something to forward to.
    f->pMethods = nullptr;
    const int rc = systemVfs->xOpen(systemVfs, name, real(f), flags, outFlags);
    if (real(f)->pMethods)
        f->pMethods = &methods;
    return rc;
}

}

void install()
{
    // A second pass would find this layer as the default and make open() call itself without end.
    if (systemVfs)
        return;
    systemVfs = sqlite3_vfs_find(nullptr);
    vfs = *systemVfs;
    vfs.zName = "failing";
    // SQLite allocates this many bytes per file; real() relies on room for both objects.
    vfs.szOsFile = static_cast<int>(sizeof(sqlite3_file)) + systemVfs->szOsFile;
    vfs.xOpen = open;
    // Version 3 announces the shared-memory and fetch entries, which are forwarded without
    // checking that the system's table has them.
    methods = {3, close, read, write, truncate, sync, fileSize, lock, unlock, checkReservedLock, fileControl,
               sectorSize, deviceCharacteristics, shmMap, shmLock, shmBarrier, shmUnmap, fetch, unfetch};
    sqlite3_vfs_register(&vfs, 1);
}

void failReadsAfter(long budget) { readBudget = budget; }

long readsSoFar() { return reads; }

}
