#pragma once

#include <cstdint>
#include <cstdio>

// Counts every heap allocation of the program through a replaced global operator new; linked into the
// benchmarks that report allocations.
namespace bench {

std::uint64_t Allocations();

// While on, the call stack of every allocation is noted, so a run that should not allocate can say where it
// did. Noted stacks wait until kept (counted among the call sites) or dropped.
void NoteCallSites(bool on);
void KeepNotedCallSites();
void DropNotedCallSites();

// The kept stacks, most frequent first, with function names where the program exports them; then forgets
// them.
void PrintCallSites(std::FILE* out);

} // namespace bench
