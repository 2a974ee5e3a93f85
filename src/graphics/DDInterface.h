#pragma once
#include <memory>
#include <set>
#include <vector>

#include "graphics/DisplayFormat.h"
#include "graphics/Rect.h"
#include "graphics/Surface.h"

namespace Kalder {

namespace platform {
class Window;
}
class DDImage;

// Results of DDInterface::Init.
enum DDResult {
    RESULT_OK = 0,
    RESULT_FAIL = 1,
    RESULT_DD_CREATE_FAIL = 2,
    RESULT_SURFACE_FAIL = 3,
    RESULT_EXCLUSIVE_FAIL = 4,
    RESULT_DISPCHANGE_FAIL = 5,
    RESULT_INVALID_COLORDEPTH = 6,
};
// "RESULT_OK" ... "RESULT_INVALID_COLORDEPTH", "RESULT_UNKNOWN" for anything else.
const char* DDResultName(int result);

// The display: analyses the window's pixel format, owns the drawing surface the frame is composed in
// and the screen image over it, keeps every display image's pixels across re-initialisation, and
// presents each frame through the window. Without a window (tests and benchmarks; a headless run
// has the null backend's window) the screen image lives in memory, in the offscreen format, and
// presenting succeeds without showing anything.
class DDInterface {
public:
    // The application's configured screen size.
    explicit DDInterface(int width = 640, int height = 480);
    ~DDInterface();
    DDInterface(const DDInterface&) = delete;
    DDInterface& operator=(const DDInterface&) = delete;

    // The display format used when there is no window (tests make 16-bit displays this way).
    void SetOffscreenFormat(const platform::PixelFormat& format) { offscreenFormat = format; }

    // Returns a DDResult; may be called again after the display was lost or the mode switched.
    int Init(platform::Window* window, bool windowed);
    // Presents the frame; false when not initialised or the window refused. `changed` lists what
    // differs from the frame presented last; without it (and after Init) the whole frame counts.
    bool Redraw(const std::vector<Rect>& changed);
    bool Redraw();
    void SetVideoOnly(bool flag);
    // Replaced on every Init and SetVideoOnly: fetch it anew afterwards.
    DDImage* GetScreenImage() const { return screenImage.get(); }
    uint32_t ToDisplayFormat(uint32_t pixel) const { return format.ToDisplay(pixel); }
    const DisplayFormat& Format() const { return format; }

    bool IsInitialized() const { return initialized; }
    bool IsWindowed() const { return windowed; }
    bool IsVideoOnly() const { return videoOnly; }
    int Width() const { return width; }
    int Height() const { return height; }

    // Display images register themselves here.
    void AddDDImage(DDImage* image) { images.insert(image); }
    void RemoveDDImage(DDImage* image) { images.erase(image); }
    // A surface in the current display format, or null.
    std::shared_ptr<Surface> CreateSurface(int w, int h, bool inVideoMemory) const;

private:
    void MakeScreenImage(bool video);

    int width, height;
    platform::PixelFormat offscreenFormat;
    DisplayFormat format;
    platform::Window* window = nullptr;
    bool windowed = true;
    bool initialized = false;
    bool videoOnly = false;
    bool wholeFrameNext = true; // the window has not been given this screen yet
    std::shared_ptr<Surface> backSurface;    // the video-memory drawing surface, made on demand
    std::shared_ptr<Surface> drawingSurface; // the system-memory drawing surface
    std::unique_ptr<DDImage> screenImage;
    std::set<DDImage*> images;
};

} // namespace Kalder
