#include <gtest/gtest.h>

#include "framework/EditListener.h"
#include "framework/EditWidget.h"
#include "framework/WidgetManager.h"
#include "graphics/MemoryImage.h"
#include "framework/TextFakeFont.h"

namespace Kalder {
namespace {

// An edit field with its own clipboard, in a manager that holds the Shift and Ctrl states.
class Field : public EditWidget {
public:
    explicit Field(EditListener* l = nullptr) : EditWidget(1, l) {
        test::FakeFont font;
        SetFont(&font);
        Resize(0, 0, 400, 20);
        manager.AddWidget(this);
    }
    ~Field() override { manager.RemoveWidget(this); }
    void CopyToClipboard(const std::string& text) override { clipboard = text; }
    std::string GetClipboard() override { return clipboard; }

    void Type(const std::string& s) {
        for (char c : s) KeyChar(c);
    }
    void Key(int code, bool shift = false, bool ctrl = false) {
        manager.keyDown[16] = shift;
        manager.keyDown[17] = ctrl;
        KeyDown(code);
        manager.keyDown[16] = manager.keyDown[17] = false;
    }
    std::string Selected() const {
        if (anchor == -1) return "";
        int a = std::min(anchor, cursor), b = std::max(anchor, cursor);
        return text.substr(size_t(a), size_t(b - a));
    }

    WidgetManager manager{nullptr};
    std::string clipboard;
};

constexpr int kBack = 8, kDelete = 46, kHome = 36, kEnd = 35, kLeft = 37, kRight = 39, kEnter = 13;

TEST(EditField, TypingReplacesASetTextAndUndoRedoes) {
    Field f;
    f.SetText("hello");
    f.Type("x");
    EXPECT_EQ(f.text, "x");

    Field g;
    g.Type("abc");
    EXPECT_EQ(g.text, "abc");
    g.KeyChar(26);
    EXPECT_EQ(g.text, "");
    g.KeyChar(26);
    EXPECT_EQ(g.text, "abc");
    EXPECT_EQ(g.cursor, 3);
}

TEST(EditField, BackspaceRunsAreOneUndoStepAndNothingToDeleteIsNoStep) {
    Field f;
    f.SetText("abcd");
    f.Key(kEnd);
    f.Key(kBack);
    f.Key(kBack);
    EXPECT_EQ(f.text, "ab");
    f.KeyChar(26);
    EXPECT_EQ(f.text, "abcd");
    // Backspacing right after typing continues the typing's undo step.
    Field t;
    t.Type("abcd");
    t.Key(kBack);
    t.KeyChar(26);
    EXPECT_EQ(t.text, "");

    Field g;
    g.Type("ab");
    g.Key(kHome);
    g.Key(kBack);
    g.Key(kDelete);
    EXPECT_EQ(g.text, "b");
    g.Key(kHome);
    g.Key(kBack); // at position 0: nothing changes, not even the undo step
    EXPECT_EQ(g.text, "b");
    EXPECT_EQ(g.cursor, 0);
    g.KeyChar(26);
    EXPECT_EQ(g.text, "ab");
}

TEST(EditField, ShiftSelectionCopyAndCut) {
    Field f;
    f.Type("word");
    f.Key(kLeft, true);
    f.Key(kLeft, true);
    EXPECT_EQ(f.Selected(), "rd");
    f.KeyChar(3);
    EXPECT_EQ(f.clipboard, "rd");
    EXPECT_EQ(f.Selected(), "rd");
    f.clipboard.clear();
    f.KeyChar(24);
    EXPECT_EQ(f.clipboard, "rd");
    EXPECT_EQ(f.text, "wo");
    EXPECT_EQ(f.cursor, 2);
    EXPECT_EQ(f.anchor, -1);
    // Letters' key codes are not edits of their own, and Ctrl+C with nothing selected copies nothing.
    f.Key('C', false, true);
    f.KeyChar(3);
    EXPECT_EQ(f.clipboard, "rd");
}

TEST(EditField, PasteStopsAtTheLineBreakAndReplacesTheSelection) {
    Field f;
    f.clipboard = "ab\ncd";
    f.KeyChar(22);
    EXPECT_EQ(f.text, "ab");
    f.SetText("xyz");
    f.clipboard = "Q\r\nR";
    f.KeyChar(22);
    EXPECT_EQ(f.text, "Q");
    EXPECT_EQ(f.cursor, 1);
}

TEST(EditField, LimitsAndRefusedTexts) {
    Field f;
    f.maxChars = 3;
    f.Type("abcd");
    EXPECT_EQ(f.text, "abc");

    Field p;
    p.maxPixels = 25; // two 10-pixel characters
    p.Type("abc");
    EXPECT_EQ(p.text, "ab");

    struct NoZ : EditListener {
        bool AllowText(int, const std::string& t) override { return t.find('z') == std::string::npos; }
        void EditWidgetText(int, const std::string& t) override { entered = t; }
        std::string entered;
    } listener;
    Field r(&listener);
    r.Type("ab");
    r.Key(kLeft, true);
    r.Type("z");
    EXPECT_EQ(r.text, "ab");
    EXPECT_EQ(r.cursor, 1);
    EXPECT_EQ(r.anchor, 2);
    r.Key(kEnter);
    EXPECT_EQ(listener.entered, "ab");
}

TEST(EditField, WordMovesAndDoubleClickSelection) {
    Field f;
    f.Type("ab cd ef");
    f.Key(kHome);
    f.Key(kRight, false, true);
    EXPECT_EQ(f.cursor, 3);
    f.Key(kRight, false, true);
    EXPECT_EQ(f.cursor, 6);
    f.Key(kLeft, false, true);
    EXPECT_EQ(f.cursor, 3);
    f.Key(kLeft, false, true);
    EXPECT_EQ(f.cursor, 0);
    f.Key(kEnd);
    EXPECT_EQ(f.cursor, 8);

    Field g;
    g.Type("foo_bar baz");
    g.MouseDown(4 + 25, 5, 1); // inside "foo"
    EXPECT_EQ(g.cursor, 2);
    g.MouseDown(4 + 25, 5, 2);
    EXPECT_EQ(g.Selected(), "foo_bar");
    // Dragging extends from where the press left the caret.
    g.MouseDown(4 + 5, 5, 1);
    g.MouseDrag(4 + 35, 5);
    EXPECT_EQ(g.Selected(), "foo");
}

TEST(EditField, ScrollsToKeepTheCaretVisible) {
    Field f;
    f.Resize(0, 0, 58, 20); // room for 5 characters
    f.Type("abcdefgh");
    EXPECT_GT(f.leftPos, 0);
    f.Key(kHome);
    EXPECT_EQ(f.leftPos, 0);
}

} // namespace
} // namespace Kalder

namespace Kalder {
namespace {

TEST(EditFieldDraw, SelectionIsFilledInTheSelectionColour) {
    Field f;
    f.Resize(0, 0, 60, 20);
    f.SetText("abc");
    MemoryImage canvas;
    canvas.Create(60, 20);
    Graphics g(&canvas);
    f.Draw(g);
    auto at = [&](int x, int y) { return Color::FromPixel(canvas.GetBits()[y * 60 + x]); };
    // The whole text is selected: 30 pixels of text plus the hidden caret's 2, from the 4-pixel inset.
    EXPECT_EQ(at(10, 10), Color(0, 0, 0));
    EXPECT_EQ(at(35, 10), Color(0, 0, 0));
    EXPECT_EQ(at(37, 10), Color(255, 255, 255));
    EXPECT_EQ(at(10, 3), Color(255, 255, 255)); // above the font's height
    EXPECT_EQ(at(0, 0), Color(0, 0, 0));        // the outline
    EXPECT_EQ(at(59, 19), Color(0, 0, 0));
}

} // namespace
} // namespace Kalder

namespace Kalder {
namespace {

// The loop sleeps through the updates a screen says change nothing, so the caret's word must hold:
// it blinks only at an update announced beforehand, and a field without the focus never wakes it.
TEST(EditField, TheCaretBlinksOnlyWhenItSaidItWould) {
    Field f;
    f.manager.SetFocus(&f);
    int blinks = 0, slept = 0;
    for (int pass = 0; pass < 300; ++pass) {
        const int quiet = f.manager.UpdatesBeforeChange();
        slept += quiet > 0;
        if (f.manager.UpdateFrame()) {
            ++blinks;
            EXPECT_EQ(quiet, 0) << pass;
        }
    }
    EXPECT_GE(blinks, 6);
    EXPECT_GT(slept, 200);
    f.manager.SetFocus(nullptr);
    for (int pass = 0; pass < WidgetManager::kRecentPasses; ++pass) f.manager.UpdateFrame();
    EXPECT_EQ(f.manager.UpdatesBeforeChange(), Widget::kNoChangeDue);
}

} // namespace
} // namespace Kalder
