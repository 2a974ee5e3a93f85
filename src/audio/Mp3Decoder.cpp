/*
 * Decodes MP3 through libmpg123 in feed mode over an in-memory copy of the file. Open initialises
 * the library once and allows only signed 16-bit output, mono or stereo, at every rate the library
 * supports. It then feeds every byte and reads as far as the first format. Read loops until it has
 * samples, the end or an error, and refuses a mid-stream format change. Rewind reopens the stream
 * and checks that the format is the same. OpenMp3Song gives the decoder for streaming, and
 * DecodeMp3 decodes everything into a SoundData.
 */
#include <mpg123.h>

#include <mutex>
#include <vector>

#include "audio/Mp3Decoder.h"
#include "audio/SongDecoder.h"

namespace Kalder {
namespace {

// libmpg123 wants one global initialisation before its first handle.
bool InitMpg123() {
    static std::once_flag once;
    static bool ok = false;
    // call_once runs the initialisation once, even if threads race for it. On API versions 46 and
    // later no call is made and initialisation counts as done.
    std::call_once(once, [] {
#if MPG123_API_VERSION < 46
        ok = mpg123_init() == MPG123_OK;
#else
        ok = true;
#endif
    });
    return ok;
}

// libmpg123 fed the whole compressed file. Feeding cannot seek, so a rewind starts a new handle.
class Mp3SongDecoder final : public SongDecoder {
public:
    explicit Mp3SongDecoder(std::vector<uint8_t> bytes) : bytes_(std::move(bytes)) {}
    Mp3SongDecoder(const Mp3SongDecoder&) = delete;
    Mp3SongDecoder& operator=(const Mp3SongDecoder&) = delete;
    ~Mp3SongDecoder() override { Close(); }

    // Opens the stream and reads as far as its format.
    bool Open(std::string& error) {
        Close();
        // Close runs first, so a reopen never leaves an old handle behind.
        if (!InitMpg123() || !(handle_ = mpg123_new(nullptr, nullptr))) {
            error = "the MP3 decoder could not start";
            return false;
        }
        // 16-bit output whatever the stream holds; rate and channels as they come.
        mpg123_param(handle_, MPG123_ADD_FLAGS, MPG123_QUIET, 0.0);
        // All output formats are cleared first, then signed 16-bit is allowed at each rate, so
        // every decoded sample is an int16_t.
        mpg123_format_none(handle_);
        const long* rates = nullptr;
        size_t rateCount = 0;
        mpg123_rates(&rates, &rateCount);
        for (size_t i = 0; i < rateCount; ++i)
            mpg123_format(handle_, rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_SIGNED_16);
        // The whole file is fed at once, so a later MPG123_NEED_MORE can only mean the end of the
        // stream.
        if (mpg123_open_feed(handle_) != MPG123_OK || mpg123_feed(handle_, bytes_.data(), bytes_.size()) != MPG123_OK) {
            error = "the MP3 decoder refused the stream";
            return false;
        }
        size_t done = 0;
        // A zero-length read decodes just far enough to report the first format, which must come
        // back as MPG123_NEW_FORMAT.
        const int r = mpg123_read(handle_, nullptr, 0, &done);
        long rate = 0;
        int channels = 0, encoding = 0;
        if (r != MPG123_NEW_FORMAT || mpg123_getformat(handle_, &rate, &channels, &encoding) != MPG123_OK ||
            channels < 1 || channels > 2 || rate < 1) {
            error = "stream holds no sound";
            return false;
        }
        channels_ = channels;
        rate_ = int(rate);
        return true;
    }

    long Read(int16_t* out, long frames, std::string& error) override {
        const size_t frameBytes = size_t(channels_) * 2;
        for (;;) {
            size_t done = 0;
            // The request is in bytes: 1024 stereo frames ask for 4096 bytes.
            const int r = mpg123_read(handle_, reinterpret_cast<unsigned char*>(out), size_t(frames) * frameBytes, &done);
            if (r == MPG123_NEW_FORMAT) {
                long rate = 0;
                int channels = 0, encoding = 0;
                mpg123_getformat(handle_, &rate, &channels, &encoding);
                if (rate != rate_ || channels != channels_) {
                    error = "stream changes format midway";
                    return -1;
                }
                continue;
            }
            // Bytes are turned into whole frames, and any decoded audio is returned at once.
            if (done > 0) return long(done / frameBytes);
            // MPG123_OK with no output means keep reading.
            if (r == MPG123_OK) continue;
            if (r == MPG123_NEED_MORE || r == MPG123_DONE) return 0;  // everything fed has been decoded
            error = std::string("damaged MP3 stream: ") + mpg123_plain_strerror(r);
            return -1;
        }
    }

    bool Rewind() override {
        // The old format is saved so that a stream reopening with a different rate or layout makes
        // Rewind false.
        const int channels = channels_, rate = rate_;
        std::string ignored;
        return Open(ignored) && channels_ == channels && rate_ == rate;
    }

private:
    void Close() {
        if (handle_) mpg123_delete(handle_);
        handle_ = nullptr;
    }

    std::vector<uint8_t> bytes_;
    mpg123_handle* handle_ = nullptr;
};

} // namespace

std::unique_ptr<SongDecoder> OpenMp3Song(std::vector<uint8_t> bytes, std::string& error) {
    auto decoder = std::make_unique<Mp3SongDecoder>(std::move(bytes));
    // When opening fails, the decoder is dropped and `error` holds the reason.
    if (!decoder->Open(error)) return nullptr;
    return decoder;
}

bool DecodeMp3(const uint8_t* data, size_t size, SoundData& sound, std::string& error) {
    // The bytes are copied into the decoder, and DecodeRest then reads the stream into `sound`.
    auto decoder = OpenMp3Song(std::vector<uint8_t>(data, data + size), error);
    return decoder && DecodeRest(*decoder, sound, error);
}

} // namespace Kalder
