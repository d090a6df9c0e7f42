// Kills autoplay sessions at random moments and checks, after every kill, that the store is whole and that no
// progress went back: PRAGMA integrity_check says ok, no store was set aside or replaced, "BestScore" never
// goes down and the balance never below what was earned (autoplay spends nothing, so that is the highest
// balance seen). The sessions play a set-up in which every run ends within seconds, so that game overs, and
// with them writes, come often.
#include <CLI/CLI.hpp>
#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <random>
#include <sqlite3.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Defaults for the command-line options; main binds each field to an option, and the two path
// defaults are macros set outside this code.
struct Settings {
    int kills = 1000;
    double maxDelay = 2.0; // seconds of wall time before a kill
    unsigned seed = 1;
    fs::path binary = SKYHOP_BINARY;
    fs::path assets = SKYHOP_BUILD_ASSETS;
    bool keep = false;
};

// Carried from one kill to the next. bestScore and balance hold the values last read from the
// store, and the next read is compared with them.
struct Figures {
    int kills = 0;
    int exitedBeforeKill = 0;
    int integrityFailures = 0;
    int storesSetAside = 0;
    int lostValues = 0;
    int storeLogLines = 0;
    int sessionsThatSaved = 0;
    int bestScore = 0;
    // Must equal the fallback CheckAfterKill uses for a missing "CoinNumber", or a store with no
    // balance yet would count as a loss or a save.
    int balance = 500;
    std::vector<std::string> findings;
};

// A missing or malformed file makes parse throw, which stops the test before the first session
// starts.
nlohmann::json ReadJson(const fs::path& file) {
    std::ifstream in(file);
    return nlohmann::json::parse(in);
}

void WriteJson(const fs::path& file, const nlohmann::json& json) {
    std::ofstream(file) << json.dump(2);
}

// The shipped set-up with a weak hero on close platforms, most of which break underfoot and the rest drop
// after one bounce, and coins on all of them: every run collects coins and ends within seconds.
fs::path MakeFallingConfig(const fs::path& assets, const fs::path& work) {
    const fs::path config = work / "config";
    // Works on a copy, so the edits below never touch the assets folder.
    fs::copy(assets / "config", config);
    nlohmann::json tiles = ReadJson(config / "tile_data.json");
    // Zeroing must come before the loop below, because the two kinds set there also have fields
    // ending in "_Weights".
    for (auto& [field, value] : tiles.items()) {
        if (field.ends_with("_Weights")) value = 0;
    }
    for (const auto& [kind, weight] : {std::pair{"Oncejump", 10}, std::pair{"broken", 400}}) {
        tiles[std::string(kind) + "_Weights"] = weight;
        tiles[std::string(kind) + "_BornPosMin"] = 0.05;
        tiles[std::string(kind) + "_BornPosMax"] = 0.1;
    }
    WriteJson(config / "tile_data.json", tiles);
    nlohmann::json heroes = ReadJson(config / "heroes.json");
    // update replaces these three fields and keeps the hero's others.
    for (auto& [name, hero] : heroes.items())
        hero.update({{"Gravity", 2.5}, {"JumpForce", 10}, {"CoinProbability", 100}});
    WriteJson(config / "heroes.json", heroes);
    return config;
}

// Forks and returns the child's pid to the parent at once; the child turns itself into the session
// and never returns from here. The caller has to reap the pid with waitpid.
pid_t StartSession(const Settings& settings, const fs::path& data, const fs::path& config,
                   const fs::path& log, unsigned seed) {
    const pid_t pid = fork();
    if (pid != 0) return pid;
    // O_TRUNC leaves only this session's output in the log, so lines from earlier rounds aren't
    // counted again.
    const int out = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(out, STDOUT_FILENO);
    dup2(out, STDERR_FILENO);
    setenv("SKYHOP_ASSETS", settings.assets.c_str(), 1);
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("ALSOFT_DRIVERS", "null", 1);
    const std::string seedText = std::to_string(seed);
    std::vector<std::string> args{
        settings.binary.string(), "--headless", "--autoplay", "--data-dir", data.string(), "--config",
        config.string(),          "--seed",     seedText,     "--until",    "100000"};
    // The pointers lead into the strings of args, so args must stay alive and unchanged until
    // execv, which also needs the closing null pointer.
    std::vector<char*> argv;
    for (std::string& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    // Reached only if execv fails. _exit keeps the child from running on into the parent's loop or
    // flushing its copied output buffers. On Linux main then notes the raw status 32512, which is
    // 127 * 256.
    _exit(127);
}

struct StoreState {
    std::string integrity;
    std::map<std::string, sqlite3_int64> integers;
};

// Opens the store as the next launch would and reads it.
std::optional<StoreState> ReadStore(const fs::path& file) {
    // A kill can come before the first write, so no file counts as a whole, empty store. If a
    // store vanishes later, the fallback values fall below the figures already seen and show up as
    // a loss.
    if (!fs::exists(file)) return StoreState{"ok", {}};
    sqlite3* connection = nullptr;
    // Write access lets SQLite recover from a journal the killed session left behind. Without
    // SQLITE_OPEN_CREATE, opening never makes a new store.
    if (sqlite3_open_v2(file.c_str(), &connection, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        // SQLite usually hands out a connection even when opening fails, so it has to be closed
        // here too.
        sqlite3_close(connection);
        return {};
    }
    StoreState state;
    sqlite3_stmt* statement = nullptr;
    // A whole database gives the single row "ok", otherwise the first row names a problem. If no
    // row comes, integrity stays empty, which the caller also takes as a failure.
    sqlite3_prepare_v2(connection, "PRAGMA integrity_check", -1, &statement, nullptr);
    if (sqlite3_step(statement) == SQLITE_ROW)
        state.integrity = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
    sqlite3_finalize(statement);
    sqlite3_prepare_v2(connection, "SELECT key, value FROM prefs WHERE typeof(value) = 'integer'", -1,
                       &statement, nullptr);
    while (sqlite3_step(statement) == SQLITE_ROW) {
        state.integers[reinterpret_cast<const char*>(sqlite3_column_text(statement, 0))] =
            sqlite3_column_int64(statement, 1);
    }
    sqlite3_finalize(statement);
    sqlite3_close(connection);
    return state;
}

// Counts matching names directly in the data folder, a total over all rounds so far, since nothing
// here empties that folder.
int CountAside(const fs::path& data) {
    int count = 0;
    for (const fs::directory_entry& entry : fs::directory_iterator(data)) {
        if (entry.path().filename().string().find(".corrupt-") != std::string::npos) ++count;
    }
    return count;
}

// The session's own word on its store: any "store:" line is a finding (a set-aside, a failing write, a
// fallback to memory).
std::vector<std::string> StoreLines(const fs::path& log) {
    std::ifstream in(log);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        if (line.starts_with("store:")) lines.push_back(line);
    }
    return lines;
}

// Keeps the first 20 findings; the counters in Figures go on past that.
void Note(Figures& figures, int kill, const std::string& finding) {
    if (figures.findings.size() < 20)
        figures.findings.push_back("kill " + std::to_string(kill) + ": " + finding);
}

void CheckAfterKill(const fs::path& data, const fs::path& log, int kill, Figures& figures) {
    for (const std::string& line : StoreLines(log)) {
        ++figures.storeLogLines;
        Note(figures, kill, line);
    }
    const int aside = CountAside(data);
    // aside is a running total, so only a rise is news.
    if (aside > figures.storesSetAside) Note(figures, kill, "a store was set aside");
    figures.storesSetAside = aside;

    const std::optional<StoreState> state = ReadStore(data / "prefs.sqlite3");
    if (!state || state->integrity != "ok") {
        ++figures.integrityFailures;
        Note(figures, kill, "integrity_check: " + (state ? state->integrity : std::string("cannot open")));
        // Leaves bestScore and balance as they were, so the next readable store is compared with
        // the last good values.
        return;
    }
    auto value = [&state](const char* key, int fallback) {
        const auto found = state->integers.find(key);
        return found != state->integers.end() ? static_cast<int>(found->second) : fallback;
    };
    const int best = value("BestScore", 0);
    const int balance = value("CoinNumber", 500);
    // For example, a store going from BestScore 120 to 90 is one loss; if the next kill finds 90
    // again, nothing is added.
    if (best < figures.bestScore || balance < figures.balance) {
        ++figures.lostValues;
        Note(figures, kill,
             "went back: BestScore " + std::to_string(figures.bestScore) + " -> " + std::to_string(best) +
                 ", CoinNumber " + std::to_string(figures.balance) + " -> " + std::to_string(balance));
    }
    // One value can rise while the other falls, so a kill may count both here and as a loss.
    if (best > figures.bestScore || balance > figures.balance) ++figures.sessionsThatSaved;
    // After a loss the sessions go on from what is left, so each loss counts once.
    figures.bestScore = best;
    figures.balance = balance;
}

// About twenty progress lines a run, so a long run shows it is alive and what it found so far.
void ReportProgress(const Figures& f, int total) {
    // 1000 kills give a line every 50. Below 20 the division gives 0, and max raises it to 1 so
    // the remainder below is defined.
    const int every = std::max(1, total / 20);
    if (f.kills % every != 0 && f.kills != total) return;
    std::cerr << "killtest: " << f.kills << "/" << total << " kills, " << f.findings.size() << " findings\n";
}

// Judges by the counters, not by the capped findings. sessionsThatSaved plays no part, as a kill
// before any save is no failure.
bool Clean(const Figures& f) {
    return f.exitedBeforeKill == 0 && f.integrityFailures == 0 && f.storesSetAside == 0 &&
           f.lostValues == 0 && f.storeLogLines == 0;
}

void PrintFigures(const Figures& f) {
    std::cout << "kills: " << f.kills << "\n"
              << "sessions that ended before their kill: " << f.exitedBeforeKill << "\n"
              << "failed integrity checks: " << f.integrityFailures << "\n"
              << "stores set aside: " << f.storesSetAside << "\n"
              << "losses (BestScore or the balance went back): " << f.lostValues << "\n"
              << "store log lines: " << f.storeLogLines << "\n"
              << "sessions whose saves were seen: " << f.sessionsThatSaved << "\n"
              << "final BestScore " << f.bestScore << ", CoinNumber " << f.balance << "\n";
    for (const std::string& finding : f.findings)
        std::cout << "  " << finding << "\n";
}

} // namespace

int main(int argc, char** argv) {
    Settings settings;
    CLI::App cli{"Kills SkyHop autoplay sessions at random moments and checks the store after each kill."};
    cli.add_option("--kills", settings.kills, "how many sessions to kill")->check(CLI::Range(1, 1000000));
    cli.add_option("--max-delay", settings.maxDelay, "longest wall time before a kill, in seconds")
        ->check(CLI::Range(0.01, 60.0));
    cli.add_option("--seed", settings.seed, "seeds the kill moments and the sessions");
    cli.add_option("--binary", settings.binary, "the skyhop binary")->check(CLI::ExistingFile);
    cli.add_option("--assets", settings.assets, "its assets folder")->check(CLI::ExistingDirectory);
    cli.add_flag("--keep", settings.keep, "keep the work folder and say where it is");
    CLI11_PARSE(cli, argc, argv);

    std::string pattern = (fs::temp_directory_path() / "skyhop-killtest-XXXXXX").string();
    // mkdtemp replaces the X's in place, so pattern holds the real folder name afterwards.
    if (mkdtemp(pattern.data()) == nullptr) {
        std::cerr << "killtest: cannot make a work folder\n";
        return 2;
    }
    const fs::path work = pattern;
    // All sessions share this one folder, so progress builds up from round to round and can be
    // checked for going back.
    const fs::path data = work / "data";
    fs::create_directory(data);
    const fs::path config = MakeFallingConfig(settings.assets, work);
    const fs::path log = work / "session.log";

    std::mt19937 random(settings.seed);
    std::uniform_real_distribution<double> delay(0, settings.maxDelay);
    Figures figures;
    for (int round = 1; round <= settings.kills; ++round) {
        // Gives each round its own seed, repeatable from --seed: seed 1 starts at 100004, seed 2
        // at 200007. Where the kill lands in the session still depends on timing.
        const pid_t session = StartSession(settings, data, config, log, settings.seed * 100003u + round);
        std::this_thread::sleep_for(std::chrono::duration<double>(delay(random)));
        int status = 0;
        // WNOHANG returns 0 while the session is still running, which leads to the kill. A session
        // that already ended is reaped here, and its store is checked all the same.
        if (waitpid(session, &status, WNOHANG) == session) {
            ++figures.exitedBeforeKill;
            Note(figures, round, "the session ended by itself (status " + std::to_string(status) + ")");
        } else {
            kill(session, SIGKILL);
            // Waits until the process is really gone, so it no longer writes to the store or holds
            // its locks when the check opens it.
            waitpid(session, &status, 0);
        }
        ++figures.kills;
        CheckAfterKill(data, log, round, figures);
        ReportProgress(figures, settings.kills);
    }
    PrintFigures(figures);
    if (settings.keep) {
        std::cout << "work folder: " << work << "\n";
    } else {
        // The store and log go even when there were findings; --keep is needed to look at them
        // afterwards.
        fs::remove_all(work);
    }
    // Exit code 0 means no findings and 1 means some; 2 is returned above when there is no work
    // folder.
    return Clean(figures) ? 0 : 1;
}
