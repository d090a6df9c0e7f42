#include "app/Options.h"

#include "platform/DataDir.h"

#include <CLI/CLI.hpp>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <iomanip>
#include <regex>
#include <sstream>
#include <variant>

namespace app {
namespace {

constexpr int kBadInput = 2;

// The size, or the reason it is refused.
std::variant<engine::Vec2, std::string> ParseSize(const std::string& text) {
    static const std::regex kSize(R"(([0-9]{1,9})x([0-9]{1,9}))");
    std::smatch m;
    if (!std::regex_match(text, m, kSize))
        return "--size: expected WxH in pixels, such as 1080x1920, not '" + text + "'";
    const int width = std::stoi(m[1].str());
    const int height = std::stoi(m[2].str());
    const std::string smallest = std::to_string(kSmallestSide) + "x" + std::to_string(kSmallestSide);
    const std::string largest = std::to_string(kLargestSide) + "x" + std::to_string(kLargestSide);
    if (width < kSmallestSide || height < kSmallestSide)
        return "--size: " + text + " is too small; the smallest size is " + smallest;
    if (width > kLargestSide || height > kLargestSide)
        return "--size: " + text + " is too large; the largest size is " + largest;
    return engine::Vec2{static_cast<float>(width), static_cast<float>(height)};
}

std::optional<double> ParseUntil(const std::string& text) {
    double seconds = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), seconds);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    if (!std::isfinite(seconds) || seconds < 0 || seconds > kLongestUntil) return std::nullopt;
    return seconds;
}

// The folder with the home folder written as "~", as the help (and the man page made from it) shows it.
std::string HomeAsTilde(const std::string& folder) {
    const char* home = std::getenv("HOME");
    if (home == nullptr || *home == '\0') return folder;
    const std::string prefix = std::string(home) + "/";
    return folder.starts_with(prefix) ? "~/" + folder.substr(prefix.size()) : folder;
}

std::string DataDirHelp() {
    const std::filesystem::path folder = platform::DefaultDataDir();
    return "The store prefs.sqlite3 lives in --data-dir or, by default, in the per-user data folder" +
           (folder.empty() ? std::string(" (none on this system: progress is kept in memory)")
                           : ": " + HomeAsTilde(folder.string())) +
           "\n(Linux ~/.local/share/SkyHop/SkyHop/, macOS ~/Library/Application Support/SkyHop/SkyHop/, "
           "Windows %APPDATA%\\SkyHop\\SkyHop\\).";
}

std::optional<std::tm> ParseLocalTime(const std::string& text) {
    std::tm tm{};
    std::istringstream in(text);
    in >> std::get_time(&tm, "%Y-%m-%d %H:%M:%S");
    if (in.fail() || in.peek() != EOF) return std::nullopt;
    // Round-trip through mktime to reject dates such as February 30.
    std::tm check = tm;
    check.tm_isdst = -1;
    if (std::mktime(&check) == -1 || check.tm_mday != tm.tm_mday || check.tm_mon != tm.tm_mon)
        return std::nullopt;
    return tm;
}

} // namespace

bool FolderExistsFor(const std::filesystem::path& file) {
    const std::filesystem::path folder = file.parent_path();
    std::error_code error;
    return folder.empty() || std::filesystem::is_directory(folder, error);
}

ParsedOptions ParseOptions(const std::vector<std::string>& args) {
    ParsedOptions result;
    Options& o = result.options;
    CLI::App cli{"SkyHop: a portrait endless jumping game.", "skyhop"};
    std::string size, untilText, now, dataDir, configDir, script, logFile, reportFile, screenshotFile;
    std::uint32_t seed = 0;

    cli.add_flag("--headless", o.headless,
                 "no window and no audio device; fixed 1/60 s frames, as fast as possible");
    auto* sizeOption =
        cli.add_option("--size", size, "screen size in pixels, WxH (default 540x960, headless 1080x1920)");
    auto* seedOption = cli.add_option("--seed", seed, "seeds every random draw");
    auto* dataOption = cli.add_option("--data-dir", dataDir, "folder of the store prefs.sqlite3");
    auto* nowOption = cli.add_option("--now", now, "the local clock at launch, \"YYYY-MM-DD HH:MM:SS\"");
    auto* configOption = cli.add_option("--config", configDir, "read the scene set-up data from this folder");
    auto* scriptOption = cli.add_option("--script", script, "scripted input file")->check(CLI::ExistingFile);
    cli.add_flag("--autoplay", o.autoplay,
                 "plays session after session: presses start, declines the first-game prompt, steers the "
                 "hero with the built-in demo player and restarts after each game over");
    auto* untilOption = cli.add_option("--until", untilText, "stop after this many seconds of frame time");
    auto* logOption = cli.add_option("--log", logFile, "also write the log to this file");
    auto* reportOption = cli.add_option("--report", reportFile, "write a JSON report at exit");
    auto* shotOption = cli.add_option("--screenshot", screenshotFile, "save the screen as PNG at exit");
    long monkey = 0;
    auto* monkeyOption =
        cli.add_option(
               "--monkey", monkey,
               "N seeded random presses, drags, keys and focus changes, headless, checking after every "
               "frame that nothing breaks; a broken check exits 4 and prints the script that replays it")
            ->check(CLI::Range(1L, kMaxMonkeyEvents))
            ->excludes(scriptOption);
    cli.set_version_flag("--version", std::string("skyhop ") + SKYHOP_VERSION, "print the version and exit");
    cli.add_flag("--list-controls", o.listControls,
                 "at exit print the names and path suffixes of the visible controls, for scripts");
    cli.footer(DataDirHelp);

    std::vector<std::string> reversed(args.rbegin(), args.rend());
    try {
        cli.parse(reversed);
    } catch (const CLI::ParseError& e) {
        std::ostringstream out, err;
        const int code = cli.exit(e, out, err);
        result.exitCode = code == 0 ? 0 : kBadInput;
        result.message = code == 0 ? out.str() : err.str();
        return result;
    }

    auto fail = [&](const std::string& message) {
        result.exitCode = kBadInput;
        result.message = message + "\nRun with --help for more information.\n";
        return result;
    };
    if (sizeOption->count() > 0) {
        const auto parsedSize = ParseSize(size);
        if (const auto* problem = std::get_if<std::string>(&parsedSize)) return fail(*problem);
        o.size = std::get<engine::Vec2>(parsedSize);
    }
    if (nowOption->count() > 0) {
        o.now = ParseLocalTime(now);
        if (!o.now) return fail("--now: expected \"YYYY-MM-DD HH:MM:SS\", not '" + now + "'");
    }
    if (seedOption->count() > 0) o.seed = seed;
    if (untilOption->count() > 0) {
        o.until = ParseUntil(untilText);
        if (!o.until) {
            return fail("--until: expected seconds from 0 to " +
                        std::to_string(static_cast<long>(kLongestUntil)) + ", not '" + untilText + "'");
        }
    }
    if (dataOption->count() > 0) o.dataDir = dataDir;
    if (configOption->count() > 0) o.configDir = configDir;
    if (scriptOption->count() > 0) o.script = script;
    if (logOption->count() > 0) o.logFile = logFile;
    // Found out now, not after the run the file was to describe.
    for (const auto& [option, file] :
         {std::pair{reportOption, reportFile}, std::pair{shotOption, screenshotFile}}) {
        if (option->count() > 0 && !FolderExistsFor(file))
            return fail(option->get_name() + ": no folder '" +
                        std::filesystem::path(file).parent_path().string() + "' to write " + file + " in");
    }
    if (reportOption->count() > 0) o.reportFile = reportFile;
    if (shotOption->count() > 0) o.screenshotFile = screenshotFile;
    if (monkeyOption->count() > 0) o.monkey = monkey;
    return result;
}

} // namespace app
