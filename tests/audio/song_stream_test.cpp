/*
 * Checks that a song streamed through a SongStream ring plays, through a Mixer voice, exactly what
 * the same frames play when held whole in memory. Most tests build two mixers side by side: a
 * reference whose voice holds a SoundData, and a streaming one whose voice reads a SongStream. The
 * stream must be filled before or between renders, because the mixer only takes what the ring
 * already holds. Other tests cover a ring that runs dry, songs opened from files in each format,
 * and damaged or empty songs.
 */
#include <gtest/gtest.h>

#include "audio/AudioFixtures.h"
#include "audio/AuFile.h"
#include "audio/Mixer.h"
#include "audio/Mp3Decoder.h"
#include "audio/OggDecoder.h"
#include "audio/SongStream.h"
#include "audio/WaveFile.h"

namespace Kalder {
namespace {

// Renders `frames` output frames of one voice of `mixer` in uneven blocks, so that block edges
// fall everywhere in the song.
std::vector<int16_t> RenderVoice(Mixer& mixer, int frames) {
    std::vector<int16_t> out(size_t(frames) * 2);
    // The block sizes add up to 1691 frames per round. For 6000 frames that makes three rounds
    // (5073), then 1, 97, 256, 300 and 13, then a last block cut to 260, so a block edge lands at
    // many odd offsets in the song.
    static const int kBlocks[] = {1, 97, 256, 300, 13, 1024};
    for (int done = 0, i = 0; done < frames; ++i) {
        const int n = std::min(kBlocks[i % 6], frames - done);
        mixer.Render(out.data() + size_t(done) * 2, n);
        done += n;
    }
    return out;
}

// `frames` values of a wave that differs from frame to frame, left and right apart.
SoundData Wave(size_t frames, int rate, int channels, int seed) {
    std::vector<int16_t> values;
    // Each value is (i*37 + seed*1001) % 20000 - 10000, so it lies in -10000..9999 and no two
    // neighbours are equal. Different seeds give different waves: at i = 0, seed 1 gives -8999 and
    // seed 2 gives -7998, so an intro and a loop can be told apart.
    for (size_t i = 0; i < frames * size_t(channels); ++i) values.push_back(int16_t((int(i) * 37 + seed * 1001) % 20000 - 10000));
    return test::Pcm16(values, rate, channels);
}

// Keeps the rate, channels and bits of `a` and appends the bytes of `b`. This only makes sense
// when both have the same format, as the intro and loop built from one case do.
SoundData Joined(const SoundData& a, const SoundData& b) {
    SoundData joined = a;
    joined.bytes.insert(joined.bytes.end(), b.bytes.begin(), b.bytes.end());
    return joined;
}

// What a voice plays of a song must not depend on whether the song is held whole or streamed: the
// same frames, resampled the same way, joined at the same places, ending at the same frame.
TEST(SongStreamTest, PlaysExactlyWhatAWholeSoundPlays) {
    const struct {
        int rate;
        int channels;
        bool withLoop;
        bool repeats;
    } cases[] = {
        {44100, 2, true, true},  {44100, 1, false, true}, {44100, 2, true, false}, {44100, 1, false, false},
        {22050, 2, true, true},  {22050, 1, false, false}, {48000, 2, true, true},  {48000, 1, true, false},
        {11025, 1, true, true},  {96000, 2, false, true},  {96000, 2, true, false}, {8000, 2, false, false},
    };
    for (const auto& c : cases) {
        // Odd lengths (301 and 517) keep the join between intro and loop off any power-of-two
        // block or resampling boundary.
        const SoundData intro = Wave(301, c.rate, c.channels, 1);
        const SoundData loop = Wave(517, c.rate, c.channels, 2);
        const SoundData whole = c.withLoop ? Joined(intro, loop) : intro;

        Mixer reference(44100);
        VoiceRequest held;
        held.sound = &whole;
        held.looping = c.repeats;
        // The held sound rewinds to the first loop frame rather than to 0. With an intro of 301
        // frames it plays frames 0..817, then repeats 301..817, which is what a stream with a
        // separate loop part should produce.
        held.loopStart = c.withLoop ? uint32_t(intro.Frames()) : 0;
        reference.Start(Mixer::kFirstMusicVoice, held);

        Mixer streaming(44100);
        // The stream gets the intro and loop as separate decoders, with no loop decoder when the
        // case has no loop. Both mixers run at 44100, so any case at another rate also compares
        // the resampling.
        SongStream stream(OpenPcmSong(intro), c.withLoop ? OpenPcmSong(loop) : nullptr, c.repeats, "song");
        // One Fill before the first render. The test expects no underrun, so a single fill must
        // hold enough for these short parts.
        stream.Fill();
        VoiceRequest streamed;
        streamed.stream = &stream;
        streaming.Start(Mixer::kFirstMusicVoice, streamed);

        const std::string label = std::to_string(c.rate) + " Hz, " + std::to_string(c.channels) + " channels" +
                                  (c.withLoop ? ", intro and loop" : "") + (c.repeats ? ", repeating" : "");
        const std::vector<int16_t> expected = RenderVoice(reference, 6000);
        const std::vector<int16_t> got = RenderVoice(streaming, 6000);
        size_t firstDifference = 0;
        while (firstDifference < got.size() && got[firstDifference] == expected[firstDifference]) ++firstDifference;
        EXPECT_EQ(firstDifference, got.size()) << label << ": differs from frame " << firstDifference / 2;
        // Both voices must end together, or both still play, so an early or late end is caught
        // even when the samples match.
        EXPECT_EQ(streaming.IsPlaying(Mixer::kFirstMusicVoice), reference.IsPlaying(Mixer::kFirstMusicVoice)) << label;
        EXPECT_EQ(streaming.Underruns(), 0u) << label;
    }
}

// A ring that runs dry plays silence and counts one underrun for the render that found it so; the song then goes on from
// the frame where it stopped, across many turns of the ring, and ends with its last frame.
TEST(SongStreamTest, ShortRingPlaysSilenceAndResumesWhereItStopped) {
    // Longer than two whole rings, so the ring's read and write positions wrap around more than
    // twice during the test.
    const size_t length = size_t(SongStream::kCapacity) * 2 + 1234;
    std::vector<int16_t> values(length);
    // Value i sits at frame i, since the checks below compare output frame n with values[n].
    // Taking the remainder by 20011 keeps every value below the limiter, so output equals input.
    for (size_t i = 0; i < length; ++i) values[i] = int16_t(i % 20011);  // below the limiter
    SongStream stream(OpenPcmSong(test::Pcm16(values)), nullptr, false, "ramp");
    Mixer mixer(44100);
    VoiceRequest request;
    request.stream = &stream;
    mixer.Start(Mixer::kFirstMusicVoice, request);

    // Only 100 frames are decoded. A 300-frame render therefore plays frames 0..99, finds the ring
    // empty for the last 200, and counts a single underrun for that render.
    ASSERT_EQ(stream.Fill(100), 100u);
    std::vector<int16_t> out(600);
    mixer.Render(out.data(), 300);
    EXPECT_EQ(mixer.Underruns(), 1u);
    EXPECT_EQ(out[99 * 2], 99);
    EXPECT_EQ(out[100 * 2], 0) << "silence once the ring is dry";
    EXPECT_TRUE(mixer.IsPlaying(Mixer::kFirstMusicVoice)) << "a dry ring is no end";

    size_t next = 100;
    bool intact = true;
    while (next < length && intact) {
        // Each render then takes 4999 frames, one fewer than this fill asks for. The underrun
        // count is checked afterwards to confirm it stays at one.
        stream.Fill(5000);
        const int frames = int(std::min<size_t>(4999, length - next));
        std::vector<int16_t> block(size_t(frames) * 2);
        mixer.Render(block.data(), frames);
        // Checks only the left channel of each frame against the ramp, so the first skipped or
        // repeated frame is caught.
        for (int i = 0; i < frames && intact; ++i) intact = block[size_t(i) * 2] == values[next + size_t(i)];
        ASSERT_TRUE(intact) << "near frame " << next;
        next += size_t(frames);
    }
    EXPECT_EQ(mixer.Underruns(), 1u);
    // Every frame has now been played. This fill and the 2-frame render find the song finished,
    // and the voice stops on silence.
    stream.Fill();
    mixer.Render(out.data(), 2);
    EXPECT_FALSE(mixer.IsPlaying(Mixer::kFirstMusicVoice)) << "ended after its last frame";
    EXPECT_EQ(out[0], 0);
}

// Every format a song may come in streams to the same frames as the effect decoders give whole,
// including its loop back to the start.
TEST(SongStreamTest, EveryFormatStreamsAsItDecodesWhole) {
    // The same silent MP3 frames that DecoderTest.SilentMp3FramesDecode builds, so a format with
    // no real encoder here still has a stream to compare.
    std::vector<uint8_t> mp3;
    for (int frame = 0; frame < 12; ++frame) {
        mp3.insert(mp3.end(), {0xFF, 0xFB, 0x90, 0x00});
        mp3.resize(mp3.size() + 413, 0);
    }
    SoundData wave8;
    wave8.bits = 8;
    wave8.channels = 2;
    wave8.rate = 44100;
    // Eight-bit stereo data whose bytes step by 13 and wrap, to check unsigned 8-bit samples as
    // well as 16-bit ones.
    for (int i = 0; i < 2000; ++i) wave8.bytes.push_back(uint8_t(i * 13));
    const struct {
        const char* extension;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {".ogg", test::EncodeOggTone(2, 44100, 5000, 440)},
        {".ogg", test::EncodeOggTone(1, 22050, 3000, 220)},
        {".mp3", mp3},
        {".wav", BuildWave(wave8, nullptr)},
        {".wav", BuildWave(Wave(777, 44100, 1, 3), nullptr)},
        {".au", test::MakeAu(1, 8000, 1, {0xFF, 0xF0, 0x70, 0x8F, 0x80, 0x00, 0x12, 0x34})},
    };
    for (const auto& c : cases) {
        test::ScratchDir dir;
        const SoundFolders folders{dir.Path().string(), ""};
        // The file is written without its extension, and OpenSong is given only "song", so it must
        // find the format by looking for a matching file.
        test::WriteBytes(folders.SourceOf(std::string("song") + c.extension), c.bytes);

        SoundData whole;
        std::string error;
        std::vector<WaveDependency> deps;
        const std::string ext = c.extension;
        // The whole-file decoder is picked by extension and gives the reference frames. Wave files
        // go to ParseWave, which also needs a dependency list.
        const bool decoded = ext == ".ogg"   ? DecodeOgg(c.bytes.data(), c.bytes.size(), whole, error)
                             : ext == ".mp3" ? DecodeMp3(c.bytes.data(), c.bytes.size(), whole, error)
                             : ext == ".wav" ? ParseWave(c.bytes.data(), c.bytes.size(), whole, deps, error)
                                             : ParseAu(c.bytes.data(), c.bytes.size(), whole, error);
        ASSERT_TRUE(decoded) << ext << ": " << error;
        std::unique_ptr<SongDecoder> decoder = OpenSong(folders, "song");
        ASSERT_NE(decoder, nullptr) << ext;
        EXPECT_EQ(decoder->Rate(), whole.rate) << ext;
        EXPECT_EQ(decoder->Channels(), whole.channels) << ext;

        Mixer reference(44100), streaming(44100);
        VoiceRequest held;
        held.sound = &whole;
        held.looping = true;
        reference.Start(Mixer::kFirstMusicVoice, held);
        SongStream stream(std::move(decoder), nullptr, true, "song");
        VoiceRequest streamed;
        streamed.stream = &stream;
        streaming.Start(Mixer::kFirstMusicVoice, streamed);
        // Two and a half passes of the song in output frames. A 22050 Hz ogg of 3000 frames gives
        // 6000 output frames per pass, so 15000 in all, crossing the loop back to the start twice.
        const int frames = int(whole.Frames() * 44100 / size_t(whole.rate)) * 5 / 2;  // round twice and more
        std::vector<int16_t> expected(size_t(frames) * 2), got(size_t(frames) * 2);
        reference.Render(expected.data(), frames);
        // The stream is refilled before each 4000-frame render, and the check below expects no
        // underrun, so one fill must cover one render.
        for (int done = 0; done < frames; done += 4000) {
            stream.Fill();
            streaming.Render(got.data() + size_t(done) * 2, std::min(4000, frames - done));
        }
        EXPECT_EQ(got, expected) << ext;
        EXPECT_EQ(streaming.Underruns(), 0u) << ext;
    }
}

TEST(SongStreamTest, DamagedOrMissingSongsOpenNothing) {
    test::ScratchDir dir;
    const SoundFolders folders{dir.Path().string(), ""};
    EXPECT_EQ(OpenSong(folders, "missing"), nullptr);
    test::WriteBytes(folders.SourceOf("junk.ogg"), std::vector<uint8_t>(4096, 0x5A));
    test::WriteBytes(folders.SourceOf("junk.wav"), BuildWave(Wave(10, 44100, 1, 1), nullptr));
    // A damaged junk.ogg yields nothing, even though a good junk.wav sits beside it.
    EXPECT_EQ(OpenSong(folders, "junk"), nullptr) << "a damaged .ogg is no reason to play another file";
    // A stream damaged in the middle plays what it can, if anything, and ends.
    auto bytes = test::EncodeOggTone(1, 22050, 66150, 440);
    // Overwrites the bytes from 60% to 70% of the file, leaving the start and end intact.
    std::fill(bytes.begin() + long(bytes.size() * 6 / 10), bytes.begin() + long(bytes.size() * 7 / 10), uint8_t(0x33));
    test::WriteBytes(folders.SourceOf("damaged.ogg"), bytes);
    std::unique_ptr<SongDecoder> damaged = OpenSong(folders, "damaged");
    ASSERT_NE(damaged, nullptr);
    SongStream stream(std::move(damaged), nullptr, false, "damaged");
    stream.Fill();
    Mixer mixer(44100);
    VoiceRequest request;
    request.stream = &stream;
    mixer.Start(Mixer::kFirstMusicVoice, request);
    std::vector<int16_t> out(size_t(44100) * 7 * 2);
    // The song is 66150 frames at 22050 Hz, which is three seconds. Seven seconds of output is far
    // longer than that, so the voice must have ended whatever the damage cut off.
    mixer.Render(out.data(), 44100 * 7);
    EXPECT_FALSE(mixer.IsPlaying(Mixer::kFirstMusicVoice));
}

// A part that decodes to nothing ends the song even when it repeats, rather than being rewound
// for ever.
TEST(SongStreamTest, EmptyPartsEndTheSong) {
    const SoundData nothing = test::Pcm16({});
    const struct {
        const char* what;
        SoundData intro;
        int frames;
    } cases[] = {{"empty song", nothing, 0}, {"intro before an empty loop", test::Pcm16({5, 6, 7}), 3}};
    for (const auto& c : cases) {
        // Both cases end in an empty loop with repeat set. Fill returns the intro's frame count, 0
        // or 3, and must not keep rewinding the empty loop.
        SongStream stream(OpenPcmSong(c.intro), OpenPcmSong(nothing), true, "song");
        EXPECT_EQ(stream.Fill(), uint32_t(c.frames)) << c.what;
        Mixer mixer(44100);
        VoiceRequest request;
        request.stream = &stream;
        mixer.Start(Mixer::kFirstMusicVoice, request);
        int16_t out[10 * 2];
        mixer.Render(out, 10);
        EXPECT_FALSE(mixer.IsPlaying(Mixer::kFirstMusicVoice)) << c.what;
        // Frame 2 of the three-frame intro holds 7. In the empty song it is already silence.
        EXPECT_EQ(out[2 * 2], c.frames ? 7 : 0) << c.what;
        // Frame 3 comes right after the intro ends, so it must be silent. The underrun check below
        // shows this end is not counted as a dry ring.
        EXPECT_EQ(out[3 * 2], 0) << c.what;
        EXPECT_EQ(mixer.Underruns(), 0u) << c.what;
    }
}

} // namespace
} // namespace Kalder
