#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "audio/AudioFixtures.h"
#include "audio/MusicInterface.h"
#include "audio/SoundManager.h"
#include "audio/WaveFile.h"
#include "platform/AudioDevice.h"
#include "platform/Backend.h"

namespace Kalder {
namespace {

// SDL's disk driver writes what the device plays into a file: the whole path from the sound
// manager through the mixer to the device, on SDL's own audio thread.
TEST(AudioDeviceTest, DiskDriverCapturesWhatPlays) {
    test::ScratchDir dir;
    const std::string capture = dir / "out.raw";
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", capture.c_str(), 1);
    test::WriteBytes(dir / "tone.wav", BuildWave(test::Constant16(12000, 4410), nullptr));
    {
        // A headless run honours the driver the environment names.
        auto backend = platform::CreateBackend("null");
        auto sounds = CreateSoundManager(*backend->audio);
        auto music = CreateMusicInterface(*backend->audio);
        ASSERT_TRUE(sounds->Initialized());
        ASSERT_TRUE(sounds->LoadSound(0, dir / "tone"));
        EXPECT_TRUE(sounds->PlaySound(0, 0));
        // The driver writes at the pace of a real device: wait for a fifth of a second of output.
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        std::error_code ec;
        while (std::chrono::steady_clock::now() < end && std::filesystem::file_size(capture, ec) < 4 * 8820)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    const std::vector<uint8_t> raw = test::ReadBytes(capture);
    ASSERT_GE(raw.size(), 4u * 4410);
    int loud = 0;
    for (size_t i = 0; i + 1 < raw.size(); i += 2) loud += int16_t(raw[i] | raw[i + 1] << 8) == 12000;
    EXPECT_GE(loud, 2 * 4400);
}

// The main thread keeps starting, stopping and re-gaining voices while SDL's thread mixes them
// (run under the thread sanitiser to see the hand-over is clean).
TEST(AudioDeviceTest, ControlWhilePlaying) {
    test::ScratchDir dir;
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    test::WriteBytes(dir / "blip.wav", BuildWave(test::Constant16(500, 300), nullptr));
    const SoundFolders folders{dir.Path().string(), dir / "cache"};
    const std::string song = test::WriteSong(folders, "song", test::Constant16(700, 3000));
    auto backend = platform::CreateBackend("null");
    auto sounds = CreateSoundManager(*backend->audio, folders);
    auto music = CreateMusicInterface(*backend->audio, folders);
    ASSERT_TRUE(sounds->LoadSound(0, "blip"));
    ASSERT_TRUE(music->LoadSample(0, song, true));
    music->PlayMusic(0, 0, false);
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(300);
    for (int i = 0; std::chrono::steady_clock::now() < end; ++i) {
        sounds->PlaySound(0, (i % 21 - 10) * 1000);
        sounds->SetVolume((i % 10) / 10.0);
        if (i % 7 == 0) music->FadeOut(0, i % 2 == 0, 0.05);
        if (i % 11 == 0) music->FadeIn(0, -1, 0.05, false);
        music->Update();
        if (i % 50 == 0) sounds->ReleaseChannels();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    sounds->ReleaseSounds();
}

// A stack overflow while mixing must reach the crash report, so SDL's audio thread needs an
// alternate signal stack of its own.
TEST(AudioDeviceTest, TheAudioThreadHasAnAlternateSignalStack) {
    struct Probe final : platform::AudioSource {
        std::atomic<int> calls{0};
        std::atomic<bool> onAltStack{false};
        void Render(int16_t* out, int frames) override {
            std::fill(out, out + frames * 2, int16_t(0));
            stack_t current{};
            if (sigaltstack(nullptr, &current) == 0 && !(current.ss_flags & SS_DISABLE)) onAltStack = true;
            ++calls;
        }
    } probe;
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::string error;
    auto device = platform::CreateBackend("sdl")->audio->Open(probe, error);
    ASSERT_TRUE(device) << error;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < end && probe.calls < 2)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    device.reset();
    ASSERT_GE(probe.calls, 2);
    EXPECT_TRUE(probe.onAltStack);
}

TEST(AudioDeviceTest, NoDeviceGivesOneLineAndASilentManager) {
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    testing::internal::CaptureStderr();
    auto backend = platform::CreateBackend("sdl");
    auto sounds = CreateSoundManager(*backend->audio);
    auto music = CreateMusicInterface(*backend->audio);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(sounds->Initialized());
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
}

} // namespace
} // namespace Kalder
