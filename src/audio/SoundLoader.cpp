#include "audio/SoundLoader.h"

#include <optional>
#include <vector>

#include "audio/AuFile.h"
#include "audio/Mp3Decoder.h"
#include "audio/OggDecoder.h"
#include "audio/SoundFiles.h"
#include "audio/WaveFile.h"
#include "platform/Files.h"

namespace Kalder {
namespace {

constexpr size_t kMaxFileBytes = size_t(256) << 20;

using Decoder = bool (*)(const uint8_t*, size_t, SoundData&, std::string&);

// The file's bytes, or null; a file that exists but cannot be read is reported.
std::optional<std::vector<uint8_t>> ReadSoundFile(const std::string& path) {
    platform::FileRead file = platform::ReadFile(path, kMaxFileBytes);
    if (file.Ok()) return std::move(file.bytes);
    if (!file.problem.empty()) ReportSoundProblem(path, file.problem);
    return std::nullopt;
}

// A wave file, or null. A stale cache is no problem worth reporting: it is simply rebuilt.
SoundDataPtr ReadWaveFile(const std::string& path, bool checkSources) {
    auto bytes = ReadSoundFile(path);
    if (!bytes) return nullptr;
    auto sound = std::make_shared<SoundData>();
    std::vector<WaveDependency> deps;
    std::string error;
    if (!ParseWave(bytes->data(), bytes->size(), *sound, deps, error)) {
        ReportSoundProblem(path, error);
        return nullptr;
    }
    if (checkSources)
        for (const WaveDependency& dep : deps)
            if (SourceFileTime(dep.name) != dep.time) return nullptr;
    return sound;
}

SoundDataPtr DecodeFile(const std::string& path, Decoder decode) {
    auto bytes = ReadSoundFile(path);
    if (!bytes) return nullptr;
    auto sound = std::make_shared<SoundData>();
    std::string error;
    if (!decode(bytes->data(), bytes->size(), *sound, error)) {
        ReportSoundProblem(path, error);
        return nullptr;
    }
    return sound;
}

} // namespace

SoundDataPtr LoadEffectSound(const std::string& rawName) {
    const std::string name = NormalizeSoundName(rawName);
    const std::string cache = CacheFileName(name);
    if (auto sound = ReadWaveFile(cache, true)) return sound;
    if (auto sound = ReadWaveFile(name + ".wav", true)) return sound;
    const struct {
        const char* extension;
        Decoder decode;
    } compressed[] = {{".mp3", DecodeMp3}, {".ogg", DecodeOgg}, {".au", ParseAu}};
    for (const auto& source : compressed) {
        const std::string path = name + source.extension;
        SoundDataPtr sound = DecodeFile(path, source.decode);
        if (!sound) continue;
        const WaveDependency dep{path, SourceFileTime(path)};
        // A cache that cannot be written is no problem: the sound is decoded again next time.
        platform::WriteFileAtomically(cache, BuildWave(*sound, &dep));
        return sound;
    }
    return nullptr;
}

SoundDataPtr LoadMusicSound(const std::string& rawName) {
    const std::string name = NormalizeSoundName(rawName);
    const std::string cache = CacheFileName(name);
    if (auto sound = ReadWaveFile(cache, false)) return sound;
    SoundDataPtr sound = DecodeFile(name + ".ogg", DecodeOgg);
    if (sound) platform::WriteFileAtomically(cache, BuildWave(*sound, nullptr));
    return sound;
}

} // namespace Kalder
