#pragma once
#include <cstddef>
#include <cstdint>

// Row kernels of the display blitters for 32-bit formats whose three channels are whole bytes below an
// unused top byte (the usual XRGB layouts). For those masks the blitters' per-channel integer rules
// reduce to byte-wise ones, which these compute; the results are the same integers as the general
// mask-and-shift rules (the tests hold them to that).
//
// The program is built for the processor family's baseline. The kernels come in instruction-set
// levels, each giving exactly the plain level's integers; the highest level the processor can run is
// picked once, on first use.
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

// The instruction-set levels, lowest first. Each level's processor can run every level below it.
enum class SimdLevel { Plain, Sse41, Avx2 };
constexpr SimdLevel kSimdLevels[] = {SimdLevel::Plain, SimdLevel::Sse41, SimdLevel::Avx2};

// The highest level this build and this processor can run.
SimdLevel BestSimdLevel();
// The level the kernels run at now.
SimdLevel CurrentSimdLevel();
// Runs the kernels at `level` from now on (tests and benchmarks compare the levels). Returns false,
// changing nothing, when this build or processor cannot run that level.
bool SetSimdLevel(SimdLevel level);
const char* SimdLevelName(SimdLevel level);

// Switches the blitters' use of these kernels off altogether, so tests can hold them to the general
// mask-and-shift rules on whole draws.
void SetByteWisePathsEnabled(bool enabled);
bool ByteWisePathsEnabled();

} // namespace Kalder::kernels
