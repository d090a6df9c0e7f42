/*
 * Sends SDL's own allocation calls through LargeBlocks and checks which blocks it takes over.
 * SizeOf is the probe throughout: it gives at least the requested size for a block LargeBlocks
 * holds, and 0 for one left to the C library or already freed. The last test does the same work
 * through a real surface instead of bare blocks.
 */
#include "platform/LargeBlocks.h"

#include <SDL.h>
#include <algorithm>
#include <cstddef>
#include <cstring>
#include <gtest/gtest.h>

namespace {

using platform::LargeBlocks;

constexpr std::size_t kLarge = LargeBlocks::kHugePage * 4 + 12345; // a screenful's pixels, roughly

class LargeBlocksTest : public ::testing::Test {
protected:
    // Runs before each test, so ServeSdl has to bear being called repeatedly in one process. It
    // comes ahead of the test's allocations because a block must be freed by the same allocator
    // that made it.
    void SetUp() override { LargeBlocks::ServeSdl(); }
};

TEST_F(LargeBlocksTest, SdlsLargeBlocksAreMappedZeroedAndGoneWhenFreed) {
    for (const bool cleared : {false, true}) {
        SCOPED_TRACE(cleared ? "SDL_calloc" : "SDL_malloc");
        auto* block = static_cast<unsigned char*>(cleared ? SDL_calloc(kLarge, 1) : SDL_malloc(kLarge));
        ASSERT_NE(block, nullptr);
        EXPECT_GE(LargeBlocks::SizeOf(block), kLarge);
        // Zeroes are expected from SDL_malloc as well, which plain malloc does not promise.
        EXPECT_TRUE(std::all_of(block, block + kLarge, [](unsigned char byte) { return byte == 0; }));
        // Touches every byte to show that the whole range is writable, and leaves it dirty in case
        // the next round gets the same memory.
        std::memset(block, 0xAB, kLarge);
        SDL_free(block);
        // The freed pointer serves only as a key to look up and is not read through.
        EXPECT_EQ(LargeBlocks::SizeOf(block), 0u);
    }
}

TEST_F(LargeBlocksTest, SmallBlocksStayWithTheCLibrary) {
    // One byte under kHugePage, the largest size checked to stay out of LargeBlocks.
    void* small = SDL_malloc(LargeBlocks::kHugePage - 1);
    ASSERT_NE(small, nullptr);
    EXPECT_EQ(LargeBlocks::SizeOf(small), 0u);
    SDL_free(small);
}

// SDL grows its blocks with SDL_realloc: what they held comes along, whichever way they cross the size.
TEST_F(LargeBlocksTest, ReallocKeepsTheContentsAcrossTheSizes) {
    struct Case {
        const char* name;
        std::size_t from;
        std::size_t to;
    };
    const Case cases[] = {
        {"large to larger", kLarge, kLarge * 2},
        {"large to smaller", kLarge, kLarge / 2},
        {"small to large", 1000, kLarge},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* block = static_cast<unsigned char*>(SDL_malloc(c.from));
        ASSERT_NE(block, nullptr);
        // The bytes repeat only every 256 steps, so shifted contents show up: i = 37 gives 259,
        // stored as 3.
        for (std::size_t i = 0; i < c.from; ++i)
            block[i] = static_cast<unsigned char>(i * 7);
        auto* moved = static_cast<unsigned char*>(SDL_realloc(block, c.to));
        ASSERT_NE(moved, nullptr);
        // Growing from 1000 bytes keeps just those 1000; realloc promises nothing about the rest.
        const std::size_t kept = std::min(c.from, c.to);
        // Counted first and checked once, so a bad copy gives one failure and not millions.
        std::size_t differing = 0;
        for (std::size_t i = 0; i < kept; ++i)
            differing += moved[i] != static_cast<unsigned char>(i * 7) ? 1 : 0;
        EXPECT_EQ(differing, 0u);
        std::memset(moved, 1, c.to);
        SDL_free(moved);
    }
}

TEST_F(LargeBlocksTest, AScreenfulSurfaceDrawsAndFrees) {
    SDL_Surface* screen = SDL_CreateRGBSurfaceWithFormat(0, 1080, 1920, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(screen, nullptr);
    // The last of 2,073,600 pixels, at four bytes each, lies at the far end of the block.
    EXPECT_EQ(static_cast<const Uint32*>(screen->pixels)[1080 * 1920 - 1], 0u);
    ASSERT_EQ(SDL_FillRect(screen, nullptr, SDL_MapRGBA(screen->format, 10, 20, 30, 255)), 0);
    Uint8 r = 0;
    Uint8 g = 0;
    Uint8 b = 0;
    Uint8 a = 0;
    SDL_GetRGBA(static_cast<const Uint32*>(screen->pixels)[1080 * 1920 - 1], screen->format, &r, &g, &b, &a);
    EXPECT_EQ(r, 10);
    EXPECT_EQ(a, 255);
    SDL_FreeSurface(screen);
}

} // namespace
