#pragma once

#include "platform/SdlHandles.h"

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace platform {

// Rasterised sprites kept on disk between launches, keyed by the SVG file's content and the raster size, so a
// later launch loads pixels instead of rasterising them again. A raster's copy stretched to the size it is
// drawn at (a background's) is kept the same way, keyed by that size too. The SVG stays the source: an edited
// file has a new key. An entry that is missing, short or unreadable counts as absent; a write that fails is
// logged once and the game goes on rasterising. Without a folder it keeps nothing. Safe to use from several
// threads.
// The size a copy of a raster is drawn at; none for the raster itself.
struct DrawnSize {
    int width = 0;
    int height = 0;
};

class RasterCache {
public:
    // What the folder holds at most after pruning: at 1080x1920 a background is 9.6 MB and the sprites of the
    // first screens a few more.
    static constexpr std::uintmax_t kMaxBytes = 16'000'000;

    RasterCache() = default;
    explicit RasterCache(std::filesystem::path folder, std::uintmax_t maxBytes = kMaxBytes);

    bool Has(const std::vector<char>& svg, int size, DrawnSize drawn = {}) const;
    // The kept pixels as an RGBA surface, or null.
    SdlPtr<SDL_Surface> Load(const std::vector<char>& svg, int size) const;
    // Reads the RGBA copy kept at drawn's size straight into pixels, rows pitch bytes apart; false when there
    // is none (then the pixels are left in any state).
    bool LoadInto(const std::vector<char>& svg, int size, DrawnSize drawn, void* pixels, int pitch) const;
    // Reads the RGBA copy kept at drawn's size a band of kBandRows rows at a time (fewer in the last), from
    // the top, handing each to take(rows, pitch, count); false when there is none or it is cut short.
    static constexpr int kBandRows = 32;
    using BandReader = std::function<void(const std::uint8_t* rows, int pitch, int count)>;
    bool LoadBands(const std::vector<char>& svg, int size, DrawnSize drawn, const BandReader& take) const;
    void Store(const std::vector<char>& svg, int size, const SDL_Surface& surface, DrawnSize drawn = {});
    // Writes rows of the given size and format, asking writeRows for them a band at a time, so they need not
    // all be in memory at once: writeRows(top, count, pixels, pitch) fills count rows from row top, or fails.
    using RowWriter = std::function<bool(int top, int count, std::uint8_t* pixels, int pitch)>;
    void StoreRows(const std::vector<char>& svg, int size, DrawnSize drawn, int width, int height,
                   std::uint32_t format, const RowWriter& writeRows);
    // Deletes the entries this cache neither found nor wrote (edited sprites, other sizes) and partial
    // entries a crash left behind; files that are not entries stay. Past maxBytes the entries this cache came
    // to last go too: a later launch needs the ones it draws first.
    void PruneUnused();

private:
    std::filesystem::path EntryOf(const std::vector<char>& svg, int size, DrawnSize drawn) const;
    void MarkUsed(const std::filesystem::path& entry) const;
    void ReportFailure(const std::string& problem);

    std::filesystem::path folder_;
    std::uintmax_t maxBytes_ = kMaxBytes;
    // The entries found or written, by file name, with the order they were first found or written in: what
    // PruneUnused keeps.
    mutable std::mutex usedMutex_;
    mutable std::map<std::string, std::size_t> used_;
    std::atomic<bool> reportedFailure_ = false;
};

} // namespace platform
