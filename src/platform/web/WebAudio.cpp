#include <emscripten.h>

#include <vector>

#include "platform/web/WebBackend.h"

namespace Kalder::platform {

namespace {

AudioSource* gSource = nullptr;
std::vector<int16_t> gBlock;

// A WebAudio context with a script node that pulls blocks from the game on the page's own thread.
// Browsers keep a context silent until the player has clicked or pressed a key on the page, so
// the first of those resumes it; a hidden page is suspended. Returns the context's rate, 0
// without WebAudio.
EM_JS(int, OpenContext, (int rate, int frames), {
    const Context = window.AudioContext || window.webkitAudioContext;
    if (!Context) return 0;
    let context;
    try {
        context = new Context({sampleRate: rate});
    } catch (e) {
        context = new Context();
    }
    const node = context.createScriptProcessor(frames, 0, 2);
    node.onaudioprocess = function(event) {
        const out = event.outputBuffer;
        const n = out.length;
        const left = out.getChannelData(0), right = out.getChannelData(1);
        const at = Module._orrin_audio_render(n);
        if (!at) {
            left.fill(0);
            right.fill(0);
            return;
        }
        const samples = new Int16Array(HEAPU8.buffer, at, n * 2);
        for (let i = 0; i < n; ++i) {
            left[i] = samples[2 * i] / 32768;
            right[i] = samples[2 * i + 1] / 32768;
        }
    };
    node.connect(context.destination);
    const resume = function() {
        if (context.state !== 'running') context.resume();
    };
    for (const kind of ['pointerdown', 'keydown', 'touchend'])
        window.addEventListener(kind, resume, {capture: true});
    // A hidden page gets no frames, so the songs would not be decoded ahead: it is quiet meanwhile.
    document.addEventListener('visibilitychange', function() {
        if (document.hidden)
            context.suspend();
        else if (navigator.userActivation === undefined || navigator.userActivation.hasBeenActive)
            context.resume();
    });
    Module.orrinAudio = context;
    return context.sampleRate | 0;
});

EM_JS(void, CloseContext, (), {
    if (Module.orrinAudio) Module.orrinAudio.close();
    Module.orrinAudio = null;
});

class WebAudioDevice final : public AudioDevice {
public:
    explicit WebAudioDevice(int rate) : rate_(rate) {}
    ~WebAudioDevice() override {
        CloseContext();
        gSource = nullptr;
    }
    int SampleRate() const override { return rate_; }

private:
    int rate_;
};

class WebAudioOutput final : public AudioOutput {
public:
    std::unique_ptr<AudioDevice> Open(AudioSource& source, std::string& error) override {
        gSource = &source;
        const int rate = OpenContext(kAudioDeviceRate, 2048);
        if (rate <= 0) {
            gSource = nullptr;
            error = "this browser has no WebAudio";
            return nullptr;
        }
        return std::make_unique<WebAudioDevice>(rate);
    }
};

} // namespace

std::unique_ptr<AudioOutput> CreateWebAudioOutput() { return std::make_unique<WebAudioOutput>(); }

} // namespace Kalder::platform

// The script node's pull: `frames` stereo frames of 16-bit samples, or null without a source.
extern "C" EMSCRIPTEN_KEEPALIVE const int16_t* orrin_audio_render(int frames) {
    using Kalder::platform::gBlock;
    if (!Kalder::platform::gSource || frames <= 0) return nullptr;
    gBlock.resize(size_t(frames) * 2);
    Kalder::platform::gSource->Render(gBlock.data(), frames);
    return gBlock.data();
}
