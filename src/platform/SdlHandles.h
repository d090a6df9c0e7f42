#pragma once

#include <memory>

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;
struct _SDL_Sensor;
struct _TTF_Font;

namespace platform {

// Frees each SDL object with its own function, so unique_ptr can own them without SDL in our headers.
struct SdlDeleter {
    void operator()(SDL_Window* window) const;
    void operator()(SDL_Renderer* renderer) const;
    void operator()(SDL_Texture* texture) const;
    void operator()(SDL_Surface* surface) const;
    void operator()(_SDL_Sensor* sensor) const;
    void operator()(_TTF_Font* font) const;
};

template <class T> using SdlPtr = std::unique_ptr<T, SdlDeleter>;

} // namespace platform
