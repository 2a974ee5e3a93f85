// Built only with ORRIN_DECODERS=stb: the game's Ogg Vorbis decoder is the stb one.
#include "audio/OggDecoder.h"
#include "audio/stb/StbOggDecoder.h"

namespace Kalder {

std::unique_ptr<SongDecoder> OpenOggSong(std::vector<uint8_t> bytes, std::string& error) {
    return stb::OpenOggSong(std::move(bytes), error);
}

bool DecodeOgg(const uint8_t* data, size_t size, SoundData& sound, std::string& error) {
    return stb::DecodeOgg(data, size, sound, error);
}

} // namespace Kalder
