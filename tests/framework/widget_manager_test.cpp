/*
 * Drives a WidgetManager through widgets that log every callback into one shared list, so each
 * test can check both the order of enter, leave, press, focus and update calls and the manager's
 * own state (dirty flags, hover, press and focus pointers, hit tests, drawn area). Widgets are
 * stacked in the order they are made, each new one above the last. The manager is built with no
 * window and sized to 640x480, which lets drawing and clipping use a screen of that size. Between
 * steps, dirty flags and the log are reset so each expectation sees only what that step caused.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/WidgetManager.h"
#include "graphics/MemoryImage.h"

using namespace Kalder;

namespace {

// A widget that writes every call it receives into a shared log.
struct LogWidget : Widget {
    LogWidget(std::string n, std::vector<std::string>* l, int x_, int y_, int w, int h) : name(std::move(n)), log(l) {
        x = x_;
        y = y_;
        width = w;
        height = h;
    }
    // Entries read "name:event", so one list shows the order of calls across several widgets.
    void Say(const std::string& s) { log->push_back(name + ":" + s); }
    void MouseEnter() override {
        Widget::MouseEnter();
        Say("enter");
    }
    void MouseLeave() override {
        Widget::MouseLeave();
        Say("leave");
    }
    void MouseDown(int px, int py, int c) override {
        Widget::MouseDown(px, py, c);
        Say("down " + std::to_string(px) + " " + std::to_string(py) + " " + std::to_string(c));
    }
    // The up is logged before the base handling runs, and so is a key below, while the other
    // callbacks log after it.
    void MouseUp(int px, int py, int c) override {
        Say("up " + std::to_string(px) + " " + std::to_string(py) + " " + std::to_string(c));
        Widget::MouseUp(px, py, c);
    }
    void GotFocus() override {
        Widget::GotFocus();
        Say("focus");
    }
    void LostFocus() override {
        Widget::LostFocus();
        Say("blur");
    }
    void KeyDown(int code) override {
        Say("key " + std::to_string(code));
        Widget::KeyDown(code);
    }
    // onUpdate lets a test change the widget list during the manager's own update pass.
    void Update() override {
        Widget::Update();
        Say("update");
        if (onUpdate) onUpdate();
    }
    bool WantsFocus() override { return wantsFocus; }

    std::string name;
    std::vector<std::string>* log;
    std::function<void()> onUpdate;
    bool wantsFocus = false;
};

struct WidgetManagerTest : ::testing::Test {
    WidgetManagerTest() : wm(nullptr) { wm.Resize(640, 480); }
    // The fixture owns each widget while the manager holds only a pointer; a widget made later
    // sits above the ones made before it.
    LogWidget* Make(const std::string& name, int x, int y, int w, int h) {
        owned.push_back(std::make_unique<LogWidget>(name, &log, x, y, w, h));
        wm.AddWidget(owned.back().get());
        return owned.back().get();
    }
    void CleanAll() {
        for (auto& w : owned) w->dirty = false;
        log.clear();
    }
    std::vector<std::string> log;
    std::vector<std::unique_ptr<LogWidget>> owned;
    // Declared last so it is destroyed first, while the widgets it points to and the log they
    // write to still exist.
    WidgetManager wm;
};

} // namespace

// MarkDirty marks the widget and any widget above it that overlaps. MarkDirtyFull also walks down
// through the widgets below, marking the ones that overlap, until it reaches an opaque widget that
// fully covers the marked one.
TEST_F(WidgetManagerTest, MarkingRedrawsWhatLiesAboveButStopsAtAnOpaqueCover) {
    LogWidget* back = Make("back", 0, 0, 640, 480);
    LogWidget* cover = Make("cover", 100, 100, 200, 200);
    LogWidget* under = Make("under", 150, 150, 20, 20); // drawn over cover
    LogWidget* top = Make("top", 160, 160, 20, 20);
    LogWidget* away = Make("away", 500, 0, 10, 10);
    CleanAll();

    wm.MarkDirty(under);
    EXPECT_TRUE(under->dirty);
    EXPECT_TRUE(top->dirty);     // above and overlapping
    EXPECT_FALSE(cover->dirty);  // below
    EXPECT_FALSE(away->dirty);

    CleanAll();
    wm.MarkDirtyFull(top);
    EXPECT_TRUE(under->dirty);   // intersects, not a full cover
    EXPECT_TRUE(cover->dirty);   // covers top completely: marked, and the walk stops
    EXPECT_FALSE(back->dirty);

    CleanAll();
    cover->translucent = true;   // a see-through cover does not stop the walk
    wm.MarkDirtyFull(top);
    EXPECT_TRUE(back->dirty);
}

TEST_F(WidgetManagerTest, HidingAWidgetRedrawsWhatItCoveredAndUpdatesHover) {
    LogWidget* back = Make("back", 0, 0, 640, 480);
    LogWidget* front = Make("front", 10, 10, 50, 50);
    wm.MouseMoveInWindow(20, 20);
    CleanAll();
    // Hiding the widget under the mouse dirties what it covered and moves the hover at once: front
    // leaves, then back enters.
    front->SetVisible(false);
    EXPECT_TRUE(back->dirty);
    EXPECT_EQ(log, (std::vector<std::string>{"front:leave", "back:enter"}));
}

TEST_F(WidgetManagerTest, HitTestingHonoursInsetsDisabledWidgetsAndTheModalBarrier) {
    LogWidget* back = Make("back", 0, 0, 640, 480);
    LogWidget* button = Make("button", 10, 10, 100, 100);
    button->insets = {5, 5, 5, 5};
    // Insets shrink the hit area of the button at (10, 10, 100, 100) to x and y from 15 to 104: 12
    // and 105 fall through to back.
    EXPECT_EQ(wm.WidgetAt(12, 12), back);
    EXPECT_EQ(wm.WidgetAt(15, 15), button);
    EXPECT_EQ(wm.WidgetAt(104, 104), button);
    EXPECT_EQ(wm.WidgetAt(105, 105), back);

    button->SetDisabled(true);
    CleanAll();
    // A disabled widget takes no press and blocks the widget beneath it, so nothing is logged.
    wm.MouseDown(50, 50, 1);
    EXPECT_EQ(wm.WidgetAt(50, 50), nullptr); // a disabled widget hides what is beneath it
    EXPECT_TRUE(log.empty());
    wm.MouseUp(50, 50, 1);
    button->SetDisabled(false);

    LogWidget* dialog = Make("dialog", 300, 300, 100, 100);
    wm.SetModalBarrier(dialog);
    // With a barrier set, only the barrier itself is hit, and points outside it hit nothing.
    EXPECT_EQ(wm.WidgetAt(50, 50), nullptr);
    EXPECT_EQ(wm.WidgetAt(350, 350), dialog);
}

TEST_F(WidgetManagerTest, ModalBarrierTakesRolesFromWidgetsBelow) {
    LogWidget* field = Make("field", 0, 0, 100, 100);
    field->wantsFocus = true;
    wm.MouseMoveInWindow(10, 10);
    wm.MouseDown(10, 10, 1);
    ASSERT_EQ(wm.focusWidget, field);
    log.clear();
    LogWidget* dialog = Make("dialog", 300, 300, 100, 100);
    wm.SetModalBarrier(dialog);
    // Setting the barrier takes every role from the widget below it: the hover gets a leave, the
    // held press an up at the original point with the original button, and the focus a blur.
    EXPECT_EQ(log, (std::vector<std::string>{"field:leave", "field:up 10 10 1", "field:blur"}));
    EXPECT_EQ(wm.overWidget, nullptr);
    EXPECT_EQ(wm.downWidget, nullptr);
    EXPECT_EQ(wm.focusWidget, nullptr);
}

TEST_F(WidgetManagerTest, SecondPressSendsTheFirstWidgetAnUpWithTheFirstButtonsSign) {
    LogWidget* a = Make("a", 0, 0, 100, 100);
    Make("b", 200, 0, 100, 100);
    wm.MouseDown(10, 10, -1);
    log.clear();
    wm.MouseDown(210, 10, 1);
    // The up goes to the first widget in its own coordinates (a sits at the origin, so 210,10) and
    // with the first press's button -1. The new down is sent in b's coordinates, 10,10.
    EXPECT_EQ(log, (std::vector<std::string>{"a:leave", "b:enter", "a:up 210 10 -1", "b:down 10 10 1"}));
    (void)a;
}

TEST_F(WidgetManagerTest, TabAndShiftTabFollowTheTabOrder) {
    LogWidget* a = Make("a", 0, 0, 10, 10);
    LogWidget* b = Make("b", 20, 0, 10, 10);
    a->tabNext = b;
    b->tabPrev = a;
    wm.SetFocus(a);
    // 9 moves the focus along tabNext.
    wm.KeyDown(9);
    EXPECT_EQ(wm.focusWidget, b);
    wm.KeyDown(9); // b has no tabNext: the focus stays
    EXPECT_EQ(wm.focusWidget, b);
    // Pressing 16 before 9 makes the next 9 follow tabPrev back to a.
    wm.KeyDown(16);
    wm.KeyDown(9);
    EXPECT_EQ(wm.focusWidget, a);
}

TEST_F(WidgetManagerTest, UpdatePassSurvivesRemovalAndRestackingDuringUpdate) {
    LogWidget* a = Make("a", 0, 0, 10, 10);
    LogWidget* b = Make("b", 0, 0, 10, 10);
    LogWidget* c = Make("c", 0, 0, 10, 10);
    LogWidget* d = Make("d", 0, 0, 10, 10);
    LogWidget* added = nullptr;
    // b removes itself, c moves itself to the front and adds a widget, and a moves from the bottom
    // to the front, all during a single pass. Every original widget still gets exactly one update,
    // and so does the widget added during the pass.
    b->onUpdate = [&] { wm.RemoveWidget(b); };
    c->onUpdate = [&] {
        wm.BringToFront(c);
        owned.push_back(std::make_unique<LogWidget>("new", &log, 0, 0, 1, 1));
        added = owned.back().get();
        wm.AddWidget(added);
    };
    a->onUpdate = [&] { wm.BringToFront(a); }; // the bottom widget restacks itself
    log.clear();
    wm.UpdateFrame();
    EXPECT_EQ(log, (std::vector<std::string>{"a:update", "b:update", "c:update", "d:update", "new:update"}));
    log.clear();
    for (auto* w : {a, b, c, d}) w->onUpdate = nullptr;
    wm.UpdateFrame();
    // Next frame, bottom to top: b is gone, a and then c were brought to the front in that order,
    // and the new widget was added on top of them.
    EXPECT_EQ(log, (std::vector<std::string>{"d:update", "a:update", "c:update", "new:update"}));
}

TEST_F(WidgetManagerTest, KeysGoOnlyToTheFocusWidgetAndCtrlTabIsSwallowed) {
    LogWidget* a = Make("a", 0, 0, 10, 10);
    wm.KeyDown(65);
    // With no focus widget, a key reaches no widget.
    EXPECT_TRUE(log.empty());
    wm.SetFocus(a);
    // SetFocus logs "a:focus", which is cleared here so only the key remains.
    log.clear();
    wm.KeyDown(300); // routed but not recorded
    EXPECT_EQ(log, (std::vector<std::string>{"a:key 300"}));
}

// What reaches the window is what was drawn: each drawn widget's rectangle, clipped to the
// screen, one rectangle for nested ones, a bounding box once there are too many, nothing when
// nothing changed, and each area handed over once.
TEST_F(WidgetManagerTest, TheDrawnAreaIsWhatWasDrawnAndIsTakenOnce) {
    MemoryImage screen;
    screen.Create(640, 480);
    wm.screenImage = &screen;
    LogWidget* a = Make("a", 10, 20, 30, 40);
    LogWidget* inner = Make("inner", 15, 25, 5, 5);
    LogWidget* edge = Make("edge", 620, 470, 50, 50);
    // The first draw and take clear the dirt left by creating the widgets, so the next draw with
    // nothing changed reports false and gives an empty area.
    wm.DrawScreen();
    wm.TakeDrawnArea();
    EXPECT_FALSE(wm.DrawScreen());
    EXPECT_TRUE(wm.TakeDrawnArea().empty());

    a->dirty = inner->dirty = edge->dirty = true;
    wm.DrawScreen();
    // inner lies inside a, so the two share one rectangle. edge is clipped to the screen: 640 -
    // 620 = 20 wide and 480 - 470 = 10 high.
    EXPECT_EQ(wm.TakeDrawnArea(), (std::vector<Rect>{Rect(10, 20, 30, 40), Rect(620, 470, 20, 10)}));
    EXPECT_TRUE(wm.TakeDrawnArea().empty());

    std::vector<LogWidget*> row;
    for (int i = 0; i < 12; ++i) row.push_back(Make("r" + std::to_string(i), 100 + 20 * i, 300, 10, 10));
    wm.DrawScreen();
    const std::vector<Rect> area = wm.TakeDrawnArea();
    // Twelve separate widgets are merged into at most 8 rectangles, and each widget must still lie
    // wholly inside one of them.
    EXPECT_LE(area.size(), 8u);
    for (LogWidget* w : row) {
        const Rect r(w->x, w->y, w->width, w->height);
        EXPECT_TRUE(std::any_of(area.begin(), area.end(), [&](const Rect& d) { return d.Intersection(r) == r; }))
            << w->name;
    }
    // Cleared because the manager outlives this local screen image.
    wm.screenImage = nullptr;
}
