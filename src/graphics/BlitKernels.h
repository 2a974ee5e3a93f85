#pragma once
#include <cstddef>
#include <cstdint>

// Row kernels of the display blitters for 32-bit formats whose three channels are whole bytes below an
// unused top byte (the usual XRGB layouts). For those masks the blitters' per-channel integer rules
// reduce to byte-wise ones, which these compute, with SSE4.1 where the compiler has it; the results
// are the same integers as the general mask-and-shift rules (the tests hold them to that).
namespace Kalder::kernels {

// Premultiplied native values n (alpha sa on top) over d: transparent ones leave d, opaque ones are
// copied, partial ones give per channel ((d & M) x (256 - sa) + H) >> 8 & M, plus n.
void BlendNative(uint32_t* d, const uint32_t* n, int count);
// The same, tinted by c' (in the byte lane of each channel, 0 on top) at colour alpha ca: transparent
// ones leave d; opaque ones at ca = 255 give per channel ((n & M) x c') >> 8 & M; the others, with
// a' = sa x ca / 255, per channel ((n & M) x c' + (d & M) x (256 - a')) >> 8 & M.
void TintNative(uint32_t* d, const uint32_t* n, int count, uint32_t tint, uint32_t ca);
// Translucent fill: d = p + per channel ((d & M) x inv + H) >> 8 & M.
void FillBlend(uint32_t* d, int count, uint32_t p, uint32_t inv);
// A plain copy of bytes kept out of line, so long rows reach the C library's wide copy instead of
// an inlined string move.
void CopyBytes(void* d, const void* s, size_t bytes);
// Copies the source pixels that differ from the colour key.
void KeyedCopy(uint32_t* d, const uint32_t* s, int count, uint32_t key);
// Copies the native values whose alpha byte is not zero.
void CopyVisible(uint32_t* d, const uint32_t* n, int count);

// Switches the SSE paths off (tests compare both ways); returns whether SIMD is compiled in.
bool SetSimdEnabled(bool enabled);
// Switches the blitters' use of these kernels off altogether, so tests can hold them to the general
// mask-and-shift rules on whole draws.
void SetByteWisePathsEnabled(bool enabled);
bool ByteWisePathsEnabled();

} // namespace Kalder::kernels
