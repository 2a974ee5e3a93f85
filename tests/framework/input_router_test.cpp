// The input router between the window and the widgets: mouse capture, drags, focus and minimising.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/InputRouter.h"
#include "framework/WidgetManager.h"

using namespace Kalder;
using platform::Event;
using platform::EventType;

namespace {

// A window stub that records capture and cursor requests and reports the pointer as inside while
// inside is true; the other calls do nothing or succeed.
struct FakeWindow final : platform::Window {
    bool Open(const std::string&, int, int, bool) override { return true; }
    bool IsOpen() const override { return true; }
    void SetTitle(const std::string&) override {}
    platform::PixelFormat Format() const override { return {}; }
    bool Present(const void*, int, const std::vector<platform::FrameRect>&) override { return true; }
    void PollEvents(std::vector<Event>&) override {}
    void CaptureMouse(bool capture) override { captured = capture; }
    bool PointerInside() const override { return inside; }
    void SetCursor(platform::SystemCursor c) override { cursor = c; }
    void ShowCursor(bool) override {}
    void Minimize() override {}
    void ShowAndRaise() override {}
    bool IsMinimized() const override { return false; }
    bool captured = false;
    bool inside = true;
    platform::SystemCursor cursor = platform::SystemCursor::Arrow;
};

// Records each application notification as a phrase in order, so a test can compare the whole
// sequence.
struct Listener final : InputListener {
    void CloseRequested() override { said.push_back("close"); }
    void MinimizedChanged(bool m) override { said.push_back(m ? "minimized" : "restored"); }
    void FocusChanged(bool f) override { said.push_back(f ? "got focus" : "lost focus"); }
    void ActivationChanged(bool a) override { said.push_back(a ? "active" : "inactive"); }
    bool Closing() const override { return false; }
    std::vector<std::string> said;
};

// Covers the whole 640 by 480 screen so the routed mouse events reach it, and logs which handler
// ran.
struct Pad final : Widget {
    Pad() { Resize(0, 0, 640, 480); }
    void MouseDown(int, int, int) override { calls.push_back("down"); }
    void MouseUp(int, int, int) override { calls.push_back("up"); }
    void MouseMove(int, int) override { calls.push_back("move"); }
    void MouseDrag(int, int) override { calls.push_back("drag"); }
    void MouseLeave() override { calls.push_back("leave"); }
    std::vector<std::string> calls;
};

// Builds an event at (x, 10). value carries a flag such as minimised or focused, and clicks is the
// signed click count, -1 for a right press.
Event Ev(EventType type, int value = 0, int clicks = 1, int x = 10) {
    Event e;
    e.type = type;
    e.x = x;
    e.y = 10;
    e.value = value;
    e.clicks = clicks;
    return e;
}

struct InputRouterTest : ::testing::Test {
    InputRouterTest() {
        widgets.Resize(640, 480);
        widgets.AddWidget(&pad);
        router.Attach(&widgets, &window);
    }
    ~InputRouterTest() override { widgets.RemoveWidget(&pad); }
    void Send(std::initializer_list<Event> events) {
        for (const Event& e : events) router.Handle(e);
    }
    FakeWindow window;
    Listener listener;
    WidgetManager widgets{nullptr};
    Pad pad;
    // Declared last, so the router is built after the window, widgets and pad and destroyed before
    // them; it reports to listener.
    InputRouter router{listener};
};

TEST_F(InputRouterTest, TheMouseIsCapturedUntilTheLastButtonIsReleased) {
    // A left and a right press capture the mouse, and the capture holds until both buttons are up.
    Send({Ev(EventType::MouseDown), Ev(EventType::MouseDown, 0, -1)});
    EXPECT_TRUE(window.captured);
    pad.calls.clear();
    Send({Ev(EventType::MouseMove, 0, 0, 20), Ev(EventType::MouseUp, 0, 1, 20)});
    EXPECT_TRUE(window.captured) << "one button is still held";
    EXPECT_EQ(pad.calls.front(), "drag") << "a move with a button held is a drag";
    Send({Ev(EventType::MouseUp, 0, -1, 20)});
    EXPECT_FALSE(window.captured);
    pad.calls.clear();
    Send({Ev(EventType::MouseMove, 0, 0, 30)});
    // With no button held, a motion is a plain move again.
    EXPECT_EQ(pad.calls, (std::vector<std::string>{"move"}));
}

TEST_F(InputRouterTest, FocusAndMinimisingReachTheApplicationOnlyWhenTheyChangeSomething) {
    struct Case {
        const char* what;
        std::vector<Event> events;
        std::vector<std::string> said;
        bool hasFocus;
    };
    const std::vector<Case> cases = {
        {"minimise", {Ev(EventType::Minimize, 1)}, {"minimized", "lost focus"}, false},
        {"minimise twice", {Ev(EventType::Minimize, 1), Ev(EventType::Minimize, 1)}, {"minimized", "lost focus"}, false},
        {"restore", {Ev(EventType::Minimize, 1), Ev(EventType::Minimize, 0)},
         {"minimized", "lost focus", "restored", "got focus"}, true},
        {"lose focus", {Ev(EventType::Focus, 0)}, {"lost focus", "inactive"}, false},
        {"minimised, then inactive", {Ev(EventType::Minimize, 1), Ev(EventType::Focus, 0)},
         {"minimized", "lost focus", "inactive"}, false},
        {"close", {Ev(EventType::Close)}, {"close"}, true},
    };
    // Each case runs on a fresh router and listener, so no state carries over. A second minimise
    // reports nothing, and losing focus while minimised reports only "inactive", because the focus
    // loss was already reported.
    for (const Case& c : cases) {
        Listener heard;
        InputRouter fresh(heard);
        fresh.Attach(&widgets, &window);
        for (const Event& e : c.events) fresh.Handle(e);
        EXPECT_EQ(heard.said, c.said) << c.what;
        EXPECT_EQ(fresh.HasFocus(), c.hasFocus) << c.what;
    }
}

TEST_F(InputRouterTest, AHiddenWindowTakesNoMouseAndNoFocusChange) {
    router.Hide();
    // While the router is hidden, the press reaches no widget and takes no capture, and the focus
    // loss says nothing to the listener.
    Send({Ev(EventType::MouseDown), Ev(EventType::Focus, 0)});
    EXPECT_TRUE(pad.calls.empty());
    EXPECT_FALSE(window.captured);
    EXPECT_TRUE(listener.said.empty());
    EXPECT_FALSE(router.Active()) << "the flag follows the window even so";
}

TEST_F(InputRouterTest, ThePointerLeavingWithoutMotionIsNoticedAndTheCursorReset) {
    Send({Ev(EventType::MouseMove)});
    // Cursor kind 1 maps to the hand cursor.
    router.SetCursorKind(1);
    EXPECT_EQ(window.cursor, platform::SystemCursor::Hand);
    window.inside = false;
    // CheckPointer asks the window whether the pointer is inside, so a pointer that left without a
    // motion event still gets a leave, and the cursor goes back to the arrow.
    router.CheckPointer();
    EXPECT_EQ(pad.calls.back(), "leave");
    EXPECT_EQ(window.cursor, platform::SystemCursor::Arrow);
    // While a button is held the pointer counts as inside: the drag goes on outside the window.
    window.inside = true;
    // Inside again before the press; with the button then held, a poll that finds the pointer
    // outside sends nothing to the pad.
    router.CheckPointer();
    Send({Ev(EventType::MouseDown)});
    window.inside = false;
    pad.calls.clear();
    router.CheckPointer();
    EXPECT_TRUE(pad.calls.empty());
}

} // namespace
