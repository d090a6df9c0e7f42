#pragma once

#include <ctime>
#include <filesystem>

namespace engine {

// Where a broken store file goes: "<file>.corrupt-YYYYMMDD-HHMMSS" for the given local time, or, while that
// name is taken, the same name followed by "-1", "-2" and so on.
std::filesystem::path AsidePath(const std::filesystem::path& file, const std::tm& localTime);

// Renames file to AsidePath for the current time, with its -wal or -journal log beside it under the same new
// name, removes its -shm file, and returns the new path. Throws std::filesystem::filesystem_error when it
// cannot.
std::filesystem::path MoveAside(const std::filesystem::path& file);

} // namespace engine
