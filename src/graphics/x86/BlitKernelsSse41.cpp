// The SSE4.1 level of the row kernels: four pixels at a time, channels widened to 16-bit lanes. Rows
// shorter than four pixels go to the plain level.
// Built with -msse4.1 and run only where the processor has it (see BlitKernelLevels.h for what may
// not be used here).
#include <smmintrin.h>

#include "graphics/BlitKernelLevels.h"
#include "graphics/BlitKernelsPlain.h"

namespace Kalder::kernels {

namespace {

inline __m128i Load(const uint32_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }
inline void Store(uint32_t* p, __m128i v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v); }

// Runs group(i, out) over a row of at least four pixels in groups of four, storing out at d + i where
// it returns true. Every kernel works each pixel from its own destination and source alone, so a row
// that is not a whole number of groups ends with a group flush with its end, overlapping the one
// before: that group is worked first, from the destination as it was, and stored last, giving the
// shared pixels the value they already got.
template <typename Group>
inline void Groups(uint32_t* d, int count, Group group) {
    const int last = count - 4;
    __m128i tail, out;
    const bool storeTail = group(last, tail);
    for (int i = 0; i < last; i += 4)
        if (group(i, out)) Store(d + i, out);
    if (storeTail) Store(d + last, tail);
}

// Per-pixel 32-bit factors spread over the four 16-bit lanes of each pixel: low two pixels, high two.
inline void Spread(__m128i k32, __m128i& lo, __m128i& hi) {
    const __m128i k16 = _mm_or_si128(k32, _mm_slli_epi32(k32, 16));
    lo = _mm_shuffle_epi32(k16, _MM_SHUFFLE(1, 1, 0, 0));
    hi = _mm_shuffle_epi32(k16, _MM_SHUFFLE(3, 3, 2, 2));
}

void BlendNative(uint32_t* d, const uint32_t* n, int count) {
    if (count < 4) return plain::BlendNative(d, n, count);
    const __m128i zero = _mm_setzero_si128(), full = _mm_set1_epi32(255), rgb = _mm_set1_epi32(0x00FFFFFF);
    const __m128i k256 = _mm_set1_epi32(256), r127 = _mm_set1_epi16(127);
    Groups(d, count, [&](int i, __m128i& out) {
        const __m128i N = Load(n + i);
        // Whole groups of opaque or transparent pixels, the usual case in artwork, need no arithmetic.
        const __m128i alpha = _mm_srli_epi32(N, 24);
        const __m128i opaque = _mm_cmpeq_epi32(alpha, full), clear = _mm_cmpeq_epi32(alpha, zero);
        const int opaqueBits = _mm_movemask_ps(_mm_castsi128_ps(opaque));
        if (opaqueBits == 15) {
            out = N;
            return true;
        }
        const int clearBits = _mm_movemask_ps(_mm_castsi128_ps(clear));
        if (clearBits == 15) return false;
        const __m128i D = Load(d + i);
        __m128i klo, khi;
        Spread(_mm_sub_epi32(k256, alpha), klo, khi);
        __m128i lo = _mm_unpacklo_epi8(D, zero), hi = _mm_unpackhi_epi8(D, zero);
        lo = _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(lo, klo), r127), 8);
        hi = _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(hi, khi), r127), 8);
        out = _mm_add_epi32(_mm_and_si128(_mm_packus_epi16(lo, hi), rgb), N);
        // Opaque pixels take the native value as it is, transparent ones keep the destination.
        if (opaqueBits) out = _mm_blendv_epi8(out, N, opaque);
        if (clearBits) out = _mm_blendv_epi8(out, D, clear);
        return true;
    });
}

void TintNative(uint32_t* d, const uint32_t* n, int count, uint32_t tint, uint32_t ca) {
    if (count < 4) return plain::TintNative(d, n, count, tint, ca);
    const __m128i zero = _mm_setzero_si128(), full = _mm_set1_epi32(255), rgb = _mm_set1_epi32(0x00FFFFFF);
    const __m128i k256 = _mm_set1_epi32(256), one = _mm_set1_epi32(1);
    const __m128i caV = _mm_set1_epi32(int(ca));
    const __m128i t = _mm_unpacklo_epi8(_mm_set1_epi32(int(tint)), zero);
    Groups(d, count, [&](int i, __m128i& out) {
        const __m128i N = Load(n + i);
        const __m128i alpha = _mm_srli_epi32(N, 24);
        const __m128i clear = _mm_cmpeq_epi32(alpha, zero);
        const int clearBits = _mm_movemask_ps(_mm_castsi128_ps(clear));
        if (clearBits == 15) return false;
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
        out = clearBits ? _mm_blendv_epi8(tinted, D, clear) : tinted;
        return true;
    });
}

void FillBlend(uint32_t* d, int count, uint32_t p, uint32_t inv) {
    if (count < 4) return plain::FillBlend(d, count, p, inv);
    const __m128i zero = _mm_setzero_si128(), r127 = _mm_set1_epi16(127), rgb = _mm_set1_epi32(0x00FFFFFF);
    const __m128i k = _mm_set1_epi16(short(inv)), P = _mm_set1_epi32(int(p));
    Groups(d, count, [&](int i, __m128i& out) {
        const __m128i D = Load(d + i);
        const __m128i lo = _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(D, zero), k), r127), 8);
        const __m128i hi = _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(D, zero), k), r127), 8);
        out = _mm_add_epi32(P, _mm_and_si128(_mm_packus_epi16(lo, hi), rgb));
        return true;
    });
}

void KeyedCopy(uint32_t* d, const uint32_t* s, int count, uint32_t key) {
    if (count < 4) return plain::KeyedCopy(d, s, count, key);
    const __m128i K = _mm_set1_epi32(int(key));
    Groups(d, count, [&](int i, __m128i& out) {
        const __m128i S = Load(s + i);
        out = _mm_blendv_epi8(S, Load(d + i), _mm_cmpeq_epi32(S, K));
        return true;
    });
}

void CopyVisible(uint32_t* d, const uint32_t* n, int count) {
    if (count < 4) return plain::CopyVisible(d, n, count);
    const __m128i zero = _mm_setzero_si128();
    Groups(d, count, [&](int i, __m128i& out) {
        const __m128i N = Load(n + i);
        const __m128i hidden = _mm_cmpeq_epi32(_mm_srli_epi32(N, 24), zero);
        out = _mm_blendv_epi8(N, Load(d + i), hidden);
        return true;
    });
}

} // namespace

const KernelTable kSse41Kernels = {BlendNative, TintNative, FillBlend, KeyedCopy, CopyVisible};

} // namespace Kalder::kernels
