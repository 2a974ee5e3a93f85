// The whole application with the keyboard alone and with a pad alone: the menus, the shortcuts in
// play, and the same calls a click makes.
#include <gtest/gtest.h>

#include "board/Board.h"
#include "framework/ButtonWidget.h"
#include "framework/Dialog.h"
#include "framework/DialogButton.h"
#include "framework/Keys.h"
#include "framework/WidgetManager.h"
#include "game/DifficultyDialog.h"
#include "game/GameTestSupport.h"
#include "game/IntroWidget.h"
#include "game/TitleScreen.h"

namespace Kalder::test {
namespace {

using platform::Event;
using platform::EventType;

// Queues one platform event and processes the queue at once, so events reach the widgets in the
// order sent, with no update in between.
void Deliver(OrrinApp& app, EventType type, int code, int value = 0) {
    Event e;
    e.type = type;
    e.code = code;
    e.value = value;
    app.QueueEvent(e);
    app.ProcessMessageQueue();
}

// A key pressed and let go, with Ctrl held when asked, then an update.
void Press(OrrinApp& app, int code, bool ctrl = false) {
    // Ctrl goes down before the key and comes up after it, so the key arrives with the modifier
    // held.
    if (ctrl) Deliver(app, EventType::KeyDown, Key::Control);
    Deliver(app, EventType::KeyDown, code);
    Deliver(app, EventType::KeyUp, code);
    if (ctrl) Deliver(app, EventType::KeyUp, Key::Control);
    // Every press ends with one update, so its effects have run before the test looks.
    RunUpdates(app, 1);
}

// A pad button is sent as value 1 and then 0, a press and a release, followed by one update.
void PadPress(OrrinApp& app, int button) {
    Deliver(app, EventType::PadButton, button, 1);
    Deliver(app, EventType::PadButton, button, 0);
    RunUpdates(app, 1);
}

// The widget the navigator has focused for keys and pad.
Widget* Focused(OrrinApp& app) { return app.GetWidgetManager()->Navigator().Current(); }

// Loaded, at the title.
std::unique_ptr<OrrinApp> AtTitle() {
    auto app = StartGameApp();
    RunUpdates(*app, 4);
    return app;
}

// In an Action game on Easy, reached by keys alone.
std::unique_ptr<OrrinApp> InGame() {
    auto app = AtTitle();
    // The first Enter leaves the title, the second takes the focused Action button and the third
    // the focused Easy button; the first test walks the same steps one at a time.
    Press(*app, Key::Enter);
    Press(*app, Key::Enter);
    Press(*app, Key::Enter);
    return app;
}

// Enter before loading finishes leaves the title in place. After four updates, Space opens the
// selection screen with Action focused and its focus shown. Down moves the focus and the
// description to Strategy, Up goes back, and two Enters reach an Easy Action game with the key
// cursor, which a mouse move then hides.
TEST(KeysFlow, TheKeyboardAloneLeadsFromTheTitleIntoAGame) {
    auto app = StartGameApp();
    Press(*app, Key::Enter);
    EXPECT_TRUE(app->GetTitleScreen()) << "no play before the loading is done";
    RunUpdates(*app, 4);
    Press(*app, Key::Space);
    ASSERT_TRUE(app->SelectionScreen());
    EXPECT_EQ(Focused(*app), static_cast<Widget*>(app->SelectionScreen()->actionButton));
    EXPECT_TRUE(app->SelectionScreen()->actionButton->keyFocusShown);
    Press(*app, Key::Down);
    EXPECT_EQ(Focused(*app), static_cast<Widget*>(app->SelectionScreen()->strategyButton));
    EXPECT_EQ(app->SelectionScreen()->hoverIndex, 2) << "the focused button's description shows";
    Press(*app, Key::Up);
    Press(*app, Key::Enter);
    auto* difficulty = dynamic_cast<DifficultyDialog*>(app->FindDialog(DialogId::Difficulty));
    ASSERT_TRUE(difficulty);
    EXPECT_EQ(Focused(*app), static_cast<Widget*>(difficulty->easyButton.get()));
    Press(*app, Key::Enter);
    ASSERT_TRUE(app->GetBoard());
    EXPECT_EQ(app->session.gameType, GameType::Action);
    EXPECT_EQ(app->session.difficulty, 0);
    EXPECT_TRUE(app->GetBoard()->KeyCursorShown());
    app->GetWidgetManager()->MouseMove(3, 3);
    EXPECT_FALSE(app->GetBoard()->KeyCursorShown()) << "the mouse hides the cursor";
}

TEST(KeysFlow, ShortcutsInPlayPauseAskAndGoBackToTheGame) {
    struct Case {
        const char* name;
        int key;
        bool ctrl;
        int dialog; // -1: none, the board paused by the key
    };
    // Escape and P pause the board with no dialog, and any key resumes it. The other keys pause
    // behind a dialog, focused on its No button where it has one, and Escape closes that dialog.
    // Every case must end with the same board running.
    const Case cases[] = {
        {"Escape", Key::Escape, false, -1},          {"P", 'P', false, -1},
        {"F1", Key::F1, false, DialogId::ModeHelp},  {"Ctrl+Q", 'Q', true, DialogId::Quit},
        {"Ctrl+N", 'N', true, DialogId::NewGame},    {"Menu", Key::Menu, false, DialogId::Options},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a fresh game, so one case's pause or dialog cannot reach the next.
        auto app = InGame();
        Board* board = app->GetBoard();
        ASSERT_TRUE(board);
        Press(*app, c.key, c.ctrl);
        EXPECT_TRUE(board->View().flow.paused);
        if (c.dialog < 0) {
            EXPECT_TRUE(board->PausedByKey());
            EXPECT_EQ(app->DialogCount(), 0);
            Press(*app, 'X'); // any key
        } else {
            Dialog* d = app->FindDialog(c.dialog);
            ASSERT_TRUE(d);
            if (d->noButton) {
                EXPECT_EQ(Focused(*app), static_cast<Widget*>(d->noButton.get())) << "the answer that keeps the game";
            }
            Press(*app, Key::Escape);
            EXPECT_FALSE(app->FindDialog(c.dialog));
        }
        EXPECT_EQ(app->GetBoard(), board) << "the same game goes on";
        EXPECT_FALSE(board->View().flow.paused);
    }
}

// F1 on the selection screen opens the key list. Enter closes it and leaves the selection screen
// in place.
TEST(KeysFlow, HelpFromTheMenusListsTheKeys) {
    auto app = AtTitle();
    Press(*app, Key::Enter);
    Press(*app, Key::F1);
    ASSERT_TRUE(app->FindDialog(DialogId::Keys));
    Press(*app, Key::Enter);
    EXPECT_FALSE(app->FindDialog(DialogId::Keys));
    EXPECT_TRUE(app->SelectionScreen());
}

// A leaves the title, and two Downs move from Action past Strategy to Puzzle. Two more As pick
// Puzzle and the first difficulty. A Puzzle game opens with its help, and Start does nothing while
// that help is up. Once A closes it, Start opens the options and pauses, B closes them and
// resumes, and Back brings the mode help back.
TEST(KeysFlow, APadAloneReachesTheSamePlaces) {
    auto app = AtTitle();
    PadPress(*app, platform::PadA);
    ASSERT_TRUE(app->SelectionScreen());
    PadPress(*app, platform::PadDown);
    PadPress(*app, platform::PadDown);
    EXPECT_EQ(Focused(*app), static_cast<Widget*>(app->SelectionScreen()->puzzleButton));
    PadPress(*app, platform::PadA);
    PadPress(*app, platform::PadA);
    ASSERT_TRUE(app->GetBoard());
    EXPECT_EQ(app->session.gameType, GameType::Puzzle);
    EXPECT_TRUE(app->FindDialog(DialogId::ModeHelp)) << "a Puzzle game starts with its help";
    PadPress(*app, platform::PadStart);
    EXPECT_FALSE(app->FindDialog(DialogId::Options)) << "the help answers its own buttons";
    PadPress(*app, platform::PadA);
    EXPECT_FALSE(app->FindDialog(DialogId::ModeHelp));
    PadPress(*app, platform::PadStart);
    EXPECT_TRUE(app->FindDialog(DialogId::Options));
    EXPECT_TRUE(app->GetBoard()->View().flow.paused);
    PadPress(*app, platform::PadB);
    EXPECT_FALSE(app->FindDialog(DialogId::Options));
    EXPECT_FALSE(app->GetBoard()->View().flow.paused);
    PadPress(*app, platform::PadBack);
    EXPECT_TRUE(app->FindDialog(DialogId::ModeHelp));
}

} // namespace
} // namespace Kalder::test
