/*
 * Derives each colour channel's shift, width and lookup tables from the display's masks. It then
 * converts 8-bit-per-channel pixel words to display values and back. The same tables serve 16- and
 * 32-bit layouts.
 */
#include "graphics/DisplayFormat.h"

namespace Kalder {

namespace {
void Analyse(DisplayFormat::Channel& c, uint32_t mask) {
    c.mask = mask;
    c.shift = 0;
    c.bits = 0;
    // Example: mask 0xF800 gives shift 11 and bits 5. A zero mask leaves shift and bits at 0.
    if (mask != 0) {
        while (!((mask >> c.shift) & 1)) ++c.shift;
        while (c.shift + c.bits < 32 && (mask >> (c.shift + c.bits)) != 0) ++c.bits;
    }
    // The 32-bit case avoids shifting 1u by 32.
    const uint32_t top = c.bits >= 32 ? 0xFFFFFFFFu : (1u << c.bits) - 1;
    c.saturation.resize(size_t(2) * top);
    for (size_t i = 0; i < c.saturation.size(); ++i) c.saturation[i] = i < top ? uint32_t(i) : top;
    // Computed in 64 bits. With mask 0xF800, v 128 gives 8126464 / 255 = 31868, which masks to
    // 0x7800.
    for (uint32_t v = 0; v < 256; ++v) c.convert[v] = uint32_t(uint64_t(v) * mask / 255) & mask;
}
} // namespace

DisplayFormat::DisplayFormat(const platform::PixelFormat& format) : bitCount(format.bitsPerPixel) {
    Analyse(channel[0], format.redMask);
    Analyse(channel[1], format.greenMask);
    Analyse(channel[2], format.blueMask);
}

uint32_t DisplayFormat::ToDisplay(uint32_t pixel) const {
    return channel[0].convert[pixel & 0xFF] | channel[1].convert[(pixel >> 8) & 0xFF] |
           channel[2].convert[(pixel >> 16) & 0xFF];
}

uint32_t DisplayFormat::FromDisplay(uint32_t value) const {
    uint32_t out = 0xFF000000;
    for (int i = 0; i < 3; ++i) {
        const Channel& c = channel[i];
        const uint32_t v = (value & c.mask) >> c.shift;
        // A 5-bit value of 31 becomes 31 << 3 = 248. Channels wider than 8 bits keep only their
        // top 8.
        const uint32_t scaled = c.bits <= 8 ? v << (8 - c.bits) : v >> (c.bits - 8);
        out |= (scaled & 0xFF) << (8 * i);
    }
    return out;
}

bool DisplayFormat::ByteAligned() const {
    if (bitCount != 32) return false;
    for (const Channel& c : channel)
        if (c.bits != 8 || c.shift % 8 != 0) return false;
    return true;
}

} // namespace Kalder
