/*
 * Tests MixerMusicInterface on an offline AudioEngine whose mixer the tests render by hand, with
 * no device thread. Songs are written into a scratch source folder as .wav, .ogg or .mod files and
 * loaded under integer ids. Tests then play, fade, pause and stop them and compare the rendered
 * samples exactly. Update moves fades one step per call. Streamed songs need DecodeAhead between
 * renders, which RenderAhead does. Level reads one frame's left sample, so each call also moves
 * playback on by one frame.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "audio/AudioEngine.h"
#include "audio/AudioFixtures.h"
#include "audio/MixerMusicInterface.h"
#include "audio/ModuleStream.h"
#include "audio/OggDecoder.h"
#include "audio/WaveFile.h"
#include "platform/HostileFiles.h"

namespace Kalder {
namespace {

using test::Constant16;
using test::Pcm16;
using test::ScratchDir;

class MusicTest : public ::testing::Test {
protected:
    // A song given as a .wav, so its frames play exactly as given.
    std::string Song(const std::string& name, const SoundData& sound) {
        return test::WriteSong(folders, name, sound);
    }
    // Output is interleaved stereo, so frame i's left sample is at index 2*i, the one the tests
    // read.
    std::vector<int16_t> Render(int frames) {
        std::vector<int16_t> out(size_t(frames) * 2);
        engine->GetMixer()->Render(out.data(), frames);
        return out;
    }
    int16_t Level() { return Render(1)[0]; }
    // Renders as the device would, with the decoder keeping up however fast the test runs.
    std::vector<int16_t> RenderAhead(int frames) {
        std::vector<int16_t> out(size_t(frames) * 2);
        // A decode before every 4096-frame chunk keeps streamed songs ahead of the mixer, which
        // the zero-underrun check relies on.
        for (int done = 0; done < frames; done += 4096) {
            music.DecodeAhead();
            engine->GetMixer()->Render(out.data() + size_t(done) * 2, std::min(4096, frames - done));
        }
        return out;
    }
    void Updates(int n) {
        for (int i = 0; i < n; ++i) music.Update();
    }

    // Members are built top to bottom, so the scratch folder exists before folders names paths
    // inside it, and engine exists before music takes it.
    ScratchDir dir;
    SoundFolders folders{dir / "music", dir / "cache"};
    std::shared_ptr<AudioEngine> engine = AudioEngine::Offline(44100);
    MixerMusicInterface music{engine, folders};
};

TEST_F(MusicTest, IntroPlaysOnceThenTheLoopRepeats) {
    const std::string intro = Song("intro", Pcm16({1, 2, 3, 4}));
    const std::string loop = Song("loop", Pcm16({10, 20, 30}));
    ASSERT_TRUE(music.LoadSampleWithIntro(0, intro, loop, true));
    ASSERT_TRUE(music.LoadSampleWithIntro(1, intro, loop, false));
    music.PlayMusic(0, 0, false);
    auto out = Render(13);
    // Intro frames 1 to 4 play once, then the three loop frames repeat.
    const int16_t expected[] = {1, 2, 3, 4, 10, 20, 30, 10, 20, 30, 10, 20, 30};
    for (int i = 0; i < 13; ++i) EXPECT_EQ(out[size_t(i) * 2], expected[i]) << i;

    music.StopMusic(0);
    music.PlayMusic(1, 0, false);  // without repeats: intro and loop once
    // Intro plus loop is seven frames: frame 6 is the loop's last value, frame 7 is silence, and
    // by then the song counts as stopped.
    out = Render(9);
    EXPECT_EQ(out[6 * 2], 30);
    EXPECT_EQ(out[7 * 2], 0);
    EXPECT_FALSE(music.IsPlaying(1));
}

TEST_F(MusicTest, IntroAndLoopMustShareTheirFormat) {
    const std::string intro = Song("intro", Pcm16({1, 2}, 44100));
    // Rates of 44100 and 22050 differ, so the pair is refused; a missing loop file is refused too.
    const std::string loop = Song("loop", Pcm16({1, 2}, 22050));
    EXPECT_FALSE(music.LoadSampleWithIntro(0, intro, loop, true));
    EXPECT_FALSE(music.LoadSampleWithIntro(0, intro, "missing", true));
    music.PlayMusic(0, 0, false);  // unknown ids do nothing
    EXPECT_FALSE(music.IsPlaying(0));
}

TEST_F(MusicTest, FadesStepOncePerUpdate) {
    ASSERT_TRUE(music.LoadSample(2, Song("gameover", Constant16(10000, 64)), true));
    music.FadeIn(2, -1, 0.004, false);
    EXPECT_EQ(Level(), 0) << "a song that was never played rises from silence";
    // At 0.004 per step, 125 updates reach 0.5, which is half of 10000.
    Updates(125);
    EXPECT_NEAR(Level(), 5000, 100);
    // 251 steps in all would make 1.004, yet the song volume reads exactly 1.0, so the fade is
    // capped.
    Updates(126);
    EXPECT_EQ(music.SongVolume(2), 1.0);
    EXPECT_EQ(Level(), 10000);

    music.FadeOut(2, true, 0.004);
    // 249 steps down leave about 0.004, still playing; two more take it below zero and the song
    // stops.
    Updates(249);
    EXPECT_TRUE(music.IsPlaying(2));
    Updates(2);
    EXPECT_FALSE(music.IsPlaying(2)) << "stopped once below silence";
    EXPECT_EQ(Level(), 0);

    music.PlayMusic(2, 0, false);
    music.FadeOut(2, false, 0.01);
    // 150 steps of 0.01 pass zero long before the end.
    Updates(150);
    EXPECT_TRUE(music.IsPlaying(2)) << "faded without stopping: plays on silently";
    EXPECT_EQ(Level(), 0);
}

TEST_F(MusicTest, FadeInOnAPlayingSongDoesNotRestartIt) {
    std::vector<int16_t> ramp;
    for (int i = 0; i < 1000; ++i) ramp.push_back(int16_t(i));
    ASSERT_TRUE(music.LoadSample(1, Song("menu", Pcm16(ramp)), true));
    music.PlayMusic(1, 0, false);
    Render(100);
    music.FadeIn(1, -1, 0.002, false);
    // The ramp's value equals its frame number, so reading 100 after 100 rendered frames shows
    // that neither the place nor the level was reset.
    EXPECT_EQ(Level(), 100);
}

TEST_F(MusicTest, VolumeProductIsAppliedInWholePercent) {
    ASSERT_TRUE(music.LoadSample(0, Song("main", Constant16(10000, 64)), true));
    music.PlayMusic(0, 0, false);
    music.SetVolume(0.857);
    // 0.857 is cut to 85 whole percent, which gives 8500.
    EXPECT_EQ(Level(), 8500);
    music.SetSongVolume(0, 0.5);
    EXPECT_EQ(Level(), 4200);  // (int)(0.4285 * 100)
    music.SetVolume(0);
    EXPECT_EQ(Level(), 0);
    music.FadeIn(0, -1, 0.1, false);
    // The fade goes on from the song volume of 0.5; one 0.1 step makes 0.6, heard as 6000 once the
    // master volume is back at 1.
    Updates(1);
    EXPECT_EQ(Level(), 0) << "each fade step applies the new product";
    music.SetVolume(1);
    EXPECT_EQ(Level(), 6000);
}

TEST_F(MusicTest, PauseKeepsThePlace) {
    std::vector<int16_t> ramp;
    for (int i = 0; i < 1000; ++i) ramp.push_back(int16_t(i));
    ASSERT_TRUE(music.LoadSample(1, Song("menu", Pcm16(ramp)), true));
    music.PlayMusic(1, 0, false);
    Render(10);
    music.PauseMusic(1);
    // The paused render does not advance: after resuming, the next frame is 10, the one after the
    // ten already rendered.
    EXPECT_EQ(Level(), 0);
    EXPECT_TRUE(music.IsPlaying(1));
    music.ResumeMusic(1);
    EXPECT_EQ(Level(), 10);
    music.StopAllMusic();
    EXPECT_FALSE(music.IsPlaying(1));
}

TEST_F(MusicTest, FirstSongUnderAnIdStays) {
    ASSERT_TRUE(music.LoadSample(0, Song("a", Constant16(100, 8)), true));
    // The second load reports success but id 0 keeps song a.
    EXPECT_TRUE(music.LoadSample(0, Song("b", Constant16(200, 8)), true));
    music.PlayMusic(0, 0, false);
    EXPECT_EQ(Level(), 100);
}

TEST_F(MusicTest, OnlyPlayingSongsHoldTheirStreams) {
    ASSERT_TRUE(music.LoadSample(0, Song("menu", Constant16(100, 64)), true));
    ASSERT_TRUE(music.LoadSampleWithIntro(1, Song("intro", Constant16(200, 8)), Song("loop", Constant16(300, 8)), true));
    ASSERT_TRUE(music.LoadSample(2, Song("gameover", Constant16(400, 8)), false));
    music.PlayMusic(0, 0, false);
    EXPECT_TRUE(music.IsResident(0));
    EXPECT_FALSE(music.IsResident(1)) << "songs that are not playing let go when another starts";
    EXPECT_FALSE(music.IsResident(2));

    music.FadeOut(0, true, 0.5);
    music.FadeIn(1, -1, 0.5, false);
    EXPECT_TRUE(music.IsResident(0)) << "still fading out";
    // Steps of 0.5 bring song 0 to silence within three updates, which stops and releases it.
    Updates(3);
    EXPECT_FALSE(music.IsResident(0)) << "stopped when faded";
    // The intro is eight frames, so frame 8 is the loop's first, read back from its file.
    EXPECT_EQ(Render(9)[8 * 2], 300) << "the intro and loop came back from their files";

    music.StopMusic(1);
    music.PlayMusic(2, 0, false);
    // Song 2 does not repeat and lasts eight frames, so 20 frames run it out.
    Render(20);
    EXPECT_FALSE(music.IsPlaying(2));
    music.PlayMusic(0, 0, false);
    EXPECT_FALSE(music.IsResident(2)) << "a song that ran out lets go too";
    EXPECT_EQ(Level(), 100);

    music.StopAllMusic();
    // Streams are reopened from the source file on each play, so with the file deleted the next
    // play stays silent.
    std::filesystem::remove(folders.SourceOf("menu.wav"));
    music.PlayMusic(0, 0, false);  // its file is gone: it stays silent
    EXPECT_FALSE(music.IsPlaying(0));
    EXPECT_EQ(Level(), 0);
}

// What plays is what the .ogg decodes to, round after round and from the start again when played
// again; nothing decoded is written, the whole decode an earlier version kept goes, and a file
// changed since loading plays as it is now.
TEST_F(MusicTest, SongsStreamFromTheirOggAndKeepNoDecodedCopy) {
    auto decode = [](const std::vector<uint8_t>& ogg) {
        SoundData whole;
        std::string error;
        EXPECT_TRUE(DecodeOgg(ogg.data(), ogg.size(), whole, error)) << error;
        return whole;
    };
    auto sample = [](const SoundData& s, size_t frame, int channel) {
        int16_t v;
        // The channel is clamped to the last one, so a mono decode is compared against both output
        // channels.
        std::memcpy(&v, s.bytes.data() + (frame * size_t(s.channels) + size_t(std::min(channel, s.channels - 1))) * 2, 2);
        return v;
    };
    auto matches = [&](const std::vector<int16_t>& out, const SoundData& whole) {
        const size_t frames = out.size() / 2;
        for (size_t i = 0; i < frames; ++i)
            for (int ch = 0; ch < 2; ++ch)
                if (out[i * 2 + size_t(ch)] != sample(whole, i % whole.Frames(), ch)) {
                    ADD_FAILURE() << "frame " << i << " channel " << ch;
                    return false;
                }
        return true;
    };
    std::filesystem::create_directories(folders.source);
    std::filesystem::create_directories(folders.cache);
    const std::vector<uint8_t> first = test::EncodeOggTone(2, 44100, 8820, 220);
    test::WriteBytes(folders.SourceOf("loading.ogg"), first);
    // A stale file sits in this song's cache slot; loading must delete it.
    test::WriteBytes(folders.CacheOf("loading"), {'R', 'I', 'F', 'F'});
    ASSERT_TRUE(music.LoadSample(1, "loading", true));
    EXPECT_FALSE(std::filesystem::exists(folders.CacheOf("loading")));

    const SoundData whole = decode(first);
    music.PlayMusic(1, 0, false);
    // Three whole rounds plus five frames, which checks every wrap back to the start.
    EXPECT_TRUE(matches(RenderAhead(int(whole.Frames()) * 3 + 5), whole));
    music.PlayMusic(1, 0, false);
    EXPECT_TRUE(matches(RenderAhead(100), whole)) << "from the start again";
    EXPECT_EQ(engine->GetMixer()->Underruns(), 0u);
    EXPECT_TRUE(std::filesystem::is_empty(folders.cache)) << "nothing decoded is written";

    const std::vector<uint8_t> second = test::EncodeOggTone(1, 44100, 4410, 330);
    // The file changes after loading, to mono and half the length; the next play must follow the
    // new file.
    test::WriteBytes(folders.SourceOf("loading.ogg"), second);
    music.StopMusic(1);
    music.PlayMusic(1, 0, false);
    EXPECT_TRUE(matches(RenderAhead(9000), decode(second)));

    std::filesystem::remove(folders.SourceOf("loading.ogg"));
    music.StopMusic(1);
    music.PlayMusic(1, 0, false);
    EXPECT_FALSE(music.IsPlaying(1));
    EXPECT_EQ(Level(), 0);
}

TEST_F(MusicTest, ModulesPlayOnceOrLoop) {
    std::filesystem::create_directories(folders.source);
    test::WriteBytes(folders.SourceOf("tune.mod"), test::MakeTinyMod(8));
    ASSERT_TRUE(music.LoadMusic(5, "tune.mod"));
    // With the last argument true the module ends after its eight rows; with false, below, it is
    // still playing two seconds later.
    music.PlayMusic(5, 0, true);
    // 4410 frames is a tenth of a second, long enough for the struck note to give many nonzero
    // samples.
    auto out = Render(4410);
    int loud = 0;
    for (int16_t s : out) loud += s != 0;
    EXPECT_GT(loud, 100) << "the struck note sounds";
    Render(44100 * 2);
    EXPECT_FALSE(music.IsPlaying(5)) << "played once";

    music.PlayMusic(5, 0, false);
    Render(44100 * 2);
    EXPECT_TRUE(music.IsPlaying(5)) << "loops";

    test::WriteBytes(folders.SourceOf("junk.mod"), std::vector<uint8_t>(64, 7));
    // 64 bytes of one repeated value do not parse as a module.
    EXPECT_FALSE(music.LoadMusic(6, "junk.mod"));
}

TEST_F(MusicTest, OnlyARegularFileOfAModulesSizeIsLoaded) {
    std::filesystem::create_directories(folders.source);
    const std::string path = folders.SourceOf("tune.mod");
    for (const auto& hostile : test::HostileFiles()) {
        SCOPED_TRACE(hostile.what);
        ASSERT_TRUE(hostile.make(path, ModuleStream::kMaxFileBytes));
        std::string error;
        EXPECT_FALSE(ModuleStream::Load(path, 44100, error));
        EXPECT_FALSE(error.empty());
        // remove_all is used because an entry left by a maker need not be a plain file.
        std::filesystem::remove_all(path);
    }
}

TEST(MusicWithoutDevice, LoadsNothingAndIgnoresEverything) {
    // With no driver named and the null backend, the shared engine has no mixer.
    unsetenv("SDL_AUDIODRIVER");
    auto engine = AudioEngine::Shared(*platform::CreateBackend("null")->audio);
    ASSERT_EQ(engine->GetMixer(), nullptr);
    ScratchDir dir;
    const SoundFolders folders{dir / "music", dir / "cache"};
    MixerMusicInterface music(engine, folders);
    // Loading fails even though the .wav was written, and none of the later calls has any effect.
    EXPECT_FALSE(music.LoadSample(0, test::WriteSong(folders, "song", Constant16(1, 8)), true));
    music.PlayMusic(0, 0, false);
    music.FadeOutAll(true, 0.004);
    music.Update();
    EXPECT_FALSE(music.IsPlaying(0));
}

} // namespace
} // namespace Kalder
