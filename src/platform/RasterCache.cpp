/*
 * Keeps rasterised sprites as files whose names are built from a hash of the SVG bytes, their
 * length and the raster size, so a lookup needs no index: it rebuilds the name and checks that
 * file. Loading validates the header, then the pixels, then that the file ends there; storing goes
 * through a partial file that is renamed into place. Successful loads, stores and presence checks
 * record the entry's name in a shared, mutex-guarded map. Pruning deletes the entries missing from
 * that map, so it belongs after the launch has asked for the sprites it needs. An empty folder
 * path switches the whole cache off.
 */
#include "platform/RasterCache.h"

#include "engine/Log.h"

#include <SDL.h>
#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <string_view>
#include <system_error>
#include <tuple>
#include <unistd.h>

namespace platform {
namespace {

// An entry: this tag, the width and height as 32-bit numbers, then the RGBA rows without padding.
constexpr std::array<char, 8> kTag{'S', 'K', 'Y', 'R', 'G', 'B', 'A', '1'};
constexpr std::uint32_t kBytesPerPixel = 4;
// The longest side accepted from an entry's header. At 16384 a row is 65536 bytes and a whole
// raster at most 1 GiB, so a damaged header cannot ask for an absurd surface, and the 32-bit row
// size cannot overflow.
constexpr int kMaxSide = 1 << 14;
// A partial entry younger than this may be another running copy's write in progress.
constexpr auto kPartialLeftBehind = std::chrono::minutes(10);

// Empty text fails, so a name with a number left out, such as two dashes in a row, is not taken
// for an entry.
bool AllOf(std::string_view text, bool (*test)(char)) {
    return !text.empty() && std::all_of(text.begin(), text.end(), test);
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// A raster size, or for a copy the raster size, '-', the drawn width, 'x', the drawn height.
bool IsSizeName(std::string_view size) {
    const std::size_t dash = size.find('-');
    if (dash == std::string_view::npos) return AllOf(size, IsDigit);
    // Searching from the dash keeps the lengths below from going negative. In "512-1080x1920" the
    // dash is at 3 and the 'x' at 8, which gives "512", "1080" and "1920".
    const std::size_t by = size.find('x', dash);
    return by != std::string_view::npos && AllOf(size.substr(0, dash), IsDigit) &&
           AllOf(size.substr(dash + 1, by - dash - 1), IsDigit) && AllOf(size.substr(by + 1), IsDigit);
}

// The names EntryOf gives: 16 hex digits, '-', the content length, '-', the size (IsSizeName), ".rgba".
bool IsEntryName(std::string_view name) {
    constexpr std::string_view suffix = ".rgba";
    constexpr std::size_t kHashDigits = 16;
    // The length is tested before the character at 16 is read. As the suffix holds no dash, a dash
    // at 16 also means that removing the suffix leaves the hash and its dash whole.
    if (!name.ends_with(suffix) || name.size() < kHashDigits + 1 || name[kHashDigits] != '-') return false;
    name.remove_suffix(suffix.size());
    // This dash ends the content length; a later one belongs to the size.
    // "0123456789abcdef-2048-512-1080x1920" splits into the hash, "2048" and "512-1080x1920".
    const std::size_t dash = name.find('-', kHashDigits + 1);
    const auto hex = [](char c) { return IsDigit(c) || (c >= 'a' && c <= 'f'); };
    return dash != std::string_view::npos && AllOf(name.substr(0, kHashDigits), hex) &&
           AllOf(name.substr(kHashDigits + 1, dash - kHashDigits - 1), IsDigit) &&
           IsSizeName(name.substr(dash + 1));
}

// A partial write is named after its entry and its writer: ENTRY.rgba.WRITER.part.
bool IsLeftBehindPartial(const std::filesystem::directory_entry& file) {
    // The part up to and including ".rgba" must itself be a valid entry name, so someone else's
    // .part file is left alone.
    const std::string name = file.path().filename().string();
    const std::size_t entryEnd = name.find(".rgba.");
    if (!name.ends_with(".part") || entryEnd == std::string::npos ||
        !IsEntryName(std::string_view(name).substr(0, entryEnd + std::string_view(".rgba").size())))
        return false;
    // When the time cannot be read the file counts as still being written and stays.
    std::error_code error;
    const auto written = file.last_write_time(error);
    return !error && std::filesystem::file_time_type::clock::now() - written > kPartialLeftBehind;
}

// FNV-1a, 64 bits: enough to tell our few dozen sprites and their edits apart.
std::uint64_t HashOf(const std::vector<char>& bytes) {
    std::uint64_t hash = 14695981039346656037ull;
    for (const char c : bytes) {
        // Without the cast a negative char would be sign-extended and change the upper bits too,
        // making the hash depend on whether char is signed.
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ull;
    }
    return hash;
}

} // namespace

// A cache folder that is a link (or not a folder at all) is not used: pruning through it would delete files
// somewhere else.
RasterCache::RasterCache(std::filesystem::path folder, std::uintmax_t maxBytes)
    : folder_(std::move(folder)), maxBytes_(maxBytes) {
    // With an error code the status call does not throw. A folder that does not exist yet is fine,
    // as StoreRows creates it; one whose status cannot be read is refused like a non-folder.
    std::error_code error;
    const std::filesystem::file_type type = std::filesystem::symlink_status(folder_, error).type();
    if (type == std::filesystem::file_type::not_found || type == std::filesystem::file_type::directory)
        return;
    engine::Warn("sprite cache: " + folder_.string() +
                 (type == std::filesystem::file_type::symlink ? " is a symbolic link" : " is not a folder") +
                 ", so nothing is kept there; sprites are rasterised at every launch");
    // The empty path is the off switch that the public methods test first.
    folder_.clear();
}

namespace {

// An entry is a regular file of its own, never a link to one elsewhere.
bool IsEntryFile(const std::filesystem::path& entry) {
    std::error_code error;
    return std::filesystem::symlink_status(entry, error).type() == std::filesystem::file_type::regular;
}

} // namespace

std::filesystem::path RasterCache::EntryOf(const std::vector<char>& svg, int size, DrawnSize drawn) const {
    // The longest name, with a 20-digit length and three 11-character ints, takes 78 characters
    // and the terminator, so it fits.
    char name[96];
    const auto hash = static_cast<unsigned long long>(HashOf(svg));
    // The width alone decides between a copy and the raster itself. Any change to these formats
    // has to be made in IsEntryName and IsSizeName too, or pruning no longer recognises the
    // entries.
    if (drawn.width > 0)
        std::snprintf(name, sizeof name, "%016llx-%zu-%d-%dx%d.rgba", hash, svg.size(), size, drawn.width,
                      drawn.height);
    else
        std::snprintf(name, sizeof name, "%016llx-%zu-%d.rgba", hash, svg.size(), size);
    return folder_ / name;
}

// Looks at the file's type and not its contents, so a later load can still fail. Asking counts as
// use and protects the entry from PruneUnused.
bool RasterCache::Has(const std::vector<char>& svg, int size, DrawnSize drawn) const {
    if (folder_.empty()) return false;
    const std::filesystem::path entry = EntryOf(svg, size, drawn);
    if (!IsEntryFile(entry)) return false;
    MarkUsed(entry);
    return true;
}

namespace {

// Opens an entry and reads its size; false when it is not one.
bool OpenEntry(const std::filesystem::path& entry, std::ifstream& in, std::uint32_t& width,
               std::uint32_t& height) {
    if (!IsEntryFile(entry)) return false;
    in.open(entry, std::ios::binary);
    std::array<char, kTag.size()> tag{};
    in.read(tag.data(), tag.size());
    in.read(reinterpret_cast<char*>(&width), sizeof width);
    in.read(reinterpret_cast<char*>(&height), sizeof height);
    // A failed read leaves the stream failed and turns the following reads into no-ops, so one
    // test here covers all three.
    return in && tag == kTag && width > 0 && height > 0 && width <= kMaxSide && height <= kMaxSide;
}

// Opens an entry that holds pixels at exactly the drawn size.
bool OpenEntryOfSize(const std::filesystem::path& entry, std::ifstream& in, DrawnSize drawn) {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    return OpenEntry(entry, in, width, height) && width == static_cast<std::uint32_t>(drawn.width) &&
           height == static_cast<std::uint32_t>(drawn.height);
}

// Reads the entry's rows into pixels and checks that nothing follows them.
bool ReadRows(std::ifstream& in, std::uint32_t width, std::uint32_t height, char* pixels, int pitch) {
    const std::streamsize row = width * kBytesPerPixel;
    // Rows that lie back to back are read in one go; otherwise each is placed at its own offset
    // and the padding between them is left untouched.
    if (pitch == row) {
        in.read(pixels, row * height);
    } else {
        for (std::uint32_t y = 0; y < height && in; ++y)
            in.read(pixels + static_cast<std::ptrdiff_t>(y) * pitch, row);
    }
    // A file longer than its header promises is rejected just like one that is too short.
    return in && in.peek() == std::char_traits<char>::eof();
}

} // namespace

SdlPtr<SDL_Surface> RasterCache::Load(const std::vector<char>& svg, int size) const {
    if (folder_.empty()) return nullptr;
    const std::filesystem::path entry = EntryOf(svg, size, {});
    std::ifstream in;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    if (!OpenEntry(entry, in, width, height)) return nullptr;
    // RGBA32 names the byte order in memory, which matches the file on machines of either
    // endianness.
    SdlPtr<SDL_Surface> surface(SDL_CreateRGBSurfaceWithFormat(
        0, static_cast<int>(width), static_cast<int>(height), 32, SDL_PIXELFORMAT_RGBA32));
    if (!surface || !ReadRows(in, width, height, static_cast<char*>(surface->pixels), surface->pitch))
        return nullptr;
    // Marked after the read has succeeded, so a damaged entry does not earn its place here.
    MarkUsed(entry);
    return surface;
}

bool RasterCache::LoadInto(const std::vector<char>& svg, int size, DrawnSize drawn, void* pixels,
                           int pitch) const {
    if (folder_.empty()) return false;
    const std::filesystem::path entry = EntryOf(svg, size, drawn);
    std::ifstream in;
    if (!OpenEntryOfSize(entry, in, drawn) ||
        !ReadRows(in, static_cast<std::uint32_t>(drawn.width), static_cast<std::uint32_t>(drawn.height),
                  static_cast<char*>(pixels), pitch))
        return false;
    MarkUsed(entry);
    return true;
}

bool RasterCache::LoadBands(const std::vector<char>& svg, int size, DrawnSize drawn,
                            const BandReader& take) const {
    if (folder_.empty()) return false;
    const std::filesystem::path entry = EntryOf(svg, size, drawn);
    std::ifstream in;
    if (!OpenEntryOfSize(entry, in, drawn)) return false;
    const int rowBytes = drawn.width * static_cast<int>(kBytesPerPixel);
    // One band is reused throughout: at 1080 pixels wide it takes 138,240 bytes, where a full
    // 1080x1920 copy would need 8,294,400.
    std::vector<char> band(static_cast<std::size_t>(rowBytes) * kBandRows);
    for (int top = 0; top < drawn.height; top += kBandRows) {
        // A height of 100 gives bands of 32, 32, 32 and 4 rows.
        const int count = std::min(kBandRows, drawn.height - top);
        if (!in.read(band.data(), static_cast<std::streamsize>(rowBytes) * count)) return false;
        // The rows are overwritten by the next band, so take must use or copy them before it
        // returns. If a later band fails, the caller has already been handed the earlier ones and
        // must discard them.
        take(reinterpret_cast<const std::uint8_t*>(band.data()), rowBytes, count);
    }
    if (in.peek() != std::char_traits<char>::eof()) return false;
    MarkUsed(entry);
    return true;
}

void RasterCache::Store(const std::vector<char>& svg, int size, const SDL_Surface& surface, DrawnSize drawn) {
    if (folder_.empty()) return;
    // StoreRows sizes its bands for four bytes per pixel, so other depths are converted whole
    // first. The converted surface has four, so this recurses once; four-byte formats in another
    // channel order go straight on and are converted by the band.
    if (surface.format->BytesPerPixel != kBytesPerPixel) {
        const SdlPtr<SDL_Surface> converted(
            SDL_ConvertSurfaceFormat(const_cast<SDL_Surface*>(&surface), SDL_PIXELFORMAT_RGBA32, 0));
        if (!converted) return ReportFailure(std::string("cannot convert the pixels: ") + SDL_GetError());
        return Store(svg, size, *converted, drawn);
    }
    const auto* pixels = static_cast<const std::uint8_t*>(surface.pixels);
    const int rowBytes = surface.w * static_cast<int>(kBytesPerPixel);
    // The surface's pitch may include padding, so rows are copied one at a time and without it.
    StoreRows(svg, size, drawn, surface.w, surface.h, surface.format->format,
              [&](int top, int count, std::uint8_t* rows, int pitch) {
                  for (int y = 0; y < count; ++y)
                      std::memcpy(rows + static_cast<std::ptrdiff_t>(y) * pitch,
                                  pixels + static_cast<std::ptrdiff_t>(top + y) * surface.pitch, rowBytes);
                  return true;
              });
}

void RasterCache::StoreRows(const std::vector<char>& svg, int size, DrawnSize drawn, int width, int height,
                            std::uint32_t format, const RowWriter& writeRows) {
    if (folder_.empty()) return;
    // The rasteriser's pixels are RGBA already; anything else is converted, a band at a time.
    const int rowBytes = width * static_cast<int>(kBytesPerPixel);
    std::vector<std::uint8_t> band(static_cast<std::size_t>(rowBytes) * kBandRows);
    // Left empty when the rows are RGBA already, which the loop below reads as "no conversion".
    std::vector<std::uint8_t> converted(format == SDL_PIXELFORMAT_RGBA32 ? 0 : band.size());
    std::error_code error;
    // An error here is not checked on its own: if the folder is missing, opening the partial file
    // fails and the flush below reports it.
    std::filesystem::create_directories(folder_, error);
    const std::filesystem::path entry = EntryOf(svg, size, drawn);
    // Written beside the entry and renamed over it, so a crash leaves no half entry behind; each write has a
    // file of its own, so two at once (two threads, two running copies) never mix.
    static std::atomic<unsigned> writes = 0;
    std::filesystem::path partial = entry;
    // Gives for example ENTRY.rgba.4242-0.part: the process id separates running copies and the
    // counter separates threads. IsLeftBehindPartial relies on this shape.
    partial += "." + std::to_string(::getpid()) + "-" + std::to_string(writes++) + ".part";
    {
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        const auto side = [](int length) { return static_cast<std::uint32_t>(length); };
        const std::uint32_t sides[] = {side(width), side(height)};
        out.write(kTag.data(), kTag.size());
        out.write(reinterpret_cast<const char*>(sides), sizeof sides);
        for (int top = 0; top < height && out; top += kBandRows) {
            const int count = std::min(kBandRows, height - top);
            if (!writeRows(top, count, band.data(), rowBytes)) {
                out.close();
                // The partial file is removed on each failure path, as otherwise it would lie
                // there until a later prune.
                std::filesystem::remove(partial, error);
                return ReportFailure("cannot read the pixels for " + entry.string());
            }
            const std::uint8_t* rgba = band.data();
            if (!converted.empty()) {
                if (SDL_ConvertPixels(width, count, format, band.data(), rowBytes, SDL_PIXELFORMAT_RGBA32,
                                      converted.data(), rowBytes) != 0) {
                    out.close();
                    std::filesystem::remove(partial, error);
                    return ReportFailure(std::string("cannot convert the pixels: ") + SDL_GetError());
                }
                rgba = converted.data();
            }
            out.write(reinterpret_cast<const char*>(rgba), static_cast<std::streamsize>(rowBytes) * count);
        }
        // Catches a failed open, write or flush alike, before the rename can put a short file in
        // the entry's place. The end of this block closes the file.
        if (!out.flush()) {
            out.close();
            std::filesystem::remove(partial, error);
            return ReportFailure("cannot write " + partial.string());
        }
    }
    std::filesystem::rename(partial, entry, error);
    if (error) {
        std::filesystem::remove(partial, error);
        return ReportFailure("cannot write " + entry.string());
    }
    // Marked under its final name, so an entry just written survives the next prune.
    MarkUsed(entry);
}

void RasterCache::PruneUnused() {
    if (folder_.empty()) return;
    std::error_code error;
    std::vector<std::filesystem::path> unused;
    std::vector<std::tuple<std::size_t, std::uintmax_t, std::filesystem::path>>
        kept; // first use, bytes, file
    {
        // Held while the folder is compared with used_, and released before anything is deleted,
        // so other threads do not wait for the deletions.
        const std::lock_guard lock(usedMutex_);
        for (const auto& file : std::filesystem::directory_iterator(folder_, error)) {
            const std::string name = file.path().filename().string();
            if (IsLeftBehindPartial(file)) {
                unused.push_back(file.path());
                continue;
            }
            // A partial file still too young to delete fails this test as well and stays.
            if (!IsEntryName(name)) continue;
            const auto use = used_.find(name);
            if (use == used_.end())
                unused.push_back(file.path());
            else
                kept.emplace_back(use->second, file.file_size(error), file.path());
        }
    }
    // Orders by first use, since that is the tuple's first member.
    std::sort(kept.begin(), kept.end());
    std::uintmax_t bytes = 0;
    for (const auto& [firstUse, size, file] : kept) {
        // The total never passes maxBytes_, so the subtraction cannot wrap. An entry that does not
        // fit is skipped, not a stopping point: with 16,000,000 allowed, sizes 9,600,000,
        // 8,000,000 and 3,000,000 keep the first and third.
        if (size <= maxBytes_ - bytes)
            bytes += size;
        else
            unused.push_back(file);
    }
    for (const std::filesystem::path& file : unused)
        std::filesystem::remove(file, error);
}

void RasterCache::MarkUsed(const std::filesystem::path& entry) const {
    const std::lock_guard lock(usedMutex_);
    // The map's size before insertion serves as the order number: 0, 1, 2 and so on. A repeated
    // use changes nothing, so the first one counts; numbers stay unique because entries are not
    // erased from the map.
    used_.try_emplace(entry.filename().string(), used_.size());
}

void RasterCache::ReportFailure(const std::string& problem) {
    // The exchange hands back the old value in one atomic step, so when several threads fail at
    // once a single one logs.
    if (reportedFailure_.exchange(true)) return;
    engine::Warn("sprite cache: " + problem + "; sprites are rasterised at every launch");
}

} // namespace platform
