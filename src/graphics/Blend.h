#pragma once
#include <cstdint>

#include "graphics/Color.h"

// The integer blend rules of memory images, one pixel at a time. Pixels are packed words with red in
// the low byte and alpha in the high byte, not premultiplied; every result channel is masked to 8 bits.
namespace Kalder::blend {

inline uint32_t Ch(uint32_t p, int i) { return (p >> (8 * i)) & 0xFF; }
inline uint32_t Pack(uint32_t r, uint32_t g, uint32_t b, uint32_t a) {
    return (r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16) | ((a & 0xFF) << 24);
}

// Rule 1: "over" with destination alpha. Red adds its two products after shifting each; with
// shiftEach (the translucent fill) every channel does.
inline uint32_t Over(uint32_t s, uint32_t d, uint32_t sa, bool shiftEach = false) {
    if (sa == 0) return d;
    const uint32_t da = d >> 24;
    const uint32_t A = da + (255 - da) * sa / 255;
    const uint32_t w = sa * 255 / A, v = 256 - w;
    uint32_t c[3];
    for (int i = 0; i < 3; ++i) {
        const uint32_t dc = Ch(d, i), sc = Ch(s, i);
        c[i] = (i == 0 || shiftEach) ? ((dc * v) >> 8) + ((sc * w) >> 8) : (dc * v + sc * w) >> 8;
    }
    return Pack(c[0], c[1], c[2], A);
}

// Rule 2: over an opaque destination.
inline uint32_t OverOpaque(uint32_t s, uint32_t d) {
    const uint32_t sa = s >> 24, inv = 256 - sa;
    return Pack((Ch(d, 0) * inv + Ch(s, 0) * sa) >> 8, (Ch(d, 1) * inv + Ch(s, 1) * sa) >> 8,
                (Ch(d, 2) * inv + Ch(s, 2) * sa) >> 8, 255);
}

// Rule 3: colourised over, the colour multiplying the source.
inline uint32_t OverColored(uint32_t s, uint32_t d, const Color& c) {
    const uint32_t ca = uint32_t(c.alpha), sa = s >> 24;
    const uint32_t e = ca * sa / 255;
    if (e == 0) return d;
    const uint32_t da = d >> 24;
    const uint32_t A = da + (255 - da) * e / 255;
    const uint32_t w = e * 255 / A, v = 256 - w;
    const uint32_t cc[3] = {uint32_t(c.red), uint32_t(c.green), uint32_t(c.blue)};
    uint32_t out[3];
    for (int i = 0; i < 3; ++i) out[i] = ((Ch(d, i) * v) >> 8) + ((ca * cc[i] / 255) * w * Ch(s, i)) / 65536;
    return Pack(out[0], out[1], out[2], A);
}

// Rule 4: saturating addition; the destination keeps its alpha, the source alpha is ignored.
inline uint32_t Add(uint32_t s, uint32_t d, const uint8_t* sat) {
    return Pack(sat[Ch(s, 0) + Ch(d, 0)], sat[Ch(s, 1) + Ch(d, 1)], sat[Ch(s, 2) + Ch(d, 2)], d >> 24);
}

// Rule 5: colourised saturating addition.
inline uint32_t AddColored(uint32_t s, uint32_t d, const Color& c, const uint8_t* sat) {
    const uint32_t ca = uint32_t(c.alpha);
    const uint32_t cc[3] = {uint32_t(c.red), uint32_t(c.green), uint32_t(c.blue)};
    uint32_t out[3];
    for (int i = 0; i < 3; ++i) out[i] = sat[Ch(d, i) + (ca * cc[i] / 255) * Ch(s, i) / 256];
    return Pack(out[0], out[1], out[2], d >> 24);
}

} // namespace Kalder::blend
