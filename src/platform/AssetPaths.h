#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>

namespace platform {

// An asset file that is missing or cannot be read; what() names the file.
class AssetError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The game's assets folder: $SKYHOP_ASSETS when set, else "assets" beside the executable.
std::filesystem::path AssetRoot();

// A file inside the assets folder, e.g. AssetFile("sprites", "coin.svg").
std::filesystem::path AssetFile(const std::string& folder, const std::string& file);

} // namespace platform
