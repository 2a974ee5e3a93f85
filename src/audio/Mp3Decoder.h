#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "audio/SoundData.h"

namespace Kalder {

// An MPEG audio stream (layer I-III) decoded whole through libmpg123 into 16-bit PCM, with the
// same refusals as DecodeOgg.
bool DecodeMp3(const uint8_t* data, size_t size, SoundData& sound, std::string& error);

} // namespace Kalder
