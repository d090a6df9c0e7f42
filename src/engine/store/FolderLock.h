#pragma once

#include <filesystem>
#include <string>

namespace engine {

// One writer per data folder: the first copy of the game holds an advisory lock on the folder itself for as
// long as it lives, and the system lets go of it when the process ends, however it ends (a kill included).
// Locking the folder rather than a file in it creates nothing, needs no free space and works in a folder
// that cannot be written.
class FolderLock {
public:
    enum class Outcome {
        Held,          // this copy is the folder's writer
        HeldElsewhere, // another process holds the folder
        Unavailable,   // the folder could not be opened or locked; why() says why
    };

    // Tries once, without waiting.
    explicit FolderLock(const std::filesystem::path& folder);
    ~FolderLock();
    FolderLock(FolderLock&& other) noexcept;
    FolderLock& operator=(FolderLock&& other) noexcept;
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    Outcome outcome() const { return outcome_; }
    const std::string& why() const { return why_; }

private:
    int descriptor_ = -1;
    Outcome outcome_ = Outcome::Unavailable;
    std::string why_;
};

} // namespace engine
