/*
 * Vets the path of a store file by asking the file system about it, without opening anything. One
 * check looks at what kind of file stands at the path and beside it, the other measures the path
 * with its folder resolved. They share no state; each returns nothing for a path that passes, or a
 * message naming it.
 */
#include "engine/store/StoreFiles.h"

#include <system_error>

namespace engine {
namespace {

// SQLite's Unix build takes paths of up to 512 bytes, and keeps room in them for the "-journal" it adds.
constexpr std::size_t kLongestStorePath = 504;

const char* KindOf(std::filesystem::file_type type) {
    using std::filesystem::file_type;
    switch (type) {
    case file_type::symlink:
        return "a symbolic link";
    case file_type::fifo:
        return "a named pipe";
    case file_type::directory:
        return "a folder";
    case file_type::block:
    case file_type::character:
        return "a device";
    case file_type::socket:
        return "a socket";
    default:
        return "not a regular file";
    }
}

} // namespace

std::optional<std::string> WhyNotStoreFiles(const std::filesystem::path& file) {
    for (const char* suffix : {"", "-journal", "-wal", "-shm"}) {
        const std::filesystem::path path = file.string() + suffix;
        std::error_code error;
        const std::filesystem::file_type type = std::filesystem::symlink_status(path, error).type();
        // The type is tested before error, because looking at an absent file may set error too,
        // and absence is fine here.
        if (type == std::filesystem::file_type::not_found || type == std::filesystem::file_type::regular)
            continue;
        if (error) return path.string() + " cannot be looked at (" + error.message() + ")";
        return path.string() + " is " + KindOf(type) + ", not a store file";
    }
    return {};
}

std::optional<std::string> WhyPathTooLong(const std::filesystem::path& file) {
    std::error_code error;
    const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : ".";
    std::filesystem::path resolved = std::filesystem::canonical(folder, error);
    // canonical fails when the folder does not exist; its absolute path, links unresolved, is
    // measured instead. A result of 504 bytes passes, 505 is refused.
    if (error) resolved = std::filesystem::absolute(folder, error);
    resolved /= file.filename();
    const std::size_t length = resolved.string().size();
    if (length <= kLongestStorePath) return {};
    return "cannot open " + file.string() + ": its path is " + std::to_string(length) +
           " bytes long, and SQLite takes at most " + std::to_string(kLongestStorePath);
}

} // namespace engine
