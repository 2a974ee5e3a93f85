/*
 * Tests button, checkbox and slider widgets by calling their mouse and update methods directly and
 * recording what each reports. Log implements all three listener interfaces and turns every
 * callback into one text line, so a test compares a whole sequence of events at once. Slider
 * values are also kept as numbers in their own list. The drawing tests render into a MemoryImage
 * and read single pixels back through Pixel.
 */
#include <gtest/gtest.h>

#include "framework/ButtonListener.h"
#include "framework/ButtonWidget.h"
#include "framework/Checkbox.h"
#include "framework/CheckboxListener.h"
#include "framework/Slider.h"
#include "framework/SliderListener.h"
#include "graphics/Graphics.h"
#include "graphics/MemoryImage.h"

namespace Kalder {
namespace {

struct Log : ButtonListener, CheckboxListener, SliderListener {
    void ButtonPress(int id, int clicks) override { Add("press", id, clicks); }
    void ButtonDepress(int id) override { Add("depress", id); }
    void ButtonDownTick(int id) override { Add("tick", id); }
    void CheckboxChecked(int id, bool checked) override { Add(checked ? "checked" : "unchecked", id); }
    void SliderChanged(int id, double value) override {
        Add("slider", id);
        values.push_back(value);
    }
    // The click count is added only when it is nonzero, so tick and depress lines carry just the
    // id, while a press reads "press 7 1", or "press 7 -1" for a count of -1.
    void Add(const std::string& what, int id, int extra = 0) {
        events.push_back(what + " " + std::to_string(id) + (extra ? " " + std::to_string(extra) : ""));
    }
    std::vector<std::string> events;
    std::vector<double> values;
};

using Events = std::vector<std::string>;

TEST(ControlsButton, PressTicksAndDepressInOrder) {
    Log log;
    ButtonWidget button(7, &log);
    button.MouseEnter();
    button.MouseDown(1, 1, 1);
    // Each Update while the button is held gives one tick, so two updates put two tick events
    // between the press and the depress.
    button.Update();
    button.Update();
    button.MouseUp(1, 1, 1);
    EXPECT_EQ(log.events, (Events{"press 7 1", "tick 7", "tick 7", "depress 7"}));

    // Released outside: only the press. Back over it before the release: the click counts.
    log.events.clear();
    button.MouseDown(1, 1, -1);
    button.MouseLeave();
    // With the pointer gone, the Update gives no tick, and the release at (50, 50) reports no
    // depress.
    button.Update();
    button.MouseUp(50, 50, -1);
    EXPECT_EQ(log.events, (Events{"press 7 -1"}));
    log.events.clear();
    button.MouseDown(1, 1, 1);
    // Leaving and entering again before the release still counts as a click, so the depress is
    // reported.
    button.MouseLeave();
    button.MouseEnter();
    button.MouseUp(1, 1, 1);
    EXPECT_EQ(log.events, (Events{"press 7 1", "depress 7"}));

    log.events.clear();
    // A disabled button ignores the press, the update and the release, so nothing is logged.
    button.SetDisabled(true);
    button.MouseDown(1, 1, 1);
    button.Update();
    button.MouseUp(1, 1, 1);
    EXPECT_TRUE(log.events.empty());
}

TEST(ControlsButton, HoverImageFadesOnTheFirstUpdateAfterLeaving) {
    ButtonWidget button(1, nullptr);
    button.MouseEnter();
    EXPECT_EQ(button.overAlpha, 1.0);
    button.Update();
    EXPECT_EQ(button.overAlpha, 1.0);
    button.MouseLeave();
    // The speed is set only after leaving, and the fade steps on the next Update, so one Update
    // takes 1.0 down by 0.4 to 0.6.
    button.overAlphaSpeed = 0.4;
    button.Update();
    EXPECT_DOUBLE_EQ(button.overAlpha, 0.6);
    // Two more steps would reach 0.2 and then -0.2, and the expected 0.0 shows that the fade stops
    // at zero.
    button.Update();
    button.Update();
    EXPECT_EQ(button.overAlpha, 0.0);
}

// Reads the pixel at (x, y) from bits stored row by row, width pixels per row, and converts it to
// a Color.
Color Pixel(MemoryImage& image, int x, int y) { return Color::FromPixel(image.GetBits()[y * image.width + x]); }

TEST(ControlsButton, WithoutImagesABevelThatSinksWhilePressed) {
    ButtonWidget button(1, nullptr);
    button.width = 20;
    button.height = 10;
    MemoryImage canvas;
    canvas.Create(20, 10);
    Graphics g(&canvas);
    button.Draw(g);
    // Unpressed, the button has a white top-left edge, a black bottom-right corner, a grey shadow
    // one pixel inside it, and a lighter grey face.
    EXPECT_EQ(Pixel(canvas, 0, 0), Color(255, 255, 255));
    EXPECT_EQ(Pixel(canvas, 19, 9), Color(0, 0, 0));
    EXPECT_EQ(Pixel(canvas, 18, 8), Color(132, 132, 132));
    EXPECT_EQ(Pixel(canvas, 5, 5), Color(212, 212, 212));

    button.MouseEnter();
    button.MouseDown(1, 1, 1);
    Graphics again(&canvas);
    button.Draw(again);
    // Pressed, the outer colours swap and the inner grey moves to the top-left, so the bevel looks
    // sunken.
    EXPECT_EQ(Pixel(canvas, 0, 0), Color(0, 0, 0));
    EXPECT_EQ(Pixel(canvas, 19, 9), Color(255, 255, 255));
    EXPECT_EQ(Pixel(canvas, 1, 1), Color(132, 132, 132));
    EXPECT_EQ(Pixel(canvas, 18, 8), Color(212, 212, 212));
}

TEST(ControlsButton, DisabledImageIsShown) {
    MemoryImage face, disabledFace;
    face.Create(4, 4);
    disabledFace.Create(4, 4);
    face.FillRect(Rect(0, 0, 4, 4), Color(0, 0, 255), DRAWMODE_NORMAL);
    disabledFace.FillRect(Rect(0, 0, 4, 4), Color(90, 90, 90), DRAWMODE_NORMAL);
    ButtonWidget button(1, nullptr);
    button.width = button.height = 4;
    button.buttonImage = &face;
    button.disabledImage = &disabledFace;
    MemoryImage canvas;
    canvas.Create(4, 4);
    Graphics g(&canvas);
    button.Draw(g);
    EXPECT_GE(Pixel(canvas, 2, 2).blue, 254); // blending may round 255 down by one
    // Once the button is disabled, disabledImage is drawn instead of the face, so blue drops to
    // the grey's 90.
    button.SetDisabled(true);
    button.Draw(g);
    EXPECT_EQ(Pixel(canvas, 2, 2).blue, 90);
    EXPECT_LE(Pixel(canvas, 2, 2).red, 90);
}

TEST(ControlsCheckbox, DoubleClickTogglesTwice) {
    Log log;
    Checkbox box(nullptr, nullptr, 3, &log);
    box.MouseDown(0, 0, 1);
    box.MouseUp(0, 0, 1);
    box.MouseDown(0, 0, 2);
    EXPECT_FALSE(box.IsChecked());
    // Click counts 1 and 2 each toggle the box, so a double click leaves it unchecked again, and
    // SetChecked(true) reports once more.
    box.SetChecked(true);
    EXPECT_EQ(log.events, (Events{"checked 3", "unchecked 3", "checked 3"}));
}

TEST(ControlsSlider, DragClampsAndReportsOnlyChanges) {
    Log log;
    MemoryImage thumb;
    thumb.Create(10, 10);
    Slider slider(nullptr, &thumb, 4, &log);
    slider.width = 110;
    slider.height = 10;
    // The 10-pixel thumb in a 110-pixel track travels 100 pixels, covering values 0 to 1, and the
    // press at x=5 grabs it at value 0. The drag to 55, minus the 5-pixel grab offset, gives 50,
    // which is 0.5.
    slider.MouseDown(5, 5, 1);
    ASSERT_TRUE(slider.dragging);
    slider.MouseDrag(55, 5);
    // 500 and 600 both clamp to 1.0, so only the first is reported; -100 and -50 both give 0.0 in
    // the same way.
    slider.MouseDrag(500, 5);
    slider.MouseDrag(600, 5);
    slider.MouseDrag(-100, 5);
    slider.MouseDrag(-50, 5);
    EXPECT_EQ(log.values, (std::vector<double>{0.5, 1.0, 0.0}));
    slider.MouseUp(0, 0, 1);
    EXPECT_FALSE(slider.dragging);

    // A press on the track beside the thumb does nothing.
    log.values.clear();
    // ThumbX is the value times the 100-pixel travel, so 0.5 puts the thumb at 50, and a press at
    // x=20 lands beside it.
    slider.SetValue(0.5);
    EXPECT_EQ(slider.ThumbX(), 50);
    slider.MouseDown(20, 5, 1);
    slider.MouseDrag(90, 5);
    EXPECT_FALSE(slider.dragging);
    EXPECT_EQ(slider.value, 0.5);
    EXPECT_TRUE(log.values.empty());
}

} // namespace
} // namespace Kalder
