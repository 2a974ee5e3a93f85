#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "audio/Attenuation.h"
#include "audio/Mixer.h"

namespace Kalder {
namespace {

// A one-second mono 16-bit tone at `rate`.
std::shared_ptr<SoundData> Tone(int rate, double hz) {
    auto s = std::make_shared<SoundData>();
    s->rate = rate;
    s->channels = 1;
    s->bits = 16;
    for (int i = 0; i < rate; ++i) {
        const int16_t v = int16_t(8000 * std::sin(2 * M_PI * hz * i / rate));
        s->bytes.push_back(uint8_t(uint16_t(v)));
        s->bytes.push_back(uint8_t(uint16_t(v) >> 8));
    }
    return s;
}

// One second of 44.1 kHz stereo output with all 32 effect voices looping, in the device's
// 1024-frame blocks. `rate` 44100 is the game's own effects; other rates go through interpolation.
void MixVoices(benchmark::State& state, int rate) {
    Mixer mixer(44100);
    std::vector<std::shared_ptr<SoundData>> sounds;
    for (int v = 0; v < Mixer::kEffectVoices; ++v) {
        sounds.push_back(Tone(rate, 220.0 + 20 * v));
        VoiceRequest r;
        r.sound = sounds.back().get();
        r.looping = true;
        const StereoGain pan = PanToGains((v - 16) * 500);
        r.gainLeft = pan.left * 0.1f;
        r.gainRight = pan.right * 0.1f;
        mixer.Start(v, r);
    }
    std::vector<int16_t> out(1024 * 2);
    for (auto _ : state) {
        for (int done = 0; done < 44100; done += 1024) mixer.Render(out.data(), std::min(1024, 44100 - done));
        benchmark::DoNotOptimize(out.data());
    }
}

void BM_Mix32Voices(benchmark::State& state) { MixVoices(state, 44100); }
void BM_Mix32VoicesResampled(benchmark::State& state) { MixVoices(state, 22050); }

BENCHMARK(BM_Mix32Voices)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Mix32VoicesResampled)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace Kalder
