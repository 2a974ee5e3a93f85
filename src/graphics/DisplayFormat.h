#pragma once
#include <cstdint>
#include <vector>

#include "platform/Window.h"

namespace Kalder {

// A display pixel layout analysed from its channel masks: per channel the shift (lowest set bit),
// the width in bits, a saturation table of 2 x (2^bits - 1) entries (entry i = min(i, 2^bits - 1))
// and a 256-entry conversion table (v x mask / 255, masked). 16-bit (565) and 32-bit formats go
// through the same code.
struct DisplayFormat {
    struct Channel {
        uint32_t mask = 0;
        int shift = 0;
        int bits = 0;
        std::vector<uint32_t> saturation;
        uint32_t convert[256] = {};
    };

    int bitCount = 32;
    Channel channel[3]; // red, green, blue

    DisplayFormat() : DisplayFormat(platform::PixelFormat()) {}
    explicit DisplayFormat(const platform::PixelFormat& format);

    const Channel& Red() const { return channel[0]; }
    const Channel& Green() const { return channel[1]; }
    const Channel& Blue() const { return channel[2]; }
    uint32_t ColorBits() const { return channel[0].mask | channel[1].mask | channel[2].mask; }
    int BytesPerPixel() const { return bitCount / 8; }

    // A pixel word (red low, alpha high) in this format, each channel (v x mask / 255) & mask.
    uint32_t ToDisplay(uint32_t pixel) const;
    // A display value read back as a pixel word: channel = (value >> shift) << (8 - bits), alpha 255.
    uint32_t FromDisplay(uint32_t value) const;
    // 32 bits with every channel a whole byte: the blitters may take their byte-wise fast paths.
    bool ByteAligned() const;
};

} // namespace Kalder
