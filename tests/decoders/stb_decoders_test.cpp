// The web build decodes pictures with stb_image and Ogg Vorbis with stb_vorbis, the desktop build
// with libpng, libjpeg-turbo and libvorbisfile. Every baked picture and sound of the game goes
// through both here: PNG must come out byte for byte the same, JPEG and Vorbis within the rounding
// their different arithmetic allows, and both must refuse the same damaged files.
#include <gtest/gtest.h>
#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "audio/AudioFixtures.h"
#include "audio/OggDecoder.h"
#include "audio/SongDecoder.h"
#include "audio/stb/StbOggDecoder.h"
#include "graphics/ImageLoader.h"
#include "graphics/stb/StbImageCodecs.h"

using namespace Kalder;
namespace fs = std::filesystem;

namespace {

// What the lossy formats may differ by, per file. JPEG: libjpeg-turbo's and stb_image's integer
// IDCTs, upsampling and colour conversion round differently (measured on the baked pictures: at most
// 3 levels in a channel, at most 5% of the channel bytes). Vorbis: both decoders run the inverse
// MDCT in single-precision floats in their own order (measured: at most 1 step of 16 bits, RMS under
// 0.03). The margins allow another compiler's float contractions, not a shifted or damaged frame.
constexpr int kJpegMaxChannelDiff = 4;
constexpr double kJpegMaxDifferingShare = 0.10;
constexpr int kVorbisMaxSampleDiff = 4;
constexpr double kVorbisMaxRms = 0.1;

std::vector<uint8_t> ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// The baked files of one folder of the game with the extension, sorted; none is a failure, since
// then nothing would be compared.
std::vector<fs::path> Baked(const std::string& folder, const std::string& extension) {
    std::vector<fs::path> files;
    std::error_code ec;
    for (const auto& entry : fs::recursive_directory_iterator(fs::path(ORRIN_RUNTIME_DIR) / folder, ec))
        if (entry.is_regular_file() && entry.path().extension() == extension) files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    EXPECT_FALSE(files.empty()) << "no baked " << extension << " files in " << ORRIN_RUNTIME_DIR << "/" << folder;
    return files;
}

std::vector<uint8_t> Bytes(const LoadedImage& image) {
    const auto* p = reinterpret_cast<const uint8_t*>(image.bits.get());
    return std::vector<uint8_t>(p, p + size_t(image.width) * size_t(image.height) * 4);
}

const int16_t* Samples(const SoundData& sound) { return reinterpret_cast<const int16_t*>(sound.bytes.data()); }

// A PNG chunk with its length and checksum.
void Chunk(std::vector<uint8_t>& png, const char* type, const std::vector<uint8_t>& body) {
    const auto be32 = [&](uint32_t v) {
        for (int shift = 24; shift >= 0; shift -= 8) png.push_back(uint8_t(v >> shift));
    };
    be32(uint32_t(body.size()));
    const size_t start = png.size();
    png.insert(png.end(), type, type + 4);
    png.insert(png.end(), body.begin(), body.end());
    be32(uint32_t(crc32(0, png.data() + start, uInt(body.size() + 4))));
}

// The chunks of a PNG, without the signature: (type, body) in file order.
std::vector<std::pair<std::string, std::vector<uint8_t>>> Chunks(const std::vector<uint8_t>& png) {
    std::vector<std::pair<std::string, std::vector<uint8_t>>> chunks;
    for (size_t at = 8; at + 12 <= png.size();) {
        const size_t length = size_t(png[at]) << 24 | size_t(png[at + 1]) << 16 | size_t(png[at + 2]) << 8 | png[at + 3];
        chunks.emplace_back(std::string(png.begin() + long(at + 4), png.begin() + long(at + 8)),
                            std::vector<uint8_t>(png.begin() + long(at + 8), png.begin() + long(at + 8 + length)));
        at += 12 + length;
    }
    return chunks;
}

std::vector<uint8_t> Assemble(const std::vector<std::pair<std::string, std::vector<uint8_t>>>& chunks) {
    std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    for (const auto& [type, body] : chunks) Chunk(png, type.c_str(), body);
    return png;
}

std::vector<uint8_t> Header(uint32_t w, uint32_t h) {
    std::vector<uint8_t> body;
    for (uint32_t v : {w, h})
        for (int shift = 24; shift >= 0; shift -= 8) body.push_back(uint8_t(v >> shift));
    body.insert(body.end(), {8, 6, 0, 0, 0});  // 8-bit RGBA, not interlaced
    return body;
}

// A PNG of the colour type and depth, written by libpng from pseudo-random samples (every
// palette index valid). With `transparency`, a tRNS chunk: alpha for every palette entry, or a key
// colour of zero that the first pixel, zeroed, is sure to match.
std::vector<uint8_t> PngOf(int type, int depth, bool interlaced, bool transparency) {
    const int w = 13, h = 7;  // odd, so Adam7's passes end part-way
    const int channels = type == PNG_COLOR_TYPE_RGB ? 3 : type == PNG_COLOR_TYPE_GRAY_ALPHA ? 2
                       : type == PNG_COLOR_TYPE_RGB_ALPHA ? 4 : 1;
    const size_t rowBytes = (size_t(w) * channels * depth + 7) / 8;
    std::vector<std::vector<uint8_t>> rows(h, std::vector<uint8_t>(rowBytes));
    uint32_t seed = uint32_t(type * 131 + depth * 7 + interlaced);
    for (auto& row : rows)
        for (uint8_t& b : row) b = uint8_t((seed = seed * 1664525u + 1013904223u) >> 24);
    std::fill_n(rows[0].begin(), std::min(rowBytes, size_t(channels * depth + 7) / 8), 0);

    std::vector<uint8_t> out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_set_write_fn(
        png, &out,
        [](png_structp p, png_bytep data, png_size_t n) {
            auto* v = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(p));
            v->insert(v->end(), data, data + n);
        },
        nullptr);
    png_set_IHDR(png, info, w, h, depth, type, interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    std::vector<png_color> palette;
    std::vector<png_byte> alpha;
    if (type == PNG_COLOR_TYPE_PALETTE) {
        for (int i = 0; i < (1 << depth); ++i) {
            palette.push_back({png_byte(i * 37), png_byte(255 - i), png_byte(i * 11)});
            alpha.push_back(png_byte(i * 53));
        }
        png_set_PLTE(png, info, palette.data(), int(palette.size()));
    }
    png_color_16 key{};
    if (transparency) png_set_tRNS(png, info, alpha.data(), int(alpha.size()), alpha.empty() ? &key : nullptr);
    std::vector<png_bytep> pointers;
    for (auto& row : rows) pointers.push_back(row.data());
    png_write_info(png, info);
    png_write_image(png, pointers.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

void ExpectSane(const std::unique_ptr<LoadedImage>& image, const std::string& what) {
    if (!image) return;
    EXPECT_TRUE(image->width > 0 && image->height > 0 && image->width <= kMaxImageSide &&
                image->height <= kMaxImageSide && int64_t(image->width) * image->height <= kMaxImagePixels &&
                image->bits)
        << what;
}

} // namespace

TEST(StbDecoders, BakedPngsDecodeToTheSameBytes) {
    int files = 0;
    for (const fs::path& path : Baked("images", ".png")) {
        const std::vector<uint8_t> bytes = ReadAll(path);
        auto desktop = DecodePng(bytes.data(), bytes.size());
        auto web = stb::DecodePng(bytes.data(), bytes.size());
        ASSERT_TRUE(desktop) << path;
        ASSERT_TRUE(web) << path;
        ASSERT_EQ(web->width, desktop->width) << path;
        ASSERT_EQ(web->height, desktop->height) << path;
        EXPECT_TRUE(Bytes(*web) == Bytes(*desktop)) << path << " decodes to other pixels";
        ++files;
    }
    std::printf("PNG: %d files, identical\n", files);
}

// The baked pictures use few of PNG's layouts; every other one a file may have must decode the
// same too: each colour type and depth, interlaced or not, with and without transparency.
TEST(StbDecoders, EveryPngLayoutDecodesToTheSameBytes) {
    const struct {
        int type;
        std::vector<int> depths;
    } layouts[] = {
        {PNG_COLOR_TYPE_GRAY, {1, 2, 4, 8, 16}}, {PNG_COLOR_TYPE_RGB, {8, 16}},
        {PNG_COLOR_TYPE_PALETTE, {1, 2, 4, 8}},  {PNG_COLOR_TYPE_GRAY_ALPHA, {8, 16}},
        {PNG_COLOR_TYPE_RGB_ALPHA, {8, 16}},
    };
    for (const auto& layout : layouts)
        for (int depth : layout.depths)
            for (bool interlaced : {false, true})
                for (bool transparency : {false, true}) {
                    if (transparency && (layout.type & PNG_COLOR_MASK_ALPHA)) continue;  // no tRNS with alpha
                    const std::vector<uint8_t> png = PngOf(layout.type, depth, interlaced, transparency);
                    const std::string what = "type " + std::to_string(layout.type) + ", depth " + std::to_string(depth) +
                                             (interlaced ? ", interlaced" : "") + (transparency ? ", tRNS" : "");
                    auto desktop = DecodePng(png.data(), png.size());
                    auto web = stb::DecodePng(png.data(), png.size());
                    ASSERT_TRUE(desktop) << what;
                    ASSERT_TRUE(web) << what;
                    EXPECT_TRUE(Bytes(*web) == Bytes(*desktop)) << what;
                }
}

TEST(StbDecoders, BakedJpegsDecodeWithinTheIdctRounding) {
    int worst = 0;
    size_t differing = 0, total = 0;
    for (const fs::path& path : Baked("images", ".jpg")) {
        const std::vector<uint8_t> bytes = ReadAll(path);
        auto desktop = DecodeJpeg(bytes.data(), bytes.size());
        auto web = stb::DecodeJpeg(bytes.data(), bytes.size());
        ASSERT_TRUE(desktop) << path;
        ASSERT_TRUE(web) << path;
        ASSERT_EQ(web->width, desktop->width) << path;
        ASSERT_EQ(web->height, desktop->height) << path;
        const std::vector<uint8_t> a = Bytes(*desktop), b = Bytes(*web);
        int fileWorst = 0;
        size_t fileDiffering = 0;
        for (size_t i = 0; i < a.size(); ++i) {
            if (i % 4 == 3) {
                ASSERT_EQ(b[i], 255) << path << " is not opaque";
                continue;
            }
            const int d = std::abs(int(a[i]) - int(b[i]));
            fileWorst = std::max(fileWorst, d);
            fileDiffering += d != 0;
        }
        const size_t channels = a.size() / 4 * 3;
        EXPECT_LE(fileWorst, kJpegMaxChannelDiff) << path;
        EXPECT_LE(double(fileDiffering) / double(channels), kJpegMaxDifferingShare) << path;
        worst = std::max(worst, fileWorst);
        differing += fileDiffering;
        total += channels;
    }
    std::printf("JPEG: largest channel difference %d, %.2f%% of channel bytes differ\n", worst,
                total ? 100.0 * double(differing) / double(total) : 0.0);
}

TEST(StbDecoders, BakedOggsDecodeToTheSameLengthWithinRounding) {
    for (const char* folder : {"sounds", "music"}) {
        int worst = 0;
        double squares = 0;
        size_t samples = 0;
        for (const fs::path& path : Baked(folder, ".ogg")) {
            const std::vector<uint8_t> bytes = ReadAll(path);
            SoundData desktop, web;
            std::string error;
            ASSERT_TRUE(DecodeOgg(bytes.data(), bytes.size(), desktop, error)) << path << ": " << error;
            ASSERT_TRUE(stb::DecodeOgg(bytes.data(), bytes.size(), web, error)) << path << ": " << error;
            ASSERT_EQ(web.channels, desktop.channels) << path;
            ASSERT_EQ(web.rate, desktop.rate) << path;
            ASSERT_EQ(web.bits, 16) << path;
            ASSERT_EQ(web.Frames(), desktop.Frames()) << path;
            const size_t n = desktop.bytes.size() / 2;
            int fileWorst = 0;
            double fileSquares = 0;
            for (size_t i = 0; i < n; ++i) {
                const int d = int(Samples(web)[i]) - int(Samples(desktop)[i]);
                fileWorst = std::max(fileWorst, std::abs(d));
                fileSquares += double(d) * d;
            }
            EXPECT_LE(fileWorst, kVorbisMaxSampleDiff) << path;
            EXPECT_LE(std::sqrt(fileSquares / double(n)), kVorbisMaxRms) << path;
            worst = std::max(worst, fileWorst);
            squares += fileSquares;
            samples += n;
        }
        std::printf("Vorbis (%s): same lengths, largest sample difference %d, RMS difference %.3f (16-bit steps)\n",
                    folder, worst, samples ? std::sqrt(squares / double(samples)) : 0.0);
    }
}

// Music is never decoded whole: the song stream asks for a few thousand frames at a time and
// rewinds for the loop. Pieces of any size must join into the whole decode, and a rewind must give
// the first frames again exactly.
TEST(StbDecoders, SongsDecodeInPiecesAndRewindExactly) {
    for (const fs::path& path : Baked("music", ".ogg")) {
        const std::vector<uint8_t> bytes = ReadAll(path);
        SoundData whole;
        std::string error;
        ASSERT_TRUE(stb::DecodeOgg(bytes.data(), bytes.size(), whole, error)) << path << ": " << error;
        auto song = stb::OpenOggSong(bytes, error);
        ASSERT_TRUE(song) << path << ": " << error;
        const int channels = song->Channels();
        ASSERT_EQ(song->Rate(), whole.rate);
        for (int round = 0; round < 2; ++round) {
            std::vector<int16_t> joined;
            const long pieces[] = {4096, 1, 333, 1024, 7};
            std::vector<int16_t> buffer(size_t(4096 * channels));
            for (size_t i = 0;; ++i) {
                const long got = song->Read(buffer.data(), pieces[i % std::size(pieces)], error);
                ASSERT_GE(got, 0) << path << ": " << error;
                if (got == 0) break;
                joined.insert(joined.end(), buffer.begin(), buffer.begin() + got * channels);
            }
            ASSERT_EQ(joined.size() * 2, whole.bytes.size()) << path << " round " << round;
            EXPECT_TRUE(std::equal(joined.begin(), joined.end(), Samples(whole))) << path << " round " << round;
            ASSERT_TRUE(song->Rewind()) << path;
        }
    }
}

// Both builds refuse the same damaged PNGs, and neither decodes a size past the limits.
TEST(StbDecoders, DamagedPngsAreRefusedByBoth) {
    const std::vector<fs::path> pngs = Baked("images", ".png");
    ASSERT_FALSE(pngs.empty());
    const std::vector<uint8_t> good = ReadAll(pngs.front());
    const auto chunks = Chunks(good);
    ASSERT_EQ(chunks.front().first, "IHDR");

    auto withChunk = [&](const char* type, const std::vector<uint8_t>& body) {
        auto c = chunks;
        c.insert(c.begin() + 1, {type, body});
        return Assemble(c);
    };
    auto withHeader = [&](uint32_t w, uint32_t h) {
        auto c = chunks;
        c.front().second = Header(w, h);
        return Assemble(c);
    };
    std::vector<uint8_t> badChecksum = good;
    badChecksum[8 + 8 + 13] ^= 0x10;  // the header's checksum: the pixels are untouched
    std::vector<uint8_t> badPixels = good;
    badPixels[good.size() / 2] ^= 0x10;
    std::vector<uint8_t> badSignature = good;
    badSignature[1] = 'p';
    const std::vector<uint8_t> noEnd(good.begin(), good.end() - 12);
    const std::vector<uint8_t> cutEnd(good.begin(), good.end() - 1);

    const struct {
        const char* what;
        std::vector<uint8_t> bytes;
        bool decodes;
    } cases[] = {
        {"unchanged", good, true},
        {"a text chunk more", withChunk("tEXt", {'a', 0, 'b'}), true},
        {"a gamma chunk (not applied)", withChunk("gAMA", {0, 0, 0x27, 0x10}), true},
        {"an unknown critical chunk", withChunk("QQQQ", {1, 2, 3}), false},
        {"a damaged checksum", badChecksum, false},
        {"damaged pixel data", badPixels, false},
        {"a damaged signature", badSignature, false},
        {"no IEND", noEnd, false},
        {"IEND's checksum cut", cutEnd, false},
        {"only the signature", std::vector<uint8_t>(good.begin(), good.begin() + 8), false},
        {"nothing", {}, false},
        {"wider than the widest side", withHeader(uint32_t(kMaxImageSide) + 1, 1), false},
        {"more pixels than allowed", withHeader(4097, 4097), false},
        {"a size larger than the pixel data", withHeader(1000, 1000), false},
    };
    for (const auto& c : cases) {
        auto desktop = DecodePng(c.bytes.data(), c.bytes.size());
        auto web = stb::DecodePng(c.bytes.data(), c.bytes.size());
        EXPECT_EQ(bool(desktop), c.decodes) << c.what;
        EXPECT_EQ(bool(web), c.decodes) << c.what;
        if (desktop && web) {
            EXPECT_TRUE(Bytes(*web) == Bytes(*desktop)) << c.what;
        }
    }
}

// libjpeg-turbo decodes what it can of a cut or damaged JPEG and greys the rest; stb_image stops at
// the first fault it notices. Either is fine, as long as nothing crashes and no size is invented.
TEST(StbDecoders, DamagedJpegsNeverCrash) {
    const std::vector<fs::path> jpegs = Baked("images", ".jpg");
    ASSERT_FALSE(jpegs.empty());
    const std::vector<uint8_t> good = ReadAll(jpegs.front());
    auto reference = DecodeJpeg(good.data(), good.size());
    ASSERT_TRUE(reference);
    for (size_t cut : {size_t(0), size_t(2), size_t(4), size_t(100), good.size() / 3, good.size() / 2, good.size() - 2}) {
        std::vector<uint8_t> part(good.begin(), good.begin() + long(cut));
        auto web = stb::DecodeJpeg(part.data(), part.size());
        ExpectSane(web, "cut at " + std::to_string(cut));
        if (web) {
            EXPECT_TRUE(web->width == reference->width && web->height == reference->height) << cut;
        }
    }
    for (size_t at = good.size() / 5; at < good.size(); at += good.size() / 5) {
        std::vector<uint8_t> damaged = good;
        damaged[at] ^= 0xA5;
        ExpectSane(stb::DecodeJpeg(damaged.data(), damaged.size()), "damaged at " + std::to_string(at));
    }
}

TEST(StbDecoders, DamagedOggsAreRefusedWithTheDesktopReasons) {
    const std::vector<uint8_t> tone = test::EncodeOggTone(1, 44100, 4410, 440);
    const std::vector<uint8_t> junk(4096, 0x5A);
    const std::vector<uint8_t> surround = test::EncodeOggTone(3, 44100, 4410, 440);
    const struct {
        const char* what;
        const uint8_t* data;
        size_t size;
        const char* reason;
    } cases[] = {
        {"junk", junk.data(), junk.size(), "not an Ogg Vorbis stream"},
        {"the first page cut", tone.data(), 40, "not an Ogg Vorbis stream"},
        {"an empty file", nullptr, 0, "not an Ogg Vorbis stream"},
        {"three channels", surround.data(), surround.size(), "unsupported stream layout"},
    };
    for (const auto& c : cases) {
        SoundData desktop, web;
        std::string desktopError, webError;
        EXPECT_FALSE(DecodeOgg(c.data, c.size, desktop, desktopError)) << c.what;
        EXPECT_FALSE(stb::DecodeOgg(c.data, c.size, web, webError)) << c.what;
        EXPECT_EQ(desktopError, c.reason) << c.what;
        EXPECT_EQ(webError, c.reason) << c.what;
    }
    // A stream cut in its audio keeps the frames before the cut, or is refused with a reason.
    const std::vector<fs::path> sounds = Baked("sounds", ".ogg");
    ASSERT_FALSE(sounds.empty());
    const std::vector<uint8_t> bytes = ReadAll(sounds.front());
    for (size_t cut : {bytes.size() / 2, bytes.size() - 1}) {
        SoundData web;
        std::string error;
        if (stb::DecodeOgg(bytes.data(), cut, web, error))
            EXPECT_EQ(web.bytes.size() % size_t(web.BlockAlign()), 0u) << cut;
        else
            EXPECT_FALSE(error.empty()) << cut;
    }
}

// The fuzz corpora hold the oddest inputs found for the desktop decoders; the stb ones must take
// them without a crash or an impossible result too (the sanitiser build checks every access).
TEST(StbDecoders, FuzzCorporaNeverCrash) {
    for (const char* corpus : {"png", "jpeg", "alpha", "ogg"}) {
        std::vector<fs::path> files;
        for (const auto& entry : fs::directory_iterator(fs::path(ORRIN_FUZZ_CORPUS) / corpus))
            files.push_back(entry.path());
        ASSERT_FALSE(files.empty()) << corpus;
        for (const fs::path& path : files) {
            const std::vector<uint8_t> bytes = ReadAll(path);
            if (std::string(corpus) == "ogg") {
                SoundData sound;
                std::string error;
                if (stb::DecodeOgg(bytes.data(), bytes.size(), sound, error))
                    EXPECT_EQ(sound.bytes.size() % size_t(sound.BlockAlign()), 0u) << path;
                else
                    EXPECT_FALSE(error.empty()) << path;
                continue;
            }
            // Every offset, so the images hidden inside the alpha corpus's pairs are reached too.
            for (size_t at = 0; at < bytes.size(); ++at) {
                const uint8_t* p = bytes.data() + at;
                const size_t n = bytes.size() - at;
                ExpectSane(stb::DecodePng(p, n), path.string());
                ExpectSane(stb::DecodeJpeg(p, n), path.string());
            }
        }
    }
}

TEST(StbDecoders, WrittenPngsReadBackExactly) {
    const test::ScratchDir dir;
    const int w = 37, h = 5;
    std::vector<uint32_t> pixels(size_t(w) * h);
    for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = uint32_t(i * 2654435761u);  // alpha varies too
    const std::string path = dir / "shot.png";
    ASSERT_TRUE(stb::WritePng(pixels.data(), w, h, path));
    const std::vector<uint8_t> bytes = ReadAll(path);
    const std::unique_ptr<LoadedImage> images[] = {DecodePng(bytes.data(), bytes.size()),
                                                   stb::DecodePng(bytes.data(), bytes.size())};
    for (const auto& image : images) {
        ASSERT_TRUE(image);
        ASSERT_EQ(image->width, w);
        ASSERT_EQ(image->height, h);
        EXPECT_TRUE(std::equal(pixels.begin(), pixels.end(), image->bits.get()));
    }
    EXPECT_FALSE(stb::WritePng(pixels.data(), w, h, dir / "no-such-folder/shot.png"));
    EXPECT_FALSE(stb::WritePng(nullptr, w, h, path));
}
