#include <gtest/gtest.h>

#include "audio/AudioFixtures.h"
#include "audio/Mixer.h"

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

TEST(MixerTest, LoudVoicesClipInsteadOfWrapping) {
    Mixer mixer(44100);
    SoundData loud = test::Constant16(30000, 8);
    for (int v = 0; v < 2; ++v) {
        VoiceRequest request;
        request.sound = &loud;
        request.gainLeft = 1.0f;
        request.gainRight = -1.0f;
        mixer.Start(v, request);
    }
    VoiceRequest negative;
    negative.sound = &loud;
    negative.gainLeft = 0.0f;
    negative.gainRight = -1.0f;
    mixer.Start(2, negative);
    int16_t out[2];
    mixer.Render(out, 1);
    EXPECT_EQ(out[0], 32767);
    EXPECT_EQ(out[1], -32768);
}

} // namespace
} // namespace Kalder
