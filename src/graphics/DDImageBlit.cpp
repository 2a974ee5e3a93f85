// The display blitters of DDImage: fills, plain and additive copies and lines on the locked surface,
// for 16- and 32-bit formats described by channel masks (M a mask, H = M / 2 the rounding term).
// 32-bit formats with byte-wide channels take the row kernels, which compute the same integers.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "graphics/BlitKernels.h"
#include "graphics/DDImage.h"
#include "graphics/DDInterface.h"
#include "graphics/OpacitySpans.h"

namespace Kalder {

namespace {
using Channel = DisplayFormat::Channel;

// Component i of the colour (0 red, 1 green, 2 blue), cut to its low byte.
int ColorChannel(const Color& c, int i) { return (i == 0 ? c.red : i == 1 ? c.green : c.blue) & 0xFF; }

// The saturation tables hold 2 x (2^bits - 1) entries, one short of the largest sum of two channel
// values; that sum saturates like the last entry.
uint32_t Saturate(const Channel& ch, uint64_t i) {
    // A 5-bit channel has 62 entries (0..61) while 31 + 31 = 62, so index 62 takes the last entry;
    // an empty table gives 0.
    return i < ch.saturation.size() ? ch.saturation[size_t(i)] : (ch.saturation.empty() ? 0 : ch.saturation.back());
}

// H for a channel in place: for mask 0xFF it is 127, the same rounding term the plain kernels add.
uint64_t Half(const Channel& ch) { return ch.mask / 2; }

// Opaque colour value: OR over channels of (H + M x c) >> 8 & M.
uint32_t OpaqueValue(const DisplayFormat& f, const Color& c) {
    uint32_t v = 0;
    for (int i = 0; i < 3; ++i) {
        const Channel& ch = f.channel[i];
        v |= uint32_t((Half(ch) + uint64_t(ch.mask) * uint64_t(ColorChannel(c, i))) >> 8) & ch.mask;
    }
    return v;
}

// Premultiplied colour for a translucent fill.
uint32_t PremultipliedValue(const DisplayFormat& f, const Color& c) {
    const uint64_t a = uint64_t(c.alpha & 0xFF);
    uint32_t v = 0;
    for (int i = 0; i < 3; ++i) {
        const Channel& ch = f.channel[i];
        // The component is first premultiplied with rounding, e.g. 200 at alpha 128 gives (25600 +
        // 128) >> 8 = 100, then scaled like OpaqueValue; adding equals OR-ing because the masked
        // channels do not overlap.
        v += uint32_t((Half(ch) + uint64_t(ch.mask) * ((uint64_t(ColorChannel(c, i)) * a + 128) >> 8)) >> 8) & ch.mask;
    }
    return v;
}

// The destination scaled by inv / 256, rounded, per channel.
uint32_t ScaledDest(const DisplayFormat& f, uint32_t d, uint32_t inv) {
    uint32_t v = 0;
    // E.g. a byte channel (mask 0xFF) at 200 with inv 128 gives (127 + 25600) >> 8 = 100, the same
    // integer FillBlend's lane rule gives.
    for (const Channel& ch : f.channel) v += uint32_t((Half(ch) + uint64_t(d & ch.mask) * inv) >> 8) & ch.mask;
    return v;
}

uint32_t AddValue(const DisplayFormat& f, uint32_t d, const Color& c) {
    uint32_t v = 0;
    for (int i = 0; i < 3; ++i) {
        const Channel& ch = f.channel[i];
        // The colour component is cut to the channel's width by dropping low bits (3 of them for a
        // 5-bit channel, so 255 becomes 31), added to the destination's channel value and
        // saturated through the table.
        const uint32_t idx = (uint32_t(ColorChannel(c, i)) >> (8 - std::min(ch.bits, 8))) + ((d & ch.mask) >> ch.shift);
        v |= Saturate(ch, idx) << ch.shift;
    }
    return v;
}

bool FastFormat(const DisplayFormat& f) {
    // The kernels apply only when switched on and when the three colour channels fill exactly the
    // low three bytes.
    return kernels::ByteWisePathsEnabled() && f.ByteAligned() && f.ColorBits() == 0x00FFFFFF;
}

// A row of 32-bit destination pixels (only used for 32-bit formats).
uint32_t* Row32(Surface& s, int x, int y) { return reinterpret_cast<uint32_t*>(s.Row(y)) + x; }
} // namespace

// ---- Fills --------------------------------------------------------------------------------------

void DDImage::NormalFillRect(const Rect& r, const Color& color) {
    // The screen image and failed locks draw nothing; the lock also makes sure a surface exists,
    // and it is released at the end.
    if (surfaceOnly || !LockSurface()) return;
    const DisplayFormat& f = dd->Format();
    Surface& s = *surface;
    const uint32_t a = uint32_t(color.alpha & 0xFF);
    if (a == 255) {
        const uint32_t v = OpaqueValue(f, color);
        for (int y = r.y; y < r.y + r.height; ++y) {
            // At 32 bits the first row is filled and the others copied from it: the library's wide copy
            // outruns a store loop.
            if (f.bitCount == 32 && y > r.y)
                kernels::CopyBytes(Row32(s, r.x, y), Row32(s, r.x, r.y), size_t(r.width) * 4);
            else if (f.bitCount == 32)
                std::fill(Row32(s, r.x, y), Row32(s, r.x, y) + r.width, v);
            else
                for (int x = r.x; x < r.x + r.width; ++x) s.Set(x, y, v);
        }
    } else {
        // Each pixel becomes p plus the destination scaled by inv = 256 - a; at alpha 64 the
        // destination keeps 192/256 of each channel.
        const uint32_t p = PremultipliedValue(f, color), inv = 256 - a;
        for (int y = r.y; y < r.y + r.height; ++y) {
            // FillBlend computes the same integers as the general loop below, a row at a time.
            if (FastFormat(f)) {
                kernels::FillBlend(Row32(s, r.x, y), r.width, p, inv);
                continue;
            }
            for (int x = r.x; x < r.x + r.width; ++x) s.Set(x, y, p + ScaledDest(f, s.Get(x, y), inv));
        }
    }
    UnlockSurface();
}

void DDImage::AdditiveFillRect(const Rect& r, const Color& color) {
    if (surfaceOnly || !LockSurface()) return;
    const DisplayFormat& f = dd->Format();
    Surface& s = *surface;
    for (int y = r.y; y < r.y + r.height; ++y)
        for (int x = r.x; x < r.x + r.width; ++x) s.Set(x, y, AddValue(f, s.Get(x, y), color));
    UnlockSurface();
}

// ---- Copies -------------------------------------------------------------------------------------

void DDImage::NormalBlt(Image* srcImage, int x, int y, const Rect& sr, const Color& color) {
    // Only memory images can be read; any other source draws nothing.
    auto* src = dynamic_cast<MemoryImage*>(srcImage);
    if (!src || sr.width <= 0 || sr.height <= 0) return;
    const bool white = color == Color::White;
    // Committed first so the source's alpha and transparency flags are current.
    src->CommitBits();
    auto* ddSrc = dynamic_cast<DDImage*>(src);

    // Plain copy between surfaces, colour-keyed when the source has transparent pixels.
    const bool alphaPath = (src->IsVolatile() && white) || src->HasAlpha() || !white;
    // The surface copy also needs a source surface, and is not taken from a video-memory source
    // into a destination outside video memory; otherwise the memory path below draws.
    if (!alphaPath && ddSrc && ddSrc->GenerateDDSurface() && !(ddSrc->videoMemory && !videoMemory)) {
        if (!LockSurface()) return;
        const Surface& from = *ddSrc->surface;
        // Bytes per pixel of this surface, used to step both rows.
        const int bpp = surface->BitsPerPixel() / 8;
        const bool keyed = src->HasTransparency() && from.hasColorKey;
        // With its pixels at hand, a keyed source skips its transparent spans and copies its opaque ones
        // without testing keys. The key matches no shown pixel, so testing it in the other spans
        // shows what the pixels' alpha shows.
        const OpacitySpans* spans = keyed && src->RawBits() ? &src->GetOpacitySpans() : nullptr;
        const size_t rowBytes = size_t(sr.width) * size_t(bpp);
        for (int i = 0; i < sr.height; ++i) {
            const uint8_t* s = from.Row(sr.y + i) + size_t(sr.x) * size_t(bpp);
            uint8_t* d = surface->Row(y + i) + size_t(x) * size_t(bpp);
            if (spans) {
                // Spans come in source columns [a, b); their offset from sr.x places them in both
                // rows.
                spans->ForEach(sr.y + i, sr.x, sr.x + sr.width, false, [&](OpacitySpans::Kind kind, int a, int b) {
                    const size_t at = size_t(a - sr.x) * size_t(bpp);
                    if (kind == OpacitySpans::Kind::Copy)
                        kernels::CopyBytes(d + at, s + at, size_t(b - a) * size_t(bpp));
                    else if (bpp == 4)
                        kernels::KeyedCopy(reinterpret_cast<uint32_t*>(d + at), reinterpret_cast<const uint32_t*>(s + at),
                                           b - a, from.colorKey);
                    else
                        for (int j = a; j < b; ++j)
                            if (from.Get(j, sr.y + i) != from.colorKey) surface->Set(x + j - sr.x, y + i, from.Get(j, sr.y + i));
                });
            } else if (!keyed)
                kernels::CopyBytes(d, s, rowBytes);
            else if (bpp == 4)
                kernels::KeyedCopy(reinterpret_cast<uint32_t*>(d), reinterpret_cast<const uint32_t*>(s), sr.width,
                                   from.colorKey);
            else
                for (int j = 0; j < sr.width; ++j)
                    if (from.Get(sr.x + j, sr.y + i) != from.colorKey) surface->Set(x + j, y + i, from.Get(sr.x + j, sr.y + i));
        }
        UnlockSurface();
        return;
    }

    // The memory path below writes the surface from memory pixels, which the screen image refuses.
    if (surfaceOnly) return;
    // GetBits may read the source's surface back; when it cannot, nothing is drawn.
    if (!src->HasPixels() && !src->GetBits()) return;
    if (!LockSurface()) return;
    const DisplayFormat& f = dd->Format();
    Surface& s = *surface;
    const bool fast = FastFormat(f);

    if (src->IsVolatile() && white) {
        // Straight from the changing pixels, no caches.
        std::vector<uint32_t> scratch(size_t(sr.width));
        for (int i = 0; i < sr.height; ++i) {
            const uint32_t* row = src->SourceRow(sr.x, sr.y + i, sr.width, scratch.data());
            for (int j = 0; j < sr.width; ++j) {
                const uint32_t p = row[j], sa = p >> 24;
                if (sa == 0) continue; // the rule leaves the destination as it is
                const uint32_t d = s.Get(x + j, y + i);
                uint32_t v = 0;
                for (int c = 0; c < 3; ++c) {
                    const Channel& ch = f.channel[c];
                    const uint64_t sc = (p >> (8 * c)) & 0xFF;
                    // At 32 bits the premultiplied component is truncated before scaling by the
                    // mask, at 16 bits after. E.g. a byte channel with component 255, alpha 128
                    // and destination 0: 255 x 128 / 256 = 127, times 255 is 32385, and (32385 +
                    // 127) >> 8 = 127.
                    const uint64_t term = f.bitCount == 32 ? sc * sa / 256 * ch.mask : sc * sa * ch.mask / 256;
                    v |= uint32_t((term + uint64_t(d & ch.mask) * (256 - sa) + Half(ch)) >> 8) & ch.mask;
                }
                s.Set(x + j, y + i, v);
            }
        }
        UnlockSurface();
        return;
    }

    const uint32_t rm = f.channel[0].mask, gm = f.channel[1].mask, bm = f.channel[2].mask;
    // Native values hold the source in the display layout with alpha in the top byte; rows are
    // src->width long, so they are indexed by source column.
    const uint32_t* native = src->GetNativeAlphaData(f.bitCount, rm, gm, bm);
    if (alphaPath) {
        const OpacitySpans& spans = src->GetOpacitySpans();
        const uint32_t ca = uint32_t(color.alpha & 0xFF);
        uint32_t tint[3], tintLanes = 0;
        for (int c = 0; c < 3; ++c) {
            // Each tint component is scaled by the colour alpha, e.g. 200 at alpha 128 gives 100;
            // tintLanes places it at its channel's shift, the byte lane the kernels take at
            // whole-byte formats.
            tint[c] = uint32_t(ColorChannel(color, c)) * ca / 255;
            tintLanes |= tint[c] << f.channel[c].shift;
        }
        const uint64_t h32 = f.bitCount == 32 ? 0 : 1; // 32-bit coloured rules drop the rounding term
        // One pixel by the general mask rules, by its own alpha class.
        auto general = [&](int dx, int dy, uint32_t n) {
            const uint32_t sa = n >> 24;
            if (sa == 0) return;
            if (white && sa == 255) {
                s.Set(dx, dy, n);
            } else if (white) {
                s.Set(dx, dy, ScaledDest(f, s.Get(dx, dy), 256 - sa) + n);
            } else if (sa == 255 && ca == 255) {
                uint32_t v = 0;
                for (int c = 0; c < 3; ++c) {
                    const Channel& ch = f.channel[c];
                    v |= uint32_t((uint64_t(n & ch.mask) * tint[c] + h32 * Half(ch)) >> 8) & ch.mask;
                }
                s.Set(dx, dy, v);
            } else {
                const uint32_t a2 = sa * ca / 255;
                const uint32_t d = s.Get(dx, dy);
                uint32_t v = 0;
                for (int c = 0; c < 3; ++c) {
                    const Channel& ch = f.channel[c];
                    v |= uint32_t((uint64_t(n & ch.mask) * tint[c] + uint64_t(d & ch.mask) * (256 - a2) +
                                   h32 * Half(ch)) >> 8) & ch.mask;
                }
                s.Set(dx, dy, v);
            }
        };
        for (int i = 0; i < sr.height; ++i) {
            const uint32_t* n = native + size_t(sr.y + i) * size_t(src->width);
            const int dy = y + i;
            // Transparent spans are skipped, opaque ones copied (tinted ones blend with the rest); the
            // kernels tell the classes apart themselves inside a Blend span.
            spans.ForEach(sr.y + i, sr.x, sr.x + sr.width, !white, [&](OpacitySpans::Kind kind, int a, int b) {
                const int dx = x + a - sr.x;
                // Copy spans at 32 bits are copied as they stand; at 16 bits no kernel applies, so
                // they go through general like the rest.
                if (kind == OpacitySpans::Kind::Copy && f.bitCount == 32)
                    kernels::CopyBytes(Row32(s, dx, dy), n + a, size_t(b - a) * 4);
                else if (fast && white)
                    kernels::BlendNative(Row32(s, dx, dy), n + a, b - a);
                else if (fast)
                    kernels::TintNative(Row32(s, dx, dy), n + a, b - a, tintLanes, ca);
                else
                    for (int k = a; k < b; ++k) general(dx + k - a, dy, n[k]);
            });
        }
        UnlockSurface();
        return;
    }

    // Opaque or keyed source without a surface: its native values, skipping transparent ones.
    const bool keyed = src->HasTransparency();
    // Spans are used at 32 bits only; at 16 bits each value's alpha byte is tested instead.
    const OpacitySpans* spans = keyed && f.bitCount == 32 ? &src->GetOpacitySpans() : nullptr;
    for (int i = 0; i < sr.height; ++i) {
        // This pointer already starts at sr.x, so span columns are made relative by subtracting
        // sr.x.
        const uint32_t* n = native + size_t(sr.y + i) * size_t(src->width) + size_t(sr.x);
        if (f.bitCount == 32) {
            if (spans)
                spans->ForEach(sr.y + i, sr.x, sr.x + sr.width, false, [&](OpacitySpans::Kind kind, int a, int b) {
                    uint32_t* d = Row32(s, x + a - sr.x, y + i);
                    if (kind == OpacitySpans::Kind::Copy)
                        kernels::CopyBytes(d, n + a - sr.x, size_t(b - a) * 4);
                    else
                        kernels::CopyVisible(d, n + a - sr.x, b - a);
                });
            else
                kernels::CopyBytes(Row32(s, x, y + i), n, size_t(sr.width) * 4);
        } else {
            for (int j = 0; j < sr.width; ++j)
                if (!keyed || (n[j] >> 24)) s.Set(x + j, y + i, n[j]);
        }
    }
    UnlockSurface();
}

void DDImage::AdditiveBlt(Image* srcImage, int x, int y, const Rect& sr, const Color& color) {
    auto* src = dynamic_cast<MemoryImage*>(srcImage);
    // The screen image, an empty area or a source that is not a memory image draws nothing.
    if (!src || sr.width <= 0 || sr.height <= 0 || surfaceOnly) return;
    if (!src->HasPixels() && !src->GetBits()) return;
    if (!LockSurface()) return;
    const DisplayFormat& f = dd->Format();
    Surface& s = *surface;
    const uint32_t rm = f.channel[0].mask, gm = f.channel[1].mask, bm = f.channel[2].mask;
    const uint32_t* native = src->GetNativeAlphaData(f.bitCount, rm, gm, bm);
    // rl[j] is taken as the length of a run starting at column j; the run's first pixel decides
    // for the whole run.
    const uint8_t* runs = src->GetRunLengthColorData(f.bitCount, rm, gm, bm);
    const bool white = color == Color::White;
    const uint32_t ca = uint32_t(color.alpha & 0xFF);
    const uint32_t colorBits = f.ColorBits();
    // Byte-wide channels saturate at 255: the same sums worked lane by lane in place. Each lane's
    // colour factor is the one of the channel the format keeps there.
    const bool fast = FastFormat(f);
    // Lanes are indexed by shift / 8, so each lane gets the factor of the channel stored there
    // whatever the byte order; untinted draws keep 256, which leaves the component unchanged.
    uint32_t laneFactor[3] = {256, 256, 256};
    for (int c = 0; c < 3 && fast; ++c)
        laneFactor[f.channel[c].shift / 8] = white ? 256 : ca * uint32_t(ColorChannel(color, c)) / 255;
    auto addBytes = [&](uint32_t d, uint32_t n) {
        uint32_t v = 0;
        for (int lane = 0; lane < 3; ++lane) {
            const uint32_t dc = (d >> (8 * lane)) & 0xFF, nc = (n >> (8 * lane)) & 0xFF;
            // E.g. factor 128, source 200 and destination 180 give 100 + 180 = 280, saturated to
            // 255.
            v |= std::min<uint32_t>(laneFactor[lane] * nc / 256 + dc, 255) << (8 * lane);
        }
        return v;
    };
    for (int i = 0; i < sr.height; ++i) {
        const size_t at = size_t(sr.y + i) * size_t(src->width) + size_t(sr.x);
        const uint32_t* n = native + at;
        const uint8_t* rl = runs + at;
        for (int j = 0; j < sr.width;) {
            // A run length of 0 still advances one pixel, and no run passes the row's end.
            const int len = std::max(1, std::min<int>(rl[j], sr.width - j));
            // A pixel with no colour bits adds nothing, so such runs are skipped.
            if ((n[j] & colorBits) != 0 && fast) {
                uint32_t* d = Row32(s, x, y + i);
                for (int k = j; k < j + len; ++k) d[k] = addBytes(d[k], n[k]);
            } else if ((n[j] & colorBits) != 0) {
                for (int k = j; k < j + len; ++k) {
                    const uint32_t d = s.Get(x + k, y + i);
                    uint32_t v = 0;
                    for (int c = 0; c < 3; ++c) {
                        const Channel& ch = f.channel[c];
                        const uint32_t dc = (d & ch.mask) >> ch.shift, nc = (n[k] & ch.mask) >> ch.shift;
                        // The same sums in channel units: untinted adds the two values, tinted
                        // first scales the source by ca x component / 255 / 256, and the table
                        // saturates.
                        const uint64_t idx = white ? uint64_t(dc) + nc
                                                   : (uint64_t(ca) * uint32_t(ColorChannel(color, c)) / 255) * nc / 256 + dc;
                        v |= Saturate(ch, idx) << ch.shift;
                    }
                    s.Set(x + k, y + i, v);
                }
            }
            j += len;
        }
    }
    UnlockSurface();
}

// ---- Lines --------------------------------------------------------------------------------------

namespace {
// A one-pixel midpoint line between the truncated end points, stepping along the longer axis.
template <typename Plot>
void WalkLine(double x1, double y1, double x2, double y2, Plot plot) {
    // End points are truncated toward zero and both are plotted. E.g. (0,0) to (3,1) plots (0,0),
    // (1,0), (2,1), (3,1).
    int x = int(x1), y = int(y1);
    const int ex = int(x2), ey = int(y2);
    const int dx = std::abs(ex - x), dy = -std::abs(ey - y);
    const int sx = x < ex ? 1 : -1, sy = y < ey ? 1 : -1;
    // err tracks the midpoint error with dy kept negative; each step moves along x, y or both,
    // depending on which bound e2 passes.
    int err = dx + dy;
    for (;;) {
        plot(x, y);
        if (x == ex && y == ey) break;
        const int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y += sy;
        }
    }
}
} // namespace

void DDImage::NormalDrawLine(double x1, double y1, double x2, double y2, const Color& color) {
    if (surfaceOnly || !LockSurface()) return;
    const DisplayFormat& f = dd->Format();
    Surface& s = *surface;
    const uint32_t a = uint32_t(color.alpha & 0xFF);
    const uint32_t opaque = OpaqueValue(f, color), p = PremultipliedValue(f, color);
    WalkLine(x1, y1, x2, y2, [&](int x, int y) {
        // Each point is clipped on its own, so a line partly off the surface still draws its
        // visible part.
        if (x < 0 || y < 0 || x >= s.Width() || y >= s.Height()) return;
        // Opaque colours store the value; others blend like a translucent fill with inv = 256 - a.
        s.Set(x, y, a == 255 ? opaque : p + ScaledDest(f, s.Get(x, y), 256 - a));
    });
    UnlockSurface();
}

void DDImage::AdditiveDrawLine(double x1, double y1, double x2, double y2, const Color& color) {
    if (surfaceOnly || !LockSurface()) return;
    const DisplayFormat& f = dd->Format();
    Surface& s = *surface;
    WalkLine(x1, y1, x2, y2, [&](int x, int y) {
        if (x < 0 || y < 0 || x >= s.Width() || y >= s.Height()) return;
        // Each visible point takes the saturated sum, as in AdditiveFillRect.
        s.Set(x, y, AddValue(f, s.Get(x, y), color));
    });
    UnlockSurface();
}

} // namespace Kalder
