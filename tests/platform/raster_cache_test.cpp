/*
 * Runs platform::RasterCache against a real folder under the temp directory, with a separate cache
 * object standing for each launch so that what it finds must come from disk. The fixture gives a
 * test a folder path where nothing exists yet, one source text as the key, and the list of lines
 * logged. Entries are found by source bytes, raster size and an optional drawn size. Order matters
 * before PruneUnused: it spares what that same object has stored, loaded or asked for, not what
 * another object wrote.
 */
#include "../support/SamePixels.h"
#include "engine/Log.h"
#include "platform/RasterCache.h"

#include <SDL.h>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using platform::RasterCache;
using platform::SdlPtr;
using testing_support::SamePixels;

std::vector<char> Bytes(const std::string& text) {
    return {text.begin(), text.end()};
}

// Three by two pixels, each one different.
SdlPtr<SDL_Surface> MakePicture() {
    SdlPtr<SDL_Surface> surface(SDL_CreateRGBSurfaceWithFormat(0, 3, 2, 32, SDL_PIXELFORMAT_RGBA32));
    auto* pixels = static_cast<unsigned char*>(surface->pixels);
    for (int y = 0; y < 2; ++y) {
        // Twelve bytes are three pixels of four. Row 0 holds 1 to 34 and row 1 holds 41 to 74, so
        // no byte repeats and a swapped row, pixel or channel shows. Rows are stepped by pitch,
        // which SDL may make wider than 12.
        for (int x = 0; x < 12; ++x)
            pixels[y * surface->pitch + x] = static_cast<unsigned char>(y * 40 + x * 3 + 1);
    }
    return surface;
}

class RasterCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = fs::temp_directory_path() / ("skyhop_raster_test_" + std::to_string(::getpid()));
        // Clears what a crashed run with the same pid left. The folder is not made again, so Store
        // has to create it.
        fs::remove_all(folder);
        // The lambda captures nothing, so that it can be passed as a plain function; the list
        // travels through the void pointer.
        engine::SetLogSink([](std::string_view line,
                              void* out) { static_cast<std::vector<std::string>*>(out)->emplace_back(line); },
                           &lines);
    }
    void TearDown() override {
        // The sink points at lines, which dies with the fixture, so it is taken away first.
        engine::SetLogSink(nullptr, nullptr);
        fs::remove_all(folder);
    }

    fs::path folder;
    std::vector<std::string> lines;
    const std::vector<char> svg = Bytes("<svg>one</svg>");
};

TEST_F(RasterCacheTest, KeepsPixelsByContentAndSizeForTheNextLaunch) {
    const SdlPtr<SDL_Surface> picture = MakePicture();
    RasterCache(folder).Store(svg, 64, *picture);

    const RasterCache later(folder);
    EXPECT_TRUE(later.Has(svg, 64));
    const SdlPtr<SDL_Surface> loaded = later.Load(svg, 64);
    ASSERT_TRUE(loaded);
    EXPECT_TRUE(SamePixels(*loaded, *picture));
    EXPECT_FALSE(later.Load(svg, 128)) << "another size is rasterised anew";
    EXPECT_FALSE(later.Load(Bytes("<svg>two</svg>"), 64)) << "an edited file is rasterised anew";
    EXPECT_FALSE(RasterCache().Load(svg, 64)) << "no folder, nothing kept";
    // Neither a hit nor a plain miss is worth a log line.
    EXPECT_TRUE(lines.empty());
}

// A copy stretched to the size it is drawn at is kept beside its raster, read straight into rows with room
// to spare, and pruned like a raster.
TEST_F(RasterCacheTest, KeepsACopyAtItsDrawnSizeAndReadsItIntoTheCallersRows) {
    const SdlPtr<SDL_Surface> picture = MakePicture();
    RasterCache(folder).Store(svg, 64, *picture, {3, 2});

    RasterCache later(folder);
    EXPECT_TRUE(later.Has(svg, 64, {3, 2}));
    EXPECT_FALSE(later.Has(svg, 64)) << "the raster itself is not kept";
    constexpr int kPitch = 16; // a row of three pixels and one to spare
    // The filler 0xEE (238) lies above the picture's highest byte, 74, so a stray write into the
    // spare pixel cannot go unseen.
    std::vector<unsigned char> rows(kPitch * 2, 0xEE);
    ASSERT_TRUE(later.LoadInto(svg, 64, {3, 2}, rows.data(), kPitch));
    const auto* kept = static_cast<const unsigned char*>(picture->pixels);
    for (int y = 0; y < 2; ++y) {
        EXPECT_EQ(std::memcmp(&rows[y * kPitch], kept + y * picture->pitch, 12), 0) << "row " << y;
        EXPECT_EQ(rows[y * kPitch + 12], 0xEE) << "the spare pixel is left alone";
    }
    // 2x3 takes the same 24 bytes as 3x2, so the length of the pixels alone could not tell them
    // apart.
    EXPECT_FALSE(later.LoadInto(svg, 64, {2, 3}, rows.data(), kPitch)) << "another drawn size";
    EXPECT_FALSE(later.LoadInto(svg, 97, {3, 2}, rows.data(), kPitch)) << "another raster size";

    RasterCache(folder).Store(svg, 64, *picture, {6, 4}); // not used by the launch below
    later.PruneUnused();
    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(folder))
        left.push_back(entry.path().filename().string());
    ASSERT_EQ(left.size(), 1u);
    EXPECT_TRUE(left.front().ends_with("-64-3x2.rgba")) << left.front();
}

TEST_F(RasterCacheTest, AShortOrForeignEntryCountsAsAbsent) {
    const SdlPtr<SDL_Surface> picture = MakePicture();
    RasterCache cache(folder);
    cache.Store(svg, 64, *picture);
    const fs::path entry = *fs::directory_iterator(folder);
    // The list is built before the first resize, so the sizes are 39 of the entry's 40 bytes, then
    // 4: pixels cut short, then too little for the 16 bytes ahead of them.
    for (const auto size : {fs::file_size(entry) - 1, std::uintmax_t{4}}) {
        fs::resize_file(entry, size);
        EXPECT_FALSE(cache.Load(svg, 64)) << size << " bytes";
    }
    // Forty bytes is the right length for a 3x2 entry, so only its contents can give it away.
    std::ofstream(entry, std::ios::binary) << std::string(40, 'x');
    EXPECT_FALSE(cache.Load(svg, 64));
    cache.Store(svg, 64, *picture);
    EXPECT_TRUE(cache.Load(svg, 64)) << "a bad entry is written again";
}

TEST_F(RasterCacheTest, AFolderThatCannotBeWrittenIsLoggedOnceAndKeepsNothing) {
    std::ofstream(folder) << "a file where the folder should be";
    RasterCache cache(folder);
    const SdlPtr<SDL_Surface> picture = MakePicture();
    cache.Store(svg, 64, *picture);
    // A second size makes a second failed write, which must not add a second line.
    cache.Store(svg, 32, *picture);
    EXPECT_FALSE(cache.Load(svg, 64));
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines.front().find("sprite cache: " + folder.string() + " is not a folder"), std::string::npos)
        << lines.front();
}

// Pruning through a link would delete another folder's files that happen to carry an entry's name.
TEST_F(RasterCacheTest, AFolderThatIsALinkIsNeitherWrittenNorPruned) {
    const fs::path elsewhere = folder.string() + "-elsewhere";
    fs::create_directories(elsewhere);
    // Shaped like an entry's name and used by nobody, so pruning would take it if it followed the
    // link.
    const fs::path theirs = elsewhere / "0123456789abcdef-14-64.rgba";
    std::ofstream(theirs) << "someone's file";
    fs::create_directory_symlink(elsewhere, folder);
    RasterCache cache(folder);
    cache.Store(svg, 64, *MakePicture());
    cache.PruneUnused();
    EXPECT_TRUE(fs::exists(theirs));
    // Still one file, so Store wrote nothing through the link either.
    EXPECT_EQ(std::distance(fs::directory_iterator(elsewhere), fs::directory_iterator()), 1);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines.front().find("is a symbolic link"), std::string::npos) << lines.front();
    // Removes the link itself, not its target, which lies outside the folder TearDown clears.
    fs::remove(folder);
    fs::remove_all(elsewhere);
}

TEST_F(RasterCacheTest, PruningDeletesOnlyUnusedEntriesAndPartialsACrashLeftBehind) {
    const SdlPtr<SDL_Surface> picture = MakePicture();
    RasterCache(folder).Store(svg, 32, *picture); // an earlier launch's size
    RasterCache cache(folder);
    cache.Store(svg, 64, *picture);
    const struct {
        std::string name;
        bool old;
        bool kept;
    } files[] = {
        {"0123456789abcdef-14-48.rgba.77-0.part", true, false},
        {"0123456789abcdef-14-50.rgba.78-0.part", false, true}, // another copy may be writing it now
        {"notes.txt", true, true},
        {"0123-14-32.rgba", true, true}, // not a name the cache gives
    };
    for (const auto& file : files) {
        std::ofstream(folder / file.name) << "x";
        // Two hours back makes a partial count as abandoned. Age matters for partials only: the
        // size 32 entry was written moments ago and still goes.
        if (file.old)
            fs::last_write_time(folder / file.name, fs::file_time_type::clock::now() - std::chrono::hours(2));
    }
    cache.PruneUnused();
    for (const auto& file : files)
        EXPECT_EQ(fs::exists(folder / file.name), file.kept) << file.name;
    EXPECT_TRUE(cache.Load(svg, 64)) << "written by this launch";
    EXPECT_FALSE(cache.Load(svg, 32)) << "stored by the earlier launch, unused by this one";
}

// Past its cap the cache keeps the entries in the order this launch first used them, whatever their files'
// age: the first screen's, which a later launch needs at once, stay.
TEST_F(RasterCacheTest, PastItsCapTheEntriesALaunchCameToLastGoFirst) {
    const SdlPtr<SDL_Surface> picture = MakePicture();
    constexpr std::uintmax_t kEntryBytes = 16 + 3 * 2 * 4; // tag, width and height, then the pixels
    // Stored from 10 up to 40, the reverse of the order of use below, so pruning by file age would
    // drop the wrong entry.
    RasterCache earlier(folder);
    for (const int size : {10, 20, 30, 40})
        earlier.Store(svg, size, *picture);

    // Room for 120 bytes, while the four entries take 160.
    RasterCache cache(folder, 3 * kEntryBytes);
    // Asking with Has counts as a use, as Load and Store do. First uses run 40, 30, 20, 10, adding
    // up to 40, 80, 120 and 160 bytes: the third just fits and the fourth is over.
    EXPECT_TRUE(cache.Has(svg, 40));
    EXPECT_TRUE(cache.Load(svg, 30));
    cache.Store(svg, 20, *picture);
    EXPECT_TRUE(cache.Load(svg, 10));
    EXPECT_TRUE(cache.Load(svg, 40)) << "used again, but first used first";
    cache.PruneUnused();
    const RasterCache later(folder);
    for (const int size : {40, 30, 20})
        EXPECT_TRUE(later.Has(svg, size)) << size;
    EXPECT_FALSE(later.Has(svg, 10)) << "the last to be used, past the cap";
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 3);
}

} // namespace
