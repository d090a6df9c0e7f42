#pragma once

#include <cstddef>

namespace platform {

// SDL's large blocks (the screen's pixels, a screenful's copy: 8 MB at 1080x1920) come from mappings of their
// own, 2 MB aligned and backed by huge pages where the kernel gives them on request: such a block is then
// touched in four faults, not two thousand, which on this kind of machine is most of a launch's drawing.
// Only whole huge pages of a block are asked for, so it holds no more memory than before; a freed block goes
// back to the system at once. Smaller blocks are left to the C library.
class LargeBlocks {
public:
    // Hands SDL's allocations to these functions; call it before SDL's first, any number of times. A block
    // SDL had before is freed as before.
    static void ServeSdl();

    // A block of at least size bytes, or null; zero-filled, as fresh mappings are.
    static void* Allocate(std::size_t size);
    // Whether the block came from Allocate; it is then unmapped.
    static bool Free(void* block);
    // The usable size of a block from Allocate, 0 for any other.
    static std::size_t SizeOf(const void* block);

    // Blocks from this size up are mapped: one huge page.
    static constexpr std::size_t kHugePage = std::size_t{2} << 20;
};

} // namespace platform
