// The JPEG decoder on arbitrary bytes.
#include <cstddef>
#include <cstdint>

#include "image_fuzz_common.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Kalder::fuzz::Exercise(Kalder::DecodeJpeg(data, size));
    return 0;
}
