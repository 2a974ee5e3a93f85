/*
 * Keeps a flat, bottom-first list of widgets it does not own and drives them through input
 * routing, an update pass and a redraw of what is dirty. Input updates the hovered, pressed and
 * focused widgets, and WidgetAt picks the topmost hit, stopping at the modal barrier. UpdateFrame
 * walks the list once per pass with a cursor that restacking and removal keep valid. Marking a
 * widget dirty also dirties the widgets it overlaps, and DrawScreen draws the dirty ones into the
 * screen, or into an overlay cache when overlay widgets exist. TakeDrawnArea then hands over the
 * rectangles drawn on the screen.
 */
#include "framework/WidgetManager.h"

#include <algorithm>

#include "framework/Keys.h"
#include "framework/WidgetHost.h"
#include "graphics/DDImage.h"
#include "graphics/Graphics.h"
#include "graphics/Image.h"

namespace Kalder {

// The cursor widget is owned here; updateCursor_ starts at end() so no update pass looks active.
WidgetManager::WidgetManager(WidgetHost* widgetHost) : host(widgetHost) {
    cursorWidget = new CursorWidget();
    updateCursor_ = widgets.end();
}

WidgetManager::~WidgetManager() {
    // Listed widgets outlive the manager, so their back pointer is cleared here; Detached is not
    // called.
    for (Widget* w : widgets) w->manager = nullptr;
    delete cursorWidget;
    delete overlayCache;
}

void WidgetManager::Resize(int w, int h) {
    if (w == width && h == height) return;
    width = w;
    height = h;
    // The cache has the old size; DrawScreen creates a new one at the new size when an overlay
    // needs it.
    delete overlayCache;
    overlayCache = nullptr;
}

WidgetManager::Iter WidgetManager::Find(const Widget* w) {
    return std::find(widgets.begin(), widgets.end(), w);
}

bool WidgetManager::HasWidget(const Widget* w) const {
    return std::find(widgets.begin(), widgets.end(), w) != widgets.end();
}

void WidgetManager::AddWidget(Widget* w) {
    if (!w) return;
    // A widget already listed is not added twice, but the cursor is still raised and hover
    // recomputed.
    if (!HasWidget(w)) {
        widgets.push_back(w);
        w->Attached(this);
        MarkDirty(w);
        // A widget just shown may well be animating: its first updates are watched.
        w->lastChangingPass = updatePass;
    }
    // Keeps the software cursor topmost; the recursion stops because the cursor widget is skipped.
    if (cursorShown && w != cursorWidget) BringToFront(cursorWidget);
    RefreshMouse();
}

// Takes w out of the list; a removed current widget of the update pass hands the cursor on.
void WidgetManager::Unlink(Iter it) {
    // Erasing would invalidate the pass's iterator, so it moves on first; cursorMoved_ stops
    // UpdateFrame from advancing it a second time.
    if (updating_ && it == updateCursor_) {
        updateCursor_ = std::next(it);
        cursorMoved_ = true;
    }
    widgets.erase(it);
}

void WidgetManager::RemoveWidget(Widget* w) {
    Iter it = Find(w);
    if (it == widgets.end()) return;
    // MarkDirtyFull runs before Unlink because it needs w's place in the list to dirty what w
    // leaves uncovered; roles are dropped only once w is out of the list.
    lastOps_.erase(w);
    MarkDirtyFull(w);
    Unlink(it);
    DropRoles(w);
    w->Detached(this);
}

void WidgetManager::DropRoles(Widget* w) {
    if (!w) return;
    if (w == overWidget) {
        // Each role is cleared before its callback, so a callback that looks at the manager no
        // longer finds w in it.
        overWidget = nullptr;
        w->MouseLeave();
    }
    if (w == downWidget) {
        downWidget = nullptr;
        w->MouseUp(lastX - w->x, lastY - w->y, lastButton);
    }
    if (w == focusWidget) {
        focusWidget = nullptr;
        w->LostFocus();
    }
    if (w == modalBarrier) modalBarrier = nullptr;
    navigator_.Forget(w);
}

// A widget about to move away from the update pass's place: the pass steps back to a widget already
// updated; at the bottom there is none, so it goes on with the next.
void WidgetManager::KeepUpdateCursorOff(Iter it) {
    if (!updating_ || it != updateCursor_) return;
    // The widget stepped back to already has this pass's stamp, so it is skipped and the pass goes
    // on. A widget moved to the top is met again but not updated twice.
    updateCursor_ = (it == widgets.begin()) ? std::next(it) : std::prev(it);
    cursorMoved_ = true;
}

void WidgetManager::BringToFront(Widget* w) {
    Iter it = Find(w);
    if (it == widgets.end()) return;
    KeepUpdateCursorOff(it);
    widgets.erase(it);
    widgets.push_back(w);
    if (cursorShown && w != cursorWidget) BringToFront(cursorWidget);
    w->StackingChanged();
}

void WidgetManager::SendToBack(Widget* w) {
    Iter it = Find(w);
    if (it == widgets.end()) return;
    KeepUpdateCursorOff(it);
    widgets.erase(it);
    widgets.push_front(w);
    w->StackingChanged();
}

void WidgetManager::SetFocus(Widget* w) {
    if (focusWidget) focusWidget->LostFocus();
    // The old focus widget always hears LostFocus, even when w is that same widget.
    if (w && HasWidget(w)) {
        focusWidget = w;
        // GotFocus waits for the application's focus; GotFocus() below delivers it later.
        if (hasFocus) w->GotFocus();
    } else {
        focusWidget = nullptr;
    }
}

void WidgetManager::GotFocus() {
    if (hasFocus) return;
    hasFocus = true;
    if (focusWidget) focusWidget->GotFocus();
}

void WidgetManager::LostFocus() {
    if (!hasFocus) return;
    hasFocus = false;
    if (focusWidget) focusWidget->LostFocus();
}

void WidgetManager::SetModalBarrier(Widget* w) {
    modalBarrier = w;
    // A widget is below w when the walk from the bottom meets it before w.
    auto below = [&](Widget* candidate) {
        // With w null or not listed, every listed candidate counts as below, so hover, press and
        // focus are all dropped.
        if (!candidate) return false;
        for (Widget* s : widgets) {
            if (s == w) return false;
            if (s == candidate) return true;
        }
        return false;
    };
    if (below(overWidget)) {
        Widget* o = overWidget;
        o->MouseLeave();
        overWidget = nullptr;
    }
    if (below(downWidget)) {
        Widget* d = downWidget;
        d->MouseUp(lastX - d->x, lastY - d->y, lastButton);
        downWidget = nullptr;
    }
    if (below(focusWidget)) {
        Widget* f = focusWidget;
        f->LostFocus();
        focusWidget = nullptr;
    }
}

void WidgetManager::SetCursorImage(Image* image) {
    // A null image hides the cursor but leaves the old image in the cursor widget.
    bool shown = image != nullptr;
    if (shown != cursorShown) {
        cursorShown = shown;
        if (shown)
            AddWidget(cursorWidget);
        else
            RemoveWidget(cursorWidget);
    }
    if (image && image != cursorWidget->GetImage()) {
        cursorWidget->SetImage(image);
        // Runs hover again at the same position; since it has not moved, MouseMove does not
        // reposition the cursor.
        MouseMove(lastX, lastY);
    }
}

// A widget dirtied because another one changed redraws whole.
void WidgetManager::MarkDirtyForOther(Widget* w) {
    w->drawWhole = true;
    MarkDirty(w);
}

void WidgetManager::MarkDirty(Widget* w) {
    // Set even when w was already dirty, so UpdateFrame still credits the widget doing the
    // marking.
    dirtySinceUpdate = true;
    if (w->dirty) return;
    w->dirty = true;
    // Overlay widgets are redrawn above the cached scene every time it is shown, so nothing else
    // needs to follow them.
    if (w->overlay) return;
    if (w->needsBackground) {
        MarkDirtyFull(w);
        return;
    }
    Iter it = Find(w);
    if (it == widgets.end()) return;
    // Only widgets above w are dirtied: a redrawn w covers its own area, and whatever lies on top
    // must be drawn again over it.
    for (++it; it != widgets.end(); ++it) {
        Widget* s = *it;
        if (s->visible && s->Intersects(*w)) MarkDirtyForOther(s);
    }
}

void WidgetManager::MarkDirtyFull(Widget* w) {
    dirtySinceUpdate = true;
    w->dirty = true;
    w->drawWhole = true;
    if (w->overlay) return;
    Iter it = Find(w);
    if (it == widgets.end()) return;
    // Downward: stop at the first opaque widget that covers w completely.
    for (auto down = std::make_reverse_iterator(it); down != widgets.rend(); ++down) {
        Widget* s = *down;
        if (!s->visible) continue;
        // Checking the top-left and bottom-right corners means s covers w's whole rectangle, so
        // nothing further down shows through.
        if (!s->translucent && !s->needsBackground && s->Contains(w->x, w->y) &&
            s->Contains(w->x + w->width - 1, w->y + w->height - 1)) {
            s->drawWhole = true;
            s->MarkDirty();
            break;
        }
        if (s->Intersects(*w)) MarkDirtyForOther(s);
    }
    for (Iter up = it; up != widgets.end(); ++up) {
        Widget* s = *up;
        // Starts at w itself, which is skipped; everything above that overlaps it redraws whole.
        if (s->visible && s->Intersects(*w) && s != w) MarkDirtyForOther(s);
    }
}

void WidgetManager::MarkAllDirty() {
    for (Widget* w : widgets) w->dirty = w->drawWhole = true;
    dirtySinceUpdate = true;
}

bool WidgetManager::UpdateFrame() {
    bool changed = false;
    ++updatePass;
    updating_ = true;
    updateCursor_ = widgets.begin();
    while (updateCursor_ != widgets.end()) {
        Widget* w = *updateCursor_;
        cursorMoved_ = false;
        // The stamp guards against updating a widget twice when restacking during the pass brings
        // it back under the cursor.
        if (w->updateStamp != updatePass) {
            w->updateStamp = updatePass;
            // Reset before each Update so that any marking counts toward this widget's
            // lastChangingPass.
            dirtySinceUpdate = false;
            w->Update();
            // Whatever it marked, itself or others, counts as its own change.
            if (dirtySinceUpdate) {
                w->lastChangingPass = updatePass;
                changed = true;
            }
        }
        if (!cursorMoved_) ++updateCursor_;
    }
    updating_ = false;
    // Cleared so that marking done by the navigator's refresh is noticed too, then merged with the
    // pass's result.
    dirtySinceUpdate = false;
    navigator_.Refresh();
    dirtySinceUpdate = dirtySinceUpdate || changed;
    return dirtySinceUpdate;
}

int WidgetManager::UpdatesBeforeChange() const {
    int soonest = Widget::kNoChangeDue;
    for (const Widget* w : widgets) {
        int n = w->UpdatesBeforeChange();
        // Example: updatePass 100 and lastChangingPass 80 gives 20 < 25, so 0; at 75 it gives 25,
        // so kNoChangeDue. A negative pass means no change was seen.
        if (n == Widget::kChangeUnknown)
            n = w->lastChangingPass >= 0 && updatePass - w->lastChangingPass < kRecentPasses ? 0 : Widget::kNoChangeDue;
        // Negative answers count as 0; an empty list gives kNoChangeDue.
        soonest = std::min(soonest, std::max(n, 0));
        if (soonest == 0) break;
    }
    return soonest;
}

void WidgetManager::DrawWidget(Widget* w, Image* target) {
    Graphics g(target);
    // Clipping comes before the translation, so the clip is in screen coordinates.
    g.ClipRect(w->x, w->y, w->width, w->height);
    g.Translate(w->x, w->y);
    w->Draw(g);
    w->dirty = false;
    // Draws into the overlay cache are not recorded; the blit of the cache adds the whole screen
    // instead.
    if (target == screenImage) AddDrawnArea(Rect(w->x, w->y, w->width, w->height));
}

// Few rectangles are worth presenting one by one: past a handful they become their bounding box.
void WidgetManager::AddDrawnArea(const Rect& r) {
    const Rect c = r.Intersection(Rect(0, 0, width, height));
    if (c.width <= 0 || c.height <= 0) return;
    for (Rect& d : drawnArea_) {
        // A rectangle already covered adds nothing; one that covers an earlier one takes its slot.
        if (d.Intersection(c) == c) return;
        if (c.Intersection(d) == d) {
            d = c;
            return;
        }
    }
    drawnArea_.push_back(c);
    constexpr size_t kMostRects = 8;
    // Example: a ninth separate rectangle makes all nine collapse into one bounding box.
    if (drawnArea_.size() <= kMostRects) return;
    Rect box = drawnArea_.front();
    for (const Rect& d : drawnArea_) {
        const int x2 = std::max(box.x + box.width, d.x + d.width), y2 = std::max(box.y + box.height, d.y + d.height);
        box.x = std::min(box.x, d.x);
        box.y = std::min(box.y, d.y);
        box.width = x2 - box.x;
        box.height = y2 - box.y;
    }
    drawnArea_.assign(1, box);
}

// Draws the widget into a recorder first and compares the operations with its last frame's:
// only the rectangles where they differ are drawn for real, together with the dirty widgets
// above it (drawn whole after it, over fresh pixels). Anything unusual draws whole.
void WidgetManager::DrawChanges(Widget* w, Image* target) {
    const Rect bounds = w->GetRect().Intersection(Rect(0, 0, width, height));
    DrawRecorder recorder(width, height);
    {
        Graphics g(&recorder);
        g.ClipRect(w->x, w->y, w->width, w->height);
        g.Translate(w->x, w->y);
        w->Draw(g);
    }
    auto last = lastOps_.find(w);
    std::optional<std::vector<Rect>> parts;
    // Comparing needs last frame's operations from the same target; drawWhole or no history leaves
    // parts empty, which draws whole.
    if (!w->drawWhole && last != lastOps_.end() && target == lastOpsScreen_) {
        std::vector<Rect> above;
        bool seen = false;
        for (Widget* s : widgets) {
            if (s == w) seen = true;
            else if (seen && s->visible && s->dirty && s->Intersects(*w)) above.push_back(s->GetRect());
        }
        parts = ChangedAreas(last->second, recorder.ops, std::move(above), bounds);
    }
    // Kept even when drawn whole, so the next frame can compare against it.
    lastOps_[w] = std::move(recorder.ops);
    lastOpsScreen_ = target;
    w->drawWhole = false;
    if (!parts) {
        DrawWidget(w, target);
        return;
    }
    for (const Rect& r : *parts) {
        Graphics g(target);
        g.ClipRect(w->x, w->y, w->width, w->height);
        g.ClipRect(r);
        g.Translate(w->x, w->y);
        w->Draw(g);
        AddDrawnArea(r);
    }
    w->dirty = false;
}

std::vector<Rect> WidgetManager::TakeDrawnArea() {
    std::vector<Rect> area;
    area.swap(drawnArea_);
    return area;
}

bool WidgetManager::DrawScreen() {
    int dirtyCount = 0;
    bool hasOverlay = false, overlayDirty = false;
    // Counted before the screen check, so hadOverlay is only updated when a screen exists.
    for (Widget* w : widgets) {
        if (w->dirty) ++dirtyCount;
        if (w->overlay) {
            hasOverlay = true;
            if (w->dirty) overlayDirty = true;
        }
    }
    if (!screenImage) return false;

    DDImage* screen = dynamic_cast<DDImage*>(screenImage);
    if (screen) screen->LockSurface();
    bool drewAny = false;
    // An overlay that appeared or vanished changes every pixel under it, so all visible widgets
    // below it redraw.
    bool overlayChanged = hadOverlay != hasOverlay;

    if (dirtyCount > 0 || overlayChanged) {
        Image* target = screenImage;
        if (hasOverlay) {
            if (!overlayCache) {
                overlayCache = new DDImage(host ? host->DisplayDevice() : nullptr);
                overlayCache->Create(width, height);
                overlayCache->ForceTransparencyFlags(false, false);
            }
            target = overlayCache;
        }
        for (Widget* w : widgets) {
            // From the first overlay widget up, drawing happens after the cache is copied to the
            // screen.
            if (w->overlay) break;
            if (w->visible && (w->dirty || overlayChanged)) {
                // Drawing changes only is possible when the screen is the target and no widget
                // below shows through.
                if (w->drawsChangesOnly && !hasOverlay && !overlayChanged && !w->translucent && !w->needsBackground)
                    DrawChanges(w, target);
                else
                    DrawWidget(w, target);
                drewAny = true;
            }
        }
    }

    // The widgets from the first visible overlay up redraw each time, dirty or not, since the
    // copied cache has covered them.
    if (hasOverlay && (dirtyCount > 0 || overlayDirty || !hadOverlay)) {
        Graphics g(screenImage);
        g.DrawImage(overlayCache, 0, 0);
        AddDrawnArea(Rect(0, 0, width, height)); // where the overlay was before is uncovered too
        bool reached = false;
        for (Widget* w : widgets) {
            if (!reached && w->visible && w->overlay) reached = true;
            if (reached) {
                DrawWidget(w, screenImage);
                drewAny = true;
            }
        }
    }

    hadOverlay = hasOverlay;
    if (screen) screen->UnlockSurface();
    return drewAny;
}

Widget* WidgetManager::WidgetAt(int px, int py) {
    for (auto it = widgets.rbegin(); it != widgets.rend(); ++it) {
        Widget* w = *it;
        // A disabled widget still stops the search, so a click on it reaches nothing below.
        if (w->visible && w->acceptsMouse && w->GetInsetRect().Contains(px, py)) return w->disabled ? nullptr : w;
        // The barrier itself can be hit; nothing below it can.
        if (w == modalBarrier) break;
    }
    return nullptr;
}

void WidgetManager::MoveCursorWidget(int px, int py) {
    cursorWidget->Move(px - cursorWidget->HotspotX(), py - cursorWidget->HotspotY());
}

void WidgetManager::MouseMove(int px, int py) {
    bool moved = px != lastX || py != lastY;
    // Only a real move hands control back to the mouse; a refresh at the same point does not.
    if (moved) SetKeysInUse(false);
    lastX = px;
    lastY = py;
    Widget* w = WidgetAt(px, py);
    if (w != overWidget) {
        Widget* old = overWidget;
        // Cleared before MouseLeave so the leaving widget does not see itself as hovered.
        overWidget = nullptr;
        if (old) old->MouseLeave();
        overWidget = w;
        if (w) {
            w->MouseEnter();
            w->MouseMove(px - w->x, py - w->y);
        }
    } else if (moved && w) {
        w->MouseMove(px - w->x, py - w->y);
    }
    if (cursorShown && moved) MoveCursorWidget(px, py);
}

void WidgetManager::MouseMoveInWindow(int px, int py) {
    mouseIn = true;
    MouseMove(px, py);
}

void WidgetManager::RefreshMouse() {
    if (mouseIn) MouseMove(lastX, lastY);
}

void WidgetManager::MouseExit() {
    mouseIn = false;
    if (overWidget) {
        Widget* o = overWidget;
        overWidget = nullptr;
        o->MouseLeave();
    }
}

void WidgetManager::MouseDrag(int px, int py) {
    mouseIn = true;
    SetKeysInUse(false);
    lastX = px;
    lastY = py;
    // While dragging, only the pressed widget can be hovered; it gains and loses hover as the
    // pointer crosses its full rectangle.
    if (overWidget && overWidget != downWidget) {
        Widget* o = overWidget;
        overWidget = nullptr;
        o->MouseLeave();
    }
    if (Widget* d = downWidget) {
        d->MouseDrag(px - d->x, py - d->y);
        if (d->Contains(px, py) && !overWidget) {
            overWidget = d;
            d->MouseEnter();
        } else if (!d->Contains(px, py) && overWidget) {
            Widget* o = overWidget;
            overWidget = nullptr;
            o->MouseLeave();
        }
    }
    if (cursorShown) MoveCursorWidget(px, py);
}

void WidgetManager::MouseDown(int px, int py, int clickCount) {
    lastDownTick = host ? host->TickCount() : 0;
    SetKeysInUse(false);
    // Hover is brought up to date before the press is delivered.
    MouseMove(px, py);
    Widget* w = WidgetAt(px, py);
    // A press that never got its release is ended first, with the previous button value.
    if (downWidget && downWidget != w) {
        Widget* d = downWidget;
        d->MouseUp(px - d->x, py - d->y, lastButton);
    }
    // lastButton records only the sign of clickCount: negative gives -1, anything else 1.
    lastButton = clickCount < 0 ? -1 : 1;
    downWidget = w;
    if (w) {
        // Focus moves before MouseDown, so the widget already has focus when it handles the press.
        if (w->WantsFocus()) SetFocus(w);
        w->MouseDown(px - w->x, py - w->y, clickCount);
    }
}

void WidgetManager::MouseUp(int px, int py, int clickCount) {
    if (Widget* d = downWidget) {
        downWidget = nullptr;
        d->MouseUp(px - d->x, py - d->y, clickCount);
    }
    // The release comes first, then hover is recomputed at the release point.
    MouseMove(px, py);
}

void WidgetManager::KeyChar(char c) {
    // A tab is dropped while key code 17 is held; KeyUp drops code 9 under the same condition.
    if (c == '\t' && keyDown[17]) return;
    if (focusWidget) focusWidget->KeyChar(c);
}

void WidgetManager::KeyDown(int code) {
    // Codes outside 0 to 254 are passed on but not tracked.
    if (code >= 0 && code < 255) keyDown[size_t(code)] = true;
    if (host && host->KeyShortcut(code)) return;
    // A focus widget under a modal dialog hears no keys, as it feels no clicks.
    Widget* focus = focusWidget && navigator_.InLayer(focusWidget) ? focusWidget : nullptr;
    const bool focusTakesKeys = focus && focus->TakesNavigationKeys();
    if (focus) focus->KeyDown(code);
    // A text field keeps its keys, but Escape still backs out of its dialog.
    if (!focusTakesKeys || code == Key::Escape) navigator_.KeyDown(code, keyDown[Key::Shift]);
}

void WidgetManager::SetKeysInUse(bool inUse) {
    if (keysInUse == inUse) return;
    keysInUse = inUse;
    navigator_.Refresh();
    // Redrawn so the focus look appears or disappears with the change.
    if (focusWidget) focusWidget->MarkDirty();
}

void WidgetManager::KeyUp(int code) {
    if (code >= 0 && code < 255) keyDown[size_t(code)] = false;
    if (code == 9 && keyDown[17]) return;
    if (focusWidget) focusWidget->KeyUp(code);
}

} // namespace Kalder
