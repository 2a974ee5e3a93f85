// The difficulty and saved-game dialogs: their layouts and which save slots they touch.
#include <gtest/gtest.h>

#include <cstdio>

#include "board/Board.h"
#include "framework/DialogButton.h"
#include "game/DifficultyDialog.h"
#include "game/GameTestSupport.h"
#include "game/LoadGameDialog.h"

namespace Kalder::test {
namespace {

// Writes the single byte "x" to the slot's save path. These tests only check whether the file
// exists. An ASSERT failure here returns from this helper, not from the test that called it.
void WriteSave(OrrinApp& app, int slot) {
    std::FILE* f = std::fopen(app.SavedGamePath(slot).c_str(), "wb");
    ASSERT_TRUE(f);
    std::fputs("x", f);
    std::fclose(f);
}

// Loads, enters the menus, and then runs one more update after that.
std::unique_ptr<OrrinApp> AppAtSelection() {
    auto app = StartGameApp();
    RunUpdates(*app, 4);
    app->EnterMenus();
    RunUpdates(*app, 1);
    return app;
}

// Gives null when no Difficulty dialog is open, since dynamic_cast of a null pointer gives null.
DifficultyDialog* Difficulty(OrrinApp& app) {
    return dynamic_cast<DifficultyDialog*>(app.FindDialog(DialogId::Difficulty));
}

TEST(DifficultyDialog, LayoutOfTheThreeChoices) {
    auto app = AppAtSelection();
    app->session.gameType = GameType::Action;
    app->ShowDifficultyDialog();
    DifficultyDialog* d = Difficulty(*app);
    ASSERT_TRUE(d);
    EXPECT_EQ(d->GetRect(), Rect(120, 80, 400, 320));
    // The three choices are 40 pixels tall and 45 apart (175, 220, 265), which leaves a 5-pixel
    // gap between them.
    EXPECT_EQ(d->easyButton->GetRect(), Rect(158, 175, 324, 40));
    EXPECT_EQ(d->mediumButton->GetRect(), Rect(158, 220, 324, 40));
    EXPECT_EQ(d->hardButton->GetRect(), Rect(158, 265, 324, 40));
    EXPECT_EQ(d->yesButton->label, "Cancel");
    EXPECT_GE(d->yesButton->y, d->hardButton->y + 40) << "Cancel lies below Hard";
}

TEST(DifficultyDialog, HardStrategyDeletesOnlyTheStrategySave) {
    auto app = AppAtSelection();
    WriteSave(*app, 0);
    WriteSave(*app, 1);
    app->session.gameType = GameType::Strategy;
    app->ShowDifficultyDialog();
    ASSERT_TRUE(Difficulty(*app));
    // Hard must give difficulty 8 and delete only slot 1, the strategy save. The Puzzle slot 0
    // written above must survive.
    Difficulty(*app)->ButtonDepress(DifficultyDialog::kHardId);
    RunUpdates(*app, 1);
    EXPECT_EQ(app->session.difficulty, 8);
    EXPECT_FALSE(app->SavedGameExists(1));
    EXPECT_TRUE(app->SavedGameExists(0));
    EXPECT_TRUE(app->GetBoard());
    EXPECT_EQ(app->session.gameType, GameType::Strategy);
    // By the time the board exists, the dialog is gone.
    EXPECT_FALSE(Difficulty(*app));
}

TEST(DifficultyDialog, CancelKeepsEverySave) {
    auto app = AppAtSelection();
    WriteSave(*app, 2);
    app->session.gameType = GameType::Puzzle;
    app->ShowDifficultyDialog();
    // Set after the dialog is shown, so the test proves Cancel leaves the value as it was.
    app->session.difficulty = 4;
    Difficulty(*app)->ButtonDepress(ButtonId::Yes(DialogId::Difficulty));
    RunUpdates(*app, 1);
    EXPECT_FALSE(Difficulty(*app));
    EXPECT_TRUE(app->SavedGameExists(2));
    EXPECT_FALSE(app->GetBoard());
    EXPECT_TRUE(app->SelectionScreen());
    EXPECT_EQ(app->session.difficulty, 4);
}

TEST(DifficultyDialog, ChoicesGiveTheirDifficulty) {
    // Ids 60, 61 and 62 map to difficulties 0, 4 and 8. Any other id gives -1.
    EXPECT_EQ(DifficultyDialog::DifficultyOf(60), 0);
    EXPECT_EQ(DifficultyDialog::DifficultyOf(61), 4);
    EXPECT_EQ(DifficultyDialog::DifficultyOf(62), 8);
    EXPECT_EQ(DifficultyDialog::DifficultyOf(2012), -1);
}

TEST(LoadGameDialog, ListsOnlyTheSlotsThatExistWithoutGaps) {
    auto app = AppAtSelection();
    WriteSave(*app, 2);
    app->ShowLoadGameDialog();
    auto* d = dynamic_cast<LoadGameDialog*>(app->FindDialog(DialogId::LoadGame));
    ASSERT_TRUE(d);
    // With only slot 2 saved, one choice is shown. Buttons stay indexed by slot even when hidden.
    EXPECT_EQ(d->availableCount, 1);
    EXPECT_EQ(d->GetRect(), Rect(120, 135, 400, 210));
    EXPECT_FALSE(d->slotButtons[0]->visible);
    EXPECT_FALSE(d->slotButtons[1]->visible);
    ASSERT_TRUE(d->slotButtons[2]->visible);
    EXPECT_EQ(d->slotButtons[2]->label, "Puzzle");
    // The single visible choice sits at the dialog's y of 135 plus 75.
    EXPECT_EQ(d->slotButtons[2]->GetRect(), Rect(158, 210, 324, 40));
    EXPECT_GE(d->yesButton->y, 250) << "Cancel sits below the list";

    WriteSave(*app, 0);
    app->ShowLoadGameDialog();
    d = dynamic_cast<LoadGameDialog*>(app->FindDialog(DialogId::LoadGame));
    ASSERT_TRUE(d);
    // A second save adds one 45-pixel row: 210 + 45 = 255. Slot 2 follows slot 0 at y+120 with no
    // gap for the missing slot 1.
    EXPECT_EQ(d->GetPreferredHeight(400), 255);
    EXPECT_EQ(d->slotButtons[0]->y, d->y + 75);
    EXPECT_EQ(d->slotButtons[2]->y, d->y + 120);
}

TEST(LoadGameDialog, ChoosingASlotContinuesItsGameType) {
    auto app = AppAtSelection();
    WriteSave(*app, 1);
    app->session.gameType = GameType::Action;
    app->ShowLoadGameDialog();
    auto* d = dynamic_cast<LoadGameDialog*>(app->FindDialog(DialogId::LoadGame));
    ASSERT_TRUE(d);
    // Choosing slot 1 starts the board and switches the game type to Strategy at once, before any
    // update. The dialog itself disappears only after the next update.
    d->ButtonDepress(1);
    EXPECT_FALSE(app->SelectionScreen()) << "closed before the board came";
    EXPECT_TRUE(app->GetBoard());
    EXPECT_EQ(app->session.gameType, GameType::Strategy);
    RunUpdates(*app, 1);
    EXPECT_FALSE(app->FindDialog(DialogId::LoadGame));
}

TEST(LoadGameDialog, CancelOnlyCloses) {
    auto app = AppAtSelection();
    WriteSave(*app, 0);
    app->ShowLoadGameDialog();
    auto* d = dynamic_cast<LoadGameDialog*>(app->FindDialog(DialogId::LoadGame));
    ASSERT_TRUE(d);
    d->ButtonDepress(ButtonId::Yes(DialogId::LoadGame));
    RunUpdates(*app, 1);
    EXPECT_FALSE(app->FindDialog(DialogId::LoadGame));
    EXPECT_TRUE(app->SelectionScreen());
    EXPECT_TRUE(app->SavedGameExists(0));
}

} // namespace
} // namespace Kalder::test
