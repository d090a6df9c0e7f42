#pragma once

namespace testing_support {

// Makes every SQLite write in this process fail as on a full disk (SQLITE_FULL, what SQLite reports for
// ENOSPC), and every mapping of a -shm file fail as growing it would (SQLITE_IOERR_SHMSIZE), while it lives.
// It wraps the default VFS, registered once and passing everything through otherwise.
class FullDisk {
public:
    FullDisk();
    ~FullDisk();
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;
};

} // namespace testing_support
