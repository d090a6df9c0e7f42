// Any bytes as the store file: opening it never crashes, every key it yields reads as its kind, and the store
// it leaves takes a write and reads it back.

#include "engine/store/KeyValueStore.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <unistd.h>
#include <variant>

namespace {

// The keys the game reads at start-up, whatever the file holds.
constexpr const char* kFixedKeys[] = {
    "CoinNumber",    "BestScore",    "OperationMode", "FirstGame",       "SliderForceValue",
    "MusicIsOpen",   "AudioIsOpen",  "PlayerIndex",   "PlayerHaveState", "DevoloperInterfaceReward",
    "lastSignIndex", "SignDataPrefs"};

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
    for (const char* key : kFixedKeys) {
        store.GetInt(key, 0);
        store.GetString(key, "");
    }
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
