#pragma once

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace app {

// What a run looked like at exit, written as JSON for tests and automation.
struct Report {
    // Why the run ended: "until", "quit", "script error", "window closed" or "invariant".
    std::string exit = "until";
    long frames = 0;
    double seconds = 0;
    std::string state = "Game"; // "Game", "Pause" or "Over"
    int score = 0;
    int best = 0;
    int runCoins = 0;
    int coins = 0;
    int runs = 0;
    float cameraY = 0;
    float heroX = 0;
    float heroY = 0;
    bool heroAlive = false;
    std::vector<std::string> visibleWindows;
    nlohmann::json store = nlohmann::json::object(); // every stored key with its value

    nlohmann::json ToJson() const;
};

// Writes the report; false (after one log line) when the file cannot be written.
bool WriteReport(const Report& report, const std::filesystem::path& file);

} // namespace app
