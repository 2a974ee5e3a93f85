#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "audio/AuFile.h"
#include "audio/AudioFixtures.h"
#include "audio/Mp3Decoder.h"
#include "audio/OggDecoder.h"
#include "audio/SoundFiles.h"
#include "platform/Files.h"
#include "audio/SoundLoader.h"
#include "audio/WaveFile.h"

namespace Kalder {
namespace {

namespace fs = std::filesystem;
using test::ReadBytes;
using test::ScratchDir;
using test::WriteBytes;

// 2020-01-01 00:00:00 UTC, in seconds since 1970 and in 100 ns since 1601.
constexpr int64_t kUnix2020 = 1577836800;
constexpr uint64_t kFileTime2020 = 132223104000000000ull;

void SetModified(const std::string& path, int64_t unixSeconds) {
    const auto sys = std::chrono::sys_seconds(std::chrono::seconds(unixSeconds));
    fs::last_write_time(path, std::chrono::file_clock::from_sys(sys));
}

void Append(std::vector<uint8_t>& out, const std::string& text) { out.insert(out.end(), text.begin(), text.end()); }
void AppendLe(std::vector<uint8_t>& out, uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(uint8_t(value >> (8 * i)));
}

// The cache layout written out field by field, to compare whole files against.
std::vector<uint8_t> ExpectedCache(const SoundData& s, const std::string* depName, uint64_t depTime) {
    std::vector<uint8_t> out;
    Append(out, "RIFF");
    AppendLe(out, s.bytes.size() + 36, 4);
    Append(out, "WAVEfmt ");
    AppendLe(out, 16, 4);
    AppendLe(out, 1, 2);
    AppendLe(out, uint64_t(s.channels), 2);
    AppendLe(out, uint64_t(s.rate), 4);
    AppendLe(out, uint64_t(s.rate * s.channels * s.bits / 8), 4);
    AppendLe(out, uint64_t(s.channels * s.bits / 8), 2);
    AppendLe(out, uint64_t(s.bits), 2);
    if (depName) {
        Append(out, "dep ");
        AppendLe(out, depName->size() + 10, 4);
        AppendLe(out, depName->size(), 2);
        Append(out, *depName);
        AppendLe(out, depTime, 8);
    }
    Append(out, "data");
    AppendLe(out, s.bytes.size(), 4);
    out.insert(out.end(), s.bytes.begin(), s.bytes.end());
    return out;
}

TEST(SoundFilesTest, CacheNameGoesBesideTheSource) {
    EXPECT_EQ(CacheFileName("sounds/click"), "sounds/cached_click.wav");
    EXPECT_EQ(CacheFileName("click"), "cached_click.wav");
    EXPECT_EQ(CacheFileName("a\\b/c"), "a\\b/cached_c.wav");
    EXPECT_EQ(CacheFileName("a/b\\c"), "a/b\\cached_c.wav");
    EXPECT_EQ(NormalizeSoundName("music\\mainloop"), "music/mainloop");
}

TEST(SoundFilesTest, SourceTimeIsCountedFrom1601InTenthsOfMicroseconds) {
    ScratchDir dir;
    WriteBytes(dir / "x", {1});
    SetModified(dir / "x", kUnix2020);
    EXPECT_EQ(SourceFileTime(dir / "x"), kFileTime2020);
    EXPECT_EQ(SourceFileTime(dir / "missing"), 0u);
}

TEST(SoundLoaderTest, OggEffectIsDecodedOnceIntoItsCache) {
    ScratchDir dir;
    const std::string name = dir / "click";
    WriteBytes(name + ".ogg", test::EncodeOggTone(1, 44100, 4410, 880));
    SetModified(name + ".ogg", kUnix2020);

    SoundDataPtr sound = LoadEffectSound(name);
    ASSERT_NE(sound, nullptr);
    EXPECT_EQ(sound->channels, 1);
    EXPECT_EQ(sound->rate, 44100);
    EXPECT_EQ(sound->bits, 16);
    EXPECT_NEAR(double(sound->Frames()), 4410, 1);
    const std::string source = name + ".ogg";
    EXPECT_EQ(ReadBytes(dir / "cached_click.wav"), ExpectedCache(*sound, &source, kFileTime2020));

    // While the source keeps its time, the cache is what loads, even if the source turned to junk.
    WriteBytes(source, {'j', 'u', 'n', 'k'});
    SetModified(source, kUnix2020);
    SoundDataPtr again = LoadEffectSound(name);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->bytes, sound->bytes);
}

TEST(SoundLoaderTest, CacheOfAnOlderSourceIsRebuilt) {
    ScratchDir dir;
    const std::string name = dir / "thunder";
    WriteBytes(name + ".ogg", test::EncodeOggTone(1, 22050, 2205, 440));
    SetModified(name + ".ogg", kUnix2020);
    ASSERT_NE(LoadEffectSound(name), nullptr);

    WriteBytes(name + ".ogg", test::EncodeOggTone(2, 22050, 4410, 440));
    SetModified(name + ".ogg", kUnix2020 + 60);
    SoundDataPtr sound = LoadEffectSound(name);
    ASSERT_NE(sound, nullptr);
    EXPECT_EQ(sound->channels, 2);
    const std::string source = name + ".ogg";
    EXPECT_EQ(ReadBytes(dir / "cached_thunder.wav"), ExpectedCache(*sound, &source, kFileTime2020 + 600000000));

    // A cache whose source is gone records a time the missing file (time 0) does not have.
    fs::remove(source);
    EXPECT_EQ(LoadEffectSound(name), nullptr);
}

TEST(SoundLoaderTest, DamagedCacheIsReplaced) {
    ScratchDir dir;
    const std::string name = dir / "warning";
    WriteBytes(name + ".ogg", test::EncodeOggTone(1, 44100, 3000, 880));
    WriteBytes(dir / "cached_warning.wav", {'R', 'I', 'F', 'F', 0, 0});
    SoundDataPtr sound = LoadEffectSound(name);
    ASSERT_NE(sound, nullptr);
    const std::vector<uint8_t> cache = ReadBytes(dir / "cached_warning.wav");
    SoundData reread;
    std::vector<WaveDependency> deps;
    std::string error;
    ASSERT_TRUE(ParseWave(cache.data(), cache.size(), reread, deps, error)) << error;
    EXPECT_EQ(reread.bytes, sound->bytes);
    ASSERT_EQ(deps.size(), 1u);
    EXPECT_EQ(deps[0].name, name + ".ogg");
}

TEST(SoundLoaderTest, PlainWaveComesBeforeCompressedAndWritesNoCache) {
    ScratchDir dir;
    const std::string name = dir / "pop";
    const SoundData wave = test::Pcm16({1, 2, 3}, 11025);
    WriteBytes(name + ".wav", BuildWave(wave, nullptr));
    WriteBytes(name + ".ogg", test::EncodeOggTone(1, 44100, 1000, 300));
    SoundDataPtr sound = LoadEffectSound(name);
    ASSERT_NE(sound, nullptr);
    EXPECT_EQ(sound->rate, 11025);
    EXPECT_FALSE(fs::exists(dir / "cached_pop.wav"));
}

TEST(SoundLoaderTest, AuIsDecodedAndCachedAsPcm) {
    ScratchDir dir;
    const std::string name = dir / "bell";
    WriteBytes(name + ".au", test::MakeAu(1, 8000, 1, {0xFF, 0xF0, 0x70, 0x8F, 0x80, 0x00}));
    SetModified(name + ".au", kUnix2020);
    SoundDataPtr sound = LoadEffectSound(name);
    ASSERT_NE(sound, nullptr);
    const SoundData expected = test::Pcm16({0, 120, -120, 16256, 31616, -31616}, 8000);
    EXPECT_EQ(sound->bytes, expected.bytes);
    const std::string source = name + ".au";
    EXPECT_EQ(ReadBytes(dir / "cached_bell.wav"), ExpectedCache(expected, &source, kFileTime2020));

    // 8-bit linear .au is signed; played and cached as unsigned 8-bit PCM.
    WriteBytes(dir / "tick.au", test::MakeAu(2, 11025, 2, {0x00, 0x7F, 0x80, 0xFF}));
    sound = LoadEffectSound(dir / "tick");
    ASSERT_NE(sound, nullptr);
    EXPECT_EQ(sound->bits, 8);
    EXPECT_EQ(sound->channels, 2);
    EXPECT_EQ(sound->bytes, (std::vector<uint8_t>{0x80, 0xFF, 0x00, 0x7F}));
}

TEST(SoundLoaderTest, UnwritableCacheLeavesTheSoundPlayable) {
    ScratchDir dir;
    const std::string name = dir / "levelup";
    WriteBytes(name + ".ogg", test::EncodeOggTone(1, 44100, 2000, 660));
    fs::create_directory(dir / "cached_levelup.wav");  // the cache's name is taken: no file can go there
    EXPECT_NE(LoadEffectSound(name), nullptr);
    EXPECT_TRUE(fs::is_directory(dir / "cached_levelup.wav"));
    EXPECT_FALSE(fs::exists(platform::TemporaryNameOf(dir / "cached_levelup.wav")));
}

TEST(SoundLoaderTest, MusicCacheHasNoSourceChunkAndOutlivesTheOgg) {
    ScratchDir dir;
    const std::string name = dir / "loading";
    WriteBytes(name + ".ogg", test::EncodeOggTone(2, 44100, 8820, 220));
    SoundDataPtr sound = LoadMusicSound(name);
    ASSERT_NE(sound, nullptr);
    EXPECT_EQ(ReadBytes(dir / "cached_loading.wav"), ExpectedCache(*sound, nullptr, 0));
    fs::remove(name + ".ogg");
    SoundDataPtr again = LoadMusicSound(name);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->bytes, sound->bytes);
}

TEST(WaveFileTest, DamagedOrUnsupportedFilesAreRefused) {
    const std::vector<uint8_t> good = BuildWave(test::Pcm16({1, 2, 3, 4}), nullptr);
    auto with = [&good](size_t offset, std::vector<uint8_t> bytes) {
        auto out = good;
        std::copy(bytes.begin(), bytes.end(), out.begin() + long(offset));
        return out;
    };
    const struct {
        const char* what;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"empty", {}},
        {"not RIFF", with(0, {'R', 'I', 'F', 'X'})},
        {"not WAVE", with(8, {'A', 'V', 'I', ' '})},
        {"18-byte format chunk", with(16, {18})},
        {"not PCM", with(20, {3})},
        {"no channels", with(22, {0})},
        {"three channels", with(22, {3})},
        {"rate 0", with(24, {0, 0, 0, 0})},
        {"24-bit", with(34, {24})},
        {"data longer than the file", with(40, {0xFF, 0xFF, 0xFF, 0x7F})},
        {"cut inside the format chunk", std::vector<uint8_t>(good.begin(), good.begin() + 30)},
        {"cut before the data chunk", std::vector<uint8_t>(good.begin(), good.begin() + 36)},
        {"no data chunk", with(36, {'j', 'u', 'n', 'k'})},
    };
    for (const auto& c : cases) {
        SoundData sound;
        std::vector<WaveDependency> deps;
        std::string error;
        EXPECT_FALSE(ParseWave(c.bytes.data(), c.bytes.size(), sound, deps, error)) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
    }
}

TEST(WaveFileTest, ReadsDefaultsUnknownChunksAndWholeFramesOnly) {
    std::vector<uint8_t> bytes;
    Append(bytes, "RIFF");
    AppendLe(bytes, 0, 4);
    Append(bytes, "WAVELIST");
    AppendLe(bytes, 3, 4);
    Append(bytes, "abc");  // chunks follow each other unpadded
    Append(bytes, "data");
    AppendLe(bytes, 5, 4);
    bytes.insert(bytes.end(), {1, 0, 2, 0, 9});
    SoundData sound;
    std::vector<WaveDependency> deps;
    std::string error;
    ASSERT_TRUE(ParseWave(bytes.data(), bytes.size(), sound, deps, error)) << error;
    EXPECT_EQ(sound.rate, 22050);
    EXPECT_EQ(sound.channels, 1);
    EXPECT_EQ(sound.bits, 16);
    EXPECT_EQ(sound.bytes, (std::vector<uint8_t>{1, 0, 2, 0}));
}

TEST(AuFileTest, DamagedOrUnsupportedFilesAreRefused) {
    auto bad = [](std::vector<uint8_t> bytes) {
        SoundData sound;
        std::string error;
        return !ParseAu(bytes.data(), bytes.size(), sound, error) && !error.empty();
    };
    EXPECT_TRUE(bad({}));
    EXPECT_TRUE(bad(test::MakeAu(3, 8000, 1, {1, 2})));        // 16-bit linear
    EXPECT_TRUE(bad(test::MakeAu(1, 8000, 0, {1, 2})));        // no channels
    EXPECT_TRUE(bad(test::MakeAu(1, 0, 1, {1, 2})));           // no rate
    EXPECT_TRUE(bad(test::MakeAu(1, 8000, 1, {1, 2}, 100)));   // longer than the file
    auto offset = test::MakeAu(1, 8000, 1, {1, 2});
    offset[7] = 200;                                           // data offset past the end
    EXPECT_TRUE(bad(offset));
}

TEST(DecoderTest, DamagedCompressedStreamsAreRefused) {
    const std::vector<uint8_t> ogg = test::EncodeOggTone(1, 44100, 4410, 440);
    const std::vector<uint8_t> junk(4096, 0x5A);
    SoundData sound;
    std::string error;
    EXPECT_FALSE(DecodeOgg(junk.data(), junk.size(), sound, error));
    EXPECT_FALSE(DecodeOgg(ogg.data(), 40, sound, error));
    EXPECT_FALSE(DecodeMp3(junk.data(), junk.size(), sound, error));
    EXPECT_FALSE(DecodeMp3(nullptr, 0, sound, error));
    EXPECT_FALSE(DecodeMp3(ogg.data(), ogg.size(), sound, error));
    const std::vector<uint8_t> surround = test::EncodeOggTone(3, 44100, 4410, 440);
    EXPECT_FALSE(DecodeOgg(surround.data(), surround.size(), sound, error));
    EXPECT_NE(error.find("layout"), std::string::npos);
}

TEST(DecoderTest, SilentMp3FramesDecode) {
    // MPEG-1 layer III, 128 kbit/s, 44.1 kHz, stereo: 417-byte frames whose side information and
    // main data are all zero decode to silence.
    std::vector<uint8_t> mp3;
    for (int frame = 0; frame < 12; ++frame) {
        mp3.insert(mp3.end(), {0xFF, 0xFB, 0x90, 0x00});
        mp3.resize(mp3.size() + 413, 0);
    }
    SoundData sound;
    std::string error;
    ASSERT_TRUE(DecodeMp3(mp3.data(), mp3.size(), sound, error)) << error;
    EXPECT_EQ(sound.rate, 44100);
    EXPECT_EQ(sound.channels, 2);
    EXPECT_GE(sound.Frames(), 1152u * 10);
    for (uint8_t b : sound.bytes) ASSERT_EQ(b, 0);
}

} // namespace
} // namespace Kalder
