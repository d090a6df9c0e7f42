/*
 * Replaces the global operator new and delete so that allocations through them are counted and,
 * while noting is on, leave their call stack in a buffer. Keeping the buffer merges equal stacks
 * into a table of distinct call sites, dropping it discards them, and printing sorts, writes and
 * empties the table. Buffer and table are fixed arrays, so storing a stack needs no heap of its
 * own. Counts and tables are shared by the whole program, while the guard against counting the
 * counter's own work is per thread.
 */
#include "AllocationCounter.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdlib>
#include <cxxabi.h>
#include <dlfcn.h>
#include <execinfo.h>
#include <new>

namespace {

constexpr int kDepth = 14;
constexpr int kOwnFrames = 2; // Allocate and the operator new that called it
constexpr std::size_t kMaxSites = 64;
constexpr std::size_t kMaxNoted = 256;

struct CallSite {
    std::array<void*, kDepth> frames{};
    int depth = 0;
    std::uint64_t count = 0;
};

std::uint64_t allocations = 0;
bool noting = false;
// Set while the counter itself works, so its own allocations (backtrace's first use, the printing) are
// neither counted nor noted.
thread_local bool insideCounter = false;
// The first notedCount entries are live, one per allocation, repeats included; equal stacks are
// merged only in Keep.
std::array<CallSite, kMaxNoted> noted;
std::size_t notedCount = 0;
std::array<CallSite, kMaxSites> sites;
std::size_t siteCount = 0;
std::uint64_t unkeptAllocations = 0; // beyond the room for noted or distinct stacks

void NoteCallSite() {
    // With the buffer full the allocation still counts in the total and only its stack is given
    // up: the 257th since the last emptying is the first.
    if (notedCount == kMaxNoted) {
        ++unkeptAllocations;
        return;
    }
    std::array<void*, kDepth + kOwnFrames> stack{};
    // The array holds 14 + 2 = 16 addresses, so a full trace leaves 14, just what frames can take.
    // A trace shorter than two would go negative, hence the clamp to 0.
    const int depth = backtrace(stack.data(), static_cast<int>(stack.size())) - kOwnFrames;
    CallSite& site = noted[notedCount++];
    site.depth = std::max(depth, 0);
    // Slots are reused once the buffer is emptied, and Keep compares whole arrays, so addresses
    // left beyond depth would make equal stacks look different.
    site.frames = {};
    std::copy_n(stack.begin() + kOwnFrames, site.depth, site.frames.begin());
    site.count = 1;
}

void Keep(const CallSite& seen) {
    for (std::size_t i = 0; i < siteCount; ++i) {
        if (sites[i].depth == seen.depth && sites[i].frames == seen.frames) {
            ++sites[i].count;
            return;
        }
    }
    // Reached only by a stack not yet in the table; known ones go on counting when it is full.
    if (siteCount == kMaxSites) {
        ++unkeptAllocations;
        return;
    }
    sites[siteCount++] = seen;
}

// Out of line, so the compiler does not pair these with the operators they serve.
[[gnu::noinline]] void* Allocate(std::size_t size, std::size_t alignment) {
    if (!insideCounter) {
        ++allocations;
        if (noting) {
            insideCounter = true;
            NoteCallSite();
            insideCounter = false;
        }
    }
    // aligned_alloc gets a size rounded up to a multiple of the alignment: 100 bytes at 64 become
    // 163 / 64 * 64 = 128. Plain new passes alignment 0 and so takes malloc, where a size of 0
    // becomes 1 because malloc(0) may return null, which would read as failure.
    void* p = alignment > alignof(std::max_align_t)
                  ? std::aligned_alloc(alignment, (size + alignment - 1) / alignment * alignment)
                  : std::malloc(size == 0 ? 1 : size);
    if (p == nullptr) throw std::bad_alloc();
    return p;
}

[[gnu::noinline]] void Release(void* p) {
    std::free(p);
}

void PrintFrame(std::FILE* out, void* address) {
    Dl_info info{};
    if (dladdr(address, &info) == 0) {
        std::fprintf(out, "      %p\n", address);
        return;
    }
    // Without a symbol name, the offset from the module's load base still identifies the code,
    // wherever the module was loaded.
    if (info.dli_sname == nullptr) {
        const auto offset = static_cast<char*>(address) - static_cast<char*>(info.dli_fbase);
        std::fprintf(out, "      %s+%#tx\n", info.dli_fname, offset);
        return;
    }
    int status = 0;
    // The demangled name is malloc'd and must be freed. For a name that is not mangled, such as a
    // C function's, status is nonzero and the raw name is printed.
    char* readable = abi::__cxa_demangle(info.dli_sname, nullptr, nullptr, &status);
    std::fprintf(out, "      %s\n", status == 0 ? readable : info.dli_sname);
    std::free(readable);
}

} // namespace

namespace bench {

std::uint64_t Allocations() {
    return allocations;
}

void NoteCallSites(bool on) {
    static const bool unwinderLoaded = [] {
        // backtrace loads its unwinder on first use, which allocates; do that now, uncounted.
        insideCounter = true;
        std::array<void*, 1> warm{};
        backtrace(warm.data(), 1);
        insideCounter = false;
        return true;
    }();
    (void)unwinderLoaded;
    noting = on;
}

void KeepNotedCallSites() {
    for (std::size_t i = 0; i < notedCount; ++i)
        Keep(noted[i]);
    // Emptied so that a second call cannot count the same stacks again.
    notedCount = 0;
}

void DropNotedCallSites() {
    notedCount = 0;
}

void PrintCallSites(std::FILE* out) {
    insideCounter = true;
    // Only the filled part is sorted; unused entries stay behind siteCount. Keep searches
    // linearly, so it does not depend on the order.
    std::sort(sites.begin(), sites.begin() + siteCount,
              [](const CallSite& a, const CallSite& b) { return a.count > b.count; });
    for (std::size_t i = 0; i < siteCount; ++i) {
        std::fprintf(out, "  %llu allocations at\n", static_cast<unsigned long long>(sites[i].count));
        for (int f = 0; f < sites[i].depth; ++f)
            PrintFrame(out, sites[i].frames[f]);
    }
    if (unkeptAllocations > 0)
        std::fprintf(out, "  %llu more from other stacks\n",
                     static_cast<unsigned long long>(unkeptAllocations));
    siteCount = 0;
    unkeptAllocations = 0;
    insideCounter = false;
}

} // namespace bench

void* operator new(std::size_t size) {
    return Allocate(size, 0);
}
void* operator new[](std::size_t size) {
    return Allocate(size, 0);
}
void* operator new(std::size_t size, std::align_val_t align) {
    return Allocate(size, static_cast<std::size_t>(align));
}
void* operator new[](std::size_t size, std::align_val_t align) {
    return Allocate(size, static_cast<std::size_t>(align));
}
// Every form of delete ends in free, as every new ends in malloc. GCC cannot tell that these replaced
// operators pair up and warns about free on memory from new.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept {
    // free takes memory from both malloc and aligned_alloc, so the size and alignment given to the
    // other forms can be ignored.
    Release(p);
}
#pragma GCC diagnostic pop
void operator delete[](void* p) noexcept {
    operator delete(p);
}
void operator delete(void* p, std::size_t) noexcept {
    operator delete(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    operator delete(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
    operator delete(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
    operator delete(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    operator delete(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
    operator delete(p);
}
