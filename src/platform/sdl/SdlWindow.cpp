#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

#include "platform/sdl/KeyMap.h"
#include "platform/sdl/PresentPath.h"
#include "platform/sdl/ScaledFrame.h"
#include "platform/sdl/SdlBackend.h"
#include "platform/sdl/SdlPads.h"

namespace Kalder::platform {

namespace {

// A colour cursor of our own for dragging: a closed hand. X is outline, o is fill.
SDL_Cursor* MakeDraggingCursor() {
    static const char* const kPicture[] = {
        "....XX.XX.XX....",
        "...XooXooXooXX..",
        "...XooXooXooXoX.",
        ".XXXooooooooXooX",
        "XooXoooooooooooX",
        "XoooooooooooooX.",
        ".XooooooooooooX.",
        ".XoooooooooooX..",
        "..XooooooooooX..",
        "...XooooooooX...",
        "....XoooooooX...",
        "....XXXXXXXXX...",
    };
    const int w = 16, h = 12;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) return nullptr;
    auto* px = static_cast<uint32_t*>(s->pixels);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            char c = kPicture[y][x];
            px[y * (s->pitch / 4) + x] = c == 'X' ? 0xFF000000u : c == 'o' ? 0xFFFFFFFFu : 0u;
        }
    SDL_Cursor* cursor = SDL_CreateColorCursor(s, 8, 6);
    SDL_FreeSurface(s);
    return cursor;
}

// The window's class on X11 and its app id on Wayland are the desktop entry's name, so a dock
// groups the window with its launcher. SDL 2.26 has no hint for either and reads both from the
// environment when video starts; a value the player set is kept, and ours is not passed on to
// the programs the game starts (a browser, say).
bool InitVideoAsThisApplication() {
    const char* const names[] = {"SDL_VIDEO_X11_WMCLASS", "SDL_VIDEO_WAYLAND_WMCLASS"};
    bool ours[2] = {};
    for (int i = 0; i < 2; ++i) ours[i] = !std::getenv(names[i]) && setenv(names[i], ORRIN_APP_ID, 0) == 0;
    const bool started = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    for (int i = 0; i < 2; ++i)
        if (ours[i]) unsetenv(names[i]);
    return started;
}

// While a joystick is attached, how often a wait for events looks for them.
constexpr int kPadPollMs = 30;

class SdlWindow : public Window {
public:
    explicit SdlWindow(int scale) : requestedScale_(scale) {}

    ~SdlWindow() override {
        Destroy();
        pads_.reset();
        for (SDL_Cursor*& c : cursors_)
            if (c) SDL_FreeCursor(c);
        if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    bool Open(const std::string& title, int width, int height, bool fullscreen) override {
        if (!videoStarted_) {
            SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
            SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
            if (!InitVideoAsThisApplication()) {
                std::fprintf(stderr, "display: %s\n", SDL_GetError());
                return false;
            }
            videoStarted_ = true;
            pads_ = std::make_unique<SdlPads>();
            const char* driver = SDL_GetCurrentVideoDriver();
            driverBlocks_ = driver && (std::strcmp(driver, "x11") == 0 || std::strcmp(driver, "wayland") == 0);
        }
        if (!pathChosen_) {
            pathChosen_ = true;
            const std::optional<PresentPath> chosen = PresentPathFromSetting(std::getenv("ORRIN_PRESENT"));
            forced_ = chosen.has_value();
            path_ = chosen.value_or(HasGpuRenderNode() ? PresentPath::Renderer : PresentPath::Surface);
            // The window surface is then plain memory, never a texture of a GL renderer.
            SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        }
        width_ = width;
        height_ = height;
        if (!MakeWindow(title, fullscreen)) return false;
        if (path_ == PresentPath::Surface) return true;
        if (!OpenRenderer()) {
            Destroy();
            return false;
        }
        // A renderer on the CPU was measured and dropped: a fresh window, with no GL in it.
        return path_ == PresentPath::Renderer || MakeWindow(title, fullscreen);
    }

    bool IsOpen() const override { return window_ != nullptr; }

    void SetTitle(const std::string& title) override {
        if (window_) SDL_SetWindowTitle(window_, title.c_str());
    }

    PixelFormat Format() const override { return PixelFormat(); }

    bool Present(const void* pixels, int pitch, const std::vector<FrameRect>& changed) override {
        if (!window_) return false;
        const bool whole = wholeFrame_;
        if (!whole && changed.empty()) return true;
        const std::vector<FrameRect> all{{0, 0, width_, height_}};
        const std::vector<FrameRect>& parts = whole ? all : changed;
        const bool shown = path_ == PresentPath::Surface ? PresentToSurface(pixels, pitch, parts, whole)
                                                         : PresentThroughRenderer(pixels, pitch, parts);
        if (shown) wholeFrame_ = false;
        return shown;
    }

    bool NeedsWholeFrame() const override { return window_ && wholeFrame_; }

    void PollEvents(std::vector<Event>& out) override {
        SDL_Event e;
        while (SDL_PollEvent(&e)) Translate(e, out);
    }

    bool WaitForEvent(int timeoutMs) override {
        if (!window_) return false;
        if (timeoutMs <= 0) return true;
        // SDL blocks on the display's connection only with X11 and Wayland, and not while a
        // joystick is attached; otherwise its wait polls every millisecond, dearer than the sleep
        // it replaces. Then we look in slices, as often as the loop used to wake on a still screen.
        if (!driverBlocks_ || SDL_NumJoysticks() > 0) {
            const Uint32 end = SDL_GetTicks() + Uint32(timeoutMs);
            for (;;) {
                SDL_PumpEvents();
                const int left = int(end - SDL_GetTicks());
                if (SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT) || left <= 0) return true;
                SDL_Delay(Uint32(std::min(left, kPadPollMs)));
            }
        }
        // A null event leaves what arrived in the queue for PollEvents.
        SDL_WaitEventTimeout(nullptr, timeoutMs);
        return true;
    }

    void CaptureMouse(bool capture) override { SDL_CaptureMouse(capture ? SDL_TRUE : SDL_FALSE); }

    bool PointerInside() const override {
        if (!window_ || SDL_GetMouseFocus() != window_) return false;
        int mx, my;
        SDL_GetMouseState(&mx, &my);
        int ww, wh;
        SDL_GetWindowSize(window_, &ww, &wh);
        return mx >= 0 && my >= 0 && mx < ww && my < wh;
    }

    void SetCursor(SystemCursor cursor) override {
        int index = int(cursor);
        if (!cursors_[index]) {
            switch (cursor) {
            case SystemCursor::Arrow: cursors_[index] = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_ARROW); break;
            case SystemCursor::Hand: cursors_[index] = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_HAND); break;
            case SystemCursor::IBeam: cursors_[index] = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_IBEAM); break;
            case SystemCursor::Dragging: cursors_[index] = MakeDraggingCursor(); break;
            }
        }
        if (cursors_[index]) SDL_SetCursor(cursors_[index]);
    }

    void ShowCursor(bool show) override { SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE); }

    void Minimize() override {
        if (window_) SDL_MinimizeWindow(window_);
    }

    void ShowAndRaise() override {
        if (!window_) return;
        SDL_ShowWindow(window_);
        SDL_RaiseWindow(window_);
    }

    bool IsMinimized() const override {
        return window_ && (SDL_GetWindowFlags(window_) & SDL_WINDOW_MINIMIZED) != 0;
    }

private:
    int ChooseScale() const {
        if (requestedScale_ > 0) return requestedScale_;
        SDL_Rect usable;
        if (SDL_GetDisplayUsableBounds(0, &usable) != 0) return 1;
        // Leave room for the title bar and panels.
        int k = std::min((usable.w - 32) / width_, (usable.h - 64) / height_);
        return std::clamp(k, 1, 4);
    }

    // The accelerated renderer, unless the choice is left to us and it turns out to run on the
    // CPU: then the window surface is the path from now on.
    bool OpenRenderer() {
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
        if (!forced_ && !RendererOnGpu()) {
            if (renderer_) SDL_DestroyRenderer(renderer_);
            renderer_ = nullptr;
            path_ = PresentPath::Surface;
            return true;
        }
        if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
        if (!renderer_) {
            std::fprintf(stderr, "display: %s\n", SDL_GetError());
            return false;
        }
        SDL_RenderSetLogicalSize(renderer_, width_, height_);
        SDL_RenderSetIntegerScale(renderer_, SDL_TRUE);
        texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, width_, height_);
        if (!texture_) {
            std::fprintf(stderr, "display: %s\n", SDL_GetError());
            return false;
        }
        return true;
    }

    // Whether the renderer just made draws with a GPU: a GL renderer whose GL_RENDERER is not a
    // software rasteriser. SDL's own software renderer is no better than the window surface.
    bool RendererOnGpu() const {
        if (!renderer_) return false;
        SDL_RendererInfo info;
        if (SDL_GetRendererInfo(renderer_, &info) != 0 || !(info.flags & SDL_RENDERER_ACCELERATED)) return false;
        if (!SDL_GL_GetCurrentContext()) return true; // not GL: trust SDL's word
        using GetString = const unsigned char* (*)(unsigned);
        auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
        const unsigned kGlRenderer = 0x1F01;
        const unsigned char* name = getString ? getString(kGlRenderer) : nullptr;
        return name && !IsSoftwareGl(reinterpret_cast<const char*>(name));
    }

    bool PresentThroughRenderer(const void* pixels, int pitch, const std::vector<FrameRect>& parts) {
        if (!texture_) return false;
        for (const FrameRect& r : parts) {
            const SDL_Rect area{r.x, r.y, r.width, r.height};
            const auto* first = static_cast<const uint8_t*>(pixels) + size_t(r.y) * size_t(pitch) + size_t(r.x) * 4;
            if (SDL_UpdateTexture(texture_, &area, first, pitch) != 0) return false;
        }
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
        SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
        SDL_RenderPresent(renderer_);
        return true;
    }

    // Our own whole-factor enlargement into the window's surface, and only the changed
    // rectangles sent on to the display.
    bool PresentToSurface(const void* pixels, int pitch, const std::vector<FrameRect>& parts, bool whole) {
        SDL_Surface* target = SDL_GetWindowSurface(window_);
        if (!target) return false;
        fit_ = FrameFit::Into(width_, height_, target->w, target->h);
        if (SDL_MUSTLOCK(target) && SDL_LockSurface(target) != 0) return false;
        if (whole) SDL_FillRect(target, nullptr, SDL_MapRGB(target->format, 0, 0, 0));
        const bool direct = target->format->BytesPerPixel == 4 && target->format->Rmask == 0x00FF0000 &&
                            target->format->Gmask == 0x0000FF00 && target->format->Bmask == 0x000000FF;
        std::vector<SDL_Rect> sent;
        sent.reserve(parts.size());
        for (const FrameRect& r : parts) {
            const FrameRect t = fit_.ToTarget(r);
            if (t.x + t.width > target->w || t.y + t.height > target->h) continue; // a window too small
            if (direct)
                CopyScaled32(static_cast<const uint8_t*>(pixels), pitch, static_cast<uint8_t*>(target->pixels),
                             target->pitch, r, fit_);
            else
                ConvertAndScale(pixels, pitch, r, t, target);
            sent.push_back({t.x, t.y, t.width, t.height});
        }
        if (SDL_MUSTLOCK(target)) SDL_UnlockSurface(target);
        if (whole) return SDL_UpdateWindowSurface(window_) == 0;
        return sent.empty() || SDL_UpdateWindowSurfaceRects(window_, sent.data(), int(sent.size())) == 0;
    }

    // A window surface in another layout: SDL converts, and scales by its nearest pixel.
    static void ConvertAndScale(const void* pixels, int pitch, const FrameRect& r, const FrameRect& t,
                                SDL_Surface* target) {
        auto* first = const_cast<uint8_t*>(static_cast<const uint8_t*>(pixels)) + size_t(r.y) * size_t(pitch) +
                      size_t(r.x) * 4;
        SDL_Surface* part =
            SDL_CreateRGBSurfaceWithFormatFrom(first, r.width, r.height, 32, pitch, SDL_PIXELFORMAT_RGB888);
        if (!part) return;
        SDL_Rect to{t.x, t.y, t.width, t.height};
        if (SDL_MUSTLOCK(target)) SDL_UnlockSurface(target);
        SDL_BlitScaled(part, nullptr, target, &to);
        if (SDL_MUSTLOCK(target)) SDL_LockSurface(target);
        SDL_FreeSurface(part);
    }

    // Pointer positions in window pixels, mapped to the frame when we enlarge it ourselves (the
    // renderer maps them itself).
    void ToLogical(int& x, int& y) const {
        if (path_ != PresentPath::Surface || !window_) return;
        int ww = 0, wh = 0, pw = 0, ph = 0;
        SDL_GetWindowSize(window_, &ww, &wh);
        SDL_GetWindowSizeInPixels(window_, &pw, &ph);
        if (ww > 0 && wh > 0 && (pw != ww || ph != wh)) {
            x = x * pw / ww;
            y = y * ph / wh;
        }
        x = fit_.LogicalX(x);
        y = fit_.LogicalY(y);
    }

    bool MakeWindow(const std::string& title, bool fullscreen) {
        Destroy();
        const int scale = fullscreen ? 1 : ChooseScale();
        const Uint32 flags = SDL_WINDOW_ALLOW_HIGHDPI | (fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
        window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width_ * scale,
                                   height_ * scale, flags);
        if (!window_) {
            std::fprintf(stderr, "display: %s\n", SDL_GetError());
            return false;
        }
        wholeFrame_ = true;
        return true;
    }

    void Destroy() {
        if (texture_) SDL_DestroyTexture(texture_);
        if (renderer_) SDL_DestroyRenderer(renderer_);
        if (window_) SDL_DestroyWindow(window_);
        texture_ = nullptr;
        renderer_ = nullptr;
        window_ = nullptr;
    }

    void Translate(const SDL_Event& e, std::vector<Event>& out) {
        if (pads_ && pads_->Translate(e, out)) return;
        Event ev;
        switch (e.type) {
        case SDL_QUIT:
            ev.type = EventType::Close;
            out.push_back(ev);
            break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
            case SDL_WINDOWEVENT_FOCUS_GAINED:
            case SDL_WINDOWEVENT_FOCUS_LOST:
                ev.type = EventType::Focus;
                ev.value = e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED;
                out.push_back(ev);
                break;
            case SDL_WINDOWEVENT_MINIMIZED:
                ev.type = EventType::Minimize;
                ev.value = 1;
                out.push_back(ev);
                break;
            case SDL_WINDOWEVENT_RESTORED:
                wholeFrame_ = true;
                ev.type = EventType::Minimize;
                ev.value = 0;
                out.push_back(ev);
                break;
            case SDL_WINDOWEVENT_EXPOSED:
            case SDL_WINDOWEVENT_SIZE_CHANGED:
            case SDL_WINDOWEVENT_SHOWN: wholeFrame_ = true; break;
            case SDL_WINDOWEVENT_CLOSE:
                ev.type = EventType::Close;
                out.push_back(ev);
                break;
            default: break;
            }
            break;
        case SDL_MOUSEMOTION:
            ev.type = EventType::MouseMove;
            ev.x = e.motion.x;
            ev.y = e.motion.y;
            ToLogical(ev.x, ev.y);
            ev.buttons = (e.motion.state & (SDL_BUTTON_LMASK | SDL_BUTTON_RMASK)) != 0;
            out.push_back(ev);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.button != SDL_BUTTON_LEFT && e.button.button != SDL_BUTTON_RIGHT) break;
            bool down = e.type == SDL_MOUSEBUTTONDOWN;
            int sign = e.button.button == SDL_BUTTON_RIGHT ? -1 : 1;
            ev.type = down ? EventType::MouseDown : EventType::MouseUp;
            ev.x = e.button.x;
            ev.y = e.button.y;
            ToLogical(ev.x, ev.y);
            // Every second click of a rapid series counts as a double click.
            ev.clicks = sign * ((down && e.button.clicks >= 2 && e.button.clicks % 2 == 0) ? 2 : 1);
            out.push_back(ev);
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            SDL_Keycode sym = e.key.keysym.sym;
            bool down = e.type == SDL_KEYDOWN;
            if (down && (sym == SDLK_F11 || ((sym == SDLK_RETURN || sym == SDLK_KP_ENTER) &&
                                             (e.key.keysym.mod & KMOD_ALT)))) {
                if (!e.key.repeat) {
                    ev.type = EventType::ToggleFullscreen;
                    out.push_back(ev);
                }
                break;
            }
            if (e.key.keysym.mod & KMOD_ALT) break; // system keys are swallowed
            int code = VirtualKeyFromSdl(sym);
            if (code != 0) {
                ev.type = down ? EventType::KeyDown : EventType::KeyUp;
                ev.code = code;
                out.push_back(ev);
            }
            if (!down) break;
            // Characters that text input does not deliver: control characters and editing keys.
            int ch = 0;
            if ((e.key.keysym.mod & KMOD_CTRL) != 0)
                ch = ControlCharFromSdl(sym);
            else if (sym == SDLK_BACKSPACE)
                ch = 8;
            else if (sym == SDLK_TAB)
                ch = 9;
            else if (sym == SDLK_RETURN || sym == SDLK_KP_ENTER)
                ch = 13;
            else if (sym == SDLK_ESCAPE)
                ch = 27;
            if (ch != 0) {
                Event c;
                c.type = EventType::Char;
                c.code = ch;
                out.push_back(c);
            }
            break;
        }
        case SDL_TEXTINPUT: {
            if (SDL_GetModState() & KMOD_CTRL) break;
            char chars[SDL_TEXTINPUTEVENT_TEXT_SIZE];
            int n = Utf8ToLatin1(e.text.text, chars, int(sizeof chars));
            for (int i = 0; i < n; ++i) {
                Event c;
                c.type = EventType::Char;
                c.code = static_cast<unsigned char>(chars[i]);
                out.push_back(c);
            }
            break;
        }
        default: break;
        }
    }

    int requestedScale_;
    bool videoStarted_ = false;
    PresentPath path_ = PresentPath::Renderer;
    bool forced_ = false; // the player chose the path
    bool pathChosen_ = false;
    bool wholeFrame_ = true;
    FrameFit fit_;
    int width_ = 640, height_ = 480;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    SDL_Cursor* cursors_[4] = {};
    std::unique_ptr<SdlPads> pads_;
    bool driverBlocks_ = false; // the video driver can wait for events without polling
};

} // namespace

std::unique_ptr<Window> CreateSdlWindow(int scale) { return std::make_unique<SdlWindow>(scale); }

} // namespace Kalder::platform
