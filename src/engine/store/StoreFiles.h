#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace engine {

// Why the store file, or one of the files SQLite keeps beside it (-journal, -wal, -shm), is not a store file:
// a symbolic link, a named pipe, a folder, a device. Each is looked at without following links, before SQLite
// is given the path, so SQLite never opens, creates or changes what a link points to, and never waits on a
// pipe. Nothing when each is a regular file or absent.
std::optional<std::string> WhyNotStoreFiles(const std::filesystem::path& file);

// Why SQLite cannot open the file under this path: the path it would use, with every link in the folders
// resolved, is longer than it takes. Nothing when the path fits.
std::optional<std::string> WhyPathTooLong(const std::filesystem::path& file);

} // namespace engine
