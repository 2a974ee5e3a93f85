// Tracker modules through libxmp on arbitrary bytes: loaded from memory, then a few mixes played.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "audio/ModuleStream.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string error;
    auto module = Kalder::ModuleStream::FromMemory(data, size, 22050, error);
    if (!module) return 0;
    // A second or so of playing reaches the pattern data and the samples, without letting a long
    // song slow the fuzzer down.
    std::vector<float> accum(1024 * 2);
    for (int i = 0; i < 24 && module->Mix(accum.data(), 1024, 0.5f, 0.5f, true); ++i) {
    }
    module->JumpTo(1);
    module->Mix(accum.data(), 1024, 0.5f, 0.5f, true);
    return 0;
}
