// The game-over screen, the name dialog and the high-score dialog inside the running application,
// with "hiscores.dat" in the application's player folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "board/Board.h"
#include "framework/Dialog.h"
#include "framework/EditWidget.h"
#include "framework/WidgetManager.h"
#include "game/GameTestSupport.h"
#include "game/HighScoreDialog.h"
#include "game/HighScoreWidget.h"
#include "game/RecordScoreDialog.h"
#include "platform/Files.h"

namespace fs = std::filesystem;

namespace Kalder::test {
namespace {

// Each test starts from a fresh app in an Action game with no high-score file, so the screen
// begins from the table's built-in entries. TearDown removes whatever file a test wrote.
class GameOver : public ::testing::Test {
protected:
    void SetUp() override {
        app = StartGameApp();
        tableFile = app->Folders().PlayerFile(HighScoreWidget::kFile);
        // The file is removed before the app can read it, so one test's saved names never reach
        // the next.
        fs::remove(tableFile);
        // Four updates let the app finish starting before the menus are entered, as in the other
        // game tests.
        RunUpdates(*app, 4);
        app->EnterMenus();
        app->session.gameType = GameType::Action;
        app->StartGame(false);
        RunUpdates(*app, 1);
    }
    void TearDown() override {
        // The app is destroyed first, so anything it saves on closing is written before the file
        // is removed.
        app.reset();
        fs::remove(tableFile);
    }

    // The score is set before ShowGameOver, so the new screen sees it. The cast gives null when
    // the game-over screen is not a HighScoreWidget, which is why callers assert on the result.
    HighScoreWidget* Lose(int score) {
        app->session.score = score;
        app->ShowGameOver();
        return dynamic_cast<HighScoreWidget*>(app->GameOverScreen());
    }
    // Runs the screen's own updates until the name request would have been made.
    void FadeTo(HighScoreWidget* w, int updates) {
        // Only the widget's own Update is called, not the app's, so the count is exact: 175 calls
        // leave the name unasked and the 176th asks.
        for (int i = 0; i < updates; ++i) w->Update();
    }
    RecordScoreDialog* NameDialog() {
        // Returns null when no name dialog is open, so tests use it both to prove absence and to
        // reach the open dialog.
        return dynamic_cast<RecordScoreDialog*>(app->FindDialog(DialogId::RecordScore));
    }
    // Reads the file into a separate table, independent of the widget's copy in memory, so a test
    // can see whether the file itself was written.
    HighScoreTable FileTable() const {
        HighScoreTable t;
        t.Read(tableFile);
        return t;
    }

    std::unique_ptr<OrrinApp> app;
    std::string tableFile;  // hiscores.dat in the application's player folder
};

// 1001 is above every built-in score, so it is 1st place. The dialog appears on the 176th update
// and not before. After it closes, 200 more updates bring the fade to 255 without a second
// request.
TEST_F(GameOver, NameIsAskedOnceWhenTheFadeReaches175) {
    HighScoreWidget* w = Lose(1001);
    ASSERT_TRUE(w);
    FadeTo(w, 175);
    EXPECT_FALSE(NameDialog());
    FadeTo(w, 1);
    RecordScoreDialog* d = NameDialog();
    ASSERT_TRUE(d);
    EXPECT_EQ(d->lines, "You got 1st place of all time!");
    EXPECT_EQ(d->GetRect(), Rect(150, 90, 340, 300));
    EXPECT_EQ(app->GetWidgetManager()->focusWidget, d->nameField.get()) << "the player can type at once";
    app->CloseDialog(DialogId::RecordScore);
    FadeTo(w, 200);
    EXPECT_FALSE(NameDialog()) << "asked only once";
    EXPECT_EQ(w->fade, 255);
}

// Leaving before the fade has asked for the name: a record is offered at once and the screen stays
// until the player has answered; a score outside the table leaves at once.
TEST_F(GameOver, AnEarlyReturnStillOffersTheRecord) {
    // 1001 enters the table and 400 is below its lowest score, so only the first case is offered
    // the record and keeps the screen.
    struct Case {
        int score;
        bool offered;
    } cases[] = {{1001, true}, {400, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.score);
        HighScoreWidget* w = Lose(c.score);
        ASSERT_TRUE(w);
        // Twenty updates are far short of the 176 that would ask for the name.
        FadeTo(w, 20);
        w->ButtonDepress(1); // Return to Main Menu
        // One app update lets the return take effect. An unanswered record keeps the game-over
        // screen up instead of leaving.
        RunUpdates(*app, 1);
        EXPECT_EQ(bool(NameDialog()), c.offered);
        EXPECT_EQ(app->GameOverScreen() != nullptr, c.offered);
        if (!c.offered) {
            // A new game is started so the next case's Lose ends a game of its own.
            app->StartGame(false);
            continue;
        }
        NameDialog()->nameField->SetText("Early");
        // Yes stores the name in the widget's table at once, before the screen has gone.
        app->ButtonDepress(ButtonId::Yes(DialogId::RecordScore));
        EXPECT_EQ(w->table.entries[0].name, "Early");
        FadeTo(w, 300);
        EXPECT_FALSE(NameDialog()) << "asked only once";
        // With the record answered, the same Return button now leaves the screen.
        w->ButtonDepress(1);
        RunUpdates(*app, 1);
        EXPECT_FALSE(app->GameOverScreen());
        app->StartGame(false);
    }
}

// 500 equals the table's lowest score and 499 is below it. A tie does not enter the table, since
// 501 is needed for 5th place, so neither score asks for a name even after the whole fade.
TEST_F(GameOver, ScoresOutsideTheTableAskForNothing) {
    for (int score : {500, 499}) {
        HighScoreWidget* w = Lose(score);
        ASSERT_TRUE(w);
        FadeTo(w, 300);
        EXPECT_FALSE(NameDialog()) << score;
        // Leaving through the selection screen and starting again gives each score its own
        // game-over screen.
        app->ShowSelectionScreen(false);
        RunUpdates(*app, 1);
        app->StartGame(false);
    }
}

// AskForName is called directly on one screen, with the score changed between calls. 1001 was 1st
// but 1000 is 2nd, and 501 is 5th, so a score must be above an entry's score to pass it.
TEST_F(GameOver, PlacesAndTheirTexts) {
    struct Case {
        int score;
        const char* text;
    } cases[] = {{1000, "You got 2nd place of all time!"}, {900, "You got 3rd place of all time!"},
                 {701, "You got 4th place of all time!"}, {501, "You got 5th place of all time!"}};
    // A score of 0 is below the table and asks for nothing, so only the calls below open dialogs.
    HighScoreWidget* w = Lose(0);
    ASSERT_TRUE(w);
    for (const auto& c : cases) {
        app->session.score = c.score;
        w->AskForName();
        ASSERT_TRUE(NameDialog()) << c.score;
        EXPECT_EQ(NameDialog()->lines, c.text);
    }
}

// 950 is above 900 and not above 1000, so it lands at index 1. The last name used is offered
// again, Yes stores the new name in the table and as the app's last name, and the file holds it
// once the screen has left.
TEST_F(GameOver, OkRecordsTheNameAndTheTableIsWrittenWhenTheScreenGoes) {
    app->SetLastScoreName("Old Name");
    HighScoreWidget* w = Lose(950);
    FadeTo(w, 176);
    ASSERT_TRUE(NameDialog());
    EXPECT_EQ(NameDialog()->Name(), "Old Name") << "the last name is offered again";
    NameDialog()->nameField->SetText("Tamsin");
    app->ButtonDepress(ButtonId::Yes(DialogId::RecordScore));
    EXPECT_FALSE(app->FindDialog(DialogId::RecordScore));
    EXPECT_EQ(w->table.entries[1].name, "Tamsin");
    EXPECT_EQ(w->table.entries[1].score, 950);
    EXPECT_EQ(app->LastScoreName(), "Tamsin");

    w->ButtonDepress(1); // Return to Main Menu
    RunUpdates(*app, 1);
    EXPECT_FALSE(app->GameOverScreen());
    EXPECT_EQ(FileTable().entries[1].name, "Tamsin");
}

// Key code 13 in the name field acts as OK. A 120-character name is kept whole, both in memory and
// in the file.
TEST_F(GameOver, EnterInTheNameFieldRecordsLikeOk) {
    HighScoreWidget* w = Lose(5000);
    FadeTo(w, 176);
    ASSERT_TRUE(NameDialog());
    const std::string name(120, 'Q');
    NameDialog()->nameField->SetText(name);
    NameDialog()->nameField->KeyDown(13);
    EXPECT_FALSE(app->FindDialog(DialogId::RecordScore));
    EXPECT_EQ(w->table.entries[0].name, name);
    // Here the screen never leaves, so destroying the app is what writes the table.
    app.reset();
    EXPECT_EQ(FileTable().entries[0].name, name) << "written when the application closes";
}

// An empty name closes the dialog without storing anything. The built-in first entry keeps 1st
// place, even though 5000 would have taken it.
TEST_F(GameOver, EmptyNameRecordsNothingAndClosesTheDialog) {
    HighScoreWidget* w = Lose(5000);
    FadeTo(w, 176);
    ASSERT_TRUE(NameDialog());
    NameDialog()->nameField->SetText("");
    app->ButtonDepress(ButtonId::Yes(DialogId::RecordScore));
    EXPECT_FALSE(app->FindDialog(DialogId::RecordScore));
    EXPECT_EQ(w->table.entries[0].name, "Rosalind");
}

// No closes the dialog without storing. Had 5000 been stored, a tie could not pass it and
// PlaceOf(5000) would be 2, so 1 shows nothing was stored.
TEST_F(GameOver, CancelRecordsNothing) {
    HighScoreWidget* w = Lose(5000);
    FadeTo(w, 176);
    ASSERT_TRUE(NameDialog());
    NameDialog()->nameField->SetText("Nobody");
    app->ButtonDepress(ButtonId::No(DialogId::RecordScore));
    EXPECT_FALSE(app->FindDialog(DialogId::RecordScore));
    EXPECT_EQ(w->table.PlaceOf(5000), 1);
}

TEST_F(GameOver, CorruptFileNeverStopsTheScreenAndIsRepaired) {
    // Ten bytes that do not form a readable table.
    std::ofstream(tableFile, std::ios::binary) << std::string("\xff\xff\x01garbage", 10);
    // 100 asks for nothing, so only the failed read is exercised; the widget falls back to its
    // built-in entries.
    HighScoreWidget* w = Lose(100);
    ASSERT_TRUE(w);
    EXPECT_EQ(w->table.entries[0].name, "Rosalind");
    // Leaving the screen writes the table back, replacing the bad bytes with a file that reads as
    // Ok.
    app->ShowSelectionScreen(false);
    RunUpdates(*app, 1);
    HighScoreTable t;
    EXPECT_EQ(t.Read(tableFile), HighScoreTable::ReadStatus::Ok);
}

// RecordName stores a name without the dialog, so leaving the screen has something to save. A
// folder at the file's path makes that save fail.
TEST_F(GameOver, UnwritableTableIsReportedAndTheGameGoesOn) {
    HighScoreWidget* w = Lose(5000);
    ASSERT_TRUE(w);
    w->RecordName("Lost");
    // A folder stands where the table should go.
    fs::create_directories(tableFile + "/kept");
    ::testing::internal::CaptureStderr();
    app->ShowSelectionScreen(false);
    RunUpdates(*app, 1);
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("Failed to create high score file!"), std::string::npos) << err;
    // The failure is only reported: the selection screen still appears and the app does not start
    // closing.
    EXPECT_TRUE(app->SelectionScreen());
    EXPECT_FALSE(app->Closing());
    EXPECT_TRUE(fs::is_directory(tableFile + "/kept")) << "the folder is left alone";
    EXPECT_FALSE(fs::exists(platform::TemporaryNameOf(tableFile))) << "nothing half-written";
    // remove_all is needed because TearDown's fs::remove cannot delete a folder that has contents.
    fs::remove_all(tableFile);
}

// A table written straight to the file is what the high-score dialog shows. Closing the dialog
// with Yes must leave the file as it was, so 4321 is still read back.
TEST_F(GameOver, HighScoreDialogShowsTheFileAndLeavesItAsItWas) {
    HighScoreTable t;
    t.Insert("Zelda of the Hills", 4321);
    ASSERT_TRUE(t.Write(tableFile));
    app->ShowHighScoreDialog();
    auto* d = dynamic_cast<HighScoreDialog*>(app->FindDialog(DialogId::HighScores));
    ASSERT_TRUE(d);
    EXPECT_EQ(d->GetRect(), Rect(245, 90, 300, 300));
    EXPECT_EQ(d->scores->table.entries[0].name, "Zelda of the Hills");
    app->ButtonDepress(ButtonId::Yes(DialogId::HighScores));
    RunUpdates(*app, 1);
    EXPECT_FALSE(app->FindDialog(DialogId::HighScores));
    EXPECT_EQ(FileTable().entries[0].score, 4321);
}

} // namespace
} // namespace Kalder::test
