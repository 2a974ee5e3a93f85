/*
 * Tests how effect sounds are found, decoded and cached, and how the file parsers refuse bad
 * input. A sound name maps to a source path under one folder and to a cache path with a "cached_"
 * WAV name under another. A compressed source is decoded once and written to the cache as PCM WAV.
 * The cache also holds a chunk recording the source's name, file time and size. Later loads use
 * the cache only while those three still match the source, and rebuild it otherwise. ExpectedCache
 * spells out that layout byte by byte, so tests can compare whole cache files. SoundCacheTest
 * gives each test a scratch tree with data/ for sources and cache/ for caches.
 */
#include <gtest/gtest.h>

#include <algorithm>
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
// The arithmetic: 1577836800 s plus the 11644473600 s between 1601 and 1970 makes 13222310400 s,
// and times 10^7 gives 132223104000000000.
constexpr uint64_t kFileTime2020 = 132223104000000000ull;

void SetModified(const std::string& path, int64_t unixSeconds) {
    // Goes through sys_seconds and file_clock::from_sys because a file's write time is kept on
    // file_clock, whose start point differs from the Unix one.
    const auto sys = std::chrono::sys_seconds(std::chrono::seconds(unixSeconds));
    fs::last_write_time(path, std::chrono::file_clock::from_sys(sys));
}

void Append(std::vector<uint8_t>& out, const std::string& text) { out.insert(out.end(), text.begin(), text.end()); }
void AppendLe(std::vector<uint8_t>& out, uint64_t value, int bytes) {
    // Low byte first. For example, value 42 with 4 bytes appends 2A 00 00 00.
    for (int i = 0; i < bytes; ++i) out.push_back(uint8_t(value >> (8 * i)));
}

// The cache layout written out field by field, to compare whole files against.
std::vector<uint8_t> ExpectedCache(const SoundData& s, const WaveDependency* dep) {
    std::vector<uint8_t> out;
    Append(out, "RIFF");
    AppendLe(out, s.bytes.size() + 36, 4);
    Append(out, "WAVEfmt ");
    // A 16-byte PCM format chunk: format 1, channels, rate, bytes per second and bytes per frame.
    // Mono 16-bit at 44100 Hz gives 88200 bytes per second and 2 bytes per frame.
    AppendLe(out, 16, 4);
    AppendLe(out, 1, 2);
    AppendLe(out, uint64_t(s.channels), 2);
    AppendLe(out, uint64_t(s.rate), 4);
    AppendLe(out, uint64_t(s.rate * s.channels * s.bits / 8), 4);
    AppendLe(out, uint64_t(s.channels * s.bits / 8), 2);
    AppendLe(out, uint64_t(s.bits), 2);
    if (dep) {
        Append(out, "dep ");
        // The chunk size counts 2 bytes of name length, the name, 8 bytes of time and 8 of size.
        // "sounds/click.ogg" has 16 characters, so the size is 34.
        AppendLe(out, dep->name.size() + 18, 4);
        AppendLe(out, dep->name.size(), 2);
        Append(out, dep->name);
        AppendLe(out, dep->time, 8);
        AppendLe(out, dep->size, 8);
    }
    Append(out, "data");
    AppendLe(out, s.bytes.size(), 4);
    out.insert(out.end(), s.bytes.begin(), s.bytes.end());
    return out;
}

// Every file under `dir`, so a test can see that a folder was only read.
std::vector<std::string> FilesUnder(const fs::path& dir) {
    std::vector<std::string> files;
    // Sorted, so two listings of the same tree compare equal whatever order the directory iterator
    // returns.
    for (const auto& entry : fs::recursive_directory_iterator(dir)) files.push_back(entry.path().string());
    std::sort(files.begin(), files.end());
    return files;
}

// The game's folders in small: sources under data/, caches under cache/.
class SoundCacheTest : public ::testing::Test {
protected:
    // Only the source folder is made. Creating the cache folder, and its sounds/ subfolder, is
    // left to the loader, which some tests check.
    SoundCacheTest() { fs::create_directories(folders.source + "/sounds"); }

    std::string Source(const std::string& name) const { return folders.SourceOf(name); }
    std::string Cache(const std::string& name) const { return folders.CacheOf(name); }
    // Reads the source's time and size as they are now, which is what a freshly built cache must
    // record.
    WaveDependency Recorded(const std::string& sourceName) const {
        return {sourceName, SourceFileTime(Source(sourceName)), SourceFileSize(Source(sourceName))};
    }

    ScratchDir dir;
    // Declared after `dir`, so the scratch directory is built first and its path is ready here.
    SoundFolders folders{dir / "data", dir / "cache"};
};

TEST(SoundFilesTest, CachesKeepTheSoundsNamesInTheirOwnFolder) {
    // Only the last part of the name gets the "cached_" prefix and ".wav". A slash of either kind
    // counts as a separator, whichever comes last.
    EXPECT_EQ(CacheFileName("sounds/click"), "sounds/cached_click.wav");
    EXPECT_EQ(CacheFileName("click"), "cached_click.wav");
    EXPECT_EQ(CacheFileName("a\\b/c"), "a\\b/cached_c.wav");
    EXPECT_EQ(CacheFileName("a/b\\c"), "a/b\\cached_c.wav");
    // Backslashes in sound names become forward slashes.
    EXPECT_EQ(NormalizeSoundName("music\\mainloop"), "music/mainloop");

    // SourceOf and CacheOf join folder and name with exactly one slash, even if the folder ends in
    // one, and the name is normalised first. An empty source folder uses the name as given. An
    // empty cache folder gives an empty cache path, meaning no cache is kept.
    const struct {
        SoundFolders folders;
        const char* name;
        const char* source;
        const char* cache;
    } cases[] = {
        {{"/usr/share/games/orrinsdor", "/home/p/.cache/orrinsdor"}, "sounds\\click", "/usr/share/games/orrinsdor/sounds/click",
         "/home/p/.cache/orrinsdor/sounds/cached_click.wav"},
        {{"/data/", "/cache/"}, "music/loading", "/data/music/loading", "/cache/music/cached_loading.wav"},
        {{"", ""}, "/tmp/x/tone", "/tmp/x/tone", ""},  // names as given, no cache kept
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.folders.SourceOf(c.name), c.source) << c.name;
        EXPECT_EQ(c.folders.CacheOf(c.name), c.cache) << c.name;
    }
}

TEST(SoundFilesTest, SourceTimeIsCountedFrom1601InTenthsOfMicroseconds) {
    ScratchDir dir;
    WriteBytes(dir / "x", {1});
    SetModified(dir / "x", kUnix2020);
    EXPECT_EQ(SourceFileTime(dir / "x"), kFileTime2020);
    // A missing file reads as time 0 and size 0, with no error.
    EXPECT_EQ(SourceFileTime(dir / "missing"), 0u);
    EXPECT_EQ(SourceFileSize(dir / "x"), 1u);
    EXPECT_EQ(SourceFileSize(dir / "missing"), 0u);
}

TEST_F(SoundCacheTest, OggEffectIsDecodedOnceIntoTheCacheFolderOnly) {
    WriteBytes(Source("sounds/click.ogg"), test::EncodeOggTone(1, 44100, 4410, 880));
    SetModified(Source("sounds/click.ogg"), kUnix2020);
    const std::vector<std::string> sources = FilesUnder(folders.source);

    SoundDataPtr sound = LoadEffectSound(folders, "sounds/click");
    ASSERT_NE(sound, nullptr);
    EXPECT_EQ(sound->channels, 1);
    EXPECT_EQ(sound->rate, 44100);
    EXPECT_EQ(sound->bits, 16);
    EXPECT_NEAR(double(sound->Frames()), 4410, 1);
    const WaveDependency recorded = Recorded("sounds/click.ogg");
    EXPECT_EQ(recorded.time, kFileTime2020);
    // The cache goes in the cache folder under the sound's subfolder, and byte for byte holds the
    // decoded PCM and the source's recorded name, time and size.
    EXPECT_EQ(ReadBytes(dir / "cache/sounds/cached_click.wav"), ExpectedCache(*sound, &recorded));
    EXPECT_EQ(FilesUnder(folders.source), sources) << "nothing is written beside the sources";

    // While the source keeps its time and size, the cache is what loads, even if its bytes changed.
    std::vector<uint8_t> junk(size_t(recorded.size), 'j');
    // Junk of the very same size, with the old time put back. The name, time and size all still
    // match, so the loader trusts the cache and never decodes the junk.
    WriteBytes(Source("sounds/click.ogg"), junk);
    SetModified(Source("sounds/click.ogg"), kUnix2020);
    SoundDataPtr again = LoadEffectSound(folders, "sounds/click");
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->bytes, sound->bytes);
}

TEST_F(SoundCacheTest, CacheOfAChangedSourceIsRebuilt) {
    const struct {
        const char* change;
        bool sameBytes;
        int channels;
        int64_t modified;
    } changes[] = {
        {"new sound, new time", false, 2, kUnix2020 + 60},
        {"new sound of another size, the old time kept", false, 1, kUnix2020},
        {"the same bytes, touched", true, 1, kUnix2020 + 120},
    };
    const std::vector<uint8_t> original = test::EncodeOggTone(1, 22050, 2205, 440);
    for (const auto& c : changes) {
        // Each case starts from the original source and loads it once, so a cache recording the
        // original exists before the change.
        WriteBytes(Source("sounds/thunder.ogg"), original);
        SetModified(Source("sounds/thunder.ogg"), kUnix2020);
        ASSERT_NE(LoadEffectSound(folders, "sounds/thunder"), nullptr) << c.change;

        WriteBytes(Source("sounds/thunder.ogg"),
                   c.sameBytes ? original : test::EncodeOggTone(c.channels, 22050, 4410, 330));
        SetModified(Source("sounds/thunder.ogg"), c.modified);
        SoundDataPtr sound = LoadEffectSound(folders, "sounds/thunder");
        ASSERT_NE(sound, nullptr) << c.change;
        EXPECT_EQ(sound->channels, c.channels) << c.change;
        // Even the unchanged bytes are decoded again once the time differs, so the cache is
        // rebuilt. Its new dependency must match the source as it now stands.
        EXPECT_NEAR(double(sound->Frames()), c.sameBytes ? 2205 : 4410, 1) << c.change;
        const WaveDependency recorded = Recorded("sounds/thunder.ogg");
        EXPECT_EQ(ReadBytes(Cache("sounds/thunder")), ExpectedCache(*sound, &recorded)) << c.change;
    }

    // A cache whose source is gone stands for nothing.
    fs::remove(Source("sounds/thunder.ogg"));
    EXPECT_EQ(LoadEffectSound(folders, "sounds/thunder"), nullptr);
}

TEST_F(SoundCacheTest, DamagedOrForeignCacheIsReplaced) {
    const std::vector<uint8_t> ogg = test::EncodeOggTone(1, 44100, 3000, 880);
    WriteBytes(Source("sounds/warning.ogg"), ogg);
    const WaveDependency recorded = Recorded("sounds/warning.ogg");
    // A constant sound unlike the tone. Getting its bytes back would mean the bad cache had been
    // used.
    const SoundData other = test::Constant16(5, 3000);
    WaveDependency elsewhere = recorded;
    elsewhere.name = "sounds/siren.ogg";
    WaveDependency sizeless = recorded;
    sizeless.size = 0;
    std::vector<uint8_t> older = ExpectedCache(other, &recorded);  // a chunk from before the size was kept
    // The header and format chunk take 36 bytes, the "dep " tag and size 8 more, and the name
    // length 2, making 46. Then come the name and the 8-byte time. For "sounds/warning.ogg" (18
    // characters) the size field starts at byte 72.
    const long sizeAt = 46 + long(recorded.name.size()) + 8;  // after the header, name length, name and time
    older.erase(older.begin() + sizeAt, older.begin() + sizeAt + 8);
    // Byte 40 is the low byte of the dep chunk's size (36 + 4). Without the 8-byte size field the
    // chunk holds 2 + name + 8 bytes, which is 28 here.
    older[40] = uint8_t(recorded.name.size() + 10);
    const struct {
        const char* what;
        std::vector<uint8_t> cache;
    } cases[] = {
        {"cut short", {'R', 'I', 'F', 'F', 0, 0}},
        {"made from another source", ExpectedCache(other, &elsewhere)},
        {"recording no size", ExpectedCache(other, &sizeless)},
        {"from before the size was kept", older},
        {"recording no source", ExpectedCache(other, nullptr)},
    };
    // Every case must decode the source again and overwrite the bad cache with a correct one.
    for (const auto& c : cases) {
        fs::create_directories(fs::path(Cache("sounds/warning")).parent_path());
        WriteBytes(Cache("sounds/warning"), c.cache);
        SoundDataPtr sound = LoadEffectSound(folders, "sounds/warning");
        ASSERT_NE(sound, nullptr) << c.what;
        EXPECT_NE(sound->bytes, other.bytes) << c.what;
        EXPECT_EQ(ReadBytes(Cache("sounds/warning")), ExpectedCache(*sound, &recorded)) << c.what;
    }
}

TEST_F(SoundCacheTest, PlainWaveComesBeforeCompressedAndWritesNoCache) {
    const SoundData wave = test::Pcm16({1, 2, 3}, 11025);
    WriteBytes(Source("sounds/pop.wav"), BuildWave(wave, nullptr));
    WriteBytes(Source("sounds/pop.ogg"), test::EncodeOggTone(1, 44100, 1000, 300));
    SoundDataPtr sound = LoadEffectSound(folders, "sounds/pop");
    ASSERT_NE(sound, nullptr);
    EXPECT_EQ(sound->rate, 11025);
    // A plain .wav is loaded as it is, so neither a cache file nor even the cache folder is
    // created.
    EXPECT_FALSE(fs::exists(folders.cache));
}

TEST_F(SoundCacheTest, AuIsDecodedAndCachedAsPcm) {
    WriteBytes(Source("sounds/bell.au"), test::MakeAu(1, 8000, 1, {0xFF, 0xF0, 0x70, 0x8F, 0x80, 0x00}));
    SetModified(Source("sounds/bell.au"), kUnix2020);
    SoundDataPtr sound = LoadEffectSound(folders, "sounds/bell");
    ASSERT_NE(sound, nullptr);
    // The decoded 16-bit values of these six bytes, which is also what the cache stores.
    const SoundData expected = test::Pcm16({0, 120, -120, 16256, 31616, -31616}, 8000);
    EXPECT_EQ(sound->bytes, expected.bytes);
    const WaveDependency recorded = Recorded("sounds/bell.au");
    EXPECT_EQ(ReadBytes(Cache("sounds/bell")), ExpectedCache(expected, &recorded));

    // 8-bit linear .au is signed; played and cached as unsigned 8-bit PCM.
    WriteBytes(Source("sounds/tick.au"), test::MakeAu(2, 11025, 2, {0x00, 0x7F, 0x80, 0xFF}));
    // No time is set here, so whatever time the file has is what gets recorded.
    sound = LoadEffectSound(folders, "sounds/tick");
    ASSERT_NE(sound, nullptr);
    EXPECT_EQ(sound->bits, 8);
    EXPECT_EQ(sound->channels, 2);
    // Each signed byte has its top bit flipped: 0x00 becomes 0x80, 0x7F becomes 0xFF, 0x80 becomes
    // 0x00 and 0xFF becomes 0x7F.
    EXPECT_EQ(sound->bytes, (std::vector<uint8_t>{0x80, 0xFF, 0x00, 0x7F}));
}

// Permissions do not stop the root user the tests may run as, so the folders are made unwritable
// by putting something else where they would go.
TEST_F(SoundCacheTest, UnwritableCacheLeavesTheSoundPlayable) {
    WriteBytes(Source("sounds/levelup.ogg"), test::EncodeOggTone(1, 44100, 2000, 660));
    const struct {
        const char* what;
        std::string blocked;  // a file or folder standing where the cache needs room
        bool asFolder;
    } cases[] = {
        {"the cache folder is a file", folders.cache, false},
        {"the cache's name is taken by a folder", Cache("sounds/levelup"), true},
    };
    for (const auto& c : cases) {
        // Each case starts with no cache tree, then puts a plain file or a folder where the loader
        // would write.
        fs::remove_all(folders.cache);
        fs::create_directories(fs::path(c.blocked).parent_path());
        if (c.asFolder)
            fs::create_directory(c.blocked);
        else
            WriteBytes(c.blocked, {'x'});
        // Loaded twice: the second load would find a cache if the first had managed to write one,
        // and must still decode.
        for (int start = 0; start < 2; ++start) EXPECT_NE(LoadEffectSound(folders, "sounds/levelup"), nullptr) << c.what;
        // The blocker is left as it was, neither removed nor replaced.
        EXPECT_EQ(fs::is_directory(c.blocked), c.asFolder) << c.what;
        // A failed write leaves no temporary file behind next to the cache's name.
        EXPECT_FALSE(fs::exists(platform::TemporaryNameOf(Cache("sounds/levelup")))) << c.what;
    }
    // No cache folder at all: decoded every time.
    EXPECT_NE(LoadEffectSound(SoundFolders{folders.source, ""}, "sounds/levelup"), nullptr);
}

TEST(WaveFileTest, DamagedOrUnsupportedFilesAreRefused) {
    const std::vector<uint8_t> good = BuildWave(test::Pcm16({1, 2, 3, 4}), nullptr);
    auto with = [&good](size_t offset, std::vector<uint8_t> bytes) {
        auto out = good;
        // Overwrites bytes at a fixed offset of the 16-bit mono good file. Offset 16 is the format
        // chunk size, 20 the format tag, 22 channels, 24 the rate, 34 bits per sample and 40 the
        // data size.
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
    // A LIST chunk of 3 bytes is skipped without a pad byte, so the data chunk must be found right
    // after "abc".
    AppendLe(bytes, 3, 4);
    Append(bytes, "abc");  // chunks follow each other unpadded
    Append(bytes, "data");
    AppendLe(bytes, 5, 4);
    bytes.insert(bytes.end(), {1, 0, 2, 0, 9});
    SoundData sound;
    std::vector<WaveDependency> deps;
    std::string error;
    // With no format chunk, the parser falls back to 22050 Hz mono 16-bit. The RIFF size of 0 is
    // not treated as an error.
    ASSERT_TRUE(ParseWave(bytes.data(), bytes.size(), sound, deps, error)) << error;
    EXPECT_EQ(sound.rate, 22050);
    EXPECT_EQ(sound.channels, 1);
    EXPECT_EQ(sound.bits, 16);
    // The 5 data bytes hold two whole 2-byte frames and one odd byte, which is dropped.
    EXPECT_EQ(sound.bytes, (std::vector<uint8_t>{1, 0, 2, 0}));
}

TEST(AuFileTest, DamagedOrUnsupportedFilesAreRefused) {
    auto bad = [](std::vector<uint8_t> bytes) {
        SoundData sound;
        std::string error;
        // A refusal counts only if it also reports an error message.
        return !ParseAu(bytes.data(), bytes.size(), sound, error) && !error.empty();
    };
    EXPECT_TRUE(bad({}));
    EXPECT_TRUE(bad(test::MakeAu(3, 8000, 1, {1, 2})));        // 16-bit linear
    EXPECT_TRUE(bad(test::MakeAu(1, 8000, 0, {1, 2})));        // no channels
    EXPECT_TRUE(bad(test::MakeAu(1, 0, 1, {1, 2})));           // no rate
    // The declared data length of 100 is more than the 2 bytes present.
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
    // An ogg cut to its first 40 bytes must be refused, not decoded to an empty sound.
    EXPECT_FALSE(DecodeOgg(ogg.data(), 40, sound, error));
    // An empty file read into memory has no buffer at all (the sanitiser build sees any copy from it).
    EXPECT_FALSE(DecodeOgg(nullptr, 0, sound, error));
    EXPECT_FALSE(DecodeMp3(junk.data(), junk.size(), sound, error));
    EXPECT_FALSE(DecodeMp3(nullptr, 0, sound, error));
    // A whole valid ogg given to the MP3 decoder must not be taken for MP3 frames.
    EXPECT_FALSE(DecodeMp3(ogg.data(), ogg.size(), sound, error));
    const std::vector<uint8_t> surround = test::EncodeOggTone(3, 44100, 4410, 440);
    EXPECT_FALSE(DecodeOgg(surround.data(), surround.size(), sound, error));
    // A three-channel stream is refused for its channel layout, and the message says so.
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
    // Twelve frames of 1152 samples each; decoding at least ten of them is accepted.
    EXPECT_GE(sound.Frames(), 1152u * 10);
    // Side information and main data are all zero, so every output byte must be zero.
    for (uint8_t b : sound.bytes) ASSERT_EQ(b, 0);
}

} // namespace
} // namespace Kalder
