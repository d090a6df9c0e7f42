#pragma once

#include <SDL.h>
#include <cstddef>
#include <cstring>

namespace testing_support {

// Whether two four-byte surfaces hold the same pixels, row by row, whatever their pitch.
inline bool SamePixels(const SDL_Surface& a, const SDL_Surface& b) {
    if (a.w != b.w || a.h != b.h || a.format->format != b.format->format) return false;
    for (int y = 0; y < a.h; ++y) {
        if (std::memcmp(static_cast<const char*>(a.pixels) + y * a.pitch,
                        static_cast<const char*>(b.pixels) + y * b.pitch,
                        static_cast<std::size_t>(a.w) * 4) != 0)
            return false;
    }
    return true;
}

} // namespace testing_support
