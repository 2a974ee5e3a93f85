/*
 * Tests dialog layout: the labels and ids each button mode creates, where the buttons sit after
 * Resize, the preferred height built from the fonts, which texts get drawn, and how far a dragged
 * dialog may pass the screen edge. The fixture gives each test a 9 by 30 button image, a frame
 * image and a 640 by 480 manager.
 */
#include <gtest/gtest.h>

#include "framework/Dialog.h"
#include "framework/DialogButton.h"
#include "framework/WidgetManager.h"
#include "graphics/MemoryImage.h"
#include "framework/TextFakeFont.h"

namespace Kalder {
namespace {

struct DialogFixture : ::testing::Test {
    DialogFixture() {
        // The button image is 30 pixels high, which matches the button height in the rects below.
        buttonImage.Create(9, 30);
        frame.Create(30, 30);
        manager.Resize(640, 480);
    }
    MemoryImage buttonImage, frame;
    WidgetManager manager{nullptr};
};

TEST_F(DialogFixture, YesNoButtonsSideBySide) {
    Dialog dialog(&frame, &buttonImage, 5, true, "Head", "Some lines", "Foot", 1);
    ASSERT_TRUE(dialog.yesButton && dialog.noButton);
    EXPECT_EQ(dialog.yesButton->label, "YES");
    EXPECT_EQ(dialog.noButton->label, "NO");
    // The ids are the dialog id plus 2000 for yes and plus 3000 for no.
    EXPECT_EQ(dialog.yesButton->id, 2005);
    EXPECT_EQ(dialog.noButton->id, 3005);
    dialog.Resize(100, 50, 300, 200);
    // At x=100 and 300 wide, two 122-wide buttons with an 8-pixel gap fill 124 to 246 and 254 to
    // 376, leaving 24 on each side. The y of 196 is the bottom at 250, less 24 and the 30-pixel
    // button.
    EXPECT_EQ(dialog.yesButton->GetRect(), Rect(124, 196, 122, 30));
    EXPECT_EQ(dialog.noButton->GetRect(), Rect(254, 196, 122, 30));
    EXPECT_TRUE(dialog.IsModal());

    // Adding the dialog also adds its buttons to the manager, and removing it takes them out
    // again.
    manager.AddWidget(&dialog);
    EXPECT_TRUE(manager.HasWidget(dialog.yesButton.get()));
    EXPECT_TRUE(manager.HasWidget(dialog.noButton.get()));
    manager.RemoveWidget(&dialog);
    EXPECT_FALSE(manager.HasWidget(dialog.yesButton.get()));

    // Colour index 3 of the dialog reaches each button as its colour 0.
    dialog.SetColor(3, Color(1, 2, 3));
    EXPECT_EQ(dialog.noButton->GetColor(0), Color(1, 2, 3));

    // Mode 2 labels the buttons OK and CANCEL, and mode 0 creates none.
    Dialog ok(&frame, &buttonImage, 5, false, "", "", "", 2);
    EXPECT_EQ(ok.yesButton->label, "OK");
    EXPECT_EQ(ok.noButton->label, "CANCEL");
    Dialog none(&frame, &buttonImage, 5, false, "", "", "", 0);
    EXPECT_FALSE(none.yesButton || none.noButton);
}

TEST_F(DialogFixture, PreferredHeightAndTheSingleFooterButton) {
    test::FakeFont font;
    Dialog dialog(&frame, &buttonImage, 5, false, "Head", "abc", "Foot", 1);
    dialog.SetHeaderFont(&font);
    dialog.SetLinesFont(&font);
    // insets 48, header 10 - 1, spacing 10, one line 2 + 7 + 12 - 12, footer 8 + 12, button 8 + 30 + 8
    EXPECT_EQ(dialog.GetPreferredHeight(300), 48 + 9 + 10 + 9 + 20 + 46);

    Dialog single(&frame, &buttonImage, 5, false, "Head", "abc", "Foot", 3);
    single.SetHeaderFont(&font);
    single.SetLinesFont(&font);
    // Mode 3 makes the footer the single button's label, so the 20 footer pixels drop out of the
    // height.
    EXPECT_EQ(single.GetPreferredHeight(300), 48 + 9 + 10 + 9 + 46);
    ASSERT_TRUE(single.yesButton);
    EXPECT_FALSE(single.noButton);
    EXPECT_EQ(single.yesButton->label, "Foot");
    single.Resize(0, 0, 300, 200);
    // The single button spans the width minus two 24-pixel insets, 300 - 48 = 252; its y of 146 is
    // 200 - 24 - 30.
    EXPECT_EQ(single.yesButton->GetRect(), Rect(24, 146, 252, 30));

    // Drawn, the footer of a single-button dialog is not a line, and lines without a header start
    // at the top inset.
    MemoryImage canvas;
    canvas.Create(300, 200);
    Graphics g(&canvas);
    font.calls->clear();
    single.Draw(g);
    EXPECT_EQ(font.Texts(), (std::vector<std::string>{"Head", "abc"}));
    // This dialog has no header and no button image, so its one line is drawn at the 24-pixel top
    // inset plus the 7 from the line term of the height sum.
    Dialog bare(&frame, nullptr, 6, false, "", "abc", "", 0);
    bare.SetLinesFont(&font);
    bare.SetHeaderFont(&font);
    bare.Resize(0, 0, 300, 200);
    font.calls->clear();
    bare.Draw(g);
    ASSERT_EQ(font.calls->size(), 1u);
    EXPECT_EQ((*font.calls)[0].y, 24 + 7);
}

TEST_F(DialogFixture, DraggedAtMostEightPixelsPastTheScreen) {
    Dialog dialog(&frame, nullptr, 5, false, "", "", "", 0);
    dialog.Resize(100, 100, 200, 150);
    manager.AddWidget(&dialog);

    dialog.MouseDown(20, 20, 2); // a double-click does not grab
    dialog.MouseDown(20, 20, -1); // nor does a right press
    dialog.MouseDrag(-500, -500);
    EXPECT_EQ(dialog.GetRect(), Rect(100, 100, 200, 150));

    // Grabbing at (20, 20) and dragging far up and left stops x and y at -8, and dragX is set to
    // 8.
    dialog.MouseDown(20, 20, 1);
    dialog.MouseDrag(-500, -500);
    EXPECT_EQ(dialog.x, -8);
    EXPECT_EQ(dialog.y, -8);
    EXPECT_EQ(dialog.dragX, 8);
    dialog.MouseDrag(1000, 1000);
    // Far right and down, x clamps at 448 and y at 338, and the grab point becomes width - 9 = 191
    // and height - 9 = 141.
    EXPECT_EQ(dialog.x, 640 + 8 - 200);
    EXPECT_EQ(dialog.y, 480 + 8 - 150);
    EXPECT_EQ(dialog.dragX, 200 - 9);
    EXPECT_EQ(dialog.dragY, 150 - 9);
    dialog.MouseDrag(100, 100); // the grab point keeps its clamped place
    // Drag coordinates are relative to the dialog, so the new x is the old 448 plus 100, less the
    // grab point 191, which gives 357.
    EXPECT_EQ(dialog.x, 448 + 100 - 191);
    dialog.MouseUp(0, 0, 1);
    EXPECT_FALSE(dialog.dragging);
    manager.RemoveWidget(&dialog);
}

} // namespace
} // namespace Kalder
