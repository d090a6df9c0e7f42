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

// The game's assets folder, the first of these that is a folder: the installed one relative to the
// executable (../share/skyhop), $SKYHOP_ASSETS, and "assets" beside the executable in the build folder.
// Throws AssetError naming every place it looked when there is none.
std::filesystem::path AssetRoot();

// A file inside the assets folder, e.g. AssetFile("sprites", "coin.svg").
std::filesystem::path AssetFile(const std::string& folder, const std::string& file);

// DejaVu Sans from the system's fonts-dejavu-core, read at run time rather than shipped with the game.
std::filesystem::path SystemFont();

} // namespace platform
