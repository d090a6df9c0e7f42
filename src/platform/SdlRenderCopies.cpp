// How a texture reaches the screen: SDL's software renderer turns and stretches into new surfaces at every
// turned or flipped copy, so an unturned sprite is drawn from a copy kept at its drawn size, its opaque core
// without blending, and what lies wholly outside the view not at all.
#include "platform/SdlRenderBackend.h"

#include <SDL.h>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <sys/mman.h>
#include <unistd.h>
#include <utility>

namespace platform {

void SdlRenderBackend::Copy(CachedTexture& source, StretchedCopies* copies, const engine::PixelRect& dst,
                            float rotationDegrees, engine::Vec2 pivot, int flip, engine::Color color) {
    if (source.rows) {
        CopyRows(source, dst, rotationDegrees, pivot, flip, color);
        return;
    }
    const bool inView = !OutsideView(dst, rotationDegrees, pivot);
    // SDL's software renderer stretches and turns into new surfaces at every turned or flipped copy, even by
    // 0 degrees; a plain copy of a texture already at the drawn size gives the same pixels without them.
    CachedTexture* unturned =
        inView && software_ && rotationDegrees == 0 && flip == SDL_FLIP_NONE && WithinClip(dst)
            ? AtDrawnSize(source, copies, static_cast<int>(dst.w), static_cast<int>(dst.h))
            : nullptr;
    // A source stays while its object is in the scene, in view or not, unless only its copy is drawn.
    CachedTexture& drawn = unturned != nullptr ? *unturned : source;
    drawn.lastUsedFrame = frame_;
    if (!inView) return;
    SDL_SetTextureColorMod(drawn.texture.get(), ToByte(color.r), ToByte(color.g), ToByte(color.b));
    SDL_SetTextureAlphaMod(drawn.texture.get(), ToByte(color.a));
    const SDL_FRect rect{dst.x, dst.y, dst.w, dst.h};
    const bool untinted =
        ToByte(color.r) == 255 && ToByte(color.g) == 255 && ToByte(color.b) == 255 && ToByte(color.a) == 255;
    if (unturned != nullptr && untinted && drawn.opaqueCore.width > 0) {
        CopyWithOpaqueCore(drawn, dst);
        return;
    }
    if (unturned != nullptr) {
        SDL_RenderCopyF(renderer_, drawn.texture.get(), nullptr, &rect);
        return;
    }
    const SDL_FPoint centre{pivot.x - dst.x, pivot.y - dst.y};
    // The engine turns counter-clockwise on screen, SDL clockwise.
    SDL_RenderCopyExF(renderer_, drawn.texture.get(), nullptr, &rect, -rotationDegrees, &centre,
                      static_cast<SDL_RendererFlip>(flip));
}

// Whether nothing of dst, turned about pivot, reaches into the screen and the clip: SDL would still stretch
// and turn it before finding that out.
bool SdlRenderBackend::OutsideView(const engine::PixelRect& dst, float rotationDegrees,
                                   engine::Vec2 pivot) const {
    engine::PixelRect view{0, 0, 0, 0};
    if (clips_.empty()) {
        const engine::Vec2 output = OutputSize();
        view.w = output.x;
        view.h = output.y;
    } else {
        view = clips_.back();
    }
    engine::PixelRect bounds = dst;
    if (rotationDegrees != 0) {
        // Turned, the rectangle stays within the circle about the pivot through its farthest corner.
        const float dx = std::max(std::abs(dst.x - pivot.x), std::abs(dst.x + dst.w - pivot.x));
        const float dy = std::max(std::abs(dst.y - pivot.y), std::abs(dst.y + dst.h - pivot.y));
        const float radius = std::sqrt(dx * dx + dy * dy);
        bounds = {pivot.x - radius, pivot.y - radius, 2 * radius, 2 * radius};
    }
    constexpr float kMargin = 2; // SDL rounds the rectangle to whole pixels
    return bounds.x + bounds.w < view.x - kMargin || bounds.x > view.x + view.w + kMargin ||
           bounds.y + bounds.h < view.y - kMargin || bounds.y > view.y + view.h + kMargin;
}

// The copy of a sprite's raster kept at the size it is drawn at, if there is one and it can be drawn plainly.
SdlRenderBackend::CachedTexture* SdlRenderBackend::KeptCopy(StretchedCopies& copies,
                                                            const engine::PixelRect& dst,
                                                            float rotationDegrees, int flip) {
    if (!software_ || rotationDegrees != 0 || flip != SDL_FLIP_NONE || !WithinClip(dst)) return nullptr;
    const auto found = copies.find({static_cast<int>(dst.w), static_cast<int>(dst.h)});
    return found != copies.end() && found->second.Made() ? &found->second : nullptr;
}

// The source itself when it already has the drawn size, else its copy stretched to that size; null where SDL
// has to stretch it.
SdlRenderBackend::CachedTexture* SdlRenderBackend::AtDrawnSize(CachedTexture& source, StretchedCopies* copies,
                                                               int width, int height) {
    Uint32 format = 0;
    SDL_QueryTexture(source.texture.get(), &format, nullptr, nullptr, nullptr);
    // SDL turns only four-byte pixels with alpha as they are; it converts the others first.
    if (SDL_PIXELLAYOUT(format) != SDL_PACKEDLAYOUT_8888 || !SDL_ISPIXELFORMAT_ALPHA(format)) return nullptr;
    if (source.width == width && source.height == height) return &source;
    if (copies == nullptr || width < 1 || height < 1) return nullptr;
    if (const auto found = copies->find({width, height}); found != copies->end()) return &found->second;
    CachedTexture copy = Stretch(*source.texture, format, width, height);
    if (!copy.texture) return nullptr;
    source.lastUsedFrame = frame_;
    return &copies->emplace(std::pair{width, height}, std::move(copy)).first->second;
}

// Stretches texture as SDL's software renderer does before it turns a copy: into a surface of the same
// format, with blend mode none, no tint, linear.
SdlRenderBackend::CachedTexture SdlRenderBackend::Stretch(SDL_Texture& texture, Uint32 format, int width,
                                                          int height) {
    CachedTexture stretched;
    stretched.texture.reset(SDL_CreateTexture(renderer_, format, SDL_TEXTUREACCESS_TARGET, width, height));
    if (!stretched.texture) return stretched;
    stretched.width = width;
    stretched.height = height;
    stretched.madeFrame = frame_;
    SDL_SetTextureBlendMode(&texture, SDL_BLENDMODE_NONE);
    SDL_SetTextureColorMod(&texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(&texture, 255);
    SDL_SetRenderTarget(renderer_, stretched.texture.get());
    SDL_RenderCopy(renderer_, &texture, nullptr, nullptr);
    stretched.opaqueCore = OpaqueCore(width, height);
    SDL_SetRenderTarget(renderer_, nullptr);
    SDL_SetTextureBlendMode(&texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureBlendMode(stretched.texture.get(), SDL_BLENDMODE_BLEND);
    ApplyClip();
    return stretched;
}

namespace {

// Goes on with the search for the largest rectangle from the top left corner with full alpha throughout,
// through count rows from row top down; core is that rectangle so far, coreWidth how far the rows above it
// stay opaque.
void ScanOpaqueRows(const Uint8* rows, int pitch, int count, int top, Uint32 alphaMask, int& coreWidth,
                    SDL_Point& core) {
    for (int row = 0; row < count && coreWidth > 0; ++row) {
        const auto* start = reinterpret_cast<const Uint32*>(rows + static_cast<std::ptrdiff_t>(row) * pitch);
        const auto clear = std::find_if(
            start, start + coreWidth, [alphaMask](Uint32 pixel) { return (pixel & alphaMask) != alphaMask; });
        coreWidth = static_cast<int>(clear - start);
        const int coreHeight = top + row + 1;
        if (coreWidth * coreHeight > core.x * core.y) core = {coreWidth, coreHeight};
    }
}

} // namespace

// The largest rectangle from the top left corner of the render target with full alpha throughout; the rows
// are read a band at a time.
SdlRenderBackend::Core SdlRenderBackend::OpaqueCore(int width, int height) {
    constexpr int kRows = 32;
    constexpr Uint32 kAlpha = 0xFF000000; // of ARGB8888
    std::vector<Uint32> band(static_cast<std::size_t>(width) * kRows);
    SDL_Point core{0, 0};
    int coreWidth = width;
    for (int top = 0; top < height && coreWidth > 0; top += kRows) {
        const SDL_Rect rows{0, top, width, std::min(kRows, height - top)};
        if (SDL_RenderReadPixels(renderer_, &rows, SDL_PIXELFORMAT_ARGB8888, band.data(), width * 4) != 0)
            return {};
        ScanOpaqueRows(reinterpret_cast<const Uint8*>(band.data()), width * 4, rows.h, top, kAlpha, coreWidth,
                       core);
    }
    return {core.x, core.y};
}

// Whether dst is drawn plainly, whole in view: from a copy at the drawn size by the software renderer.
bool SdlRenderBackend::DrawnPlainly(const engine::PixelRect& dst, float rotationDegrees, int flip) const {
    return software_ && rotationDegrees == 0 && flip == SDL_FLIP_NONE && static_cast<int>(dst.w) >= 1 &&
           static_cast<int>(dst.h) >= 1 && WithinClip(dst) &&
           !OutsideView(dst, rotationDegrees, {dst.x + dst.w / 2, dst.y + dst.h / 2});
}

// The first frame draws a sprite drawn plainly from the copy an earlier launch kept, with no raster and no
// stretching, where there is one.
SdlRenderBackend::CachedTexture* SdlRenderBackend::FirstFrameCopy(const std::string& sprite, int size,
                                                                  StretchedCopies& copies,
                                                                  const engine::PixelRect& dst,
                                                                  float rotationDegrees, int flip) {
    if (frame_ != 0 || !DrawnPlainly(dst, rotationDegrees, flip)) return nullptr;
    const std::pair drawn{static_cast<int>(dst.w), static_cast<int>(dst.h)};
    CachedTexture kept = CopyKeptInCache(sprite, size, drawn.first, drawn.second);
    return kept.Made() ? &copies.emplace(drawn, std::move(kept)).first->second : nullptr;
}

// Whether the sprite is drawn as a screenful: plainly, by the software renderer, whole in view and at least a
// screen's worth of pixels, with no texture of its raster at hand.
bool SdlRenderBackend::DrawnAsScreenful(const std::string& sprite, int size, const engine::PixelRect& dst,
                                        float rotationDegrees, int flip) const {
    const auto rasters = sprites_.find(sprite);
    return DrawnPlainly(dst, rotationDegrees, flip) &&
           static_cast<int>(dst.w) * static_cast<int>(dst.h) >= kLargeTexturePixels &&
           (rasters == sprites_.end() || !rasters->second.contains(size));
}

// A screenful drawn plainly is stretched from its raster's pixels straight into its copy: its raster never
// becomes a texture, which would hold as much again while the copy is made and for a few frames after. The
// copy, not the raster, is kept in the raster cache, and a later launch reads it from there straight into its
// texture, with no raster and no stretching. Null where it is drawn otherwise, or where the raster is its
// copy already (then the raster's texture is made).
SdlRenderBackend::CachedTexture* SdlRenderBackend::CopyOfScreenful(const std::string& sprite, int size,
                                                                   StretchedCopies& copies,
                                                                   const engine::PixelRect& dst,
                                                                   float rotationDegrees, int flip) {
    if (!DrawnAsScreenful(sprite, size, dst, rotationDegrees, flip)) return nullptr;
    const int width = static_cast<int>(dst.w);
    const int height = static_cast<int>(dst.h);
    const auto keep = [&](CachedTexture copy) {
        return &copies.emplace(std::pair{width, height}, std::move(copy)).first->second;
    };
    DropScreenfulsNotDrawnNow();
    if (CachedTexture kept = CopyKeptInCache(sprite, size, width, height); kept.Made())
        return keep(std::move(kept));
    if (DrawnQuickly(sprite, size, dst, rotationDegrees, flip)) {
        if (CachedTexture quick = QuickCopyOf(sprite, size, width, height); quick.Made())
            return keep(std::move(quick));
    }
    SharedSurface raster = spriteRasters_.Take(sprite, size, false);
    const Uint32 format = raster->format->format;
    const bool stretchable =
        SDL_PIXELLAYOUT(format) == SDL_PACKEDLAYOUT_8888 && SDL_ISPIXELFORMAT_ALPHA(format);
    if (stretchable && (raster->w != width || raster->h != height)) {
        if (CachedTexture copy = ScreenfulCopy(sprite, size, raster, width, height); copy.Made()) {
            copiesToKeep_.push_back({sprite, size, width, height});
            return keep(std::move(copy));
        }
    }
    spriteRasters_.KeepRaster(sprite, size, raster);
    sprites_[sprite].emplace(size, MakeTexture(*raster, spriteRasters_.Load(sprite)));
    return nullptr;
}

// A panel or a logo drawn plainly for the first time at this raster size is stretched from its raster's
// pixels straight into its copy, as a screenful is, and its raster is kept in the cache as any other: only a
// second size (a tween) makes a texture of the raster, which then serves the tween's sizes while it runs.
SdlRenderBackend::CachedTexture* SdlRenderBackend::CopyOfPanel(const std::string& sprite, int size,
                                                               StretchedCopies& copies,
                                                               const engine::PixelRect& dst,
                                                               float rotationDegrees, int flip) {
    const int width = static_cast<int>(dst.w);
    const int height = static_cast<int>(dst.h);
    const auto rasters = sprites_.find(sprite);
    if (!software_ || rotationDegrees != 0 || flip != SDL_FLIP_NONE || width < 1 || height < 1 ||
        width * height < kPanelPixels || std::max(width, height) == size || !copies.empty() ||
        (rasters != sprites_.end() && rasters->second.contains(size)) || !WithinClip(dst) ||
        OutsideView(dst, rotationDegrees, {dst.x + dst.w / 2, dst.y + dst.h / 2}))
        return nullptr;
    const SharedSurface raster = spriteRasters_.Take(sprite, size);
    const Uint32 format = raster->format->format;
    if (SDL_PIXELLAYOUT(format) == SDL_PACKEDLAYOUT_8888 && SDL_ISPIXELFORMAT_ALPHA(format) &&
        (raster->w != width || raster->h != height)) {
        if (CachedTexture copy = StretchPixels(*raster, width, height); copy.texture) {
            if (frame_ == 0) copiesToKeep_.push_back({sprite, size, width, height});
            return &copies.emplace(std::pair{width, height}, std::move(copy)).first->second;
        }
    }
    sprites_[sprite].emplace(size, MakeTexture(*raster, spriteRasters_.Load(sprite)));
    return nullptr;
}

// A new screenful (the next run's background) replaces the one drawn before: that one goes before the new one
// is made, not a frame later, so two are never held at once.
void SdlRenderBackend::DropScreenfulsNotDrawnNow() {
    const auto notNow = [this](const auto& entry) {
        return entry.second.width * entry.second.height >= kLargeTexturePixels &&
               entry.second.lastUsedFrame < frame_;
    };
    for (auto& [name, bySize] : stretched_) {
        for (auto& [size, copies] : bySize)
            std::erase_if(copies, notNow);
    }
    for (auto& [name, rasters] : sprites_)
        std::erase_if(rasters, notNow);
}

// Whether the first frame may draw this sprite from a quick raster: a screenful, a panel or a logo, drawn
// plainly with no texture of its raster at hand. The small ones cost little more at their full size.
bool SdlRenderBackend::DrawnQuickly(const std::string& sprite, int size, const engine::PixelRect& dst,
                                    float rotationDegrees, int flip) const {
    if (!quickFirstFrame_ || frame_ != 0 || !DrawnPlainly(dst, rotationDegrees, flip) ||
        static_cast<int>(dst.w) * static_cast<int>(dst.h) < kQuickPixels)
        return false;
    const auto rasters = sprites_.find(sprite);
    return rasters == sprites_.end() || !rasters->second.contains(size);
}

// A panel or a logo the first frame draws from a quick raster, as a screenful (see CopyOfScreenful).
SdlRenderBackend::CachedTexture* SdlRenderBackend::QuickFirstCopy(const std::string& sprite, int size,
                                                                  StretchedCopies& copies,
                                                                  const engine::PixelRect& dst,
                                                                  float rotationDegrees, int flip) {
    if (!DrawnQuickly(sprite, size, dst, rotationDegrees, flip)) return nullptr;
    const int width = static_cast<int>(dst.w);
    const int height = static_cast<int>(dst.h);
    CachedTexture quick = QuickCopyOf(sprite, size, width, height);
    return quick.texture ? &copies.emplace(std::pair{width, height}, std::move(quick)).first->second
                         : nullptr;
}

// A screenful's quick raster is smaller still: its soft sky shows it least, and it is the largest.
int SdlRenderBackend::QuickRasterSize(int size, int width, int height) {
    const int fraction =
        width * height >= kLargeTexturePixels ? kQuickScreenfulFraction : kQuickRasterFraction;
    return RasterSize(static_cast<float>(size) / static_cast<float>(fraction));
}

// The quick raster stretched to the drawn size, linear, for the first frame; the full copy is asked for, to
// be made once the first frame is shown. No texture where the quick raster cannot be stretched so.
SdlRenderBackend::CachedTexture SdlRenderBackend::QuickCopyOf(const std::string& sprite, int size, int width,
                                                              int height) {
    const SharedSurface raster = spriteRasters_.Take(sprite, QuickRasterSize(size, width, height), false);
    const Uint32 format = raster->format->format;
    if (SDL_PIXELLAYOUT(format) != SDL_PACKEDLAYOUT_8888 || !SDL_ISPIXELFORMAT_ALPHA(format)) return {};
    CachedTexture copy = StretchPixels(*raster, width, height);
    if (!copy.texture) return {};
    const DrawnSize drawn{width, height};
    spriteRasters_.AskStretched(sprite, size, drawn);
    quickCopies_.push_back({sprite, size, drawn});
    return copy;
}

// Puts the full copy in the quick one's place once it is in; headless at once, waiting for it, so a run
// draws the same whatever the workers' pace.
void SdlRenderBackend::ReplaceQuickCopy(const std::string& sprite, int size, StretchedCopies& copies,
                                        const engine::PixelRect& dst) {
    const DrawnSize drawn{static_cast<int>(dst.w), static_cast<int>(dst.h)};
    const auto quick = std::find_if(quickCopies_.begin(), quickCopies_.end(), [&](const QuickCopy& copy) {
        return copy.sprite == sprite && copy.size == size && copy.drawn.width == drawn.width &&
               copy.drawn.height == drawn.height;
    });
    if (frame_ == 0 || quick == quickCopies_.end()) return;
    if (!headless_ && !spriteRasters_.StretchedReady(sprite, size, drawn)) return;
    quickCopies_.erase(quick);
    // The quick copy goes first, so no more than two screenfuls are held at once.
    copies.erase({drawn.width, drawn.height});
    const SharedSurface full = spriteRasters_.TakeStretched(sprite, size, drawn);
    CachedTexture copy = SmallOrWholeCopy(static_cast<const Uint8*>(full->pixels), full->pitch, drawn.width,
                                          drawn.height, full->format->format);
    // Without it the screenful is drawn from its full raster as any other.
    if (copy.Made()) copies.emplace(std::pair{drawn.width, drawn.height}, std::move(copy));
}

// A quick copy no longer drawn has gone with its screen; its full copy is not waited for.
void SdlRenderBackend::DropQuickCopiesGone() {
    const auto gone = [this](const QuickCopy& quick) {
        const auto sprite = stretched_.find(quick.sprite);
        if (sprite == stretched_.end()) return true;
        const auto copies = sprite->second.find(quick.size);
        return copies == sprite->second.end() ||
               !copies->second.contains({quick.drawn.width, quick.drawn.height});
    };
    std::erase_if(quickCopies_, [&](const QuickCopy& quick) {
        if (!gone(quick)) return false;
        spriteRasters_.ForgetStretched(quick.sprite, quick.size, quick.drawn);
        return true;
    });
}

// The copy an earlier launch kept of the sprite at this drawn size, read into a texture of its own; no
// texture when none is kept.
SdlRenderBackend::CachedTexture SdlRenderBackend::CopyKeptInCache(const std::string& sprite, int size,
                                                                  int width, int height) {
    const DrawnSize drawn{width, height};
    if (!spriteRasters_.HasCopy(sprite, size, drawn)) return {};
    RowColourCopy::Builder rows(*renderer_, width, height, SDL_PIXELFORMAT_RGBA32);
    const bool read = spriteRasters_.LoadCopyBands(
        sprite, size, drawn, [&](const Uint8* band, int pitch, int) { rows.AddBand(band, pitch); });
    if (!read) return {};
    if (std::optional<RowColourCopy> small = rows.Finish()) return KeptSmall(std::move(*small));
    return CopyTexture(width, height, SDL_PIXELFORMAT_RGBA32, [&](void* pixels, int pitch) {
        return spriteRasters_.LoadCopyInto(sprite, size, drawn, pixels, pitch);
    });
}

namespace {

// Gives the pages wholly within from and to back to the system (they read as zeros after) and moves from to
// the first page not given back: for pixels of a block of one's own that are not read again.
void GiveBackPages(std::uintptr_t& from, const void* to) {
    static const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    const std::uintptr_t end = reinterpret_cast<std::uintptr_t>(to) / page * page;
    if (end <= from) return;
    madvise(reinterpret_cast<void*>(from), end - from, MADV_DONTNEED);
    from = end;
}

std::uintptr_t PageAfter(const void* start) {
    static const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    return (reinterpret_cast<std::uintptr_t>(start) + page - 1) / page * page;
}

} // namespace

// A screenful's copy stretched from its raster, in the raster's own pixels where it is no larger, else
// through a surface of its own; kept small where it can be.
SdlRenderBackend::CachedTexture SdlRenderBackend::ScreenfulCopy(const std::string& sprite, int size,
                                                                SharedSurface& raster, int width,
                                                                int height) {
    const Uint32 format = raster->format->format;
    // SDL stretches a row at a time from the top and reads each row's pixels before it writes them, so a copy
    // no larger than its raster can be written over it: each pixel written lies at or before the first one
    // still to be read.
    if (raster.use_count() == 1 && raster->w >= width && raster->h >= height &&
        width * height >= kLargeTexturePixels) {
        auto* pixels = static_cast<Uint8*>(raster->pixels);
        const Uint8* rasterEnd = pixels + static_cast<std::ptrdiff_t>(raster->h) * raster->pitch;
        const int pitch = width * 4;
        const SdlPtr<SDL_Surface> copy(
            SDL_CreateRGBSurfaceWithFormatFrom(pixels, width, height, 32, pitch, format));
        if (copy && SDL_SoftStretchLinear(raster.get(), nullptr, copy.get(), nullptr) == 0) {
            // The raster's pixels are spent as they are taken into the small copy, so the two together hold
            // little more than the raster did.
            std::uintptr_t tail = PageAfter(pixels + static_cast<std::ptrdiff_t>(height) * pitch);
            GiveBackPages(tail, rasterEnd);
            std::uintptr_t taken = PageAfter(pixels);
            RowColourCopy::Builder rows(*renderer_, width, height, format);
            for (int top = 0; top < height; top += RowColourCopy::kTile) {
                rows.AddBand(pixels + static_cast<std::ptrdiff_t>(top) * pitch, pitch);
                GiveBackPages(taken, pixels + static_cast<std::ptrdiff_t>(
                                                  std::min(height, top + RowColourCopy::kTile)) *
                                                  pitch);
            }
            raster.reset();
            if (std::optional<RowColourCopy> small = rows.Finish()) return KeptSmall(std::move(*small));
            // Too busy to keep small: made again, whole.
            raster = spriteRasters_.Take(sprite, size, false);
        }
    }
    const SdlPtr<SDL_Surface> copy(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, format));
    if (!copy || SDL_SoftStretchLinear(raster.get(), nullptr, copy.get(), nullptr) != 0) return {};
    return SmallOrWholeCopy(static_cast<const Uint8*>(copy->pixels), copy->pitch, width, height, format);
}

// A screenful's copy kept small where it can be (see RowColourCopy), else a texture of the pixels.
SdlRenderBackend::CachedTexture SdlRenderBackend::SmallOrWholeCopy(const Uint8* pixels, int pitch, int width,
                                                                   int height, Uint32 format) {
    if (width * height >= kLargeTexturePixels) {
        RowColourCopy::Builder rows(*renderer_, width, height, format);
        for (int top = 0; top < height; top += RowColourCopy::kTile)
            rows.AddBand(pixels + static_cast<std::ptrdiff_t>(top) * pitch, pitch);
        if (std::optional<RowColourCopy> small = rows.Finish()) return KeptSmall(std::move(*small));
    }
    return CopyTexture(width, height, format, [&](void* to, int toPitch) {
        return SDL_ConvertPixels(width, height, format, pixels, pitch, format, to, toPitch) == 0;
    });
}

SdlRenderBackend::CachedTexture SdlRenderBackend::KeptSmall(RowColourCopy rows) {
    CachedTexture copy;
    copy.width = rows.Width();
    copy.height = rows.Height();
    copy.rows = std::make_unique<RowColourCopy>(std::move(rows));
    copy.madeFrame = frame_;
    copy.lastUsedFrame = frame_;
    return copy;
}

// A small copy drawn plainly puts its rows' colours and its tiles on the screen; drawn otherwise (tinted), it
// is drawn from a whole copy made for the draw.
void SdlRenderBackend::CopyRows(CachedTexture& copy, const engine::PixelRect& dst, float rotationDegrees,
                                engine::Vec2 pivot, int flip, engine::Color color) {
    copy.lastUsedFrame = frame_;
    if (OutsideView(dst, rotationDegrees, pivot)) return;
    const RowColourCopy& rows = *copy.rows;
    const bool untinted =
        ToByte(color.r) == 255 && ToByte(color.g) == 255 && ToByte(color.b) == 255 && ToByte(color.a) == 255;
    if (untinted && DrawnPlainly(dst, rotationDegrees, flip) && static_cast<int>(dst.w) == rows.Width() &&
        static_cast<int>(dst.h) == rows.Height()) {
        rows.Draw(*renderer_, static_cast<int>(dst.x), static_cast<int>(dst.y));
        return;
    }
    CachedTexture whole =
        CopyTexture(rows.Width(), rows.Height(), rows.Format(), [&](void* pixels, int pitch) {
            return rows.WriteRows(0, rows.Height(), static_cast<Uint8*>(pixels), pitch);
        });
    if (whole.texture) Copy(whole, nullptr, dst, rotationDegrees, pivot, flip, color);
}

// Stretches raster's pixels as SDL's software renderer stretches a texture of the same format into a render
// target (linear, without blending), into a new texture's own pixels.
SdlRenderBackend::CachedTexture SdlRenderBackend::StretchPixels(SDL_Surface& raster, int width, int height) {
    const Uint32 format = raster.format->format;
    return CopyTexture(width, height, format, [&](void* pixels, int pitch) {
        const SdlPtr<SDL_Surface> target(
            SDL_CreateRGBSurfaceWithFormatFrom(pixels, width, height, 32, pitch, format));
        return target && SDL_SoftStretchLinear(&raster, nullptr, target.get(), nullptr) == 0;
    });
}

// Writes the copies to keep to the raster cache, one at a time, from their textures: a duplicate of each held
// for a worker until the first frame is shown would hold as much again. A screenful's texture is read in
// place, a render target's through a buffer of its size.
void SdlRenderBackend::KeepNewCopies() {
    for (const CopyToKeep& kept : copiesToKeep_) {
        const auto bySize = stretched_.find(kept.sprite);
        if (bySize == stretched_.end() || !bySize->second.contains(kept.size)) continue;
        const StretchedCopies& copies = bySize->second.at(kept.size);
        const auto copy = copies.find({kept.width, kept.height});
        if (copy == copies.end() || !copy->second.Made()) continue;
        const DrawnSize drawn{kept.width, kept.height};
        if (const RowColourCopy* rows = copy->second.rows.get()) {
            spriteRasters_.KeepCopyRows(kept.sprite, kept.size, drawn, rows->Format(),
                                        [rows](int top, int count, Uint8* pixels, int pitch) {
                                            return rows->WriteRows(top, count, pixels, pitch);
                                        });
            continue;
        }
        SDL_Texture* texture = copy->second.texture.get();
        void* pixels = nullptr;
        int pitch = 0;
        Uint32 format = 0;
        int access = 0;
        if (SDL_QueryTexture(texture, &format, &access, nullptr, nullptr) != 0) continue;
        if (access == SDL_TEXTUREACCESS_STREAMING) {
            if (SDL_LockTexture(texture, nullptr, &pixels, &pitch) != 0) continue;
            const SdlPtr<SDL_Surface> view(
                SDL_CreateRGBSurfaceWithFormatFrom(pixels, kept.width, kept.height, 32, pitch, format));
            if (view) spriteRasters_.KeepCopy(kept.sprite, kept.size, drawn, *view);
            SDL_UnlockTexture(texture);
            continue;
        }
        const SdlPtr<SDL_Surface> read(
            SDL_CreateRGBSurfaceWithFormat(0, kept.width, kept.height, 32, SDL_PIXELFORMAT_RGBA32));
        if (!read) continue;
        SDL_SetRenderTarget(renderer_, texture);
        const bool done =
            SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, read->pixels, read->pitch) == 0;
        SDL_SetRenderTarget(renderer_, nullptr);
        ApplyClip();
        if (done) spriteRasters_.KeepCopy(kept.sprite, kept.size, drawn, *read);
    }
    copiesToKeep_.clear();
}

// A copy's texture of its own, its pixels written by fill (false when it cannot), with its opaque core.
SdlRenderBackend::CachedTexture
SdlRenderBackend::CopyTexture(int width, int height, Uint32 format,
                              const std::function<bool(void* pixels, int pitch)>& fill) {
    CachedTexture copy;
    copy.texture.reset(SDL_CreateTexture(renderer_, format, SDL_TEXTUREACCESS_STREAMING, width, height));
    void* pixels = nullptr;
    int pitch = 0;
    if (!copy.texture || SDL_LockTexture(copy.texture.get(), nullptr, &pixels, &pitch) != 0) return {};
    const bool filled = fill(pixels, pitch);
    int bpp = 0;
    Uint32 red = 0;
    Uint32 green = 0;
    Uint32 blue = 0;
    Uint32 alpha = 0;
    SDL_PixelFormatEnumToMasks(format, &bpp, &red, &green, &blue, &alpha);
    SDL_Point core{0, 0};
    int coreWidth = width;
    if (filled) ScanOpaqueRows(static_cast<const Uint8*>(pixels), pitch, height, 0, alpha, coreWidth, core);
    SDL_UnlockTexture(copy.texture.get());
    if (!filled) return {};
    SDL_SetTextureBlendMode(copy.texture.get(), SDL_BLENDMODE_BLEND);
    copy.width = width;
    copy.height = height;
    copy.madeFrame = frame_;
    copy.lastUsedFrame = frame_;
    copy.opaqueCore = {core.x, core.y};
    return copy;
}

// Untinted, the opaque core of a copy blends to its own colours, so a plain copy of it is the same and much
// cheaper; the edges around it are blended.
void SdlRenderBackend::CopyWithOpaqueCore(const CachedTexture& copy, const engine::PixelRect& dst) {
    SDL_Texture* texture = copy.texture.get();
    const int x = static_cast<int>(dst.x);
    const int y = static_cast<int>(dst.y);
    const Core& core = copy.opaqueCore;
    const SDL_Rect inside{0, 0, core.width, core.height};
    const SDL_Rect right{core.width, 0, copy.width - core.width, core.height};
    const SDL_Rect below{0, core.height, copy.width, copy.height - core.height};
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
    const SDL_Rect insideOnScreen{x, y, inside.w, inside.h};
    SDL_RenderCopy(renderer_, texture, &inside, &insideOnScreen);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    for (const SDL_Rect& edge : {right, below}) {
        if (edge.w <= 0 || edge.h <= 0) continue;
        const SDL_Rect onScreen{x + edge.x, y + edge.y, edge.w, edge.h};
        SDL_RenderCopy(renderer_, texture, &edge, &onScreen);
    }
}

} // namespace platform
