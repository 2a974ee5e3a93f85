// Ogg Vorbis decoding through libvorbisfile on arbitrary bytes.
#include <cstddef>
#include <cstdint>
#include <string>

#include "audio/OggDecoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Kalder::SoundData sound;
    std::string error;
    if (Kalder::DecodeOgg(data, size, sound, error) && sound.bytes.size() % size_t(sound.BlockAlign()) != 0)
        __builtin_trap();
    return 0;
}
