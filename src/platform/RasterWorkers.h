#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace platform {

// A few threads that rasterise sprites and write the raster cache beside the drawing thread. Jobs wanted for
// the frame being drawn run before those that can wait (start-up checks, cache writes). A job must not throw.
class RasterWorkers {
public:
    enum class Priority { ForThisFrame, Whenever };

    // As many threads as the process has cores to spare, at least one.
    RasterWorkers();
    // Finishes every job queued, so no cache entry is left half made.
    ~RasterWorkers();
    RasterWorkers(const RasterWorkers&) = delete;
    RasterWorkers& operator=(const RasterWorkers&) = delete;

    void Queue(std::function<void()> job, Priority priority);

private:
    void Work();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> forThisFrame_;
    std::deque<std::function<void()>> whenever_;
    bool closing_ = false;
    std::vector<std::thread> threads_; // last: they start once the queues exist
};

} // namespace platform
