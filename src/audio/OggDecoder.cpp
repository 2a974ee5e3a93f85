#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstring>

#include "audio/OggDecoder.h"

namespace Kalder {
namespace {

struct MemoryStream {
    const uint8_t* data;
    size_t size;
    size_t pos;
};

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

int SeekMem(void* source, ogg_int64_t offset, int whence) {
    auto* m = static_cast<MemoryStream*>(source);
    ogg_int64_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? ogg_int64_t(m->pos) : ogg_int64_t(m->size);
    ogg_int64_t target = base + offset;
    if (target < 0 || target > ogg_int64_t(m->size)) return -1;
    m->pos = size_t(target);
    return 0;
}

long TellMem(void* source) { return long(static_cast<MemoryStream*>(source)->pos); }

} // namespace

bool DecodeOgg(const uint8_t* data, size_t size, SoundData& sound, std::string& error) {
    MemoryStream stream{data, size, 0};
    ov_callbacks callbacks{ReadMem, SeekMem, nullptr, TellMem};
    OggVorbis_File vf;
    if (ov_open_callbacks(&stream, &vf, nullptr, 0, callbacks) != 0) {
        error = "not an Ogg Vorbis stream";
        return false;
    }
    const vorbis_info* info = ov_info(&vf, -1);
    bool ok = info && info->channels >= 1 && info->channels <= 2 && info->rate >= 1 && info->rate <= long(kMaxSoundRate);
    if (!ok) error = "unsupported stream layout";
    const int channels = info ? info->channels : 0;
    const long rate = info ? info->rate : 0;
    std::vector<uint8_t> pcm;
    char buffer[8192];
    int section = 0;
    while (ok) {
        long got = ov_read(&vf, buffer, sizeof buffer, 0, 2, 1, &section);
        if (got == 0) break;
        if (got == OV_HOLE) continue;  // a gap in the stream; decoding goes on after it
        if (got < 0) {
            error = "damaged Ogg Vorbis stream";
            ok = false;
            break;
        }
        const vorbis_info* now = ov_info(&vf, section);
        if (!now || now->channels != channels || now->rate != rate) {
            error = "stream changes format midway";
            ok = false;
            break;
        }
        if (pcm.size() + size_t(got) > kMaxDecodedBytes) {
            error = "decodes to more than the largest sound allowed";
            ok = false;
            break;
        }
        pcm.insert(pcm.end(), buffer, buffer + got);
    }
    ov_clear(&vf);
    if (ok && pcm.size() < size_t(channels) * 2) {
        error = "stream holds no sound";
        ok = false;
    }
    if (!ok) return false;
    TakeDecodedPcm(sound, std::move(pcm), channels, long(rate));
    return true;
}

} // namespace Kalder
