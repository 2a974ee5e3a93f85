#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "platform/web/WebBackend.h"

namespace Kalder::platform {

namespace {

constexpr const char* kCanvas = "#canvas";

// The page's size in CSS pixels.
EM_JS(int, PageWidth, (), { return window.innerWidth | 0; });
EM_JS(int, PageHeight, (), { return window.innerHeight | 0; });

// Shows the parts `rects` (x, y, width, height each) of `rgba` (width x height, 4 bytes a pixel)
// on the canvas.
EM_JS(void, PutPixels, (const uint8_t* rgba, int width, int height, const int* rects, int count), {
    const canvas = document.getElementById('canvas');
    if (!canvas) return;
    if (!Module.orrinContext) Module.orrinContext = canvas.getContext('2d', {alpha: false});
    const bytes = new Uint8ClampedArray(HEAPU8.buffer, rgba, width * height * 4);
    const picture = new ImageData(bytes, width, height);
    const r = HEAP32.subarray(rects >> 2, (rects >> 2) + count * 4);
    for (let i = 0; i < count; ++i)
        Module.orrinContext.putImageData(picture, 0, 0, r[4 * i], r[4 * i + 1], r[4 * i + 2], r[4 * i + 3]);
    Module.orrinFrames = (Module.orrinFrames || 0) + 1;
    if (!Module.orrinFirstFrameAt) Module.orrinFirstFrameAt = performance.now();
});

EM_JS(void, SetCanvasCursor, (const char* name), {
    const canvas = document.getElementById('canvas');
    if (canvas) canvas.style.cursor = UTF8ToString(name);
});

EM_JS(void, SetPageTitle, (const char* title), { document.title = UTF8ToString(title); });

// The keys the game knows, as the desktop reports them: the DOM's key codes are the same
// Windows virtual-key numbers for these.
int VirtualKey(const EmscriptenKeyboardEvent& e) {
    const int code = int(e.keyCode);
    if ((code >= 'A' && code <= 'Z') || (code >= '0' && code <= '9')) return code;
    if (code >= 112 && code <= 123) return code;  // F1..F12
    if (code >= 96 && code <= 105) return code;   // the keypad's digits
    switch (code) {
    case 8: case 9: case 13: case 16: case 17: case 18: case 19: case 27: case 32: case 33: case 34:
    case 35: case 36: case 37: case 38: case 39: case 40: case 45: case 46: case 93:
        return code;
    default: return 0;
    }
}

// The one character a key stands for, in Latin-1; 0 for none (named keys, other scripts).
int TypedCharacter(const char* key) {
    const auto* p = reinterpret_cast<const unsigned char*>(key);
    unsigned code = 0;
    if (p[0] != 0 && p[0] < 0x80 && p[1] == 0)
        code = p[0];
    else if ((p[0] & 0xE0) == 0xC0 && (p[1] & 0xC0) == 0x80 && p[2] == 0)
        code = ((p[0] & 0x1Fu) << 6) | (p[1] & 0x3Fu);
    return code >= 0x20 && code < 0x100 && code != 0x7F ? int(code) : 0;
}

class WebWindow final : public Window {
public:
    ~WebWindow() override {
        emscripten_set_mousedown_callback(kCanvas, nullptr, true, nullptr);
        emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, true, nullptr);
        emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, true, nullptr);
        emscripten_set_mouseenter_callback(kCanvas, nullptr, true, nullptr);
        emscripten_set_mouseleave_callback(kCanvas, nullptr, true, nullptr);
        emscripten_set_touchstart_callback(kCanvas, nullptr, true, nullptr);
        emscripten_set_touchmove_callback(kCanvas, nullptr, true, nullptr);
        emscripten_set_touchend_callback(kCanvas, nullptr, true, nullptr);
        emscripten_set_touchcancel_callback(kCanvas, nullptr, true, nullptr);
        emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, true, nullptr);
        emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, true, nullptr);
        emscripten_set_focus_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, true, nullptr);
        emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, true, nullptr);
        emscripten_set_resize_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, true, nullptr);
    }

    // The page has no modes: full screen is the browser's own (F11), so it is refused here and
    // the game stays in its window.
    bool Open(const std::string& title, int width, int height, bool fullscreen) override {
        if (fullscreen) return false;
        width_ = width;
        height_ = height;
        rgba_.assign(size_t(width) * size_t(height) * 4, 255);
        wholeFrame_ = true;
        emscripten_set_canvas_element_size(kCanvas, width, height);
        SetPageTitle(title.c_str());
        if (!listening_) Listen();
        Fit();
        open_ = true;
        return true;
    }

    bool IsOpen() const override { return open_; }
    void SetTitle(const std::string& title) override { SetPageTitle(title.c_str()); }
    PixelFormat Format() const override { return PixelFormat(); }

    // Only the changed parts are converted and put on the canvas, which keeps the rest.
    bool Present(const void* pixels, int pitchBytes, const std::vector<FrameRect>& changed) override {
        if (!open_) return false;
        rects_.clear();
        if (wholeFrame_) {
            rects_ = {0, 0, width_, height_};
            wholeFrame_ = false;
        } else {
            for (const FrameRect& r : changed) {
                const int x0 = std::max(r.x, 0), y0 = std::max(r.y, 0);
                const int x1 = std::min(r.x + r.width, width_), y1 = std::min(r.y + r.height, height_);
                if (x1 > x0 && y1 > y0) rects_.insert(rects_.end(), {x0, y0, x1 - x0, y1 - y0});
            }
        }
        if (rects_.empty()) return true;
        // The screen's 0x00RRGGBB words become the canvas's R, G, B, A bytes.
        for (size_t i = 0; i < rects_.size(); i += 4) {
            const int x0 = rects_[i], y0 = rects_[i + 1], w = rects_[i + 2], h = rects_[i + 3];
            for (int y = y0; y < y0 + h; ++y) {
                const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(pixels) +
                                                                    size_t(y) * size_t(pitchBytes)) + x0;
                uint8_t* out = rgba_.data() + (size_t(y) * size_t(width_) + size_t(x0)) * 4;
                for (int x = 0; x < w; ++x, out += 4) {
                    const uint32_t p = row[x];
                    out[0] = uint8_t(p >> 16);
                    out[1] = uint8_t(p >> 8);
                    out[2] = uint8_t(p);
                }
            }
        }
        PutPixels(rgba_.data(), width_, height_, rects_.data(), int(rects_.size() / 4));
        return true;
    }

    bool NeedsWholeFrame() const override { return wholeFrame_; }

    void PollEvents(std::vector<Event>& out) override {
        out.insert(out.end(), pending_.begin(), pending_.end());
        pending_.clear();
    }

    void CaptureMouse(bool) override {}  // the page gets the mouse-up anywhere in the window
    bool PointerInside() const override { return inside_; }

    void SetCursor(SystemCursor cursor) override {
        static const char* const kNames[] = {"default", "pointer", "grabbing", "text"};
        cursor_ = kNames[int(cursor)];
        if (shown_) SetCanvasCursor(cursor_);
    }

    void ShowCursor(bool show) override {
        shown_ = show;
        SetCanvasCursor(show ? cursor_ : "none");
    }

    void Minimize() override {}
    void ShowAndRaise() override {}
    bool IsMinimized() const override { return false; }

private:
    void Listen() {
        listening_ = true;
        emscripten_set_mousedown_callback(kCanvas, this, true, &WebWindow::OnMouse);
        // Up and move over the whole page, so a drag that leaves the canvas still ends.
        emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, true, &WebWindow::OnMouse);
        emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, true, &WebWindow::OnMouse);
        emscripten_set_mouseenter_callback(kCanvas, this, true, &WebWindow::OnMouse);
        emscripten_set_mouseleave_callback(kCanvas, this, true, &WebWindow::OnMouse);
        emscripten_set_touchstart_callback(kCanvas, this, true, &WebWindow::OnTouch);
        emscripten_set_touchmove_callback(kCanvas, this, true, &WebWindow::OnTouch);
        emscripten_set_touchend_callback(kCanvas, this, true, &WebWindow::OnTouch);
        emscripten_set_touchcancel_callback(kCanvas, this, true, &WebWindow::OnTouch);
        emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, true, &WebWindow::OnKey);
        emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, true, &WebWindow::OnKey);
        emscripten_set_focus_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, true, &WebWindow::OnFocus);
        emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, true, &WebWindow::OnFocus);
        emscripten_set_resize_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, true, &WebWindow::OnResize);
    }

    // The largest whole enlargement the page holds; a page smaller than the screen shrinks it to fit.
    void Fit() {
        const double pageW = std::max(PageWidth(), 1), pageH = std::max(PageHeight(), 1);
        double scale = std::min(pageW / width_, pageH / height_);
        if (scale >= 1.0) scale = std::floor(scale);
        emscripten_set_element_css_size(kCanvas, width_ * scale, height_ * scale);
    }

    // A point on the page (relative to the canvas) in screen pixels.
    void ToScreen(long targetX, long targetY, int& x, int& y) const {
        double cssW = 0, cssH = 0;
        emscripten_get_element_css_size(kCanvas, &cssW, &cssH);
        x = cssW > 0 ? int(std::floor(double(targetX) * width_ / cssW)) : int(targetX);
        y = cssH > 0 ? int(std::floor(double(targetY) * height_ / cssH)) : int(targetY);
    }

    void Push(EventType type, int x, int y, int clicks = 0) {
        Event e;
        e.type = type;
        e.x = x;
        e.y = y;
        e.clicks = clicks;
        e.buttons = held_;
        pending_.push_back(e);
    }

    // Every second press of a rapid series at one spot counts as a double click, as on the desktop.
    int CountClicks(int x, int y, int button, double time) {
        const bool series = button == lastButton_ && time - lastDownTime_ < 500.0 && std::abs(x - lastDownX_) <= 4 &&
                            std::abs(y - lastDownY_) <= 4;
        clickRun_ = series ? clickRun_ + 1 : 1;
        lastButton_ = button;
        lastDownTime_ = time;
        lastDownX_ = x;
        lastDownY_ = y;
        return clickRun_ % 2 == 0 ? 2 : 1;
    }

    static EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* m, void* data) {
        auto* self = static_cast<WebWindow*>(data);
        int x, y;
        self->ToScreen(m->targetX, m->targetY, x, y);
        switch (type) {
        case EMSCRIPTEN_EVENT_MOUSEENTER: self->inside_ = true; return false;
        case EMSCRIPTEN_EVENT_MOUSELEAVE: self->inside_ = false; return false;
        case EMSCRIPTEN_EVENT_MOUSEMOVE:
            if (!self->held_ && !self->inside_) return false;
            self->Push(EventType::MouseMove, x, y);
            return false;
        case EMSCRIPTEN_EVENT_MOUSEDOWN:
        case EMSCRIPTEN_EVENT_MOUSEUP: {
            if (m->button != 0 && m->button != 2) return false;
            const bool down = type == EMSCRIPTEN_EVENT_MOUSEDOWN;
            if (!down && !self->held_) return false;  // a press that began outside the canvas
            const int sign = m->button == 2 ? -1 : 1;
            const int clicks = down ? self->CountClicks(x, y, m->button, m->timestamp) : 1;
            self->held_ = down;
            self->Push(down ? EventType::MouseDown : EventType::MouseUp, x, y, sign * clicks);
            return true;
        }
        default: return false;
        }
    }

    // One finger is the mouse: a tap is a click, a drag is a drag with the button held.
    static EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* t, void* data) {
        auto* self = static_cast<WebWindow*>(data);
        const EmscriptenTouchPoint* point = nullptr;
        for (int i = 0; i < t->numTouches; ++i)
            if (t->touches[i].isChanged && (self->finger_ < 0 || t->touches[i].identifier == self->finger_)) {
                point = &t->touches[i];
                break;
            }
        if (!point) return true;
        int x, y;
        self->ToScreen(point->targetX, point->targetY, x, y);
        switch (type) {
        case EMSCRIPTEN_EVENT_TOUCHSTART:
            if (self->finger_ >= 0) return true;
            self->finger_ = point->identifier;
            self->inside_ = true;
            self->Push(EventType::MouseMove, x, y);
            self->held_ = true;
            self->Push(EventType::MouseDown, x, y, self->CountClicks(x, y, 0, t->timestamp));
            break;
        case EMSCRIPTEN_EVENT_TOUCHMOVE:
            if (point->identifier == self->finger_) self->Push(EventType::MouseMove, x, y);
            break;
        default:  // end or cancel
            if (point->identifier != self->finger_) return true;
            self->finger_ = -1;
            self->held_ = false;
            self->Push(EventType::MouseUp, x, y, 1);
            break;
        }
        return true;  // no emulated mouse events, no scrolling or zooming of the page
    }

    static EM_BOOL OnKey(int type, const EmscriptenKeyboardEvent* k, void* data) {
        auto* self = static_cast<WebWindow*>(data);
        const bool down = type == EMSCRIPTEN_EVENT_KEYDOWN;
        // The browser's own keys stay the browser's: reload, its full screen, developer tools.
        if (k->metaKey || (k->altKey && k->keyCode != 18) || std::strcmp(k->key, "F5") == 0 ||
            std::strcmp(k->key, "F11") == 0 || std::strcmp(k->key, "F12") == 0)
            return false;
        const int code = VirtualKey(*k);
        if (code != 0) {
            Event e;
            e.type = down ? EventType::KeyDown : EventType::KeyUp;
            e.code = code;
            self->pending_.push_back(e);
        }
        // With Control the browser acts too (reload, copy ...): the game's own are Ctrl+N and Ctrl+Q,
        // which browsers do not let a page take anyway.
        if (!down) return code != 0 && !k->ctrlKey;
        int ch = 0;
        if (k->ctrlKey)
            ch = code >= 'A' && code <= 'Z' ? 1 + (code - 'A') : 0;
        else if (code == 8 || code == 9 || code == 13 || code == 27)
            ch = code;
        else
            ch = TypedCharacter(k->key);
        if (ch != 0) {
            Event c;
            c.type = EventType::Char;
            c.code = ch;
            self->pending_.push_back(c);
        }
        return (code != 0 || ch != 0) && !k->ctrlKey;
    }

    static EM_BOOL OnFocus(int type, const EmscriptenFocusEvent*, void* data) {
        Event e;
        e.type = EventType::Focus;
        e.value = type == EMSCRIPTEN_EVENT_FOCUS;
        static_cast<WebWindow*>(data)->pending_.push_back(e);
        return false;
    }

    static EM_BOOL OnResize(int, const EmscriptenUiEvent*, void* data) {
        static_cast<WebWindow*>(data)->Fit();
        return false;
    }

    int width_ = 640, height_ = 480;
    bool open_ = false, listening_ = false;
    bool wholeFrame_ = true;  // the canvas was made anew and shows nothing of the game yet
    std::vector<int> rects_;  // the parts of this Present: x, y, width, height each
    bool inside_ = false, held_ = false, shown_ = true;
    const char* cursor_ = "default";
    long finger_ = -1;
    int clickRun_ = 0, lastButton_ = -1, lastDownX_ = 0, lastDownY_ = 0;
    double lastDownTime_ = 0;
    std::vector<uint8_t> rgba_;
    std::vector<Event> pending_;
};

} // namespace

std::unique_ptr<Window> CreateWebWindow() { return std::make_unique<WebWindow>(); }

} // namespace Kalder::platform
