// The game as a user gets it: installed by `cmake --install` into a prefix of its own, and packed by CPack
// as a .deb that dpkg-deb unpacks. Both are this build's binary, run from another folder.

#include "Run.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

// The start screen at 1080 x 1920: the green PLAY button with its white label across its middle row.
constexpr int kPlayRow = 1460;
// The scan from 340 to 740 spans 200 pixels to each side of the centre at 540.
constexpr int kPlayLeft = 340;
constexpr int kPlayRight = 740;
// Left of the scanned label, where the row shows plain button.
constexpr int kButtonX = 300;

// Shared steps for both ways of delivery: Install fills a prefix, Play runs a given binary away
// from its own folder, and ExpectItDrawsTheStartScreen judges the picture. Each test has its own
// TempDir, so one may move or remove installed files without harming another.
class InstalledGame : public ::testing::Test {
protected:
    fs::path Install() const {
        const fs::path prefix = dir / "prefix";
        const auto result =
            e2e::RunProgram(SKYHOP_CMAKE, {"--install", SKYHOP_BUILD_DIR, "--prefix", prefix.string()});
        // EXPECT, because the ASSERT macros return without a value and can't be used in a function
        // that returns one. The caller goes on even when the install failed.
        EXPECT_EQ(result.exitCode, 0) << result.output;
        return prefix;
    }

    // Runs from a folder of its own, with $SKYHOP_ASSETS pointing nowhere: only installed assets can serve.
    e2e::RunResult Play(const fs::path& binary, std::vector<std::string> extra = {}) const {
        // Does nothing if the folder exists, so Play may be called twice in a test, as the package
        // test does.
        fs::create_directories(dir / "elsewhere");
        std::vector<std::string> args{"--headless", "--data-dir", (dir / "data").string()};
        args.insert(args.end(), extra.begin(), extra.end());
        return e2e::RunProgram(binary, args, {"SKYHOP_ASSETS=" + (dir / "no-assets").string()},
                               dir / "elsewhere");
    }

    // An ASSERT in here leaves only this helper; the calling test carries on after it.
    void ExpectItDrawsTheStartScreen(const fs::path& binary) const {
        // The relative name is resolved against the working folder Play sets, so the picture ends
        // up in "elsewhere".
        const auto result = Play(binary, {"--until", "2", "--screenshot", "shot.png"});
        ASSERT_EQ(result.exitCode, 0) << result.output;
        const e2e::Picture shot(dir / "elsewhere" / "shot.png");
        const e2e::Rgb sky = shot.At(10, 10);
        EXPECT_GT(sky.b, sky.r + 40) << "a blue sky";
        const e2e::Rgb button = shot.At(kButtonX, kPlayRow);
        EXPECT_GT(button.g, button.r + 40) << "the green PLAY button";
        int white = 0;
        for (int x = kPlayLeft; x <= kPlayRight; ++x) {
            const e2e::Rgb p = shot.At(x, kPlayRow);
            if (p.r > 230 && p.g > 230 && p.b > 230) ++white;
        }
        // No label at all would leave the count at 0, so this also shows that a font was found.
        EXPECT_GT(white, 5) << "the label, drawn in the system's font";
    }

    e2e::TempDir dir;
};

TEST_F(InstalledGame, CmakeInstallPutsEveryFileInPlaceAndTheGameRunsFromAnotherFolder) {
    const fs::path prefix = Install();
    for (const char* file :
         {"games/skyhop", "share/skyhop/config/game.json", "share/skyhop/sprites/coin.svg",
          "share/applications/skyhop.desktop", "share/icons/hicolor/scalable/apps/skyhop.svg",
          "share/metainfo/skyhop.metainfo.xml", "share/man/man6/skyhop.6.gz", "share/doc/skyhop/copyright",
          "share/doc/skyhop/changelog.gz"})
        EXPECT_TRUE(fs::is_regular_file(prefix / file)) << file;
    const fs::path sounds = prefix / "share" / "skyhop" / "sounds";
    // The order matters: is_empty throws on a path that doesn't exist, and && skips it in that
    // case.
    EXPECT_TRUE(fs::is_directory(sounds) && !fs::is_empty(sounds)) << "the sounds";
    EXPECT_FALSE(fs::exists(prefix / "share" / "skyhop" / "fonts")) << "the font is the system's, not a copy";
    ExpectItDrawsTheStartScreen(prefix / "games" / "skyhop");
}

TEST_F(InstalledGame, WithoutItsAssetsItNamesEveryPlaceItLookedInOneLine) {
    const fs::path prefix = Install();
    // Takes the assets away from where the installed binary looks, while leaving the binary in
    // place.
    fs::rename(prefix / "share" / "skyhop", prefix / "share" / "moved");
    const auto result = Play(prefix / "games" / "skyhop", {"--until", "1"});
    EXPECT_EQ(result.exitCode, 2);
    // The output holds standard error too, so a single newline means one line in total.
    EXPECT_EQ(std::count(result.output.begin(), result.output.end(), '\n'), 1) << result.output;
    // The three places are the installed share folder, the one named by $SKYHOP_ASSETS and an
    // assets folder beside the binary.
    for (const fs::path& place :
         {prefix / "share" / "skyhop", dir / "no-assets", prefix / "games" / "assets"})
        EXPECT_NE(result.output.find(place.string()), std::string::npos) << place << " in " << result.output;
}

TEST_F(InstalledGame, DebianPackageNamesItsDependenciesAndRunsOnceUnpacked) {
    // Passed to cpack with -B, so the package is written here and not into the build folder.
    const fs::path packages = dir / "packages";
    const auto packed = e2e::RunProgram(SKYHOP_CPACK, {"-G", "DEB", "--config",
                                                       std::string(SKYHOP_BUILD_DIR) + "/CPackConfig.cmake",
                                                       "-B", packages.string()});
    ASSERT_EQ(packed.exitCode, 0) << packed.output;
    // CPack also leaves its working folder here, so entries are picked by extension.
    std::vector<fs::path> debs;
    for (const auto& entry : fs::directory_iterator(packages))
        if (entry.path().extension() == ".deb") debs.push_back(entry.path());
    ASSERT_EQ(debs.size(), 1u) << packed.output;
    const std::string name = debs[0].filename().string();
    // Debian names a package file name_version_architecture.deb. Checking only up to the second
    // underscore leaves the architecture open.
    EXPECT_EQ(name.rfind("skyhop_" SKYHOP_VERSION "_", 0), 0u) << name;

    // dpkg-deb is given without a path, so the shell finds it on PATH even though RunProgram
    // quotes it.
    const auto depends = e2e::RunProgram("dpkg-deb", {"--field", debs[0].string(), "Depends"});
    for (const char* package : {"fonts-dejavu-core", "libsdl2-2.0-0", "libopenal1", "libsqlite3-0"})
        EXPECT_NE(depends.output.find(package), std::string::npos) << package << " in " << depends.output;

    const fs::path root = dir / "root";
    // -x only unpacks the files: nothing is installed on the system, and no root rights are
    // needed.
    const auto unpacked = e2e::RunProgram("dpkg-deb", {"-x", debs[0].string(), root.string()});
    ASSERT_EQ(unpacked.exitCode, 0) << unpacked.output;
    // An exact comparison, so a warning printed beside the version fails it.
    EXPECT_EQ(Play(root / "usr" / "games" / "skyhop", {"--version"}).output, "skyhop " SKYHOP_VERSION "\n");
    ExpectItDrawsTheStartScreen(root / "usr" / "games" / "skyhop");
}

} // namespace
