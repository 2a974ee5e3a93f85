// The SSE4.1 level of the row kernels: four pixels at a time, channels widened to 16-bit lanes.
// Built with -msse4.1 and run only where the processor has it (see BlitKernelLevels.h for what may
// not be used here).
#include <smmintrin.h>

#include "graphics/BlitKernelLevels.h"
#include "graphics/BlitKernelsPlain.h"

namespace Kalder::kernels {

namespace {

inline __m128i Load(const uint32_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }
inline void Store(uint32_t* p, __m128i v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v); }

// Per-pixel 32-bit factors spread over the four 16-bit lanes of each pixel: low two pixels, high two.
inline void Spread(__m128i k32, __m128i& lo, __m128i& hi) {
    const __m128i k16 = _mm_or_si128(k32, _mm_slli_epi32(k32, 16));
    lo = _mm_shuffle_epi32(k16, _MM_SHUFFLE(1, 1, 0, 0));
    hi = _mm_shuffle_epi32(k16, _MM_SHUFFLE(3, 3, 2, 2));
}

void BlendNative(uint32_t* d, const uint32_t* n, int count) {
    const __m128i zero = _mm_setzero_si128(), full = _mm_set1_epi32(255), rgb = _mm_set1_epi32(0x00FFFFFF);
    const __m128i k256 = _mm_set1_epi32(256), r127 = _mm_set1_epi16(127);
    int i = 0;
    for (; i + 4 <= count; i += 4) {
        const __m128i N = Load(n + i);
        // Whole groups of opaque or transparent pixels, the usual case in artwork, need no arithmetic.
        const __m128i alpha = _mm_srli_epi32(N, 24);
        const __m128i opaque = _mm_cmpeq_epi32(alpha, full), clear = _mm_cmpeq_epi32(alpha, zero);
        const int opaqueBits = _mm_movemask_ps(_mm_castsi128_ps(opaque));
        if (opaqueBits == 15) {
            Store(d + i, N);
            continue;
        }
        const int clearBits = _mm_movemask_ps(_mm_castsi128_ps(clear));
        if (clearBits == 15) continue;
        const __m128i D = Load(d + i);
        __m128i klo, khi;
        Spread(_mm_sub_epi32(k256, alpha), klo, khi);
        __m128i lo = _mm_unpacklo_epi8(D, zero), hi = _mm_unpackhi_epi8(D, zero);
        lo = _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(lo, klo), r127), 8);
        hi = _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(hi, khi), r127), 8);
        __m128i out = _mm_add_epi32(_mm_and_si128(_mm_packus_epi16(lo, hi), rgb), N);
        // Opaque pixels take the native value as it is, transparent ones keep the destination.
        if (opaqueBits) out = _mm_blendv_epi8(out, N, opaque);
        if (clearBits) out = _mm_blendv_epi8(out, D, clear);
        Store(d + i, out);
    }
    plain::BlendNative(d + i, n + i, count - i);
}

void TintNative(uint32_t* d, const uint32_t* n, int count, uint32_t tint, uint32_t ca) {
    const __m128i zero = _mm_setzero_si128(), full = _mm_set1_epi32(255), rgb = _mm_set1_epi32(0x00FFFFFF);
    const __m128i k256 = _mm_set1_epi32(256), one = _mm_set1_epi32(1);
    const __m128i caV = _mm_set1_epi32(int(ca));
    const __m128i t = _mm_unpacklo_epi8(_mm_set1_epi32(int(tint)), zero);
    int i = 0;
    for (; i + 4 <= count; i += 4) {
        const __m128i N = Load(n + i);
        const __m128i alpha = _mm_srli_epi32(N, 24);
        const __m128i clear = _mm_cmpeq_epi32(alpha, zero);
        const int clearBits = _mm_movemask_ps(_mm_castsi128_ps(clear));
        if (clearBits == 15) continue;
        const __m128i D = Load(d + i);
        // a' = sa * ca / 255, exactly, as (x + 1 + (x >> 8)) >> 8 for x <= 65025.
        const __m128i x = _mm_mullo_epi16(alpha, caV); // both below 256: the product fits the low half
        const __m128i a = _mm_srli_epi32(_mm_add_epi32(_mm_add_epi32(x, one), _mm_srli_epi32(x, 8)), 8);
        // Opaque pixels at full colour alpha drop the destination term altogether.
        __m128i k = _mm_sub_epi32(k256, a);
        if (ca == 255) k = _mm_andnot_si128(_mm_cmpeq_epi32(alpha, full), k);
        __m128i klo, khi;
        Spread(k, klo, khi);
        __m128i lo = _mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(N, zero), t),
                                   _mm_mullo_epi16(_mm_unpacklo_epi8(D, zero), klo));
        __m128i hi = _mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(N, zero), t),
                                   _mm_mullo_epi16(_mm_unpackhi_epi8(D, zero), khi));
        lo = _mm_srli_epi16(lo, 8);
        hi = _mm_srli_epi16(hi, 8);
        const __m128i tinted = _mm_and_si128(_mm_packus_epi16(lo, hi), rgb);
        Store(d + i, clearBits ? _mm_blendv_epi8(tinted, D, clear) : tinted);
    }
    plain::TintNative(d + i, n + i, count - i, tint, ca);
}

void FillBlend(uint32_t* d, int count, uint32_t p, uint32_t inv) {
    const __m128i zero = _mm_setzero_si128(), r127 = _mm_set1_epi16(127), rgb = _mm_set1_epi32(0x00FFFFFF);
    const __m128i k = _mm_set1_epi16(short(inv)), P = _mm_set1_epi32(int(p));
    int i = 0;
    for (; i + 4 <= count; i += 4) {
        const __m128i D = Load(d + i);
        const __m128i lo = _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(D, zero), k), r127), 8);
        const __m128i hi = _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(D, zero), k), r127), 8);
        Store(d + i, _mm_add_epi32(P, _mm_and_si128(_mm_packus_epi16(lo, hi), rgb)));
    }
    plain::FillBlend(d + i, count - i, p, inv);
}

void KeyedCopy(uint32_t* d, const uint32_t* s, int count, uint32_t key) {
    const __m128i K = _mm_set1_epi32(int(key));
    int i = 0;
    for (; i + 4 <= count; i += 4) {
        const __m128i S = Load(s + i);
        Store(d + i, _mm_blendv_epi8(S, Load(d + i), _mm_cmpeq_epi32(S, K)));
    }
    plain::KeyedCopy(d + i, s + i, count - i, key);
}

void CopyVisible(uint32_t* d, const uint32_t* n, int count) {
    const __m128i zero = _mm_setzero_si128();
    int i = 0;
    for (; i + 4 <= count; i += 4) {
        const __m128i N = Load(n + i);
        const __m128i hidden = _mm_cmpeq_epi32(_mm_srli_epi32(N, 24), zero);
        Store(d + i, _mm_blendv_epi8(N, Load(d + i), hidden));
    }
    plain::CopyVisible(d + i, n + i, count - i);
}

} // namespace

const KernelTable kSse41Kernels = {BlendNative, TintNative, FillBlend, KeyedCopy, CopyVisible};

} // namespace Kalder::kernels
