/*
 * Holds an advisory flock on a folder until the object is destroyed or assigned over, trying once
 * without waiting.
 */
#include "engine/store/FolderLock.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <system_error>
#include <unistd.h>
#include <utility>

namespace engine {

FolderLock::FolderLock(const std::filesystem::path& folder) {
    // Close-on-exec keeps a program started later from inheriting the descriptor and holding the
    // lock after this object has closed its own.
    descriptor_ = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor_ < 0) {
        why_ = folder.string() + ": " + std::generic_category().message(errno);
        return;
    }
    if (flock(descriptor_, LOCK_EX | LOCK_NB) == 0) {
        outcome_ = Outcome::Held;
        return;
    }
    // Saved first, because close may overwrite errno.
    const int error = errno;
    close(descriptor_);
    descriptor_ = -1;
    if (error == EWOULDBLOCK) {
        outcome_ = Outcome::HeldElsewhere;
    } else {
        why_ = folder.string() + ": " + std::generic_category().message(error);
    }
}

FolderLock::~FolderLock() {
    if (descriptor_ >= 0) close(descriptor_);
}

// The source is left with -1, so only one object closes the descriptor and the lock stays held
// through the move.
FolderLock::FolderLock(FolderLock&& other) noexcept
    : descriptor_(std::exchange(other.descriptor_, -1)), outcome_(other.outcome_),
      why_(std::move(other.why_)) {}

FolderLock& FolderLock::operator=(FolderLock&& other) noexcept {
    if (this != &other) {
        if (descriptor_ >= 0) close(descriptor_);
        descriptor_ = std::exchange(other.descriptor_, -1);
        outcome_ = other.outcome_;
        why_ = std::move(other.why_);
    }
    return *this;
}

} // namespace engine
