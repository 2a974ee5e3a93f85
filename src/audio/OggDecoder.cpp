/*
 * Decodes Ogg Vorbis through libvorbisfile, reading from a copy of the compressed file held in
 * memory. MemoryStream and its three callbacks let the library read, seek and tell over that
 * buffer. OggSongDecoder owns both the bytes and the stream, opens the library on them in Open,
 * and hands out 16-bit frames in Read. OpenOggSong builds and opens one on the heap; DecodeOgg
 * copies the caller's bytes into one and drains it whole with DecodeRest.
 */
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstring>

#include "audio/OggDecoder.h"
#include "audio/SongDecoder.h"

namespace Kalder {
namespace {

struct MemoryStream {
    const uint8_t* data;
    size_t size;
    size_t pos;
};

// Copies whole items only and returns how many: with size 4, count 5 and 10 bytes left, items is
// 2, so 8 bytes move and 2 stay for a later call. A return of 0 at the end is how the library sees
// end of file.
size_t ReadMem(void* out, size_t size, size_t count, void* source) {
    auto* m = static_cast<MemoryStream*>(source);
    if (size == 0) return 0;
    const size_t items = std::min(count, (m->size - m->pos) / size);
    // An empty file has no buffer at all: nothing may be copied from it, not even zero bytes.
    if (items == 0) return 0;
    std::memcpy(out, m->data + m->pos, items * size);
    m->pos += items * size;
    return items;
}

// A target before the start or past the end gives -1 and leaves the position as it was; the end
// itself is a valid place.
int SeekMem(void* source, ogg_int64_t offset, int whence) {
    auto* m = static_cast<MemoryStream*>(source);
    ogg_int64_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? ogg_int64_t(m->pos) : ogg_int64_t(m->size);
    ogg_int64_t target = base + offset;
    if (target < 0 || target > ogg_int64_t(m->size)) return -1;
    m->pos = size_t(target);
    return 0;
}

long TellMem(void* source) { return long(static_cast<MemoryStream*>(source)->pos); }

// libvorbisfile over the compressed file in memory. It keeps a pointer to `stream_`, so a decoder
// never moves once open.
class OggSongDecoder final : public SongDecoder {
public:
    explicit OggSongDecoder(std::vector<uint8_t> bytes) : bytes_(std::move(bytes)), stream_{bytes_.data(), bytes_.size(), 0} {}
    OggSongDecoder(const OggSongDecoder&) = delete;
    OggSongDecoder& operator=(const OggSongDecoder&) = delete;
    ~OggSongDecoder() override {
        if (open_) ov_clear(&file_);
    }

    bool Open(std::string& error) {
        const ov_callbacks callbacks{ReadMem, SeekMem, nullptr, TellMem};
        if (ov_open_callbacks(&stream_, &file_, nullptr, 0, callbacks) != 0) {
            error = "not an Ogg Vorbis stream";
            return false;
        }
        // Set before the layout check, so the destructor also clears a stream that opened but is
        // then refused.
        open_ = true;
        const vorbis_info* info = ov_info(&file_, -1);
        if (!info || info->channels < 1 || info->channels > 2 || info->rate < 1 || info->rate > long(kMaxSoundRate)) {
            error = "unsupported stream layout";
            return false;
        }
        channels_ = info->channels;
        rate_ = int(info->rate);
        return true;
    }

    long Read(int16_t* out, long frames, std::string& error) override {
        const int frameBytes = channels_ * 2;
        for (;;) {
            int section = 0;
            // Asks for little-endian, 16-bit, signed samples, at most 1 MiB per call. The result
            // counts bytes, so a stereo stream (4 bytes a frame) giving 4096 bytes is 1024 frames.
            const long got = ov_read(&file_, reinterpret_cast<char*>(out), int(std::min(frames * frameBytes, 1L << 20)),
                                     0, 2, 1, &section);
            if (got == OV_HOLE) continue;  // a gap in the stream; decoding goes on after it
            if (got < 0) {
                error = "damaged Ogg Vorbis stream";
                return -1;
            }
            const vorbis_info* now = ov_info(&file_, section);
            // Every section read from must keep the channel count and rate that Open recorded.
            if (got > 0 && (!now || now->channels != channels_ || now->rate != rate_)) {
                error = "stream changes format midway";
                return -1;
            }
            return got / frameBytes;
        }
    }

    // Seeking to frame 0 is exact in libvorbisfile.
    bool Rewind() override { return ov_pcm_seek(&file_, 0) == 0; }

private:
    std::vector<uint8_t> bytes_;
    MemoryStream stream_;
    OggVorbis_File file_{};
    bool open_ = false;
};

} // namespace

std::unique_ptr<SongDecoder> OpenOggSong(std::vector<uint8_t> bytes, std::string& error) {
    auto decoder = std::make_unique<OggSongDecoder>(std::move(bytes));
    if (!decoder->Open(error)) return nullptr;
    return decoder;
}

bool DecodeOgg(const uint8_t* data, size_t size, SoundData& sound, std::string& error) {
    auto decoder = OpenOggSong(std::vector<uint8_t>(data, data + size), error);
    return decoder && DecodeRest(*decoder, sound, error);
}

} // namespace Kalder
