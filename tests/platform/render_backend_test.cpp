#include "engine/ui/Text.h"
#include "platform/AssetPaths.h"
#include "platform/SdlPlatform.h"
#include "platform/SdlRenderBackend.h"

#include <SDL.h>
#include <SDL_image.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <optional>

using engine::Color;
using engine::PixelRect;
using engine::TextAlign;
using platform::AssetError;
using platform::SdlPlatform;
using platform::SdlRenderBackend;

namespace fs = std::filesystem;

namespace {

constexpr int kWidth = 200;
constexpr int kHeight = 300;
constexpr Color kBackground{0, 0, 0, 1};
constexpr Color kRed{1, 0, 0, 1};
constexpr Color kGreen{0, 1, 0, 1};
constexpr Color kBlue{0, 0, 1, 1};
constexpr Color kWhite{1, 1, 1, 1};

// Left half red, right half blue: shows flips and turns.
constexpr const char* kHalvesSvg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="40" height="20">
<rect x="0" y="0" width="20" height="20" fill="#ff0000"/><rect x="20" y="0" width="20" height="20" fill="#0000ff"/>
</svg>)";
constexpr const char* kWhiteSvg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10">
<rect width="10" height="10" fill="#ffffff"/></svg>)";

struct Rgb {
    int r = 0;
    int g = 0;
    int b = 0;
};

// Loose enough for filtered edges, tight enough to tell the colours apart.
bool Near(Rgb pixel, Color expected) {
    const auto close = [](int channel, float want) { return std::abs(channel - want * 255) <= 40; };
    return close(pixel.r, expected.r) && close(pixel.g, expected.g) && close(pixel.b, expected.b);
}

std::ostream& operator<<(std::ostream& out, Rgb p) {
    return out << "rgb(" << p.r << ", " << p.g << ", " << p.b << ")";
}

// A PNG read back from disk, so the test sees what the file holds.
class Image {
public:
    explicit Image(const fs::path& file) {
        std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)> loaded(IMG_Load(file.string().c_str()),
                                                                    SDL_FreeSurface);
        if (!loaded) return;
        surface_.reset(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0));
    }

    bool Loaded() const { return surface_ != nullptr; }
    int Width() const { return surface_->w; }
    int Height() const { return surface_->h; }
    Rgb At(int x, int y) const {
        const auto* row = static_cast<const Uint8*>(surface_->pixels) + y * surface_->pitch;
        const Uint8* p = row + x * 4;
        return {p[0], p[1], p[2]};
    }

private:
    std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)> surface_{nullptr, SDL_FreeSurface};
};

// The smallest rectangle holding every white pixel, empty when there is none.
PixelRect InkBounds(const Image& image) {
    int left = image.Width();
    int top = image.Height();
    int right = -1;
    int bottom = -1;
    for (int y = 0; y < image.Height(); ++y)
        for (int x = 0; x < image.Width(); ++x)
            if (Near(image.At(x, y), kWhite)) {
                left = std::min(left, x);
                top = std::min(top, y);
                right = std::max(right, x);
                bottom = std::max(bottom, y);
            }
    if (right < 0) return {};
    return {static_cast<float>(left), static_cast<float>(top), static_cast<float>(right - left + 1),
            static_cast<float>(bottom - top + 1)};
}

class RenderBackendTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        root = fs::temp_directory_path() / (std::string("skyhop_platform_") + test->name());
        fs::remove_all(root);
        fs::create_directories(root / "sprites");
        WriteSprite("halves", kHalvesSvg);
        WriteSprite("white", kWhiteSvg);
        if (const char* old = std::getenv("SKYHOP_ASSETS")) savedAssets = old;
        setenv("SKYHOP_ASSETS", root.c_str(), 1);

        platform.emplace(SdlPlatform::Options{.headless = true, .width = kWidth, .height = kHeight});
        backend.emplace(*platform);
        backend->Clear(kBackground);
    }

    void TearDown() override {
        backend.reset();
        platform.reset();
        if (savedAssets)
            setenv("SKYHOP_ASSETS", savedAssets->c_str(), 1);
        else
            unsetenv("SKYHOP_ASSETS");
        fs::remove_all(root);
    }

    void WriteSprite(const std::string& name, const std::string& contents) {
        std::ofstream(root / "sprites" / (name + ".svg")) << contents;
    }

    // Saves the frame as the app would (before presenting) and reads the file back.
    Image Shot() {
        const fs::path file = root / "shot.png";
        EXPECT_TRUE(backend->SaveScreenshot(file));
        backend->Present();
        return Image(file);
    }

    fs::path root;
    std::optional<std::string> savedAssets;
    std::optional<SdlPlatform> platform;
    std::optional<SdlRenderBackend> backend;
};

TEST_F(RenderBackendTest, HeadlessScreenHasTheRequestedSize) {
    EXPECT_TRUE(platform->Headless());
    EXPECT_EQ(platform->OutputSize(), (engine::Vec2{kWidth, kHeight}));
    EXPECT_EQ(backend->OutputSize(), (engine::Vec2{kWidth, kHeight}));
    const Image image = Shot();
    ASSERT_TRUE(image.Loaded());
    EXPECT_EQ(image.Width(), kWidth);
    EXPECT_EQ(image.Height(), kHeight);
}

TEST_F(RenderBackendTest, RectsAndSpritesLandWhereTheyAreDrawnTurnedAndFlipped) {
    backend->Clear({0, 0, 0, 1});
    backend->FillRect({10, 10, 40, 20}, 0, kGreen);
    backend->FillRect({120, 40, 60, 10}, 90, kGreen); // stands upright about its centre (150, 45)
    backend->DrawSprite("halves", {10, 100, 80, 40}, 0, false, false, kWhite);
    backend->DrawSprite("halves", {110, 100, 80, 40}, 0, true, false, kWhite);
    backend->DrawSprite("halves", {10, 200, 80, 40}, 90, false, false, kWhite); // counter-clockwise
    backend->DrawSprite("white", {110, 200, 40, 40}, 0, false, false, {0, 1, 0, 0.5f});

    const Image image = Shot();
    ASSERT_TRUE(image.Loaded());
    struct Probe {
        int x, y;
        Color expected;
        const char* what;
    };
    const Probe probes[] = {
        {30, 20, kGreen, "rect"},
        {55, 20, kBackground, "right of the rect"},
        {150, 20, kGreen, "turned rect, above its centre"},
        {125, 45, kBackground, "turned rect, where its unturned left end was"},
        {25, 120, kRed, "sprite's left half"},
        {75, 120, kBlue, "sprite's right half"},
        {125, 120, kBlue, "flipped sprite's left half"},
        {175, 120, kRed, "flipped sprite's right half"},
        {50, 250, kRed, "turned sprite: its left half comes down"},
        {50, 190, kBlue, "turned sprite: its right half goes up"},
        {15, 220, kBackground, "turned sprite: no longer wide"},
        {130, 220, {0, 0.5f, 0, 1}, "half-transparent tint over black"},
    };
    for (const Probe& p : probes) {
        EXPECT_TRUE(Near(image.At(p.x, p.y), p.expected))
            << p.what << " at " << p.x << "," << p.y << " is " << image.At(p.x, p.y);
    }
}

// A rehearsal asks for the frame's rasters, made side by side, and draws nothing; the frame drawn after it is
// the one drawn without.
TEST_F(RenderBackendTest, ARehearsedFrameIsDrawnAsOneThatIsNot) {
    const auto drawFrame = [this] {
        backend->Clear({0.2f, 0.3f, 0.4f, 1});
        backend->FillRect({10, 10, 40, 20}, 30, kGreen);
        backend->DrawSprite("halves", {10, 100, 150, 75}, 10, false, true, kWhite);
        backend->DrawSprite("white", {110, 200, 40, 40}, 0, false, false, {0, 1, 0, 0.5f});
        backend->DrawText("12", 20, {20, 250, 100, 30}, 0, TextAlign::Left, kWhite);
    };
    const auto fileBytes = [](const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    backend->Rehearse(drawFrame);
    const Image rehearsed = Shot();
    ASSERT_TRUE(rehearsed.Loaded());
    EXPECT_TRUE(Near(rehearsed.At(30, 20), kBackground)) << "nothing drawn";
    EXPECT_TRUE(Near(rehearsed.At(40, 130), kBackground)) << "nothing drawn";
    drawFrame();
    ASSERT_TRUE(backend->SaveScreenshot(root / "after-rehearsal.png"));

    backend.emplace(*platform); // rasterises as it draws
    drawFrame();
    ASSERT_TRUE(backend->SaveScreenshot(root / "without.png"));
    EXPECT_EQ(fileBytes(root / "after-rehearsal.png"), fileBytes(root / "without.png"));
}

TEST_F(RenderBackendTest, TextIsDrawnInsideItsBoxOnTheAlignedSide) {
    struct Case {
        TextAlign align;
        bool inkOnLeft;
        bool inkOnRight;
    };
    const Case cases[] = {{TextAlign::Left, true, false}, {TextAlign::Right, false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.align));
        backend->Clear(kBackground);
        const PixelRect box{0, 100, kWidth, 60};
        backend->DrawText("Hi", 40, box, 0, c.align, kWhite);
        const Image image = Shot();
        ASSERT_TRUE(image.Loaded());
        const auto inkIn = [&](int fromX, int toX, int fromY, int toY) {
            for (int y = fromY; y < toY; ++y)
                for (int x = fromX; x < toX; ++x)
                    if (Near(image.At(x, y), kWhite)) return true;
            return false;
        };
        EXPECT_EQ(inkIn(0, 60, 100, 160), c.inkOnLeft);
        EXPECT_EQ(inkIn(140, kWidth, 100, 160), c.inkOnRight);
        EXPECT_FALSE(inkIn(0, kWidth, 0, 100)) << "vertically centred in the box";
        EXPECT_FALSE(inkIn(0, kWidth, 160, kHeight));
    }
}

TEST_F(RenderBackendTest, TheWidestNumberShrunkToFitStaysOnOneLineInsideItsBox) {
    const PixelRect box{5, 100, 190, 100};
    const std::string widest = "2147483647";
    const float size = engine::FitPixelSize(*backend, widest, 72, {box.w, box.h});
    EXPECT_LT(size, 72);
    EXPECT_GT(size, 20) << "shrunk no more than it must be";
    backend->DrawText(widest, size, box, 0, TextAlign::Left, kWhite);
    const Image image = Shot();
    ASSERT_TRUE(image.Loaded());
    const PixelRect ink = InkBounds(image);
    EXPECT_GE(ink.x, box.x);
    EXPECT_LE(ink.x + ink.w, box.x + box.w);
    EXPECT_GE(ink.y, box.y) << "one line inside the box";
    EXPECT_LE(ink.y + ink.h, box.y + box.h);
}

// SDL_ttf would break the first line too, though it fits, because a line break follows it.
TEST_F(RenderBackendTest, LinesThatFitTheBoxBreakOnlyWhereTheTextBreaks) {
    const std::string text = "Touch one while rising\nand the run is over";
    constexpr float kSize = 16;
    const engine::Vec2 measured = backend->MeasureText(text, kSize);
    const PixelRect box{2, 20, measured.x + 2, 200};
    ASSERT_LT(box.x + box.w, kWidth);
    backend->DrawText(text, kSize, box, 0, TextAlign::Left, kWhite);
    const Image image = Shot();
    ASSERT_TRUE(image.Loaded());
    const PixelRect ink = InkBounds(image);
    ASSERT_GT(ink.h, 0);
    EXPECT_LE(ink.h, measured.y) << "two lines, not three";
}

TEST_F(RenderBackendTest, MissingOrBrokenAssetsThrowNamingTheFile) {
    WriteSprite("broken", "this is not an image");
    WriteSprite("empty", "");
    for (const char* name : {"coin", "broken", "empty"}) {
        SCOPED_TRACE(name);
        const std::string file = (root / "sprites" / (std::string(name) + ".svg")).string();
        try {
            backend->CheckSprite(name);
            ADD_FAILURE() << "no error";
        } catch (const AssetError& e) {
            EXPECT_EQ(std::string(e.what()).rfind(file + ": cannot load: ", 0), 0u) << e.what();
        }
        EXPECT_THROW(backend->DrawSprite(name, {0, 0, 10, 10}, 0, false, false, kWhite), AssetError);
    }
    EXPECT_NO_THROW(backend->CheckSprite("halves"));
    EXPECT_NO_THROW(backend->FinishSpriteChecks());
}

TEST_F(RenderBackendTest, MissingFontStopsAtStartNamingTheFileAndItsPackage) {
    const fs::path font = root / "DejaVuSans.ttf";
    try {
        SdlRenderBackend second(*platform, font);
        ADD_FAILURE() << "no error";
    } catch (const AssetError& e) {
        const std::string message = e.what();
        EXPECT_NE(message.find(font.string()), std::string::npos) << message;
        EXPECT_NE(message.find("fonts-dejavu-core"), std::string::npos) << message;
    }
}

TEST_F(RenderBackendTest, ScreenshotIntoAMissingFolderFailsWithoutThrowing) {
    EXPECT_FALSE(backend->SaveScreenshot(root / "no such folder" / "shot.png"));
}

TEST(RasterSize, CoversTheDrawnSizeInStepsOfAboutTwelvePercent) {
    int previous = SdlRenderBackend::RasterSize(1);
    int steps = 0;
    for (float drawn = 1; drawn <= 2000; drawn += 0.5f) {
        const int size = SdlRenderBackend::RasterSize(drawn);
        EXPECT_GE(static_cast<float>(size), drawn - 0.01f);
        EXPECT_LE(static_cast<float>(size), std::max(drawn * 1.13f + 1, 8.0f)) << drawn;
        if (size != previous) ++steps;
        previous = size;
    }
    EXPECT_LT(steps, 60) << "a tween from 1 to 2000 pixels rasterises a few dozen times, not thousands";
    EXPECT_EQ(SdlRenderBackend::RasterSize(100000), 4096);
}

} // namespace
