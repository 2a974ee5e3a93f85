#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "audio/SoundData.h"
#include "audio/SoundFiles.h"

namespace Kalder {

// A song decoded a piece at a time into 16-bit PCM at its own rate and layout (one or two
// channels), from the file's bytes held in memory. Songs are never decoded whole: the decoder
// thread asks for a few thousand frames at a time (audio/SongStream.h). The format is known once
// a decoder is open and never changes; a stream that changes it midway counts as damaged.
class SongDecoder {
public:
    virtual ~SongDecoder() = default;

    int Channels() const { return channels_; }
    int Rate() const { return rate_; }

    // Up to `frames` frames into `out` (frames x Channels() samples): the number written, 0 at the
    // end, -1 with a one-line reason in `error` when the stream turns out damaged.
    virtual long Read(int16_t* out, long frames, std::string& error) = 0;
    // Back to the first frame, exactly; false when the decoder cannot.
    virtual bool Rewind() = 0;

protected:
    int channels_ = 0;
    int rate_ = 0;
};

// Decoders over a file's bytes; null with a reason in `error` when the bytes are no such stream
// or a layout we do not play (more than two channels, a rate beyond kMaxSoundRate).
std::unique_ptr<SongDecoder> OpenOggSong(std::vector<uint8_t> bytes, std::string& error);
std::unique_ptr<SongDecoder> OpenMp3Song(std::vector<uint8_t> bytes, std::string& error);
// WAV and AU are PCM already: the parsed file itself is handed out a piece at a time.
std::unique_ptr<SongDecoder> OpenPcmSong(SoundData sound);

// Everything `decoder` has left as one sound (effects are decoded whole); false with a reason when
// the stream is damaged, holds no sound or decodes to more than kMaxDecodedBytes.
bool DecodeRest(SongDecoder& decoder, SoundData& sound, std::string& error);

// The song `name` (without extension, looked up in `folders`): the first of name.ogg, name.mp3,
// name.wav and name.au that exists. Null when none does; a file that exists but cannot be read or
// decoded is reported, and also gives null.
std::unique_ptr<SongDecoder> OpenSong(const SoundFolders& folders, const std::string& name);

} // namespace Kalder
