#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "audio/AudioFixtures.h"
#include "audio/Mixer.h"
#include "audio/SoftLimiter.h"

namespace Kalder {
namespace {

// Data a voice has played stays alive until the audio side has begun a later block, and is freed
// by the main thread after that.
TEST(MixerTest, RetiredSoundLivesUntilTheNextBlock) {
    Mixer mixer(44100);
    auto sound = std::make_shared<SoundData>(test::Constant16(1000, 100));
    std::weak_ptr<SoundData> watch = sound;
    VoiceRequest request;
    request.sound = sound.get();
    request.looping = true;
    mixer.Start(4, request);
    int16_t out[2 * 16];
    mixer.Render(out, 16);
    EXPECT_EQ(out[0], 1000);

    mixer.Submit(4, VoiceRequest{});
    mixer.Retire(std::move(sound));
    EXPECT_FALSE(watch.expired()) << "the audio side may still be mixing it";
    mixer.Render(out, 16);
    EXPECT_EQ(out[0], 0);
    mixer.Submit(4, VoiceRequest{});  // any later main-thread call collects it
    EXPECT_TRUE(watch.expired());
}

// Two voices summed past full scale are bent back inside 16 bits with their sign, never
// wrapped around to the other side.
TEST(MixerTest, LoudVoicesAreLimitedInsteadOfWrapping) {
    Mixer mixer(44100);
    SoundData loud = test::Constant16(30000, 8);
    for (int v = 0; v < 2; ++v) {
        VoiceRequest request;
        request.sound = &loud;
        request.gainLeft = 1.0f;
        request.gainRight = -1.0f;
        mixer.Start(v, request);
    }
    int16_t out[2];
    mixer.Render(out, 1);
    EXPECT_GT(out[0], 30000);
    EXPECT_LT(out[0], 32767);
    EXPECT_LT(out[1], -30000);
    EXPECT_GT(out[1], -32767);
}

// The loudest moment the game can make: a pair with a combo starts select, pop and a chime in
// the same update, their sines all at phase 0, over music near full scale, every volume at 1.0.
// Here four full-scale tones in phase, a sum of +12 dBFS: it stays below full scale, yet loud.
TEST(MixerTest, StackedEffectsOverMusicStayBelowFullScale) {
    Mixer mixer(44100);
    std::vector<int16_t> tone(44100 / 2);
    for (size_t i = 0; i < tone.size(); ++i) tone[i] = int16_t(32000 * std::sin(2 * M_PI * 1000 * double(i) / 44100));
    SoundData sound = test::Pcm16(tone);
    for (int v : {0, 1, 2, Mixer::kFirstMusicVoice}) {
        VoiceRequest request;
        request.sound = &sound;
        mixer.Start(v, request);
    }
    std::vector<int16_t> out(tone.size() * 2);
    mixer.Render(out.data(), int(tone.size()));
    int loudest = 0;
    for (int16_t x : out) loudest = std::max(loudest, std::abs(int(x)));
    EXPECT_LT(loudest, 32767);
    EXPECT_GT(loudest, 23000) << "limited to about -3 dBFS, not squashed";
    // After the first 10 ms the gain, not the knee, holds the peaks near -3 dBFS.
    int later = 0;
    for (size_t i = 2 * 441; i < out.size(); ++i) later = std::max(later, std::abs(int(out[i])));
    EXPECT_LT(later, 24600);
}

// Below -3 dBFS the limiter is not there: a quiet sound passes to the bit, and after a loud
// moment the gain comes back to exactly 1 within a fraction of a second.
TEST(MixerTest, QuietMixPassesUnchangedAndRecoversAfterALoudMoment) {
    Mixer mixer(44100);
    std::vector<int16_t> values(44100, 20000);
    for (size_t i = 0; i < 4410; ++i) values[i] = 30000;  // 100 ms loud with the second voice
    for (size_t i = 4410; i < values.size(); ++i) values[i] = int16_t(i % 2 ? 20000 : -20000);
    SoundData first = test::Pcm16(values);
    SoundData burst = test::Constant16(30000, 4410);
    VoiceRequest request;
    request.sound = &first;
    mixer.Start(0, request);
    request.sound = &burst;
    mixer.Start(1, request);
    std::vector<int16_t> out(values.size() * 2);
    mixer.Render(out.data(), int(values.size()));
    EXPECT_LT(out[2 * 4000], 24000) << "the burst is held down";
    EXPECT_LT(std::abs(out[2 * 4500]), 20000) << "still recovering just after it";
    for (size_t i = 4410 + 44100 * 7 / 10; i < values.size(); ++i) {
        ASSERT_EQ(out[i * 2], values[i]) << "frame " << i;
        ASSERT_EQ(out[i * 2 + 1], values[i]) << "frame " << i;
    }
}

// The mixer limits a block at a time, skipping the work on quiet blocks: whatever the block size,
// the samples and the gain must come out exactly as frame by frame, through bursts, a lone peak
// on a block's edge, the threshold itself and the slow recovery after.
TEST(MixerTest, TheLimiterByBlocksMatchesItFrameByFrame) {
    std::vector<float> signal(44100 * 2);
    for (size_t i = 0; i < signal.size(); ++i)
        signal[i] = float(15000 * std::sin(double(i) * 0.01) + (i % 7) * 300.0);
    for (size_t i = 2000; i < 2200; ++i) signal[i] *= 2.7f;  // a burst
    signal[2 * 2560 + 1] = -40000.0f;                         // a lone peak where a block starts
    signal[2 * 9000] = SoftLimiter::kThreshold;               // the threshold, not above it
    for (size_t i = 2 * 30000; i < 2 * 30100; ++i) signal[i] = 36000.0f;
    for (int block : {1, 7, 256, 1024}) {
        SoftLimiter byFrame(44100), byBlock(44100);
        std::vector<float> expected = signal, got = signal;
        for (size_t i = 0; i < expected.size(); i += 2) byFrame.Process(expected[i], expected[i + 1]);
        for (int at = 0; at < int(got.size() / 2); at += block)
            byBlock.Process(got.data() + size_t(at) * 2, std::min(block, int(got.size() / 2) - at));
        EXPECT_EQ(got, expected) << "blocks of " << block;
        EXPECT_EQ(byBlock.Gain(), byFrame.Gain());
    }
}

} // namespace
} // namespace Kalder
