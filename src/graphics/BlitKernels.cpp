// The row kernels' entry points: each goes through the table of the level in use, chosen from what
// the processor reports the first time a kernel runs.
#include "graphics/BlitKernels.h"

#include <atomic>
#include <cstring>

#include "graphics/BlitKernelLevels.h"
#include "graphics/BlitKernelsPlain.h"

namespace Kalder::kernels {

const KernelTable kPlainKernels = {plain::BlendNative, plain::TintNative, plain::FillBlend, plain::KeyedCopy,
                                   plain::CopyVisible};

namespace {

bool gByteWise = true;

SimdLevel DetectBestLevel() {
#if ORRIN_KERNELS_X86
    __builtin_cpu_init();
    // The AVX2 level ends its rows with SSE4.1: every processor with AVX2 has it, asked all the same.
    const bool sse41 = __builtin_cpu_supports("sse4.1");
    if (sse41 && __builtin_cpu_supports("avx2")) return SimdLevel::Avx2;
    if (sse41) return SimdLevel::Sse41;
#endif
    return SimdLevel::Plain;
}

const KernelTable& TableFor(SimdLevel level) {
    switch (level) {
#if ORRIN_KERNELS_X86
    case SimdLevel::Avx2: return kAvx2Kernels;
    case SimdLevel::Sse41: return kSse41Kernels;
#endif
    default: return kPlainKernels;
    }
}

// Set by the first kernel call (threads racing to it all store the same table) or by SetSimdLevel.
std::atomic<const KernelTable*> gTable{nullptr};

const KernelTable& Table() {
    const KernelTable* table = gTable.load(std::memory_order_acquire);
    if (!table) {
        table = &TableFor(BestSimdLevel());
        gTable.store(table, std::memory_order_release);
    }
    return *table;
}

} // namespace

SimdLevel BestSimdLevel() {
    static const SimdLevel best = DetectBestLevel();
    return best;
}

SimdLevel CurrentSimdLevel() {
    const KernelTable* table = &Table();
    for (SimdLevel level : kSimdLevels)
        if (&TableFor(level) == table) return level;
    return SimdLevel::Plain;
}

bool SetSimdLevel(SimdLevel level) {
    if (level > BestSimdLevel()) return false;
    gTable.store(&TableFor(level), std::memory_order_release);
    return true;
}

const char* SimdLevelName(SimdLevel level) {
    switch (level) {
    case SimdLevel::Plain: return "plain";
    case SimdLevel::Sse41: return "SSE4.1";
    case SimdLevel::Avx2: return "AVX2";
    }
    return "?";
}

void BlendNative(uint32_t* d, const uint32_t* n, int count) { Table().blendNative(d, n, count); }
void TintNative(uint32_t* d, const uint32_t* n, int count, uint32_t tint, uint32_t ca) {
    Table().tintNative(d, n, count, tint, ca);
}
void FillBlend(uint32_t* d, int count, uint32_t p, uint32_t inv) { Table().fillBlend(d, count, p, inv); }
void KeyedCopy(uint32_t* d, const uint32_t* s, int count, uint32_t key) { Table().keyedCopy(d, s, count, key); }
void CopyVisible(uint32_t* d, const uint32_t* n, int count) { Table().copyVisible(d, n, count); }

void CopyBytes(void* d, const void* s, size_t bytes) { std::memmove(d, s, bytes); }

void SetByteWisePathsEnabled(bool enabled) { gByteWise = enabled; }
bool ByteWisePathsEnabled() { return gByteWise; }

} // namespace Kalder::kernels
