#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "audio/AudioFixtures.h"
#include "audio/Mixer.h"
#include "audio/SongDecoder.h"
#include "audio/SongDecoderSteps.h"
#include "audio/SongStream.h"

namespace Kalder {
namespace {

constexpr int kRate = 44100;
constexpr int kUpdateFrames = kRate / 100;  // one update of the main loop
constexpr int kBlock = 2048;                 // what a browser's script node asks for at a time

std::shared_ptr<SongStream> RepeatingSong(size_t frames) {
    std::vector<int16_t> values;
    for (size_t i = 0; i < frames * 2; ++i) values.push_back(int16_t(int(i) * 53 % 16000 - 8000));
    return std::make_shared<SongStream>(OpenPcmSong(test::Pcm16(values, kRate, 2)), nullptr, true, "song");
}

void StartVoice(Mixer& mixer, SongStream& stream) {
    VoiceRequest request;
    request.stream = &stream;
    request.looping = true;
    mixer.Start(Mixer::kFirstMusicVoice, request);
}

// Without threads, the songs are decoded in the main loop's steps while the browser pulls blocks
// of sound in between. Whatever the cadence of the two, the steps keep the ring ahead of the mixer,
// and the song sounds exactly as one whose ring is filled whole before every block.
TEST(SongDecoderStepsTest, StepsBetweenBlocksKeepTheSongWholeAndOnTime) {
    const struct {
        int block;  // frames the browser pulls at a time, at the pace they play
        const char* what;
    } cases[] = {
        {kBlock, "a script node's blocks"},
        {kBlock * 3, "a slow page: many updates, then a long block"},
        {kUpdateFrames, "a block every update"},
        {1000, "blocks out of step with the updates"},
    };
    for (const auto& c : cases) {
        auto stepped = RepeatingSong(70000);  // longer than a ring, so the joins are decoded on the way
        auto reference = RepeatingSong(70000);
        Mixer steppedMixer(kRate), referenceMixer(kRate);
        SongDecoderSteps steps;
        stepped->Fill(8192);  // as a song's start does on the spot
        steps.Add(stepped);
        StartVoice(steppedMixer, *stepped);
        StartVoice(referenceMixer, *reference);

        std::vector<int16_t> got(size_t(c.block) * 2), expected(size_t(c.block) * 2);
        int sinceUpdate = 0;
        for (int played = 0; played < kRate * 6; played += c.block) {
            // The updates (one step each) that fall before this pull.
            for (sinceUpdate += c.block; sinceUpdate >= kUpdateFrames; sinceUpdate -= kUpdateFrames) steps.Step();
            reference->Fill();
            steppedMixer.Render(got.data(), c.block);
            referenceMixer.Render(expected.data(), c.block);
            ASSERT_EQ(got, expected) << c.what << ": the block at frame " << played;
        }
        EXPECT_EQ(steppedMixer.Underruns(), 0u) << c.what;
    }
}

// A removed song is decoded no further: its ring runs dry and the mixer counts the short blocks.
TEST(SongDecoderStepsTest, ARemovedSongIsNoLongerFilled) {
    auto song = RepeatingSong(70000);
    Mixer mixer(kRate);
    SongDecoderSteps steps;
    steps.Add(song);
    steps.Step();
    StartVoice(mixer, *song);
    steps.Remove(song.get());
    std::vector<int16_t> out(size_t(kBlock) * 2);
    for (int played = 0; played < int(SongStream::kCapacity) * 2; played += kBlock) {
        steps.Step();
        mixer.Render(out.data(), kBlock);
    }
    EXPECT_GT(mixer.Underruns(), 0u);
}

} // namespace
} // namespace Kalder
