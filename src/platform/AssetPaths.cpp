/*
 * Finds the assets folder by trying a fixed list of places in order, and builds file paths below
 * it. PlacesToLook makes the list, AssetRoot takes the first entry that is a folder, and Looked
 * turns the same list into the error text when none is. The search runs again on each call, so
 * nothing is remembered in between.
 */
#include "platform/AssetPaths.h"

#include <SDL.h>
#include <cstdlib>
#include <vector>

namespace platform {
namespace {

struct Place {
    std::filesystem::path folder; // empty when it is not known
    std::string what;
    std::string unknown; // said instead of the folder when it is empty
};

std::filesystem::path ExecutableFolder() {
    char* base = SDL_GetBasePath();
    std::filesystem::path folder = base != nullptr ? std::filesystem::path(base) : std::filesystem::path();
    SDL_free(base);
    return folder;
}

std::vector<Place> PlacesToLook() {
    const std::filesystem::path executable = ExecutableFolder();
    const char* overridden = std::getenv("SKYHOP_ASSETS");
    // A variable set to nothing counts as not set.
    const bool given = overridden != nullptr && *overridden != '\0';
    auto besideExecutable = [&](const std::filesystem::path& relative) {
        // An unknown folder stays empty; joined with a relative path it would be looked up from
        // the working directory. With /opt/game/bin/ and ../share/skyhop the result is
        // /opt/game/share/skyhop.
        return executable.empty() ? executable : (executable / relative).lexically_normal();
    };
    const std::string noExecutable = "the program's folder is unknown";
    return {
        {besideExecutable(SKYHOP_INSTALLED_ASSETS), "installed beside the program", noExecutable},
        {given ? std::filesystem::path(overridden) : std::filesystem::path(), "$SKYHOP_ASSETS", "not set"},
        {besideExecutable("assets"), "the build folder", noExecutable},
    };
}

std::string Looked(const std::vector<Place>& places) {
    std::string text;
    for (const Place& place : places) {
        if (!text.empty()) text += ", ";
        // Gives for example "$SKYHOP_ASSETS (not set)" or "/opt/game/bin/assets (the build
        // folder)".
        text += place.folder.empty() ? place.what + " (" + place.unknown + ")"
                                     : place.folder.string() + " (" + place.what + ")";
    }
    return text;
}

} // namespace

std::filesystem::path AssetRoot() {
    const std::vector<Place> places = PlacesToLook();
    for (const Place& place : places) {
        std::error_code ignored;
        if (!place.folder.empty() && std::filesystem::is_directory(place.folder, ignored))
            return place.folder;
    }
    throw AssetError("no assets folder: looked in " + Looked(places) +
                     "; reinstall the game or set SKYHOP_ASSETS to its assets folder");
}

std::filesystem::path AssetFile(const std::string& folder, const std::string& file) {
    // Only the folder has been checked; the file itself may be missing.
    return AssetRoot() / folder / file;
}

std::filesystem::path SystemFont() {
    return SKYHOP_FONT;
}

} // namespace platform
