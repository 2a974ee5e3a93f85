// The options dialog over a paused board: volumes follow the sliders at once, the boxes wait for
// DONE or Help, and its buttons open the help, the scores and the credits.
#include <gtest/gtest.h>

#include "board/Board.h"
#include "framework/Checkbox.h"
#include "framework/DialogButton.h"
#include "framework/Slider.h"
#include "game/CreditsDialog.h"
#include "game/GameTestSupport.h"
#include "game/OptionsDialog.h"

namespace Kalder::test {
namespace {

// Each test opens the options dialog through the corner button over a Strategy game. That press is
// what pauses the board, as the layout test checks.
class Options : public ::testing::Test {
protected:
    void SetUp() override {
        app = StartGameApp();
        RunUpdates(*app, 4);
        app->EnterMenus();
        app->session.gameType = GameType::Strategy;
        app->StartGame(false);
        RunUpdates(*app, 1);
        app->ButtonDepress(ButtonId::CornerOptions);
        dialog = dynamic_cast<OptionsDialog*>(app->FindDialog(DialogId::Options));
        ASSERT_TRUE(dialog);
    }
    std::unique_ptr<OrrinApp> app;
    OptionsDialog* dialog = nullptr;
};

// The four buttons sit above DONE's y in steps of 42 and are each 36 high, so rows are 6 pixels
// apart. The wide visit button must start below the hints box, whose bottom is its y plus 37.
TEST_F(Options, LayoutLeavesEveryControlApart) {
    const Rect r = dialog->GetRect();
    EXPECT_EQ(r, Rect(213, 21, 380, 438));
    const int dy = dialog->yesButton->y;
    EXPECT_EQ(dialog->visitButton->GetRect(), Rect(251, dy - 126, 304, 36));
    EXPECT_EQ(dialog->helpButton->GetRect(), Rect(251, dy - 84, 149, 36));
    EXPECT_EQ(dialog->highScoresButton->GetRect(), Rect(251, dy - 42, 149, 36));
    EXPECT_EQ(dialog->creditsButton->GetRect(), Rect(406, dy - 42, 149, 36));
    EXPECT_EQ(dialog->musicSlider->GetRect(), Rect(365, 99, 188, 32));
    EXPECT_EQ(dialog->sfxSlider->GetRect(), Rect(365, 131, 188, 32));
    EXPECT_EQ(dialog->fullscreenBox->GetRect(), Rect(261, 169, 36, 37));
    EXPECT_EQ(dialog->hintsBox->GetRect(), Rect(261, 215, 36, 37));
    EXPECT_GT(dialog->visitButton->y, dialog->hintsBox->y + 37);
    EXPECT_EQ(dialog->helpButton->GetColor(0), Color(0, 0, 0)) << "black labels on the light buttons";
    EXPECT_TRUE(Parts(*app->GetBoard()).flow.paused);
}

// Dragging the music thumb to x 2 sets the music volume to 0 during the drag, before any release.
// SliderChanged with id 1 sets the effects volume directly.
TEST_F(Options, SlidersSetTheVolumesWhileTheyMove) {
    Slider* music = dialog->musicSlider.get();
    // The press starts just inside the thumb so that the drag carries it.
    const int thumb = music->ThumbX() + 2;
    music->MouseDown(thumb, 10, 1);
    music->MouseDrag(2, 10);
    EXPECT_DOUBLE_EQ(app->GetMusicVolume(), 0.0);
    dialog->SliderChanged(1, 0.25);
    EXPECT_DOUBLE_EQ(app->GetSfxVolume(), 0.25);
}

// A click changes only the dialog's box. showHints follows when DONE is pressed, which also
// resumes the board, and the dialog is gone after the next update.
TEST_F(Options, BoxesApplyOnlyOnDone) {
    ASSERT_TRUE(app->showHints);
    dialog->hintsBox->MouseDown(5, 5, 1);
    EXPECT_TRUE(app->showHints) << "not before DONE";
    app->ButtonDepress(ButtonId::Yes(DialogId::Options));
    EXPECT_FALSE(app->showHints);
    EXPECT_FALSE(Parts(*app->GetBoard()).flow.paused);
    RunUpdates(*app, 1);
    EXPECT_FALSE(app->FindDialog(DialogId::Options));
}

// Help applies the boxes just as DONE does, closes the options and opens the help for the current
// mode, Strategy here. Yes on that help resumes the board.
TEST_F(Options, HelpAppliesTheBoxesAndShowsTheGameTypesHelp) {
    dialog->hintsBox->MouseDown(5, 5, 1);
    dialog->ButtonDepress(OptionsDialog::kHelpId);
    EXPECT_FALSE(app->showHints);
    Dialog* help = app->FindDialog(DialogId::ModeHelp);
    ASSERT_TRUE(help);
    EXPECT_EQ(help->header, "STRATEGY MODE");
    EXPECT_FALSE(app->FindDialog(DialogId::Options));
    app->ButtonDepress(ButtonId::Yes(DialogId::ModeHelp));
    EXPECT_FALSE(Parts(*app->GetBoard()).flow.paused);
}

// With windowed mode marked unavailable, unchecking fullscreen is refused: the box stays checked
// and a message dialog explains why.
TEST_F(Options, WindowedModeRefusedKeepsFullscreenChecked) {
    app->MarkWindowedUnavailable();
    dialog->fullscreenBox->checked = true;
    dialog->fullscreenBox->MouseDown(5, 5, 1);
    EXPECT_TRUE(dialog->FullscreenChecked());
    Dialog* message = app->FindDialog(DialogId::NoWindowed);
    ASSERT_TRUE(message);
    EXPECT_EQ(message->header, "No Windowed Mode");
}

// High Scores and Credits each open their dialog, and Credits is found by the literal id 8. The
// credits text has four newlines, so five lines, and at width 400 it needs no more than the
// dialog's 350 pixels.
TEST_F(Options, HighScoresCreditsAndManualButtons) {
    dialog->ButtonDepress(OptionsDialog::kHighScoresId);
    EXPECT_TRUE(app->FindDialog(DialogId::HighScores));
    dialog->ButtonDepress(OptionsDialog::kCreditsId);
    Dialog* credits = app->FindDialog(8);
    ASSERT_TRUE(credits);
    EXPECT_EQ(credits->header, "CREDITS");
    EXPECT_EQ(credits->GetRect(), Rect(120, 65, 400, 350));
    EXPECT_EQ(credits->lines, CreditsText());
    // Every role on a line of its own, short enough not to wrap into the OK button.
    int lines = 1;
    for (char c : CreditsText()) lines += c == '\n';
    EXPECT_EQ(lines, 5);
    EXPECT_LE(credits->GetPreferredHeight(400), 350);
    // With no site of its own, the wide button offers the manual from the data folder.
    EXPECT_EQ(OptionsDialog::VisitLabel(), "Game Manual");
    EXPECT_EQ(dialog->VisitUrl().rfind("file:///", 0), 0u) << dialog->VisitUrl();
    EXPECT_TRUE(dialog->VisitUrl().ends_with("/manual.html")) << dialog->VisitUrl();
    // Headless, the page cannot open; nothing else happens.
    dialog->ButtonDepress(OptionsDialog::kVisitId);
    // When the page cannot open, the options dialog stays as it was.
    EXPECT_TRUE(app->FindDialog(DialogId::Options));
}

} // namespace
} // namespace Kalder::test
