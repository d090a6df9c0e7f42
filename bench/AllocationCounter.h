#pragma once

#include <cstdint>
#include <cstdio>

// Counts every heap allocation of the program through a replaced global operator new; linked into the
// benchmarks that report allocations.
namespace bench {

std::uint64_t Allocations();

// While on, the call stack of every allocation is kept (a fixed number of distinct stacks), so a run that
// should not allocate can say where it did.
void KeepCallSites(bool on);

// The kept stacks, most frequent first, with function names where the program exports them.
void PrintCallSites(std::FILE* out);

} // namespace bench
