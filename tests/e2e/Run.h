#pragma once

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace e2e {

// A fresh folder under the system's temp folder, removed when the test ends.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& Path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

struct RunResult {
    int exitCode = -1;
    std::string output; // standard output and error together
};

// Runs the skyhop binary with these arguments (and extra environment assignments), waiting for it to end.
RunResult RunSkyhop(const std::vector<std::string>& args, const std::vector<std::string>& environment = {});

void WriteFile(const std::filesystem::path& file, const std::string& text);
std::string ReadFile(const std::filesystem::path& file);
nlohmann::json ReadJson(const std::filesystem::path& file);

struct Rgb {
    int r = 0;
    int g = 0;
    int b = 0;
};

// The colour of one pixel of a PNG file.
Rgb PixelAt(const std::filesystem::path& png, int x, int y);

} // namespace e2e
