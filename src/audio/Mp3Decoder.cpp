#include <mpg123.h>

#include <mutex>
#include <vector>

#include "audio/Mp3Decoder.h"

namespace Kalder {
namespace {

// libmpg123 wants one global initialisation before its first handle.
bool InitMpg123() {
    static std::once_flag once;
    static bool ok = false;
    std::call_once(once, [] {
#if MPG123_API_VERSION < 46
        ok = mpg123_init() == MPG123_OK;
#else
        ok = true;
#endif
    });
    return ok;
}

} // namespace

bool DecodeMp3(const uint8_t* data, size_t size, SoundData& sound, std::string& error) {
    if (!InitMpg123()) {
        error = "the MP3 decoder could not start";
        return false;
    }
    int err = MPG123_OK;
    mpg123_handle* mh = mpg123_new(nullptr, &err);
    if (!mh) {
        error = "the MP3 decoder could not start";
        return false;
    }
    // 16-bit output whatever the stream holds; rate and channels as they come.
    mpg123_param(mh, MPG123_ADD_FLAGS, MPG123_QUIET, 0.0);
    mpg123_format_none(mh);
    const long* rates = nullptr;
    size_t rateCount = 0;
    mpg123_rates(&rates, &rateCount);
    for (size_t i = 0; i < rateCount; ++i) mpg123_format(mh, rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_SIGNED_16);

    bool ok = mpg123_open_feed(mh) == MPG123_OK && mpg123_feed(mh, data, size) == MPG123_OK;
    if (!ok) error = "the MP3 decoder refused the stream";
    long rate = 0;
    int channels = 0;
    bool haveFormat = false;
    std::vector<uint8_t> pcm;
    unsigned char buffer[16384];
    while (ok) {
        size_t done = 0;
        const int r = mpg123_read(mh, buffer, sizeof buffer, &done);
        if (r == MPG123_NEW_FORMAT) {
            long newRate = 0;
            int newChannels = 0, encoding = 0;
            mpg123_getformat(mh, &newRate, &newChannels, &encoding);
            if (haveFormat && (newRate != rate || newChannels != channels)) {
                error = "stream changes format midway";
                ok = false;
                break;
            }
            rate = newRate;
            channels = newChannels;
            haveFormat = true;
            continue;
        }
        if (done > 0) {
            if (pcm.size() + done > kMaxDecodedBytes) {
                error = "decodes to more than the largest sound allowed";
                ok = false;
                break;
            }
            pcm.insert(pcm.end(), buffer, buffer + done);
        }
        if (r == MPG123_OK) continue;
        if (r == MPG123_NEED_MORE || r == MPG123_DONE) break;  // everything fed has been decoded
        error = std::string("damaged MP3 stream: ") + mpg123_plain_strerror(r);
        ok = false;
    }
    mpg123_delete(mh);
    if (ok && (!haveFormat || channels < 1 || channels > 2 || rate < 1 || pcm.size() < size_t(channels) * 2)) {
        error = "stream holds no sound";
        ok = false;
    }
    if (!ok) return false;
    TakeDecodedPcm(sound, std::move(pcm), channels, long(rate));
    return true;
}

} // namespace Kalder
