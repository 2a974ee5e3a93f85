/*
 * Keeps an image's picture in step between the memory pixels it inherits from MemoryImage and a
 * display-format surface, and routes fills, copies and lines to whichever of the two takes
 * drawing. GenerateDDSurface builds the surface from committed memory pixels, giving transparent
 * ones a colour key, and GetBits reads it back. Each draw clips, then asks SurfaceDrawable, which
 * commits pending changes and refuses the surface to images with transparency or alpha. A finished
 * surface draw frees the memory pixels, leaving the surface as the only current copy.
 */
#include "graphics/DDImage.h"

#include <algorithm>
#include <vector>

#include "graphics/DDInterface.h"

namespace Kalder {

DDImage::DDImage(DDInterface* d) : dd(d) {
    if (dd) dd->AddDDImage(this);
}

DDImage::~DDImage() {
    if (dd) dd->RemoveDDImage(this);
}

// ---- Pixels, flags and the surface --------------------------------------------------------------

void DDImage::BitsChanged() {
    // Edited memory pixels make the surface stale; dropping it lets the next surface draw rebuild
    // it from them.
    MemoryImage::BitsChanged();
    surface.reset();
}

void DDImage::CommitBits() {
    // Skipped while a surface exists: since BitsChanged drops the surface, a surviving one is
    // taken as the current copy.
    if (!surface) MemoryImage::CommitBits();
}

void DDImage::Create(int newWidth, int newHeight) {
    ContentChanged();
    FreePixels();
    surface.reset();
    DropPixelCaches();
    width = newWidth;
    height = newHeight;
}

uint32_t* DDImage::GetBits() {
    if (HasPixels() || !surface) return MemoryImage::GetBits();
    if (surfaceOnly) return nullptr;
    AllocateBits();
    const DisplayFormat& f = dd->Format();
    // Each display value is turned back into a pixel word through the display format; the surface
    // is kept, so both copies then agree.
    for (int y = 0; y < height; ++y) {
        uint32_t* row = bits.get() + size_t(y) * size_t(width);
        for (int x = 0; x < width; ++x) row[x] = f.FromDisplay(surface->Get(x, y));
    }
    return bits.get();
}

bool DDImage::ConvertToPalette() {
    // A palette image has its data already; otherwise the pixels are read back first, and a
    // surface-only image is refused with nothing dropped.
    if (!IsPalette() && !GetBits()) return false;
    surface.reset();
    return MemoryImage::ConvertToPalette();
}

void DDImage::SetVideoMemory(bool flag) {
    // A real change saves the pixels and drops the surface, so the next surface is made in the
    // newly chosen kind of memory.
    if (flag == videoMemory) return;
    videoMemory = flag;
    SaveToMemory();
}

void DDImage::SaveToMemory() {
    if (!HasPixels() && surface) GetBits();
    surface.reset();
}

void DDImage::DeleteDDSurface() { surface.reset(); }

bool DDImage::LockSurface() {
    if (lockCount == 0 && !GenerateDDSurface()) return false;
    ++lockCount;
    return true;
}

void DDImage::UnlockSurface() {
    if (lockCount > 0) --lockCount;
}

void DDImage::SetSurface(std::shared_ptr<Surface> s) {
    // Caches go and, for a non-null surface, the size comes from it and the memory pixels are
    // freed; either way the bits count as committed.
    ContentChanged();
    DropPixelCaches();
    surface = std::move(s);
    if (surface) {
        width = surface->Width();
        height = surface->Height();
        FreePixels();
    }
    bitsChanged = false;
}

namespace {
// The colour key for a surface: the first transparent pixel's value when no opaque pixel shows the
// same display value, otherwise the smallest display value no opaque pixel uses. Keys are compared in
// the display format at both depths, so a key can never swallow an opaque pixel.
uint32_t ChooseColorKey(const DisplayFormat& f, const std::vector<uint32_t>& pixels, uint32_t firstTransparent) {
    const uint32_t candidate = f.bitCount == 16 ? f.ToDisplay(firstTransparent) : firstTransparent;
    bool clash = false;
    for (uint32_t p : pixels)
        if ((p >> 24) && f.ToDisplay(p) == candidate) {
            clash = true;
            break;
        }
    if (!clash) return candidate;
    // There are 2^16 display values at 16 bits, otherwise 2^24. E.g. if opaque pixels map only to
    // 0, 1 and 3, the loop below returns 2.
    const size_t range = f.bitCount == 16 ? size_t(1) << 16 : size_t(1) << 24;
    std::vector<bool> used(range, false);
    for (uint32_t p : pixels) {
        if (!(p >> 24)) continue;
        const uint32_t v = f.ToDisplay(p);
        if (v < range) used[v] = true;
    }
    for (size_t v = 0; v < range; ++v)
        if (!used[v]) return uint32_t(v);
    return candidate; // every value is taken: cannot happen for an image of fewer than 2^24 pixels
}
} // namespace

bool DDImage::GenerateDDSurface() {
    if (surface) return true;
    if (!dd || !dd->IsInitialized() || width <= 0 || height <= 0) return false;
    // Committed first so hasAlpha describes the current pixels; a surface cannot hold partial
    // alpha.
    CommitBits();
    if (hasAlpha) return false;
    std::shared_ptr<Surface> s = dd->CreateSurface(width, height, videoMemory);
    if (!s) return false;
    if (HasPixels()) {
        const DisplayFormat& f = dd->Format();
        std::vector<uint32_t> pixels(size_t(width) * size_t(height));
        for (int y = 0; y < height; ++y) {
            // SourceRow may return its own storage instead of filling the scratch row, so the row
            // is copied in to keep the whole image contiguous for the key search.
            const uint32_t* row = SourceRow(0, y, width, pixels.data() + size_t(y) * size_t(width));
            if (row != pixels.data() + size_t(y) * size_t(width))
                std::copy(row, row + width, pixels.data() + size_t(y) * size_t(width));
        }
        auto firstTransparent = std::find_if(pixels.begin(), pixels.end(), [](uint32_t p) { return (p >> 24) == 0; });
        const bool keyed = firstTransparent != pixels.end();
        const uint32_t key = keyed ? ChooseColorKey(f, pixels, *firstTransparent) : 0;
        // Opaque pixels get their display values, transparent ones the key. With no memory pixels
        // the surface is kept as created, without a key.
        for (int y = 0; y < height; ++y) {
            const uint32_t* row = pixels.data() + size_t(y) * size_t(width);
            for (int x = 0; x < width; ++x) s->Set(x, y, (row[x] >> 24) ? f.ToDisplay(row[x]) : key);
        }
        s->hasColorKey = keyed;
        s->colorKey = key;
    }
    surface = std::move(s);
    return true;
}

bool DDImage::KeepOnlySurface() {
    if (!surface || surfaceOnly || !HasPixels() || !dd) return false;
    CommitBits();
    const DisplayFormat& f = dd->Format();
    // Only an opaque picture at 32 bits with whole-byte channels gives up its memory pixels.
    if (hasTransparency || hasAlpha || f.bitCount != 32 || !f.ByteAligned()) return false;
    FreePixels();
    DropPixelCaches();
    return true;
}

// ---- Dispatch -----------------------------------------------------------------------------------

bool DDImage::SurfaceDrawable() {
    CommitBits();
    if (hasAlpha || hasTransparency) return false;
    // Without a display there is no surface to draw on: the memory pixels take the drawing instead.
    return GenerateDDSurface();
}

void DDImage::AfterSurfaceDraw() {
    // Freeing the now stale memory pixels makes the next GetBits read the surface back.
    ContentChanged();
    FreePixels();
    DropPixelCaches();
}

void DDImage::FillRect(const Rect& area, const Color& color, int drawMode) {
    Rect rect = area;
    if (!ClipToImage(rect)) return;
    if (!SurfaceDrawable()) {
        MemoryImage::FillRect(rect, color, drawMode);
        return;
    }
    if (drawMode == DRAWMODE_NORMAL)
        NormalFillRect(rect, color);
    else if (drawMode == DRAWMODE_ADDITIVE)
        AdditiveFillRect(rect, color);
    else
        return;
    AfterSurfaceDraw();
}

void DDImage::Blt(Image* src, int x, int y, const Rect& area, const Color& color, int drawMode) {
    Rect srcRect = area;
    if (!src || !ClipCopy(*src, x, y, srcRect)) return;
    if (!SurfaceDrawable()) {
        MemoryImage::Blt(src, x, y, srcRect, color, drawMode);
        return;
    }
    if (drawMode == DRAWMODE_NORMAL)
        NormalBlt(src, x, y, srcRect, color);
    else if (drawMode == DRAWMODE_ADDITIVE)
        AdditiveBlt(src, x, y, srcRect, color);
    else
        return;
    AfterSurfaceDraw();
}

void DDImage::DrawLine(double startX, double startY, double endX, double endY, const Color& color, int drawMode) {
    CommitBits();
    if (hasAlpha || hasTransparency) return;
    // Horizontal or vertical lines become a rectangle covering both ends: (2,5) to (6,5) gives
    // Rect(2,5,5,1), which FillRect then clips.
    if (startX == endX || startY == endY) {
        const int x0 = int(std::min(startX, endX)), y0 = int(std::min(startY, endY));
        const int x1 = int(std::max(startX, endX)), y1 = int(std::max(startY, endY));
        FillRect(Rect(x0, y0, x1 - x0 + 1, y1 - y0 + 1), color, drawMode);
        return;
    }
    if (!SurfaceDrawable()) return;
    if (drawMode == DRAWMODE_NORMAL)
        NormalDrawLine(startX, startY, endX, endY, color);
    else if (drawMode == DRAWMODE_ADDITIVE)
        AdditiveDrawLine(startX, startY, endX, endY, color);
    else
        return;
    AfterSurfaceDraw();
}

} // namespace Kalder
