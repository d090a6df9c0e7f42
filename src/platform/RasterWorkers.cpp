#include "platform/RasterWorkers.h"

#include <algorithm>
#include <sched.h>

namespace platform {
namespace {

// More threads than this only wait: a launch has one large raster and a few dozen small ones.
constexpr unsigned kMaxThreads = 6;

// The cores this process may run on: under taskset fewer than the machine has, which
// hardware_concurrency does not see.
unsigned UsableCores() {
    cpu_set_t usable;
    CPU_ZERO(&usable);
    if (sched_getaffinity(0, sizeof usable, &usable) == 0) return static_cast<unsigned>(CPU_COUNT(&usable));
    return std::thread::hardware_concurrency();
}

} // namespace

RasterWorkers::RasterWorkers() {
    const unsigned cores = UsableCores();
    const unsigned count = std::clamp(cores > 1 ? cores - 1 : 1u, 1u, kMaxThreads);
    for (unsigned i = 0; i < count; ++i)
        threads_.emplace_back([this] { Work(); });
}

RasterWorkers::~RasterWorkers() {
    {
        const std::lock_guard lock(mutex_);
        closing_ = true;
    }
    wake_.notify_all();
    for (std::thread& thread : threads_)
        thread.join();
}

void RasterWorkers::Queue(std::function<void()> job, Priority priority) {
    {
        const std::lock_guard lock(mutex_);
        (priority == Priority::ForThisFrame ? forThisFrame_ : whenever_).push_back(std::move(job));
    }
    wake_.notify_one();
}

void RasterWorkers::Work() {
    for (;;) {
        std::function<void()> job;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return closing_ || !forThisFrame_.empty() || !whenever_.empty(); });
            std::deque<std::function<void()>>& queue = !forThisFrame_.empty() ? forThisFrame_ : whenever_;
            if (queue.empty()) return; // closing, and nothing left to do
            job = std::move(queue.front());
            queue.pop_front();
        }
        job();
    }
}

} // namespace platform
