// Checks the baked assets beside the executable: every file the game loads exists once, with
// the size its screens need, in a format the game's readers accept, and nothing stray that the
// loaders would pick up by mistake.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "board/Samples.h"

namespace {

namespace fs = std::filesystem;

// All tests read below this folder, which is fixed at build time by ORRIN_RUNTIME_DIR; pictures
// live in images, glyph sheets and font descriptors in data, effects in sounds, songs in music.
const fs::path kRuntime = ORRIN_RUNTIME_DIR;

// Name, width, height and rule of every picture (83 files; image 47 has none).
const char* const kImageSizes = R"(
title            640  480  exact
rain1            640  480  exact
rain2            640  480  exact
dialog            96   96  rec mult3 cellmax=100
dbutton           96   36  rec mult3 hmax=43
titlebar         334   24  rec wexact=334
animals          650  400  exact
block             50   50  exact
crate             50   50  exact
lightning        640  480  exact
arkramp_1        168  172  rec same=ark
arkramp_2        168  172  rec same=ark
arkramp_3        168  172  rec same=ark
arkramp_4        168  172  rec same=ark
arkramp_5        168  172  rec same=ark
frame            472  471  exact
trailarrowleft    50   50  exact
trailarrowright   50   50  exact
trailarrowup      50   50  exact
trailarrowdown    50   50  exact
trailud           50   50  exact
traildu           50   50  exact
traillr           50   50  exact
trailrl           50   50  exact
trailul           50   50  exact
trailru           50   50  exact
trailld           50   50  exact
traildr           50   50  exact
trailul_over      50   50  exact
traildr_over      50   50  exact
trailld_over      50   50  exact
trailru_over      50   50  exact
pointstext        30   12  rec wmax=30
hearts            15   60  exact
star              16   16  rec wexact=16
levelnumbers     180   18  exact
leveltext         46   18  rec wmax=48 hexact=18
waves           9000   30  exact
orrinsarktext    162   56  rec wmax=165 hmax=57
buttonback       156   39  rec wmax=163 hmax=41 mult3
quittext          52   25  rec max=buttonback
optionstext       92   25  rec max=buttonback
slider            60   14  rec wmult3 hmax=32
sliderankh        20   30  rec hmax=32
checked           72   37  exact
mountain         640  480  rec
gameselector     640  480  exact
orrin_ascend1     100   88  rec same=ascend
orrin_ascend2     100   88  rec same=ascend
orrin_ascend3     100   88  rec same=ascend
orrin_ascend4     100   88  rec same=ascend
orrin_ascend5     100   88  rec same=ascend
orrin_ascend6     100   88  rec same=ascend
orrin_ascend7     100   88  rec same=ascend
orrin_ascend8     100   88  rec same=ascend
orrin_ascend9     100   88  rec same=ascend
orrin_ascend10    100   88  rec same=ascend
orrin_happy_clip1  48   64  rec same=idle
orrin_happy_clip2  48   64  rec same=idle
orrin_happy_itch1  48   64  rec same=idle
orrin_happy_itch2  48   64  rec same=idle
orrin_happy_still1  48   64  rec same=idle
orrin_happy_still2  48   64  rec same=idle
orrin_sad_clip1    48   64  rec same=idle
orrin_sad_clip2    48   64  rec same=idle
orrin_sad_clip3    48   64  rec same=idle
orrin_sad_point1   48   64  rec same=idle
orrin_sad_point2   48   64  rec same=idle
orrin_sad_still1   48   64  rec same=idle
orrin_sad_still2   48   64  rec same=idle
orrin_sad_watch1   48   64  rec same=idle
orrin_sad_watch2   48   64  rec same=idle
fish            1600  240  exact
bubbles           30   15  exact
happyending      400  320  rec wmax=416
flag              34  120  exact
editbox           96   32  exact
scroll           168   64  rec hmax=65
tallowlogo       110  110  rec wmax=117 hmax=118
tallowurl        160   16  rec
arrow             22   32  rec
tutorialbox      160  110  exact
sponsor1         180   50  rec hmax=55
)";

// Each name must have a descriptor named name.txt in the data folder;
// FontDescriptorsNameSheetsThatExist opens each one in turn.
const std::vector<std::string> kFonts = {"fontbig",   "fontmedium",      "fontsmall",         "colorlessfont",
                                         "scorefont", "garamondfontmed", "garamondfontsmall", "garamondfonttiny",
                                         "fontheader"};

// A missing or unreadable file gives an empty vector, which each reader below then rejects as too
// short rather than crashing.
std::vector<uint8_t> ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// Big-endian read of four bytes; the caller must make sure at + 3 is inside d. For example, bytes
// 00 00 02 80 give 640.
uint32_t Be32(const std::vector<uint8_t>& d, size_t at) {
    return (uint32_t(d[at]) << 24) | (uint32_t(d[at + 1]) << 16) | (uint32_t(d[at + 2]) << 8) | d[at + 3];
}

// A reader's verdict on one picture; width and height stay 0 when the file is rejected before its
// size is reached.
struct Header {
    int width = 0, height = 0;
    std::string problem;  // empty when the game's readers accept the file
    // Stays -1 for JPEGs and unreadable files; otherwise it is the IHDR colour-type byte.
    int pngColourType = -1;
};

// Reads the size from a PNG's IHDR, checking it is 8-bit and not interlaced.
Header ReadPng(const std::vector<uint8_t>& d) {
    Header h;
    static const uint8_t sig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // 33 bytes cover the signature, the IHDR chunk's length and type, its 13 data bytes and its
    // CRC, so every offset read below is in range.
    if (d.size() < 33 || !std::equal(sig, sig + 8, d.begin()) || std::string(d.begin() + 12, d.begin() + 16) != "IHDR") {
        h.problem = "not a PNG";
        return h;
    }
    // IHDR data starts at offset 16: width, height, then bit depth (24), colour type (25) and
    // interlace method (28).
    h.width = int(Be32(d, 16));
    h.height = int(Be32(d, 20));
    h.pngColourType = d[25];
    if (d[24] != 8) h.problem = "not 8 bits per channel";
    // A later check overwrites an earlier problem, so a 16-bit interlaced file reports only
    // "interlaced"; either message fails the test.
    if (d[28] != 0) h.problem = "interlaced";
    return h;
}

// Reads the size from a JPEG's frame header, checking it is baseline with three components.
Header ReadJpeg(const std::vector<uint8_t>& d) {
    Header h;
    // A JPEG starts with the start-of-image marker FF D8, and the segments that follow are walked
    // from offset 2.
    if (d.size() < 4 || d[0] != 0xFF || d[1] != 0xD8) {
        h.problem = "not a JPEG";
        return h;
    }
    size_t at = 2;
    // Each segment is FF, a marker byte and a big-endian length that counts itself. The loop ends
    // on a non-FF byte or when fewer than ten bytes remain, which yields "no frame header". The at
    // + 9 bound keeps the component-count read below inside d.
    while (at + 9 < d.size()) {
        if (d[at] != 0xFF) break;
        uint8_t marker = d[at + 1];
        size_t len = (size_t(d[at + 2]) << 8) | d[at + 3];
        // These are the start-of-frame markers; C4, C8 and CC share the range but are other kinds
        // of segment.
        if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC) {
            // After the marker and length comes a precision byte (at + 4), then height, width and
            // the component count at at + 9.
            h.height = (d[at + 5] << 8) | d[at + 6];
            h.width = (d[at + 7] << 8) | d[at + 8];
            if (marker != 0xC0 && marker != 0xC1) h.problem = "not a baseline JPEG";
            if (d[at + 9] != 3) h.problem = "not an RGB JPEG";
            return h;
        }
        // Skips the marker pair plus the segment's length to reach the next FF.
        at += 2 + len;
    }
    h.problem = "no frame header";
    return h;
}

// The one file the image loader would take for a name: .jpg, then .png, then .gif.
std::vector<fs::path> Candidates(const fs::path& folder, const std::string& name) {
    // Every existing extension is returned, not just the first, so a caller can demand exactly
    // one. A name with both .jpg and .png gives two paths and fails.
    std::vector<fs::path> found;
    for (const char* ext : {".jpg", ".png", ".gif"})
        if (fs::exists(folder / (name + ext))) found.push_back(folder / (name + ext));
    return found;
}

Header ReadImage(const fs::path& p) {
    std::vector<uint8_t> d = ReadAll(p);
    // Anything other than .jpg goes to ReadPng, so a .gif is reported as "not a PNG" and fails the
    // problem check.
    return p.extension() == ".jpg" ? ReadJpeg(d) : ReadPng(d);
}

// One row of kImageSizes; width and height are enforced only when exact is set, and limits maps
// each extra word's key to its value, which is empty for flags such as mult3.
struct SizeRule {
    std::string name;
    int width, height;
    bool exact;
    std::map<std::string, std::string> limits;
};

// The raw string's blank lines fail the four-field read and are skipped. For example, "leveltext
// 46 18 rec wmax=48 hexact=18" gives exact false and limits {wmax: 48, hexact: 18}.
std::vector<SizeRule> Rules() {
    std::vector<SizeRule> rules;
    std::istringstream in(kImageSizes);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        SizeRule r;
        std::string kind, word;
        if (!(words >> r.name >> r.width >> r.height >> kind)) continue;
        r.exact = kind == "exact";
        while (words >> word) {
            size_t eq = word.find('=');
            r.limits[word.substr(0, eq)] = eq == std::string::npos ? "" : word.substr(eq + 1);
        }
        rules.push_back(r);
    }
    return rules;
}

// Serial-independent facts of an Ogg Vorbis file: channels, rate, and the last granule
// position, which is the number of sample frames.
struct OggInfo {
    // Stays false unless the first page holds a Vorbis identification packet; frames stays -1 if
    // no page is found in the backward scan.
    bool vorbis = false;
    int channels = 0;
    long rate = 0;
    int64_t frames = -1;
};

OggInfo ReadOgg(const fs::path& p) {
    OggInfo info;
    std::vector<uint8_t> d = ReadAll(p);
    if (d.size() < 58 || std::string(d.begin(), d.begin() + 4) != "OggS") return info;
    // Byte 26 of the page header is the segment count, and the first packet starts after the
    // 27-byte header and its lacing table.
    size_t segments = d[26];
    size_t packet = 27 + segments;
    // Packet type 1 followed by "vorbis" is the identification header; after a 4-byte version come
    // the channel count (+11) and the little-endian sample rate (+12 to +15).
    if (d.size() < packet + 16 || d[packet] != 1 || std::string(d.begin() + packet + 1, d.begin() + packet + 7) != "vorbis")
        return info;
    info.vorbis = true;
    info.channels = d[packet + 11];
    info.rate = long(d[packet + 12]) | (long(d[packet + 13]) << 8) | (long(d[packet + 14]) << 16) |
                (long(d[packet + 15]) << 24);
    // Scans backward from the last offset where a whole page header fits; the first "OggS" met is
    // taken as the last page.
    for (size_t at = d.size() >= 27 ? d.size() - 27 : 0; at > 0; --at)
        if (d[at] == 'O' && d[at + 1] == 'g' && d[at + 2] == 'g' && d[at + 3] == 'S') {
            int64_t g = 0;
            // The granule position is 8 little-endian bytes at page offset 6, so k runs from the
            // most significant byte down.
            for (int k = 7; k >= 0; --k) g = (g << 8) | d[at + 6 + k];
            info.frames = g;
            break;
        }
    return info;
}

TEST(BakedAssets, EveryPictureExistsOnceWithItsSize) {
    const fs::path images = kRuntime / "images";
    std::map<std::string, std::pair<int, int>> sizes;
    std::map<std::string, std::vector<std::string>> groups;
    for (const SizeRule& r : Rules()) {
        SCOPED_TRACE(r.name);
        std::vector<fs::path> files = Candidates(images, r.name);
        // An ASSERT here ends the whole test, so later rules are not checked once one picture is
        // missing or doubled.
        ASSERT_EQ(files.size(), 1u) << "expected exactly one file";
        Header h = ReadImage(files[0]);
        ASSERT_EQ(h.problem, "");
        sizes[r.name] = {h.width, h.height};
        if (r.exact) {
            EXPECT_EQ(h.width, r.width);
            EXPECT_EQ(h.height, r.height);
        }
        for (const auto& [key, value] : r.limits) {
            // Non-numeric values such as same=ark or max=buttonback give n = 0. "max" has no
            // branch below; the buttonback containment is checked after the loop. For example,
            // cellmax=100 on a 96x96 dialog checks 32 <= 100.
            int n = value.empty() || !std::isdigit(uint8_t(value[0])) ? 0 : std::stoi(value);
            if (key == "wmax") EXPECT_LE(h.width, n);
            else if (key == "hmax") EXPECT_LE(h.height, n);
            else if (key == "wexact") EXPECT_EQ(h.width, n);
            else if (key == "hexact") EXPECT_EQ(h.height, n);
            else if (key == "mult3") EXPECT_TRUE(h.width % 3 == 0 && h.height % 3 == 0);
            else if (key == "wmult3") EXPECT_EQ(h.width % 3, 0);
            else if (key == "cellmax") EXPECT_TRUE(h.width / 3 <= n && h.height / 3 <= n);
            else if (key == "same") groups[value].push_back(r.name);
        }
    }
    // sizes is keyed by name, so a duplicated row counts once and drops the total below 83.
    EXPECT_EQ(sizes.size(), 83u);
    // Every member of a same= group must match the group's first member, e.g. all five arkramp
    // frames.
    for (const auto& [group, names] : groups)
        for (const std::string& n : names) EXPECT_EQ(sizes[n], sizes[names[0]]) << n << " differs within " << group;
    // The labels are drawn on buttonback, so each must fit inside it in both directions.
    for (const char* label : {"quittext", "optionstext"}) {
        EXPECT_LE(sizes[label].first, sizes["buttonback"].first);
        EXPECT_LE(sizes[label].second, sizes["buttonback"].second);
        // Same parity as the button, so integer centring leaves even margins.
        EXPECT_EQ(sizes[label].first % 2, sizes["buttonback"].first % 2) << label;
        EXPECT_EQ(sizes[label].second % 2, sizes["buttonback"].second % 2) << label;
    }
}

TEST(BakedAssets, FullScreenBackgroundsAreJpegAndOneHasAnAlphaCompanion) {
    const fs::path images = kRuntime / "images";
    // Only the .jpg is checked here; the first test already ensures no second file of another
    // extension sits beside it.
    for (const char* name : {"title", "rain1", "rain2", "lightning", "gameselector"})
        EXPECT_TRUE(fs::exists(images / (std::string(name) + ".jpg"))) << name;
    ASSERT_TRUE(fs::exists(images / "mountain.jpg"));
    std::vector<fs::path> companion = Candidates(images, "_mountain");
    ASSERT_EQ(companion.size(), 1u);
    Header h = ReadImage(companion[0]);
    EXPECT_EQ(companion[0].extension(), ".png") << "a companion must be a PNG";
    // Colour types 0 and 2 are grey and RGB without their own alpha channel, which the companion
    // supplies for mountain.jpg.
    EXPECT_TRUE(h.pngColourType == 0 || h.pngColourType == 2) << "grey or RGB";
    EXPECT_EQ(std::make_pair(h.width, h.height), std::make_pair(640, 480));
}

TEST(BakedAssets, NoStrayFilesTheLoadersWouldPickUp) {
    std::set<std::string> names;
    for (const SizeRule& r : Rules()) names.insert(r.name);
    for (const auto& e : fs::directory_iterator(kRuntime / "images")) {
        std::string stem = e.path().stem().string();
        // A leading underscore marks a companion, so _mountain passes because mountain is a listed
        // name.
        std::string base = stem[0] == '_' ? stem.substr(1) : stem;
        EXPECT_TRUE(names.count(base)) << "unexpected picture " << e.path().filename();
    }
    // A "_name" beside a glyph sheet would replace the sheet's alpha.
    for (const auto& e : fs::directory_iterator(kRuntime / "data"))
        EXPECT_NE(e.path().filename().string()[0], '_') << e.path().filename();
}

TEST(BakedAssets, SoundEffectsAreMonoVorbisAt44100) {
    // Takes a copy of each name so that it can be joined with ".ogg".
    for (const std::string name : Kalder::Sample::kNames) {
        SCOPED_TRACE(name);
        OggInfo info = ReadOgg(kRuntime / "sounds" / (name + ".ogg"));
        ASSERT_TRUE(info.vorbis);
        EXPECT_EQ(info.channels, 1);
        EXPECT_EQ(info.rate, 44100);
        // The bounds are 882 frames (20 ms) and 132300 frames (3 s) at 44100 Hz.
        EXPECT_GT(info.frames, 44100 / 50);  // every effect lasts at least 20 ms
        EXPECT_LT(info.frames, 44100 * 3);
    }
}

// A recipe that is not in the game's list would be baked by no one and played by no one.
TEST(BakedAssets, EverySoundRecipeIsASampleOfTheGame) {
    // The set drops repeats, so a size below Count means a name appears twice.
    const std::set<std::string> samples(std::begin(Kalder::Sample::kNames), std::end(Kalder::Sample::kNames));
    EXPECT_EQ(samples.size(), size_t(Kalder::Sample::Count)) << "a name is listed twice";
    std::set<std::string> recipes;
    // Recipes are read from the source tree, not the runtime folder; set equality demands both a
    // recipe for every sample and a sample for every recipe.
    for (const auto& e : fs::directory_iterator(fs::path(ORRIN_SOURCE_DIR) / "assets" / "sounds"))
        if (e.path().extension() == ".snd") recipes.insert(e.path().stem().string());
    EXPECT_EQ(recipes, samples);
}

TEST(BakedAssets, SongsAreStereoAndWholeBarsLong) {
    const std::pair<const char*, int64_t> songs[] = {
        {"mainintro", 189000}, {"mainloop", 5292000}, {"loading", 2822400}, {"gameover", 1209600}};
    for (const auto& [name, frames] : songs) {
        SCOPED_TRACE(name);
        OggInfo info = ReadOgg(kRuntime / "music" / (std::string(name) + ".ogg"));
        ASSERT_TRUE(info.vorbis);
        EXPECT_EQ(info.channels, 2);
        EXPECT_EQ(info.rate, 44100);
        EXPECT_EQ(info.frames, frames);
    }
}

TEST(BakedAssets, FontDescriptorsNameSheetsThatExist) {
    const fs::path data = kRuntime / "data";
    for (const std::string& font : kFonts) {
        SCOPED_TRACE(font);
        std::ifstream in(data / (font + ".txt"), std::ios::binary);
        ASSERT_TRUE(in) << "missing descriptor";
        std::string line;
        int images = 0;
        bool main = false;
        while (std::getline(in, line)) {
            // A descriptor must create its Main layer somewhere, in any order relative to its
            // images.
            if (line.rfind("CreateLayer Main;", 0) == 0) main = true;
            size_t q = line.find('\'');
            if (line.rfind("LayerSetImage ", 0) == 0 && q != std::string::npos) {
                // The file name is the text between the first two single quotes; without a closing
                // quote, find returns npos and the rest of the line is taken.
                std::string file = line.substr(q + 1, line.find('\'', q + 1) - q - 1);
                // Each named sheet must be a valid 8-bit, non-interlaced PNG in the data folder.
                Header h = ReadPng(ReadAll(data / file));
                EXPECT_EQ(h.problem, "") << file;
                EXPECT_GT(h.width, 0);
                ++images;
            }
        }
        EXPECT_TRUE(main);
        EXPECT_GE(images, 1);
    }
}

TEST(BakedAssets, TotalSizeStaysSmall) {
    uintmax_t total = 0;
    for (const char* folder : {"images", "sounds", "music", "data"})
        for (const auto& e : fs::recursive_directory_iterator(kRuntime / folder))
            if (e.is_regular_file() && e.path().extension() != ".dat") total += e.file_size();
    // The limit is 20 MiB, i.e. 20971520 bytes.
    EXPECT_LT(total, 20u * 1024 * 1024);
}

}  // namespace
