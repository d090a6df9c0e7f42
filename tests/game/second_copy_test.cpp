// A copy of the game started while another one holds the data folder: its start screen says, at launch and at
// each return home, that its progress will not be saved; the copy that holds the folder says nothing.

#include "WholeGame.h"
#include "engine/store/FolderLock.h"
#include "engine/ui/Text.h"
#include "ui/TipsWindow.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <optional>
#include <string>

namespace {

constexpr const char* kNotSaving = "SkyHop is open twice: this one won't save";

class SecondCopy : public game_test::WholeGame {
protected:
    void SetUp() override {
        WholeGame::SetUp();
        std::string pattern = (std::filesystem::temp_directory_path() / "second_copy_test-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder = pattern;
    }
    void TearDown() override {
        WholeGame::TearDown();
        store = engine::KeyValueStore::InMemory();
        otherCopy.reset();
        std::filesystem::remove_all(folder);
    }
    bool ToastSaysNotSaving() { return Shows("TipsWindow") && Ui().TipsWindow->tipsTxt->text == kNotSaving; }

    std::filesystem::path folder;
    std::optional<engine::FolderLock> otherCopy;
};

TEST_F(SecondCopy, SaysOnItsStartScreenThatItDoesNotSave) {
    otherCopy.emplace(folder);
    store = engine::KeyValueStore(folder / "prefs.sqlite3");
    ASSERT_TRUE(store.HeldByAnotherCopy());
    Launch();
    EXPECT_TRUE(ToastSaysNotSaving());
    Launch(); // home reloads the scene
    EXPECT_TRUE(ToastSaysNotSaving());
}

TEST_F(SecondCopy, TheCopyThatHoldsTheFolderSaysNothing) {
    store = engine::KeyValueStore(folder / "prefs.sqlite3");
    ASSERT_TRUE(store.SavesToFile());
    Launch();
    EXPECT_FALSE(ToastSaysNotSaving());
}

} // namespace
