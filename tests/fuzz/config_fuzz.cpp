// Any bytes in place of one set-up file (the first byte picks which; the others are the shipped ones):
// either a ConfigError naming the file, or a set-up whose numbers and derived heights are all finite, whose
// prices and gifts are coins the balance can take, and whose hints each have a clip no longer than a hint shows.

#include "scene/GameConfig.h"
#include "scene/GameConfigFields.h"
#include "scene/HintClips.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <unistd.h>

namespace {

constexpr std::array<const char*, 4> kFiles{"tile_data.json", "heroes.json", "game.json",
                                            scene::kHintClipsFile};
constexpr float kLongestHint = 10; // seconds

struct Folder {
    std::filesystem::path path;
    std::array<std::string, kFiles.size()> shipped;

    ~Folder() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
};

std::string ReadAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void Write(const std::filesystem::path& file, const char* data, std::size_t size) {
    std::ofstream(file, std::ios::binary | std::ios::trunc).write(data, static_cast<std::streamsize>(size));
}

// One folder per fuzzing process, holding the shipped files.
Folder& TheFolder() {
    static Folder folder = [] {
        Folder f;
        f.path = std::filesystem::temp_directory_path() / ("skyhop-fuzz-config-" + std::to_string(getpid()));
        std::filesystem::create_directories(f.path);
        for (std::size_t i = 0; i < kFiles.size(); ++i) {
            f.shipped[i] = ReadAll(std::filesystem::path(SKYHOP_SOURCE_CONFIG) / kFiles[i]);
            Write(f.path / kFiles[i], f.shipped[i].data(), f.shipped[i].size());
        }
        return f;
    }();
    return folder;
}

bool Finite(const skyhop::HeroStats& hero) {
    return std::isfinite(hero.Gravity) && std::isfinite(hero.JumpForce) && std::isfinite(hero.MoveSpeed) &&
           std::isfinite(scene::JumpHeight(hero));
}

void CheckAccepted(const scene::GameConfig& config) {
    for (int index = 0; index < 6; ++index) {
        if (!Finite(scene::HeroAt(config.heroes, index))) std::abort();
    }
    if (!std::isfinite(scene::LargestRise(config.tileData))) std::abort();
    const auto checkCoins = [](const auto& amounts, const scene::config::Bounds& bounds) {
        for (const int amount : amounts) {
            if (!bounds.Holds(static_cast<float>(amount))) std::abort();
        }
    };
    checkCoins(config.playerPrice, scene::config::kPrice);
    checkCoins(config.coinNumber, scene::config::kGift);
}

void CheckAccepted(const scene::HintClips& hints) {
    for (const char* hint : scene::kHintNames) {
        const engine::AnimationClip& clip = hints.clips[hints.IndexOf(hint)];
        if (!(clip.length > 0 && clip.length <= kLongestHint)) std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    std::cerr.rdbuf(nullptr); // the loader's log lines, not the sanitizers' reports
    TheFolder();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    Folder& folder = TheFolder();
    const std::size_t which = data[0] % kFiles.size();
    const std::filesystem::path file = folder.path / kFiles[which];
    Write(file, reinterpret_cast<const char*>(data + 1), size - 1);
    try {
        CheckAccepted(scene::LoadGameValues(folder.path));
        CheckAccepted(scene::LoadHintClips(folder.path));
    } catch (const scene::ConfigError&) {
    }
    Write(file, folder.shipped[which].data(), folder.shipped[which].size());
    return 0;
}
