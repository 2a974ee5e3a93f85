/*
 * Drives the mixer sound manager against an offline 44100 Hz engine. Each fixture test writes a
 * WAV built from sample data into a scratch directory and loads it under an id. It then plays
 * instances and renders interleaved stereo 16-bit frames on demand, so every checked value is
 * exact mixer output. Play takes a loop flag, then an auto-release flag. The last test builds a
 * manager on the null backend instead, where loading and playing fail.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "audio/Attenuation.h"
#include "audio/AudioEngine.h"
#include "audio/AudioFixtures.h"
#include "audio/MixerSoundManager.h"
#include "audio/WaveFile.h"

namespace Kalder {
namespace {

using test::Constant16;
using test::Pcm16;
using test::ScratchDir;

class SoundManagerTest : public ::testing::Test {
protected:
    // The WAV is written as name.wav, but LoadSound gets the bare name; a failed load ends the
    // test at once.
    void Load(int id, const SoundData& sound) {
        const std::string name = dir / ("s" + std::to_string(id));
        test::WriteBytes(name + ".wav", BuildWave(sound, nullptr));
        ASSERT_TRUE(manager.LoadSound(id, name));
    }
    // Two samples per frame, left then right, so out[2*i] is frame i's left channel.
    std::vector<int16_t> Render(int frames) {
        std::vector<int16_t> out(size_t(frames) * 2);
        engine->GetMixer()->Render(out.data(), frames);
        return out;
    }

    ScratchDir dir;
    std::shared_ptr<AudioEngine> engine = AudioEngine::Offline(44100);
    // Declared after engine, so it is built from the engine already created; members initialise in
    // declaration order.
    MixerSoundManager manager{engine};
};

TEST(AttenuationTest, VolumesBecomeHundredthsOfDecibels) {
    const struct {
        double volume;
        int attenuation;
    } cases[] = {{1.0, 0}, {0.85, -146}, {0.5, -605}, {0.1, -1682}, {0.05, -1956}, {0.04, -10000}, {0.0, -10000}};
    // 0.05 still maps to -1956, but 0.04 drops straight to -10000, the same as volume 0.
    for (const auto& c : cases) EXPECT_EQ(VolumeToAttenuation(c.volume), c.attenuation) << c.volume;
    // The gain is 10^(attenuation/2000), so -2000 gives 0.1, while -10000 gives exactly 0 rather
    // than 10^-5.
    EXPECT_FLOAT_EQ(AttenuationToGain(-2000), 0.1f);
    EXPECT_EQ(AttenuationToGain(-10000), 0.0f);
}

TEST_F(SoundManagerTest, InstanceGainIsTheAttenuationOfBothVolumesWithPan) {
    Load(0, Constant16(10000, 64));
    const struct {
        double volume, managerVolume;
        // Pan -2000 keeps left at 10000 and takes right to 10000 × 0.1 = 1000; a positive pan
        // turns the left side down instead.
        int pan;
        int left, right;
    } cases[] = {
        {1.0, 1.0, 0, 10000, 10000},
        {0.5, 1.0, 0, 4983, 4983},     // -605: 10^(-0.3025)
        {1.0, 0.5, 0, 4983, 4983},
        {1.0, 1.0, -2000, 10000, 1000},
        {1.0, 1.0, 10000, 0, 10000},
        {0.04, 1.0, 0, 0, 0},          // below -2000: silence
        {0.2, 0.2, 0, 0, 0},           // the product counts: 0.04
    };
    for (const auto& c : cases) {
        manager.SetVolume(c.managerVolume);
        SoundInstance* instance = manager.GetSoundInstance(0);
        ASSERT_NE(instance, nullptr);
        instance->SetVolume(c.volume);
        instance->SetPan(c.pan);
        ASSERT_TRUE(instance->Play(true, false));
        auto out = Render(8);
        EXPECT_NEAR(out[0], c.left, 1) << c.volume << " " << c.managerVolume << " " << c.pan;
        EXPECT_NEAR(out[1], c.right, 1) << c.volume << " " << c.managerVolume << " " << c.pan;
        // Released so that every case takes a fresh instance with its own volume and pan.
        instance->Release();
    }
}

TEST_F(SoundManagerTest, ManagerVolumeReachesPlayingInstancesAtOnce) {
    Load(0, Constant16(8000, 64));
    manager.GetSoundInstance(0)->Play(true, false);
    EXPECT_EQ(Render(4)[0], 8000);
    // The change reaches the instance that is already playing in the very next block, without
    // restarting it.
    manager.SetVolume(0);
    EXPECT_EQ(Render(4)[0], 0);
    manager.SetVolume(1);
    EXPECT_EQ(Render(4)[0], 8000);
}

TEST_F(SoundManagerTest, ThirtyTwoInstancesAtMost) {
    Load(3, Constant16(100, 64));
    std::vector<SoundInstance*> playing;
    for (int i = 0; i < 32; ++i) {
        SoundInstance* instance = manager.GetSoundInstance(3);
        ASSERT_NE(instance, nullptr) << i;
        // Looping with auto-release never ends, so the Render below frees no slot.
        instance->Play(true, true);
        playing.push_back(instance);
    }
    Render(256);
    EXPECT_EQ(manager.GetSoundInstance(3), nullptr);
    EXPECT_FALSE(manager.PlaySound(3));
    playing[17]->Release();
    EXPECT_NE(manager.GetSoundInstance(3), nullptr);
}

TEST_F(SoundManagerTest, FinishedAutoReleaseInstancesGiveTheirSlotsBack) {
    Load(1, Constant16(100, 10));
    for (int i = 0; i < 32; ++i) ASSERT_TRUE(manager.PlaySound(1, 0));
    // A 10-frame sound only counts as finished once mixing has passed it, so all 32 slots are
    // still taken.
    EXPECT_FALSE(manager.PlaySound(1)) << "not finished before any output was mixed";
    Render(64);
    for (int i = 0; i < 32; ++i) EXPECT_TRUE(manager.PlaySound(1)) << i;

    // Stopped by hand, an instance no longer releases itself; played without auto-release neither.
    manager.ReleaseChannels();
    // The ReleaseChannels call above frees the 32 sounds just started, which held every slot;
    // without it no instance could be got here.
    SoundInstance* stopped = manager.GetSoundInstance(1);
    stopped->Play(false, true);
    stopped->Stop();
    SoundInstance* kept = manager.GetSoundInstance(1);
    kept->Play(false, false);
    Render(64);
    // After 64 frames neither is released: one was stopped by hand, and the other ended without
    // auto-release.
    EXPECT_FALSE(stopped->IsReleased());
    EXPECT_FALSE(kept->IsReleased());
    EXPECT_FALSE(kept->IsPlaying());
}

TEST_F(SoundManagerTest, PlaysFromTheStartAndLoopsWhole) {
    std::vector<int16_t> ramp;
    for (int i = 0; i < 100; ++i) ramp.push_back(int16_t(i * 100));
    Load(0, Pcm16(ramp));
    SoundInstance* instance = manager.GetSoundInstance(0);
    instance->Play(true, false);
    auto out = Render(250);
    // Looping wraps the whole sound, e.g. frame 150 reads ramp[50] = 5000.
    for (int i = 0; i < 250; ++i) ASSERT_EQ(out[size_t(i) * 2], ramp[size_t(i % 100)]) << i;
    instance->Stop();
    instance->Play(false, false);
    out = Render(120);
    EXPECT_EQ(out[0], 0);
    EXPECT_EQ(out[99 * 2], 9900);
    EXPECT_EQ(out[100 * 2], 0) << "played once, then silence";
    EXPECT_FALSE(instance->IsPlaying());
}

TEST_F(SoundManagerTest, OtherRatesAreInterpolatedAndEightBitStereoIsRead) {
    // A 22050 Hz source is stretched to 44100 Hz by linear interpolation, so output frame 1 lies
    // halfway between 0 and 1000, giving 500.
    Load(0, Pcm16({0, 1000, 2000, 3000}, 22050));
    manager.PlaySound(0);
    auto out = Render(6);
    const int16_t expected[] = {0, 500, 1000, 1500, 2000, 2500};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(out[size_t(i) * 2], expected[i]) << i;

    SoundData stereo8;
    stereo8.channels = 2;
    stereo8.bits = 8;
    stereo8.rate = 44100;
    // 8-bit samples are unsigned around 128 and scaled by 256: 192 gives (192 - 128) × 256 = 16384
    // on the left, and 64 gives -16384 on the right.
    stereo8.bytes = {192, 64, 192, 64};
    Load(1, stereo8);
    // Frees the first sound's instance so it adds nothing to the stereo check.
    manager.ReleaseChannels();
    manager.PlaySound(1);
    out = Render(2);
    EXPECT_EQ(out[0], 16384);
    EXPECT_EQ(out[1], -16384);
}

TEST_F(SoundManagerTest, RefusesIdsOutsideTheTable) {
    EXPECT_FALSE(manager.LoadSound(256, dir / "none"));
    EXPECT_FALSE(manager.LoadSound(-1, dir / "none"));
    EXPECT_FALSE(manager.LoadSound(5, dir / "missing"));
    EXPECT_EQ(manager.GetSoundInstance(5), nullptr);
    EXPECT_EQ(manager.GetSoundInstance(300), nullptr);
}

TEST_F(SoundManagerTest, SoundsReleasedWhilePlayingStayAudible) {
    Load(0, Constant16(3000, 64));
    manager.GetSoundInstance(0)->Play(true, false);
    // The loaded data is dropped, yet the playing instance keeps sounding; only new instances are
    // refused.
    manager.ReleaseSounds();
    EXPECT_EQ(Render(4)[0], 3000);
    EXPECT_EQ(manager.GetSoundInstance(0), nullptr);
}

TEST(SoundManagerWithoutDevice, HeadlessWithoutDriverLoadsAndPlaysNothing) {
    // Removes the variable so the environment chooses no driver and the manager has no device.
    unsetenv("SDL_AUDIODRIVER");
    ScratchDir dir;
    test::WriteBytes(dir / "beep.wav", BuildWave(Constant16(1, 8), nullptr));
    auto manager = CreateSoundManager(*platform::CreateBackend("null")->audio);
    EXPECT_FALSE(manager->Initialized());
    EXPECT_FALSE(manager->LoadSound(0, dir / "beep"));
    EXPECT_EQ(manager->GetSoundInstance(0), nullptr);
    EXPECT_FALSE(manager->PlaySound(0, 500));
    manager->SetVolume(0.5);
    // Manager volume and master volume are separate: SetVolume(0.5) leaves the master volume at
    // 1.0.
    EXPECT_EQ(manager->GetMasterVolume(), 1.0);
    manager->SetMasterVolume(0.2);
}

} // namespace
} // namespace Kalder
