/*
 * Helpers for tests that run a program from outside and look at what it leaves behind. A test
 * makes a TempDir, may put a store or other files in it, runs the program through the shell, and
 * then examines the exit code, the output, a JSON report or a PNG picture. Most failures to
 * prepare or read something are thrown as exceptions, so a test stops there.
 */
#include "Run.h"

#include <SDL.h>
#include <SDL_image.h>
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <random>
#include <sqlite3.h>
#include <sstream>
#include <stdexcept>
#include <sys/wait.h>

namespace e2e {
namespace {

// Makes one shell word of any text. Inside single quotes only the quote itself is special, so it
// closes the string, adds an escaped quote and opens it again: it's becomes 'it'\''s'.
std::string Quote(const std::string& text) {
    std::string quoted = "'";
    for (char c : text)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

} // namespace

TempDir::TempDir() {
    std::random_device seed;
    path_ =
        std::filesystem::temp_directory_path() / std::string("skyhop-e2e-").append(std::to_string(seed()));
    std::filesystem::create_directories(path_);
}

TempDir::~TempDir() {
    // The error_code overload reports failure without throwing; an exception leaving a destructor
    // would end the whole test program.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

RunResult RunProgram(const std::filesystem::path& program, const std::vector<std::string>& args,
                     const std::vector<std::string>& environment, const std::filesystem::path& workingDir) {
    std::string command;
    if (!workingDir.empty()) command += "cd " + Quote(workingDir.string()) + " && ";
    // Assignments go in unquoted, since the shell would take a quoted one for a command name; a
    // value with spaces must therefore come already quoted. The line ends up like: cd 'dir' && A=1
    // 'program' 'arg' 2>&1
    for (const std::string& assignment : environment)
        command += assignment + " ";
    command += Quote(program.string());
    for (const std::string& arg : args)
        command.append(" ").append(Quote(arg));
    command += " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) throw std::runtime_error("cannot run " + command);
    RunResult result;
    char buffer[4096];
    // Reads to the end before pclose, so the program cannot block on a full pipe. Lines longer
    // than the buffer arrive in pieces and are joined again.
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr)
        result.output += buffer;
    const int status = pclose(pipe);
    // pclose gives a wait status, not the exit code: on Linux an exit with 2 arrives as 512. A
    // shell ended by a signal has no exit code and gives -1.
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

RunResult RunSkyhop(const std::vector<std::string>& args, const std::vector<std::string>& environment) {
    std::vector<std::string> verbose{"--verbose"};
    verbose.insert(verbose.end(), args.begin(), args.end());
    return RunProgram(SKYHOP_BINARY, verbose, environment);
}

void MakeStore(const std::filesystem::path& file, const std::string& rows) {
    std::filesystem::create_directories(file.parent_path());
    sqlite3* connection = nullptr;
    sqlite3_open(file.c_str(), &connection);
    // In a STRICT table an ANY column keeps each value's type, so 500 stays an integer and '500'
    // stays text. The rows are pasted in as SQL, for example ('CoinNumber', 500). A file that
    // already has a prefs table makes CREATE fail.
    const std::string sql = "PRAGMA journal_mode=WAL; CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, "
                            "value ANY NOT NULL) STRICT; INSERT INTO prefs VALUES " +
                            rows;
    const int result = sqlite3_exec(connection, sql.c_str(), nullptr, nullptr, nullptr);
    // Closed before the result is checked, so the connection is released when this throws as well.
    sqlite3_close(connection);
    if (result != SQLITE_OK) throw std::runtime_error("cannot make " + file.string());
}

void WriteFile(const std::filesystem::path& file, const std::string& text) {
    std::ofstream out(file, std::ios::binary);
    out << text;
}

std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

nlohmann::json ReadJson(const std::filesystem::path& file) {
    // A missing file reads as empty text, which parse refuses with an exception.
    return nlohmann::json::parse(ReadFile(file));
}

bool Shows(const nlohmann::json& report, const std::string& window) {
    // The report must have this key: on a const json, operator[] does not add a missing one, and
    // its behaviour is then undefined.
    const auto& shown = report["visible_windows"];
    return std::find(shown.begin(), shown.end(), window) != shown.end();
}

Picture::Picture(const std::filesystem::path& png) : file_(png) {
    SDL_Surface* loaded = IMG_Load(png.string().c_str());
    if (loaded == nullptr) throw std::runtime_error("cannot read " + png.string() + ": " + IMG_GetError());
    // RGBA32 puts the bytes in the order red, green, blue, alpha on any machine, which the copy
    // below relies on.
    SDL_Surface* rgb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (rgb == nullptr) throw std::runtime_error("cannot convert " + png.string() + ": " + SDL_GetError());
    width_ = rgb->w;
    height_ = rgb->h;
    pixels_.reserve(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_));
    for (int y = 0; y < height_; ++y) {
        // Rows are pitch bytes apart, which can be more than width times 4 because of padding.
        const auto* row = static_cast<const Uint8*>(rgb->pixels) + y * rgb->pitch;
        for (int x = 0; x < width_; ++x) {
            const Uint8* p = row + x * 4;
            pixels_.push_back({p[0], p[1], p[2]});
        }
    }
    SDL_FreeSurface(rgb);
}

Rgb Picture::At(int x, int y) const {
    // Checked on both axes, since an x past the right edge would otherwise land in the next row.
    // In a picture 270 wide, pixel 3,2 is at index 2 * 270 + 3 = 543.
    if (x < 0 || y < 0 || x >= width_ || y >= height_) {
        throw std::runtime_error("no pixel " + std::to_string(x) + "," + std::to_string(y) + " in " +
                                 file_.string());
    }
    return pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
                   static_cast<std::size_t>(x)];
}

} // namespace e2e
