/*
 * Tests the loaders for PNG, JPEG and GIF, and the name resolution in LoadImageFile, against files
 * written in a fresh temporary folder for each test. PNGs of chosen colour types and depths are
 * written row by row with libpng, and solid-colour JPEGs with libjpeg. GIFs are assembled byte by
 * byte from LZW codes packed by hand. Later tests load an image without an extension, merge a "_"
 * companion file as alpha, and cut or alter files so that decoding must fail.
 */
#include <gtest/gtest.h>

#include <jpeglib.h>
#include <png.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <vector>

#include "graphics/Color.h"
#include "graphics/ImageLoader.h"
#include "graphics/MemoryImage.h"

using namespace Kalder;
namespace fs = std::filesystem;

namespace {
uint32_t Px(int r, int g, int b, int a = 255) { return Color(r, g, b, a).ToPixel(); }

// Each test works in its own folder, named after the test, with images/sub ready inside it.
class ImageFiles : public ::testing::Test {
protected:
    fs::path dir;
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("orrin-gfx-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // Removes anything left from an earlier run before creating the folder again.
        fs::remove_all(dir);
        fs::create_directories(dir / "images" / "sub");
    }
    void TearDown() override { fs::remove_all(dir); }
    std::string P(const std::string& rel) const { return (dir / rel).string(); }
};

void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), long(bytes.size()));
}

std::vector<uint8_t> ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // Reads the whole file as bytes; a file that cannot be opened gives an empty vector.
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

void SolidPng(const std::string& path, int w, int h, uint32_t pixel) {
    std::vector<uint32_t> px(size_t(w) * h, pixel);
    ASSERT_TRUE(WritePng(px.data(), w, h, path));
}

// A PNG of any colour type and depth, rows given as packed sample bytes.
void RawPng(const std::string& path, int w, int h, int depth, int type, const std::vector<std::vector<uint8_t>>& rows,
            const std::vector<png_color>& palette = {}, const std::vector<uint8_t>& trns = {}) {
    // Writes each given row as packed samples; PLTE and tRNS are only written when given, and tRNS
    // supplies alpha for the first palette entries only.
    FILE* f = std::fopen(path.c_str(), "wb");
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_init_io(png, f);
    png_set_IHDR(png, info, w, h, depth, type, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (!palette.empty()) png_set_PLTE(png, info, palette.data(), int(palette.size()));
    if (!trns.empty()) png_set_tRNS(png, info, trns.data(), int(trns.size()), nullptr);
    png_write_info(png, info);
    for (const auto& row : rows) png_write_row(png, row.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
}

// Every pixel of the image gets the same colour; with one component only r is written, as the grey
// level.
void Jpeg(const std::string& path, int w, int h, int comps, uint8_t r, uint8_t g, uint8_t b) {
    jpeg_compress_struct c;
    jpeg_error_mgr err;
    c.err = jpeg_std_error(&err);
    jpeg_create_compress(&c);
    FILE* f = std::fopen(path.c_str(), "wb");
    jpeg_stdio_dest(&c, f);
    c.image_width = unsigned(w);
    c.image_height = unsigned(h);
    c.input_components = comps;
    c.in_color_space = comps == 1 ? JCS_GRAYSCALE : JCS_RGB;
    jpeg_set_defaults(&c);
    jpeg_set_quality(&c, 100, TRUE);
    jpeg_start_compress(&c, TRUE);
    std::vector<uint8_t> row;
    // One row of w samples is reused for every scanline.
    for (int x = 0; x < w; ++x) {
        row.push_back(r);
        if (comps == 3) row.push_back(g), row.push_back(b);
    }
    while (c.next_scanline < c.image_height) {
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&c, rows, 1);
    }
    jpeg_finish_compress(&c);
    jpeg_destroy_compress(&c);
    std::fclose(f);
}

// A GIF whose LZW stream is written code by code, least significant bit first.
struct GifBuilder {
    std::vector<uint8_t> out;
    std::vector<uint8_t> data;
    // Bits not yet written out, with the next code placed above the nbits already held.
    uint32_t acc = 0;
    int nbits = 0;
    // Adds width bits of code at the top of the pending bits and flushes each full byte, so the
    // stream is least significant bit first.
    void Code(int code, int width) {
        acc |= uint32_t(code) << nbits;
        nbits += width;
        while (nbits >= 8) data.push_back(uint8_t(acc)), acc >>= 8, nbits -= 8;
    }
    // Literal pixels with a clear code every two, so the code width stays m + 1.
    void Literals(const std::vector<int>& indices, int m) {
        // With minimum size m, clear is 1 << m and end is clear + 1. After each clear the first
        // literal adds no table entry and the second adds entry clear + 2, still below 1 << (m +
        // 1), so m + 1 bits always suffice.
        const int clear = 1 << m;
        for (size_t i = 0; i < indices.size(); ++i) {
            if (i % 2 == 0) Code(clear, m + 1);
            Code(indices[i], m + 1);
        }
        Code(clear + 1, m + 1);
    }
    // Writes the header, the screen size, a 4-entry global table taken from rgb (low byte first,
    // missing entries 0), an optional control block, a comment block, the image descriptor, the
    // code size and the data, then the trailer.
    std::vector<uint8_t> Build(int w, int h, const std::vector<uint32_t>& rgb, int transparent, bool interlaced, int m) {
        // The last partial byte of codes is flushed first, so Build must come after every Code
        // call.
        if (nbits) data.push_back(uint8_t(acc));
        auto word = [&](int v) { out.push_back(uint8_t(v)), out.push_back(uint8_t(v >> 8)); };
        for (char c : std::string("GIF89a")) out.push_back(uint8_t(c));
        word(w), word(h);
        out.push_back(0x80 | 1); // global table of 4 entries
        out.push_back(0), out.push_back(0);
        for (size_t i = 0; i < 4; ++i) {
            const uint32_t c = i < rgb.size() ? rgb[i] : 0;
            out.push_back(uint8_t(c)), out.push_back(uint8_t(c >> 8)), out.push_back(uint8_t(c >> 16));
        }
        // The control block is written only for a non-negative transparent index, which the block
        // carries.
        if (transparent >= 0) {
            const uint8_t gce[] = {0x21, 0xF9, 4, 1, 0, 0, uint8_t(transparent), 0};
            out.insert(out.end(), gce, gce + sizeof gce);
        }
        const uint8_t comment[] = {0x21, 0xFE, 3, 'h', 'i', '!', 0};
        out.insert(out.end(), comment, comment + sizeof comment);
        out.push_back(0x2C);
        word(0), word(0), word(w), word(h);
        // The interlace flag decides whether rows arrive in the four-pass GIF order.
        out.push_back(interlaced ? 0x40 : 0);
        out.push_back(uint8_t(m));
        // Data goes in sub-blocks of at most 255 bytes, each led by its length; the zero byte
        // after them ends the image data.
        for (size_t i = 0; i < data.size(); i += 255) {
            const size_t n = std::min<size_t>(255, data.size() - i);
            out.push_back(uint8_t(n));
            out.insert(out.end(), data.begin() + long(i), data.begin() + long(i + n));
        }
        out.push_back(0);
        out.push_back(0x3B);
        return out;
    }
};

// A decoded opaque pixel reads as 0xFF000000 | the entry, e.g. entry 1 gives 0xFF00FF00.
const std::vector<uint32_t> kPalette = {0x0000FF, 0x00FF00, 0xFF0000, 0xFFFFFF}; // rgb words, red low
} // namespace

TEST_F(ImageFiles, PngColourTypesAndDepths) {
    // Palette with transparency, 2-bit: indices 0,1,2,3 in one byte.
    RawPng(P("pal.png"), 4, 1, 2, PNG_COLOR_TYPE_PALETTE, {{0x1B}}, {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {9, 9, 9}},
           {0, 128});
    // Index 0 gets alpha 0 and index 1 alpha 128 from tRNS; indices 2 and 3 have no tRNS entry and
    // stay opaque.
    auto pal = ReadPngImage(P("pal.png"));
    ASSERT_TRUE(pal);
    EXPECT_EQ(std::vector<uint32_t>(pal->bits.get(), pal->bits.get() + 4),
              (std::vector<uint32_t>{Px(255, 0, 0, 0), Px(0, 255, 0, 128), Px(0, 0, 255), Px(9, 9, 9)}));
    // 16-bit grey with alpha is reduced to 8 bits.
    RawPng(P("g16.png"), 1, 1, 16, PNG_COLOR_TYPE_GRAY_ALPHA, {{0x80, 0x00, 0xFF, 0xFF}});
    auto g16 = ReadPngImage(P("g16.png"));
    ASSERT_TRUE(g16);
    EXPECT_EQ(g16->bits[0], Px(128, 128, 128, 255));
    // 1-bit grey expands to black and white.
    RawPng(P("g1.png"), 2, 1, 1, PNG_COLOR_TYPE_GRAY, {{0x40}});
    auto g1 = ReadPngImage(P("g1.png"));
    ASSERT_TRUE(g1);
    EXPECT_EQ(g1->bits[0], Px(0, 0, 0));
    EXPECT_EQ(g1->bits[1], Px(255, 255, 255));
    // RGB gets an opaque filler; written screenshots read back the same.
    const uint32_t shot[2] = {Px(1, 2, 3, 4), Px(250, 0, 7)};
    // The first pixel has alpha 4, so reading it back unchanged shows WritePng keeps alpha.
    ASSERT_TRUE(WritePng(shot, 2, 1, P("shot.png")));
    auto back = ReadPngImage(P("shot.png"));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->bits[0], shot[0]);
    EXPECT_EQ(back->bits[1], shot[1]);
}

TEST_F(ImageFiles, JpegColourAndGrey) {
    Jpeg(P("c.jpg"), 8, 8, 3, 200, 40, 90);
    Jpeg(P("g.jpg"), 8, 8, 1, 77, 0, 0);
    auto c = ReadJpegImage(P("c.jpg"));
    auto g = ReadJpegImage(P("g.jpg"));
    ASSERT_TRUE(c && g);
    // Pixel 27 is row 3, column 3 of the 8 x 8 image; the tolerances allow for lossy coding even
    // at quality 100.
    const Color cc = Color::FromPixel(c->bits[27]), gc = Color::FromPixel(g->bits[27]);
    EXPECT_NEAR(cc.red, 200, 3);
    EXPECT_NEAR(cc.green, 40, 3);
    EXPECT_NEAR(cc.blue, 90, 3);
    EXPECT_EQ(cc.alpha, 255);
    EXPECT_EQ(gc.red, gc.green);
    EXPECT_NEAR(gc.red, 77, 2);
}

TEST_F(ImageFiles, GifTransparencyAndInterlace) {
    GifBuilder plain;
    plain.Literals({0, 1, 2, 3}, 2);
    // Index 1 is transparent, so its pixel decodes as 0 rather than as its palette colour.
    WriteBytes(P("t.gif"), plain.Build(2, 2, kPalette, 1, false, 2));
    auto t = ReadGifImage(P("t.gif"));
    ASSERT_TRUE(t);
    EXPECT_EQ(std::vector<uint32_t>(t->bits.get(), t->bits.get() + 4),
              (std::vector<uint32_t>{0xFF0000FFu, 0u, 0xFFFF0000u, 0xFFFFFFFFu}));

    // Height 5, interlaced: file rows go to 0, 4, 2, 1, 3 (indices 0, 1, 2, 3, 0).
    GifBuilder inter;
    inter.Literals({0, 1, 2, 3, 0}, 2);
    WriteBytes(P("i.gif"), inter.Build(1, 5, kPalette, -1, true, 2));
    auto i = ReadGifImage(P("i.gif"));
    ASSERT_TRUE(i);
    EXPECT_EQ(std::vector<uint32_t>(i->bits.get(), i->bits.get() + 5),
              (std::vector<uint32_t>{0xFF0000FFu, 0xFFFFFFFFu, 0xFFFF0000u, 0xFF0000FFu, 0xFF00FF00u}));
}

TEST_F(ImageFiles, GifStopsWhenTheCodeTableFills) {
    // Literal codes without a clear: every code after the first adds an entry; with m = 2 the table
    // is full after 1 + 4090 codes and the next code stops decoding.
    GifBuilder b;
    // The loop mirrors a decoder's state: next is the next free code, and width grows when next
    // reaches a power of two, stopping once 4096 codes exist.
    const int m = 2, clear = 4;
    int width = m + 1, next = clear + 2;
    // One clear at the start; after it, each literal but the first adds an entry, and the code
    // width has to follow.
    b.Code(clear, width);
    for (int k = 0; k < 4200; ++k) {
        b.Code(1, width);
        if (k > 0 && next < 4096) {
            ++next;
            if ((next & ((1 << width) - 1)) == 0 && next < 4096) ++width;
        }
    }
    WriteBytes(P("full.gif"), b.Build(100, 50, kPalette, -1, false, m));
    auto img = ReadGifImage(P("full.gif"));
    ASSERT_TRUE(img);
    // Pixel 4090 is the last literal decoded (entry 1); the 100 x 50 image's later pixels keep the
    // value 0.
    EXPECT_EQ(img->bits[4090], 0xFF00FF00u);
    EXPECT_EQ(img->bits[4091], 0u);
}

TEST_F(ImageFiles, NameResolutionAndCompanions) {
    Jpeg(P("images/title.jpg"), 4, 4, 3, 255, 0, 0);
    SolidPng(P("images/title.png"), 4, 4, Px(0, 0, 255));
    // A backslash is taken as a separator, and with no extension the JPEG is loaded although a PNG
    // of the same name exists.
    auto jpg = LoadImageFile(P("images\\title"));
    ASSERT_TRUE(jpg);
    EXPECT_GT(Color::FromPixel(jpg->bits[0]).red, 200); // the JPEG wins
    auto png = LoadImageFile(P("images/title.png"));
    ASSERT_TRUE(png);
    EXPECT_EQ(png->bits[0], Px(0, 0, 255));
    // A .bmp name and a name with no file behind it both give no image.
    EXPECT_FALSE(LoadImageFile(P("images/title.bmp")));
    EXPECT_FALSE(LoadImageFile(P("images/missing")));

    // ball.jpg with a _ball.gif of the same size: alpha from the GIF's red channel (index 2 is red 0).
    Jpeg(P("images/ball.jpg"), 2, 2, 3, 0, 255, 0);
    GifBuilder alpha;
    alpha.Literals({3, 0, 2, 3}, 2); // red 255, 255, 0, 255
    WriteBytes(P("images/_ball.gif"), alpha.Build(2, 2, kPalette, -1, false, 2));
    // The companion's red channel becomes alpha: literals 3, 0, 2, 3 give alpha 255, 255, 0, 255,
    // while the colour still comes from the JPEG.
    auto ball = LoadImageFile(P("images/ball"));
    ASSERT_TRUE(ball);
    EXPECT_EQ(ball->bits[0] >> 24, 255u);
    EXPECT_EQ(ball->bits[2] >> 24, 0u);
    EXPECT_GT(Color::FromPixel(ball->bits[2]).green, 200);

    // A companion of another size is ignored.
    SolidPng(P("images/odd.png"), 3, 3, Px(1, 2, 3));
    SolidPng(P("images/_odd.png"), 2, 2, Px(0, 0, 0));
    // The 2 x 2 companion does not match the 3 x 3 image, so the pixel keeps alpha 255.
    EXPECT_EQ(LoadImageFile(P("images/odd"))->bits[0], Px(1, 2, 3));

    // Only the companion: white with its red as alpha.
    SolidPng(P("images/_glow.png"), 2, 1, Px(77, 5, 5));
    auto glow = LoadImageFile(P("images/glow"));
    ASSERT_TRUE(glow);
    // With only _glow.png present the image is white, and its alpha is the companion's red, 77.
    EXPECT_EQ(glow->bits[0], Px(255, 255, 255, 77));

    // A leading underscore never looks for a companion.
    SolidPng(P("images/_mask.png"), 1, 1, Px(9, 9, 9));
    SolidPng(P("images/__mask.png"), 1, 1, Px(0, 0, 0));
    // Loading "_mask" gives its own pixel, untouched by "__mask".
    EXPECT_EQ(LoadImageFile(P("images/_mask"))->bits[0], Px(9, 9, 9));

    // Mixed separators: the companion sits beside the file part after the later separator.
    SolidPng(P("images/sub/ball.png"), 1, 1, Px(10, 20, 30));
    SolidPng(P("images/sub/_ball.png"), 1, 1, Px(66, 0, 0));
    // The path mixes "\\" and "/", and the companion is still found in sub.
    auto sub = LoadImageFile(P("images") + "\\sub/ball.png");
    ASSERT_TRUE(sub);
    EXPECT_EQ(sub->bits[0], Px(10, 20, 30, 66));
}

TEST_F(ImageFiles, BrokenFilesLoadNothing) {
    SolidPng(P("ok.png"), 16, 16, Px(1, 2, 3));
    Jpeg(P("ok.jpg"), 16, 16, 3, 1, 2, 3);
    GifBuilder g;
    g.Literals(std::vector<int>(16, 1), 2);
    WriteBytes(P("ok.gif"), g.Build(4, 4, kPalette, -1, false, 2));
    for (const char* name : {"ok.png", "ok.jpg"}) {
        std::vector<uint8_t> bytes = ReadBytes(P(name));
        // Each file is cut to 0 bytes, 5 bytes, half, and all but its last byte.
        for (size_t cut : {size_t(0), size_t(5), bytes.size() / 2, bytes.size() - 1}) {
            std::vector<uint8_t> part(bytes.begin(), bytes.begin() + long(cut));
            const bool png = std::string(name).ends_with("png");
            // Cut PNGs must give no image.
            auto img = png ? DecodePng(part.data(), part.size()) : DecodeJpeg(part.data(), part.size());
            if (png) {
                EXPECT_FALSE(img) << name << " cut at " << cut;
            }
        }
    }
    // A GIF header claiming a huge image is refused without allocating it.
    std::vector<uint8_t> gif = ReadBytes(P("ok.gif"));
    // Counts back from the end: trailer, block end, the one data sub-block with its length byte,
    // the code-size and flags bytes, then the eight descriptor bytes. This holds only while the
    // data fits in one sub-block.
    const size_t descriptor = gif.size() - 1 - 1 - (g.data.size() + 2) - 1 - 1 - 8; // the ',' position
    ASSERT_EQ(gif[descriptor], 0x2C);
    // Descriptor bytes 5 to 8 are the width and height; both become 65535.
    gif[descriptor + 5] = 0xFF, gif[descriptor + 6] = 0xFF, gif[descriptor + 7] = 0xFF, gif[descriptor + 8] = 0xFF;
    EXPECT_FALSE(DecodeGif(gif.data(), gif.size()));
    // A GIF87a-looking "GIF88a" header is refused.
    const uint8_t notGif[] = {'G', 'I', 'F', '8', '8', 'a'};
    EXPECT_FALSE(DecodeGif(notGif, sizeof notGif));
}
