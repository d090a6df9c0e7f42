#pragma once

#include "platform/SdlHandles.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace platform {

// A screenful's copy (a background) kept small: a sky is mostly rows of one colour each, so every row keeps
// its colour and only the tiles that differ from their rows keep pixels, a few hundred of a background's
// two thousand. Drawn untinted at its own size it leaves on the screen what the whole copy leaves when its
// opaque pixels are copied and the others blended. For the software renderer, whose textures can be read
// back.
class RowColourCopy {
    struct Rect {
        int x = 0;
        int y = 0;
        int w = 0;
        int h = 0;
    };
    struct Fill {
        Rect rect;
        std::uint8_t r = 0, g = 0, b = 0, a = 0;
    };
    struct Tile {
        Rect onCopy; // where it lies on the copy
        std::size_t page = 0;
        Rect onPage; // where its pixels are
        bool opaque = false;
    };

public:
    static constexpr int kTile = 32; // a tile's side, and the rows of a band

    // Takes a copy's rows, a band of kTile rows at a time from the top (fewer in the last band), each pixel
    // 32 bits with alpha in format. The tiles go into textures of a few dozen tiles each as they come, so
    // their pixels are never held twice.
    class Builder {
    public:
        Builder(SDL_Renderer& renderer, int width, int height, std::uint32_t format);
        void AddBand(const std::uint8_t* rows, int pitch);
        // The copy, when its tiles hold at most half the whole copy's pixels; none otherwise, or when the
        // renderer could not make their textures.
        std::optional<RowColourCopy> Finish();

    private:
        bool PlainTile(const std::uint8_t* rows, int pitch, int count, int left, int right) const;
        void KeepTile(const std::uint8_t* rows, int pitch, int count, int left, int right);

        SDL_Renderer& renderer_;
        int width_;
        int height_;
        std::uint32_t format_;
        std::uint32_t alphaMask_ = 0;
        int nextRow_ = 0;
        bool failed_ = false; // too many tiles, or no texture for them
        std::vector<std::uint32_t> rowColours_;
        std::vector<bool> plain_; // by band, then tile column
        std::vector<SdlPtr<SDL_Texture>> pages_;
        std::vector<Tile> tiles_;
    };

    // Draws the copy with its top left corner at x, y, untinted.
    void Draw(SDL_Renderer& renderer, int x, int y) const;
    // Writes count rows of the whole copy from row top into pixels, rows pitch bytes apart.
    bool WriteRows(int top, int count, std::uint8_t* pixels, int pitch) const;
    int Width() const { return width_; }
    int Height() const { return height_; }
    std::uint32_t Format() const { return format_; }

private:
    RowColourCopy() = default;

    int width_ = 0;
    int height_ = 0;
    std::uint32_t format_ = 0;
    std::vector<std::uint32_t> rowColours_;
    std::vector<Fill> fills_;
    std::vector<Tile> tiles_;
    std::vector<SdlPtr<SDL_Texture>> pages_;
};

} // namespace platform
