/*
 * Gives the widget base its default behaviour. State setters mark the widget for redraw and, where
 * hover could change, ask the manager to recheck the mouse. The input handlers are empty or only
 * set flags, for subclasses to override. Dirty marks go through the manager when the widget is
 * attached and otherwise only set dirty. Tab moves the keyboard focus along the tabPrev and
 * tabNext links.
 */
#include "framework/Widget.h"

#include "framework/WidgetHost.h"
#include "framework/WidgetManager.h"

namespace Kalder {

void Widget::Attached(WidgetManager* m) { manager = m; }
void Widget::Detached(WidgetManager*) { manager = nullptr; }
void Widget::StackingChanged() {}

void Widget::SetVisible(bool v) {
    if (visible == v) return;
    visible = v;
    // Showing marks the widget dirty; hiding uses the full mark.
    if (v)
        MarkDirty();
    else
        MarkDirtyFull();
    if (manager) manager->RefreshMouse();
}

void Widget::SetColors(const int (*rows)[4], int count) {
    colors.clear();
    for (int i = 0; i < count; ++i) colors.emplace_back(rows[i][0], rows[i][1], rows[i][2], rows[i][3]);
    MarkDirty();
}

void Widget::SetColors(const int (*rows)[3], int count) {
    colors.clear();
    for (int i = 0; i < count; ++i) colors.emplace_back(rows[i][0], rows[i][1], rows[i][2]);
    MarkDirty();
}

void Widget::SetColor(int index, const Color& color) {
    if (index < 0) return;
    // Growing fills the new slots with default Colors; a negative index is ignored.
    if (int(colors.size()) <= index) colors.resize(size_t(index) + 1);
    colors[size_t(index)] = color;
    MarkDirty();
}

Color Widget::GetColor(int index) {
    if (index < 0) return Color();
    // Reading past the end also grows the vector, so an unset index reads as a default Color.
    if (int(colors.size()) <= index) colors.resize(size_t(index) + 1);
    return colors[size_t(index)];
}

void Widget::SetOverlay(bool o) {
    if (overlay == o) return;
    // Turning the overlay on makes the full mark while the widget is not yet an overlay; turning
    // it off marks after the change.
    if (o) {
        MarkDirtyFull();
        overlay = true;
    } else {
        overlay = false;
        MarkDirty();
    }
}

void Widget::SetDisabled(bool d) {
    // Roles are dropped before the flag is set. When the widget is re-enabled under the last mouse
    // position, that move is replayed so hover state updates.
    if (d && manager) manager->DropRoles(this);
    disabled = d;
    MarkDirty();
    if (!d && manager && Contains(manager->lastX, manager->lastY)) manager->MouseMove(manager->lastX, manager->lastY);
}

WidgetHost* Widget::Host() const { return manager ? manager->host : nullptr; }

void Widget::SetCursorKind(int kind) {
    if (WidgetHost* host = Host()) host->SetCursorKind(kind);
}

void Widget::SetHandCursor(bool hand) { SetCursorKind(hand ? 1 : 0); }

void Widget::Resize(const Rect& r) { Resize(r.x, r.y, r.width, r.height); }

void Widget::Resize(int nx, int ny, int w, int h) {
    if (nx == x && ny == y && w == width && h == height) return;
    // One mark is made at the old rectangle and one at the new, so the manager hears of both
    // areas.
    MarkDirtyFull();
    x = nx;
    y = ny;
    width = w;
    height = h;
    MarkDirty();
    if (manager) manager->RefreshMouse();
}

void Widget::Move(int nx, int ny) { Resize(nx, ny, width, height); }
bool Widget::WantsFocus() { return false; }
void Widget::Draw(Graphics&) {}
void Widget::Update() { ++updateCount; }

int Widget::UpdatesBeforeChange() const { return kChangeUnknown; }
void Widget::GotFocus() { hasFocus = true; }
void Widget::LostFocus() { hasFocus = false; }
void Widget::KeyChar(char) {}

void Widget::KeyDown(int keyCode) {
    // Code 9 is Tab, and keyDown[16] is Shift, which walks the links backward.
    if (keyCode != 9 || !manager) return;
    Widget* next = manager->keyDown[16] ? tabPrev : tabNext;
    if (next) manager->SetFocus(next);
}

void Widget::KeyUp(int) {}

void Widget::MouseEnter() {
    isOver = true;
    if (handCursor) SetHandCursor(true);
}

void Widget::MouseLeave() {
    isOver = false;
    if (handCursor) SetHandCursor(false);
}

void Widget::MouseMove(int, int) {}
void Widget::MouseDown(int, int, int) { isDown = true; }
void Widget::MouseUp(int px, int py, int) { MouseUp(px, py); }
void Widget::MouseUp(int, int) { isDown = false; }
void Widget::MouseDrag(int, int) {}

bool Widget::KeyFocusable() const { return false; }
void Widget::KeyPress() {}
bool Widget::KeyAdjust(int) { return false; }
bool Widget::TakesNavigationKeys() const { return false; }
Widget* Widget::FirstKeyFocus() { return nullptr; }
Widget* Widget::BackOutControl() { return nullptr; }

void Widget::SetKeyFocusShown(bool shown) {
    if (keyFocusShown == shown) return;
    keyFocusShown = shown;
    MarkDirtyFull();
}

// The test is half-open: a widget at x 10 with width 5 contains 10 through 14, not 15.
bool Widget::Contains(int px, int py) const { return px >= x && px < x + width && py >= y && py < y + height; }

Rect Widget::GetInsetRect() const {
    return Rect(x + insets.left, y + insets.top, width - insets.left - insets.right,
                height - insets.top - insets.bottom);
}

Rect Widget::GetRect() const { return Rect(x, y, width, height); }

bool Widget::Intersects(const Widget& o) const {
    // The comparisons are strict, so widgets that only share an edge do not intersect.
    return x < o.x + o.width && o.x < x + width && y < o.y + o.height && o.y < y + height;
}

void Widget::MarkDirtyFull() {
    if (manager)
        manager->MarkDirtyFull(this);
    else
        dirty = true;
}

void Widget::MarkDirty() {
    if (manager)
        manager->MarkDirty(this);
    else
        dirty = true;
}

} // namespace Kalder
