/*
 * Splits a picture into 32 by 32 tiles, keeps one colour per row, and keeps pixels just for the
 * tiles that differ from their rows' colours. AddBand takes the bands from the top down, picks the
 * row colours and then sorts the tiles into plain and kept. Finish, called once after the last
 * band, turns the plain tiles into filled rectangles and moves the collected data into the copy.
 * Draw rebuilds the picture on the screen from the fills and the pages, WriteRows in memory from
 * the row colours and the pages. Once failed_ is set, later bands are ignored and Finish gives
 * nothing.
 */
#include "platform/RowColourCopy.h"

#include <SDL.h>
#include <algorithm>
#include <cstring>
#include <map>
#include <utility>

namespace platform {
namespace {

// The tiles' textures: each a quarter MB, so the last one's unused part is little.
constexpr int kPageColumns = 16;
// 16 columns by 4 rows of tiles make a page of 512 by 128 pixels. Keep this a multiple of
// kPageColumns, or the last tiles would fall below the page's bottom edge.
constexpr std::size_t kPageTiles = 64;

// The pitch is in bytes and may exceed the width, so the step is taken on the byte pointer, before
// the cast to pixels.
const std::uint32_t* Row(const std::uint8_t* rows, int pitch, int row) {
    return reinterpret_cast<const std::uint32_t*>(rows + static_cast<std::ptrdiff_t>(row) * pitch);
}

std::uint32_t* Row(std::uint8_t* rows, int pitch, int row) {
    return reinterpret_cast<std::uint32_t*>(rows + static_cast<std::ptrdiff_t>(row) * pitch);
}

// The colour most of the row has, when one has more than half of it; else some colour of the row.
std::uint32_t MostOf(const std::uint32_t* row, int width) {
    // A majority vote in one pass: a pixel like the candidate adds one to its lead, another takes
    // one away, and at zero the next pixel takes over. A colour with more than half of the row
    // cannot be cancelled out. For A B B, A leads by 1, the first B brings that to 0, and the
    // second B becomes the candidate and is returned.
    std::uint32_t candidate = row[0];
    int lead = 0;
    for (int x = 0; x < width; ++x) {
        if (lead == 0) candidate = row[x];
        lead += row[x] == candidate ? 1 : -1;
    }
    return candidate;
}

} // namespace

RowColourCopy::Builder::Builder(SDL_Renderer& renderer, int width, int height, std::uint32_t format)
    : renderer_(renderer), width_(width), height_(height), format_(format) {
    int bpp = 0;
    std::uint32_t red = 0;
    std::uint32_t green = 0;
    std::uint32_t blue = 0;
    SDL_PixelFormatEnumToMasks(format, &bpp, &red, &green, &blue, &alphaMask_);
    // Pixels are handled as 32-bit words and opacity is tested through the alpha mask, so other
    // formats are turned down. Empty sizes are too, as MostOf reads a row's first pixel.
    failed_ = bpp != 32 || alphaMask_ == 0 || width < 1 || height < 1;
    if (!failed_) rowColours_.reserve(static_cast<std::size_t>(height));
}

// Whether every row of the tile from left to right is its row's colour, opaque.
bool RowColourCopy::Builder::PlainTile(const std::uint8_t* rows, int pitch, int count, int left,
                                       int right) const {
    for (int row = 0; row < count; ++row) {
        const std::uint32_t colour = rowColours_[static_cast<std::size_t>(nextRow_ + row)];
        // A row colour that is not opaque makes the tile a kept one, since Draw writes fills
        // without blending.
        if ((colour & alphaMask_) != alphaMask_) return false;
        const std::uint32_t* pixels = Row(rows, pitch, row);
        if (std::any_of(pixels + left, pixels + right,
                        [colour](std::uint32_t pixel) { return pixel != colour; }))
            return false;
    }
    return true;
}

// Copies the tile's pixels onto the page it goes on, a new one when the last is full.
void RowColourCopy::Builder::KeepTile(const std::uint8_t* rows, int pitch, int count, int left, int right) {
    // Slots run left to right, then down. Counting from 0, tile 20 lands on page 0 at x 128, y 32,
    // and tile 70 on page 1 in slot 6, at x 192, y 0.
    const std::size_t slot = tiles_.size() % kPageTiles;
    if (slot == 0) {
        pages_.emplace_back(SDL_CreateTexture(&renderer_, format_, SDL_TEXTUREACCESS_STREAMING,
                                              kPageColumns * kTile, kPageTiles / kPageColumns * kTile));
        failed_ = !pages_.back();
        if (failed_) return;
    }
    Tile tile;
    tile.onCopy = {left, nextRow_, right - left, count};
    tile.page = pages_.size() - 1;
    tile.onPage = {static_cast<int>(slot % kPageColumns) * kTile,
                   static_cast<int>(slot / kPageColumns) * kTile, right - left, count};
    void* page = nullptr;
    int pagePitch = 0;
    // The whole page is locked again for each tile. The tiles already on it survive because a
    // software texture's lock hands out its own memory.
    failed_ = SDL_LockTexture(pages_.back().get(), nullptr, &page, &pagePitch) != 0;
    if (failed_) return;
    tile.opaque = true;
    for (int row = 0; row < count; ++row) {
        const std::uint32_t* from = Row(rows, pitch, row) + left;
        std::copy(from, from + (right - left),
                  Row(static_cast<std::uint8_t*>(page), pagePitch, tile.onPage.y + row) + tile.onPage.x);
        tile.opaque = tile.opaque && std::all_of(from, from + (right - left), [this](std::uint32_t pixel) {
                          return (pixel & alphaMask_) == alphaMask_;
                      });
    }
    SDL_UnlockTexture(pages_.back().get());
    tiles_.push_back(tile);
}

void RowColourCopy::Builder::AddBand(const std::uint8_t* rows, int pitch) {
    const int count = std::min(kTile, height_ - nextRow_);
    if (count <= 0 || failed_) return;
    // PlainTile looks these colours up, so the whole band's must be in first. nextRow_ moves on
    // only after the tiles, which count their rows from it.
    for (int row = 0; row < count; ++row)
        rowColours_.push_back(MostOf(Row(rows, pitch, row), width_));
    // Narrow tiles at an edge count as whole ones. A 64 by 64 copy gives 4096 / 2 / 1024 = 2, so a
    // third kept tile fails it; below 2048 pixels the limit is 0 and one kept tile is enough.
    const std::size_t mostTiles = static_cast<std::size_t>(width_) * height_ / 2 / (kTile * kTile);
    for (int left = 0; left < width_ && !failed_; left += kTile) {
        const int right = std::min(width_, left + kTile);
        const bool plain = PlainTile(rows, pitch, count, left, right);
        plain_.push_back(plain);
        if (plain) continue;
        failed_ = tiles_.size() + 1 > mostTiles;
        if (!failed_) KeepTile(rows, pitch, count, left, right);
    }
    nextRow_ += count;
    if (failed_) pages_.clear();
}

std::optional<RowColourCopy> RowColourCopy::Builder::Finish() {
    // The fills below need the colour of every row, so a copy whose bands have not all come is
    // refused.
    if (failed_ || nextRow_ != height_) return std::nullopt;
    SDL_PixelFormat* pixelFormat = SDL_AllocFormat(format_);
    if (pixelFormat == nullptr) return std::nullopt;
    RowColourCopy copy;
    copy.width_ = width_;
    copy.height_ = height_;
    copy.format_ = format_;
    const int columns = (width_ + kTile - 1) / kTile;
    // Each run of plain tiles in a band is filled a row at a time, rows of one colour together, and a run
    // that goes on below the band with the same colour with them.
    std::map<std::pair<int, int>, std::size_t> lastFillOfRun; // by left and width
    for (int band = 0; band * kTile < height_; ++band) {
        const int top = band * kTile;
        const int count = std::min(kTile, height_ - top);
        // The index follows the order in which AddBand pushed the flags: band by band, columns
        // from left to right.
        const auto plainAt = [&](int column) {
            return plain_[static_cast<std::size_t>(band) * columns + static_cast<std::size_t>(column)];
        };
        for (int first = 0; first < columns;) {
            if (!plainAt(first)) {
                ++first;
                continue;
            }
            int end = first;
            while (end < columns && plainAt(end))
                ++end;
            const int left = first * kTile;
            // The last column may be narrower than a tile: at width 100, a run over columns 2 and
            // 3 starts at 64 and is 100 - 64 = 36 wide.
            const int width = std::min(width_, end * kTile) - left;
            for (int row = top; row < top + count; ++row) {
                const std::uint32_t colour = rowColours_[static_cast<std::size_t>(row)];
                const auto last = lastFillOfRun.find({left, width});
                if (last != lastFillOfRun.end()) {
                    Fill& fill = copy.fills_[last->second];
                    // The fill grows only if it ends right above this row and has its colour,
                    // which its first row stands for. A fill from row 10, 22 high, ends at 32, so
                    // row 32 in the next band makes it 23 high.
                    if (fill.rect.y + fill.rect.h == row &&
                        rowColours_[static_cast<std::size_t>(fill.rect.y)] == colour) {
                        ++fill.rect.h;
                        continue;
                    }
                }
                Fill fill{{left, row, width, 1}};
                SDL_GetRGBA(colour, pixelFormat, &fill.r, &fill.g, &fill.b, &fill.a);
                // An index rather than a pointer, as push_back may move the fills. It replaces the
                // run's earlier fill, which can no longer grow.
                lastFillOfRun[{left, width}] = copy.fills_.size();
                copy.fills_.push_back(fill);
            }
            first = end;
        }
    }
    SDL_FreeFormat(pixelFormat);
    copy.rowColours_ = std::move(rowColours_);
    copy.tiles_ = std::move(tiles_);
    copy.pages_ = std::move(pages_);
    return copy;
}

void RowColourCopy::Draw(SDL_Renderer& renderer, int x, int y) const {
    SDL_SetRenderDrawBlendMode(&renderer, SDL_BLENDMODE_NONE);
    for (const Fill& fill : fills_) {
        SDL_SetRenderDrawColor(&renderer, fill.r, fill.g, fill.b, fill.a);
        const SDL_Rect onScreen{x + fill.rect.x, y + fill.rect.y, fill.rect.w, fill.rect.h};
        SDL_RenderFillRect(&renderer, &onScreen);
    }
    for (const SdlPtr<SDL_Texture>& page : pages_) {
        SDL_SetTextureColorMod(page.get(), 255, 255, 255);
        SDL_SetTextureAlphaMod(page.get(), 255);
    }
    // The opaque tiles' pixels are their own colours, copied; the others are blended over what is below.
    for (const bool opaque : {true, false}) {
        for (const SdlPtr<SDL_Texture>& page : pages_)
            SDL_SetTextureBlendMode(page.get(), opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        for (const Tile& tile : tiles_) {
            if (tile.opaque != opaque) continue;
            const SDL_Rect from{tile.onPage.x, tile.onPage.y, tile.onPage.w, tile.onPage.h};
            const SDL_Rect onScreen{x + tile.onCopy.x, y + tile.onCopy.y, tile.onCopy.w, tile.onCopy.h};
            SDL_RenderCopy(&renderer, pages_[tile.page].get(), &from, &onScreen);
        }
    }
}

bool RowColourCopy::WriteRows(int top, int count, std::uint8_t* pixels, int pitch) const {
    // The rows asked for must lie within the copy. They get their colour over the full width
    // first, then the kept tiles overwrite their parts unblended. When a page cannot be locked,
    // pixels is left with the row colours alone.
    for (int row = 0; row < count; ++row) {
        std::uint32_t* to = Row(pixels, pitch, row);
        std::fill(to, to + width_, rowColours_[static_cast<std::size_t>(top + row)]);
    }
    // The software renderer's textures are their pixels, kept as they were written.
    std::vector<std::pair<const std::uint8_t*, int>> pages;
    for (const SdlPtr<SDL_Texture>& page : pages_) {
        void* pixels = nullptr;
        int pitch = 0;
        if (SDL_LockTexture(page.get(), nullptr, &pixels, &pitch) != 0) return false;
        pages.emplace_back(static_cast<const std::uint8_t*>(pixels), pitch);
        SDL_UnlockTexture(page.get());
    }
    for (const Tile& tile : tiles_) {
        // Clips the tile to the rows asked for. With top 40 and count 10, a tile at y 32 gives
        // rows 40 to 49, read from its own row 8 on and written from row 0; a tile outside gives
        // an empty loop.
        const int first = std::max(top, tile.onCopy.y);
        const int end = std::min(top + count, tile.onCopy.y + tile.onCopy.h);
        const auto [page, pagePitch] = pages[tile.page];
        for (int row = first; row < end; ++row) {
            const std::uint32_t* from =
                Row(page, pagePitch, tile.onPage.y + row - tile.onCopy.y) + tile.onPage.x;
            std::copy(from, from + tile.onCopy.w, Row(pixels, pitch, row - top) + tile.onCopy.x);
        }
    }
    return true;
}

} // namespace platform
