#include "engine/scene/Routine.h"

#include <array>
#include <new>

namespace engine::detail {
namespace {

// Every kept frame takes one block; a routine with a larger frame goes to the heap.
constexpr std::size_t kBlockSize = 512;
constexpr std::size_t kBlocksPerChunk = 16;

struct FreeBlock {
    FreeBlock* next;
};

FreeBlock* freeBlocks = nullptr;

// Chunks are never given back: blocks stay in use or on the free list for the program's life.
void AddChunk() {
    auto* chunk = static_cast<std::byte*>(::operator new(kBlockSize* kBlocksPerChunk));
    for (std::size_t i = 0; i < kBlocksPerChunk; ++i)
        freeBlocks = new (chunk + i * kBlockSize) FreeBlock{freeBlocks};
}

} // namespace

void* TakeRoutineFrame(std::size_t size) {
    if (size > kBlockSize) return ::operator new(size);
    if (freeBlocks == nullptr) AddChunk();
    FreeBlock* block = freeBlocks;
    freeBlocks = block->next;
    return block;
}

void GiveRoutineFrame(void* frame, std::size_t size) noexcept {
    if (size > kBlockSize) {
        ::operator delete(frame, size);
        return;
    }
    freeBlocks = new (frame) FreeBlock{freeBlocks};
}

void ReadyRoutineFrames() {
    if (freeBlocks == nullptr) AddChunk();
}

} // namespace engine::detail
