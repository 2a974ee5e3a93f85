/*
 * Turns song files into SongDecoder objects and drains decoders into whole sounds. OpenSong tries
 * each known extension in turn, reads the first file that exists under a size cap, and passes its
 * bytes to that format's opener. WAV and AU are parsed whole, then served a piece at a time by
 * PcmSongDecoder, which keeps a frame cursor into the parsed SoundData. DecodeRest pulls frames
 * from any decoder into one buffer until the decoder reports its end.
 */
#include "audio/SongDecoder.h"

#include <algorithm>
#include <filesystem>

#include "audio/AuFile.h"
#include "audio/WaveFile.h"
#include "platform/Files.h"

namespace Kalder {
namespace {

constexpr size_t kMaxSongFileBytes = size_t(256) << 20;

class PcmSongDecoder final : public SongDecoder {
public:
    explicit PcmSongDecoder(SoundData sound) : sound_(std::move(sound)) {
        channels_ = sound_.channels;
        rate_ = sound_.rate;
    }

    // Clamps the request to the frames left, so once next_ reaches the end every call returns 0;
    // this decoder never reports an error.
    long Read(int16_t* out, long frames, std::string&) override {
        const size_t count = std::min(sound_.Frames() - next_, size_t(frames));
        const size_t samples = count * size_t(channels_);
        const size_t first = next_ * size_t(channels_);
        // 16-bit data is copied byte for byte. 8-bit unsigned samples are centred and scaled, so 0
        // becomes -32768, 128 becomes 0 and 255 becomes 32512.
        if (sound_.bits == 16) {
            std::copy_n(reinterpret_cast<const uint8_t*>(sound_.bytes.data()) + first * 2, samples * 2,
                        reinterpret_cast<uint8_t*>(out));
        } else {
            // The same scale the mixer gives 8-bit effects.
            for (size_t i = 0; i < samples; ++i) out[i] = int16_t((int(sound_.bytes[first + i]) - 128) * 256);
        }
        next_ += count;
        return long(count);
    }

    bool Rewind() override {
        next_ = 0;
        return true;
    }

private:
    SoundData sound_;
    size_t next_ = 0;  // frame
};

} // namespace

std::unique_ptr<SongDecoder> OpenPcmSong(SoundData sound) {
    return std::make_unique<PcmSongDecoder>(std::move(sound));
}

bool DecodeRest(SongDecoder& decoder, SoundData& sound, std::string& error) {
    const int channels = decoder.Channels();
    std::vector<uint8_t> pcm;
    int16_t buffer[8192];
    // Frames per read fit the 8192-sample buffer: 4096 for stereo, 8192 for mono.
    const long frames = long(std::size(buffer)) / channels;
    for (;;) {
        const long got = decoder.Read(buffer, frames, error);
        if (got < 0) return false;
        if (got == 0) break;
        const size_t bytes = size_t(got) * size_t(channels) * 2;
        // Checked before appending, so the buffer never grows past the limit.
        if (pcm.size() + bytes > kMaxDecodedBytes) {
            error = "decodes to more than the largest sound allowed";
            return false;
        }
        const auto* p = reinterpret_cast<const uint8_t*>(buffer);
        pcm.insert(pcm.end(), p, p + bytes);
    }
    if (pcm.empty()) {
        error = "stream holds no sound";
        return false;
    }
    TakeDecodedPcm(sound, std::move(pcm), channels, decoder.Rate());
    return true;
}

std::unique_ptr<SongDecoder> OpenSong(const SoundFolders& folders, const std::string& name) {
    using Opener = std::unique_ptr<SongDecoder> (*)(std::vector<uint8_t>, std::string&);
    // Capture-free lambdas, so they convert to the Opener function pointer the table holds; any
    // dependencies the WAV parser reports are dropped.
    auto openWave = [](std::vector<uint8_t> bytes, std::string& error) -> std::unique_ptr<SongDecoder> {
        SoundData sound;
        std::vector<WaveDependency> ignored;
        if (!ParseWave(bytes.data(), bytes.size(), sound, ignored, error)) return nullptr;
        return OpenPcmSong(std::move(sound));
    };
    auto openAu = [](std::vector<uint8_t> bytes, std::string& error) -> std::unique_ptr<SongDecoder> {
        SoundData sound;
        if (!ParseAu(bytes.data(), bytes.size(), sound, error)) return nullptr;
        return OpenPcmSong(std::move(sound));
    };
    const struct {
        const char* extension;
        Opener open;
    } kinds[] = {{".ogg", OpenOggSong}, {".mp3", OpenMp3Song}, {".wav", openWave}, {".au", openAu}};
    // The table's order is the priority: the first extension whose file exists decides, and a
    // failure there gives null without trying the others. An exists check that errors counts as no
    // file.
    for (const auto& kind : kinds) {
        const std::string path = folders.SourceOf(NormalizeSoundName(name) + kind.extension);
        std::error_code ec;
        if (!std::filesystem::exists(path, ec)) continue;
        platform::FileRead file = platform::ReadFile(path, kMaxSongFileBytes);
        if (!file.Ok()) {
            ReportSoundProblem(path, file.problem.empty() ? "cannot be read" : file.problem);
            return nullptr;
        }
        std::string error;
        std::unique_ptr<SongDecoder> decoder = kind.open(std::move(file.bytes), error);
        if (!decoder) ReportSoundProblem(path, error);
        return decoder;
    }
    return nullptr;
}

} // namespace Kalder
