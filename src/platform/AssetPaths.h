#pragma once

#include <filesystem>
#include <string>

namespace platform {

// The game's assets folder: $SKYHOP_ASSETS when set, else "assets" beside the executable.
std::filesystem::path AssetRoot();

// A file inside the assets folder, e.g. AssetFile("sprites", "coin.svg").
std::filesystem::path AssetFile(const std::string& folder, const std::string& file);

} // namespace platform
