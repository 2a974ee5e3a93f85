#include "platform/sdl/SdlBackend.h"

#include <SDL.h>
#include <cstdlib>
#include <cstring>

#include "platform/CrashHandler.h"

#ifdef ORRIN_HAVE_ALSA
#include <alsa/asoundlib.h>
#endif

namespace Kalder::platform {
namespace {

#ifdef ORRIN_HAVE_ALSA
// alsa-lib reports every probe it fails on a machine without a card; we say it once ourselves.
void QuietAlsa(const char*, int, const char*, int, const char*, ...) {}
#endif

class SdlAudioDevice final : public AudioDevice {
public:
    SdlAudioDevice(SDL_AudioDeviceID id, int rate) : id_(id), rate_(rate) {}
    ~SdlAudioDevice() override {
        SDL_CloseAudioDevice(id_);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    int SampleRate() const override { return rate_; }

private:
    SDL_AudioDeviceID id_;
    int rate_;
};

void Pull(void* userdata, Uint8* stream, int len) {
    // SDL starts the audio thread, so it gets its alternate signal stack here, once: a stack
    // overflow while mixing is then reported like one anywhere else.
    thread_local CrashStackGuard signalStack;
    auto* source = static_cast<AudioSource*>(userdata);
    source->Render(reinterpret_cast<int16_t*>(stream), len / 4);
}

} // namespace

bool SdlAudioDriverRequested() {
    const char* driver = std::getenv("SDL_AUDIODRIVER");
    return driver != nullptr && driver[0] != '\0';
}

namespace {

std::unique_ptr<AudioDevice> OpenAudioDevice(AudioSource& source, std::string& error) {
#ifdef ORRIN_HAVE_ALSA
    snd_lib_error_set_handler(QuietAlsa);
#endif
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = SDL_GetError();
        return nullptr;
    }
    SDL_AudioSpec want;
    std::memset(&want, 0, sizeof want);
    want.freq = kAudioDeviceRate;
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = Pull;
    want.userdata = &source;
    SDL_AudioSpec have;
    // No changes allowed: SDL converts to whatever the hardware wants, the mixer keeps one format.
    SDL_AudioDeviceID id = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (id == 0) {
        error = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    SDL_PauseAudioDevice(id, 0);
    return std::make_unique<SdlAudioDevice>(id, have.freq);
}

class SdlAudioOutput final : public AudioOutput {
public:
    std::unique_ptr<AudioDevice> Open(AudioSource& source, std::string& error) override {
        return OpenAudioDevice(source, error);
    }
};

} // namespace

std::unique_ptr<AudioOutput> CreateSdlAudioOutput() { return std::make_unique<SdlAudioOutput>(); }

} // namespace Kalder::platform
