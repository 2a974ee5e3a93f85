#include <gtest/gtest.h>

#include "framework/Dialog.h"
#include "framework/DialogButton.h"
#include "framework/EditWidget.h"
#include "framework/KalderApp.h"
#include "framework/Slider.h"
#include "graphics/MemoryImage.h"

namespace Kalder {
namespace {

// An application that only listens: no window, no settings written at the end.
struct ListeningApp : KalderApp {
    void Shutdown() override {}
    void ButtonPress(int id) override { events.push_back("press " + std::to_string(id)); }
    void ButtonDepress(int id) override { events.push_back("depress " + std::to_string(id)); }
    void ButtonDownTick(int id) override { events.push_back("tick " + std::to_string(id)); }
    std::vector<std::string> events;
};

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
    Click(*dialog.yesButton);
    Click(*dialog.noButton);
    dialog.ButtonPress(41, 1); // not one of its own
    EXPECT_EQ(app.events, (std::vector<std::string>{"press 2040", "tick 2040", "depress 2040", "press 3040",
                                                    "tick 3040", "depress 3040"}));
}

TEST(DialogApp, ControlsSetTheCursorKind) {
    ListeningApp app;
    MemoryImage thumb;
    thumb.Create(10, 10);
    Slider slider(nullptr, &thumb, 1, nullptr);
    slider.width = 100;
    slider.MouseMove(50, 0);
    EXPECT_EQ(app.cursorKind, 0);
    slider.MouseMove(5, 0);
    EXPECT_EQ(app.cursorKind, 2);
    slider.MouseDown(5, 0, 1);
    slider.MouseLeave();
    EXPECT_EQ(app.cursorKind, 2); // still dragging
    slider.MouseUp(5, 0, 1);
    EXPECT_EQ(app.cursorKind, 0);

    EditWidget edit(1, nullptr);
    edit.MouseEnter();
    EXPECT_EQ(app.cursorKind, 3);
    edit.MouseLeave();
    EXPECT_EQ(app.cursorKind, 0);

    Dialog dialog(nullptr, nullptr, 1, false, "", "", "", 0);
    dialog.MouseDown(10, 10, 1);
    EXPECT_EQ(app.cursorKind, 2);
    dialog.MouseUp(10, 10, 1);
    EXPECT_EQ(app.cursorKind, 0);
}

} // namespace
} // namespace Kalder
