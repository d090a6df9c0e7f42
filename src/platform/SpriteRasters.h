#pragma once

#include "platform/RasterCache.h"
#include "platform/RasterWorkers.h"

#include <filesystem>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace platform {

using SharedSurface = std::shared_ptr<SDL_Surface>;

// The sprites' SVG files and their rasters. A file is read once; a raster is loaded from the raster cache or
// rasterised, and a new one is written to the cache on a worker, after the frame has it. The rasters a frame
// asks for ahead are made side by side on the workers: SDL_image's SVG path keeps no state between calls
// (each call parses into an image and a rasteriser of its own), so calls on separate streams may run at once.
// Until FinishChecks the work no frame waits for (the checks, the cache writes) is held back, so on one core
// the first frame is not kept waiting by it.
class SpriteRasters {
public:
    SpriteRasters();
    // Finishes the cache writes still queued or held; a launch that drew prunes the entries it did not use.
    ~SpriteRasters();
    SpriteRasters(const SpriteRasters&) = delete;
    SpriteRasters& operator=(const SpriteRasters&) = delete;

    // Keeps rasters in folder for later launches (see RasterCache); call it before the first raster.
    void KeepIn(std::filesystem::path folder);
    // The sprite's file, read once. Throws AssetError when it is missing, empty or not an SVG image.
    const std::filesystem::path& Load(const std::string& name);
    // Proves on a worker that the sprite rasterises; FinishChecks reports the first that does not. A file
    // rasterised at an earlier launch is known good. Throws AssetError as Load.
    void Check(const std::string& name);
    // Runs the checks, after the rasters asked for so far, and waits for them; lets the held cache writes go.
    // Throws AssetError naming the file.
    void FinishChecks();
    // Starts making the raster on a worker, for a Take soon after. Throws AssetError as Load.
    void Ask(const std::string& name, int size);
    // The raster asked for, or made now; one made now is written to the cache when keep says so. Throws
    // AssetError naming the file.
    SharedSurface Take(const std::string& name, int size, bool keep = true);
    // A copy of the raster stretched to drawn's size, as kept by an earlier launch (RasterCache): whether
    // there is one, and its pixels read straight into the caller's rows. Throws AssetError as Load.
    bool HasCopy(const std::string& name, int size, DrawnSize drawn);
    bool LoadCopyInto(const std::string& name, int size, DrawnSize drawn, void* pixels, int pitch);
    // Writes the copy to the cache for later launches, now: the caller's pixels are not held for a worker.
    void KeepCopy(const std::string& name, int size, DrawnSize drawn, const SDL_Surface& copy);
    // The same for a copy whose rows are written a band at a time (see RasterCache::StoreRows).
    void KeepCopyRows(const std::string& name, int size, DrawnSize drawn, std::uint32_t format,
                      const RasterCache::RowWriter& writeRows);
    // Reads the copy kept by an earlier launch a band at a time (see RasterCache::LoadBands).
    bool LoadCopyBands(const std::string& name, int size, DrawnSize drawn,
                       const RasterCache::BandReader& take);
    // Writes a raster taken without keeping it to the cache once nothing is held back; a raster the cache has
    // already is left as it is.
    void KeepRaster(const std::string& name, int size, SharedSurface raster);
    // Pixels of something other than a sprite's file (a text), named by key and size: kept by an earlier
    // launch, or null.
    SharedSurface LoadKept(const std::vector<char>& key, int size);
    // Keeps those pixels in the cache for later launches once nothing is held back.
    void KeepLater(std::vector<char> key, int size, SharedSurface surface);
    // Drops the rasters asked for and not taken.
    void ForgetUntaken();
    // Makes the raster stretched to drawn's size on a worker once nothing is held back (after the first
    // frame), and keeps that copy in the cache; for a frame drawn meanwhile from something quicker.
    void AskStretched(const std::string& name, int size, DrawnSize drawn);
    bool StretchedReady(const std::string& name, int size, DrawnSize drawn) const;
    // Waits for the copy asked for (null if none was); the work held back is let go first, as the copy waits
    // behind it. Throws AssetError naming the file.
    SharedSurface TakeStretched(const std::string& name, int size, DrawnSize drawn);
    void ForgetStretched(const std::string& name, int size, DrawnSize drawn);

private:
    struct File {
        std::filesystem::path path;
        std::shared_ptr<const std::vector<char>> svg;
    };

    struct Made {
        SharedSurface surface;
        bool fresh = false; // rasterised now, not found in the cache
    };

    const File& Read(const std::string& name);
    // Runs the job on a worker when nothing is held back any more, else holds it until FinishChecks.
    void WhenFree(std::function<void()> job,
                  RasterWorkers::Priority priority = RasterWorkers::Priority::Whenever);
    void StoreLater(const File& file, int size, SharedSurface surface);

    std::filesystem::path folder_; // the sprites' folder, found at the first file read
    std::map<std::string, File> files_;
    std::map<std::pair<std::string, int>, std::future<Made>> asked_;
    using StretchedKey = std::tuple<std::string, int, int, int>; // name, size, drawn width and height
    static StretchedKey KeyOf(const std::string& name, int size, DrawnSize drawn);
    std::map<StretchedKey, std::future<SharedSurface>> stretched_;
    struct HeldJob {
        std::function<void()> job;
        RasterWorkers::Priority priority;
    };
    std::vector<HeldJob> held_; // checks, cache writes and full copies, until FinishChecks
    bool holding_ = true;
    std::vector<std::future<void>> checks_;
    std::shared_ptr<RasterCache> cache_;
    bool drew_ = false;
    std::optional<RasterWorkers> workers_; // reset first in the destructor: its jobs use the cache
};

} // namespace platform
