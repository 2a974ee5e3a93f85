// The alpha-companion merge: two little-endian bytes give where the main image's bytes end, the rest
// is the companion; each part is decoded by the format its first bytes name, then merged.
#include <cstddef>
#include <cstdint>

#include "image_fuzz_common.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    const size_t split = std::min<size_t>(size_t(data[0] | (data[1] << 8)), size - 2);
    const uint8_t* rest = data + 2;
    auto main = Kalder::fuzz::DecodeAny(rest, split);
    auto companion = Kalder::fuzz::DecodeAny(rest + split, size - 2 - split);
    const int mw = main ? main->width : 0, mh = main ? main->height : 0;
    const int cw = companion ? companion->width : 0, ch = companion ? companion->height : 0;
    auto merged = Kalder::MergeAlphaCompanion(std::move(main), std::move(companion));
    if (merged && !((merged->width == mw && merged->height == mh) || (!mw && merged->width == cw && merged->height == ch)))
        __builtin_trap();
    Kalder::fuzz::Exercise(std::move(merged));
    return 0;
}
