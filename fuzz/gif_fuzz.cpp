// The GIF reader (blocks, colour tables, LZW, interlace) on arbitrary bytes.
#include <cstddef>
#include <cstdint>

#include "image_fuzz_common.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Kalder::fuzz::Exercise(Kalder::DecodeGif(data, size));
    return 0;
}
