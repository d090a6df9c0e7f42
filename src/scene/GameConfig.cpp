#include "scene/GameConfig.h"

#include "engine/Log.h"
#include "player/DataManger.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <type_traits>
#include <vector>

namespace scene {
namespace {

using skyhop::HeroStats;
using skyhop::TileData_SO;
using Json = nlohmann::json;

constexpr float kWorldGravity = 9.81f;
// After a BrokenBrown the generator shortens the next BrokenBrown's gap by this factor.
constexpr float kBrokenRowShortening = 0.35f;
// A row holds at most three BrokenBrown (the generator replaces the fourth): one full gap, two shortened.
constexpr int kShortenedGapsInRow = 2;
// A set-up file is a few hundred bytes; anything far larger is not one.
constexpr std::uintmax_t kMaxFileBytes = 1 << 20;

// The range of a number: wide enough for any tuning, narrow enough that the physics stays finite (the speeds
// stay within what the physics moves in one step, and no jump is computed from a gravity near 0).
struct Bounds {
    float least;
    float most;
    bool leastAllowed = true; // false: the number must be above `least`
    const char* kind = "";    // what the number is, said before the range

    bool Holds(float value) const { return (leastAllowed ? value >= least : value > least) && value <= most; }
    std::string Describe() const {
        const std::string low = engine::FormatFloat(least);
        const std::string high = engine::FormatFloat(most);
        return std::string(kind) +
               (leastAllowed ? "from " + low + " to " + high : "above " + low + " and at most " + high);
    }
};

constexpr Bounds kWeight{0, 10000};
constexpr Bounds kGap{0, 100}; // world units between two platforms
constexpr Bounds kMoverSpeed{0, 50, false};
constexpr Bounds kMoverTravel{0, 100};
constexpr Bounds kGravity{0.1f, 20}; // gravity scale of the hero's body
constexpr Bounds kJumpForce{0, 100, false};
constexpr Bounds kMoveSpeed{0, 50, false};
constexpr Bounds kChance{0, 100, true, "a chance "};
constexpr Bounds kAnimationTime{0, 10, false}; // seconds
constexpr Bounds kTitleHeight{-960, 960};      // reference pixels from the screen's centre

constexpr const char* kTileFile = "tile_data.json";
constexpr const char* kHeroFile = "heroes.json";
constexpr const char* kGameFile = "game.json";

// One platform kind's three fields in the tuning table.
struct KindFields {
    const char* prefix;
    float TileData_SO::*weight;
    float TileData_SO::*gapMin;
    float TileData_SO::*gapMax;
    bool bounces; // a falling hero jumps off it
};

constexpr std::array<KindFields, 6> kKinds{{
    {"normal", &TileData_SO::normal_Weights, &TileData_SO::normal_BornPosMin, &TileData_SO::normal_BornPosMax,
     true},
    {"broken", &TileData_SO::broken_Weights, &TileData_SO::broken_BornPosMin, &TileData_SO::broken_BornPosMax,
     false},
    {"Oncejump", &TileData_SO::Oncejump_Weights, &TileData_SO::Oncejump_BornPosMin,
     &TileData_SO::Oncejump_BornPosMax, true},
    {"Superjump", &TileData_SO::Superjump_Weights, &TileData_SO::Superjump_BornPosMin,
     &TileData_SO::Superjump_BornPosMax, true},
    {"Homove", &TileData_SO::Homove_Weights, &TileData_SO::Homove_BornPosMin, &TileData_SO::Homove_BornPosMax,
     true},
    {"Vemove", &TileData_SO::Vemove_Weights, &TileData_SO::Vemove_BornPosMin, &TileData_SO::Vemove_BornPosMax,
     true},
}};

// The movers' settings.
struct MoverField {
    const char* name;
    float TileData_SO::*value;
    Bounds bounds;
};

constexpr std::array<MoverField, 4> kMovers{{
    {"Homove_Speed", &TileData_SO::Homove_Speed, kMoverSpeed},
    {"Homove_MoveDistance", &TileData_SO::Homove_MoveDistance, kMoverTravel},
    {"Vemove_Speed", &TileData_SO::Vemove_Speed, kMoverSpeed},
    {"Vemove_MoveDistance", &TileData_SO::Vemove_MoveDistance, kMoverTravel},
}};

struct HeroField {
    const char* name;
    float HeroStats::*value;
    Bounds bounds;
};

constexpr std::array<HeroField, 4> kHeroFields{{
    {"Gravity", &HeroStats::Gravity, kGravity},
    {"JumpForce", &HeroStats::JumpForce, kJumpForce},
    {"CoinProbability", &HeroStats::CoinProbability, kChance},
    {"MoveSpeed", &HeroStats::MoveSpeed, kMoveSpeed},
}};

std::string WeightName(const KindFields& kind) {
    return std::string(kind.prefix) + "_Weights";
}
std::string GapMinName(const KindFields& kind) {
    return std::string(kind.prefix) + "_BornPosMin";
}
std::string GapMaxName(const KindFields& kind) {
    return std::string(kind.prefix) + "_BornPosMax";
}

std::string Join(const std::string& path, const std::string& key) {
    return path.empty() ? key : path + "." + key;
}

// The record of a hero index, 0 (Fox) for any index outside the roster, as the roster itself resolves it.
template <class Heroes, class Stats = std::conditional_t<std::is_const_v<Heroes>, const HeroStats, HeroStats>>
Stats& Pick(Heroes& heroes, int index) {
    switch (index) {
    case 1:
        return heroes.Cat;
    case 2:
        return heroes.Dinosaur;
    case 3:
        return heroes.Rabbit;
    case 4:
        return heroes.Penguin;
    case 5:
        return heroes.Ghost;
    default:
        return heroes.Fox;
    }
}

// Where a problem is reported: a set-up file, named as the player gave its folder.
class Problems {
public:
    explicit Problems(std::filesystem::path folder) : folder_(std::move(folder)) {}

    [[noreturn]] void Fail(const char* file, const std::string& field, const std::string& problem) const {
        throw ConfigError((folder_ / file).string() + ": " + field + ": " + problem);
    }
    std::filesystem::path File(const char* file) const { return folder_ / file; }

    void Within(const char* file, const std::string& field, float value, const Bounds& bounds) const {
        if (!bounds.Holds(value))
            Fail(file, field, "must be " + bounds.Describe() + ", got " + engine::FormatFloat(value));
    }

private:
    std::filesystem::path folder_;
};

// Where a set-up file stopped parsing: its line and column, the field being read and what went wrong. The
// parser itself only knows a byte offset, so a second pass over the text follows the fields.
class ParseErrorLocator : public nlohmann::json_sax<Json> {
public:
    struct Where {
        std::size_t line = 1;
        std::size_t column = 1;
        std::string field;
        std::string problem;
    };

    static Where Locate(const std::string& text) {
        ParseErrorLocator locator(text);
        Json::sax_parse(text, &locator);
        return locator.where_;
    }

    bool null() override { return Value(); }
    bool boolean(bool) override { return Value(); }
    bool number_integer(number_integer_t) override { return Value(); }
    bool number_unsigned(number_unsigned_t) override { return Value(); }
    bool number_float(number_float_t, const string_t&) override { return Value(); }
    bool string(string_t&) override { return Value(); }
    bool binary(binary_t&) override { return Value(); }
    bool start_object(std::size_t) override { return Open(false); }
    bool key(string_t& key) override {
        levels_.back().key = key;
        return true;
    }
    bool end_object() override { return Close(); }
    bool start_array(std::size_t) override { return Open(true); }
    bool end_array() override { return Close(); }
    bool parse_error(std::size_t position, const std::string& token,
                     const nlohmann::detail::exception& error) override {
        const std::size_t end = std::min(position, text_.size());
        const std::size_t lineStart = text_.rfind('\n', end == 0 ? 0 : end - 1);
        where_.line = 1 + static_cast<std::size_t>(std::count(text_.begin(), text_.begin() + end, '\n'));
        where_.column = end - (lineStart == std::string::npos ? 0 : lineStart + 1);
        where_.field = Path();
        where_.problem = error.id == kNumberOverflow ? "the number " + token + " is out of range"
                                                     : "not valid JSON: " + Reason(error.what());
        return false;
    }

private:
    // nlohmann's id of a number too large for a double.
    static constexpr int kNumberOverflow = 406;

    struct Level {
        bool array = false;
        std::string key;
        std::size_t index = 0;
    };

    explicit ParseErrorLocator(const std::string& text) : text_(text) {}

    bool Value() {
        if (!levels_.empty() && levels_.back().array) ++levels_.back().index;
        return true;
    }
    bool Open(bool array) {
        levels_.push_back({array, {}, 0});
        return true;
    }
    bool Close() {
        levels_.pop_back();
        return Value();
    }
    std::string Path() const {
        std::string path;
        for (const Level& level : levels_) {
            if (level.array) {
                path += '[';
                path += std::to_string(level.index);
                path += ']';
            } else if (!level.key.empty()) {
                path = Join(path, level.key);
            }
        }
        return path;
    }
    // The library's message without its own prefix and position: "syntax error while parsing ...".
    static std::string Reason(const std::string& message) {
        const auto at = message.find(": ", message.find("column"));
        return at == std::string::npos ? message : message.substr(at + 2);
    }

    const std::string& text_;
    std::vector<Level> levels_;
    Where where_;
};

// The whole text of a set-up file; only a regular file is read (a folder or a pipe in its place is refused).
std::string ReadText(const std::filesystem::path& file) {
    std::error_code error;
    const auto status = std::filesystem::status(file, error);
    if (!std::filesystem::exists(status)) throw ConfigError(file.string() + ": cannot be read: no such file");
    if (std::filesystem::is_directory(status))
        throw ConfigError(file.string() + ": cannot be read: it is a folder, not a file");
    if (!std::filesystem::is_regular_file(status))
        throw ConfigError(file.string() + ": cannot be read: not a regular file");
    const std::uintmax_t size = std::filesystem::file_size(file, error);
    if (error || size > kMaxFileBytes) {
        throw ConfigError(
            file.string() + ": cannot be read: " +
            (error ? error.message() : "larger than " + std::to_string(kMaxFileBytes) + " bytes"));
    }
    std::ifstream in(file, std::ios::binary);
    std::string text(static_cast<std::size_t>(size), '\0');
    if (!in.read(text.data(), static_cast<std::streamsize>(text.size())))
        throw ConfigError(file.string() + ": cannot be read");
    return text;
}

// A parsed set-up file and typed reads of its fields.
class JsonFile {
public:
    JsonFile(const Problems& problems, const char* name) : problems_(problems), name_(name) {
        const std::filesystem::path file = problems.File(name);
        const std::string text = ReadText(file);
        root_ = Json::parse(text, nullptr, false);
        if (root_.is_discarded()) {
            const ParseErrorLocator::Where where = ParseErrorLocator::Locate(text);
            throw ConfigError(file.string() + ":" + std::to_string(where.line) + ":" +
                              std::to_string(where.column) + ": " +
                              (where.field.empty() ? "" : where.field + ": ") + where.problem);
        }
        if (!root_.is_object()) Fail("", "the file must hold a JSON object, got " + TypeOf(root_));
    }

    const Json& Root() const { return root_; }

    const Json& Field(const Json& object, const std::string& path, const std::string& key) const {
        const auto it = object.find(key);
        if (it == object.end()) Fail(Join(path, key), "missing");
        return *it;
    }
    const Json& Object(const Json& object, const std::string& path, const std::string& key) const {
        const Json& value = Field(object, path, key);
        if (!value.is_object()) Fail(Join(path, key), "must be an object, got " + TypeOf(value));
        return value;
    }
    float Number(const Json& object, const std::string& path, const std::string& key) const {
        const Json& value = Field(object, path, key);
        if (!value.is_number()) Fail(Join(path, key), "must be a number, got " + TypeOf(value));
        // Read wide first: a double beyond the float range has no float value.
        const double number = value.get<double>();
        if (!(std::abs(number) <= std::numeric_limits<float>::max()))
            Fail(Join(path, key), "is too large, got " + value.dump());
        return static_cast<float>(number);
    }
    int Whole(const Json& object, const std::string& path, const std::string& key) const {
        const Json& value = Field(object, path, key);
        if (!value.is_number_integer()) Fail(Join(path, key), "must be a whole number, got " + Shown(value));
        // Compared as a double: an unsigned number beyond the signed range would wrap as a long long.
        const double number = value.get<double>();
        if (number < std::numeric_limits<int>::min() || number > std::numeric_limits<int>::max())
            Fail(Join(path, key), "is too large, got " + value.dump());
        return static_cast<int>(value.get<long long>());
    }
    // The value is never quoted back: the field may hold a secret.
    std::string Text(const Json& object, const std::string& path, const std::string& key) const {
        const Json& value = Field(object, path, key);
        if (!value.is_string()) Fail(Join(path, key), "must be text in double quotes, got " + TypeOf(value));
        return value.get<std::string>();
    }
    std::vector<std::string> Names(const Json& object, const std::string& path,
                                   const std::string& key) const {
        const Json& value = Field(object, path, key);
        const std::string field = Join(path, key);
        if (!value.is_array()) Fail(field, "must be an array of sprite names, got " + TypeOf(value));
        std::vector<std::string> names;
        for (std::size_t i = 0; i < value.size(); ++i) {
            const std::string item = field + "[" + std::to_string(i) + "]";
            if (!value[i].is_string()) Fail(item, "must be a sprite name, got " + TypeOf(value[i]));
            names.push_back(value[i].get<std::string>());
        }
        return names;
    }
    // A field the game does not read (a typo for a real one, or one meant for another file) would be ignored.
    void OnlyKnown(const Json& object, const std::string& path, const std::set<std::string>& known) const {
        for (const auto& [key, value] : object.items()) {
            if (!known.contains(key)) Fail(Join(path, key), "unknown field");
        }
    }

    [[noreturn]] void Fail(const std::string& field, const std::string& problem) const {
        if (field.empty()) throw ConfigError(problems_.File(name_).string() + ": " + problem);
        problems_.Fail(name_, field, problem);
    }

private:
    static std::string TypeOf(const Json& value) {
        return value.is_number() ? "a number" : std::string("a ") + value.type_name();
    }
    static std::string Shown(const Json& value) { return value.is_number() ? value.dump() : TypeOf(value); }

    const Problems& problems_;
    const char* name_;
    Json root_;
};

TileData_SO ReadTiles(const Problems& problems) {
    const JsonFile file(problems, kTileFile);
    const Json& root = file.Root();
    TileData_SO tiles;
    std::set<std::string> known;
    for (const KindFields& kind : kKinds) {
        for (const auto& [name, member] :
             {std::pair{WeightName(kind), kind.weight}, std::pair{GapMinName(kind), kind.gapMin},
              std::pair{GapMaxName(kind), kind.gapMax}}) {
            tiles.*member = file.Number(root, "", name);
            known.insert(name);
        }
    }
    for (const MoverField& mover : kMovers) {
        tiles.*mover.value = file.Number(root, "", mover.name);
        known.insert(mover.name);
    }
    file.OnlyKnown(root, "", known);
    return tiles;
}

skyhop::InitializationGame ReadHeroes(const Problems& problems) {
    const JsonFile file(problems, kHeroFile);
    const Json& root = file.Root();
    skyhop::InitializationGame heroes;
    std::set<std::string> fieldNames;
    for (const HeroField& field : kHeroFields)
        fieldNames.insert(field.name);
    for (int index = 0; index < skyhop::kHeroCount; ++index) {
        const std::string& name = HeroNames()[static_cast<std::size_t>(index)];
        const Json& hero = file.Object(root, "", name);
        for (const HeroField& field : kHeroFields)
            Pick(heroes, index).*field.value = file.Number(hero, name, field.name);
        file.OnlyKnown(hero, name, fieldNames);
    }
    file.OnlyKnown(root, "", {HeroNames().begin(), HeroNames().end()});
    return heroes;
}

void ReadGame(const Problems& problems, GameConfig& config) {
    const JsonFile file(problems, kGameFile);
    const Json& root = file.Root();
    config.hatSpawnProbability = file.Number(root, "", "hatSpawnProbability");
    config.rocketSpawnProbability = file.Number(root, "", "rocketSpawnProbability");
    config.gameOverAniTime = file.Number(root, "", "gameOverAniTime");
    const Json& over = file.Object(root, "", "OverWindow");
    config.overWindowAniTime = file.Number(over, "OverWindow", "aniTime");
    config.overWindowPosY = file.Number(over, "OverWindow", "posY");
    file.OnlyKnown(over, "OverWindow", {"aniTime", "posY"});
    config.windowAniTime = file.Number(root, "", "windowAniTime");
    config.PlayerAmount = file.Whole(root, "", "PlayerAmount");
    config.BgSprites_normal = file.Names(root, "", "BgSprites_normal");
    config.BgSprites_special = file.Names(root, "", "BgSprites_special");
    const Json& gate = file.Object(root, "", "TestUI");
    config.accessCode = file.Text(gate, "TestUI", "accessCode");
    file.OnlyKnown(gate, "TestUI", {"accessCode"});
    file.OnlyKnown(root, "",
                   {"hatSpawnProbability", "rocketSpawnProbability", "gameOverAniTime", "OverWindow",
                    "windowAniTime", "PlayerAmount", "BgSprites_normal", "BgSprites_special", "TestUI"});
}

void CheckTiles(const Problems& problems, const TileData_SO& tiles) {
    float total = 0;
    bool somethingBounces = false;
    for (const KindFields& kind : kKinds) {
        const float weight = tiles.*kind.weight;
        const float gapMin = tiles.*kind.gapMin;
        const float gapMax = tiles.*kind.gapMax;
        problems.Within(kTileFile, WeightName(kind), weight, kWeight);
        problems.Within(kTileFile, GapMinName(kind), gapMin, kGap);
        problems.Within(kTileFile, GapMaxName(kind), gapMax, kGap);
        if (gapMin > gapMax) {
            problems.Fail(kTileFile, GapMinName(kind),
                          engine::FormatFloat(gapMin) + " is above " + GapMaxName(kind) + " " +
                              engine::FormatFloat(gapMax));
        }
        total += weight;
        somethingBounces = somethingBounces || (kind.bounces && weight > 0);
    }
    if (total <= 0)
        problems.Fail(kTileFile, "the six _Weights", "add up to 0; give at least one kind a weight");
    if (!somethingBounces) {
        problems.Fail(kTileFile, "the _Weights of the kinds that bounce",
                      "are all 0: a column of BrokenBrown alone gives the hero nothing to jump from");
    }
    for (const MoverField& mover : kMovers)
        problems.Within(kTileFile, mover.name, tiles.*mover.value, mover.bounds);
}

void CheckHeroes(const Problems& problems, const skyhop::InitializationGame& heroes) {
    for (int index = 0; index < skyhop::kHeroCount; ++index) {
        const std::string& name = HeroNames()[static_cast<std::size_t>(index)];
        for (const HeroField& field : kHeroFields)
            problems.Within(kHeroFile, name + "." + field.name, HeroAt(heroes, index).*field.value,
                            field.bounds);
    }
}

void CheckGame(const Problems& problems, const GameConfig& config) {
    problems.Within(kGameFile, "hatSpawnProbability", config.hatSpawnProbability, kChance);
    problems.Within(kGameFile, "rocketSpawnProbability", config.rocketSpawnProbability, kChance);
    problems.Within(kGameFile, "gameOverAniTime", config.gameOverAniTime, kAnimationTime);
    problems.Within(kGameFile, "OverWindow.aniTime", config.overWindowAniTime, kAnimationTime);
    problems.Within(kGameFile, "OverWindow.posY", config.overWindowPosY, kTitleHeight);
    problems.Within(kGameFile, "windowAniTime", config.windowAniTime, kAnimationTime);
    // The shop charges and records ownership for every hero, so the count is the roster's.
    if (config.PlayerAmount != skyhop::kHeroCount) {
        problems.Fail(kGameFile, "PlayerAmount",
                      "must be the number of heroes, " + std::to_string(skyhop::kHeroCount) + ", got " +
                          std::to_string(config.PlayerAmount));
    }
    for (const auto& [field, set] : {std::pair{"BgSprites_normal", &config.BgSprites_normal},
                                     std::pair{"BgSprites_special", &config.BgSprites_special}}) {
        if (set->empty()) problems.Fail(kGameFile, field, "must name at least one background sprite");
        for (std::size_t i = 0; i < set->size(); ++i) {
            if ((*set)[i].empty())
                problems.Fail(kGameFile, std::string(field) + "[" + std::to_string(i) + "]", "is empty");
        }
    }
}

void CheckClimb(const Problems& problems, const GameConfig& config) {
    const float rise = LargestRise(config.tileData);
    for (int index = 0; index < skyhop::kHeroCount; ++index) {
        const HeroStats& hero = HeroAt(config.heroes, index);
        if (ClimbMargin(hero, config.tileData) >= 0) continue;
        problems.Fail(kHeroFile, HeroNames()[static_cast<std::size_t>(index)] + ".JumpForce",
                      "a normal jump rises " + engine::FormatFloat(JumpHeight(hero)) +
                          ", which does not clear the largest rise between platforms that bounce (" +
                          engine::FormatFloat(rise) + ", from " + kTileFile + ") by the hero's height " +
                          engine::FormatFloat(kHeroHeight) +
                          "; raise JumpForce, lower Gravity or narrow the gaps");
    }
}

void Check(const Problems& problems, const GameConfig& config) {
    CheckTiles(problems, config.tileData);
    CheckHeroes(problems, config.heroes);
    CheckGame(problems, config);
    CheckClimb(problems, config);
}

} // namespace

float JumpHeight(const HeroStats& hero) {
    return hero.JumpForce * hero.JumpForce / (2 * kWorldGravity * hero.Gravity);
}

float LargestRise(const TileData_SO& tiles) {
    float bouncingGap = 0;
    for (const KindFields& kind : kKinds) {
        if (kind.bounces && tiles.*kind.weight > 0) bouncingGap = std::max(bouncingGap, tiles.*kind.gapMax);
    }
    const float brokenRow = tiles.broken_Weights > 0
                                ? tiles.broken_BornPosMax * (1 + kShortenedGapsInRow * kBrokenRowShortening)
                                : 0;
    const float verticalTravel = tiles.Vemove_Weights > 0 ? tiles.Vemove_MoveDistance : 0;
    return bouncingGap + brokenRow + verticalTravel;
}

float ClimbMargin(const HeroStats& hero, const TileData_SO& tiles) {
    return JumpHeight(hero) - LargestRise(tiles) - kHeroHeight;
}

const HeroStats& HeroAt(const skyhop::InitializationGame& heroes, int index) {
    return Pick(heroes, index);
}

const std::vector<std::string>& HeroNames() {
    static const std::vector<std::string> names{"Fox", "LuckyCat", "Dinosaur", "Rabbit", "Penguin", "Ghost"};
    return names;
}

GameConfig LoadGameConfig(const std::filesystem::path& folder) {
    std::error_code error;
    if (!std::filesystem::is_directory(folder, error))
        throw ConfigError(folder.string() +
                          ": not a folder of set-up files (tile_data.json, heroes.json, game.json)");
    const Problems problems(folder);
    GameConfig config;
    config.tileData = ReadTiles(problems);
    config.heroes = ReadHeroes(problems);
    ReadGame(problems, config);
    Check(problems, config);
    return config;
}

void CheckGameConfig(const GameConfig& config) {
    Check(Problems({}), config);
}

} // namespace scene
