/*
 * Implements the one-line text field. Keys and typed characters first pass the listener's AllowKey
 * and AllowChar. ProcessKey then edits text, cursor and anchor, trims the result to maxChars and
 * maxPixels, scrolls, asks AllowText, and keeps the state from before the edit for undo. Mouse
 * clicks and drags place the caret and the anchor through CharAtX. Draw paints the text twice:
 * plainly, then clipped to the selection or caret band in the highlight colours. ScrollToCursor
 * keeps leftPos, the first shown character, in step with the caret.
 */
#include "framework/EditWidget.h"

#include <algorithm>
#include <cstdlib>

#include "fonts/SysFont.h"
#include "framework/EditListener.h"
#include "framework/WidgetHost.h"
#include "framework/WidgetManager.h"
#include "graphics/Graphics.h"

namespace Kalder {

namespace {
// Key codes of the modifier keys, looked up in the widget manager's keyDown table.
constexpr int kShift = 16, kCtrl = 17;
// The caret stays shown or hidden for this many updates at a time.
constexpr int kBlinkTicks = 41;
} // namespace

EditWidget::EditWidget(int id_, EditListener* listener_) : id(id_), listener(listener_) {
    // Colours by index: 0 background, 1 border, 2 text, 3 selection and caret fill, 4 text drawn
    // over that fill.
    colors = {Color(255, 255, 255), Color(0, 0, 0), Color(0, 0, 0), Color(0, 0, 0), Color(255, 255, 255)};
}

EditWidget::~EditWidget() = default;

Font& EditWidget::GetFont() {
    if (!font) font = std::make_unique<SysFont>("SansSerif", 10, 0);
    return *font;
}

// A null font drops the copy, so GetFont falls back to the default face.
void EditWidget::SetFont(Font* newFont) { font = newFont ? newFont->Duplicate() : nullptr; }

void EditWidget::SetText(const std::string& newText) {
    text = newText;
    cursor = int(text.size());
    anchor = 0;
    MarkDirty();
}

bool EditWidget::IsWordChar(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}

int EditWidget::Width(int from, int to) {
    if (to <= from) return 0;
    return GetFont().StringWidth(text.substr(size_t(from), size_t(to - from)));
}

// Without a widget manager, no key counts as held.
bool EditWidget::KeyHeld(int keyCode) const { return manager && manager->keyDown[size_t(keyCode)]; }

void EditWidget::CopyToClipboard(const std::string& clip) {
    if (WidgetHost* host = Host()) host->CopyToClipboard(clip);
}

std::string EditWidget::GetClipboard() {
    WidgetHost* host = Host();
    return host ? host->GetClipboard() : std::string();
}

int EditWidget::CharAtX(int x, int) {
    int result = 0;
    for (int i = leftPos; i < int(text.size()); ++i) {
        // The caret moves past character i once x reaches the middle of that character's span,
        // plus 5. Example: two 6-pixel characters from leftPos 0 give thresholds 3+5=8 and 9+5=14,
        // so x=10 returns 1.
        const int w1 = Width(leftPos, i), w2 = Width(leftPos, i + 1);
        // 5: the 4-pixel text inset plus one.
        if (x >= (w1 + w2) / 2 + 5) result = i + 1;
    }
    return result;
}

void EditWidget::ScrollToCursor(bool bigSteps) {
    const int step = bigSteps ? 10 : 1;
    // Scrolls left until the caret is at or after the first shown character; leftPos never goes
    // below 0.
    while (cursor < leftPos) {
        leftPos = std::max(0, leftPos - step);
        MarkDirty();
    }
    // Then scrolls right while the caret lies at or past the usable width, which is the field less
    // its 4-pixel inset on each side.
    while (leftPos < int(text.size()) && Width(0, cursor) - Width(0, leftPos) >= width - 8) {
        leftPos = std::min(int(text.size()), leftPos + step);
        MarkDirty();
    }
}

void EditWidget::Resize(int x_, int y_, int w, int h) {
    Widget::Resize(x_, y_, w, h);
    ScrollToCursor(false);
}

void EditWidget::Update() {
    Widget::Update();
    // Example: from blinkCounter 0, the 41st update toggles the caret, so it changes every 41
    // updates.
    if (hasFocus && ++blinkCounter >= kBlinkTicks) {
        blinkCounter = 0;
        caretShown = !caretShown;
        MarkDirty();
    }
}

// Only the caret blinks by itself, and only while the field has the focus.
int EditWidget::UpdatesBeforeChange() const {
    // Example: with blinkCounter 10, 30 updates pass unchanged and the 31st toggles the caret.
    return hasFocus ? std::max(kBlinkTicks - 1 - blinkCounter, 0) : kNoChangeDue;
}

void EditWidget::GotFocus() {
    Widget::GotFocus();
    caretShown = true;
    blinkCounter = 0;
    MarkDirty();
}

void EditWidget::LostFocus() {
    Widget::LostFocus();
    caretShown = false;
    MarkDirty();
}

void EditWidget::KeyChar(char c) {
    if (!listener || listener->AllowChar(id, c)) ProcessKey(0, c);
}

void EditWidget::KeyDown(int keyCode) {
    // Letters arrive as characters; their key codes (but Z) are not edits of their own.
    if ((keyCode < 65 || keyCode > 89) && (!listener || listener->AllowKey(id, keyCode))) ProcessKey(keyCode, 0);
    Widget::KeyDown(keyCode);
}

void EditWidget::MouseEnter() {
    Widget::MouseEnter();
    // Kind 3 asks the router for the text cursor; leaving restores kind 0.
    SetCursorKind(3);
}

void EditWidget::MouseLeave() {
    Widget::MouseLeave();
    SetCursorKind(0);
}

void EditWidget::MouseDown(int x, int y, int clickCount) {
    Widget::MouseDown(x, y, clickCount);
    // A click drops the selection; a later drag sets the anchor where this click placed the caret.
    anchor = -1;
    cursor = CharAtX(x, y);
    // Only a click on a character, not past the end, selects a word.
    if (clickCount > 1 && cursor < int(text.size())) {
        // Select the word under the click.
        anchor = cursor;
        while (anchor > 0 && IsWordChar(text[size_t(anchor - 1)])) --anchor;
        while (cursor < int(text.size()) - 1 && IsWordChar(text[size_t(cursor + 1)])) ++cursor;
        // Example: in "foo bar", a double click at caret 5 walks the anchor back to 4 and the
        // cursor on to 6; this step makes it 7, selecting "bar".
        if (cursor < int(text.size())) ++cursor;
    }
    MarkDirty();
    ScrollToCursor(false);
}

void EditWidget::MouseDrag(int x, int y) {
    if (anchor == -1) anchor = cursor;
    cursor = CharAtX(x, y);
    MarkDirty();
    ScrollToCursor(false);
}

void EditWidget::MarkDirty() {
    // Draw begins by filling with colour 0; when that colour is not fully opaque, MarkDirtyFull is
    // used instead of the widget's own mark.
    if (GetColor(0).alpha == 255)
        Widget::MarkDirty();
    else
        MarkDirtyFull();
}

void EditWidget::ProcessKey(int keyCode, char c) {
    // Pressing Shift or Ctrl alone edits nothing.
    if (keyCode == kShift || keyCode == kCtrl) return;
    const bool shift = KeyHeld(kShift), ctrl = KeyHeld(kCtrl);
    // Shift extends the selection, so it keeps the anchor, and it sets an anchor at the caret when
    // none exists yet.
    bool keepSelection = shift;
    if (shift && anchor == -1) anchor = cursor;
    // The state before the key is restored if the listener rejects the new text, and kept as the
    // undo copy when the key begins a new undo step.
    const std::string oldText = text;
    const int oldCursor = cursor, oldAnchor = anchor;
    bool changed = false;
    const int len = int(text.size());
    const int selStart = std::min(cursor, anchor), selEnd = std::max(cursor, anchor);
    auto eraseSelection = [&] {
        text.erase(size_t(selStart), size_t(selEnd - selStart));
        cursor = selStart;
        anchor = -1;
        changed = true;
    };

    // Character 3 copies the selection and keeps it; character 24 copies and then erases it.
    // Without a selection both fall through to the last branch, which inserts nothing below 32.
    if ((c == 3 || c == 24) && HasSelection()) {
        CopyToClipboard(text.substr(size_t(selStart), size_t(selEnd - selStart)));
        if (c == 3)
            keepSelection = true;
        else
            eraseSelection();
    } else if (c == 22) {
        // Character 22 pastes the clipboard's first line, keeping only the characters the font
        // draws. An empty result leaves the text and selection untouched.
        std::string clip = GetClipboard();
        clip = clip.substr(0, clip.find_first_of("\r\n"));
        std::string insert;
        for (char ch : clip)
            if (GetFont().CharWidth(ch) > 0) insert += ch;
        if (!insert.empty()) {
            if (HasSelection()) eraseSelection();
            text.insert(size_t(cursor), insert);
            cursor += int(insert.size());
            changed = true;
        }
    } else if (c == 26) {
        // Character 26 swaps text, caret and anchor with the undo copy, so a second press redoes.
        // Setting lastEditPos to -1 makes the next typing or deleting start a new undo step.
        lastEditPos = -1;
        std::swap(text, undoText);
        std::swap(cursor, undoCursor);
        std::swap(anchor, undoAnchor);
        keepSelection = true;
    } else if (keyCode == 8) {
        // Removes the selection or the character before the caret; on empty text it does nothing.
        if (len > 0) {
            if (HasSelection()) {
                eraseSelection();
            } else if (cursor > 0) {
                // Only a removed character is an edit; a run of them is one undo step.
                text.erase(size_t(cursor - 1), 1);
                --cursor;
                // Example: at caret 5 it removes character 4, leaving caret 4 and lastEditPos 3.
                // The next press leaves caret 3, equal to lastEditPos, so the run stays one undo
                // step.
                changed = cursor != lastEditPos;
                lastEditPos = cursor - 1;
            }
            anchor = -1;
        }
    } else if (keyCode == 46) {
        if (len > 0) {
            if (HasSelection()) {
                eraseSelection();
            } else if (cursor < len) {
                text.erase(size_t(cursor), 1);
                // Deleting ahead leaves the caret in place, so repeated presses at one spot count
                // as one step.
                changed = cursor != lastEditPos;
                lastEditPos = cursor;
            }
        }
    } else if (keyCode == 13) {
        if (listener) listener->EditWidgetText(id, text);
    } else if (keyCode == 36) {
        cursor = 0;
    } else if (keyCode == 35) {
        cursor = len;
    } else if (keyCode == 37) {
        // With Ctrl, the caret skips the non-word characters before it, then the word, and lands
        // at the word's start.
        if (ctrl) {
            while (cursor > 0 && !IsWordChar(text[size_t(cursor - 1)])) --cursor;
            while (cursor > 0 && IsWordChar(text[size_t(cursor - 1)])) --cursor;
        } else if (shift || !HasSelection()) {
            // The caret may reach -1 at the start of the text; the clamp after the branches
            // returns it to 0. Without Shift, an existing selection instead collapses to its left
            // end.
            --cursor;
        } else {
            cursor = selStart;
        }
    } else if (keyCode == 39) {
        if (ctrl) {
            while (cursor < len - 1 && IsWordChar(text[size_t(cursor + 1)])) ++cursor;
            while (cursor < len - 1 && !IsWordChar(text[size_t(cursor + 1)])) ++cursor;
        }
        // This also runs after the Ctrl skip. Without Shift, a selection collapses to its right
        // end.
        if (shift || !HasSelection())
            ++cursor;
        else
            cursor = selEnd;
    } else {
        const auto uc = static_cast<unsigned char>(c);
        // Any other character is typed when it is printable (32 or above, not 127) and the font
        // draws it; it replaces any selection.
        if (uc >= 32 && uc != 127 && GetFont().CharWidth(c) > 0) {
            if (HasSelection()) {
                eraseSelection();
            } else {
                // Example: typing "ab" at caret 0 with lastEditPos 0. 'a' sets changed (0 != 1)
                // and lastEditPos 0. 'b' at caret 1 finds 1 == 0+1, so undo later restores the
                // text from before 'a'.
                changed = cursor != lastEditPos + 1;
                lastEditPos = cursor;
            }
            text.insert(size_t(cursor), 1, c);
            anchor = -1;
            ++cursor;
            ScrollToCursor(false);
        }
    }

    // A limit of -1 is off. Example: maxChars 3 cuts "abcd" to "abc"; maxPixels drops trailing
    // characters until the whole text fits.
    if (maxChars != -1 && int(text.size()) > maxChars) text.resize(size_t(std::max(0, maxChars)));
    if (maxPixels != -1)
        while (!text.empty() && GetFont().StringWidth(text) > maxPixels) text.pop_back();
    // Caret and anchor are brought back inside text that may have been shortened.
    cursor = std::clamp(cursor, 0, int(text.size()));
    if (anchor > int(text.size())) anchor = int(text.size());
    // Moving the caret restarts the blink with the caret shown.
    if (cursor != oldCursor) {
        caretShown = true;
        blinkCounter = 0;
    }
    ScrollToCursor(true);
    // Any key other than a Shift move, a copy or an undo ends the selection.
    if (!keepSelection) anchor = -1;

    // The listener sees the finished text and may veto it. A veto restores text, caret and anchor,
    // but leaves leftPos and the undo copy as they are.
    if (listener && !listener->AllowText(id, text)) {
        text = oldText;
        cursor = oldCursor;
        anchor = oldAnchor;
    } else if (changed) {
        undoText = oldText;
        undoCursor = oldCursor;
        undoAnchor = oldAnchor;
    }
    MarkDirty();
}

void EditWidget::Draw(Graphics& g) {
    Font& f = GetFont();
    g.SetColor(GetColor(0));
    g.FillRect(0, 0, width, height);

    const std::string visible = text.substr(std::min(size_t(leftPos), text.size()));
    // The baseline that centres the text vertically in the field.
    const int textY = f.GetAscent() + (height - f.GetHeight()) / 2;
    {
        // First pass: all the shown text in colour 2, clipped inside the 4-pixel insets.
        Graphics pass(g);
        pass.SetFont(&f);
        pass.ClipRect(4, 0, width - 8, height);
        pass.SetColor(GetColor(2));
        pass.DrawString(visible, 4, textY);
    }

    const int scrolled = Width(0, leftPos);
    int x1 = Width(0, cursor) - scrolled;
    int x2 = anchor != -1 ? Width(0, anchor) - scrolled : x1 + 2; // a caret two pixels wide
    // A hidden caret moves x1 onto x2, so with no selection the band is zero wide. Example: a
    // caret at 10 spans 10 to 12; hidden, it spans 12 to 12.
    if (!caretShown) x1 += 2;
    const int limit = std::max(0, width - 8);
    x1 = std::clamp(x1, 0, limit);
    x2 = std::clamp(x2, 0, limit);
    {
        Graphics pass(g);
        pass.SetFont(&f);
        // Second pass: the band between x1 and x2, shifted by the inset, is filled with colour 3,
        // and the text is redrawn over it in colour 4.
        pass.ClipRect(std::min(x1, x2) + 4, (height - f.GetHeight()) / 2, std::abs(x2 - x1), f.GetHeight());
        pass.SetColor(GetColor(3));
        pass.FillRect(0, 0, width, height);
        pass.SetColor(GetColor(4));
        pass.DrawString(visible, 4, textY);
    }

    g.SetColor(GetColor(1));
    g.DrawRect(0, 0, width - 1, height - 1);
}

} // namespace Kalder
