// The tutorial: the pointer's demonstration clicks, the box moved clear of READY, and the setting
// that box decides.
#include <gtest/gtest.h>

#include <vector>

#include "board/Board.h"
#include "framework/Checkbox.h"
#include "framework/DialogButton.h"
#include "game/GameTestSupport.h"
#include "game/TutorialDialog.h"

namespace Kalder::test {
namespace {

// Starts the game app, lets four updates run and then enters the menus; every test here begins
// from this state.
std::unique_ptr<OrrinApp> AppAtSelection() {
    auto app = StartGameApp();
    RunUpdates(*app, 4);
    app->EnterMenus();
    return app;
}

// Defaulted equality lets a pointer position be compared as one value in EXPECT_EQ.
struct Point {
    int x, y;
    bool operator==(const Point&) const = default;
};

TEST(TutorialDialog, PointerClicksBothElephantsAndStartsOver) {
    auto app = AppAtSelection();
    TutorialDialog d(app.get(), app->Assets());
    // This is the same rectangle the app gives the dialog, as the next test checks; the pointer
    // starts at (20, 78) inside it.
    d.Resize(213, 21, 380, 438);
    EXPECT_EQ((Point{d.pointerX, d.pointerY}), (Point{20, 78}));
    std::vector<Point> clicks;
    Point deepest{0, 0};
    int state = 0, winAt = -1, restartAt = -1;
    // At most 1200 updates, stopping once demoState returns to 0. Entering state 1 or 3 records
    // where the pointer clicks. Entering 4 marks the win, and entering 0 marks the restart.
    for (int i = 0; i < 1200 && restartAt < 0; ++i) {
        d.Update();
        if (d.demoState != state) {
            if (d.demoState == 1 || d.demoState == 3) clicks.push_back({d.pointerX, d.pointerY});
            if (d.demoState == 4) winAt = i;
            if (d.demoState == 0) restartAt = i;
            state = d.demoState;
        }
        // With >= the lowest point seen during the two click states is kept, so the second click's
        // press, (278, 100) plus 6 each way, gives (284, 106).
        if ((state == 1 || state == 3) && d.pointerY >= deepest.y) deepest = {d.pointerX, d.pointerY};
    }
    ASSERT_EQ(clicks.size(), 2u);
    EXPECT_EQ(clicks[0], (Point{92, 100}));
    EXPECT_EQ(clicks[1], (Point{278, 100}));
    EXPECT_EQ(deepest, (Point{284, 106})) << "each click goes 6 pixels down and right";
    ASSERT_GT(winAt, 0);
    // The demonstration waits exactly 300 updates after the win before starting again with the
    // pointer back at (20, 78).
    EXPECT_EQ(restartAt - winAt, 300);
    EXPECT_EQ((Point{d.pointerX, d.pointerY}), (Point{20, 78}));
}

TEST(TutorialDialog, CheckBoxStaysClearOfReady) {
    auto app = AppAtSelection();
    app->ShowTutorialDialog();
    auto* d = dynamic_cast<TutorialDialog*>(app->FindDialog(DialogId::Tutorial));
    ASSERT_TRUE(d);
    EXPECT_EQ(d->GetRect(), Rect(213, 21, 380, 438));
    const Rect box = d->dontShowBox->GetRect();
    const Rect ready = d->yesButton->GetRect();
    EXPECT_LE(box.y + box.height, ready.y);
    // The box must sit at least 302 pixels below the dialog's top, 192 + 110, and end no lower
    // than READY's top edge.
    EXPECT_GE(box.y - d->y, 192 + 110) << "below the route pictures";
}

// Ticking the box and pressing READY must store showTutorial as false, unpause the board straight
// away, and keep the next game from opening the tutorial.
TEST(TutorialDialog, ReadyStoresTheBoxAndResumesTheBoard) {
    auto app = AppAtSelection();
    app->showTutorial = true;
    app->session.gameType = GameType::Action;
    app->StartGame(false);
    RunUpdates(*app, 1);
    auto* d = dynamic_cast<TutorialDialog*>(app->FindDialog(DialogId::Tutorial));
    ASSERT_TRUE(d) << "an Action game starts with the tutorial";
    ASSERT_TRUE(Parts(*app->GetBoard()).flow.paused);
    // A press at (3, 3) in the box's own coordinates ticks it, which is why READY then turns
    // showTutorial off.
    d->dontShowBox->MouseDown(3, 3, 1);
    app->ButtonDepress(ButtonId::Yes(DialogId::Tutorial));
    EXPECT_FALSE(app->showTutorial);
    EXPECT_FALSE(Parts(*app->GetBoard()).flow.paused);
    // The dialog is still found until one more update has run.
    RunUpdates(*app, 1);
    EXPECT_FALSE(app->FindDialog(DialogId::Tutorial));

    app->StartGame(false);
    RunUpdates(*app, 1);
    EXPECT_FALSE(app->FindDialog(DialogId::Tutorial)) << "the next game starts without it";
}

} // namespace
} // namespace Kalder::test
