#pragma once
#include <cstdint>

// The row kernels of one instruction-set level, as a table of functions the dispatcher picks from
// (see BlitKernels.h for what each computes). Every level gives the plain level's integers exactly.
//
// The x86 levels live in src/graphics/x86/, each file built with its instruction set switched on and
// run only on a processor that has it. Those files use nothing inline from a shared header (no
// standard containers or algorithms): the linker keeps one copy of an inline function for the whole
// program, and it could be the one built for the wider instruction set. For the same reason they
// hold no namespace-scope values made with intrinsics, which would run at start-up on any processor.
namespace Kalder::kernels {

struct KernelTable {
    void (*blendNative)(uint32_t* d, const uint32_t* n, int count);
    void (*tintNative)(uint32_t* d, const uint32_t* n, int count, uint32_t tint, uint32_t ca);
    void (*fillBlend)(uint32_t* d, int count, uint32_t p, uint32_t inv);
    void (*keyedCopy)(uint32_t* d, const uint32_t* s, int count, uint32_t key);
    void (*copyVisible)(uint32_t* d, const uint32_t* n, int count);
};

// Portable C++ (BlitKernelsPlain.h), on every processor.
extern const KernelTable kPlainKernels;

#if ORRIN_KERNELS_X86
extern const KernelTable kSse41Kernels; // x86/BlitKernelsSse41.cpp
extern const KernelTable kAvx2Kernels;  // x86/BlitKernelsAvx2.cpp, which ends its rows with SSE4.1
#endif

} // namespace Kalder::kernels
