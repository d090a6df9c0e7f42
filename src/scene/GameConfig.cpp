/*
 * Fills a GameConfig from the set-up files and rejects values the game cannot be played with.
 * Reading and checking are separate passes: the readers take the fields from each file and refuse
 * unknown ones, then the checks look at the finished config, so they also work on a config built
 * in code. Tables of field names, member pointers and bounds drive both passes for tiles and
 * heroes, so the two cover the same fields. The climb check comes last because it combines numbers
 * from two files.
 */
#include "scene/GameConfig.h"

#include "engine/Log.h"
#include "player/DataManger.h"
#include "scene/GameConfigFields.h"
#include "scene/GameConfigFile.h"

#include <algorithm>
#include <set>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace scene {
namespace {

using namespace config;
using skyhop::HeroStats;

constexpr float kWorldGravity = 9.81f;
// After a BrokenBrown the generator shortens the next BrokenBrown's gap by this factor.
constexpr float kBrokenRowShortening = 0.35f;
// A row holds at most three BrokenBrown (the generator replaces the fourth): one full gap, two shortened.
constexpr int kShortenedGapsInRow = 2;

// The record of a hero index, 0 (Fox) for any index outside the roster, as the roster itself resolves it.
template <class Heroes, class Stats = std::conditional_t<std::is_const_v<Heroes>, const HeroStats, HeroStats>>
Stats& Pick(Heroes& heroes, int index) {
    // The cases must follow the order of HeroNames(), so that a name, a price and a stats record
    // with the same index belong to one hero; "LuckyCat" in the file is the Cat record. A hero
    // added without a case here would fall to the default, and reading its stats would overwrite
    // Fox's.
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

// Each kind supplies three field names with the members they fill. Every name read is also put in
// known, so the closing OnlyKnown call accepts just these and a misspelt field is reported instead
// of ignored.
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

void ReadHeroes(const Problems& problems, GameConfig& config) {
    const JsonFile file(problems, kHeroFile);
    const Json& root = file.Root();
    // The price is not in the kHeroFields table, as it is a whole number kept in
    // config.playerPrice and not in the stats, so its name is added by hand.
    std::set<std::string> fieldNames{kPriceField};
    for (const HeroField& field : kHeroFields)
        fieldNames.insert(field.name);
    for (int index = 0; index < skyhop::kHeroCount; ++index) {
        const std::string& name = HeroNames()[static_cast<std::size_t>(index)];
        const Json& hero = file.Object(root, "", name);
        for (const HeroField& field : kHeroFields)
            Pick(config.heroes, index).*field.value = file.Number(hero, name, field.name);
        config.playerPrice[static_cast<std::size_t>(index)] = file.Whole(hero, name, kPriceField);
        file.OnlyKnown(hero, name, fieldNames);
    }
    file.OnlyKnown(root, "", {HeroNames().begin(), HeroNames().end()});
}

// The seven days' gifts, day 1 first.
void ReadGifts(const JsonFile& file, GameConfig& config) {
    const Json& reward = file.Object(file.Root(), "", "RewardWindow");
    const std::vector<int> gifts = file.Wholes(reward, "RewardWindow", "coinNumber");
    // The array has a fixed length, so the count must match before the copy: a longer list would
    // write past its end and a shorter one would leave days at 0. The copy relies on Fail
    // throwing.
    if (gifts.size() != config.coinNumber.size()) {
        file.Fail("RewardWindow.coinNumber", "must hold one gift for each of the " +
                                                 std::to_string(config.coinNumber.size()) + " days, got " +
                                                 std::to_string(gifts.size()));
    }
    std::copy(gifts.begin(), gifts.end(), config.coinNumber.begin());
    file.OnlyKnown(reward, "RewardWindow", {"coinNumber"});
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
    ReadGifts(file, config);
    // A new top-level field must be added to this list as well as read above, or files that hold
    // it are refused.
    file.OnlyKnown(root, "",
                   {"hatSpawnProbability", "rocketSpawnProbability", "gameOverAniTime", "OverWindow",
                    "windowAniTime", "PlayerAmount", "BgSprites_normal", "BgSprites_special", "TestUI",
                    "RewardWindow"});
}

// Checks each kind by itself and gathers two facts about the whole table on the way: the sum of
// the weights, and whether a kind that bounces can be placed at all.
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
        // A kind that bounces but has weight 0 is never placed, so it does not count.
        somethingBounces = somethingBounces || (kind.bounces && weight > 0);
    }
    if (total <= 0)
        problems.Fail(kTileFile, "the six _Weights", "add up to 0; give at least one kind a weight");
    // Reached only with a total above 0, so it catches the case where all the weight lies on kinds
    // that do not bounce. With a weight of 5 on BrokenBrown and 0 elsewhere the total passes and
    // this fails.
    if (!somethingBounces) {
        problems.Fail(kTileFile, "the _Weights of the kinds that bounce",
                      "are all 0: a column of BrokenBrown alone gives the hero nothing to jump from");
    }
    for (const MoverField& mover : kMovers)
        problems.Within(kTileFile, mover.name, tiles.*mover.value, mover.bounds);
}

void CheckHeroes(const Problems& problems, const GameConfig& config) {
    for (int index = 0; index < skyhop::kHeroCount; ++index) {
        const std::string& name = HeroNames()[static_cast<std::size_t>(index)];
        // Messages name the field by its path in the file, such as Fox.JumpForce.
        for (const HeroField& field : kHeroFields)
            problems.Within(kHeroFile, name + "." + field.name, HeroAt(config.heroes, index).*field.value,
                            field.bounds);
        problems.WithinWhole(kHeroFile, name + "." + kPriceField,
                             config.playerPrice[static_cast<std::size_t>(index)], kPrice);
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
        // An empty list is refused here because the loop below would have nothing to check and
        // would let it pass.
        if (set->empty()) problems.Fail(kGameFile, field, "must name at least one background sprite");
        for (std::size_t i = 0; i < set->size(); ++i) {
            if ((*set)[i].empty())
                problems.Fail(kGameFile, std::string(field) + "[" + std::to_string(i) + "]", "is empty");
        }
    }
    for (std::size_t day = 0; day < config.coinNumber.size(); ++day) {
        problems.WithinWhole(kGameFile, "RewardWindow.coinNumber[" + std::to_string(day) + "]",
                             config.coinNumber[day], kGift);
    }
}

// Every hero must pass, not just the first, since the player may choose any of them. A margin of
// exactly 0 is accepted.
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

// The order matters: the climb check divides by a hero's Gravity and adds up tile distances, so
// the stats and tiles go through their own bounds first. A bad number is then reported under its
// own field and not as a jump that is too low.
void Check(const Problems& problems, const GameConfig& config) {
    CheckTiles(problems, config.tileData);
    CheckHeroes(problems, config);
    CheckGame(problems, config);
    CheckClimb(problems, config);
}

} // namespace

// Launch speed squared over twice the pull: at mass 1 the jump force equals the launch speed, and
// the hero's Gravity scales the world's. JumpForce 10 with Gravity 1 gives 100 / 19.62, about 5.1;
// Gravity 2 halves that. Gravity must not be 0.
float JumpHeight(const HeroStats& hero) {
    return hero.JumpForce * hero.JumpForce / (2 * kWorldGravity * hero.Gravity);
}

float LargestRise(const TileData_SO& tiles) {
    float bouncingGap = 0;
    for (const KindFields& kind : kKinds) {
        if (kind.bounces && tiles.*kind.weight > 0) bouncingGap = std::max(bouncingGap, tiles.*kind.gapMax);
    }
    // One full gap and two shortened ones make 1 + 2 * 0.35 = 1.7 times the largest BrokenBrown
    // gap. If the generator's limit on a row or its shortening changes, the constants must change
    // with it.
    const float brokenRow = tiles.broken_Weights > 0
                                ? tiles.broken_BornPosMax * (1 + kShortenedGapsInRow * kBrokenRowShortening)
                                : 0;
    const float verticalTravel = tiles.Vemove_Weights > 0 ? tiles.Vemove_MoveDistance : 0;
    return bouncingGap + brokenRow + verticalTravel;
}

// For a jump of 5.1 and a rise of 3.7 the margin is 5.1 - 3.7 - 1.2 = 0.2, so the hero can climb.
float ClimbMargin(const HeroStats& hero, const TileData_SO& tiles) {
    return JumpHeight(hero) - LargestRise(tiles) - kHeroHeight;
}

const HeroStats& HeroAt(const skyhop::InitializationGame& heroes, int index) {
    return Pick(heroes, index);
}

// These names are the keys looked up in heroes.json as well as the words in messages, so renaming
// one changes the file format. There must be at least kHeroCount of them, because the loops index
// the list without a check. The list is static, so the returned reference stays valid.
const std::vector<std::string>& HeroNames() {
    static const std::vector<std::string> names{"Fox", "LuckyCat", "Dinosaur", "Rabbit", "Penguin", "Ghost"};
    return names;
}

GameConfig LoadGameValues(const std::filesystem::path& folder) {
    // With an error code is_directory does not throw but returns false, so a path that cannot be
    // examined also ends in a ConfigError.
    std::error_code error;
    if (!std::filesystem::is_directory(folder, error))
        throw ConfigError(
            folder.string() +
            ": not a folder of set-up files (tile_data.json, heroes.json, game.json, hint_clips.json)");
    const Problems problems(folder);
    GameConfig config;
    config.tileData = ReadTiles(problems);
    ReadHeroes(problems, config);
    ReadGame(problems, config);
    // Runs once all three files are read, since the climb check needs both tiles and heroes. The
    // hintClips member keeps its default here.
    Check(problems, config);
    return config;
}

void CheckGameConfig(const GameConfig& config) {
    // No folder stands behind these values, so Problems gets an empty path; the checks still name
    // the file each value belongs in.
    Check(Problems({}), config);
}

} // namespace scene
