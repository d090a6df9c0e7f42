/*
 * Puts an SQLite VFS named "fulldisk" in front of the default one, so that tests can make writes
 * fail on demand. Open lays a ShimFile over the memory SQLite allots for a file and opens the real
 * file in the space behind it. Later calls on that file arrive through the passThrough table,
 * which uses Real to reach the wrapped file. The FullDisk object only flips diskFull, which Write
 * and xShmMap look at on each call, so files that were already open are affected too.
 */
#include "FullDisk.h"

#include <atomic>
#include <sqlite3.h>

namespace testing_support {
namespace {

// A flag and not a count, so FullDisk objects must not overlap: the first one destroyed ends the
// effect. Atomic because SQLite may do its I/O on another thread than the test's.
std::atomic<bool> diskFull{false};
// Non-null also means that registration has been done.
sqlite3_vfs* realVfs = nullptr;
sqlite3_vfs fullDiskVfs{};
sqlite3_io_methods passThrough{};

// Our file object, with the real VFS's file object right behind it.
struct ShimFile {
    // Must stay the first member: SQLite knows the file by the address of this base, and Real
    // casts that address back to ShimFile.
    sqlite3_file base;
    sqlite3_file* real;
};

sqlite3_file* Real(sqlite3_file* file) {
    return reinterpret_cast<ShimFile*>(file)->real;
}

const sqlite3_io_methods& Methods(sqlite3_file* file) {
    return *Real(file)->pMethods;
}

int Write(sqlite3_file* file, const void* data, int amount, sqlite3_int64 offset) {
    // Refused before the real file is touched, so no part of the data is written.
    if (diskFull) return SQLITE_FULL;
    return Methods(file).xWrite(Real(file), data, amount, offset);
}

void FillPassThrough() {
    // Version 3 tells SQLite that the shared-memory and xFetch methods are present. The forwards
    // don't check for null, so they rely on the wrapped file having them as well.
    passThrough.iVersion = 3;
    passThrough.xClose = [](sqlite3_file* f) { return Methods(f).xClose(Real(f)); };
    passThrough.xRead = [](sqlite3_file* f, void* data, int amount, sqlite3_int64 offset) {
        return Methods(f).xRead(Real(f), data, amount, offset);
    };
    passThrough.xWrite = Write;
    passThrough.xTruncate = [](sqlite3_file* f, sqlite3_int64 size) {
        return Methods(f).xTruncate(Real(f), size);
    };
    passThrough.xSync = [](sqlite3_file* f, int flags) { return Methods(f).xSync(Real(f), flags); };
    passThrough.xFileSize = [](sqlite3_file* f, sqlite3_int64* size) {
        return Methods(f).xFileSize(Real(f), size);
    };
    passThrough.xLock = [](sqlite3_file* f, int level) { return Methods(f).xLock(Real(f), level); };
    passThrough.xUnlock = [](sqlite3_file* f, int level) { return Methods(f).xUnlock(Real(f), level); };
    passThrough.xCheckReservedLock = [](sqlite3_file* f, int* out) {
        return Methods(f).xCheckReservedLock(Real(f), out);
    };
    passThrough.xFileControl = [](sqlite3_file* f, int op, void* argument) {
        return Methods(f).xFileControl(Real(f), op, argument);
    };
    passThrough.xSectorSize = [](sqlite3_file* f) { return Methods(f).xSectorSize(Real(f)); };
    passThrough.xDeviceCharacteristics = [](sqlite3_file* f) {
        return Methods(f).xDeviceCharacteristics(Real(f));
    };
    // A full disk cannot grow the -shm file a new connection to a WAL store maps.
    passThrough.xShmMap = [](sqlite3_file* f, int page, int size, int extend, void volatile** out) {
        if (diskFull) return SQLITE_IOERR_SHMSIZE;
        return Methods(f).xShmMap(Real(f), page, size, extend, out);
    };
    passThrough.xShmLock = [](sqlite3_file* f, int offset, int n, int flags) {
        return Methods(f).xShmLock(Real(f), offset, n, flags);
    };
    passThrough.xShmBarrier = [](sqlite3_file* f) { Methods(f).xShmBarrier(Real(f)); };
    passThrough.xShmUnmap = [](sqlite3_file* f, int remove) { return Methods(f).xShmUnmap(Real(f), remove); };
    passThrough.xFetch = [](sqlite3_file* f, sqlite3_int64 offset, int amount, void** out) {
        return Methods(f).xFetch(Real(f), offset, amount, out);
    };
    passThrough.xUnfetch = [](sqlite3_file* f, sqlite3_int64 offset, void* page) {
        return Methods(f).xUnfetch(Real(f), offset, page);
    };
}

int Open(sqlite3_vfs*, const char* name, sqlite3_file* file, int flags, int* outFlags) {
    auto* shim = reinterpret_cast<ShimFile*>(file);
    // The first byte behind the shim; the szOsFile set in RegisterOnce reserves that space.
    shim->real = reinterpret_cast<sqlite3_file*>(shim + 1);
    const int result = realVfs->xOpen(realVfs, name, shim->real, flags, outFlags);
    // After a failed open SQLite calls xClose only if pMethods is set, so the shim has to mirror
    // what the real open left there.
    file->pMethods = shim->real->pMethods != nullptr ? &passThrough : nullptr;
    return result;
}

void RegisterOnce() {
    if (realVfs != nullptr) return;
    sqlite3_initialize();
    // Has to come before our own registration; otherwise this would find fullDiskVfs and Open
    // would call itself.
    realVfs = sqlite3_vfs_find(nullptr);
    FillPassThrough();
    // The copy keeps the real VFS's other functions and its pAppData, so deleting or looking up
    // files works as before.
    fullDiskVfs = *realVfs;
    fullDiskVfs.zName = "fulldisk";
    fullDiskVfs.szOsFile = static_cast<int>(sizeof(ShimFile)) + realVfs->szOsFile;
    fullDiskVfs.xOpen = Open;
    // The 1 makes it the default VFS, which is what connections that name no VFS use.
    sqlite3_vfs_register(&fullDiskVfs, 1);
}

// Registered before any test opens a connection, so that every connection goes through it.
[[maybe_unused]] const bool registered = (RegisterOnce(), true);

} // namespace

FullDisk::FullDisk() {
    RegisterOnce();
    diskFull = true;
}

FullDisk::~FullDisk() {
    diskFull = false;
}

} // namespace testing_support
