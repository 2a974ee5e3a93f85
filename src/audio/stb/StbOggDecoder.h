#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "audio/SongDecoder.h"
#include "audio/SoundData.h"

// Ogg Vorbis through stb_vorbis, with the contracts of audio/OggDecoder.h and OpenOggSong: the
// same refusals and messages, 16-bit PCM at the stream's rate and layout. The game's build uses it
// in place of libvorbisfile when configured with ORRIN_DECODERS=stb (always on the web); the
// decoder comparison test builds it beside the desktop one.
namespace Kalder::stb {

std::unique_ptr<SongDecoder> OpenOggSong(std::vector<uint8_t> bytes, std::string& error);
bool DecodeOgg(const uint8_t* data, size_t size, SoundData& sound, std::string& error);

} // namespace Kalder::stb
