// The keyboard focus over buttons, boxes and sliders, and the keys a focus widget keeps.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "framework/ButtonWidget.h"
#include "framework/Checkbox.h"
#include "framework/CheckboxListener.h"
#include "framework/Dialog.h"
#include "framework/DialogButton.h"
#include "framework/EditListener.h"
#include "framework/EditWidget.h"
#include "framework/Keys.h"
#include "framework/Slider.h"
#include "framework/SliderListener.h"
#include "framework/WidgetHost.h"
#include "framework/WidgetManager.h"
#include "graphics/MemoryImage.h"

namespace Kalder {
namespace {

using Events = std::vector<std::string>;

// Host implements the host and three listener interfaces and logs every report as text.
// KeyShortcut claims only the codes in shortcuts.
struct Host : WidgetHost, CheckboxListener, SliderListener, EditListener {
    // Buttons report with their click count; dialogs pass their buttons on without it.
    void ButtonPress(int id, int clicks) override { events.push_back("press " + std::to_string(id) + " " + std::to_string(clicks)); }
    void ButtonPress(int id) override { events.push_back("press " + std::to_string(id)); }
    void ButtonDepress(int id) override { events.push_back("depress " + std::to_string(id)); }
    void CheckboxChecked(int id, bool on) override { events.push_back("box " + std::to_string(id) + (on ? " on" : " off")); }
    // Values are logged as rounded whole percents: 0.95 * 100 + 0.5 = 95.5 truncates to 95, so a
    // value a hair below 0.95 still prints 95.
    void SliderChanged(int id, double v) override { events.push_back("slider " + std::to_string(id) + " " + std::to_string(int(v * 100 + 0.5))); }
    void EditWidgetText(int id, const std::string& text) override { events.push_back("edit " + std::to_string(id) + " " + text); }
    bool KeyShortcut(int code) override { return shortcuts.count(code) != 0; }
    void SetCursorKind(int) override {}
    void CopyToClipboard(const std::string&) override {}
    std::string GetClipboard() override { return {}; }
    uint32_t TickCount() override { return 0; }
    DDInterface* DisplayDevice() override { return nullptr; }
    void RequestClose() override {}
    Events events;
    std::set<int> shortcuts;
};

// A layer of controls; the widgets outlive the manager, which lets go of them first.
struct Screen {
    Host host;
    std::vector<std::unique_ptr<Widget>> owned;
    // ~Screen resets this first, so the manager lets go of the widgets while owned still holds
    // them.
    std::unique_ptr<WidgetManager> manager = std::make_unique<WidgetManager>(&host);

    Screen() { manager->Resize(640, 480); }
    ~Screen() { manager.reset(); }

    // Each button is 40 by 20 at (x, y), owned by the screen and reporting to host.
    ButtonWidget* Button(int id, int x, int y) {
        auto* b = new ButtonWidget(id, &host);
        b->Resize(x, y, 40, 20);
        return Add(b);
    }
    template <class W>
    W* Add(W* w) {
        owned.emplace_back(w);
        manager->AddWidget(w);
        return w;
    }
    // Each code is sent as a full press and release through the manager.
    void Keys(std::initializer_list<int> codes) {
        for (int c : codes) {
            manager->KeyDown(c);
            manager->KeyUp(c);
        }
    }
    // The id of the button the navigator has focused, or -1 when the focus is on nothing or on a
    // control that is not a button.
    int FocusedId() const {
        auto* b = dynamic_cast<ButtonWidget*>(manager->Navigator().Current());
        return b ? b->id : -1;
    }
    // The ids of the buttons that currently draw the focus look, in the manager's order.
    std::vector<int> Shown() const {
        std::vector<int> ids;
        for (Widget* w : manager->Widgets())
            if (auto* b = dynamic_cast<ButtonWidget*>(w); b && b->keyFocusShown) ids.push_back(b->id);
        return ids;
    }
};

TEST(KeyNavigation, ArrowsAndTabWalkTheControlsInReadingOrderAndWrap) {
    Screen s;
    // Added out of order: reading order is by row, then from the left.
    s.Button(3, 10, 100);
    s.Button(1, 200, 10);
    s.Button(2, 10, 60);
    s.Button(4, 100, 100);
    // One frame lets the navigator pick the first control in reading order, button 1 on the top
    // row.
    s.manager->UpdateFrame();
    EXPECT_EQ(s.FocusedId(), 1);
    EXPECT_TRUE(s.Shown().empty()) << "no look before a key is used";

    struct Step {
        std::initializer_list<int> keys;
        int focused;
    };
    // Down moves from 1 to 2 at y=60, and Right to 3 on the row below. Tab goes to 4 and then
    // wraps to 1, Up wraps back to 4, Left goes to 3, and Shift+Tab to 2.
    const Step steps[] = {
        {{Key::Down}, 1}, // the first key only shows where the focus is
        {{Key::Down}, 2},
        {{Key::Right}, 3},
        {{Key::Tab}, 4},
        {{Key::Tab}, 1}, // wraps
        {{Key::Up}, 4},
        {{Key::Left}, 3},
        {{Key::Shift, Key::Tab}, 2},
    };
    for (const Step& step : steps) {
        // The only two-key step is Shift+Tab, so Shift is held down across the Tab.
        if (step.keys.size() == 2) {
            // Shift held over Tab.
            s.manager->KeyDown(Key::Shift);
            s.Keys({Key::Tab});
            s.manager->KeyUp(Key::Shift);
        } else {
            s.Keys(step.keys);
        }
        EXPECT_EQ(s.FocusedId(), step.focused);
        EXPECT_EQ(s.Shown(), std::vector<int>{step.focused});
    }
    EXPECT_TRUE(s.host.events.empty()) << "moving presses nothing";
}

TEST(KeyNavigation, EnterAndSpacePressThroughTheCallsOfAClick) {
    Screen keyed, clicked;
    for (Screen* s : {&keyed, &clicked}) {
        s->Button(7, 10, 10);
        s->Button(8, 10, 50);
    }
    // The first Down only shows the focus on 7 and the second moves it to 8. Enter and Space then
    // each give the same press and depress as a mouse click on 8 at (20, 60).
    keyed.Keys({Key::Down, Key::Down, Key::Enter, Key::Space});
    clicked.manager->MouseMove(20, 60);
    for (int i = 0; i < 2; ++i) {
        clicked.manager->MouseDown(20, 60, 1);
        clicked.manager->MouseUp(20, 60, 1);
    }
    EXPECT_EQ(keyed.host.events, clicked.host.events);
    EXPECT_EQ(keyed.host.events, (Events{"press 8 1", "depress 8", "press 8 1", "depress 8"}));
}

TEST(KeyNavigation, DialogsStartOnTheSafeAnswerAndEscapeBacksOut) {
    struct Case {
        int buttonMode;
        int firstFocus; // -1: none
        int escape;     // the id Escape presses, -1: none
    };
    // Dialog 40: yes/OK is 2040, no/cancel 3040.
    const Case cases[] = {{1, 3040, 3040}, {2, 2040, 3040}, {3, 2040, 2040}, {0, -1, -1}};
    // In mode 1 no is focused first, and in modes 2 and 3 yes or OK. Escape presses no or cancel
    // when there is one, and otherwise the single button; mode 0 has neither.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.buttonMode);
        Screen s;
        s.Button(1, 10, 400); // below the dialog: out of reach
        auto* d = s.Add(new Dialog(nullptr, nullptr, 40, true, "", "", "DONE", c.buttonMode));
        d->Resize(100, 100, 300, 200);
        // Moves the buttons to y=250, inside the dialog, and keeps their x and width.
        for (auto* b : {d->yesButton.get(), d->noButton.get()})
            if (b) b->Resize(b->x, 250, b->width, 30);
        // The barrier keeps navigation inside the dialog, so button 1 must never be reached.
        s.manager->SetModalBarrier(d);
        s.manager->UpdateFrame();
        EXPECT_EQ(s.FocusedId(), c.firstFocus);
        s.Keys({Key::Escape});
        EXPECT_EQ(s.host.events, c.escape < 0 ? Events{} : (Events{"press " + std::to_string(c.escape),
                                                                     "depress " + std::to_string(c.escape)}));
        s.host.events.clear();
        s.Keys({Key::Tab, Key::Tab, Key::Tab, Key::Enter});
        // Three Tabs and an Enter press whatever the walk reaches; the check is only that no event
        // names button 1.
        for (const std::string& e : s.host.events) EXPECT_EQ(e.find(" 1 "), std::string::npos) << "reached below: " << e;
    }
}

TEST(KeyNavigation, TheMouseHidesTheLookUntilAKeyIsUsedAgain) {
    Screen s;
    s.Button(1, 10, 10);
    s.Button(2, 10, 50);
    s.Keys({Key::Tab, Key::Tab});
    EXPECT_EQ(s.Shown(), std::vector<int>{2});
    // Mouse motion hides the look but leaves the focus where it is.
    s.manager->MouseMove(300, 300);
    EXPECT_TRUE(s.Shown().empty());
    s.manager->RefreshMouse(); // no motion: nothing changes
    s.manager->UpdateFrame();
    EXPECT_TRUE(s.Shown().empty());
    s.Keys({Key::Tab});
    EXPECT_EQ(s.Shown(), std::vector<int>{2}) << "the focus stayed where it was";
    // A mouse press hides the look again.
    s.manager->MouseDown(300, 300, 1);
    EXPECT_TRUE(s.Shown().empty());
}

TEST(KeyNavigation, SlidersBoxesAndTextFieldsUseTheirOwnKeys) {
    Screen s;
    auto* slider = s.Add(new Slider(nullptr, nullptr, 5, &s.host));
    slider->Resize(10, 10, 100, 20);
    slider->SetValue(0.92);
    auto* box = s.Add(new Checkbox(nullptr, nullptr, 6, &s.host));
    box->Resize(10, 40, 20, 20);
    // The first Down only shows the focus on the slider. Right moves 0.92 to 0.95 and then to 1.0,
    // a third Right at the end reports nothing, and Left goes back to 0.95.
    s.Keys({Key::Down, Key::Right, Key::Right, Key::Right, Key::Left});
    EXPECT_EQ(s.host.events, (Events{"slider 5 95", "slider 5 100", "slider 5 95"})) << "steps, stopping at the end";
    s.host.events.clear();
    // Down moves the focus to the box; Space checks it and Enter unchecks it.
    s.Keys({Key::Down, Key::Space, Key::Enter});
    EXPECT_EQ(s.host.events, (Events{"box 6 on", "box 6 off"}));

}

TEST(KeyNavigation, AFocusedTextFieldKeepsItsKeysButEscapeBacksOut) {
    Screen s;
    auto* d = s.Add(new Dialog(nullptr, nullptr, 11, true, "", "", "", 2));
    d->Resize(100, 100, 300, 200);
    auto* field = s.Add(new EditWidget(9, &s.host));
    field->Resize(120, 150, 200, 20);
    s.manager->SetModalBarrier(d);
    s.manager->SetFocus(field);
    // With the focus in the field, Down and Tab stay there, and Enter reports the field's empty
    // text.
    s.Keys({Key::Down, Key::Tab, Key::Enter});
    EXPECT_EQ(s.host.events, (Events{"edit 9 "}));
    EXPECT_FALSE(s.manager->keysInUse) << "typing is not navigating";
    // Escape still reaches the modal dialog and presses its cancel button, 3011.
    s.Keys({Key::Escape});
    EXPECT_EQ(s.host.events, (Events{"edit 9 ", "press 3011", "depress 3011"}));
}

TEST(KeyNavigation, TheHostsShortcutsComeFirst) {
    Screen s;
    s.Button(1, 10, 10);
    s.Button(2, 10, 50);
    s.host.shortcuts = {Key::Enter, Key::Tab};
    // Keys the host claims are used up before navigation, so Tab does not move the focus and Enter
    // presses nothing. Down is not claimed and only shows the focus on 1.
    s.Keys({Key::Down, Key::Tab, Key::Enter});
    EXPECT_EQ(s.FocusedId(), 1);
    EXPECT_TRUE(s.host.events.empty());
}

} // namespace
} // namespace Kalder
