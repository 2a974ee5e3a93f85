/*
 * Checks what dialogs and controls tell the WidgetHost through a WidgetManager: the button ids a
 * dialog forwards and the cursor kind each control asks for. ListeningHost records presses and the
 * last cursor kind, and ListeningApp owns a 640 by 480 manager bound to that host. Held adds a
 * widget to the manager for its own lifetime, so the manager never keeps a pointer past the
 * widget.
 */
#include <gtest/gtest.h>

#include "framework/Dialog.h"
#include "framework/DialogButton.h"
#include "framework/EditWidget.h"
#include "framework/Slider.h"
#include "framework/WidgetHost.h"
#include "framework/WidgetManager.h"
#include "graphics/MemoryImage.h"

namespace Kalder {
namespace {

// A host that only listens, and the manager the widgets reach it through.
struct ListeningHost : WidgetHost {
    void ButtonPress(int id) override { events.push_back("press " + std::to_string(id)); }
    void ButtonDepress(int id) override { events.push_back("depress " + std::to_string(id)); }
    void ButtonDownTick(int id) override { events.push_back("tick " + std::to_string(id)); }
    void SetCursorKind(int kind) override { cursorKind = kind; }
    void CopyToClipboard(const std::string&) override {}
    std::string GetClipboard() override { return {}; }
    uint32_t TickCount() override { return 0; }
    DDInterface* DisplayDevice() override { return nullptr; }
    void RequestClose() override {}
    std::vector<std::string> events;
    int cursorKind = 0;
};

// Keeps a widget in the manager while it lives.
struct Held {
    Held(WidgetManager& m, Widget& w) : manager(m), widget(w) { manager.AddWidget(&widget); }
    ~Held() { manager.RemoveWidget(&widget); }
    WidgetManager& manager;
    Widget& widget;
};

struct ListeningApp : ListeningHost {
    ListeningApp() { manager.Resize(640, 480); }
    WidgetManager manager{this};
};

// Runs one full click with a single Update, so each click reports a press, one tick and a depress.
void Click(ButtonWidget& button) {
    button.MouseEnter();
    button.MouseDown(1, 1, 1);
    button.Update();
    button.MouseUp(1, 1, 1);
    button.MouseLeave();
}

TEST(DialogApp, ButtonsReportTheDialogIdPlusTwoAndThreeThousand) {
    ListeningApp app;
    MemoryImage buttonImage;
    buttonImage.Create(9, 9);
    Dialog dialog(nullptr, &buttonImage, 40, true, "Quit?", "", "", 1);
    Held held(app.manager, dialog);
    Click(*dialog.yesButton);
    Click(*dialog.noButton);
    // An id that belongs to neither of the dialog's buttons is not forwarded to the host.
    dialog.ButtonPress(41, 1); // not one of its own
    // Dialog 40's yes button reports 2040 and its no button 3040.
    EXPECT_EQ(app.events, (std::vector<std::string>{"press 2040", "tick 2040", "depress 2040", "press 3040",
                                                    "tick 3040", "depress 3040"}));
}

TEST(DialogApp, ControlsSetTheCursorKind) {
    ListeningApp app;
    MemoryImage thumb;
    thumb.Create(10, 10);
    Slider slider(nullptr, &thumb, 1, nullptr);
    slider.width = 100;
    Held heldSlider(app.manager, slider);
    // At x=50 the pointer is off the thumb, which sits at 0 to 10 for value 0, so the kind stays
    // 0; at x=5 it is over the thumb, and kind 2 is set.
    slider.MouseMove(50, 0);
    EXPECT_EQ(app.cursorKind, 0);
    slider.MouseMove(5, 0);
    EXPECT_EQ(app.cursorKind, 2);
    slider.MouseDown(5, 0, 1);
    // Leaving during a drag keeps kind 2 until the release.
    slider.MouseLeave();
    EXPECT_EQ(app.cursorKind, 2); // still dragging
    slider.MouseUp(5, 0, 1);
    EXPECT_EQ(app.cursorKind, 0);

    EditWidget edit(1, nullptr);
    Held heldEdit(app.manager, edit);
    // An edit field asks for kind 3 while the pointer is over it.
    edit.MouseEnter();
    EXPECT_EQ(app.cursorKind, 3);
    edit.MouseLeave();
    EXPECT_EQ(app.cursorKind, 0);

    Dialog dialog(nullptr, nullptr, 1, false, "", "", "", 0);
    Held heldDialog(app.manager, dialog);
    // A left press on a dialog, which starts a drag, shows kind 2 until the release.
    dialog.MouseDown(10, 10, 1);
    EXPECT_EQ(app.cursorKind, 2);
    dialog.MouseUp(10, 10, 1);
    EXPECT_EQ(app.cursorKind, 0);
}

} // namespace
} // namespace Kalder
