// Linked into every benchmark: the game's log lines would drown the figures, so they go to the file named by
// SKYHOP_BENCH_LOG, or nowhere.

#include "engine/Log.h"

#include <cstdlib>

namespace {

const bool kLogRouted = [] {
    engine::SetStandardErrorLog(false);
    if (const char* file = std::getenv("SKYHOP_BENCH_LOG")) engine::SetLogFile(file);
    return true;
}();

} // namespace
