/*
 * Asks SDL for the per-user folder and copies the path before freeing SDL's string; null becomes
 * an empty path.
 */
#include "platform/DataDir.h"

#include <SDL.h>

namespace platform {

std::filesystem::path DefaultDataDir() {
    char* path = SDL_GetPrefPath("SkyHop", "SkyHop");
    if (path == nullptr) return {};
    std::filesystem::path folder(path);
    SDL_free(path);
    return folder;
}

} // namespace platform
