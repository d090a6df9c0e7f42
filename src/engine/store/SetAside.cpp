#include "engine/store/SetAside.h"

#include <array>
#include <string>
#include <system_error>

namespace engine {
namespace {

std::filesystem::path WithSuffix(const std::filesystem::path& path, const std::string& suffix) {
    return path.string() + suffix;
}

std::tm LocalTimeNow() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return local;
}

} // namespace

std::filesystem::path AsidePath(const std::filesystem::path& file, const std::tm& localTime) {
    std::array<char, 32> stamp{};
    std::strftime(stamp.data(), stamp.size(), "%Y%m%d-%H%M%S", &localTime);
    const std::filesystem::path base = WithSuffix(file, std::string(".corrupt-") + stamp.data());
    std::filesystem::path candidate = base;
    for (int number = 1; std::filesystem::exists(candidate); ++number) {
        candidate = WithSuffix(base, std::string("-").append(std::to_string(number)));
    }
    return candidate;
}

std::filesystem::path MoveAside(const std::filesystem::path& file) {
    const std::filesystem::path aside = AsidePath(file, LocalTimeNow());
    std::filesystem::rename(file, aside);
    // A log left beside a damaged file would be replayed into the fresh one: it goes along, and the -shm
    // index, which SQLite rebuilds, goes away.
    for (const char* log : {"-wal", "-journal"}) {
        std::error_code ignored;
        if (std::filesystem::exists(WithSuffix(file, log), ignored))
            std::filesystem::rename(WithSuffix(file, log), WithSuffix(aside, log));
    }
    std::filesystem::remove(WithSuffix(file, "-shm"));
    return aside;
}

} // namespace engine
