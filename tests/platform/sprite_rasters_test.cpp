#include "../support/SamePixels.h"
#include "platform/SpriteRasters.h"

#include <SDL.h>
#include <SDL_image.h>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using platform::SharedSurface;
using platform::SpriteRasters;
using testing_support::SamePixels;

// Gradients, curves and strokes: enough work in each that rasters made at once overlap.
const std::vector<std::pair<std::string, std::string>> kSprites{
    {"sky", R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="90" height="160"><defs><linearGradient id="g"
x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#5fb8f5"/><stop offset="1" stop-color="#e2f4ff"/>
</linearGradient></defs><rect width="90" height="160" fill="url(#g)"/><circle cx="30" cy="40" r="20"
fill="#ffffff" fill-opacity="0.7"/></svg>)svg"},
    {"ring",
     R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="40" height="40"><circle cx="20" cy="20" r="15"
fill="none" stroke="#e0a020" stroke-width="4"/></svg>)svg"},
    {"leaf",
     R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="30" height="50"><path d="M15 2 C30 20 28 40 15 48
C2 40 0 20 15 2 Z" fill="#30a040"/></svg>)svg"},
};
// With three sprites this makes nine rasters, and so nine cache entries.
constexpr int kSizes[] = {16, 97, 400};

// The raster SDL_image makes of the text alone, on this thread.
SharedSurface MadeAlone(const std::string& svg, int size) {
    // The stream reads straight from svg without copying it, so the text must stay alive until the
    // stream is closed.
    SDL_RWops* stream = SDL_RWFromConstMem(svg.data(), static_cast<int>(svg.size()));
    SharedSurface made(IMG_LoadSizedSVG_RW(stream, size, size), SDL_FreeSurface);
    // IMG_LoadSizedSVG_RW leaves the stream open, so it is closed here.
    SDL_RWclose(stream);
    return made;
}

class SpriteRastersTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = fs::temp_directory_path() / ("skyhop_sprite_rasters_" + std::to_string(::getpid()));
        fs::remove_all(root);
        fs::create_directories(root / "sprites");
        for (const auto& [name, svg] : kSprites)
            Write(name, svg);
        if (const char* old = std::getenv("SKYHOP_ASSETS")) savedAssets = old;
        setenv("SKYHOP_ASSETS", root.c_str(), 1);
    }
    void TearDown() override {
        if (savedAssets)
            setenv("SKYHOP_ASSETS", savedAssets->c_str(), 1);
        else
            unsetenv("SKYHOP_ASSETS");
        fs::remove_all(root);
    }

    void Write(const std::string& name, const std::string& svg) {
        std::ofstream(root / "sprites" / (name + ".svg")) << svg;
    }

    // Every sprite at every size, all asked for before the first is taken, as a rehearsed frame does.
    void ExpectAskedRastersAreTheOnesMadeAlone(SpriteRasters& rasters) {
        for (const auto& [name, svg] : kSprites)
            for (const int size : kSizes)
                rasters.Ask(name, size);
        for (const auto& [name, svg] : kSprites) {
            for (const int size : kSizes) {
                SCOPED_TRACE(name + " at " + std::to_string(size));
                const SharedSurface taken = rasters.Take(name, size);
                // A failed ASSERT leaves only this helper; the test that called it carries on.
                ASSERT_TRUE(taken);
                EXPECT_TRUE(SamePixels(*taken, *MadeAlone(svg, size)));
            }
        }
    }

    fs::path root;
    std::optional<std::string> savedAssets;
};

TEST_F(SpriteRastersTest, RastersMadeSideBySideOrLoadedLaterAreTheOnesMadeAlone) {
    const fs::path cache = root / "cache";
    {
        // The block destroys this object before the entries are counted. Counting while it lived
        // could miss files still being written.
        SpriteRasters first;
        first.KeepIn(cache);
        ExpectAskedRastersAreTheOnesMadeAlone(first);
    }
    const auto entries = std::distance(fs::directory_iterator(cache), fs::directory_iterator());
    EXPECT_EQ(entries, static_cast<long>(kSprites.size() * std::size(kSizes))) << "every write finished";
    // A fresh object has no rasters in memory, so it can draw on the files the first one left.
    SpriteRasters later;
    later.KeepIn(cache);
    ExpectAskedRastersAreTheOnesMadeAlone(later);
}

TEST_F(SpriteRastersTest, OnlyALaunchThatDrewPrunesTheCache) {
    const fs::path cache = root / "cache";
    {
        SpriteRasters first;
        first.KeepIn(cache);
        // The raster itself is dropped; the call is made for the entry it leaves in the folder.
        first.Take("sky", 97);
        first.Take("ring", 97);
    }
    {
        SpriteRasters checksOnly; // a headless run: its sizes say nothing about the next launch's
        checksOnly.KeepIn(cache);
        checksOnly.Check("ring");
        checksOnly.FinishChecks();
    }
    // Sky and ring at 97, plus the one Check made of ring at a size of its own. Nothing has been
    // deleted, though the second object used neither of the first two.
    EXPECT_EQ(std::distance(fs::directory_iterator(cache), fs::directory_iterator()), 3);
    {
        SpriteRasters drawing;
        drawing.KeepIn(cache);
        // This object has taken a raster, so its end prunes what it did not use: of three entries
        // one is left.
        drawing.Take("ring", 97);
    }
    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(cache))
        left.push_back(entry.path().filename().string());
    ASSERT_EQ(left.size(), 1u);
    // The size stands just before the extension in an entry's name, so this tells the raster at 97
    // from the one Check made.
    EXPECT_NE(left.front().find("-97.rgba"), std::string::npos) << left.front();
}

} // namespace

namespace {

long EntriesIn(const fs::path& folder) {
    std::error_code error;
    return std::distance(fs::directory_iterator(folder, error), fs::directory_iterator());
}

// The first frame's new rasters and the checks wait for FinishChecks, so on one core they do not hold up
// that frame; none is lost when the launch ends first.
TEST_F(SpriteRastersTest, CacheWritesAndChecksWaitForTheFirstFrameAndAreNotLost) {
    const fs::path cache = root / "cache";
    {
        SpriteRasters first;
        first.KeepIn(cache);
        first.Ask("sky", 97);
        first.Take("sky", 97);
        first.Take("ring", 97);
        first.Check("leaf");
        // Time enough for a worker to have written them, had they not been held.
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        EXPECT_EQ(EntriesIn(cache), 0) << "nothing written before the first frame is shown";
        first.FinishChecks();
        first.Take("leaf", 97); // after the first frame, written as soon as a worker is free
    }
    EXPECT_EQ(EntriesIn(cache), 4) << "sky, ring and leaf at 97, and leaf's check";
    {
        SpriteRasters endsEarly; // a launch that ends before its first frame is shown
        endsEarly.KeepIn(root / "early");
        endsEarly.Take("sky", 97);
    }
    EXPECT_EQ(EntriesIn(root / "early"), 1) << "the held write is made at the end";
}

} // namespace
