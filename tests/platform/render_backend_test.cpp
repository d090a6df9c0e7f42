#include "engine/ui/Text.h"
#include "platform/AssetPaths.h"
#include "platform/SdlPlatform.h"
#include "platform/SdlRenderBackend.h"

#include <SDL.h>
#include <SDL_image.h>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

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
// Soft edges and see-through colours, where two ways of blending would part.
constexpr const char* kSoftSvg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="37" height="23">
<ellipse cx="18" cy="11" rx="17" ry="10" fill="#ff8020" fill-opacity="0.7"/>
<circle cx="12" cy="9" r="6" fill="#2040ff"/></svg>)";
// Opaque but for its right column and bottom row, as a full-screen picture rasterised a little wider is.
constexpr const char* kEdgedSvg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="40" height="20">
<rect width="39.4" height="19.6" fill="#30a050"/><circle cx="20" cy="10" r="6" fill="#f0e020"/></svg>)";
// A screenful: a soft gradient, a see-through cloud and a sun, in the screen's proportions.
constexpr const char* kSkySvg = R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="90" height="160">
<defs><linearGradient id="g" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#3080e0"/>
<stop offset="1" stop-color="#e0f0ff"/></linearGradient></defs><rect width="90" height="160" fill="url(#g)"/>
<ellipse cx="30" cy="40" rx="25" ry="9" fill="#ffffff" fill-opacity="0.6"/><circle cx="70" cy="120" r="11" fill="#ffd040"/>
</svg>)svg";
constexpr const char* kWhiteSvg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10">
<rect width="10" height="10" fill="#ffffff"/></svg>)";

// A screenful striped across every row, too busy to keep as rows of one colour.
std::string StripesSvg() {
    std::string svg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="90" height="160">)"
                      R"(<rect width="90" height="160" fill="#e0f0ff"/>)";
    for (int x = 0; x < 90; x += 2)
        svg += R"(<rect x=")" + std::to_string(x) + R"(" width="1" height="160" fill="#20a060"/>)";
    return svg + "</svg>";
}

// Channels run from 0 to 255, while engine::Color runs from 0 to 1; Near does the conversion.
// Alpha is dropped.
struct Rgb {
    int r = 0;
    int g = 0;
    int b = 0;
};

// Loose enough for filtered edges, tight enough to tell the colours apart.
bool Near(Rgb pixel, Color expected) {
    // The slack is 40 steps out of 255. A wanted 0.5 is 127.5, so channels from 88 to 167 pass; a
    // wanted 0 passes up to 40 and a wanted 1 from 215.
    const auto close = [](int channel, float want) { return std::abs(channel - want * 255) <= 40; };
    return close(pixel.r, expected.r) && close(pixel.g, expected.g) && close(pixel.b, expected.b);
}

std::ostream& operator<<(std::ostream& out, Rgb p) {
    return out << "rgb(" << p.r << ", " << p.g << ", " << p.b << ")";
}

// A PNG read back from disk, so the test sees what the file holds.
class Image {
public:
    // A file that cannot be read leaves surface_ null instead of throwing. Ask Loaded() before the
    // other methods, which use the surface without a check.
    explicit Image(const fs::path& file) {
        std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)> loaded(IMG_Load(file.string().c_str()),
                                                                    SDL_FreeSurface);
        if (!loaded) return;
        // RGBA32 puts the bytes in memory as red, green, blue, alpha on any machine, which is what
        // At relies on, whatever format the PNG was loaded in.
        surface_.reset(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0));
    }

    bool Loaded() const { return surface_ != nullptr; }
    int Width() const { return surface_->w; }
    int Height() const { return surface_->h; }
    // The point must lie inside the picture, as nothing checks it. Rows are stepped by pitch, in
    // bytes, since a row may be longer than its width times 4.
    Rgb At(int x, int y) const {
        const auto* row = static_cast<const Uint8*>(surface_->pixels) + y * surface_->pitch;
        const Uint8* p = row + x * 4;
        return {p[0], p[1], p[2]};
    }

private:
    std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)> surface_{nullptr, SDL_FreeSurface};
};

// A file that cannot be opened gives an empty string, so two missing files would compare equal.
// Callers therefore assert that each screenshot was saved before they compare.
std::string FileBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The smallest rectangle holding every white pixel, empty when there is none.
PixelRect InkBounds(const Image& image) {
    // The edges start inside out, so the first white pixel sets all four. If right is still -1 at
    // the end, there was no ink.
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
    // Both edges are counted in: ink in columns 5 to 7 is 7 - 5 + 1 = 3 wide.
    return {static_cast<float>(left), static_cast<float>(top), static_cast<float>(right - left + 1),
            static_cast<float>(bottom - top + 1)};
}

class RenderBackendTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        // The pid keeps two checkouts testing at once on one machine out of each other's folders.
        root = fs::temp_directory_path() /
               (std::string("skyhop_platform_") + test->name() + "_" + std::to_string(::getpid()));
        fs::remove_all(root);
        fs::create_directories(root / "sprites");
        WriteSprite("halves", kHalvesSvg);
        WriteSprite("white", kWhiteSvg);
        WriteSprite("soft", kSoftSvg);
        WriteSprite("edged", kEdgedSvg);
        WriteSprite("sky", kSkySvg);
        if (const char* old = std::getenv("SKYHOP_ASSETS")) savedAssets = old;
        setenv("SKYHOP_ASSETS", root.c_str(), 1);

        platform.emplace(SdlPlatform::Options{.headless = true, .width = kWidth, .height = kHeight});
        backend.emplace(*platform);
        backend->Clear(kBackground);
    }

    // A headless screen of another size, with no backend yet: the test makes its own, as a launch would.
    void ReopenScreen(int width, int height) {
        backend.reset();
        platform.emplace(SdlPlatform::Options{.headless = true, .width = width, .height = height});
    }

    void TearDown() override {
        // Reverse order of building: the backend was given the platform and must go while that is
        // still alive.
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
        // Each call overwrites the same file. Images returned earlier stay good, as they hold
        // their own pixels in memory.
        const fs::path file = root / "shot.png";
        // An ASSERT cannot be used in a function that returns a value, so a failed save is only
        // recorded here and callers go on to assert Loaded().
        EXPECT_TRUE(backend->SaveScreenshot(file));
        backend->Present();
        return Image(file);
    }

    // Draws the frame unturned twice, the first time and once its copies are kept, and compares each with
    // turned.png, the same frame drawn turned a whole turn.
    void ExpectPlainFramesLikeTheTurned(const std::function<void(float)>& drawFrame) {
        for (const char* frame : {"first frame", "next frame"}) {
            SCOPED_TRACE(frame);
            drawFrame(0);
            ASSERT_TRUE(backend->SaveScreenshot(root / "plain.png"));
            backend->Present();
            EXPECT_EQ(FileBytes(root / "turned.png"), FileBytes(root / "plain.png"));
        }
    }

    fs::path root;
    // Empty means the variable was not set before the test; TearDown then unsets it, which is not
    // the same as setting it to an empty text.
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
    // The points keep clear of the edges, where filtering mixes colours. The turned rect covers x
    // 145 to 155 and y 15 to 75. The turned sprite has its centre at (50, 220) and covers x 30 to
    // 70 and y 180 to 260, with red below y 220 and blue above.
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
    backend->Rehearse(drawFrame);
    const Image rehearsed = Shot();
    ASSERT_TRUE(rehearsed.Loaded());
    // The screen still shows the black from SetUp. The rehearsed Clear would have left about (51,
    // 77, 102), which is too far from black to pass, so these probes catch a Clear that got
    // through as well as a shape.
    EXPECT_TRUE(Near(rehearsed.At(30, 20), kBackground)) << "nothing drawn";
    EXPECT_TRUE(Near(rehearsed.At(40, 130), kBackground)) << "nothing drawn";
    drawFrame();
    ASSERT_TRUE(backend->SaveScreenshot(root / "after-rehearsal.png"));

    // emplace destroys the old backend before it builds the new one, so this frame is drawn by a
    // backend that has had no rehearsal.
    backend.emplace(*platform); // rasterises as it draws
    drawFrame();
    ASSERT_TRUE(backend->SaveScreenshot(root / "without.png"));
    // One encoder writes both files, so equal pixels give equal bytes; this is a comparison of the
    // whole frame with no tolerance.
    EXPECT_EQ(FileBytes(root / "after-rehearsal.png"), FileBytes(root / "without.png"));
}

// SDL stretches and turns every copy made with a turn, even a whole one; unturned copies are drawn from
// textures kept at the drawn size, and must come out the same to the byte, the first frame and the next.
TEST_F(RenderBackendTest, UnturnedDrawingGivesTheSamePixelsAsAWholeTurn) {
    const auto drawFrame = [&](float turn) {
        backend->Clear({0.3f, 0.6f, 0.9f, 1});
        backend->DrawSprite("soft", {-13.4f, 20.6f, 77.3f, 41.8f}, turn, false, false, kWhite);
        backend->DrawSprite("soft", {60.25f, 150.5f, 101.7f, 55.1f}, turn, false, false,
                            {1, 0.5f, 0.25f, 0.7f});
        backend->DrawSprite("soft", {150.5f, 280.2f, 90.3f, 50.6f}, turn, false, false, kWhite);
        backend->DrawSprite("edged", {-20.3f, 180.7f, 150.6f, 75.2f}, turn, false, false, kWhite);
        backend->DrawSprite("edged", {120.2f, 190.1f, 70.4f, 35.7f}, turn, false, false, {1, 1, 1, 0.9f});
        backend->FillRect({5.5f, 250.25f, 190.7f, 30.3f}, turn, {0.2f, 0.4f, 0.9f, 0.6f});
        backend->FillRect({30.8f, 5.2f, 100.3f, 12.6f}, turn, {0.9f, 0.3f, 0.1f, 1});
        backend->PushClip({20, 60, 120, 50});
        backend->DrawSprite("soft", {0.7f, 50.3f, 160.2f, 70.9f}, turn, false, false, kWhite);
        backend->DrawSprite("soft", {30.4f, 65.2f, 60.3f, 30.1f}, turn, false, false, kWhite); // inside it
        backend->PopClip();
        backend->DrawText("Score 42", 24, {10.3f, 100.6f, 180, 40}, turn, TextAlign::Center,
                          {1, 1, 0.5f, 0.8f});
    };
    drawFrame(360);
    ASSERT_TRUE(backend->SaveScreenshot(root / "turned.png"));
    backend->Present();
    ExpectPlainFramesLikeTheTurned(drawFrame);
}

// A screenful drawn plainly is stretched from its raster's pixels into its copy without a texture of the
// raster in between; it must come out as SDL's turned copy of that raster does.
// A sky is kept small (its rows' colours and the tiles that differ); stripes across every row are kept whole.
TEST_F(RenderBackendTest, AScreenfulDrawnPlainlyGivesTheSamePixelsAsAWholeTurn) {
    constexpr int kScreenWidth = 1080;
    constexpr int kScreenHeight = 1920;
    WriteSprite("stripes", StripesSvg());
    ReopenScreen(kScreenWidth, kScreenHeight);
    for (const char* sprite : {"sky", "stripes"}) {
        SCOPED_TRACE(sprite);
        const auto drawFrame = [&](float turn) {
            backend->Clear(kBackground);
            backend->DrawSprite(sprite, {0, 0, kScreenWidth, kScreenHeight}, turn, false, false, kWhite);
            backend->DrawSprite(sprite, {-30.5f, 10.25f, 1000.5f, 1778.7f}, turn, false, false,
                                {1, 1, 1, 0.8f});
        };
        backend.emplace(*platform);
        drawFrame(360);
        ASSERT_TRUE(backend->SaveScreenshot(root / "turned.png"));
        backend->Present();
        backend.emplace(*platform); // no raster kept from the turned frame
        ExpectPlainFramesLikeTheTurned(drawFrame);
    }
}

// A copy drawn opaque over the whole screen takes the place of most of the clear: what its opaque core leaves
// (here the soft right column and bottom row) is cleared still, whatever the frame before left there.
TEST_F(RenderBackendTest, AScreenfulOverTheScreenLeavesTheClearOnlyAroundItsOpaqueCore) {
    constexpr int kScreenWidth = 1080;
    constexpr int kScreenHeight = 1920;
    ReopenScreen(kScreenWidth, kScreenHeight);
    backend.emplace(*platform);
    const auto drawFrame = [&](float turn, const char* shot) {
        backend->Clear(kRed);
        backend->DrawSprite("edged", {0, 0, kScreenWidth, kScreenHeight}, turn, false, false, kWhite);
        ASSERT_TRUE(backend->SaveScreenshot(root / shot));
        backend->Present();
        backend->Clear(kGreen); // another frame between, which leaves other pixels at the edges
        backend->FillRect({0, 0, kScreenWidth, kScreenHeight}, 0, kBlue);
        backend->Present();
    };
    drawFrame(360, "turned.png");
    backend.emplace(*platform); // no raster kept from the turned frame
    for (const char* frame : {"first.png", "next.png"}) {
        SCOPED_TRACE(frame);
        drawFrame(0, frame);
        EXPECT_EQ(FileBytes(root / "turned.png"), FileBytes(root / frame));
    }
    EXPECT_TRUE(Near(Image(root / "first.png").At(kScreenWidth - 1, kScreenHeight / 2), kRed))
        << "the soft right column is blended over the clear";
}

// A panel drawn plainly the first time goes from its raster straight into its copy, and a tween's next sizes
// from the raster's texture: each comes out as SDL's turned copy of the raster does.
TEST_F(RenderBackendTest, APanelDrawnPlainlyAndThroughATweenGivesTheSamePixelsAsAWholeTurn) {
    constexpr int kScreenWidth = 1080;
    constexpr int kScreenHeight = 1920;
    const PixelRect sizes[] = {
        {50.5f, 60.25f, 700.4f, 400.7f}, {40.2f, 55.5f, 721.6f, 412.3f}, {50.5f, 60.25f, 700.4f, 400.7f}};
    ReopenScreen(kScreenWidth, kScreenHeight);
    const auto drawFrame = [&](const PixelRect& rect, float turn, const std::string& shot) {
        backend->Clear(kBackground);
        backend->DrawSprite("soft", rect, turn, false, false, kWhite);
        ASSERT_TRUE(backend->SaveScreenshot(root / shot));
        backend->Present();
    };
    backend.emplace(*platform);
    for (std::size_t i = 0; i < std::size(sizes); ++i)
        drawFrame(sizes[i], 360, "turned" + std::to_string(i) + ".png");
    backend.emplace(*platform); // no raster kept from the turned frames
    for (std::size_t i = 0; i < std::size(sizes); ++i) {
        SCOPED_TRACE("frame " + std::to_string(i));
        drawFrame(sizes[i], 0, "plain.png");
        EXPECT_EQ(FileBytes(root / ("turned" + std::to_string(i) + ".png")), FileBytes(root / "plain.png"));
    }
}

// A raster drawn only through its copy for a while is let go; a turned draw or a new size after that gets it
// back with the same pixels.
TEST_F(RenderBackendTest, ARasterLetGoBehindItsCopyComesBackTheSame) {
    const auto drawTurned = [this] {
        backend->Clear({0.3f, 0.6f, 0.9f, 1});
        backend->DrawSprite("soft", {20.4f, 30.2f, 120.3f, 74.6f}, 25, true, false, kWhite);
        backend->DrawSprite("soft", {40.6f, 200.1f, 118.7f, 73.4f}, 0, false, false, kWhite); // same raster
    };
    drawTurned();
    ASSERT_TRUE(backend->SaveScreenshot(root / "before.png"));
    backend->Present();
    // This has to outlast the time the backend keeps an idle raster. With too few frames the test
    // would still pass, but the raster would never have been let go.
    constexpr int kFramesOfCopiesOnly = 200;
    for (int frame = 0; frame < kFramesOfCopiesOnly; ++frame) {
        backend->Clear({0.3f, 0.6f, 0.9f, 1});
        backend->DrawSprite("soft", {40.6f, 200.1f, 118.7f, 73.4f}, 0, false, false, kWhite);
        backend->Present();
    }
    drawTurned();
    ASSERT_TRUE(backend->SaveScreenshot(root / "after.png"));
    EXPECT_EQ(FileBytes(root / "before.png"), FileBytes(root / "after.png"));
}

// What lies wholly outside the screen is left out before SDL stretches it; a turned corner that reaches in
// is not.
TEST_F(RenderBackendTest, ATurnedSpriteWhoseCornerReachesIntoTheScreenIsDrawn) {
    // The centre is (-25, 120) and half the diagonal is 20 * 1.414 = 28.3, which puts the corner
    // at 3.3. The sprite below it, unturned, ends at x = -5 and must leave no mark.
    backend->DrawSprite("white", {-45, 100, 40, 40}, 45, false, false, kWhite); // the corner ends at x = 3.3
    backend->DrawSprite("white", {-45, 200, 40, 40}, 0, false, false, kWhite);
    const Image image = Shot();
    ASSERT_TRUE(image.Loaded());
    EXPECT_TRUE(Near(image.At(0, 120), kWhite)) << image.At(0, 120);
    EXPECT_TRUE(Near(image.At(0, 220), kBackground)) << image.At(0, 220);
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
        // Tells whether a white pixel lies in the area; the upper bounds are not included. The
        // calls below look at the first and last 60 columns of the box, then at the whole width
        // above and below it.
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
    // The largest 32-bit signed integer, ten digits long.
    const std::string widest = "2147483647";
    // 72 is the size asked for. The checks below need a result under it, or the text would have
    // fitted unshrunk and nothing would be tested.
    const float size = engine::FitPixelSize(*backend, widest, 72, {box.w, box.h});
    EXPECT_LT(size, 72);
    EXPECT_GT(size, 20) << "shrunk no more than it must be";
    backend->DrawText(widest, size, box, 0, TextAlign::Left, kWhite);
    const Image image = Shot();
    ASSERT_TRUE(image.Loaded());
    // Only nearly white pixels count as ink, so the faint outer edge of a glyph is not measured.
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
    // The box is 2 pixels wider than the measured text, so neither line needs wrapping. Its height
    // of 200 leaves room for a third line, which would then show in the ink.
    const PixelRect box{2, 20, measured.x + 2, 200};
    // Ink past the screen's edge would be lost from the screenshot, so the whole box has to fit on
    // it.
    ASSERT_LT(box.x + box.w, kWidth);
    backend->DrawText(text, kSize, box, 0, TextAlign::Left, kWhite);
    const Image image = Shot();
    ASSERT_TRUE(image.Loaded());
    const PixelRect ink = InkBounds(image);
    // Without any ink the height would be 0 and the next check would pass on a blank frame.
    ASSERT_GT(ink.h, 0);
    EXPECT_LE(ink.h, measured.y) << "two lines, not three";
}

// The copies the first frame draws from (a screenful's, a small sprite's) are kept in the raster cache, the
// screenful's instead of its raster, and the next launch's first frame draws from them, rehearsed or not, to
// the same pixels and with no raster.
TEST_F(RenderBackendTest, TheFirstFramesCopiesAreKeptAndTheNextLaunchDrawsFromThem) {
    constexpr int kScreenWidth = 1080;
    constexpr int kScreenHeight = 1920;
    const fs::path cache = root / "cache";
    ReopenScreen(kScreenWidth, kScreenHeight);
    const auto drawFrame = [&] {
        backend->Clear(kBackground);
        backend->DrawSprite("sky", {0, 0, kScreenWidth, kScreenHeight}, 0, false, false, kWhite);
        backend->DrawSprite("soft", {100, 200, 50, 31}, 0, false, false, kWhite);
        backend->DrawSprite("soft", {300, 200, 50, 31}, 0, false, false, {1, 1, 1, 0.5f});
    };
    const auto launch = [&](const char* shot, bool rehearsed) {
        backend.emplace(*platform);
        backend->KeepRastersIn(cache);
        if (rehearsed) backend->Rehearse(drawFrame);
        drawFrame();
        ASSERT_TRUE(backend->SaveScreenshot(root / shot));
        backend->Present();
        backend->FinishSpriteChecks();
        backend.reset(); // writes the cache
    };
    const auto entries = [&] {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(cache))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    };
    const auto copies = [](const std::vector<std::string>& names) {
        return std::count_if(names.begin(), names.end(), [](const std::string& name) {
            return name.ends_with("-1080x1920.rgba") || name.ends_with("-50x31.rgba");
        });
    };
    launch("first.png", false);
    const std::vector<std::string> first = entries();
    EXPECT_EQ(first.size(), 3u) << "the two copies and the small sprite's raster";
    EXPECT_EQ(copies(first), 2);
    for (const bool rehearsed : {false, true}) {
        SCOPED_TRACE(rehearsed ? "rehearsed" : "drawn at once");
        launch("later.png", rehearsed);
        EXPECT_EQ(FileBytes(root / "first.png"), FileBytes(root / "later.png"));
        const std::vector<std::string> later = entries();
        EXPECT_EQ(later.size(), 2u) << "the copies only: no raster was used";
        EXPECT_EQ(copies(later), 2);
    }
}

// A first launch's first frame may draw a screenful, and a panel, with no kept copy from a quick raster; the
// next frame drawn has the full ones, as a launch that drew no quick frame does, and only the full ones are
// kept, so the launch after it draws the full ones from its first frame. A small sprite is drawn in full.
TEST_F(RenderBackendTest, AQuickFirstFrameGivesWayToTheFullRasterAndOnlyTheFullIsKept) {
    constexpr int kScreenWidth = 1080;
    constexpr int kScreenHeight = 1920;
    const fs::path cache = root / "cache";
    ReopenScreen(kScreenWidth, kScreenHeight);
    const auto drawFrame = [&] {
        backend->Clear(kBackground);
        backend->DrawSprite("sky", {0, 0, kScreenWidth, kScreenHeight}, 0, false, false, kWhite);
        backend->DrawSprite("soft", {100, 200, 50, 31}, 0, false, false, kWhite);
        backend->DrawSprite("edged", {300, 1000, 500, 250}, 0, false, false, kWhite);
    };
    const auto drawShot = [&](const char* shot) {
        drawFrame();
        ASSERT_TRUE(backend->SaveScreenshot(root / shot));
        backend->Present();
    };
    const auto launch = [&](bool quick, const fs::path& folder) {
        backend.emplace(*platform);
        backend->KeepRastersIn(folder);
        if (quick) backend->AllowQuickFirstFrame();
        backend->Rehearse(drawFrame);
    };
    launch(false, root / "no-quick-cache");
    drawShot("full.png");

    launch(true, cache);
    drawShot("quick.png");
    drawShot("next.png"); // before the checks are finished, as a screenshot at exit is
    backend->FinishSpriteChecks();
    backend.reset(); // writes the cache

    EXPECT_NE(FileBytes(root / "full.png"), FileBytes(root / "quick.png"));
    EXPECT_EQ(FileBytes(root / "full.png"), FileBytes(root / "next.png"));
    const Image quick(root / "quick.png");
    const Image full(root / "full.png");
    ASSERT_TRUE(quick.Loaded() && full.Loaded());
    // Alike but near the edges, where a quick raster's soft border spreads over a few pixels.
    for (const auto& [x, y] :
         {std::pair{40, 40}, {540, 960}, {800, 1700}, {125, 215}, {550, 1125}, {320, 1020}}) {
        const Rgb want = full.At(x, y);
        EXPECT_TRUE(Near(quick.At(x, y), {want.r / 255.0f, want.g / 255.0f, want.b / 255.0f, 1}))
            << "at " << x << ", " << y << ": " << quick.At(x, y) << " for " << want;
    }

    // The entries' names end in the raster's size and the drawn size of a copy.
    const std::string skySize = std::to_string(SdlRenderBackend::RasterSize(kScreenHeight));
    const std::string softSize = std::to_string(SdlRenderBackend::RasterSize(50));
    const std::string edgedSize = std::to_string(SdlRenderBackend::RasterSize(500));
    std::vector<std::string> kept;
    for (const auto& entry : fs::directory_iterator(cache)) {
        const std::string name = entry.path().filename().string();
        kept.push_back(name.substr(name.find('-', name.find('-') + 1)));
    }
    std::sort(kept.begin(), kept.end());
    std::vector<std::string> wanted{"-" + skySize + "-1080x1920.rgba", "-" + softSize + "-50x31.rgba",
                                    "-" + softSize + ".rgba", "-" + edgedSize + "-500x250.rgba"};
    std::sort(wanted.begin(), wanted.end());
    EXPECT_EQ(kept, wanted);

    launch(true, cache);
    drawShot("later.png");
    EXPECT_EQ(FileBytes(root / "full.png"), FileBytes(root / "later.png"));
}

// The first frame's texts are kept in the sprite cache: a later launch draws them as rendered, with no work
// of the font's (here its file is garbage of the same size and time), and a new font file renders them anew.
TEST_F(RenderBackendTest, TheFirstFramesTextsAreKeptForTheFontFileAsItIs) {
    const fs::path font = root / "font.ttf";
    fs::copy_file(platform::SystemFont(), font);
    const fs::path bold = platform::SystemFont().parent_path() / "DejaVuSans-Bold.ttf";
    if (!fs::exists(bold)) GTEST_SKIP() << "no " << bold;
    const auto launch = [&](const char* shot) {
        backend.emplace(*platform, font);
        backend->KeepRastersIn(root / "cache");
        backend->Clear(kBackground);
        backend->DrawText("Hop 42", 40, {20, 100, 160, 60}, 0, TextAlign::Center, kWhite);
        EXPECT_TRUE(backend->SaveScreenshot(root / shot));
        backend->Present();
        backend->FinishSpriteChecks();
        backend.reset(); // writes the cache
    };
    launch("rendered.png");
    const auto written = fs::last_write_time(font);
    const auto bytes = fs::file_size(font);
    std::ofstream(font, std::ios::binary | std::ios::trunc) << std::string(bytes, 'x');
    fs::last_write_time(font, written);
    launch("kept.png");
    EXPECT_EQ(FileBytes(root / "rendered.png"), FileBytes(root / "kept.png"));

    fs::copy_file(bold, font, fs::copy_options::overwrite_existing);
    launch("bold.png");
    EXPECT_NE(FileBytes(root / "rendered.png"), FileBytes(root / "bold.png"));
    EXPECT_TRUE(InkBounds(Image(root / "bold.png")).w > 0) << "the bold text is drawn";
}

TEST_F(RenderBackendTest, MissingOrBrokenAssetsThrowNamingTheFile) {
    WriteSprite("broken", "this is not an image");
    WriteSprite("empty", "");
    // Three kinds of failure: coin was never written, broken holds text that is not a picture, and
    // empty has no bytes at all.
    for (const char* name : {"coin", "broken", "empty"}) {
        SCOPED_TRACE(name);
        const std::string file = (root / "sprites" / (std::string(name) + ".svg")).string();
        try {
            backend->CheckSprite(name);
            ADD_FAILURE() << "no error";
        } catch (const AssetError& e) {
            // rfind with position 0 can match only at the very start, so this asks whether the
            // message begins with the file and the reason.
            EXPECT_EQ(std::string(e.what()).rfind(file + ": cannot load: ", 0), 0u) << e.what();
        }
        EXPECT_THROW(backend->DrawSprite(name, {0, 0, 10, 10}, 0, false, false, kWhite), AssetError);
    }
    // The failures above must not spoil a good sprite, nor come up again when the checks are
    // finished.
    EXPECT_NO_THROW(backend->CheckSprite("halves"));
    EXPECT_NO_THROW(backend->FinishSpriteChecks());
}

TEST_F(RenderBackendTest, MissingFontStopsAtStartNamingTheFileAndItsPackage) {
    // Nothing writes this file, so the path is sure to be missing.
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
    // root exists but the folder inside it does not. An exception would fail the test too, so the
    // false result has to be returned.
    EXPECT_FALSE(backend->SaveScreenshot(root / "no such folder" / "shot.png"));
}

TEST(RasterSize, CoversTheDrawnSizeInStepsOfAboutTwelvePercent) {
    // Starting from the size for 1 keeps the first round of the loop from counting as a step.
    int previous = SdlRenderBackend::RasterSize(1);
    int steps = 0;
    for (float drawn = 1; drawn <= 2000; drawn += 0.5f) {
        const int size = SdlRenderBackend::RasterSize(drawn);
        // A raster smaller than the drawn size would be stretched and blur; the 0.01 only forgives
        // float rounding.
        EXPECT_GE(static_cast<float>(size), drawn - 0.01f);
        // Drawn at 100, the raster may be 100 to 114 pixels. Up to about 6.2 the fixed limit of 8
        // is the larger one and applies.
        EXPECT_LE(static_cast<float>(size), std::max(drawn * 1.13f + 1, 8.0f)) << drawn;
        if (size != previous) ++steps;
        previous = size;
    }
    // Growing by 12 percent from 8 to 2000 takes about 49 steps, so 60 leaves some room.
    EXPECT_LT(steps, 60) << "a tween from 1 to 2000 pixels rasterises a few dozen times, not thousands";
    // At the cap the raster no longer covers the drawn size, which is why the loop above stops
    // well below it.
    EXPECT_EQ(SdlRenderBackend::RasterSize(100000), 4096);
}

} // namespace
