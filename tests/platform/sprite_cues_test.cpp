#include <SDL.h>
#include <SDL_image.h>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

// The platform kinds, the enemies and the pickups must be told apart by shape as well as by colour: a player
// who sees no colour, or mixes red and green, still reads the climb. Each pair of one family is drawn at its
// size on the sky, seen through a view (greyscale or a colour-blind simulation), and must differ by a clear
// mean amount.
namespace {

namespace fs = std::filesystem;

// Mean absolute difference, in 0-255 steps per channel, below which two pictures read as alike: 16 is about 6
// % of the range; before the shape cues the two movers were 10 apart.
constexpr double kClearDifference = 16.0;
// Pixels per world unit of the reference 1080 x 1920 screen (half-height 12 world units).
constexpr double kPixelsPerUnit = 80.0;

struct Rgb {
    double r, g, b;
};
// The daytime sky the climb is drawn on.
constexpr Rgb kSky{143.0, 208.0, 255.0};

struct Sprite {
    std::string file;
    double width, height; // world units
};

struct Family {
    std::string name;
    std::vector<Sprite> sprites;
};

const std::vector<Family> kFamilies{
    {"Platforms",
     {{"tile_normal_green", 1.6, 0.4},
      {"tile_broken_brown", 1.6, 0.4},
      {"tile_oncejump_yellow", 1.6, 0.4},
      {"tile_superjump_red", 1.6, 0.6},
      {"tile_move_horizontal_blue", 1.6, 0.4},
      {"tile_move_vertical_blue", 1.6, 0.4}}},
    {"Enemies",
     {{"enemy_ladybug", 1.2, 1.2},
      {"enemy_bee", 1.2, 1.2},
      {"enemy_spider", 1.2, 1.2},
      {"enemy_owl_a", 1.2, 1.2}}},
    {"Pickups", {{"coin", 0.6, 0.6}, {"hat", 0.8, 0.8}, {"rocket", 0.8, 1.2}}},
};

using Matrix = std::array<std::array<double, 3>, 3>;

struct View {
    std::string name;
    Matrix matrix; // applied to linear RGB
};

// Greyscale keeps the luma of Rec. 709; the others are Machado, Oliveira and Fernandes' (2009) full-severity
// simulations of the three dichromacies.
const std::vector<View> kViews{
    {"Greyscale", {{{0.2126, 0.7152, 0.0722}, {0.2126, 0.7152, 0.0722}, {0.2126, 0.7152, 0.0722}}}},
    {"Protanopia",
     {{{0.152286, 1.052583, -0.204868}, {0.114503, 0.786281, 0.099216}, {-0.003882, -0.048116, 1.051998}}}},
    {"Deuteranopia",
     {{{0.367322, 0.860646, -0.227968}, {0.280085, 0.672501, 0.047413}, {-0.011820, 0.042940, 0.968881}}}},
    {"Tritanopia",
     {{{1.255528, -0.076749, -0.178779}, {-0.078411, 0.930809, 0.147602}, {0.004733, 0.691367, 0.303900}}}},
};

double ToLinear(double v) {
    v /= 255.0;
    return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
}
double ToScreen(double v) {
    v = std::clamp(v, 0.0, 1.0);
    return 255.0 * (v <= 0.0031308 ? v * 12.92 : 1.055 * std::pow(v, 1.0 / 2.4) - 0.055);
}

Rgb Seen(const Rgb& c, const Matrix& m) {
    const double r = ToLinear(c.r), g = ToLinear(c.g), b = ToLinear(c.b);
    auto row = [&](int i) { return ToScreen(m[i][0] * r + m[i][1] * g + m[i][2] * b); };
    return {row(0), row(1), row(2)};
}

// A sprite drawn at its size on the sky, centred on a canvas of the family's largest size.
struct Picture {
    int width = 0, height = 0;
    std::vector<Rgb> pixels;
};

Picture OnSky(const Sprite& sprite, int canvasWidth, int canvasHeight) {
    const char* assets = std::getenv("SKYHOP_ASSETS");
    const fs::path file = fs::path(assets ? assets : "assets") / "sprites" / (sprite.file + ".svg");
    const int w = static_cast<int>(std::lround(sprite.width * kPixelsPerUnit));
    const int h = static_cast<int>(std::lround(sprite.height * kPixelsPerUnit));
    SDL_RWops* stream = SDL_RWFromFile(file.c_str(), "rb");
    EXPECT_NE(stream, nullptr) << file;
    Picture picture{canvasWidth, canvasHeight, std::vector<Rgb>(canvasWidth * canvasHeight, kSky)};
    if (!stream) return picture;
    std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> loaded(IMG_LoadSizedSVG_RW(stream, w, h),
                                                                    SDL_FreeSurface);
    SDL_RWclose(stream);
    EXPECT_TRUE(loaded) << file;
    if (!loaded) return picture;
    std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> rgba(
        SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0), SDL_FreeSurface);
    const int left = (canvasWidth - rgba->w) / 2, top = (canvasHeight - rgba->h) / 2;
    for (int y = 0; y < rgba->h; ++y) {
        const auto* row = static_cast<const Uint8*>(rgba->pixels) + y * rgba->pitch;
        for (int x = 0; x < rgba->w; ++x) {
            const Uint8* p = row + 4 * x;
            const double a = p[3] / 255.0;
            Rgb& out = picture.pixels[(top + y) * canvasWidth + left + x];
            out = {p[0] * a + out.r * (1 - a), p[1] * a + out.g * (1 - a), p[2] * a + out.b * (1 - a)};
        }
    }
    return picture;
}

double MeanDifference(const Picture& a, const Picture& b, const Matrix& view) {
    double sum = 0;
    for (std::size_t i = 0; i < a.pixels.size(); ++i) {
        const Rgb p = Seen(a.pixels[i], view), q = Seen(b.pixels[i], view);
        sum += std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b);
    }
    return sum / (3.0 * static_cast<double>(a.pixels.size()));
}

struct Case {
    Family family;
    View view;
};

void PrintTo(const Case& c, std::ostream* os) {
    *os << c.family.name << " in " << c.view.name;
}

class SpriteCues : public ::testing::TestWithParam<Case> {};

TEST_P(SpriteCues, EveryPairDiffersClearly) {
    const auto& [family, view] = GetParam();
    double widest = 0, tallest = 0;
    for (const Sprite& s : family.sprites) {
        widest = std::max(widest, s.width);
        tallest = std::max(tallest, s.height);
    }
    const int w = static_cast<int>(std::lround(widest * kPixelsPerUnit));
    const int h = static_cast<int>(std::lround(tallest * kPixelsPerUnit));
    std::vector<Picture> pictures;
    for (const Sprite& s : family.sprites)
        pictures.push_back(OnSky(s, w, h));
    for (std::size_t i = 0; i < pictures.size(); ++i)
        for (std::size_t j = i + 1; j < pictures.size(); ++j)
            EXPECT_GE(MeanDifference(pictures[i], pictures[j], view.matrix), kClearDifference)
                << family.sprites[i].file << " and " << family.sprites[j].file << " look alike";
}

std::vector<Case> AllCases() {
    std::vector<Case> cases;
    for (const Family& f : kFamilies)
        for (const View& v : kViews)
            cases.push_back({f, v});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Families, SpriteCues, ::testing::ValuesIn(AllCases()), [](const auto& info) {
    return info.param.family.name + "In" + info.param.view.name;
});

} // namespace
