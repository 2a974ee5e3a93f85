/*
 * Keeps the display's state across its lifetime. Init reads the window's pixel format, or the
 * offscreen one when there is no window, and builds the system-memory drawing surface. It then
 * rebuilds the surfaces of the registered display images and makes a fresh screen image through
 * MakeScreenImage. Redraw regenerates the screen image's surface, adopts it as the frame and hands
 * the changed parts to the window. The set of registered images is walked both by Init and by the
 * destructor.
 */
#include "graphics/DDInterface.h"

#include <vector>

#include "graphics/DDImage.h"
#include "platform/Window.h"

namespace Kalder {

const char* DDResultName(int result) {
    switch (result) {
    case RESULT_OK: return "RESULT_OK";
    case RESULT_FAIL: return "RESULT_FAIL";
    case RESULT_DD_CREATE_FAIL: return "RESULT_DD_CREATE_FAIL";
    case RESULT_SURFACE_FAIL: return "RESULT_SURFACE_FAIL";
    case RESULT_EXCLUSIVE_FAIL: return "RESULT_EXCLUSIVE_FAIL";
    case RESULT_DISPCHANGE_FAIL: return "RESULT_DISPCHANGE_FAIL";
    case RESULT_INVALID_COLORDEPTH: return "RESULT_INVALID_COLORDEPTH";
    default: return "RESULT_UNKNOWN";
    }
}

DDInterface::DDInterface(int w, int h) : width(w), height(h) {}

// The screen image is released first, so it is not among the images saved below.
DDInterface::~DDInterface() {
    screenImage.reset();
    // Images that outlive the display keep their memory pixels and forget it.
    for (DDImage* image : std::vector<DDImage*>(images.begin(), images.end())) {
        image->SaveToMemory();
        image->dd = nullptr;
    }
}

std::shared_ptr<Surface> DDInterface::CreateSurface(int w, int h, bool inVideoMemory) const {
    return Surface::Make(w, h, format.bitCount, inVideoMemory);
}

int DDInterface::Init(platform::Window* win, bool isWindowed) {
    // Stays false on every early return below, so Redraw refuses to present until an Init
    // succeeds.
    initialized = false;
    // Keep every image's pixels in memory: the surfaces go with the old display.
    std::vector<DDImage*> rebuild;
    for (DDImage* image : images) {
        // The screen image is rebuilt by MakeScreenImage, and images without a surface have
        // nothing to lose.
        if (image == screenImage.get() || !image->HasSurface()) continue;
        image->SaveToMemory();
        rebuild.push_back(image);
    }
    screenImage.reset();
    backSurface.reset();
    drawingSurface.reset();

    window = win;
    windowed = isWindowed;
    // A window that is not open fails. A null window takes the offscreen format instead.
    if (window && !window->IsOpen()) return RESULT_DD_CREATE_FAIL;
    const platform::PixelFormat pf = window ? window->Format() : offscreenFormat;
    // Only 16- and 32-bit formats are accepted.
    if (pf.bitsPerPixel != 16 && pf.bitsPerPixel != 32) return RESULT_INVALID_COLORDEPTH;
    format = DisplayFormat(pf);

    drawingSurface = CreateSurface(width, height, false);
    if (!drawingSurface) return RESULT_SURFACE_FAIL;

    initialized = true;
    wholeFrameNext = true;
    for (DDImage* image : rebuild)
        if (images.count(image) && image->GenerateDDSurface()) image->KeepOnlySurface();
    // backSurface was reset above, so video-only mode makes a new one here.
    MakeScreenImage(videoOnly);
    return RESULT_OK;
}

void DDInterface::MakeScreenImage(bool video) {
    videoOnly = video;
    if (videoOnly && !backSurface) {
        backSurface = CreateSurface(width, height, true);
        // If no video-memory surface can be made, the screen falls back to the system-memory
        // surface.
        if (!backSurface) videoOnly = false;
    }
    wholeFrameNext = true;
    screenImage.reset();
    screenImage = std::make_unique<DDImage>(this);
    screenImage->SetSurface(videoOnly ? backSurface : drawingSurface);
    screenImage->surfaceOnly = videoOnly;
    screenImage->videoMemory = videoOnly;
    // The screen is opaque by nature, whatever a cleared corner of its pixels may say.
    screenImage->ForceTransparencyFlags(false, false);
}

void DDInterface::SetVideoOnly(bool flag) {
    // Before Init there is no surface yet. The flag is only stored, and Init's MakeScreenImage
    // applies it.
    if (!drawingSurface) {
        videoOnly = flag;
        return;
    }
    MakeScreenImage(flag);
}

bool DDInterface::Redraw() { return Redraw({Rect(0, 0, width, height)}); }

bool DDInterface::Redraw(const std::vector<Rect>& changed) {
    if (!initialized || !screenImage) return false;
    // A software draw into the screen's memory pixels releases its surface; the next one is built
    // from those pixels, and that is the frame to show.
    if (!screenImage->GenerateDDSurface()) return false;
    std::shared_ptr<Surface>& frame = videoOnly ? backSurface : drawingSurface;
    // The slot matching the current mode now shares the screen image's surface, whether that
    // surface was regenerated or not.
    frame = screenImage->surface;
    if (!window) return true;
    std::vector<platform::FrameRect> parts;
    const Rect screen(0, 0, width, height);
    // After Init or MakeScreenImage the whole frame is sent. Otherwise each changed rectangle is
    // clipped to the screen, and empty ones are dropped.
    if (wholeFrameNext) {
        parts.push_back({0, 0, width, height});
    } else {
        for (const Rect& r : changed) {
            const Rect c = r.Intersection(screen);
            if (c.width > 0 && c.height > 0) parts.push_back({c.x, c.y, c.width, c.height});
        }
    }
    if (!window->Present(frame->Pixels(), frame->Pitch(), parts)) return false;
    // Cleared only after a successful present, so a refused frame is sent whole next time.
    wholeFrameNext = false;
    return true;
}

} // namespace Kalder
