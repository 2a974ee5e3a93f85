// The browser build plays Ogg Vorbis, WAVE and AU only: MP3 and tracker modules need libmpg123 and
// libxmp, which it does not link, and no asset the game ships uses either. Files of those kinds
// are refused with a reason, as a damaged file would be.
#include "audio/ModuleStream.h"
#include "audio/Mp3Decoder.h"
#include "audio/SongDecoder.h"

namespace Kalder {

namespace {
constexpr const char* kNoMp3 = "MP3 is not played in this build";
constexpr const char* kNoModules = "tracker modules are not played in this build";
} // namespace

bool DecodeMp3(const uint8_t*, size_t, SoundData&, std::string& error) {
    error = kNoMp3;
    return false;
}

std::unique_ptr<SongDecoder> OpenMp3Song(std::vector<uint8_t>, std::string& error) {
    error = kNoMp3;
    return nullptr;
}

std::unique_ptr<ModuleStream> ModuleStream::Load(const std::string&, int, std::string& error) {
    error = kNoModules;
    return nullptr;
}

std::unique_ptr<ModuleStream> ModuleStream::FromMemory(const uint8_t*, size_t, int, std::string& error) {
    error = kNoModules;
    return nullptr;
}

// Never made: Load and FromMemory refuse every file.
ModuleStream::~ModuleStream() { context_ = nullptr; }

void ModuleStream::Restart(int) {
    pending_ = nullptr;
    pendingFrames_ = 0;
    loopBase_ = -1;
    ended_ = true;
}

void ModuleStream::JumpTo(int order) { Restart(order); }

bool ModuleStream::Mix(float*, int, float, float, bool) { return !ended_; }

} // namespace Kalder
