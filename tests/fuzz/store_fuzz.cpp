// Any bytes as the store file: opening it never crashes, every key it yields reads as its kind, the game's
// checked reads of its fixed keys give values it can play with, and the store takes a write and reads it
// back.

#include "engine/store/KeyValueStore.h"
#include "game/StoredSettings.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <unistd.h>
#include <variant>

namespace {

// The game's checked reads of its fixed keys give values it can play with, whatever the file holds.
void ReadFixedKeys(const engine::KeyValueStore& store) {
    namespace stored = skyhop::stored;
    const int mode = stored::OperationMode(store);
    const bool playable = stored::CoinNumber(store) >= 0 && stored::BestScore(store) >= 0 &&
                          (mode == 101 || mode == 110 || mode == 111) && stored::FirstGame(store) >= 0 &&
                          stored::FirstGame(store) <= 1 && stored::SliderForceValue(store) >= 2 &&
                          stored::SliderForceValue(store) <= 5 && stored::MusicIsOpen(store) >= 0 &&
                          stored::MusicIsOpen(store) <= 1 && stored::AudioIsOpen(store) >= 0 &&
                          stored::AudioIsOpen(store) <= 1 && stored::PlayerIndex(store) >= 0 &&
                          stored::PlayerIndex(store) < 6;
    if (!playable) std::abort();
}

const std::filesystem::path& Folder() {
    static const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("skyhop-fuzz-store-" + std::to_string(getpid()));
    return folder;
}

void ReadEveryKey(const engine::KeyValueStore& store) {
    for (const auto& [key, value] : store.AllEntries()) {
        if (!store.HasKey(key)) std::abort();
        if (const int* number = std::get_if<int>(&value)) {
            if (store.GetInt(key, *number ^ 1) != *number) std::abort();
        } else if (store.GetString(key, "absent") != std::get<std::string>(value)) {
            std::abort();
        }
    }
    ReadFixedKeys(store);
    store.FileContents(); // what the report shows
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    std::cerr.rdbuf(nullptr); // the store's log lines, not the sanitizers' reports
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::filesystem::path& folder = Folder();
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const std::filesystem::path file = folder / "prefs.sqlite3";
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    {
        engine::KeyValueStore store(file);
        ReadEveryKey(store);
        store.SetInt("CoinNumber", 7);
        if (store.GetInt("CoinNumber", 0) != 7) std::abort();
    }
    std::filesystem::remove_all(folder);
    return 0;
}
