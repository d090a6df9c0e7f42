/*
 * Pins the process to one, two and three cores in turn and counts the threads that constructing
 * platform::RasterWorkers adds.
 */
#include "platform/RasterWorkers.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <iterator>
#include <sched.h>

namespace {

long ThreadsOfThisProcess() {
    // Linux lists one entry here for each thread of the process.
    const std::filesystem::directory_iterator tasks("/proc/self/task");
    return std::distance(std::filesystem::begin(tasks), std::filesystem::end(tasks));
}

// Pinned to fewer cores (taskset), the process gets fewer workers: on one core six would take turns with
// the drawing thread and each other.
TEST(RasterWorkersTest, TakeTheCoresTheProcessMayUseLessOne) {
    cpu_set_t allowed;
    ASSERT_EQ(sched_getaffinity(0, sizeof allowed, &allowed), 0);
    struct Case {
        int cores;
        long threads;
    };
    // Cores less one, but at least one: a single core still gets a worker.
    for (const Case c : {Case{1, 1}, Case{2, 1}, Case{3, 2}}) {
        if (CPU_COUNT(&allowed) < c.cores) continue;
        SCOPED_TRACE(std::to_string(c.cores) + " cores");
        cpu_set_t pinned;
        CPU_ZERO(&pinned);
        // Allowed cores may have gaps in their numbers, so they are picked one by one; the count
        // checked above ensures the loop ends.
        for (int cpu = 0, taken = 0; taken < c.cores; ++cpu) {
            if (!CPU_ISSET(cpu, &allowed)) continue;
            CPU_SET(cpu, &pinned);
            ++taken;
        }
        ASSERT_EQ(sched_setaffinity(0, sizeof pinned, &pinned), 0);
        const long before = ThreadsOfThisProcess();
        {
            const platform::RasterWorkers workers;
            EXPECT_EQ(ThreadsOfThisProcess() - before, c.threads);
        }
        // Widens the mask again, or the next case could not pin to more cores.
        ASSERT_EQ(sched_setaffinity(0, sizeof allowed, &allowed), 0);
    }
}

} // namespace
