#pragma once
#include <array>
#include <list>
#include <map>
#include <vector>

#include "framework/CursorWidget.h"
#include "framework/KeyNavigator.h"
#include "framework/Widget.h"
#include "graphics/DrawRecorder.h"
#include "graphics/Rect.h"

namespace Kalder {

class Image;
class DDImage;
class WidgetHost;

// Holds every widget of the application in one flat list, bottom first (the list order is the
// stacking order). Routes mouse and keyboard input, runs the update pass, and redraws only what is
// dirty. It owns none of the listed widgets, only its software cursor and the overlay cache. A key
// goes first to the host's shortcuts, then to the focus widget, then to the key navigator; keys in
// use (a navigation key, a pad) show the focus look until the mouse moves or clicks.
class WidgetManager {
public:
    // `host` answers what the widgets ask of the application; null leaves them unanswered.
    explicit WidgetManager(WidgetHost* host);
    ~WidgetManager();
    WidgetManager(const WidgetManager&) = delete;
    WidgetManager& operator=(const WidgetManager&) = delete;

    void Resize(int width, int height);

    void AddWidget(Widget* w);
    bool HasWidget(const Widget* w) const;
    void RemoveWidget(Widget* w);
    // Takes every role (hovered, pressed, focused, barrier) away from w, with the matching calls.
    void DropRoles(Widget* w);
    void BringToFront(Widget* w);
    void SendToBack(Widget* w);
    void SetFocus(Widget* w);
    // The application's keyboard focus.
    void GotFocus();
    void LostFocus();
    void SetModalBarrier(Widget* w);
    void SetCursorImage(Image* image);

    void MarkDirty(Widget* w);
    void MarkDirtyFull(Widget* w);
    void MarkAllDirty();

    // One update pass; true when some widget was marked dirty during it.
    bool UpdateFrame();
    // How many update passes from now may go by before one changes the screen (the least any
    // widget says; Widget::kNoChangeDue for none). A widget that does not know is taken to change at
    // the next pass while its own updates changed something within the last kRecentPasses, or it
    // was added as recently.
    int UpdatesBeforeChange() const;
    static constexpr int kRecentPasses = 25;
    // Redraws the dirty widgets into screenImage; true when anything was drawn.
    bool DrawScreen();
    // The screen areas drawn since the last call (a few rectangles, clipped to the screen), so
    // that only those reach the window; empty when nothing was drawn.
    std::vector<Rect> TakeDrawnArea();
    Widget* WidgetAt(int px, int py);

    void MouseMove(int px, int py);
    void MouseMoveInWindow(int px, int py);
    void MouseDrag(int px, int py);
    void MouseDown(int px, int py, int clickCount);
    void MouseUp(int px, int py, int clickCount);
    void MouseExit();
    void RefreshMouse();

    void KeyChar(char c);
    void KeyDown(int keyCode);
    void KeyUp(int keyCode);
    // Whether the player is using keys or a pad rather than the mouse: the focus look and the
    // board's cursor show only then.
    void SetKeysInUse(bool inUse);
    KeyNavigator& Navigator() { return navigator_; }

    const std::list<Widget*>& Widgets() const { return widgets; }

    WidgetHost* host = nullptr;
    std::list<Widget*> widgets;
    int updatePass = 0;
    bool dirtySinceUpdate = false;
    Image* screenImage = nullptr;
    DDImage* overlayCache = nullptr;
    bool hadOverlay = false;
    int width = 0, height = 0;
    CursorWidget* cursorWidget = nullptr;
    bool cursorShown = false;
    bool hasFocus = true;
    Widget* focusWidget = nullptr;
    Widget* downWidget = nullptr;
    Widget* overWidget = nullptr;
    Widget* modalBarrier = nullptr;
    bool mouseIn = false;
    int lastX = 0, lastY = 0;
    std::array<bool, 255> keyDown{};
    uint32_t lastDownTick = 0;
    int lastButton = 1;
    bool keysInUse = false;

private:
    using Iter = std::list<Widget*>::iterator;
    Iter Find(const Widget* w);
    void Unlink(Iter it);
    void KeepUpdateCursorOff(Iter it);
    void DrawWidget(Widget* w, Image* target);
    void MoveCursorWidget(int px, int py);
    void AddDrawnArea(const Rect& r);
    void DrawChanges(Widget* w, Image* target);
    void MarkDirtyForOther(Widget* w);

    KeyNavigator navigator_{*this};
    Iter updateCursor_;
    bool updating_ = false;
    bool cursorMoved_ = false;
    std::vector<Rect> drawnArea_;
    // The operations of the last frame of each widget that draws changes only.
    std::map<const Widget*, std::vector<DrawOp>> lastOps_;
    Image* lastOpsScreen_ = nullptr;
};

} // namespace Kalder
