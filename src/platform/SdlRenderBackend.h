#pragma once

#include "engine/render/RenderBackend.h"
#include "platform/AssetPaths.h"
#include "platform/RowColourCopy.h"
#include "platform/SdlHandles.h"
#include "platform/SpriteRasters.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace platform {

class SdlPlatform;

// Draws with the platform's SDL renderer. Sprites are SVG files rasterised at the size they are drawn (in
// steps, so a growing tween does not rasterise every frame); text is DejaVu Sans through SDL_ttf.
// Must be destroyed before the platform that owns the renderer.
class SdlRenderBackend : public engine::RenderBackend {
public:
    // Throws AssetError when the font file cannot be read.
    explicit SdlRenderBackend(SdlPlatform& platform, std::filesystem::path fontFile = SystemFont());
    ~SdlRenderBackend() override;
    SdlRenderBackend(const SdlRenderBackend&) = delete;
    SdlRenderBackend& operator=(const SdlRenderBackend&) = delete;

    engine::Vec2 OutputSize() const override;
    void Clear(engine::Color color) override;
    void DrawSprite(const std::string& sprite, const engine::PixelRect& dst, float rotationDegrees,
                    bool flipX, bool flipY, engine::Color tint) override;
    void FillRect(const engine::PixelRect& dst, float rotationDegrees, engine::Color color) override;
    void DrawText(const std::string& text, float pixelSize, const engine::PixelRect& box,
                  float rotationDegrees, engine::TextAlign align, engine::Color color) override;
    engine::Vec2 MeasureText(const std::string& text, float pixelSize) override;
    void PushClip(const engine::PixelRect& rect) override;
    void PopClip() override;
    void Present() override;

    // Loads the sprite's file once, so a missing or broken sprite shows at start-up. Throws AssetError; one
    // that does not rasterise throws from FinishSpriteChecks.
    void CheckSprite(const std::string& sprite);
    // Runs the checks and lets the cache writes held back for the first frame go; call it once that frame is
    // shown.
    void FinishSpriteChecks();
    // Lets the first frame draw a screenful, a panel or a logo that has no copy kept by an earlier launch
    // from a quick raster at a fraction of its size, stretched; the full one is made after that frame and
    // replaces it at the first frame drawn once it is in; headless, at the next frame drawn, which waits for
    // it. Only the full one is kept in the raster cache.
    void AllowQuickFirstFrame();
    // Walks through drawFrame without drawing, so every raster the frame lacks is made at once, side by side.
    // Draw the frame after it.
    void Rehearse(const std::function<void()>& drawFrame);
    // Keeps rasterised sprites in folder for later launches (see RasterCache).
    void KeepRastersIn(std::filesystem::path folder);
    // Saves what the screen shows now as PNG; call it before Present. Logs and returns false on failure.
    bool SaveScreenshot(const std::filesystem::path& path);

    // The larger side a sprite drawn this many pixels across is rasterised at: the next step up.
    static int RasterSize(float drawnPixels);

private:
    // TTF_Init and IMG_Init in its constructor, their Quit in its destructor: declared first, so it
    // outlives the fonts and textures.
    struct LibrarySession {
        LibrarySession();
        ~LibrarySession();
        LibrarySession(const LibrarySession&) = delete;
        LibrarySession& operator=(const LibrarySession&) = delete;
    };

    struct Core {
        int width = 0;
        int height = 0;
    };

    struct CachedTexture {
        SdlPtr<SDL_Texture> texture;
        std::unique_ptr<RowColourCopy> rows; // a screenful's copy kept small, in place of a texture
        int width = 0;
        int height = 0;
        long long lastUsedFrame = 0;
        long long madeFrame = -1; // of a stretched copy
        Core opaqueCore;          // of a stretched copy: where it has no see-through pixel

        bool Made() const { return texture || rows; }
    };

    // A screenful's raster (a background: 8 MB and more).
    static constexpr int kLargeTexturePixels = 1 << 20;
    // A panel's or a logo's raster (1 MB and more).
    static constexpr int kPanelPixels = 1 << 18;

    // A quick raster's side, at a fraction of the full one's, as few pixels as the first frame can show.
    static constexpr int kQuickRasterFraction = 4;
    static constexpr int kQuickScreenfulFraction = 8;
    // The fewest pixels a sprite is drawn at for the first frame to draw it from a quick raster.
    static constexpr int kQuickPixels = 1 << 14;

    // A screenful the first frame drew from a quick raster, until its full copy replaces it.
    struct QuickCopy {
        std::string sprite;
        int size = 0;
        DrawnSize drawn;
    };

    using Rasters = std::map<int, CachedTexture>; // by the larger side's raster size
    // Copies of a texture stretched to sizes it is drawn at, by width and height.
    using StretchedCopies = std::map<std::pair<int, int>, CachedTexture>;

    // Text is rendered white and tinted when drawn, so colour tweens reuse the texture.
    using TextKey = std::tuple<std::string, int, int, engine::TextAlign>; // text, pixel size, wrap, align

    static std::uint8_t ToByte(float channel); // a colour channel from 0..1

    void ApplyClear();
    bool CoversTheScreen(const engine::PixelRect& dst, float rotationDegrees, int flip) const;
    void DrawCopy(CachedTexture& copy, const engine::PixelRect& dst, float rotationDegrees, int flip,
                  engine::Color tint);
    void ClearAround(Core core);
    CachedTexture& Raster(const std::string& sprite, int size);
    _TTF_Font& Font(int pixelSize);
    CachedTexture& TextTexture(const std::string& text, int pixelSize, int wrapWidth,
                               engine::TextAlign align);
    SharedSurface RenderText(const std::string& text, int pixelSize, int wrapWidth, engine::TextAlign align);
    std::vector<char> TextCacheKey(const TextKey& key) const;
    SharedSurface KeptText(const std::vector<char>& cacheKey, int pixelSize);
    CachedTexture MakeTexture(SDL_Surface& surface, const std::filesystem::path& source);
    // Copying to the screen, in SdlRenderCopies.cpp.
    // Draws source over dst, turned about pivot and tinted; copies, if given, keep it stretched to the sizes
    // it is drawn at.
    void Copy(CachedTexture& source, StretchedCopies* copies, const engine::PixelRect& dst,
              float rotationDegrees, engine::Vec2 pivot, int flip, engine::Color color);
    bool OutsideView(const engine::PixelRect& dst, float rotationDegrees, engine::Vec2 pivot) const;
    CachedTexture* KeptCopy(StretchedCopies& copies, const engine::PixelRect& dst, float rotationDegrees,
                            int flip);
    CachedTexture* AtDrawnSize(CachedTexture& source, StretchedCopies* copies, int width, int height);
    CachedTexture Stretch(SDL_Texture& texture, std::uint32_t format, int width, int height);
    bool DrawnPlainly(const engine::PixelRect& dst, float rotationDegrees, int flip) const;
    CachedTexture* FirstFrameCopy(const std::string& sprite, int size, StretchedCopies& copies,
                                  const engine::PixelRect& dst, float rotationDegrees, int flip);
    bool DrawnAsScreenful(const std::string& sprite, int size, const engine::PixelRect& dst,
                          float rotationDegrees, int flip) const;
    CachedTexture* CopyOfScreenful(const std::string& sprite, int size, StretchedCopies& copies,
                                   const engine::PixelRect& dst, float rotationDegrees, int flip);
    CachedTexture* CopyOfPanel(const std::string& sprite, int size, StretchedCopies& copies,
                               const engine::PixelRect& dst, float rotationDegrees, int flip);
    bool DrawnQuickly(const std::string& sprite, int size, const engine::PixelRect& dst,
                      float rotationDegrees, int flip) const;
    static int QuickRasterSize(int size, int width, int height);
    bool DrawQuickScreenful(const std::string& sprite, int size, StretchedCopies& copies,
                            const engine::PixelRect& dst, float rotationDegrees, int flip,
                            engine::Color tint);
    CachedTexture* QuickFirstCopy(const std::string& sprite, int size, StretchedCopies& copies,
                                  const engine::PixelRect& dst, float rotationDegrees, int flip);
    CachedTexture QuickCopyOf(const std::string& sprite, int size, int width, int height);
    void ReplaceQuickCopy(const std::string& sprite, int size, StretchedCopies& copies,
                          const engine::PixelRect& dst);
    void DropQuickCopiesGone();
    CachedTexture ScreenfulCopy(const std::string& sprite, int size, SharedSurface& raster, int width,
                                int height);
    CachedTexture SmallOrWholeCopy(const std::uint8_t* pixels, int pitch, int width, int height,
                                   std::uint32_t format);
    CachedTexture KeptSmall(RowColourCopy rows);
    void CopyRows(CachedTexture& copy, const engine::PixelRect& dst, float rotationDegrees,
                  engine::Vec2 pivot, int flip, engine::Color color);
    CachedTexture CopyKeptInCache(const std::string& sprite, int size, int width, int height);
    CachedTexture StretchPixels(SDL_Surface& raster, int width, int height);
    void KeepNewCopies();
    CachedTexture CopyTexture(int width, int height, std::uint32_t format,
                              const std::function<bool(void* pixels, int pitch)>& fill);
    void DropScreenfulsNotDrawnNow();
    Core OpaqueCore(int width, int height);
    void CopyWithOpaqueCore(const CachedTexture& copy, const engine::PixelRect& dst);
    bool WithinClip(const engine::PixelRect& dst) const;
    void EvictUnused();
    void DropPassingCopies();
    void ApplyClip();

    LibrarySession libraries_;
    SDL_Renderer* renderer_; // owned by the platform
    std::filesystem::path fontFile_;
    bool software_ = false;
    bool headless_ = false;
    bool quickFirstFrame_ = false;
    std::optional<engine::Color> pendingClear_; // asked for, not yet drawn
    std::vector<QuickCopy> quickCopies_;
    CachedTexture white_;                  // never evicted
    std::vector<engine::PixelRect> clips_; // the clip stack, each already cut to the one below
    SpriteRasters spriteRasters_;
    std::map<std::string, Rasters> sprites_;
    std::map<std::string, std::map<int, StretchedCopies>> stretched_; // by sprite and raster size
    std::map<int, SdlPtr<_TTF_Font>> fonts_;
    std::map<TextKey, CachedTexture> texts_;
    // A copy to write to the raster cache once its frame is shown, for later launches: a screenful's, made
    // from its raster, or one the first frame made.
    struct CopyToKeep {
        std::string sprite;
        int size = 0;
        int width = 0;
        int height = 0;
    };
    std::vector<CopyToKeep> copiesToKeep_;
    long long frame_ = 0;
    bool rehearsing_ = false;
};

} // namespace platform
