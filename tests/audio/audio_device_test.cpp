#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "audio/AudioFixtures.h"
#include "audio/MusicInterface.h"
#include "audio/SoundManager.h"
#include "audio/WaveFile.h"

namespace Kalder {
namespace {

// SDL's disk driver writes what the device plays into a file: the whole path from the sound
// manager through the mixer to the device, on SDL's own audio thread.
TEST(AudioDeviceTest, DiskDriverCapturesWhatPlays) {
    test::ScratchDir dir;
    const std::string capture = dir / "out.raw";
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", capture.c_str(), 1);
    setenv("SDL_DISKAUDIODELAY", "0", 1);
    test::WriteBytes(dir / "tone.wav", BuildWave(test::Constant16(12000, 4410), nullptr));
    {
        auto sounds = CreateSoundManager(true);
        auto music = CreateMusicInterface(true);
        ASSERT_TRUE(sounds->Initialized());
        ASSERT_TRUE(sounds->LoadSound(0, dir / "tone"));
        EXPECT_TRUE(sounds->PlaySound(0, 0));
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
    }
    const std::vector<uint8_t> raw = test::ReadBytes(capture);
    ASSERT_GE(raw.size(), 4u * 4410);
    int loud = 0;
    for (size_t i = 0; i + 1 < raw.size(); i += 2) loud += int16_t(raw[i] | raw[i + 1] << 8) == 12000;
    EXPECT_GE(loud, 2 * 4400);
}

TEST(AudioDeviceTest, NoDeviceGivesOneLineAndASilentManager) {
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    testing::internal::CaptureStderr();
    auto sounds = CreateSoundManager(false);
    auto music = CreateMusicInterface(false);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(sounds->Initialized());
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
}

} // namespace
} // namespace Kalder
