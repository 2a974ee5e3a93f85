#pragma once
#include <cstdint>

// The plain level of the row kernels: one pixel and one channel at a time, in portable C++. The wider
// levels finish their rows' last few pixels with these, inlined into their own files; so every
// function here has internal linkage (static), and each file keeps the copy built for its own
// instruction set.
namespace Kalder::kernels::plain {

static inline uint32_t Lane(uint32_t p, int i) { return (p >> (8 * i)) & 0xFF; }

static inline void BlendNative(uint32_t* d, const uint32_t* n, int count) {
    for (int i = 0; i < count; ++i) {
        const uint32_t sa = n[i] >> 24;
        if (sa == 0) continue;
        if (sa == 255) {
            d[i] = n[i];
            continue;
        }
        const uint32_t k = 256 - sa;
        uint32_t out = 0;
        for (int c = 0; c < 3; ++c) out |= ((Lane(d[i], c) * k + 127) >> 8) << (8 * c);
        d[i] = out + n[i];
    }
}

static inline void TintNative(uint32_t* d, const uint32_t* n, int count, uint32_t tint, uint32_t ca) {
    for (int i = 0; i < count; ++i) {
        const uint32_t sa = n[i] >> 24;
        if (sa == 0) continue;
        const uint32_t k = (sa == 255 && ca == 255) ? 0 : 256 - sa * ca / 255;
        uint32_t out = 0;
        for (int c = 0; c < 3; ++c)
            out |= (((Lane(n[i], c) * Lane(tint, c) + Lane(d[i], c) * k) >> 8) & 0xFF) << (8 * c);
        d[i] = out;
    }
}

static inline void FillBlend(uint32_t* d, int count, uint32_t p, uint32_t inv) {
    for (int i = 0; i < count; ++i) {
        uint32_t out = 0;
        for (int c = 0; c < 3; ++c) out |= ((Lane(d[i], c) * inv + 127) >> 8) << (8 * c);
        d[i] = p + out;
    }
}

static inline void KeyedCopy(uint32_t* d, const uint32_t* s, int count, uint32_t key) {
    for (int i = 0; i < count; ++i)
        if (s[i] != key) d[i] = s[i];
}

static inline void CopyVisible(uint32_t* d, const uint32_t* n, int count) {
    for (int i = 0; i < count; ++i)
        if (n[i] >> 24) d[i] = n[i];
}

} // namespace Kalder::kernels::plain
