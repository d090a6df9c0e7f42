#pragma once

#include "platform/SdlHandles.h"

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
public:
    static constexpr int kTile = 32; // a tile's side, and the rows of a band

    // Takes a copy's rows, a band of kTile rows at a time from the top (fewer in the last band), each pixel
    // 32 bits with alpha in format.
    class Builder {
    public:
        Builder(int width, int height, std::uint32_t format);
        void AddBand(const std::uint8_t* rows, int pitch);
        // The copy, when its tiles hold at most half the whole copy's pixels; none otherwise, or when the
        // renderer cannot make their texture.
        std::optional<RowColourCopy> Finish(SDL_Renderer& renderer);

    private:
        friend class RowColourCopy;
        bool PlainTile(const std::uint8_t* rows, int pitch, int count, int left, int right) const;

        int width_;
        int height_;
        std::uint32_t format_;
        std::uint32_t alphaMask_ = 0;
        int nextRow_ = 0;
        bool tooBusy_ = false;
        std::vector<std::uint32_t> rowColours_;
        std::vector<bool> plain_;               // by band, then tile column
        std::vector<std::uint32_t> tilePixels_; // kTile x kTile per tile that is not plain
        std::vector<bool> tileOpaque_;          // by tile that is not plain
    };

    // Draws the copy with its top left corner at x, y, untinted.
    void Draw(SDL_Renderer& renderer, int x, int y) const;
    // Writes count rows of the whole copy from row top into pixels, rows pitch bytes apart.
    bool WriteRows(int top, int count, std::uint8_t* pixels, int pitch) const;
    int Width() const { return width_; }
    int Height() const { return height_; }
    std::uint32_t Format() const { return format_; }

private:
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
        Rect onCopy;  // where it lies on the copy
        Rect inAtlas; // where its pixels are
        bool opaque = false;
    };

    RowColourCopy() = default;

    int width_ = 0;
    int height_ = 0;
    std::uint32_t format_ = 0;
    std::vector<std::uint32_t> rowColours_;
    std::vector<Fill> fills_;
    std::vector<Tile> tiles_;
    SdlPtr<SDL_Texture> atlas_;
};

} // namespace platform
