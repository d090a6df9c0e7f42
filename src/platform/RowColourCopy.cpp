#include "platform/RowColourCopy.h"

#include <SDL.h>
#include <algorithm>
#include <cstring>
#include <map>
#include <utility>

namespace platform {
namespace {

// The atlas's width in tiles: a wide texture, so its few rows of tiles are quick to walk.
constexpr int kAtlasColumns = 32;

const std::uint32_t* Row(const std::uint8_t* rows, int pitch, int row) {
    return reinterpret_cast<const std::uint32_t*>(rows + static_cast<std::ptrdiff_t>(row) * pitch);
}

std::uint32_t* Row(std::uint8_t* rows, int pitch, int row) {
    return reinterpret_cast<std::uint32_t*>(rows + static_cast<std::ptrdiff_t>(row) * pitch);
}

// The colour most of the row has, when one has more than half of it; else some colour of the row.
std::uint32_t MostOf(const std::uint32_t* row, int width) {
    std::uint32_t candidate = row[0];
    int lead = 0;
    for (int x = 0; x < width; ++x) {
        if (lead == 0) candidate = row[x];
        lead += row[x] == candidate ? 1 : -1;
    }
    return candidate;
}

} // namespace

RowColourCopy::Builder::Builder(int width, int height, std::uint32_t format)
    : width_(width), height_(height), format_(format) {
    int bpp = 0;
    std::uint32_t red = 0;
    std::uint32_t green = 0;
    std::uint32_t blue = 0;
    SDL_PixelFormatEnumToMasks(format, &bpp, &red, &green, &blue, &alphaMask_);
    tooBusy_ = bpp != 32 || alphaMask_ == 0 || width < 1 || height < 1;
    rowColours_.reserve(static_cast<std::size_t>(std::max(height, 0)));
}

// Whether every row of the tile from left to right is its row's colour, opaque.
bool RowColourCopy::Builder::PlainTile(const std::uint8_t* rows, int pitch, int count, int left,
                                       int right) const {
    for (int row = 0; row < count; ++row) {
        const std::uint32_t colour = rowColours_[static_cast<std::size_t>(nextRow_ + row)];
        if ((colour & alphaMask_) != alphaMask_) return false;
        const std::uint32_t* pixels = Row(rows, pitch, row);
        if (std::any_of(pixels + left, pixels + right,
                        [colour](std::uint32_t pixel) { return pixel != colour; }))
            return false;
    }
    return true;
}

void RowColourCopy::Builder::AddBand(const std::uint8_t* rows, int pitch) {
    const int count = std::min(kTile, height_ - nextRow_);
    if (count <= 0) return;
    for (int row = 0; row < count; ++row)
        rowColours_.push_back(MostOf(Row(rows, pitch, row), width_));
    constexpr std::size_t kTilePixels = static_cast<std::size_t>(kTile) * kTile;
    const std::size_t mostTiles = static_cast<std::size_t>(width_) * height_ / 2 / kTilePixels;
    for (int left = 0; left < width_; left += kTile) {
        const int right = std::min(width_, left + kTile);
        const bool plain = PlainTile(rows, pitch, count, left, right);
        plain_.push_back(plain);
        if (plain || tooBusy_) continue;
        tooBusy_ = tileOpaque_.size() + 1 > mostTiles;
        if (tooBusy_) {
            tilePixels_ = {};
            continue;
        }
        const std::size_t start = tilePixels_.size();
        tilePixels_.resize(start + kTilePixels);
        bool opaque = true;
        for (int row = 0; row < count; ++row) {
            const std::uint32_t* from = Row(rows, pitch, row) + left;
            std::copy(from, from + (right - left),
                      tilePixels_.begin() + static_cast<std::ptrdiff_t>(start) + row * kTile);
            opaque = opaque && std::all_of(from, from + (right - left), [this](std::uint32_t pixel) {
                         return (pixel & alphaMask_) == alphaMask_;
                     });
        }
        tileOpaque_.push_back(opaque);
    }
    nextRow_ += count;
}

std::optional<RowColourCopy> RowColourCopy::Builder::Finish(SDL_Renderer& renderer) {
    if (tooBusy_ || nextRow_ != height_) return std::nullopt;
    RowColourCopy copy;
    copy.width_ = width_;
    copy.height_ = height_;
    copy.format_ = format_;
    const int columns = (width_ + kTile - 1) / kTile;
    const std::size_t tileCount = tileOpaque_.size();
    const int atlasColumns = static_cast<int>(std::min<std::size_t>(tileCount, kAtlasColumns));
    SDL_PixelFormat* pixelFormat = SDL_AllocFormat(format_);
    if (pixelFormat == nullptr) return std::nullopt;
    // Each run of plain tiles in a band is filled a row at a time, rows of one colour together, and a run
    // that goes on below the band with the same colour with them.
    std::map<std::pair<int, int>, std::size_t> lastFillOfRun; // by left and width
    std::size_t tile = 0;
    for (int band = 0; band * kTile < height_; ++band) {
        const int top = band * kTile;
        const int count = std::min(kTile, height_ - top);
        const auto plainAt = [&](int column) {
            return plain_[static_cast<std::size_t>(band) * columns + static_cast<std::size_t>(column)];
        };
        for (int column = 0; column < columns; ++column) {
            if (plainAt(column)) continue;
            const int left = column * kTile;
            const int slot = static_cast<int>(tile);
            copy.tiles_.push_back({{left, top, std::min(kTile, width_ - left), count},
                                   {(slot % atlasColumns) * kTile, (slot / atlasColumns) * kTile,
                                    std::min(kTile, width_ - left), count},
                                   tileOpaque_[tile]});
            ++tile;
        }
        for (int first = 0; first < columns;) {
            if (!plainAt(first)) {
                ++first;
                continue;
            }
            int end = first;
            while (end < columns && plainAt(end))
                ++end;
            const int left = first * kTile;
            const int width = std::min(width_, end * kTile) - left;
            for (int row = top; row < top + count; ++row) {
                const std::uint32_t colour = rowColours_[static_cast<std::size_t>(row)];
                const auto last = lastFillOfRun.find({left, width});
                if (last != lastFillOfRun.end()) {
                    Fill& fill = copy.fills_[last->second];
                    if (fill.rect.y + fill.rect.h == row &&
                        rowColours_[static_cast<std::size_t>(fill.rect.y)] == colour) {
                        ++fill.rect.h;
                        continue;
                    }
                }
                Fill fill{{left, row, width, 1}};
                SDL_GetRGBA(colour, pixelFormat, &fill.r, &fill.g, &fill.b, &fill.a);
                lastFillOfRun[{left, width}] = copy.fills_.size();
                copy.fills_.push_back(fill);
            }
            first = end;
        }
    }
    SDL_FreeFormat(pixelFormat);
    copy.rowColours_ = std::move(rowColours_);
    if (tileCount == 0) return copy;
    const int atlasRows = static_cast<int>((tileCount + kAtlasColumns - 1) / kAtlasColumns);
    copy.atlas_.reset(SDL_CreateTexture(&renderer, format_, SDL_TEXTUREACCESS_STREAMING, atlasColumns * kTile,
                                        atlasRows * kTile));
    void* pixels = nullptr;
    int pitch = 0;
    if (!copy.atlas_ || SDL_LockTexture(copy.atlas_.get(), nullptr, &pixels, &pitch) != 0)
        return std::nullopt;
    for (std::size_t slot = 0; slot < tileCount; ++slot) {
        const Rect& at = copy.tiles_[slot].inAtlas;
        for (int row = 0; row < kTile; ++row) {
            const auto from =
                tilePixels_.begin() + static_cast<std::ptrdiff_t>(slot * kTile * kTile + row * kTile);
            std::copy(from, from + kTile, Row(static_cast<std::uint8_t*>(pixels), pitch, at.y + row) + at.x);
        }
    }
    SDL_UnlockTexture(copy.atlas_.get());
    return copy;
}

void RowColourCopy::Draw(SDL_Renderer& renderer, int x, int y) const {
    SDL_SetRenderDrawBlendMode(&renderer, SDL_BLENDMODE_NONE);
    for (const Fill& fill : fills_) {
        SDL_SetRenderDrawColor(&renderer, fill.r, fill.g, fill.b, fill.a);
        const SDL_Rect onScreen{x + fill.rect.x, y + fill.rect.y, fill.rect.w, fill.rect.h};
        SDL_RenderFillRect(&renderer, &onScreen);
    }
    if (!atlas_) return;
    SDL_SetTextureColorMod(atlas_.get(), 255, 255, 255);
    SDL_SetTextureAlphaMod(atlas_.get(), 255);
    // The opaque tiles' pixels are their own colours, copied; the others are blended over what is below.
    for (const bool opaque : {true, false}) {
        SDL_SetTextureBlendMode(atlas_.get(), opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        for (const Tile& tile : tiles_) {
            if (tile.opaque != opaque) continue;
            const SDL_Rect from{tile.inAtlas.x, tile.inAtlas.y, tile.inAtlas.w, tile.inAtlas.h};
            const SDL_Rect onScreen{x + tile.onCopy.x, y + tile.onCopy.y, tile.onCopy.w, tile.onCopy.h};
            SDL_RenderCopy(&renderer, atlas_.get(), &from, &onScreen);
        }
    }
}

bool RowColourCopy::WriteRows(int top, int count, std::uint8_t* pixels, int pitch) const {
    for (int row = 0; row < count; ++row) {
        std::uint32_t* to = Row(pixels, pitch, row);
        std::fill(to, to + width_, rowColours_[static_cast<std::size_t>(top + row)]);
    }
    if (!atlas_) return true;
    void* atlas = nullptr;
    int atlasPitch = 0;
    // The software renderer's texture is its pixels, kept as they were written.
    if (SDL_LockTexture(atlas_.get(), nullptr, &atlas, &atlasPitch) != 0) return false;
    for (const Tile& tile : tiles_) {
        const int first = std::max(top, tile.onCopy.y);
        const int end = std::min(top + count, tile.onCopy.y + tile.onCopy.h);
        for (int row = first; row < end; ++row) {
            const std::uint32_t* from = Row(static_cast<const std::uint8_t*>(atlas), atlasPitch,
                                            tile.inAtlas.y + row - tile.onCopy.y) +
                                        tile.inAtlas.x;
            std::copy(from, from + tile.onCopy.w, Row(pixels, pitch, row - top) + tile.onCopy.x);
        }
    }
    SDL_UnlockTexture(atlas_.get());
    return true;
}

} // namespace platform
