#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/Event.h"

namespace Kalder::platform {

// The layout of a pixel in a surface the window can show: channel masks, from which shifts and
// widths are derived, so 32-bit and 16-bit (565) formats go through the same code.
struct PixelFormat {
    int bitsPerPixel = 32;
    uint32_t redMask = 0x00FF0000, greenMask = 0x0000FF00, blueMask = 0x000000FF, alphaMask = 0;
};

enum class SystemCursor { Arrow, Hand, Dragging, IBeam };

// A part of a frame that changed since the last one shown, in client pixels of the logical size.
struct FrameRect {
    int x = 0, y = 0, width = 0, height = 0;
};

// The game's one window: a 640x480 client area shown windowed (enlarged by a whole factor on large
// desktops) or letterboxed on the full desktop, plus its input. Coordinates given and returned are
// always in client pixels of the logical size.
class Window {
public:
    virtual ~Window() = default;

    // Creates or re-creates the window in the given mode. False when the mode could not be set.
    virtual bool Open(const std::string& title, int width, int height, bool fullscreen) = 0;
    virtual bool IsOpen() const = 0;
    virtual void SetTitle(const std::string& title) = 0;
    virtual PixelFormat Format() const = 0;
    // Shows a frame of the logical size; pixels are in Format(). Only `changed` differs from the
    // frame shown last, so the window may show just those parts, and nothing at all when the list
    // is empty, unless it lost what it showed (NeedsWholeFrame). False when the display was lost.
    virtual bool Present(const void* pixels, int pitchBytes, const std::vector<FrameRect>& changed) = 0;
    // True when the window no longer shows the last frame (exposed, resized, made anew) and the
    // next Present must show all of it, changed or not.
    virtual bool NeedsWholeFrame() const { return false; }

    // Appends the events that arrived since the last call.
    virtual void PollEvents(std::vector<Event>& out) = 0;
    // Blocks until an event is waiting or `timeoutMs` have passed, and says true; a window that
    // cannot block (none on screen, a browser's page) says false at once, and the caller sleeps.
    virtual bool WaitForEvent(int timeoutMs) {
        (void)timeoutMs;
        return false;
    }
    virtual void CaptureMouse(bool capture) = 0;
    // Whether the pointer is now over the client area (noticed even without motion events).
    virtual bool PointerInside() const = 0;
    virtual void SetCursor(SystemCursor cursor) = 0;
    virtual void ShowCursor(bool show) = 0;
    virtual void Minimize() = 0;
    virtual void ShowAndRaise() = 0;
    virtual bool IsMinimized() const = 0;
};

} // namespace Kalder::platform
