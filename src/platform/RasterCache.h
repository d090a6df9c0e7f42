#pragma once

#include "platform/SdlHandles.h"

#include <filesystem>
#include <vector>

namespace platform {

// Rasterised sprites kept on disk between launches, keyed by the SVG file's content and the raster size, so a
// later launch loads pixels instead of rasterising them again. The SVG stays the source: an edited file has a
// new key. An entry that is missing, short or unreadable counts as absent; a write that fails is logged once
// and the game goes on rasterising. Without a folder it keeps nothing.
class RasterCache {
public:
    RasterCache() = default;
    explicit RasterCache(std::filesystem::path folder);

    bool Has(const std::vector<char>& svg, int size) const;
    // The kept pixels as an RGBA surface, or null.
    SdlPtr<SDL_Surface> Load(const std::vector<char>& svg, int size) const;
    void Store(const std::vector<char>& svg, int size, SDL_Surface& surface);

private:
    std::filesystem::path EntryOf(const std::vector<char>& svg, int size) const;
    void ReportFailure(const std::string& problem);

    std::filesystem::path folder_;
    bool reportedFailure_ = false;
};

} // namespace platform
