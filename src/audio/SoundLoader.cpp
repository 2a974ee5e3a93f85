#include "audio/SoundLoader.h"

#include <atomic>
#include <filesystem>
#include <optional>
#include <vector>

#include "audio/AuFile.h"
#include "audio/Mp3Decoder.h"
#include "audio/OggDecoder.h"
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

// A wave file and the sources it records, or null.
SoundDataPtr ReadWaveFile(const std::string& path, std::vector<WaveDependency>& deps) {
    auto bytes = ReadSoundFile(path);
    if (!bytes) return nullptr;
    auto sound = std::make_shared<SoundData>();
    std::string error;
    if (!ParseWave(bytes->data(), bytes->size(), *sound, deps, error)) {
        ReportSoundProblem(path, error);
        return nullptr;
    }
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

// What a cache must record to stand for the source `name` (relative to the source folder).
WaveDependency Describe(const SoundFolders& folders, const std::string& name) {
    const std::string path = folders.SourceOf(name);
    return {NormalizeSoundName(name), SourceFileTime(path), SourceFileSize(path)};
}

// The cached decode of `source`, when the cache records exactly that source as it is now.
SoundDataPtr ReadCache(const std::string& cache, const WaveDependency& source) {
    std::error_code ec;
    if (cache.empty() || !std::filesystem::exists(cache, ec)) return nullptr;
    std::vector<WaveDependency> deps;
    SoundDataPtr sound = ReadWaveFile(cache, deps);
    if (!sound || deps.size() != 1) return nullptr;
    const WaveDependency& d = deps[0];
    if (d.name != source.name || d.time != source.time || d.size != source.size || d.size == 0) return nullptr;
    return sound;
}

// Keeps the decode; a cache folder that cannot be written is said once a run, then left alone.
void WriteCache(const std::string& cache, const SoundData& sound, const WaveDependency& source) {
    static std::atomic<bool> reported{false};
    if (cache.empty()) return;
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(cache).parent_path(), ec);
    std::string why = ec ? ec.message() : std::string();
    if (!ec && platform::WriteFileAtomically(cache, BuildWave(sound, &source), &why)) return;
    if (!reported.exchange(true))
        ReportSoundProblem(cache, "cannot keep a decode cache (" + why + "); sounds are decoded at every start");
}

// `name` + `extension` decoded through its cache; null when that source is missing or unusable.
SoundDataPtr LoadThroughCache(const SoundFolders& folders, const std::string& name, const char* extension,
                              Decoder decode) {
    const std::string sourceName = NormalizeSoundName(name) + extension;
    const std::string path = folders.SourceOf(sourceName);
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) return nullptr;
    const WaveDependency source = Describe(folders, sourceName);
    const std::string cache = folders.CacheOf(name);
    if (SoundDataPtr cached = ReadCache(cache, source)) return cached;
    SoundDataPtr sound = DecodeFile(path, decode);
    if (sound) WriteCache(cache, *sound, source);
    return sound;
}

} // namespace

SoundDataPtr LoadEffectSound(const SoundFolders& folders, const std::string& name) {
    std::vector<WaveDependency> ignored;
    const std::string wave = folders.SourceOf(NormalizeSoundName(name) + ".wav");
    std::error_code ec;
    if (std::filesystem::exists(wave, ec))
        if (SoundDataPtr sound = ReadWaveFile(wave, ignored)) return sound;
    const struct {
        const char* extension;
        Decoder decode;
    } compressed[] = {{".mp3", DecodeMp3}, {".ogg", DecodeOgg}, {".au", ParseAu}};
    for (const auto& source : compressed)
        if (SoundDataPtr sound = LoadThroughCache(folders, name, source.extension, source.decode)) return sound;
    return nullptr;
}

} // namespace Kalder
