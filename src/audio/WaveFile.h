#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "audio/SoundData.h"

namespace Kalder {

// The source a decode cache was made from, as stored in the cache's "dep " chunk: its name, its
// last-write time in 100-nanosecond units since 1601 and its size in bytes (0: not recorded, as in
// caches written before the size was kept).
struct WaveDependency {
    std::string name;
    uint64_t time = 0;
    uint64_t size = 0;
};

// Reads a RIFF/WAVE image: PCM only, with 16-byte "fmt " chunks, 1 or 2 channels of 8 or 16 bits.
// Chunks follow each other with no padding. Any "dep " chunks are returned for the caller to
// check. False with a one-line reason for anything else, including truncated files.
bool ParseWave(const uint8_t* data, size_t size, SoundData& sound, std::vector<WaveDependency>& deps,
               std::string& error);

// Writes a sound as a WAVE image with a 16-byte format chunk, and the "dep " chunk right after it
// when `dep` is given: name length (2 bytes), name, time (8), size (8); the chunk's own length
// tells it from the older chunk without the size. The RIFF size does not count the "dep " chunk.
std::vector<uint8_t> BuildWave(const SoundData& sound, const WaveDependency* dep);

} // namespace Kalder
