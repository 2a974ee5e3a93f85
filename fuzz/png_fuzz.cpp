// The PNG decoder on arbitrary bytes; a decoded image is also pushed through the image caches.
#include <cstddef>
#include <cstdint>

#include "image_fuzz_common.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Kalder::fuzz::Exercise(Kalder::DecodePng(data, size));
    return 0;
}
