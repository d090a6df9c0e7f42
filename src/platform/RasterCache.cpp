#include "platform/RasterCache.h"

#include "engine/Log.h"

#include <SDL.h>
#include <array>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <system_error>

namespace platform {
namespace {

// An entry: this tag, the width and height as 32-bit numbers, then the RGBA rows without padding.
constexpr std::array<char, 8> kTag{'S', 'K', 'Y', 'R', 'G', 'B', 'A', '1'};
constexpr std::uint32_t kBytesPerPixel = 4;
constexpr int kMaxSide = 1 << 14;

// FNV-1a, 64 bits: enough to tell our few dozen sprites and their edits apart.
std::uint64_t HashOf(const std::vector<char>& bytes) {
    std::uint64_t hash = 14695981039346656037ull;
    for (const char c : bytes) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ull;
    }
    return hash;
}

} // namespace

RasterCache::RasterCache(std::filesystem::path folder) : folder_(std::move(folder)) {}

std::filesystem::path RasterCache::EntryOf(const std::vector<char>& svg, int size) const {
    char name[64];
    std::snprintf(name, sizeof name, "%016llx-%zu-%d.rgba", static_cast<unsigned long long>(HashOf(svg)),
                  svg.size(), size);
    return folder_ / name;
}

bool RasterCache::Has(const std::vector<char>& svg, int size) const {
    std::error_code error;
    return !folder_.empty() && std::filesystem::is_regular_file(EntryOf(svg, size), error);
}

SdlPtr<SDL_Surface> RasterCache::Load(const std::vector<char>& svg, int size) const {
    if (folder_.empty()) return nullptr;
    std::ifstream in(EntryOf(svg, size), std::ios::binary);
    std::array<char, kTag.size()> tag{};
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    in.read(tag.data(), tag.size());
    in.read(reinterpret_cast<char*>(&width), sizeof width);
    in.read(reinterpret_cast<char*>(&height), sizeof height);
    if (!in || tag != kTag || width == 0 || height == 0 || width > kMaxSide || height > kMaxSide)
        return nullptr;
    SdlPtr<SDL_Surface> surface(SDL_CreateRGBSurfaceWithFormat(
        0, static_cast<int>(width), static_cast<int>(height), 32, SDL_PIXELFORMAT_RGBA32));
    if (!surface) return nullptr;
    const std::streamsize row = width * kBytesPerPixel;
    auto* pixels = static_cast<char*>(surface->pixels);
    if (surface->pitch == row) {
        in.read(pixels, row * height);
    } else {
        for (std::uint32_t y = 0; y < height && in; ++y)
            in.read(pixels + static_cast<std::ptrdiff_t>(y) * surface->pitch, row);
    }
    if (!in || in.peek() != std::char_traits<char>::eof()) return nullptr;
    return surface;
}

void RasterCache::Store(const std::vector<char>& svg, int size, SDL_Surface& surface) {
    if (folder_.empty()) return;
    // The rasteriser's pixels are RGBA already; anything else is converted.
    SdlPtr<SDL_Surface> converted;
    if (surface.format->format != SDL_PIXELFORMAT_RGBA32) {
        converted.reset(SDL_ConvertSurfaceFormat(&surface, SDL_PIXELFORMAT_RGBA32, 0));
        if (!converted) return ReportFailure(std::string("cannot convert the pixels: ") + SDL_GetError());
    }
    const SDL_Surface* rgba = converted ? converted.get() : &surface;
    std::error_code error;
    std::filesystem::create_directories(folder_, error);
    const std::filesystem::path entry = EntryOf(svg, size);
    // Written beside the entry and renamed over it, so a crash leaves no half entry behind.
    std::filesystem::path partial = entry;
    partial += ".part";
    {
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        const auto width = static_cast<std::uint32_t>(rgba->w);
        const auto height = static_cast<std::uint32_t>(rgba->h);
        out.write(kTag.data(), kTag.size());
        out.write(reinterpret_cast<const char*>(&width), sizeof width);
        out.write(reinterpret_cast<const char*>(&height), sizeof height);
        const auto* pixels = static_cast<const char*>(rgba->pixels);
        const std::streamsize row = width * kBytesPerPixel;
        if (rgba->pitch == row) {
            out.write(pixels, row * height);
        } else {
            for (std::uint32_t y = 0; y < height; ++y)
                out.write(pixels + static_cast<std::ptrdiff_t>(y) * rgba->pitch, row);
        }
        if (!out.flush()) {
            std::filesystem::remove(partial, error);
            return ReportFailure("cannot write " + partial.string());
        }
    }
    std::filesystem::rename(partial, entry, error);
    if (error) {
        std::filesystem::remove(partial, error);
        ReportFailure("cannot write " + entry.string());
    }
}

void RasterCache::ReportFailure(const std::string& problem) {
    if (reportedFailure_) return;
    reportedFailure_ = true;
    engine::Log("sprite cache: " + problem + "; sprites are rasterised at every launch");
}

} // namespace platform
