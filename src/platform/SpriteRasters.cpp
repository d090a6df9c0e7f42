/*
 * Turns sprite names into surfaces, taking each raster from the cache or making it from the SVG
 * bytes that Read keeps per name. Jobs for the workers capture their own copies of the File and
 * the cache pointer and touch no member. Results come back through futures: Ask pairs with Take,
 * AskStretched with TakeStretched, Check with FinishChecks. The maps and flags have no lock, so
 * the public methods belong to one thread. WhenFree holds back work until FinishChecks, while Ask
 * goes straight to the workers.
 */
#include "platform/SpriteRasters.h"

#include "platform/AssetPaths.h"

#include <SDL.h>
#include <SDL_image.h>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <exception>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

// Check looks up and stores its proof at this one size, so an entry found at 16 means an earlier
// rasterising succeeded.
constexpr int kCheckRaster = 16;

using Priority = RasterWorkers::Priority;

[[noreturn]] void FailToLoad(const std::filesystem::path& file, const std::string& reason) {
    throw AssetError(file.string() + ": cannot load: " + reason);
}

// Read whole with a few calls: a launch reads every sprite's file before its first frame.
std::vector<char> ReadFile(const std::filesystem::path& file) {
    const int descriptor = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0) FailToLoad(file, std::strerror(errno));
    struct stat status {};
    std::vector<char> contents;
    // A directory can be opened read-only too, so the type is tested before st_size is believed.
    bool read = ::fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode);
    if (read) {
        contents.resize(static_cast<std::size_t>(status.st_size));
        std::size_t got = 0;
        // One read may return less than asked: of 5000 bytes a first call may give 3000, and the
        // next then asks for 2000 at offset 3000. A result of 0 or -1 ends the loop as a failure,
        // so a file that shrank meanwhile is never passed on half read.
        while (read && got < contents.size()) {
            const ssize_t part = ::read(descriptor, contents.data() + got, contents.size() - got);
            read = part > 0;
            if (read) got += static_cast<std::size_t>(part);
        }
    }
    // Saved before close, which may overwrite errno.
    const int error = errno;
    ::close(descriptor);
    if (!read) FailToLoad(file, S_ISREG(status.st_mode) ? std::strerror(error) : "not a file");
    // An empty file skips the loop with read still true, so it needs a test of its own.
    if (contents.empty()) FailToLoad(file, "the file is empty");
    return contents;
}

// SDL_image leaks a little on every file it fails to parse; this turns most bad files away before it.
bool LooksLikeSvg(const std::vector<char>& contents) {
    SDL_RWops* stream = SDL_RWFromConstMem(contents.data(), static_cast<int>(contents.size()));
    if (stream == nullptr) return false;
    const bool svg = IMG_isSVG(stream) != 0;
    SDL_RWclose(stream);
    return svg;
}

// Runs on any thread: the stream and the error text (SDL keeps it per thread) are this call's own.
SharedSurface Rasterise(const std::vector<char>& svg, int size, const std::filesystem::path& file) {
    SDL_RWops* stream = SDL_RWFromConstMem(svg.data(), static_cast<int>(svg.size()));
    if (stream == nullptr) FailToLoad(file, SDL_GetError());
    // Fits the image into size x size, keeping its aspect: its larger side becomes size.
    SdlPtr<SDL_Surface> surface(IMG_LoadSizedSVG_RW(stream, size, size));
    // The loader leaves the stream open, so it is closed here before the test, on success and
    // failure alike.
    SDL_RWclose(stream);
    if (!surface) FailToLoad(file, IMG_GetError());
    return surface;
}

// The kept raster, or a new one, fresh, for the caller to write to the cache.
template <class Made>
Made LoadOrRasterise(const RasterCache& cache, const std::vector<char>& svg, int size,
                     const std::filesystem::path& file) {
    // Made is a template parameter because SpriteRasters::Made is private and this is a free
    // function; the members that call it supply the type.
    if (SharedSurface kept = cache.Load(svg, size)) return {std::move(kept), false};
    return {Rasterise(svg, size, file), true};
}

// The raster stretched to drawn's size as SDL's software renderer stretches a texture into a render target:
// linear, without blending.
SharedSurface Stretch(SDL_Surface& raster, DrawnSize drawn, const std::filesystem::path& file) {
    // The copy takes the raster's own pixel format, because SDL's linear stretch refuses surfaces
    // whose formats differ.
    SharedSurface copy(
        SDL_CreateRGBSurfaceWithFormat(0, drawn.width, drawn.height, 32, raster.format->format),
        SDL_FreeSurface);
    if (!copy || SDL_SoftStretchLinear(&raster, nullptr, copy.get(), nullptr) != 0)
        FailToLoad(file, SDL_GetError());
    return copy;
}

} // namespace

SpriteRasters::SpriteRasters() : cache_(std::make_shared<RasterCache>()) {
    workers_.emplace();
}

SpriteRasters::~SpriteRasters() {
    // Held jobs are queued even if FinishChecks never ran, so their cache writes are not lost.
    // Pruning comes after the workers are gone, when no job can still be using the cache.
    for (HeldJob& held : held_)
        workers_->Queue(std::move(held.job), held.priority);
    workers_.reset();
    if (drew_) cache_->PruneUnused();
}

void SpriteRasters::KeepIn(std::filesystem::path folder) {
    // Jobs queued or held earlier keep the previous cache alive through their own pointer and go
    // on writing to that one.
    cache_ = std::make_shared<RasterCache>(std::move(folder));
}

const std::filesystem::path& SpriteRasters::Load(const std::string& name) {
    return Read(name).path;
}

const SpriteRasters::File& SpriteRasters::Read(const std::string& name) {
    // The reference handed out stays valid while other names are added, since std::map does not
    // move its elements. A failed read throws before the emplace, so a bad name is not remembered
    // and the next call tries the disk again.
    if (const auto found = files_.find(name); found != files_.end()) return found->second;
    if (folder_.empty()) folder_ = AssetRoot() / "sprites";
    File file;
    file.path = folder_ / (name + ".svg");
    std::vector<char> svg = ReadFile(file.path);
    if (!LooksLikeSvg(svg)) FailToLoad(file.path, "not an SVG image");
    // Shared and const: a job that copies the File copies a pointer rather than the bytes, and
    // several threads can read them at once.
    file.svg = std::make_shared<const std::vector<char>>(std::move(svg));
    return files_.emplace(name, std::move(file)).first->second;
}

void SpriteRasters::Check(const std::string& name) {
    const File& file = Read(name);
    // A promise can only be moved, while std::function needs a copyable callable, hence the shared
    // pointer.
    auto done = std::make_shared<std::promise<void>>();
    checks_.push_back(done->get_future());
    // Even the look in the cache waits: a launch checks every sprite, and its first frame needs few.
    WhenFree([done, file, cache = cache_] {
        if (cache->Has(*file.svg, kCheckRaster)) {
            done->set_value();
            return;
        }
        SharedSurface proof;
        try {
            proof = Rasterise(*file.svg, kCheckRaster, file.path);
            // Set before the cache write, so FinishChecks waits for the proof alone.
            done->set_value();
        } catch (...) {
            done->set_exception(std::current_exception());
            return;
        }
        cache->Store(*file.svg, kCheckRaster, *proof);
    });
}

void SpriteRasters::WhenFree(std::function<void()> job, Priority priority) {
    if (holding_)
        held_.push_back({std::move(job), priority});
    else
        workers_->Queue(std::move(job), priority);
}

void SpriteRasters::StoreLater(const File& file, int size, SharedSurface surface) {
    WhenFree([surface = std::move(surface), file, size, cache = cache_] {
        cache->Store(*file.svg, size, *surface);
    });
}

void SpriteRasters::FinishChecks() {
    holding_ = false;
    for (HeldJob& held : held_)
        workers_->Queue(std::move(held.job), held.priority);
    held_.clear();
    // Moved out first because get rethrows a failed check: the remaining futures are then dropped
    // with the local vector, and a later call does not meet them again. Failures surface in the
    // order of the Check calls, not in the order the jobs ended.
    std::vector<std::future<void>> checks = std::move(checks_);
    checks_.clear();
    for (std::future<void>& check : checks)
        check.get();
}

void SpriteRasters::Ask(const std::string& name, int size) {
    const File& file = Read(name);
    const auto key = std::make_pair(name, size);
    // A repeated request shares the one pending; once Take has removed it, the same name and size
    // can be asked for anew.
    if (asked_.contains(key)) return;
    auto made = std::make_shared<std::promise<Made>>();
    asked_.emplace(key, made->get_future());
    workers_->Queue(
        [made, file, size, cache = cache_] {
            try {
                made->set_value(LoadOrRasterise<Made>(*cache, *file.svg, size, file.path));
            } catch (...) {
                // A failure is carried to Take, which rethrows it on the caller's thread.
                made->set_exception(std::current_exception());
            }
        },
        Priority::ForThisFrame);
}

SharedSurface SpriteRasters::Take(const std::string& name, int size, bool keep) {
    drew_ = true;
    const File& file = Read(name);
    Made made;
    if (const auto found = asked_.find({name, size}); found != asked_.end()) {
        // Taken out of the map before get, which may throw; either way the key is free for another
        // try.
        std::future<Made> asked = std::move(found->second);
        asked_.erase(found);
        made = asked.get();
    } else {
        // Nobody asked ahead, so the raster is loaded or made on the calling thread.
        made = LoadOrRasterise<Made>(*cache_, *file.svg, size, file.path);
    }
    // A raster that came from the cache is not fresh and is not written back.
    if (made.fresh && keep) StoreLater(file, size, made.surface);
    return made.surface;
}

bool SpriteRasters::HasCopy(const std::string& name, int size, DrawnSize drawn) {
    return cache_->Has(*Read(name).svg, size, drawn);
}

bool SpriteRasters::LoadCopyInto(const std::string& name, int size, DrawnSize drawn, void* pixels,
                                 int pitch) {
    drew_ = true;
    return cache_->LoadInto(*Read(name).svg, size, drawn, pixels, pitch);
}

void SpriteRasters::KeepRaster(const std::string& name, int size, SharedSurface raster) {
    const File& file = Read(name);
    // The cache is consulted now, on the caller's thread; only the write is put off.
    if (!cache_->Has(*file.svg, size)) StoreLater(file, size, std::move(raster));
}

void SpriteRasters::KeepCopy(const std::string& name, int size, DrawnSize drawn, const SDL_Surface& copy) {
    cache_->Store(*Read(name).svg, size, copy, drawn);
}

void SpriteRasters::KeepCopyRows(const std::string& name, int size, DrawnSize drawn, std::uint32_t format,
                                 const RasterCache::RowWriter& writeRows) {
    cache_->StoreRows(*Read(name).svg, size, drawn, drawn.width, drawn.height, format, writeRows);
}

bool SpriteRasters::LoadCopyBands(const std::string& name, int size, DrawnSize drawn,
                                  const RasterCache::BandReader& take) {
    drew_ = true;
    return cache_->LoadBands(*Read(name).svg, size, drawn, take);
}

SharedSurface SpriteRasters::LoadKept(const std::vector<char>& key, int size) {
    drew_ = true;
    return cache_->Load(key, size);
}

void SpriteRasters::KeepLater(std::vector<char> key, int size, SharedSurface surface) {
    // The key's bytes stand where a sprite's SVG bytes would, and the job owns them until the
    // write is done.
    WhenFree([key = std::move(key), size, surface = std::move(surface), cache = cache_] {
        cache->Store(key, size, *surface);
    });
}

void SpriteRasters::ForgetUntaken() {
    // Jobs already queued still run; their results go unread.
    asked_.clear();
}

SpriteRasters::StretchedKey SpriteRasters::KeyOf(const std::string& name, int size, DrawnSize drawn) {
    return {name, size, drawn.width, drawn.height};
}

void SpriteRasters::AskStretched(const std::string& name, int size, DrawnSize drawn) {
    const File& file = Read(name);
    auto made = std::make_shared<std::promise<SharedSurface>>();
    // Unlike Ask, a repeated request replaces the earlier future and queues a second job.
    stretched_.insert_or_assign(KeyOf(name, size, drawn), made->get_future());
    WhenFree(
        [made, file, size, drawn, cache = cache_] {
            SharedSurface copy;
            try {
                // The temporary Made lives to the end of this statement, so its surface outlasts
                // the stretch that reads it.
                copy = Stretch(*LoadOrRasterise<Made>(*cache, *file.svg, size, file.path).surface, drawn,
                               file.path);
            } catch (...) {
                made->set_exception(std::current_exception());
                return;
            }
            // Handed over before the cache write, so a waiting frame is not delayed by it.
            made->set_value(copy);
            cache->Store(*file.svg, size, *copy, drawn);
        },
        Priority::ForThisFrame); // the next frame drawn wants it
}

bool SpriteRasters::StretchedReady(const std::string& name, int size, DrawnSize drawn) const {
    const auto found = stretched_.find(KeyOf(name, size, drawn));
    // A zero wait only polls. A failed job counts as ready too, and TakeStretched then throws its
    // error.
    return found != stretched_.end() &&
           found->second.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

SharedSurface SpriteRasters::TakeStretched(const std::string& name, int size, DrawnSize drawn) {
    const auto found = stretched_.find(KeyOf(name, size, drawn));
    if (found == stretched_.end()) return nullptr;
    // While work is held the job has not been queued, and get would wait forever. FinishChecks may
    // throw a failed check's error here, in which case the request stays in the map.
    if (holding_) FinishChecks();
    std::future<SharedSurface> asked = std::move(found->second);
    stretched_.erase(found);
    return asked.get();
}

void SpriteRasters::ForgetStretched(const std::string& name, int size, DrawnSize drawn) {
    stretched_.erase(KeyOf(name, size, drawn));
}

} // namespace platform
