#include "platform/SdlRenderBackend.h"

#include "engine/Log.h"
#include "platform/AssetPaths.h"
#include "platform/SdlPlatform.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <algorithm>
#include <cmath>
#include <fstream>
#include <malloc.h>
#include <utility>

namespace platform {
namespace {

constexpr float kMinRaster = 8;
constexpr float kRasterStep = 1.12f;         // each raster size is 12% larger than the one below
constexpr int kMaxRaster = 4096;             // beyond this some phones cannot make the texture
constexpr long long kEvictAfterFrames = 300; // about five seconds unused
constexpr long long kEvictEveryFrames = 60;
// A screenful's texture (a background: 8 MB and more) goes once a frame is drawn without it.
constexpr long long kEvictLargeAfterFrames = 1;
// A panel's or a logo's (a quarter MB and more) goes half a second after its screen.
constexpr int kMidTexturePixels = 1 << 16;
constexpr long long kEvictMidAfterFrames = 30;
// A raster drawn only through its copies at the drawn size goes soon: the raster cache gives it back for a
// new size or a turn.
constexpr long long kEvictCopiedAfterFrames = 2;
constexpr int kMaxFontPixels = 1024;
// The size from which glibc maps a block of its own, given back to the system when freed: its default. Set,
// it stays there; left to glibc, it rises to the largest block freed (a background's raster, 9.6 MB), and
// every texture after that comes from the heap, which keeps its pages resident when the texture goes.
constexpr int kOwnMappingBytes = 128 * 1024;
// The format of SDL_ttf's blended text.
constexpr Uint32 kTextFormat = SDL_PIXELFORMAT_ARGB8888;

// A clip rectangle grown to whole pixels.
SDL_Rect WholePixels(const engine::PixelRect& r) {
    const int left = static_cast<int>(std::floor(r.x));
    const int top = static_cast<int>(std::floor(r.y));
    return {left, top, static_cast<int>(std::ceil(r.x + r.w)) - left,
            static_cast<int>(std::ceil(r.y + r.h)) - top};
}

[[noreturn]] void FailToLoad(const std::filesystem::path& file, const std::string& reason) {
    throw AssetError(file.string() + ": cannot load: " + reason);
}

int WrappedAlign(engine::TextAlign align) {
    switch (align) {
    case engine::TextAlign::Left:
        return TTF_WRAPPED_ALIGN_LEFT;
    case engine::TextAlign::Right:
        return TTF_WRAPPED_ALIGN_RIGHT;
    case engine::TextAlign::Center:
        break;
    }
    return TTF_WRAPPED_ALIGN_CENTER;
}

float AlignedX(const engine::PixelRect& box, float width, engine::TextAlign align) {
    switch (align) {
    case engine::TextAlign::Left:
        return box.x;
    case engine::TextAlign::Right:
        return box.x + box.w - width;
    case engine::TextAlign::Center:
        break;
    }
    return box.x + (box.w - width) / 2;
}

// The whole font size text is drawn and measured at.
int FontPixels(float pixelSize) {
    return std::min(static_cast<int>(std::lround(pixelSize)), kMaxFontPixels);
}

} // namespace

std::uint8_t SdlRenderBackend::ToByte(float channel) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(channel, 0.0f, 1.0f) * 255.0f));
}

SdlRenderBackend::LibrarySession::LibrarySession() {
    if (TTF_Init() != 0) throw PlatformError(std::string("cannot start SDL_ttf: ") + TTF_GetError());
    IMG_Init(IMG_INIT_PNG);
}

SdlRenderBackend::LibrarySession::~LibrarySession() {
    IMG_Quit();
    TTF_Quit();
}

SdlRenderBackend::SdlRenderBackend(SdlPlatform& platform, std::filesystem::path fontFile)
    : renderer_(platform.Renderer()), fontFile_(std::move(fontFile)), headless_(platform.Headless()) {
    mallopt(M_MMAP_THRESHOLD, kOwnMappingBytes);
    mallopt(M_TRIM_THRESHOLD, kOwnMappingBytes);
    // Said at start-up, not at the first text drawn, which a headless run may never reach.
    if (!std::ifstream(fontFile_))
        throw AssetError("cannot read the font " + fontFile_.string() +
                         ": install it with 'apt install fonts-dejavu-core'");
    white_.texture.reset(
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA8888, SDL_TEXTUREACCESS_STATIC, 1, 1));
    const Uint32 white = 0xFFFFFFFF;
    if (!white_.texture || SDL_UpdateTexture(white_.texture.get(), nullptr, &white, sizeof white) != 0)
        throw PlatformError(std::string("cannot create a texture: ") + SDL_GetError());
    SDL_SetTextureBlendMode(white_.texture.get(), SDL_BLENDMODE_BLEND);
    white_.width = 1;
    white_.height = 1;
    SDL_RendererInfo info;
    software_ = SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

SdlRenderBackend::~SdlRenderBackend() = default;

engine::Vec2 SdlRenderBackend::OutputSize() const {
    int w = 0;
    int h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    return {static_cast<float>(w), static_cast<float>(h)};
}

// The clear waits for what is drawn first: a screenful drawn opaque over the screen leaves little of it to do
// (it is 8 MB of writes at 1080x1920).
void SdlRenderBackend::Clear(engine::Color color) {
    if (rehearsing_) return;
    pendingClear_ = color;
}

void SdlRenderBackend::ApplyClear() {
    if (!pendingClear_) return;
    const engine::Color color = *pendingClear_;
    pendingClear_.reset();
    SDL_SetRenderDrawColor(renderer_, ToByte(color.r), ToByte(color.g), ToByte(color.b), ToByte(color.a));
    SDL_RenderClear(renderer_);
}

// Whether a copy drawn opaque (blend none) over dst writes every pixel of the screen: dst is the whole
// screen, unclipped and unturned.
bool SdlRenderBackend::CoversTheScreen(const engine::PixelRect& dst, float rotationDegrees, int flip) const {
    const engine::Vec2 output = OutputSize();
    return clips_.empty() && rotationDegrees == 0 && flip == SDL_FLIP_NONE && dst.x == 0 && dst.y == 0 &&
           dst.w == output.x && dst.h == output.y;
}

// Draws a copy at its drawn size (see Copy) after the clear; of a screenful's, only what its opaque core
// leaves is cleared, since the core is drawn opaque over the rest.
void SdlRenderBackend::DrawCopy(CachedTexture& copy, const engine::PixelRect& dst, float rotationDegrees,
                                int flip, engine::Color tint) {
    const bool untinted =
        ToByte(tint.r) == 255 && ToByte(tint.g) == 255 && ToByte(tint.b) == 255 && ToByte(tint.a) == 255;
    if (pendingClear_ && software_ && untinted && CoversTheScreen(dst, rotationDegrees, flip) &&
        copy.width == static_cast<int>(dst.w) && copy.height == static_cast<int>(dst.h) &&
        copy.opaqueCore.width > 0)
        ClearAround(copy.opaqueCore);
    ApplyClear();
    Copy(copy, nullptr, dst, rotationDegrees, {dst.x + dst.w / 2, dst.y + dst.h / 2}, flip, tint);
}

// The clear asked for, on the screen but for the core at its top left corner.
void SdlRenderBackend::ClearAround(Core core) {
    const engine::Color color = *pendingClear_;
    pendingClear_.reset();
    const engine::Vec2 output = OutputSize();
    const int width = static_cast<int>(output.x);
    const int height = static_cast<int>(output.y);
    SDL_SetRenderDrawColor(renderer_, ToByte(color.r), ToByte(color.g), ToByte(color.b), ToByte(color.a));
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    const SDL_Rect right{core.width, 0, width - core.width, core.height};
    const SDL_Rect below{0, core.height, width, height - core.height};
    for (const SDL_Rect& rect : {right, below}) {
        if (rect.w > 0 && rect.h > 0) SDL_RenderFillRect(renderer_, &rect);
    }
}

void SdlRenderBackend::DrawSprite(const std::string& sprite, const engine::PixelRect& dst,
                                  float rotationDegrees, bool flipX, bool flipY, engine::Color tint) {
    const float drawn = std::max(std::abs(dst.w), std::abs(dst.h));
    if (drawn < 1 || tint.a <= 0) return;
    const int size = RasterSize(drawn);
    const int flip = (flipX ? SDL_FLIP_HORIZONTAL : 0) | (flipY ? SDL_FLIP_VERTICAL : 0);
    if (rehearsing_) {
        // A copy kept by an earlier launch is read as it is drawn, with no raster.
        const bool kept =
            (frame_ == 0 || DrawnAsScreenful(sprite, size, dst, rotationDegrees, flip)) &&
            DrawnPlainly(dst, rotationDegrees, flip) &&
            spriteRasters_.HasCopy(sprite, size, {static_cast<int>(dst.w), static_cast<int>(dst.h)});
        const bool quick = DrawnQuickly(sprite, size, dst, rotationDegrees, flip);
        if (!sprites_[sprite].contains(size) && !kept)
            spriteRasters_.Ask(sprite,
                               quick ? QuickRasterSize(size, static_cast<int>(dst.w), static_cast<int>(dst.h))
                                     : size);
        return;
    }
    StretchedCopies& copies = stretched_[sprite][size];
    const engine::Vec2 pivot{dst.x + dst.w / 2, dst.y + dst.h / 2};
    ReplaceQuickCopy(sprite, size, copies, dst);
    // A kept copy needs no raster: that may have gone.
    if (CachedTexture* copy = KeptCopy(copies, dst, rotationDegrees, flip)) {
        DrawCopy(*copy, dst, rotationDegrees, flip, tint);
        return;
    }
    if (DrawQuickScreenful(sprite, size, copies, dst, rotationDegrees, flip, tint)) return;
    if (CachedTexture* copy = CopyOfScreenful(sprite, size, copies, dst, rotationDegrees, flip)) {
        DrawCopy(*copy, dst, rotationDegrees, flip, tint);
        return;
    }
    if (CachedTexture* copy = FirstFrameCopy(sprite, size, copies, dst, rotationDegrees, flip)) {
        DrawCopy(*copy, dst, rotationDegrees, flip, tint);
        return;
    }
    if (CachedTexture* copy = QuickFirstCopy(sprite, size, copies, dst, rotationDegrees, flip)) {
        DrawCopy(*copy, dst, rotationDegrees, flip, tint);
        return;
    }
    if (CachedTexture* copy = CopyOfPanel(sprite, size, copies, dst, rotationDegrees, flip)) {
        DrawCopy(*copy, dst, rotationDegrees, flip, tint);
        return;
    }
    const std::pair drawnSize{static_cast<int>(dst.w), static_cast<int>(dst.h)};
    const bool copied = copies.contains(drawnSize);
    CachedTexture& raster = Raster(sprite, size);
    ApplyClear();
    Copy(raster, &copies, dst, rotationDegrees, pivot, flip, tint);
    if (frame_ == 0 && !copied && copies.contains(drawnSize))
        copiesToKeep_.push_back({sprite, size, drawnSize.first, drawnSize.second});
}

// The first frame draws an untinted screenful with no kept copy from its quick raster, in the screen's own
// format, which SDL stretches straight onto the screen: no screenful's copy is made for that one frame. The
// full copy is asked for and replaces it at the next frame drawn (ReplaceQuickCopy).
bool SdlRenderBackend::DrawQuickScreenful(const std::string& sprite, int size, StretchedCopies& copies,
                                          const engine::PixelRect& dst, float rotationDegrees, int flip,
                                          engine::Color tint) {
    const DrawnSize drawn{static_cast<int>(dst.w), static_cast<int>(dst.h)};
    const bool untinted =
        ToByte(tint.r) == 255 && ToByte(tint.g) == 255 && ToByte(tint.b) == 255 && ToByte(tint.a) == 255;
    if (!untinted || drawn.width * drawn.height < kLargeTexturePixels ||
        !DrawnQuickly(sprite, size, dst, rotationDegrees, flip) ||
        spriteRasters_.HasCopy(sprite, size, drawn))
        return false;
    const SharedSurface raster =
        spriteRasters_.Take(sprite, QuickRasterSize(size, drawn.width, drawn.height), false);
    const Uint32 screen = SDL_GetWindowPixelFormat(SDL_RenderGetWindow(renderer_));
    const SdlPtr<SDL_Surface> inScreenFormat(SDL_ConvertSurfaceFormat(raster.get(), screen, 0));
    if (!inScreenFormat) return false;
    CachedTexture quick = MakeTexture(*inScreenFormat, spriteRasters_.Load(sprite));
    SDL_SetTextureBlendMode(quick.texture.get(), SDL_BLENDMODE_NONE);
    if (CoversTheScreen(dst, rotationDegrees, flip)) pendingClear_.reset();
    ApplyClear();
    const SDL_FRect rect{dst.x, dst.y, dst.w, dst.h};
    SDL_RenderCopyF(renderer_, quick.texture.get(), nullptr, &rect);
    spriteRasters_.AskStretched(sprite, size, drawn);
    quickCopies_.push_back({sprite, size, drawn});
    copies.insert_or_assign(std::pair{drawn.width, drawn.height}, std::move(quick));
    return true;
}

void SdlRenderBackend::FillRect(const engine::PixelRect& dst, float rotationDegrees, engine::Color color) {
    if (color.a <= 0 || rehearsing_) return;
    ApplyClear();
    const engine::Vec2 pivot{dst.x + dst.w / 2, dst.y + dst.h / 2};
    if (software_ && rotationDegrees == 0 && dst.w >= 1 && dst.h >= 1 && WithinClip(dst)) {
        if (OutsideView(dst, rotationDegrees, pivot)) return;
        // A stretched white pixel is white throughout, and SDL fills with the same sums as it blends a tinted
        // copy.
        SDL_SetRenderDrawColor(renderer_, ToByte(color.r), ToByte(color.g), ToByte(color.b), ToByte(color.a));
        SDL_SetRenderDrawBlendMode(renderer_,
                                   ToByte(color.a) == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        const SDL_FRect rect{dst.x, dst.y, dst.w, dst.h};
        SDL_RenderFillRectF(renderer_, &rect);
        return;
    }
    Copy(white_, nullptr, dst, rotationDegrees, pivot, SDL_FLIP_NONE, color);
}

void SdlRenderBackend::DrawText(const std::string& text, float pixelSize, const engine::PixelRect& box,
                                float rotationDegrees, engine::TextAlign align, engine::Color color) {
    const int size = FontPixels(pixelSize);
    if (text.empty() || size < 1 || color.a <= 0 || rehearsing_) return;
    const int wrapWidth = std::max(0, static_cast<int>(box.w));
    CachedTexture& rendered = TextTexture(text, size, wrapWidth, align);
    if (!rendered.texture) return;
    ApplyClear();
    const auto width = static_cast<float>(rendered.width);
    const auto height = static_cast<float>(rendered.height);
    const engine::PixelRect dst{AlignedX(box, width, align), box.y + (box.h - height) / 2, width, height};
    Copy(rendered, nullptr, dst, rotationDegrees, {box.x + box.w / 2, box.y + box.h / 2}, SDL_FLIP_NONE,
         color);
}

engine::Vec2 SdlRenderBackend::MeasureText(const std::string& text, float pixelSize) {
    const int size = FontPixels(pixelSize);
    if (text.empty() || size < 1) return {};
    TTF_Font& font = Font(size);
    int widest = 0;
    int lines = 0;
    for (std::size_t start = 0; start <= text.size(); ++lines) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        const std::string line = text.substr(start, end - start);
        int w = 0;
        int h = 0;
        if (!line.empty() && TTF_SizeUTF8(&font, line.c_str(), &w, &h) == 0) widest = std::max(widest, w);
        start = end + 1;
    }
    // As SDL_ttf stacks wrapped lines.
    const int height = TTF_FontHeight(&font) + (lines - 1) * TTF_FontLineSkip(&font);
    return {static_cast<float>(widest), static_cast<float>(height)};
}

void SdlRenderBackend::PushClip(const engine::PixelRect& rect) {
    engine::PixelRect clip = rect;
    if (!clips_.empty()) {
        const engine::PixelRect& outer = clips_.back();
        const float left = std::max(clip.x, outer.x);
        const float top = std::max(clip.y, outer.y);
        const float right = std::min(clip.x + clip.w, outer.x + outer.w);
        const float bottom = std::min(clip.y + clip.h, outer.y + outer.h);
        clip = {left, top, std::max(0.0f, right - left), std::max(0.0f, bottom - top)};
    }
    clips_.push_back(clip);
    ApplyClip();
}

void SdlRenderBackend::PopClip() {
    if (!clips_.empty()) clips_.pop_back();
    ApplyClip();
}

void SdlRenderBackend::ApplyClip() {
    if (clips_.empty()) {
        SDL_RenderSetClipRect(renderer_, nullptr);
        return;
    }
    const engine::PixelRect& c = clips_.back();
    if (c.w <= 0 || c.h <= 0) {
        // SDL turns clipping off for an empty rectangle; one outside the screen hides everything instead.
        const SDL_Rect offscreen{-2, -2, 1, 1};
        SDL_RenderSetClipRect(renderer_, &offscreen);
        return;
    }
    const SDL_Rect rect = WholePixels(c);
    SDL_RenderSetClipRect(renderer_, &rect);
}

// Whether the clip, if there is one, leaves dst whole, as SDL rounds both. SDL cuts a copy to the clip
// before it stretches it, and so samples a cut copy otherwise than a whole one.
bool SdlRenderBackend::WithinClip(const engine::PixelRect& dst) const {
    if (clips_.empty()) return true;
    const SDL_Rect clip = WholePixels(clips_.back());
    const SDL_Rect drawn{static_cast<int>(dst.x), static_cast<int>(dst.y), static_cast<int>(dst.w),
                         static_cast<int>(dst.h)};
    return drawn.x >= clip.x && drawn.y >= clip.y && drawn.x + drawn.w <= clip.x + clip.w &&
           drawn.y + drawn.h <= clip.y + clip.h;
}

void SdlRenderBackend::Present() {
    ApplyClear();
    spriteRasters_.ForgetUntaken();
    SDL_RenderPresent(renderer_);
    // The first frame's are written when the sprite checks finish, so its showing waits for nothing more.
    if (frame_ > 0) KeepNewCopies();
    DropPassingCopies();
    ++frame_;
    EvictUnused();
    DropQuickCopiesGone();
}

// A copy drawn in one frame only was at a size a tween passed through: it goes at once, so a tween holds no
// more memory than SDL's own stretching would.
void SdlRenderBackend::DropPassingCopies() {
    const auto passed = [this](const auto& entry) {
        return entry.second.madeFrame == entry.second.lastUsedFrame && entry.second.lastUsedFrame < frame_;
    };
    for (auto& [name, bySize] : stretched_) {
        for (auto& [size, copies] : bySize)
            std::erase_if(copies, passed);
    }
}

void SdlRenderBackend::CheckSprite(const std::string& sprite) {
    spriteRasters_.Check(sprite);
}

void SdlRenderBackend::FinishSpriteChecks() {
    spriteRasters_.FinishChecks();
    KeepNewCopies();
}

void SdlRenderBackend::AllowQuickFirstFrame() {
    quickFirstFrame_ = true;
}

void SdlRenderBackend::Rehearse(const std::function<void()>& drawFrame) {
    rehearsing_ = true;
    try {
        drawFrame();
    } catch (...) {
        rehearsing_ = false;
        throw;
    }
    rehearsing_ = false;
}

void SdlRenderBackend::KeepRastersIn(std::filesystem::path folder) {
    spriteRasters_.KeepIn(std::move(folder));
}

bool SdlRenderBackend::SaveScreenshot(const std::filesystem::path& path) {
    ApplyClear();
    const engine::Vec2 size = OutputSize();
    // RGB: the screen has no transparency, whatever the drawing left in the alpha channel.
    SdlPtr<SDL_Surface> shot(SDL_CreateRGBSurfaceWithFormat(
        0, static_cast<int>(size.x), static_cast<int>(size.y), 24, SDL_PIXELFORMAT_RGB24));
    const bool saved =
        shot &&
        SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGB24, shot->pixels, shot->pitch) == 0 &&
        IMG_SavePNG(shot.get(), path.string().c_str()) == 0;
    if (!saved) engine::Warn("screenshot " + path.string() + ": cannot save: " + SDL_GetError());
    return saved;
}

int SdlRenderBackend::RasterSize(float drawnPixels) {
    if (drawnPixels <= kMinRaster) return static_cast<int>(kMinRaster);
    const float steps = std::ceil(std::log(drawnPixels / kMinRaster) / std::log(kRasterStep));
    const float size = std::ceil(kMinRaster * std::pow(kRasterStep, steps));
    return std::min(static_cast<int>(size), kMaxRaster);
}

SdlRenderBackend::CachedTexture& SdlRenderBackend::Raster(const std::string& sprite, int size) {
    Rasters& rasters = sprites_[sprite];
    auto found = rasters.find(size);
    if (found == rasters.end()) {
        const SharedSurface surface = spriteRasters_.Take(sprite, size);
        found = rasters.emplace(size, MakeTexture(*surface, spriteRasters_.Load(sprite))).first;
    }
    return found->second;
}

_TTF_Font& SdlRenderBackend::Font(int pixelSize) {
    auto found = fonts_.find(pixelSize);
    if (found == fonts_.end()) {
        SdlPtr<_TTF_Font> font(TTF_OpenFont(fontFile_.string().c_str(), pixelSize));
        if (!font) FailToLoad(fontFile_, TTF_GetError());
        found = fonts_.emplace(pixelSize, std::move(font)).first;
    }
    return *found->second;
}

SdlRenderBackend::CachedTexture& SdlRenderBackend::TextTexture(const std::string& text, int pixelSize,
                                                               int wrapWidth, engine::TextAlign align) {
    const TextKey key{text, pixelSize, wrapWidth, align};
    auto found = texts_.find(key);
    if (found == texts_.end()) {
        // The first frame's texts are kept in the raster cache: a later launch draws them with no font work.
        const std::vector<char> cacheKey = frame_ == 0 ? TextCacheKey(key) : std::vector<char>{};
        SharedSurface surface = cacheKey.empty() ? nullptr : KeptText(cacheKey, pixelSize);
        if (!surface) {
            surface = RenderText(text, pixelSize, wrapWidth, align);
            if (surface && !cacheKey.empty() && surface->format->format == kTextFormat)
                spriteRasters_.KeepLater(cacheKey, pixelSize, surface);
        }
        CachedTexture rendered;
        if (surface) rendered = MakeTexture(*surface, fontFile_);
        found = texts_.emplace(key, std::move(rendered)).first;
    }
    found->second.lastUsedFrame = frame_;
    return found->second;
}

// White text as SDL_ttf renders it, or null (said once: the empty entry stays).
SharedSurface SdlRenderBackend::RenderText(const std::string& text, int pixelSize, int wrapWidth,
                                           engine::TextAlign align) {
    TTF_Font& font = Font(pixelSize);
    TTF_SetFontWrappedAlign(&font, WrappedAlign(align));
    // SDL_ttf also breaks a line that fits when a '\n' follows it: text that fits breaks at its own line ends
    // only.
    const bool fits = MeasureText(text, static_cast<float>(pixelSize)).x <= static_cast<float>(wrapWidth);
    SharedSurface surface(
        TTF_RenderUTF8_Blended_Wrapped(&font, text.c_str(), {255, 255, 255, 255}, fits ? 0 : wrapWidth),
        SDL_FreeSurface);
    if (!surface) engine::Warn("text \"" + text + "\": cannot draw: " + TTF_GetError());
    return surface;
}

// What names a text's pixels in the raster cache: the text, how it is laid out, and the font file as it is
// now (a new version of the font is another key).
std::vector<char> SdlRenderBackend::TextCacheKey(const TextKey& key) const {
    const auto& [text, pixelSize, wrapWidth, align] = key;
    std::error_code error;
    const auto fontBytes = std::filesystem::file_size(fontFile_, error);
    const auto fontTime = std::filesystem::last_write_time(fontFile_, error).time_since_epoch().count();
    if (error) return {};
    const std::string described = "text\n" + fontFile_.string() + "\n" + std::to_string(fontBytes) + "\n" +
                                  std::to_string(fontTime) + "\n" + std::to_string(wrapWidth) + "\n" +
                                  std::to_string(static_cast<int>(align)) + "\n" + text;
    return {described.begin(), described.end()};
}

// A text kept by an earlier launch, in the format SDL_ttf renders, so it is drawn as a rendered one is.
SharedSurface SdlRenderBackend::KeptText(const std::vector<char>& cacheKey, int pixelSize) {
    const SharedSurface kept = spriteRasters_.LoadKept(cacheKey, pixelSize);
    if (!kept) return nullptr;
    return SharedSurface(SDL_ConvertSurfaceFormat(kept.get(), kTextFormat, 0), SDL_FreeSurface);
}

SdlRenderBackend::CachedTexture SdlRenderBackend::MakeTexture(SDL_Surface& surface,
                                                              const std::filesystem::path& source) {
    CachedTexture made;
    made.texture.reset(SDL_CreateTextureFromSurface(renderer_, &surface));
    if (!made.texture) FailToLoad(source, std::string("cannot make a texture: ") + SDL_GetError());
    SDL_SetTextureBlendMode(made.texture.get(), SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(made.texture.get(), SDL_ScaleModeLinear);
    made.width = surface.w;
    made.height = surface.h;
    made.lastUsedFrame = frame_;
    return made;
}

void SdlRenderBackend::EvictUnused() {
    const bool small = frame_ % kEvictEveryFrames == 0;
    bool bigGone = false;
    const auto stale = [this, small, &bigGone](const CachedTexture& texture, bool copied) {
        const long long unused = frame_ - texture.lastUsedFrame;
        const int pixels = texture.width * texture.height;
        if (pixels < kMidTexturePixels && !copied) return small && unused > kEvictAfterFrames;
        const long long kept = pixels >= kLargeTexturePixels ? kEvictLargeAfterFrames
                               : copied                      ? kEvictCopiedAfterFrames
                                                             : kEvictMidAfterFrames;
        bigGone = bigGone || unused > kept;
        return unused > kept;
    };
    const auto staleCopy = [&stale](const auto& entry) { return stale(entry.second, false); };
    std::erase_if(texts_, staleCopy);
    for (auto& [name, rasters] : sprites_) {
        const auto& bySize = stretched_[name];
        std::erase_if(rasters, [&](const auto& entry) {
            const auto copies = bySize.find(entry.first);
            return stale(entry.second, copies != bySize.end() && !copies->second.empty());
        });
    }
    for (auto& [name, bySize] : stretched_) {
        for (auto& [size, copies] : bySize)
            std::erase_if(copies, staleCopy);
    }
    // glibc keeps freed blocks for the next ones; the big ones are given back, or they stay resident.
    if (bigGone) malloc_trim(0);
}

} // namespace platform
