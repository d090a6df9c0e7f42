#include "scene/GameConfig.h"

#include "engine/Log.h"
#include "player/DataManger.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <set>
#include <type_traits>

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
constexpr float kMaxPercent = 100;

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

// The movers' settings: speeds must be positive, travel distances not negative.
struct MoverField {
    const char* name;
    float TileData_SO::*value;
    bool isSpeed;
};

constexpr std::array<MoverField, 4> kMovers{{
    {"Homove_Speed", &TileData_SO::Homove_Speed, true},
    {"Homove_MoveDistance", &TileData_SO::Homove_MoveDistance, false},
    {"Vemove_Speed", &TileData_SO::Vemove_Speed, true},
    {"Vemove_MoveDistance", &TileData_SO::Vemove_MoveDistance, false},
}};

struct HeroField {
    const char* name;
    float HeroStats::*value;
};

constexpr std::array<HeroField, 4> kHeroFields{{
    {"Gravity", &HeroStats::Gravity},
    {"JumpForce", &HeroStats::JumpForce},
    {"CoinProbability", &HeroStats::CoinProbability},
    {"MoveSpeed", &HeroStats::MoveSpeed},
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

    void AtLeast(const char* file, const std::string& field, float value, float least) const {
        if (value < least)
            Fail(file, field,
                 "must be at least " + engine::FormatFloat(least) + ", got " + engine::FormatFloat(value));
    }
    void Positive(const char* file, const std::string& field, float value) const {
        if (value <= 0) Fail(file, field, "must be above 0, got " + engine::FormatFloat(value));
    }
    void Percent(const char* file, const std::string& field, float value) const {
        if (value < 0 || value > kMaxPercent)
            Fail(file, field, "must be a chance from 0 to 100, got " + engine::FormatFloat(value));
    }

private:
    std::filesystem::path folder_;
};

// A parsed set-up file and typed reads of its fields.
class JsonFile {
public:
    JsonFile(const Problems& problems, const char* name) : problems_(problems), name_(name) {
        std::ifstream in(problems.File(name), std::ios::binary);
        if (!in) throw ConfigError(problems.File(name).string() + ": cannot be read");
        try {
            root_ = Json::parse(in);
        } catch (const Json::parse_error& e) {
            throw ConfigError(problems.File(name).string() + ": not valid JSON: " + e.what());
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
        const float number = value.get<float>();
        if (!std::isfinite(number)) Fail(Join(path, key), "is too large");
        return number;
    }
    int Whole(const Json& object, const std::string& path, const std::string& key) const {
        const Json& value = Field(object, path, key);
        if (!value.is_number_integer()) Fail(Join(path, key), "must be a whole number, got " + Shown(value));
        const auto number = value.get<long long>();
        if (number < std::numeric_limits<int>::min() || number > std::numeric_limits<int>::max())
            Fail(Join(path, key), "is too large");
        return static_cast<int>(number);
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
    file.OnlyKnown(root, "",
                   {"hatSpawnProbability", "rocketSpawnProbability", "gameOverAniTime", "OverWindow",
                    "windowAniTime", "PlayerAmount", "BgSprites_normal", "BgSprites_special"});
}

void CheckTiles(const Problems& problems, const TileData_SO& tiles) {
    float total = 0;
    bool somethingBounces = false;
    for (const KindFields& kind : kKinds) {
        const float weight = tiles.*kind.weight;
        const float gapMin = tiles.*kind.gapMin;
        const float gapMax = tiles.*kind.gapMax;
        problems.AtLeast(kTileFile, WeightName(kind), weight, 0);
        problems.AtLeast(kTileFile, GapMinName(kind), gapMin, 0);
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
    for (const MoverField& mover : kMovers) {
        if (mover.isSpeed) {
            problems.Positive(kTileFile, mover.name, tiles.*mover.value);
        } else {
            problems.AtLeast(kTileFile, mover.name, tiles.*mover.value, 0);
        }
    }
}

void CheckHeroes(const Problems& problems, const skyhop::InitializationGame& heroes) {
    for (int index = 0; index < skyhop::kHeroCount; ++index) {
        const std::string& name = HeroNames()[static_cast<std::size_t>(index)];
        const HeroStats& hero = HeroAt(heroes, index);
        problems.Positive(kHeroFile, name + ".Gravity", hero.Gravity);
        problems.Positive(kHeroFile, name + ".JumpForce", hero.JumpForce);
        problems.Percent(kHeroFile, name + ".CoinProbability", hero.CoinProbability);
        problems.Positive(kHeroFile, name + ".MoveSpeed", hero.MoveSpeed);
    }
}

void CheckGame(const Problems& problems, const GameConfig& config) {
    problems.Percent(kGameFile, "hatSpawnProbability", config.hatSpawnProbability);
    problems.Percent(kGameFile, "rocketSpawnProbability", config.rocketSpawnProbability);
    problems.Positive(kGameFile, "gameOverAniTime", config.gameOverAniTime);
    problems.Positive(kGameFile, "OverWindow.aniTime", config.overWindowAniTime);
    problems.Positive(kGameFile, "windowAniTime", config.windowAniTime);
    if (config.PlayerAmount < 1 || config.PlayerAmount > skyhop::kHeroCount) {
        problems.Fail(kGameFile, "PlayerAmount",
                      "must be a number of heroes from 1 to " + std::to_string(skyhop::kHeroCount) +
                          ", got " + std::to_string(config.PlayerAmount));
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
