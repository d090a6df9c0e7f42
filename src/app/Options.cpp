/*
 * Turns the argument list into checked options, or into an exit code with the text to print.
 * Declare tells the CLI11 parser about each option: flags are written straight into the result,
 * while other values land in a Given as raw text or numbers. After a successful parse, Take and
 * TakeValues check the values whose option was present and copy them over, stopping at the first
 * problem. An option that was not given leaves its field unset, so the caller can tell absence
 * from a value.
 */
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

// Stands for every refusal, whether the parser or the checks here made it.
constexpr int kBadInput = 2;

// The size, or the reason it is refused.
std::variant<engine::Vec2, std::string> ParseSize(const std::string& text) {
    // Nine digits at most keep std::stoi within an int, as 999999999 is below 2147483647. A longer
    // number is refused as a wrong format, not as too large.
    static const std::regex kSize(R"(([0-9]{1,9})x([0-9]{1,9}))");
    std::smatch m;
    if (!std::regex_match(text, m, kSize))
        return "--size: expected WxH in pixels, such as 1080x1920, not '" + text + "'";
    const int width = std::stoi(m[1].str());
    const int height = std::stoi(m[2].str());
    const std::string smallest = std::to_string(kSmallestSide) + "x" + std::to_string(kSmallestSide);
    const std::string largest = std::to_string(kLargestSide) + "x" + std::to_string(kLargestSide);
    // Either side alone is enough to refuse the size. The lower limit is tested first, so 50x20000
    // is reported as too small.
    if (width < kSmallestSide || height < kSmallestSide)
        return "--size: " + text + " is too small; the smallest size is " + smallest;
    if (width > kLargestSide || height > kLargestSide)
        return "--size: " + text + " is too large; the largest size is " + largest;
    return engine::Vec2{static_cast<float>(width), static_cast<float>(height)};
}

// Reads seconds without regard to the locale; plain and exponent forms both work, so "1e3" gives
// 1000.
std::optional<double> ParseUntil(const std::string& text) {
    double seconds = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), seconds);
    // The number must use up the whole text: "10s" stops before the "s" and is refused, and so is
    // an empty text.
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    // from_chars also accepts "inf" and "nan". NaN would pass both range comparisons, as each is
    // false for it, so it has to be caught by isfinite.
    if (!std::isfinite(seconds) || seconds < 0 || seconds > kLongestUntil) return std::nullopt;
    return seconds;
}

// The folder with the home folder written as "~", as the help (and the man page made from it) shows it.
std::string HomeAsTilde(const std::string& folder) {
    const char* home = std::getenv("HOME");
    // An empty HOME would make the prefix a bare "/", and every absolute path would then seem to
    // lie under it.
    if (home == nullptr || *home == '\0') return folder;
    // The slash keeps the match to whole folder names: with a home of /home/me, /home/me/data
    // becomes ~/data, but /home/meg/data stays as it is.
    const std::string prefix = std::string(home) + "/";
    return folder.starts_with(prefix) ? "~/" + folder.substr(prefix.size()) : folder;
}

// Names the folder this very system would use, followed by the fixed list of usual places. An
// empty path from the platform means there is no such folder.
std::string DataDirHelp() {
    const std::filesystem::path folder = platform::DefaultDataDir();
    return "The store prefs.sqlite3 lives in --data-dir or, by default, in the per-user data folder" +
           (folder.empty() ? std::string(" (none on this system: progress is kept in memory)")
                           : ": " + HomeAsTilde(folder.string())) +
           "\n(Linux ~/.local/share/SkyHop/SkyHop/, macOS ~/Library/Application Support/SkyHop/SkyHop/, "
           "Windows %APPDATA%\\SkyHop\\SkyHop\\).";
}

// The options' texts as given, before they are checked, and the options that hold them.
struct Given {
    // The parser keeps references to these fields and fills them while parsing, so a Given has to
    // stay in place until the parse is over.
    std::string size, until, now, dataDir, configDir, script, logFile, reportFile, screenshotFile;
    std::uint32_t seed = 0;
    long monkey = 0;
    // The parser owns the options; these pointers are good only as long as the CLI::App lives.
    // Their counts tell an option that was given from one left out, which the value alone cannot:
    // a seed of 0 may be either.
    CLI::Option* sizeOption = nullptr;
    CLI::Option* seedOption = nullptr;
    CLI::Option* dataOption = nullptr;
    CLI::Option* nowOption = nullptr;
    CLI::Option* configOption = nullptr;
    CLI::Option* scriptOption = nullptr;
    CLI::Option* untilOption = nullptr;
    CLI::Option* logOption = nullptr;
    CLI::Option* reportOption = nullptr;
    CLI::Option* shotOption = nullptr;
    CLI::Option* monkeyOption = nullptr;
};

// What the help ends with, and so the man page made from it: the exit codes, the keys and the files.
std::string HelpFooter() {
    return "Exit codes:\n"
           "  0  done\n"
           "  1  the platform could not start (no window or renderer)\n"
           "  2  a bad option, set-up file, asset or script line (the message names the file and line)\n"
           "  3  a script command could not be carried out (the message names the line), or a --report or\n"
           "     --screenshot file could not be written\n"
           "  4  a --monkey invariant broke (the script that replays it goes to standard output)\n"
           "\n"
           "Keys:\n"
           "  Left, Right  steer the hero, in every control mode\n"
           "  Escape       pause the run; on the pause panel, continue it\n"
           "  mouse        press the buttons; a drag steers as a finger's slide does (the sliding mode)\n"
           "\n"
           "Files:\n" +
           DataDirHelp() +
           "\nThe log of this run is skyhop.log in the same folder (the run before: skyhop.previous.log);"
           "\n--verbose also shows it on standard error.";
}

// Flags go straight into the options; the rest into `given`, to be checked once parsed. Each value's
// placeholder is written out, so the help shows no parser's own words.
void Declare(CLI::App& cli, Options& o, Given& g) {
    // Bound to the result itself: a flag has no value to check, and its default of false already
    // means not given.
    cli.add_flag("--headless", o.headless,
                 "no window and no audio device; fixed 1/60 s frames, as fast as possible");
    g.sizeOption =
        cli.add_option("--size", g.size, "screen size in pixels (default 540x960, headless 1080x1920)")
            ->option_text("WxH");
    g.seedOption = cli.add_option("--seed", g.seed, "seeds every random draw")->option_text("N");
    g.dataOption = cli.add_option("--data-dir", g.dataDir, "folder of the store prefs.sqlite3 and the log")
                       ->option_text("DIR");
    g.nowOption =
        cli.add_option("--now", g.now, "the local clock at launch")->option_text("\"YYYY-MM-DD HH:MM:SS\"");
    g.configOption = cli.add_option("--config", g.configDir, "read the scene set-up data from this folder")
                         ->option_text("DIR");
    // The file's existence is tested during the parse, so a missing script comes back as a parse
    // error and never reaches Take.
    g.scriptOption = cli.add_option("--script", g.script, "scripted input file")
                         ->check(CLI::ExistingFile)
                         ->option_text("FILE");
    cli.add_flag("--autoplay", o.autoplay,
                 "plays session after session: presses start, declines the first-game prompt, steers the "
                 "hero with the built-in demo player and restarts after each game over");
    g.untilOption = cli.add_option("--until", g.until, "stop after this many seconds of frame time")
                        ->option_text("SECONDS");
    g.logOption =
        cli.add_option("--log", g.logFile,
                       "write the log to this file (added to) instead of skyhop.log in the data folder")
            ->option_text("FILE");
    cli.add_flag("--verbose", o.verbose, "also show the game's diagnostic lines on standard error");
    g.reportOption =
        cli.add_option("--report", g.reportFile, "write a JSON report at exit")->option_text("FILE");
    g.shotOption = cli.add_option("--screenshot", g.screenshotFile, "save the screen as PNG at exit")
                       ->option_text("FILE");
    // The range and the clash with --script are both left to the parser, so Take can copy the
    // number without a further check. The script option must be declared before this one, because
    // its pointer is used here.
    g.monkeyOption =
        cli.add_option("--monkey", g.monkey,
                       "N seeded random presses, drags, keys and focus changes (1 to 10000000, not with "
                       "--script), headless, checking after every frame that nothing breaks; a broken check "
                       "exits 4 and prints the script that replays it")
            ->check(CLI::Range(1L, kMaxMonkeyEvents))
            ->excludes(g.scriptOption)
            ->option_text("N");
    cli.set_version_flag("--version", std::string("skyhop ") + SKYHOP_VERSION, "print the version and exit");
    cli.add_flag("--list-controls", o.listControls,
                 "at exit print the names and path suffixes of the visible controls, for scripts");
    // Passed as a function, not as text, so the data folder is looked up only when the help is
    // really printed.
    cli.footer(HelpFooter);
}

// The size, the clock and the time limit given, checked; what is wrong with one otherwise.
std::optional<std::string> TakeValues(const Given& g, Options& o) {
    // A size left out stays unset here, because the default depends on whether the run is
    // headless.
    if (g.sizeOption->count() > 0) {
        const auto parsedSize = ParseSize(g.size);
        if (const auto* problem = std::get_if<std::string>(&parsedSize)) return *problem;
        o.size = std::get<engine::Vec2>(parsedSize);
    }
    if (g.nowOption->count() > 0) {
        // Years 1 to 9999 and real days only: the dates the store can hold.
        o.now = engine::ParseDateTime(g.now);
        if (!o.now) {
            return "--now: expected \"YYYY-MM-DD HH:MM:SS\" of a real day in the years 0001 to 9999, not '" +
                   g.now + "'";
        }
    }
    if (g.seedOption->count() > 0) o.seed = g.seed;
    if (g.untilOption->count() > 0) {
        o.until = ParseUntil(g.until);
        if (!o.until) {
            // The cast to long makes the limit read 10000000, without the six decimals
            // std::to_string gives a double.
            return "--until: expected seconds from 0 to " + std::to_string(static_cast<long>(kLongestUntil)) +
                   ", not '" + g.until + "'";
        }
    }
    return std::nullopt;
}

// Every option given, checked; what is wrong with one otherwise.
std::optional<std::string> Take(const Given& g, Options& o) {
    // On a problem the options may be partly filled already; the caller must go by the returned
    // text and not use them.
    if (std::optional<std::string> problem = TakeValues(g, o)) return problem;
    if (g.dataOption->count() > 0) o.dataDir = g.dataDir;
    if (g.configOption->count() > 0) o.configDir = g.configDir;
    if (g.scriptOption->count() > 0) o.script = g.script;
    if (g.logOption->count() > 0) o.logFile = g.logFile;
    // Found out now, not after the run the file was to describe.
    for (const auto& [option, file] :
         {std::pair{g.reportOption, g.reportFile}, std::pair{g.shotOption, g.screenshotFile}}) {
        // Only the folder is tested, not whether the file can be written. With no folder "out",
        // "--report out/r.json" gives "--report: no folder 'out' to write out/r.json in".
        if (option->count() > 0 && !FolderExistsFor(file))
            return option->get_name() + ": no folder '" + std::filesystem::path(file).parent_path().string() +
                   "' to write " + file + " in";
    }
    if (g.reportOption->count() > 0) o.reportFile = g.reportFile;
    if (g.shotOption->count() > 0) o.screenshotFile = g.screenshotFile;
    if (g.monkeyOption->count() > 0) o.monkey = g.monkey;
    return std::nullopt;
}

} // namespace

bool FolderExistsFor(const std::filesystem::path& file) {
    const std::filesystem::path folder = file.parent_path();
    std::error_code error;
    // A bare name has an empty parent path, which is_directory would deny, so it is accepted
    // first. The error code overload reports a failed lookup as false instead of throwing.
    return folder.empty() || std::filesystem::is_directory(folder, error);
}

// The arguments must come without the program's name, as the parser would take it for an argument.
ParsedOptions ParseOptions(const std::vector<std::string>& args) {
    ParsedOptions result;
    CLI::App cli{"", "skyhop"}; // the man page gives the summary
    Given given;
    Declare(cli, result.options, given);
    // CLI11 takes a vector of arguments in reverse order and uses it up from the back, so it gets
    // a turned copy.
    std::vector<std::string> reversed(args.rbegin(), args.rend());
    try {
        cli.parse(reversed);
    } catch (const CLI::ParseError& e) {
        std::ostringstream out, err;
        // Help and version requests also arrive as exceptions, with code 0 and their text in
        // `out`. Any other code is turned into 2, with the message from `err`.
        const int code = cli.exit(e, out, err);
        result.exitCode = code == 0 ? 0 : kBadInput;
        result.message = code == 0 ? out.str() : err.str();
        return result;
    }
    // Reached only after a clean parse, so the counts and values in `given` are complete.
    if (const std::optional<std::string> problem = Take(given, result.options)) {
        result.exitCode = kBadInput;
        result.message = *problem + "\nRun with --help for more information.\n";
    }
    return result;
}

} // namespace app
