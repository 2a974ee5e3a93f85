// The AVX2 level of the row kernels: the SSE4.1 forms on eight pixels at a time. AVX2's byte
// unpacking, packing and shuffles work within each 128-bit half, so every step keeps the SSE4.1
// pixel order half by half. Rows shorter than eight pixels go to the SSE4.1 level.
// Built with -mavx2 and run only where the processor has it (see BlitKernelLevels.h for what may
// not be used here).
#include <immintrin.h>

#include "graphics/BlitKernelLevels.h"

namespace Kalder::kernels {

namespace {

inline __m256i Load(const uint32_t* p) { return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)); }
inline void Store(uint32_t* p, __m256i v) { _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), v); }
inline int Bits(__m256i mask) { return _mm256_movemask_ps(_mm256_castsi256_ps(mask)); }

// Per-pixel 32-bit factors spread over the four 16-bit lanes of each pixel, matching the byte
// unpacking: low two pixels of each half, high two.
inline void Spread(__m256i k32, __m256i& lo, __m256i& hi) {
    const __m256i k16 = _mm256_or_si256(k32, _mm256_slli_epi32(k32, 16));
    lo = _mm256_shuffle_epi32(k16, _MM_SHUFFLE(1, 1, 0, 0));
    hi = _mm256_shuffle_epi32(k16, _MM_SHUFFLE(3, 3, 2, 2));
}

// Runs group(i, out) over a row of at least eight pixels in groups of eight, storing out at d + i
// where it returns true. Every kernel works each pixel from its own destination and source alone, so
// a row that is not a whole number of groups ends with a group flush with its end, overlapping the
// one before: that group is worked first, from the destination as it was, and stored last, giving
// the shared pixels the value they already got.
template <typename Group>
inline void Groups(uint32_t* d, int count, Group group) {
    const int last = count - 8;
    __m256i tail, out;
    const bool storeTail = group(last, tail);
    for (int i = 0; i < last; i += 8)
        if (group(i, out)) Store(d + i, out);
    if (storeTail) Store(d + last, tail);
}

void BlendNative(uint32_t* d, const uint32_t* n, int count) {
    if (count < 8) return kSse41Kernels.blendNative(d, n, count);
    const __m256i zero = _mm256_setzero_si256(), full = _mm256_set1_epi32(255), rgb = _mm256_set1_epi32(0x00FFFFFF);
    const __m256i k256 = _mm256_set1_epi32(256), r127 = _mm256_set1_epi16(127);
    Groups(d, count, [&](int i, __m256i& out) {
        const __m256i N = Load(n + i);
        // Whole groups of opaque or transparent pixels, the usual case in artwork, need no arithmetic.
        const __m256i alpha = _mm256_srli_epi32(N, 24);
        const __m256i opaque = _mm256_cmpeq_epi32(alpha, full), clear = _mm256_cmpeq_epi32(alpha, zero);
        const int opaqueBits = Bits(opaque);
        if (opaqueBits == 0xFF) {
            out = N;
            return true;
        }
        const int clearBits = Bits(clear);
        if (clearBits == 0xFF) return false;
        const __m256i D = Load(d + i);
        __m256i klo, khi;
        Spread(_mm256_sub_epi32(k256, alpha), klo, khi);
        __m256i lo = _mm256_unpacklo_epi8(D, zero), hi = _mm256_unpackhi_epi8(D, zero);
        lo = _mm256_srli_epi16(_mm256_add_epi16(_mm256_mullo_epi16(lo, klo), r127), 8);
        hi = _mm256_srli_epi16(_mm256_add_epi16(_mm256_mullo_epi16(hi, khi), r127), 8);
        out = _mm256_add_epi32(_mm256_and_si256(_mm256_packus_epi16(lo, hi), rgb), N);
        // Opaque pixels take the native value as it is, transparent ones keep the destination.
        if (opaqueBits) out = _mm256_blendv_epi8(out, N, opaque);
        if (clearBits) out = _mm256_blendv_epi8(out, D, clear);
        return true;
    });
}

void TintNative(uint32_t* d, const uint32_t* n, int count, uint32_t tint, uint32_t ca) {
    if (count < 8) return kSse41Kernels.tintNative(d, n, count, tint, ca);
    const __m256i zero = _mm256_setzero_si256(), full = _mm256_set1_epi32(255), rgb = _mm256_set1_epi32(0x00FFFFFF);
    const __m256i k256 = _mm256_set1_epi32(256), one = _mm256_set1_epi32(1);
    const __m256i caV = _mm256_set1_epi32(int(ca));
    const __m256i t = _mm256_unpacklo_epi8(_mm256_set1_epi32(int(tint)), zero);
    Groups(d, count, [&](int i, __m256i& out) {
        const __m256i N = Load(n + i);
        const __m256i alpha = _mm256_srli_epi32(N, 24);
        const __m256i clear = _mm256_cmpeq_epi32(alpha, zero);
        const int clearBits = Bits(clear);
        if (clearBits == 0xFF) return false;
        const __m256i D = Load(d + i);
        // a' = sa * ca / 255, exactly, as (x + 1 + (x >> 8)) >> 8 for x <= 65025.
        const __m256i x = _mm256_mullo_epi16(alpha, caV); // both below 256: the product fits the low half
        const __m256i a =
            _mm256_srli_epi32(_mm256_add_epi32(_mm256_add_epi32(x, one), _mm256_srli_epi32(x, 8)), 8);
        // Opaque pixels at full colour alpha drop the destination term altogether.
        __m256i k = _mm256_sub_epi32(k256, a);
        if (ca == 255) k = _mm256_andnot_si256(_mm256_cmpeq_epi32(alpha, full), k);
        __m256i klo, khi;
        Spread(k, klo, khi);
        __m256i lo = _mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpacklo_epi8(N, zero), t),
                                      _mm256_mullo_epi16(_mm256_unpacklo_epi8(D, zero), klo));
        __m256i hi = _mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpackhi_epi8(N, zero), t),
                                      _mm256_mullo_epi16(_mm256_unpackhi_epi8(D, zero), khi));
        lo = _mm256_srli_epi16(lo, 8);
        hi = _mm256_srli_epi16(hi, 8);
        const __m256i tinted = _mm256_and_si256(_mm256_packus_epi16(lo, hi), rgb);
        out = clearBits ? _mm256_blendv_epi8(tinted, D, clear) : tinted;
        return true;
    });
}

void FillBlend(uint32_t* d, int count, uint32_t p, uint32_t inv) {
    if (count < 8) return kSse41Kernels.fillBlend(d, count, p, inv);
    const __m256i zero = _mm256_setzero_si256(), r127 = _mm256_set1_epi16(127), rgb = _mm256_set1_epi32(0x00FFFFFF);
    const __m256i k = _mm256_set1_epi16(short(inv)), P = _mm256_set1_epi32(int(p));
    Groups(d, count, [&](int i, __m256i& out) {
        const __m256i D = Load(d + i);
        const __m256i lo =
            _mm256_srli_epi16(_mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpacklo_epi8(D, zero), k), r127), 8);
        const __m256i hi =
            _mm256_srli_epi16(_mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpackhi_epi8(D, zero), k), r127), 8);
        out = _mm256_add_epi32(P, _mm256_and_si256(_mm256_packus_epi16(lo, hi), rgb));
        return true;
    });
}

void KeyedCopy(uint32_t* d, const uint32_t* s, int count, uint32_t key) {
    if (count < 8) return kSse41Kernels.keyedCopy(d, s, count, key);
    const __m256i K = _mm256_set1_epi32(int(key));
    Groups(d, count, [&](int i, __m256i& out) {
        const __m256i S = Load(s + i);
        out = _mm256_blendv_epi8(S, Load(d + i), _mm256_cmpeq_epi32(S, K));
        return true;
    });
}

void CopyVisible(uint32_t* d, const uint32_t* n, int count) {
    if (count < 8) return kSse41Kernels.copyVisible(d, n, count);
    const __m256i zero = _mm256_setzero_si256();
    Groups(d, count, [&](int i, __m256i& out) {
        const __m256i N = Load(n + i);
        const __m256i hidden = _mm256_cmpeq_epi32(_mm256_srli_epi32(N, 24), zero);
        out = _mm256_blendv_epi8(N, Load(d + i), hidden);
        return true;
    });
}

} // namespace

const KernelTable kAvx2Kernels = {BlendNative, TintNative, FillBlend, KeyedCopy, CopyVisible};

} // namespace Kalder::kernels
