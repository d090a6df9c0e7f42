#include "platform/AssetPaths.h"

#include <SDL.h>
#include <cstdlib>

namespace platform {

std::filesystem::path AssetRoot() {
    if (const char* overridden = std::getenv("SKYHOP_ASSETS"); overridden != nullptr && *overridden != '\0') {
        return overridden;
    }
    char* base = SDL_GetBasePath();
    std::filesystem::path root = base != nullptr ? std::filesystem::path(base) / "assets" : "assets";
    SDL_free(base);
    return root;
}

std::filesystem::path AssetFile(const std::string& folder, const std::string& file) {
    return AssetRoot() / folder / file;
}

} // namespace platform
