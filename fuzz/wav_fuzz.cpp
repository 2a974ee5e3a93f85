// The WAVE reader on arbitrary bytes: effect files, decode caches and their "dep " chunks.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "audio/WaveFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Kalder::SoundData sound;
    std::vector<Kalder::WaveDependency> deps;
    std::string error;
    if (Kalder::ParseWave(data, size, sound, deps, error)) {
        // Whatever was read must describe whole frames and write back out.
        if (sound.bytes.size() % size_t(sound.BlockAlign()) != 0) __builtin_trap();
        Kalder::BuildWave(sound, deps.empty() ? nullptr : &deps.front());
    }
    return 0;
}
