// Stretched and rotated draws of DDImage.
#include <algorithm>
#include <cmath>
#include <vector>

#include "graphics/BlitKernels.h"
#include "graphics/DDImage.h"
#include "graphics/DDInterface.h"

namespace Kalder {

namespace {
// The volatile-copy rule: a non-premultiplied pixel blended by its alpha onto a display value.
uint32_t BlendOnto(const DisplayFormat& f, uint32_t p, uint32_t d) {
    // sa is the pixel's alpha, 0..255. The display value keeps a weight of 256 - sa.
    const uint64_t sa = p >> 24;
    uint32_t v = 0;
    for (int c = 0; c < 3; ++c) {
        const DisplayFormat::Channel& ch = f.channel[c];
        const uint64_t sc = (p >> (8 * c)) & 0xFF;
        // In 32-bit formats sc x sa is truncated to whole units before scaling by the mask, the
        // same order BlendOntoBytes uses. Other formats divide after the mask product.
        const uint64_t term = f.bitCount == 32 ? sc * sa / 256 * ch.mask : sc * sa * ch.mask / 256;
        // Adding mask / 2 rounds the sum, and >> 8 removes the 256 weights. Example: sa = 0 with
        // mask 0xFF0000 gives (d & mask) x 256 + 0x7F8000, and >> 8 then masking returns d & mask
        // unchanged.
        v |= uint32_t((term + uint64_t(d & ch.mask) * (256 - sa) + ch.mask / 2) >> 8) & ch.mask;
    }
    return v;
}

// The same rule where each channel is a whole byte: per channel
// ((s x sa / 256) x 255 + d x (256 - sa) + 127) >> 8, masked to the byte. `q` is the pixel's colour
// moved into the display's byte order, so every channel is worked at the same place in both.
inline uint32_t BlendOntoBytes(uint32_t q, uint32_t sa, uint32_t d) {
    const uint32_t k = 256 - sa;
    auto lane = [&](int shift) {
        const uint32_t sc = (q >> shift) & 0xFF, dc = (d >> shift) & 0xFF;
        // Example: sa = 255, sc = 200, dc = 100 gives 199 x 255 + 100 x 1 + 127 = 50972, and >> 8
        // gives 199.
        return ((((sc * sa >> 8) * 255 + dc * k + 127) >> 8) & 0xFF) << shift;
    };
    // Bits 24 to 31 come out zero. The caller only uses this when the colour masks are exactly the
    // low 24 bits.
    return lane(0) | lane(8) | lane(16);
}

uint32_t PixelAt(MemoryImage* src, int x, int y) {
    uint32_t scratch;
    return *src->SourceRow(x, y, 1, &scratch);
}
} // namespace

// Takes one of four routes: the memory-pixel draw when no surface is drawable, resampling into a
// scratch image, a surface-to-surface copy, or an alpha blend of memory pixels.
void DDImage::BltStretched(Image* srcImage, const Rect& dr, const FRect& sr, const Color& color, int drawMode,
                           bool fastStretch) {
    auto* src = dynamic_cast<MemoryImage*>(srcImage);
    Rect clipped = dr;
    // The loops below write at dr without bounds checks, so a rectangle that reaches outside is
    // dropped whole.
    if (!src || !ClipToImage(clipped) || !(clipped == dr)) return; // only ever given clipped rectangles
    if (!SurfaceDrawable()) {
        MemoryImage::BltStretched(srcImage, dr, sr, color, drawMode, fastStretch);
        return;
    }
    if (!fastStretch) {
        // Resample into a scratch image of the destination size, then draw that with colour and mode.
        MemoryImage scaled;
        scaled.Create(dr.width, dr.height);
        // Resampled with White and normal mode, so Blt below applies colour and draw mode exactly
        // once.
        scaled.BltStretched(src, Rect(0, 0, dr.width, dr.height), sr, Color::White, DRAWMODE_NORMAL, false);
        Blt(&scaled, dr.x, dr.y, Rect(0, 0, dr.width, dr.height), color, drawMode);
        return;
    }
    // Surface-only images and failed locks draw nothing.
    if (surfaceOnly || !LockSurface()) return;
    const DisplayFormat& f = dd->Format();
    Surface& s = *surface;
    auto* ddSrc = dynamic_cast<DDImage*>(src);
    // A source with its own surface is copied as raw display values. No blending happens, and
    // colour and draw mode are ignored.
    if (ddSrc && ddSrc->surface) {
        // Scaled surface copy of the whole-pixel source rectangle.
        const Surface& from = *ddSrc->surface;
        const int sx = int(sr.x), sy = int(sr.y), sw = int(sr.width), sh = int(sr.height);
        const bool keyed = ddSrc->HasTransparency() && from.hasColorKey;
        for (int i = 0; i < dr.height; ++i) {
            // Computed in 64 bits. Example: sh = 10 and dr.height = 20 map i = 7 to row sy + 3, so
            // each source row is used twice.
            const int row = std::clamp(sy + int(int64_t(i) * sh / dr.height), 0, from.Height() - 1);
            for (int j = 0; j < dr.width; ++j) {
                const int col = std::clamp(sx + int(int64_t(j) * sw / dr.width), 0, from.Width() - 1);
                const uint32_t v = from.Get(col, row);
                // Keyed pixels are skipped only when the image reports transparency and its
                // surface has a key.
                if (!keyed || v != from.colorKey) s.Set(dr.x + j, dr.y + i, v);
            }
        }
    } else if (color == Color::White && (src->HasPixels() || src->GetBits())) {
        // Nearest pixel in 16.16 fixed point. The columns are the same on every row, and ascend.
        const int64_t stepX = int64_t(sr.width * 65536.0 / dr.width), stepY = int64_t(sr.height * 65536.0 / dr.height);
        const int64_t startX = int64_t(sr.x * 65536.0), startY = int64_t(sr.y * 65536.0);
        std::vector<int> cols(size_t(dr.width));
        for (int j = 0; j < dr.width; ++j) cols[size_t(j)] = std::clamp(int((startX + j * stepX) >> 16), 0, src->width - 1);
        const int first = cols.front(), span = cols.back() - first + 1;
        // The columns ascend, so one fetch of span pixels from first covers every row. Example:
        // columns 10, 10, 11 become offsets 0, 0, 1 with span 2.
        for (int& col : cols) col -= first;
        std::vector<uint32_t> scratch(static_cast<size_t>(span));
        // The fast path writes whole 32-bit words, so it needs byte channels that fill exactly the
        // low 24 bits.
        const bool fast = kernels::ByteWisePathsEnabled() && f.ByteAligned() && f.ColorBits() == 0x00FFFFFF;
        const int shift[3] = {f.channel[0].shift, f.channel[1].shift, f.channel[2].shift};
        for (int i = 0; i < dr.height; ++i) {
            const int row = std::clamp(int((startY + i * stepY) >> 16), 0, src->height - 1);
            const uint32_t* line = src->SourceRow(first, row, span, scratch.data());
            if (fast) {
                // Valid because ByteAligned requires 32 bits per pixel.
                uint32_t* d = reinterpret_cast<uint32_t*>(s.Row(dr.y + i)) + dr.x;
                const int w = dr.width;
                for (int j = 0; j < w; ++j) {
                    const uint32_t p = line[cols[size_t(j)]];
                    // Pixels with zero alpha leave the display untouched.
                    if (!(p >> 24)) continue;
                    const uint32_t q = (p & 0xFF) << shift[0] | ((p >> 8) & 0xFF) << shift[1] | ((p >> 16) & 0xFF) << shift[2];
                    d[j] = BlendOntoBytes(q, p >> 24, d[j]);
                }
                continue;
            }
            for (int j = 0; j < dr.width; ++j) {
                const uint32_t p = line[cols[size_t(j)]];
                if (p >> 24) s.Set(dr.x + j, dr.y + i, BlendOnto(f, p, s.Get(dr.x + j, dr.y + i)));
            }
        }
    }
    UnlockSurface();
    AfterSurfaceDraw();
}

void DDImage::BltRotated(Image* srcImage, int x, int y, const Rect& sr, const Color& color, int drawMode,
                         double angle, int centerX, int centerY) {
    auto* src = dynamic_cast<MemoryImage*>(srcImage);
    // Only White, normal mode and a non-empty source rectangle are drawn. Anything else returns
    // before the lock.
    if (!src || color != Color::White || drawMode != DRAWMODE_NORMAL || sr.width <= 0 || sr.height <= 0) return;
    if (!src->HasPixels() && !src->GetBits()) return;
    if (!SurfaceDrawable() || surfaceOnly || !LockSurface()) return;
    const DisplayFormat& f = dd->Format();
    Surface& s = *surface;
    // The source rectangle sits at (x, y) and turns about (x + centerX, y + centerY).
    const double cs = std::cos(angle), sn = std::sin(angle);
    const double cx = x + centerX, cy = y + centerY;
    double minX = 1e300, minY = 1e300, maxX = -1e300, maxY = -1e300;
    for (int k = 0; k < 4; ++k) {
        // Bit 0 of k picks the right edge and bit 1 the bottom edge, so the four corners give the
        // rotated bounding box.
        const double px = (k & 1 ? sr.width : 0) - centerX, py = (k & 2 ? sr.height : 0) - centerY;
        const double rx = cx + px * cs - py * sn, ry = cy + px * sn + py * cs;
        minX = std::min(minX, rx), maxX = std::max(maxX, rx), minY = std::min(minY, ry), maxY = std::max(maxY, ry);
    }
    // Clipped to the image. ceil keeps the last partly covered column and row.
    const int x0 = std::max(0, int(std::floor(minX))), x1 = std::min(width, int(std::ceil(maxX)));
    const int y0 = std::max(0, int(std::floor(minY))), y1 = std::min(height, int(std::ceil(maxY)));
    auto sample = [&](int u, int v) -> uint32_t {
        // Outside the source the sample is fully transparent, so the bilinear mix fades the edges.
        if (u < 0 || v < 0 || u >= sr.width || v >= sr.height) return 0;
        return PixelAt(src, sr.x + u, sr.y + v);
    };
    for (int py = y0; py < y1; ++py) {
        for (int px = x0; px < x1; ++px) {
            // Inverse rotation of the pixel centre, back to source pixel coordinates.
            const double dx = px + 0.5 - cx, dy = py + 0.5 - cy;
            // Transposed rotation at pixel centres. Example: angle 0 gives u = px - x and a zero
            // fraction, so the source pixel is copied at its own offset.
            const double u = dx * cs + dy * sn + centerX - 0.5, v = -dx * sn + dy * cs + centerY - 0.5;
            const int iu = int(std::floor(u)), iv = int(std::floor(v));
            const int fu = int((u - iu) * 256), fv = int((v - iv) * 256);
            const uint32_t p[4] = {sample(iu, iv), sample(iu + 1, iv), sample(iu, iv + 1), sample(iu + 1, iv + 1)};
            // The four weights always sum to 65536.
            const int w[4] = {(256 - fu) * (256 - fv), fu * (256 - fv), (256 - fu) * fv, fu * fv};
            uint64_t acc[4] = {0, 0, 0, 0};
            for (int k = 0; k < 4; ++k) {
                const uint64_t a = p[k] >> 24;
                acc[3] += a * uint64_t(w[k]);
                // Colour is weighted by alpha, so transparent neighbours add no colour.
                for (int c = 0; c < 3; ++c) acc[c] += ((p[k] >> (8 * c)) & 0xFF) * a * uint64_t(w[k]);
            }
            // A weighted mean alpha below 1 leaves the pixel untouched.
            if (acc[3] < 65536) continue;
            uint32_t mixed = uint32_t(std::min<uint64_t>(acc[3] >> 16, 255)) << 24;
            // Dividing by acc[3] removes the alpha weighting. Example: half weight on red 200 with
            // alpha 255 and half on alpha 0 gives alpha 127 and red 200.
            for (int c = 0; c < 3; ++c) mixed |= uint32_t(std::min<uint64_t>(acc[c] / acc[3], 255)) << (8 * c);
            s.Set(px, py, BlendOnto(f, mixed, s.Get(px, py)));
        }
    }
    UnlockSurface();
    AfterSurfaceDraw();
}

} // namespace Kalder
