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

// Runs a program with these arguments (and extra environment assignments), waiting for it to end; in the
// folder workingDir when one is given.
RunResult RunProgram(const std::filesystem::path& program, const std::vector<std::string>& args,
                     const std::vector<std::string>& environment = {},
                     const std::filesystem::path& workingDir = {});

// Runs the built skyhop binary with --verbose, so the output holds its log lines too, as RunProgram does.
RunResult RunSkyhop(const std::vector<std::string>& args, const std::vector<std::string>& environment = {});

void WriteFile(const std::filesystem::path& file, const std::string& text);
// A store as the game writes it, holding these rows (an SQL VALUES list), its folder made if need be.
void MakeStore(const std::filesystem::path& file, const std::string& rows);
std::string ReadFile(const std::filesystem::path& file);
nlohmann::json ReadJson(const std::filesystem::path& file);
// Whether a report lists the window among its visible_windows.
bool Shows(const nlohmann::json& report, const std::string& window);

struct Rgb {
    int r = 0;
    int g = 0;
    int b = 0;
};

// A PNG file's pixels, read once.
class Picture {
public:
    explicit Picture(const std::filesystem::path& png);
    // The colour of one pixel; throws std::runtime_error outside the picture.
    Rgb At(int x, int y) const;

private:
    std::filesystem::path file_;
    int width_ = 0;
    int height_ = 0;
    std::vector<Rgb> pixels_; // row by row from the top left
};

} // namespace e2e
