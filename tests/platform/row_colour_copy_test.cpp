#include "../support/SamePixels.h"
#include "platform/RowColourCopy.h"

#include <SDL.h>
#include <cstdint>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace {

using platform::RowColourCopy;
using platform::SdlPtr;
using testing_support::SamePixels;

// Neither side a whole number of tiles, so the last tiles of a row and a column are cut short.
constexpr int kWidth = 300;
constexpr int kHeight = 200;
constexpr int kScreenWidth = 320;
constexpr int kScreenHeight = 230;
constexpr int kLeft = 5;
constexpr int kTop = 9;

struct Rgba {
    std::uint8_t r, g, b, a;
};

using Painter = std::function<Rgba(int x, int y)>;

struct PictureCase {
    std::string name;
    Painter paint;
    bool keptSmall;
};

void PrintTo(const PictureCase& picture, std::ostream* out) {
    *out << picture.name;
}

Rgba Sky(int y) {
    return {static_cast<std::uint8_t>(40 + y), static_cast<std::uint8_t>(100 + y / 2), 240, 255};
}

bool InCircle(int x, int y, int cx, int cy, int r) {
    return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r;
}

std::vector<PictureCase> Pictures() {
    return {
        // A gradient sky with an opaque cloud, a see-through one and a see-through last column and row, as a
        // background rasterised a little larger than the screen has.
        {"SkyWithCloudsAndSoftEdges",
         [](int x, int y) -> Rgba {
             if (x == kWidth - 1 || y == kHeight - 1) return {200, 100, 50, 128};
             if (InCircle(x, y, 60, 40, 25)) return {250, 250, 250, 255};
             if (InCircle(x, y, 200, 130, 20)) return {255, 255, 255, 90};
             return Sky(y);
         },
         true},
        // Rows of two colours: the tiles where the lesser one is are kept, a row's colour is the greater.
        {"RowsOfTwoColours",
         [](int x, int y) -> Rgba {
             return x < 110 ? Rgba{10, 20, 30, 255} : Sky(y);
         },
         true},
        // Rows of one colour that is see-through throughout: blended, never filled.
        {"SeeThroughRows",
         [](int, int y) -> Rgba {
             return y < 40 ? Rgba{255, 0, 0, 100} : Sky(y);
         },
         true},
        // Every pixel its own: kept whole.
        {"Noise",
         [](int x, int y) -> Rgba {
             const auto v = static_cast<std::uint32_t>(x * 2654435761u ^ y * 40503u);
             return {static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8),
                     static_cast<std::uint8_t>(v >> 16), 255};
         },
         false},
    };
}

SdlPtr<SDL_Surface> Paint(const Painter& paint) {
    SdlPtr<SDL_Surface> picture(
        SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_RGBA32));
    for (int y = 0; y < kHeight; ++y) {
        auto* row = static_cast<std::uint8_t*>(picture->pixels) + y * picture->pitch;
        for (int x = 0; x < kWidth; ++x) {
            const Rgba c = paint(x, y);
            const std::uint8_t bytes[] = {c.r, c.g, c.b, c.a};
            std::copy(std::begin(bytes), std::end(bytes), row + x * 4);
        }
    }
    return picture;
}

// A screen as the headless game has, drawn by SDL's software renderer, cleared to one colour.
struct Screen {
    Screen()
        : pixels(
              SDL_CreateRGBSurfaceWithFormat(0, kScreenWidth, kScreenHeight, 32, SDL_PIXELFORMAT_ARGB8888)),
          renderer(SDL_CreateSoftwareRenderer(pixels.get())) {
        SDL_SetRenderDrawColor(renderer.get(), 30, 60, 90, 255);
        SDL_RenderClear(renderer.get());
    }
    SdlPtr<SDL_Surface> pixels;
    SdlPtr<SDL_Renderer> renderer;
};

class RowColourCopyTest : public ::testing::TestWithParam<PictureCase> {};

// The small copy leaves on the screen what the whole picture copied with blending leaves, and gives back the
// whole picture a band at a time.
TEST_P(RowColourCopyTest, DrawsAndGivesBackThePixelsOfTheWholeCopy) {
    const SdlPtr<SDL_Surface> picture = Paint(GetParam().paint);
    Screen small;
    RowColourCopy::Builder builder(*small.renderer, kWidth, kHeight, SDL_PIXELFORMAT_RGBA32);
    for (int top = 0; top < kHeight; top += RowColourCopy::kTile)
        builder.AddBand(static_cast<const std::uint8_t*>(picture->pixels) + top * picture->pitch,
                        picture->pitch);
    const std::optional<RowColourCopy> copy = builder.Finish();
    ASSERT_EQ(copy.has_value(), GetParam().keptSmall);
    if (!copy) return;

    copy->Draw(*small.renderer, kLeft, kTop);
    SDL_RenderPresent(small.renderer.get());
    Screen whole;
    const SdlPtr<SDL_Texture> texture(SDL_CreateTextureFromSurface(whole.renderer.get(), picture.get()));
    SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_BLEND);
    const SDL_Rect at{kLeft, kTop, kWidth, kHeight};
    SDL_RenderCopy(whole.renderer.get(), texture.get(), nullptr, &at);
    SDL_RenderPresent(whole.renderer.get());
    EXPECT_TRUE(SamePixels(*small.pixels, *whole.pixels));
    SdlPtr<SDL_Surface> back(SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_RGBA32));
    constexpr int kBand = 7; // not a tile's rows, so bands cut across tiles
    for (int top = 0; top < kHeight; top += kBand) {
        ASSERT_TRUE(copy->WriteRows(top, std::min(kBand, kHeight - top),
                                    static_cast<std::uint8_t*>(back->pixels) + top * back->pitch,
                                    back->pitch));
    }
    EXPECT_TRUE(SamePixels(*back, *picture));
}

INSTANTIATE_TEST_SUITE_P(Pictures, RowColourCopyTest, ::testing::ValuesIn(Pictures()),
                         [](const auto& info) { return info.param.name; });

} // namespace
