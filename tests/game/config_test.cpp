/*
 * Loads the set-up folder through scene::LoadGameConfig and checks both outcomes: the shipped
 * files must give the expected values, and a damaged copy must stop with a ConfigError that names
 * the file, the field and the problem. Tests that damage something work on a temporary copy made
 * by a fixture, so the shipped folder is read but not written. A table of broken set-ups drives
 * one parameterized test, where each row edits the copy, loads it and compares the message.
 * Separate tests cut game.json short in memory to see which field the message blames and that the
 * access code's text stays out of it.
 */
#include "player/DataManger.h"
#include "scene/GameConfig.h"

#include <array>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <random>
#include <regex>

using nlohmann::json;

namespace {

// The build supplies this path as a macro. Fixtures copy from it and some tests read it directly,
// so a test that wants to change a file has to do so in its ConfigFolder copy.
const std::filesystem::path kShipped = SKYHOP_SOURCE_CONFIG;

// A file that cannot be opened reads as empty input, which json::parse rejects with an exception.
// The calling test then fails at once instead of going on with an empty document.
json ReadJson(const std::filesystem::path& file) {
    std::ifstream in(file);
    return json::parse(in);
}

// A copy of the shipped set-up in a fresh folder, removed afterwards.
class ConfigFolder : public ::testing::Test {
protected:
    // The random number keeps test processes running side by side out of each other's folders. If
    // the name were taken by an earlier copy, copy_file would throw because it does not overwrite
    // by default, so leftovers cannot mix with fresh files. A new set-up file that LoadGameConfig
    // requires must be added to this list too, or the tests that load the copy would fail for the
    // wrong reason.
    ConfigFolder() {
        std::random_device seed;
        folder_ = std::filesystem::temp_directory_path() / ("skyhop-config-" + std::to_string(seed()));
        std::filesystem::create_directories(folder_);
        for (const char* file : {"tile_data.json", "heroes.json", "game.json", "hint_clips.json"})
            std::filesystem::copy_file(kShipped / file, folder_ / file);
    }
    // The error_code overload reports a failed removal through its argument instead of throwing.
    // An exception leaving a destructor would end the whole test program, while a leftover
    // temporary folder does no harm to the results.
    ~ConfigFolder() override {
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }

    // Reads the folder's copy, not the shipped file, so several edits in one test add up. The
    // whole file is written anew with a two-space indent and the keys sorted, which loses the
    // shipped layout. A case that depends on a line number or on the exact spelling of a number
    // therefore has to use BrokenConfigs::Replace or raw text.
    void Edit(const std::string& file, const std::function<void(json&)>& edit) const {
        json root = ReadJson(folder_ / file);
        edit(root);
        WriteText(file, root.dump(2));
    }
    // The stream is a temporary that closes at the end of the statement, so the text is flushed to
    // disk before the caller loads the folder. Truncating matters when the new text is shorter
    // than the old, as with the cut files further down.
    void WriteText(const std::string& file, const std::string& text) const {
        std::ofstream(folder_ / file, std::ios::trunc) << text;
    }
    const std::filesystem::path& Folder() const { return folder_; }

private:
    // Private, so derived fixtures can read the path through Folder() but cannot point it
    // elsewhere; the destructor deletes everything below it.
    std::filesystem::path folder_;
};

// Declared ahead because the two types need each other: a row's edit takes the fixture by
// reference, and the fixture takes the row as its test parameter.
class BrokenConfigs;

// One row of the table. The name becomes part of the test's name, so it must be unique and made of
// letters, digits or underscores. The file is the one the message must start with, which can
// differ from the file edited: GapOutOfReach widens a gap in tile_data.json, yet the message
// blames a hero's jump in heroes.json.
struct BrokenConfig {
    const char* name;
    const char* file;
    // Runs inside the test body, after the fixture has made its fresh copy, so no row sees another
    // row's damage.
    std::function<void(BrokenConfigs&)> edit;
    const char* field;   // the message names it
    const char* problem; // and says this
};

// Adds the damage a row can do. Edit and WriteText are protected in ConfigFolder, and the table's
// lambdas stand outside the class, so they need these public ways in.
class BrokenConfigs : public ConfigFolder, public ::testing::WithParamInterface<BrokenConfig> {
public:
    // The fixture's own folder, for the table's edits.
    void Set(const std::string& file, const std::function<void(json&)>& edit) { Edit(file, edit); }
    // For content that is not JSON or has the wrong top-level type, which an edit of the parsed
    // document could not leave behind in the exact form wanted.
    void Text(const std::string& file, const std::string& text) { WriteText(file, text); }
    void Remove(const std::string& file) { std::filesystem::remove(Folder() / file); }
    // The file has to go first: a directory cannot be created under a name that a regular file
    // still holds.
    void ReplaceByFolder(const std::string& file) {
        Remove(file);
        std::filesystem::create_directory(Folder() / file);
    }
    // Replaces text in a shipped file: for what a JSON writer cannot write.
    void Replace(const std::string& file, const std::string& from, const std::string& to) {
        // Works on the raw text, so line numbers stay as shipped and a row can expect a position
        // such as "tile_data.json:4:". It also allows a number like 1e400, which no double can
        // hold and which the JSON library therefore could not write back.
        std::ifstream in(Folder() / file);
        // The extra parentheses around the first argument keep this from being read as the
        // declaration of a function.
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // The first match alone is replaced. A row that looks for "JumpForce" with a value relies
        // on that value appearing first under the hero named in its expected message, so retuning
        // the shipped heroes can require a change to the row.
        const auto at = text.find(from);
        // ASSERT leaves this helper, not the test that called it. The file then stays unchanged,
        // and the test reports the missing text here as well as a set-up that loaded after all.
        ASSERT_NE(at, std::string::npos) << from;
        WriteText(file, text.replace(at, from.size(), to));
    }
};

// Applies the row's edit, loads the folder and inspects the message. Any exception type other than
// ConfigError is not caught here and fails the test, so a raw JSON or filesystem error getting
// through counts as a failure too.
TEST_P(BrokenConfigs, StopWithOneMessageNamingTheFileTheFieldAndTheProblem) {
    const BrokenConfig& c = GetParam();
    c.edit(*this);
    try {
        scene::LoadGameConfig(Folder());
        FAIL() << "loaded a broken set-up";
    } catch (const scene::ConfigError& e) {
        const std::string message = e.what();
        // Searching backwards from position 0 can match at the very start and nowhere else, so
        // this is a "starts with" check on the full path followed by a colon.
        EXPECT_EQ(message.rfind((Folder() / c.file).string() + ":", 0), 0u) << message;
        // Rows about a whole file leave the field empty. An empty text is found in every message,
        // so for them this line checks nothing and the file and problem checks do the work.
        EXPECT_NE(message.find(c.field), std::string::npos) << message;
        EXPECT_NE(message.find(c.problem), std::string::npos) << message;
        EXPECT_EQ(message.find('\n'), std::string::npos) << "one line: " << message;
    }
}

// This and the three helpers below fix the file name, so a row needs to give its JSON change and
// nothing more.
void SetTiles(BrokenConfigs& f, const std::function<void(json&)>& edit) {
    f.Set("tile_data.json", edit);
}
void SetHeroes(BrokenConfigs& f, const std::function<void(json&)>& edit) {
    f.Set("heroes.json", edit);
}
void SetGame(BrokenConfigs& f, const std::function<void(json&)>& edit) {
    f.Set("game.json", edit);
}
void SetHints(BrokenConfigs& f, const std::function<void(json&)>& edit) {
    f.Set("hint_clips.json", edit);
}

// Several rows sit on both sides of a boundary between checks. 1e400 does not fit a double and
// fails while the text is parsed, with a position; 1e39 fits a double but exceeds the float limit
// of about 3.4e38 and is "too large"; 3e38 fits a float and has to be stopped by the field's own
// range, at most 100. The expected problem texts include the numbers, so a changed range or
// wording in the checks must be changed here as well.
INSTANTIATE_TEST_SUITE_P(
    Table, BrokenConfigs,
    ::testing::Values(
        BrokenConfig{"MissingField", "tile_data.json",
                     [](auto& f) { SetTiles(f, [](json& j) { j.erase("Vemove_Speed"); }); }, "Vemove_Speed",
                     "missing"},
        BrokenConfig{"MissingHero", "heroes.json",
                     [](auto& f) { SetHeroes(f, [](json& j) { j.erase("Ghost"); }); }, "Ghost", "missing"},
        BrokenConfig{"WrongType", "heroes.json",
                     [](auto& f) { SetHeroes(f, [](json& j) { j["Rabbit"]["JumpForce"] = "high"; }); },
                     "Rabbit.JumpForce", "must be a number, got a string"},
        BrokenConfig{"TrueIsNoNumber", "game.json",
                     [](auto& f) { SetGame(f, [](json& j) { j["gameOverAniTime"] = true; }); },
                     "gameOverAniTime", "must be a number, got a boolean"},
        BrokenConfig{"WindowIsNoObject", "game.json",
                     [](auto& f) { SetGame(f, [](json& j) { j["OverWindow"] = 5; }); }, "OverWindow",
                     "must be an object"},
        BrokenConfig{"FractionalHeroCount", "game.json",
                     [](auto& f) { SetGame(f, [](json& j) { j["PlayerAmount"] = 2.5; }); }, "PlayerAmount",
                     "must be a whole number, got 2.5"},
        BrokenConfig{"TooManyHeroes", "game.json",
                     [](auto& f) { SetGame(f, [](json& j) { j["PlayerAmount"] = 7; }); }, "PlayerAmount",
                     "must be the number of heroes, 6, got 7"},
        BrokenConfig{"FewerHeroesThanTheShopSells", "game.json",
                     [](auto& f) { SetGame(f, [](json& j) { j["PlayerAmount"] = 5; }); }, "PlayerAmount",
                     "must be the number of heroes, 6, got 5"},
        BrokenConfig{"NegativeWeight", "tile_data.json",
                     [](auto& f) { SetTiles(f, [](json& j) { j["broken_Weights"] = -1; }); },
                     "broken_Weights", "must be from 0 to 10000, got -1"},
        BrokenConfig{
            "NoWeightAtAll", "tile_data.json",
            [](auto& f) {
                // All six weights have to be 0, since one positive weight would make the sum
                // positive. Each 0 is within the allowed 0 to 10000, so it is the check on the sum
                // that must catch this. The expected field is the shared ending "_Weights", as no
                // single weight is at fault.
                SetTiles(f, [](json& j) {
                    for (const char* k : {"normal", "broken", "Oncejump", "Superjump", "Homove", "Vemove"})
                        j[std::string(k) + "_Weights"] = 0;
                });
            },
            "_Weights", "add up to 0"},
        BrokenConfig{"GapMinAboveMax", "tile_data.json",
                     [](auto& f) {
                         // Sets both ends, so the row does not depend on the shipped gap: 3
                         // against 2 is the wrong way round whatever the file holds.
                         SetTiles(f, [](json& j) {
                             j["Oncejump_BornPosMin"] = 3;
                             j["Oncejump_BornPosMax"] = 2;
                         });
                     },
                     "Oncejump_BornPosMin", "3 is above Oncejump_BornPosMax 2"},
        BrokenConfig{"NegativeChance", "game.json",
                     [](auto& f) { SetGame(f, [](json& j) { j["hatSpawnProbability"] = -1; }); },
                     "hatSpawnProbability", "chance from 0 to 100, got -1"},
        BrokenConfig{"ChanceAbove100", "heroes.json",
                     [](auto& f) { SetHeroes(f, [](json& j) { j["LuckyCat"]["CoinProbability"] = 101; }); },
                     "LuckyCat.CoinProbability", "chance from 0 to 100, got 101"},
        BrokenConfig{"NoGravity", "heroes.json",
                     [](auto& f) { SetHeroes(f, [](json& j) { j["Ghost"]["Gravity"] = 0; }); },
                     "Ghost.Gravity", "must be from 0.1 to 20, got 0"},
        BrokenConfig{"NoJump", "heroes.json",
                     [](auto& f) { SetHeroes(f, [](json& j) { j["Fox"]["JumpForce"] = -3; }); },
                     "Fox.JumpForce", "must be above 0 and at most 100, got -3"},
        BrokenConfig{"BackwardsSpeed", "heroes.json",
                     [](auto& f) { SetHeroes(f, [](json& j) { j["Penguin"]["MoveSpeed"] = -2; }); },
                     "Penguin.MoveSpeed", "must be above 0"},
        BrokenConfig{"StillMover", "tile_data.json",
                     [](auto& f) { SetTiles(f, [](json& j) { j["Homove_Speed"] = 0; }); }, "Homove_Speed",
                     "must be above 0"},
        BrokenConfig{"NoWindowTime", "game.json",
                     [](auto& f) { SetGame(f, [](json& j) { j["OverWindow"]["aniTime"] = 0; }); },
                     "OverWindow.aniTime", "must be above 0"},
        BrokenConfig{"EmptyBackgroundSet", "game.json",
                     [](auto& f) { SetGame(f, [](json& j) { j["BgSprites_special"] = json::array(); }); },
                     "BgSprites_special", "at least one"},
        BrokenConfig{"BackgroundIsNoName", "game.json",
                     [](auto& f) { SetGame(f, [](json& j) { j["BgSprites_normal"][1] = 7; }); },
                     "BgSprites_normal[1]", "must be a sprite name"},
        BrokenConfig{"NoAccessCode", "game.json",
                     [](auto& f) { SetGame(f, [](json& j) { j["TestUI"].erase("accessCode"); }); },
                     "TestUI.accessCode", "missing"},
        BrokenConfig{"AccessCodeIsNoText", "game.json",
                     [](auto& f) { SetGame(f, [](json& j) { j["TestUI"]["accessCode"] = 270418; }); },
                     "TestUI.accessCode", "must be text in double quotes, got a number"},
        BrokenConfig{"UnknownField", "heroes.json",
                     [](auto& f) { SetHeroes(f, [](json& j) { j["Fox"]["JumpForc"] = 20; }); },
                     "Fox.JumpForc", "unknown field"},
        BrokenConfig{"MissingFile", "game.json", [](auto& f) { f.Remove("game.json"); }, "",
                     "cannot be read"},
        BrokenConfig{"NotJson", "tile_data.json",
                     [](auto& f) { f.Text("tile_data.json", "{\"normal_Weights\": "); }, "tile_data.json:1:19: normal_Weights: ",
                     "not valid JSON: syntax error while parsing value"},
        BrokenConfig{"FolderInPlaceOfFile", "heroes.json",
                     [](auto& f) { f.ReplaceByFolder("heroes.json"); },
                     "", "it is a folder, not a file"},
        // Numbers beyond a double, beyond a float, or too large or too small for the physics to stay finite.
        BrokenConfig{"BeyondADouble", "tile_data.json",
                     [](auto& f) { f.Replace("tile_data.json", "\"normal_BornPosMax\": 2.8", "\"normal_BornPosMax\": 1e400"); },
                     "tile_data.json:4:", "normal_BornPosMax: the number 1e400 is out of range"},
        BrokenConfig{"BeyondADoubleInAHero", "heroes.json",
                     [](auto& f) { f.Replace("heroes.json", "\"JumpForce\": 24.5", "\"JumpForce\": -1e999"); },
                     "heroes.json:4:", "Dinosaur.JumpForce: the number -1e999 is out of range"},
        BrokenConfig{"BeyondADoubleInAList", "game.json",
                     [](auto& f) { f.Replace("game.json", "\"bg_special_2\"", "1e400"); },
                     "game.json:9:", "BgSprites_special[1]: the number 1e400 is out of range"},
        BrokenConfig{"BeyondAFloat", "tile_data.json",
                     [](auto& f) { SetTiles(f, [](json& j) { j["Homove_Speed"] = 1e39; }); }, "Homove_Speed",
                     "is too large, got 1e+39"},
        BrokenConfig{"HugeJump", "heroes.json",
                     [](auto& f) { SetHeroes(f, [](json& j) { j["Rabbit"]["JumpForce"] = 3e38; }); },
                     "Rabbit.JumpForce", "must be above 0 and at most 100, got 3e+38"},
        BrokenConfig{"GravityNearZero", "heroes.json",
                     [](auto& f) { SetHeroes(f, [](json& j) { j["Ghost"]["Gravity"] = 1e-45; }); },
                     "Ghost.Gravity", "must be from 0.1 to 20"},
        BrokenConfig{"HugeWeight", "tile_data.json",
                     [](auto& f) { SetTiles(f, [](json& j) { j["normal_Weights"] = 1e30; }); },
                     "normal_Weights", "must be from 0 to 10000"},
        BrokenConfig{"GapBeyondRange", "tile_data.json",
                     [](auto& f) { SetTiles(f, [](json& j) { j["Vemove_BornPosMax"] = 1e6; }); },
                     "Vemove_BornPosMax", "must be from 0 to 100"},
        BrokenConfig{"TitleOffScreen", "game.json",
                     [](auto& f) { SetGame(f, [](json& j) { j["OverWindow"]["posY"] = 5000; }); },
                     "OverWindow.posY", "must be from -960 to 960, got 5000"},
        BrokenConfig{"EndlessAnimation", "game.json",
                     [](auto& f) { SetGame(f, [](json& j) { j["windowAniTime"] = 1e9; }); }, "windowAniTime",
                     "must be above 0 and at most 10"},
        BrokenConfig{"HeroCountBeyondAnyInteger", "game.json",
                     [](auto& f) { SetGame(f, [](json& j) { j["PlayerAmount"] = 18446744073709551615ull; }); },
                     "PlayerAmount", "is too large, got 18446744073709551615"},
        // The prices and the daily gifts: whole coins, within the range, one gift for each day.
        BrokenConfig{"NoPrice", "heroes.json",
                     [](auto& f) { SetHeroes(f, [](json& j) { j["Rabbit"].erase("Price"); }); },
                     "Rabbit.Price", "missing"},
        BrokenConfig{"FractionalPrice", "heroes.json",
                     [](auto& f) { SetHeroes(f, [](json& j) { j["Ghost"]["Price"] = 55.5; }); }, "Ghost.Price",
                     "must be a whole number, got 55.5"},
        BrokenConfig{"NegativePrice", "heroes.json",
                     [](auto& f) { SetHeroes(f, [](json& j) { j["Penguin"]["Price"] = -1; }); },
                     "Penguin.Price", "must be a price from 0 to 1000000, got -1"},
        BrokenConfig{"PriceBeyondTheRange", "heroes.json",
                     [](auto& f) { SetHeroes(f, [](json& j) { j["LuckyCat"]["Price"] = 2147483647; }); },
                     "LuckyCat.Price", "must be a price from 0 to 1000000, got 2147483647"},
        BrokenConfig{"NoGifts", "game.json", [](auto& f) { SetGame(f, [](json& j) { j.erase("RewardWindow"); }); },
                     "RewardWindow", "missing"},
        BrokenConfig{"SixGifts", "game.json",
                     [](auto& f) { SetGame(f, [](json& j) { j["RewardWindow"]["coinNumber"].erase(6); }); },
                     "RewardWindow.coinNumber", "one gift for each of the 7 days, got 6"},
        BrokenConfig{"GiftsAreNoList", "game.json",
                     [](auto& f) { SetGame(f, [](json& j) { j["RewardWindow"]["coinNumber"] = 100; }); },
                     "RewardWindow.coinNumber", "must be an array of whole numbers, got a number"},
        BrokenConfig{"GiftIsText", "game.json",
                     [](auto& f) { SetGame(f, [](json& j) { j["RewardWindow"]["coinNumber"][2] = "160"; }); },
                     "RewardWindow.coinNumber[2]", "must be a whole number, got a string"},
        BrokenConfig{"NegativeGift", "game.json",
                     [](auto& f) { SetGame(f, [](json& j) { j["RewardWindow"]["coinNumber"][6] = -500; }); },
                     "RewardWindow.coinNumber[6]", "must be a gift from 0 to 1000000, got -500"},
        BrokenConfig{"GiftBeyondAnyInteger", "game.json",
                     [](auto& f) { SetGame(f, [](json& j) { j["RewardWindow"]["coinNumber"][0] = 1e12; }); },
                     "RewardWindow.coinNumber[0]", "must be a whole number, got 1000000000000.0"},
        BrokenConfig{"UnknownGiftField", "game.json",
                     [](auto& f) { SetGame(f, [](json& j) { j["RewardWindow"]["coinNumbers"] = 1; }); },
                     "RewardWindow.coinNumbers", "unknown field"},
        // The climb: a gap that no hero's jump clears, a row of three BrokenBrown whose gaps are each within
        // reach but not together, a vertical mover carried out of reach, and a column of BrokenBrown alone.
        BrokenConfig{"GapOutOfReach", "heroes.json",
                     [](auto& f) { SetTiles(f, [](json& j) { j["normal_BornPosMax"] = 9; }); },
                     "Fox.JumpForce", "does not clear the largest rise"},
        BrokenConfig{"BrokenRowOutOfReach", "heroes.json",
                     [](auto& f) { SetTiles(f, [](json& j) { j["broken_BornPosMax"] = 3.5; }); },
                     "Fox.JumpForce", "does not clear the largest rise"},
        BrokenConfig{"VerticalTravelOutOfReach", "heroes.json",
                     [](auto& f) { SetTiles(f, [](json& j) { j["Vemove_MoveDistance"] = 5; }); },
                     "Fox.JumpForce", "does not clear the largest rise"},
        BrokenConfig{"OnlyTheHeavyHeroFallsShort", "heroes.json",
                     [](auto& f) { SetHeroes(f, [](json& j) { j["Dinosaur"]["Gravity"] = 6; }); },
                     "Dinosaur.JumpForce", "does not clear the largest rise"},
        BrokenConfig{"NothingToBounceOn", "tile_data.json",
                     [](auto& f) {
                         // Leaves out "broken" on purpose. Its shipped weight keeps the sum above
                         // 0, so the set-up gets past the check that NoWeightAtAll meets and must
                         // be stopped by the one about kinds that bounce. With a shipped broken
                         // weight of 0 this row would no longer test that.
                         SetTiles(f, [](json& j) {
                             for (const char* k : {"normal", "Oncejump", "Superjump", "Homove", "Vemove"})
                                 j[std::string(k) + "_Weights"] = 0;
                         });
                     },
                     "kinds that bounce", "nothing to jump from"},
        // The control hints' clips.
        BrokenConfig{"NoSuchHint", "hint_clips.json",
                     [](auto& f) { SetHints(f, [](json& j) { j[0]["name"] = "Slide"; }); }, "[0].name",
                     "\"Slide\" is not a hint; the hints are Sliding, Shake, Click"},
        BrokenConfig{"HintWithoutClip", "hint_clips.json",
                     [](auto& f) { SetHints(f, [](json& j) { j.erase(2); }); }, "\"Click\"", "no clip named"},
        BrokenConfig{"EndlessHint", "hint_clips.json",
                     [](auto& f) { SetHints(f, [](json& j) { j[1]["length"] = 1e6; }); }, "[1].length",
                     "must be at most 10 seconds"},
        BrokenConfig{"HintKeyAfterItsEnd", "hint_clips.json",
                     [](auto& f) { SetHints(f, [](json& j) { j[0]["tracks"][4]["keys"][4][0] = 3; }); },
                     "[0].tracks[4].keys[4]", "time 3 is outside the clip (0 to 2.5)"},
        BrokenConfig{"HintIsNoList", "hint_clips.json", [](auto& f) { f.Text("hint_clips.json", "{}"); },
                     "top level", "expected an array of clips"},
        BrokenConfig{"HintFileMissing", "hint_clips.json", [](auto& f) { f.Remove("hint_clips.json"); }, "",
                     "cannot be read"}),
    [](const auto& info) { return std::string(info.param.name); });

// Guards the tuning itself. The table shows that loading refuses a hero whose jump falls short;
// this asks for a margin of at least 0.5 for every hero, so a change to gaps, travel, gravity or
// jump force that leaves a climb barely possible can fail here.
TEST(ShippedConfig, EveryHeroClearsTheLargestRiseWithRoomToSpare) {
    const scene::GameConfig config = scene::LoadGameConfig(kShipped);
    const float rise = scene::LargestRise(config.tileData);
    EXPECT_GT(rise, 0);
    for (int index = 0; index < skyhop::kHeroCount; ++index) {
        const skyhop::HeroStats& hero = scene::HeroAt(config.heroes, index);
        EXPECT_GE(scene::ClimbMargin(hero, config.tileData), 0.5f)
            << scene::HeroNames()[static_cast<std::size_t>(index)] << " jumps " << scene::JumpHeight(hero)
            << " against a rise of " << rise;
    }
}

// Reads heroes.json a second time as plain JSON and looks each hero up by name, so the order in
// the file plays no part. The test fails if HeroNames and HeroAt disagree about which hero an
// index means.
TEST(ShippedConfig, HeroesLandAtTheirIndexWhateverTheFileOrder) {
    const scene::GameConfig config = scene::LoadGameConfig(kShipped);
    // Looking up a missing key in a constant JSON object is undefined. Loading the set-up first
    // protects the lookups below, because a missing hero or field stops the test there with a
    // ConfigError.
    const json heroes = ReadJson(kShipped / "heroes.json");
    for (int index = 0; index < skyhop::kHeroCount; ++index) {
        const std::string& name = scene::HeroNames()[static_cast<std::size_t>(index)];
        const skyhop::HeroStats& hero = scene::HeroAt(config.heroes, index);
        EXPECT_FLOAT_EQ(hero.Gravity, heroes[name]["Gravity"].get<float>()) << name;
        EXPECT_FLOAT_EQ(hero.JumpForce, heroes[name]["JumpForce"].get<float>()) << name;
        EXPECT_FLOAT_EQ(hero.CoinProbability, heroes[name]["CoinProbability"].get<float>()) << name;
        EXPECT_FLOAT_EQ(hero.MoveSpeed, heroes[name]["MoveSpeed"].get<float>()) << name;
    }
    // Compares addresses, not values, so two heroes with equal numbers could not hide a mix-up. It
    // also requires HeroAt to return a reference into the config and not to a copy.
    EXPECT_EQ(&scene::HeroAt(config.heroes, 1), &config.heroes.Cat) << "LuckyCat is the record named Cat";
}

// The shop's prices and the week of gifts the game has always had.
TEST(ShippedConfig, PricesAndGiftsAreTheGamesOwn) {
    // The whole arrays are compared, so the order counts as much as the amounts. A deliberate
    // change to a price in heroes.json or a gift in game.json needs the same change here.
    const scene::GameConfig config = scene::LoadGameConfig(kShipped);
    EXPECT_EQ(config.playerPrice, (std::array<int, skyhop::kHeroCount>{0, 16888, 7800, 6600, 8000, 5555}));
    EXPECT_EQ(config.coinNumber, (std::array<int, 7>{100, 120, 160, 200, 260, 350, 500}));
}

// A kind without weight is never placed, so its gaps and travel cannot make the climb unreachable.
TEST_F(ConfigFolder, KindsWithoutWeightDoNotCountTowardsTheRise) {
    // Both values would be refused if these kinds counted: the table shows a vertical travel of 5
    // and a broken gap of 3.5 already out of reach. A gap of 50 is still inside the allowed 0 to
    // 100, so the range check does not get in first.
    Edit("tile_data.json", [](json& j) {
        j["Vemove_Weights"] = 0;
        j["Vemove_MoveDistance"] = 50;
        j["broken_Weights"] = 0;
        j["broken_BornPosMax"] = 50;
    });
    // The main check is that this does not throw. The line after it makes sure the 50 was kept as
    // written and not dropped or clamped because the kind has no weight.
    const scene::GameConfig config = scene::LoadGameConfig(Folder());
    EXPECT_FLOAT_EQ(config.tileData.Vemove_MoveDistance, 50);
}

// Other fields quote the bad value in their message ("got 101"), but the access code must not. The
// second edit puts a marker inside an array, which is the wrong type, and then looks for the
// marker in the error. The marker is made of letters because the folder's name ends in random
// digits, which could match a numeric one by chance.
TEST_F(ConfigFolder, TheAccessCodeIsReadAsTextAndNeverQuotedInAnError) {
    Edit("game.json", [](json& j) { j["TestUI"]["accessCode"] = ""; });
    EXPECT_EQ(scene::LoadGameConfig(Folder()).accessCode, "") << "empty: the gate never unlocks";
    Edit("game.json", [](json& j) { j["TestUI"]["accessCode"] = json::array({"QX secret"}); });
    try {
        scene::LoadGameConfig(Folder());
        FAIL() << "loaded a code that is no text";
    } catch (const scene::ConfigError& e) {
        EXPECT_EQ(std::string(e.what()).find("QX"), std::string::npos) << e.what();
    }
}

// The message of a set-up folder that does not load, or "" when it loads.
std::string LoadMessage(const std::filesystem::path& folder) {
    // Any other exception type passes through and fails the calling test, so an empty result means
    // that the folder really loaded.
    try {
        scene::LoadGameConfig(folder);
    } catch (const scene::ConfigError& e) {
        return e.what();
    }
    return "";
}

// Keeps the shipped game.json in memory, so each cut starts from the complete text and not from
// what the previous cut left in the folder.
class CutShortGame : public ConfigFolder {
protected:
    CutShortGame() {
        std::ifstream in(kShipped / "game.json");
        // Stream buffer iterators keep spaces and line breaks, which reading with >> would skip.
        // The texts to cut after contain both, so they would not be found otherwise.
        shipped.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // The message for the shipped file cut right after `upTo` (its first occurrence).
    std::string CutAfter(const std::string& upTo) {
        // EXPECT is used because ASSERT returns without a value and so does not compile in a
        // function that returns a string.
        const auto at = shipped.find(upTo);
        EXPECT_NE(at, std::string::npos) << upTo;
        WriteText("game.json", shipped.substr(0, at + upTo.size()));
        return LoadMessage(Folder());
    }
    std::string shipped;
};

// A file cut inside a key names the object it was reading (or no field at top level), not the field before.
TEST_F(CutShortGame, NamesTheFieldBeingReadOrNone) {
    // The text to cut after must match the shipped layout exactly, down to line breaks and
    // indentation, so reformatting game.json means updating these rows.
    struct Cut {
        const char* upTo;
        const char* field; // "" for none: the message goes straight from the position to the problem
        // The field completed just before the cut, which a reader that remembers the last key too
        // long would wrongly blame.
        const char* notField;
    };
    // In the first row the cut falls inside a new top-level key, so there is no field to name. In
    // the third it falls inside a key of OverWindow, so that object is named without the finished
    // aniTime. In the fourth it falls in the second list entry, hence index 1. In the last the
    // list is already closed and a new top-level key has begun, so again nothing is named.
    const Cut cuts[] = {
        {"\"hatSpawnProbability\": 2,\n  \"rocket", "", "hatSpawnProbability"},
        {"\"rocketSpawnProbability\": ", "rocketSpawnProbability: ", "hatSpawnProbability"},
        {"{\"aniTime\": 0.5, \"po", "OverWindow: ", "OverWindow.aniTime"},
        {"\"bg_special_1\", \"bg_spe", "BgSprites_special[1]: ", "BgSprites_normal"},
        {"[\"bg_special_1\", \"bg_special_2\"],\n  \"Test", "", "BgSprites_special"},
    };
    for (const Cut& cut : cuts) {
        SCOPED_TRACE(cut.upTo);
        const std::string message = CutAfter(cut.upTo);
        // Without a field, the line and column must be followed directly by the problem; a field
        // name slipping in between would break the match. With one, the row's text already ends in
        // a colon and a space, so it joins straight on to "not valid JSON".
        if (*cut.field == '\0')
            EXPECT_TRUE(std::regex_search(message, std::regex(":[0-9]+:[0-9]+: not valid JSON"))) << message;
        else
            EXPECT_NE(message.find(": " + std::string(cut.field) + "not valid JSON"), std::string::npos)
                << message;
        EXPECT_EQ(message.find(cut.notField), std::string::npos) << message;
    }
}

// Cut anywhere, or broken inside the code, the message never shows the code's text.
TEST_F(CutShortGame, NeverQuotesTheAccessCode) {
    const std::string code = "270 418";
    const std::size_t codeStart = shipped.find("\"" + code + "\"");
    // Stops here if the shipped code no longer matches the literal above. Otherwise the search for
    // its beginning would pass without testing anything.
    ASSERT_NE(codeStart, std::string::npos);
    // Starts with the opening quote and the first character of the code, then adds one character
    // at a time. The longest cut ends just before the file's last closing brace, so even that one
    // is incomplete JSON and every length has to give an error.
    for (std::size_t length = codeStart + 2; length <= shipped.rfind('}'); ++length) {
        WriteText("game.json", shipped.substr(0, length));
        const std::string message = LoadMessage(Folder());
        ASSERT_FALSE(message.empty()) << length;
        // Looks for the opening quote together with the first digit. The digit alone could also
        // come from a line number, a column or the folder's random name.
        EXPECT_EQ(message.find("\"2"), std::string::npos) << message;
    }
    const std::string message = CutAfter("\"TestUI\": {\"accessCode\": \"270");
    EXPECT_NE(message.find("TestUI.accessCode: not valid JSON"), std::string::npos) << message;
    // JSON does not allow a raw tab inside a string, so the error arises in the middle of the code
    // while the rest of the file is intact. This covers a bad character, where the cuts above
    // cover a missing end.
    WriteText("game.json", std::regex_replace(shipped, std::regex("270 418"), "270\t418"));
    std::string broken = LoadMessage(Folder());
    EXPECT_NE(broken.find("TestUI.accessCode: not valid JSON"), std::string::npos) << broken;
    // The folder's random name may hold the digits too.
    const std::size_t folder = broken.find(Folder().string());
    // With the path taken out, the search below can look for the digits without a quote in front,
    // which is stricter than the check in the loop.
    if (folder != std::string::npos) broken.erase(folder, Folder().string().size());
    EXPECT_EQ(broken.find("270"), std::string::npos) << broken;
}

// Checks a config changed in memory after loading. No folder is involved, so the expected message
// starts with the bare file name, unlike the full path in the table's test. The unchanged config
// is checked first, which shows that the later error comes from the 150 alone.
TEST(CheckGameConfig, NamesTheFileAValueBelongsIn) {
    scene::GameConfig config = scene::LoadGameConfig(kShipped);
    EXPECT_NO_THROW(scene::CheckGameConfig(config));
    config.rocketSpawnProbability = 150;
    try {
        scene::CheckGameConfig(config);
        FAIL() << "a chance of 150 passed";
    } catch (const scene::ConfigError& e) {
        EXPECT_STREQ(e.what(), "game.json: rocketSpawnProbability: must be a chance from 0 to 100, got 150");
    }
}

} // namespace
