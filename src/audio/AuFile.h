#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "audio/SoundData.h"

namespace Kalder {

// Reads a Sun/NeXT ".snd" image: mu-law (encoding 1) becomes 16-bit PCM, 8-bit linear (encoding 2)
// stays 8-bit. False with a one-line reason for other encodings and damaged files.
bool ParseAu(const uint8_t* data, size_t size, SoundData& sound, std::string& error);

// One G.711 mu-law byte as a 16-bit sample. The two loudest codes (0x00, 0x80) follow the same
// segment rule as their neighbours.
int16_t MuLawToLinear(uint8_t byte);

} // namespace Kalder
