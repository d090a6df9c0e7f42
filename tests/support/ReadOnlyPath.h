#pragma once

#include <fcntl.h>
#include <filesystem>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace testing_support {

// Makes a file or folder refuse writes while it lives, for root too. Root ignores mode bits, so it sets the
// immutable attribute (as `chattr +i` does) where it may, and clears the write bits otherwise; Applied() is
// false when neither stops a write, and the test should be skipped.
class ReadOnlyPath {
public:
    explicit ReadOnlyPath(std::filesystem::path path) : path_(std::move(path)) {
        if (SetImmutable(true)) {
            immutable_ = true;
        } else {
            struct stat status {};
            if (stat(path_.c_str(), &status) == 0) {
                mode_ = status.st_mode & 07777;
                chmod(path_.c_str(), mode_ & ~0222u);
            }
        }
    }
    ~ReadOnlyPath() {
        if (immutable_) {
            SetImmutable(false);
        } else if (mode_ != 0) {
            chmod(path_.c_str(), mode_);
        }
    }
    ReadOnlyPath(const ReadOnlyPath&) = delete;
    ReadOnlyPath& operator=(const ReadOnlyPath&) = delete;

    bool Applied() const { return access(path_.c_str(), W_OK) != 0; }

private:
    bool SetImmutable(bool on) const {
        const int fd = open(path_.c_str(), O_RDONLY | O_NONBLOCK);
        if (fd < 0) return false;
        int flags = 0;
        bool done = ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
        if (done) {
            flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
            done = ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        }
        close(fd);
        return done;
    }

    std::filesystem::path path_;
    bool immutable_ = false;
    mode_t mode_ = 0;
};

} // namespace testing_support
