#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "audio/SoundData.h"

namespace Kalder {

// An Ogg Vorbis stream decoded whole into 16-bit PCM (mono or stereo, the stream's rate).
// False with a one-line reason for damaged streams, streams of more than two channels, streams
// that change format midway, and those that decode to nothing.
bool DecodeOgg(const uint8_t* data, size_t size, SoundData& sound, std::string& error);

} // namespace Kalder
