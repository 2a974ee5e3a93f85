#include "audio/stb/StbOggDecoder.h"

#include <algorithm>
#include <climits>

#include "audio/stb/StbVorbis.h"

namespace Kalder::stb {
namespace {

// stb_vorbis over the compressed file in memory, which it reads in place: the bytes stay with the
// decoder for its whole life. Samples are rounded to 16 bits by stb_vorbis; they may differ from
// libvorbisfile's by a few steps of the last bit, never in number.
class StbOggSongDecoder final : public SongDecoder {
public:
    explicit StbOggSongDecoder(std::vector<uint8_t> bytes) : bytes_(std::move(bytes)) {}
    StbOggSongDecoder(const StbOggSongDecoder&) = delete;
    StbOggSongDecoder& operator=(const StbOggSongDecoder&) = delete;
    ~StbOggSongDecoder() override {
        if (file_) stb_vorbis_close(file_);
    }

    bool Open(std::string& error) {
        int code = 0;
        if (!bytes_.empty() && bytes_.size() <= size_t(INT_MAX))
            file_ = stb_vorbis_open_memory(bytes_.data(), int(bytes_.size()), &code, nullptr);
        if (!file_) {
            error = "not an Ogg Vorbis stream";
            return false;
        }
        const stb_vorbis_info info = stb_vorbis_get_info(file_);
        if (info.channels < 1 || info.channels > 2 || info.sample_rate < 1 || info.sample_rate > kMaxSoundRate) {
            error = "unsupported stream layout";
            return false;
        }
        channels_ = info.channels;
        rate_ = int(info.sample_rate);
        return true;
    }

    long Read(int16_t* out, long frames, std::string& error) override {
        const long wanted = std::min(frames, long(1) << 18);
        const int got = stb_vorbis_get_samples_short_interleaved(file_, channels_, out, int(wanted * channels_));
        // A stream that stops early on damage reports it; a clean end reports nothing.
        if (got == 0 && stb_vorbis_get_error(file_) != VORBIS__no_error) {
            error = "damaged Ogg Vorbis stream";
            return -1;
        }
        return got;
    }

    bool Rewind() override { return stb_vorbis_seek_start(file_) != 0; }

private:
    std::vector<uint8_t> bytes_;
    stb_vorbis* file_ = nullptr;
};

} // namespace

std::unique_ptr<SongDecoder> OpenOggSong(std::vector<uint8_t> bytes, std::string& error) {
    auto decoder = std::make_unique<StbOggSongDecoder>(std::move(bytes));
    if (!decoder->Open(error)) return nullptr;
    return decoder;
}

bool DecodeOgg(const uint8_t* data, size_t size, SoundData& sound, std::string& error) {
    if (!data || size == 0) {
        error = "not an Ogg Vorbis stream";
        return false;
    }
    auto decoder = OpenOggSong(std::vector<uint8_t>(data, data + size), error);
    return decoder && DecodeRest(*decoder, sound, error);
}

} // namespace Kalder::stb
