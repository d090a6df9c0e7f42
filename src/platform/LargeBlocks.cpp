#include "platform/LargeBlocks.h"

#include <SDL.h>
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <sys/mman.h>

namespace platform {
namespace {

// The blocks mapped now: a launch holds a few, so a small table does; when it is full, the C library serves.
constexpr std::size_t kMaxBlocks = 64;
constexpr std::size_t kPage = 4096;

struct Block {
    void* start = nullptr;
    std::size_t size = 0; // mapped, a whole number of pages
};

// Trivially destroyed, so blocks SDL frees while the program exits are still found.
std::mutex blocksMutex;
std::array<Block, kMaxBlocks> blocks{};

SDL_malloc_func libraryMalloc = nullptr;
SDL_calloc_func libraryCalloc = nullptr;
SDL_realloc_func libraryRealloc = nullptr;
SDL_free_func libraryFree = nullptr;

std::size_t RoundUp(std::size_t size, std::size_t unit) {
    return (size + unit - 1) / unit * unit;
}

// A mapping of size bytes starting on a huge page's boundary: one larger by a huge page, cut to it.
void* MapAligned(std::size_t size) {
    const std::size_t larger = size + LargeBlocks::kHugePage;
    void* mapped = mmap(nullptr, larger, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED) return nullptr;
    const auto address = reinterpret_cast<std::uintptr_t>(mapped);
    const std::uintptr_t aligned = RoundUp(address, LargeBlocks::kHugePage);
    if (aligned > address) munmap(mapped, aligned - address);
    const std::uintptr_t end = aligned + size;
    const std::uintptr_t mappedEnd = address + larger;
    if (mappedEnd > end) munmap(reinterpret_cast<void*>(end), mappedEnd - end);
    return reinterpret_cast<void*>(aligned);
}

// Every block starts on a huge page's boundary, which the C library's blocks practically never do: only
// those are looked up.
bool MaybeMapped(const void* start) {
    return start != nullptr && reinterpret_cast<std::uintptr_t>(start) % LargeBlocks::kHugePage == 0;
}

Block* Find(const void* start) {
    const auto found = std::find_if(blocks.begin(), blocks.end(),
                                    [start](const Block& block) { return block.start == start; });
    return found != blocks.end() ? &*found : nullptr;
}

void* SdlMalloc(std::size_t size) {
    if (size >= LargeBlocks::kHugePage) {
        if (void* block = LargeBlocks::Allocate(size)) return block;
    }
    return libraryMalloc(size);
}

void* SdlCalloc(std::size_t count, std::size_t size) {
    if (count != 0 && size <= SIZE_MAX / count && count * size >= LargeBlocks::kHugePage) {
        if (void* block = LargeBlocks::Allocate(count * size)) return block;
    }
    return libraryCalloc(count, size);
}

void* SdlRealloc(void* old, std::size_t size) {
    const std::size_t oldSize = LargeBlocks::SizeOf(old);
    if (oldSize == 0) return libraryRealloc(old, size);
    if (size <= oldSize) return old;
    void* grown = SdlMalloc(size);
    if (grown == nullptr) return nullptr;
    std::memcpy(grown, old, oldSize);
    LargeBlocks::Free(old);
    return grown;
}

void SdlFree(void* block) {
    if (!LargeBlocks::Free(block)) libraryFree(block);
}

} // namespace

void LargeBlocks::ServeSdl() {
    static std::once_flag served;
    std::call_once(served, [] {
        SDL_GetMemoryFunctions(&libraryMalloc, &libraryCalloc, &libraryRealloc, &libraryFree);
        SDL_SetMemoryFunctions(SdlMalloc, SdlCalloc, SdlRealloc, SdlFree);
    });
}

void* LargeBlocks::Allocate(std::size_t size) {
    const std::size_t mapped = RoundUp(size, kPage);
    const std::lock_guard lock(blocksMutex);
    Block* free = Find(nullptr);
    if (free == nullptr) return nullptr;
    void* start = MapAligned(mapped);
    if (start == nullptr) return nullptr;
    // Only whole huge pages: the block's tail stays in small ones, so it holds no more than it is.
    const std::size_t huge = mapped / kHugePage * kHugePage;
    madvise(start, huge, MADV_HUGEPAGE);
    *free = {start, mapped};
    return start;
}

bool LargeBlocks::Free(void* block) {
    if (!MaybeMapped(block)) return false;
    const std::lock_guard lock(blocksMutex);
    Block* found = Find(block);
    if (found == nullptr) return false;
    munmap(found->start, found->size);
    *found = {};
    return true;
}

std::size_t LargeBlocks::SizeOf(const void* block) {
    if (!MaybeMapped(block)) return 0;
    const std::lock_guard lock(blocksMutex);
    const Block* found = Find(block);
    return found != nullptr ? found->size : 0;
}

} // namespace platform
