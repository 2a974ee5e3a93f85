#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "audio/SoundData.h"
#include "audio/SoundFiles.h"

namespace Kalder::test {

// A fresh folder under the system's temporary folder, removed afterwards.
class ScratchDir {
public:
    ScratchDir();
    ~ScratchDir();
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    std::string operator/(const std::string& name) const { return (path_ / name).string(); }

private:
    std::filesystem::path path_;
};

// A 16-bit mono sound whose frames hold the given values.
SoundData Pcm16(const std::vector<int16_t>& values, int rate = 44100, int channels = 1);
// A constant 16-bit mono sound.
SoundData Constant16(int16_t value, size_t frames, int rate = 44100);

void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes);
std::vector<uint8_t> ReadBytes(const std::string& path);

// Song `name` as a .wav in the source folder, so its frames play exactly as given. Returns the name.
std::string WriteSong(const SoundFolders& folders, const std::string& name, const SoundData& sound);

// An Ogg Vorbis stream of a sine tone, encoded with libvorbisenc (fixed serial, so repeatable).
std::vector<uint8_t> EncodeOggTone(int channels, int rate, int frames, double hz);

// A ".snd" image with the given header fields and payload.
std::vector<uint8_t> MakeAu(uint32_t encoding, uint32_t rate, uint32_t channels, const std::vector<uint8_t>& payload,
                            uint32_t declaredSize = 0xFFFFFFFE);

// A one-pattern ProTracker module with a looped square-wave sample struck on row 0; it ends after
// `rows` rows at speed 1.
std::vector<uint8_t> MakeTinyMod(int rows);

} // namespace Kalder::test
