/*
 * Exercises the display layer: a pixel format analysed into per-channel shifts, bit counts and
 * saturation tables, DDInterface initialising headless or through a window and presenting frames,
 * and DDImage choosing between drawing on its display-format surface and in its memory pixels.
 * Most tests create a display with Display, build images from packed Px values, draw, then read
 * the surface back and compare exact values worked from the channel masks. FakeWindow implements
 * the platform window by recording the last frame, its pitch and the changed rectangles, so
 * presentation can be checked.
 */
#include <gtest/gtest.h>

#include <vector>

#include "graphics/DDImage.h"
#include "graphics/DDInterface.h"
#include "graphics/Graphics.h"
#include "platform/Window.h"

using namespace Kalder;

namespace {
// 16-bit 5-6-5 layout: red in bits 11 to 15, green in 5 to 10, blue in 0 to 4, no alpha mask.
const platform::PixelFormat k565{16, 0xF800, 0x07E0, 0x001F, 0};
// 32-bit layout with one byte per colour channel and the top byte not part of any mask.
const platform::PixelFormat kXrgb{32, 0x00FF0000, 0x0000FF00, 0x000000FF, 0};

// Packs a colour into the 32-bit value the images take, opaque unless an alpha is given.
uint32_t Px(int r, int g, int b, int a = 255) { return Color(r, g, b, a).ToPixel(); }

// Initialises without a window; a failed Init is flagged by the EXPECT, but the display is still
// returned.
std::unique_ptr<DDInterface> Display(const platform::PixelFormat& f, int w = 64, int h = 48) {
    auto dd = std::make_unique<DDInterface>(w, h);
    dd->SetOffscreenFormat(f);
    EXPECT_EQ(dd->Init(nullptr, true), RESULT_OK);
    return dd;
}

// A window that keeps the last frame it was shown.
class FakeWindow : public platform::Window {
public:
    platform::PixelFormat format = kXrgb;
    // Setting open to false makes Init fail, and setting presentOk to false makes each Present,
    // and so each Redraw, report failure.
    bool open = true, presentOk = true;
    std::vector<uint8_t> frame;
    int pitch = 0;
    std::vector<platform::FrameRect> changed;
    bool Open(const std::string&, int, int, bool) override { return true; }
    bool IsOpen() const override { return open; }
    void SetTitle(const std::string&) override {}
    platform::PixelFormat Format() const override { return format; }
    // Copies pitchBytes x 48 bytes, which is the height of every display these tests give it.
    bool Present(const void* pixels, int pitchBytes, const std::vector<platform::FrameRect>& parts) override {
        pitch = pitchBytes;
        changed = parts;
        frame.assign(static_cast<const uint8_t*>(pixels), static_cast<const uint8_t*>(pixels) + pitchBytes * 48);
        return presentOk;
    }
    void PollEvents(std::vector<platform::Event>&) override {}
    void CaptureMouse(bool) override {}
    bool PointerInside() const override { return false; }
    void SetCursor(platform::SystemCursor) override {}
    void ShowCursor(bool) override {}
    void Minimize() override {}
    void ShowAndRaise() override {}
    bool IsMinimized() const override { return false; }
};
} // namespace

TEST(DisplayFormat, Analyses565) {
    DisplayFormat f(k565);
    EXPECT_EQ(f.Red().shift, 11);
    EXPECT_EQ(f.Green().shift, 5);
    EXPECT_EQ(f.Blue().shift, 0);
    EXPECT_EQ(f.Red().bits, 5);
    EXPECT_EQ(f.Green().bits, 6);
    EXPECT_EQ(f.Blue().bits, 5);
    // The table has 62 entries. Values up to 31 map to themselves, and the last entry clamps to
    // 31, the 5-bit maximum, which additive draws use.
    ASSERT_EQ(f.Red().saturation.size(), 62u);
    EXPECT_EQ(f.Red().saturation.back(), 31u);
    EXPECT_EQ(f.Red().saturation[20], 20u);
    // Reading back shifts each field up without filling the low bits: 31 << 3 = 248 and 63 << 2 =
    // 252.
    EXPECT_EQ(f.FromDisplay(0xFFFF), Px(248, 252, 248));
    EXPECT_EQ(f.ToDisplay(Px(255, 255, 255)), 0xFFFFu);
    EXPECT_EQ(DisplayFormat(kXrgb).ToDisplay(Px(1, 2, 3)), 0x010203u);
}

TEST(DDInterface, ResultCodesAndHeadlessRedraw) {
    DDInterface dd(64, 48);
    EXPECT_FALSE(dd.Redraw());
    dd.SetOffscreenFormat({24, 0xFF0000, 0xFF00, 0xFF, 0});
    // A 24-bit offscreen format is refused, and the next Init with a good format still succeeds.
    EXPECT_EQ(dd.Init(nullptr, true), RESULT_INVALID_COLORDEPTH);
    EXPECT_STREQ(DDResultName(RESULT_INVALID_COLORDEPTH), "RESULT_INVALID_COLORDEPTH");
    // A code with no name, such as 42, gets the fallback name.
    EXPECT_STREQ(DDResultName(42), "RESULT_UNKNOWN");
    dd.SetOffscreenFormat(kXrgb);
    EXPECT_EQ(dd.Init(nullptr, true), RESULT_OK);
    ASSERT_NE(dd.GetScreenImage(), nullptr);
    EXPECT_EQ(dd.GetScreenImage()->width, 64);
    EXPECT_TRUE(dd.Redraw());

    FakeWindow closed;
    closed.open = false;
    // A window that reports itself closed makes Init fail even after an earlier success.
    EXPECT_EQ(dd.Init(&closed, true), RESULT_DD_CREATE_FAIL);
}

TEST(DDInterface, PresentsTheScreenThroughTheWindow) {
    FakeWindow win;
    DDInterface dd(64, 48);
    ASSERT_EQ(dd.Init(&win, true), RESULT_OK);
    Graphics g(dd.GetScreenImage());
    g.SetColor(Color(255, 0, 0));
    g.FillRect(0, 0, 64, 48);
    ASSERT_TRUE(dd.Redraw());
    uint32_t first;
    std::memcpy(&first, win.frame.data(), 4);
    EXPECT_EQ(first, 0x00FE0000u); // (H + M x 255) >> 8 & M keeps 254 of 255
    EXPECT_EQ(win.pitch, 64 * 4);
    // A software draw into the screen's pixels still reaches the window, and the screen stays opaque.
    dd.GetScreenImage()->ClearRect(Rect(0, 0, 1, 1));
    g.SetColor(Color(0, 0, 255));
    g.FillRect(1, 0, 1, 1);
    ASSERT_TRUE(dd.Redraw());
    uint32_t px[2];
    std::memcpy(px, win.frame.data(), 8);
    EXPECT_EQ(px[0] & 0xFFFFFF, 0u);
    EXPECT_EQ(px[1], 0x000000FEu);
    win.presentOk = false;
    // A failed Present makes Redraw report failure.
    EXPECT_FALSE(dd.Redraw());
}

TEST(DDImage, ColourKeyAvoidsOpaqueValues) {
    for (const auto& format : {k565, kXrgb}) {
        auto dd = Display(format);
        DDImage img(dd.get());
        // The first transparent pixel's colour is black, and an opaque black pixel exists.
        const uint32_t pixels[4] = {Px(0, 0, 0, 0), Px(0, 0, 0), Px(0, 0, 9), Px(255, 255, 255)};
        img.SetBits(pixels, 4, 1);
        ASSERT_TRUE(img.GenerateDDSurface());
        const Surface& s = *img.GetSurface();
        EXPECT_TRUE(s.hasColorKey);
        // 565: (0,0,9) is 0x0001, so the smallest free value is 2. XRGB: (0,0,9) is 9, so 1 is free.
        EXPECT_EQ(s.colorKey, format.bitsPerPixel == 16 ? 2u : 1u);
        // The transparent pixel is stored as the key, while opaque black keeps display value 0.
        EXPECT_EQ(s.Get(0, 0), s.colorKey);
        EXPECT_EQ(s.Get(1, 0), 0u);
    }
    // The key is compared in the display format: a transparent blue-ish pixel must not match an
    // opaque red pixel's display value.
    auto dd = Display(kXrgb);
    DDImage img(dd.get());
    const uint32_t pixels[2] = {Px(0, 0, 255, 0), Px(255, 0, 0)}; // raw 0x00FF0000 vs display 0x00FF0000
    img.SetBits(pixels, 2, 1);
    ASSERT_TRUE(img.GenerateDDSurface());
    EXPECT_NE(img.GetSurface()->colorKey, img.GetSurface()->Get(1, 0));
}

// An image with a transparent pixel is filled in its memory pixels, and no surface is created for
// it.
TEST(DDImage, TransparentDestinationsDrawInMemory) {
    auto dd = Display(kXrgb);
    DDImage img(dd.get());
    const uint32_t pixels[2] = {Px(0, 0, 0, 0), Px(10, 10, 10)};
    img.SetBits(pixels, 2, 1);
    img.FillRect(Rect(0, 0, 2, 1), Color(200, 100, 50), DRAWMODE_NORMAL);
    EXPECT_FALSE(img.HasSurface());
    EXPECT_EQ(img.RawBits()[0], Px(200, 100, 50));
}

TEST(DDImage, OpaqueDestinationsDrawOnTheSurfaceAndReadBack) {
    auto dd = Display(k565);
    DDImage img(dd.get());
    img.Create(4, 2);
    // Mode 2 is not a known draw mode, so the freshly created surface stays 0.
    img.FillRect(Rect(0, 0, 4, 2), Color(255, 255, 255), 2); // unknown mode: nothing
    EXPECT_EQ(img.GetSurface()->Get(0, 0), 0u);
    img.FillRect(Rect(0, 0, 4, 2), Color(255, 255, 255), DRAWMODE_NORMAL);
    EXPECT_FALSE(img.HasPixels()); // the surface holds the only copy
    // 565 white fill: red (0x7C00 + 0xF800*255) >> 8 & 0xF800 = 0xF000 ...
    EXPECT_EQ(img.GetSurface()->Get(0, 0), 0xF000u | 0x07C0u | 0x001Eu);
    // Reading back expands the 565 fields: 0xF000 is red 30 << 3 = 240, 0x07C0 is green 62 << 2 =
    // 248, and 0x001E is blue 30 << 3 = 240.
    EXPECT_EQ(img.GetBits()[0], Px(240, 248, 240));
    // Additive fill saturates per channel: 30 + 31 -> 31 (table end), etc.
    img.FillRect(Rect(0, 0, 1, 1), Color(255, 255, 255), DRAWMODE_ADDITIVE);
    // White added onto 30, 62, 30 clamps every field at its maximum, giving 0xFFFF.
    EXPECT_EQ(img.GetSurface()->Get(0, 0), 0xFFFFu);
}

TEST(DDImage, FilteredStretchHonoursColourAndMode) {
    auto dd = Display(kXrgb);
    DDImage screen(dd.get());
    screen.Create(8, 8);
    screen.FillRect(Rect(0, 0, 8, 8), Color(0, 0, 0), DRAWMODE_NORMAL);
    MemoryImage src;
    std::vector<uint32_t> flat(16, Px(200, 200, 200));
    src.SetBits(flat.data(), 4, 4);
    // The last argument false asks for the filtered path. The colour's zero green and blue remove
    // those channels, and red is added onto black.
    screen.BltStretched(&src, Rect(0, 0, 8, 8), FRect(0, 0, 4, 4), Color(255, 0, 0), DRAWMODE_ADDITIVE, false);
    const Color c = Color::FromPixel(screen.GetBits()[4 * 8 + 4]);
    EXPECT_GT(c.red, 150);
    EXPECT_EQ(c.green, 0);
    EXPECT_EQ(c.blue, 0);
}

TEST(DDImage, ReinitialisationKeepsPixels) {
    auto dd = Display(kXrgb);
    DDImage opaque(dd.get()), drawn(dd.get());
    const uint32_t pixels[2] = {Px(1, 2, 3), Px(200, 100, 0)};
    // The test reinitialises the display in 565. Opaque had a surface built from its pixels, while
    // drawn holds its pixels only in its surface.
    opaque.SetBits(pixels, 2, 1);
    ASSERT_TRUE(opaque.GenerateDDSurface());
    drawn.Create(2, 1);
    drawn.FillRect(Rect(0, 0, 2, 1), Color(0, 0, 0), DRAWMODE_NORMAL);
    drawn.Blt(&opaque, 0, 0, Rect(0, 0, 2, 1), Color::White, DRAWMODE_NORMAL);
    ASSERT_FALSE(drawn.HasPixels());
    dd->SetOffscreenFormat(k565);
    // Init with false keeps the images: each surface is rebuilt in the new format.
    ASSERT_EQ(dd->Init(nullptr, false), RESULT_OK);
    ASSERT_TRUE(opaque.HasSurface());
    EXPECT_EQ(opaque.GetSurface()->BitsPerPixel(), 16);
    EXPECT_EQ(std::vector<uint32_t>(opaque.GetBits(), opaque.GetBits() + 2), std::vector<uint32_t>(pixels, pixels + 2));
    // 200, 100, 0 survives 565 exactly, since 200 = 25 << 3 and 100 = 25 << 2.
    EXPECT_EQ(drawn.GetBits()[1], Px(200, 100, 0));
}

TEST(DDImage, AlphaSourcesBlendFromPremultipliedCaches) {
    auto dd = Display(kXrgb);
    DDImage dst(dd.get());
    dst.Create(3, 1);
    dst.FillRect(Rect(0, 0, 3, 1), Color(0, 0, 0), DRAWMODE_NORMAL);
    // The second fill overwrites the first, so every pixel starts at 100, 100, 100.
    dst.FillRect(Rect(0, 0, 3, 1), Color(100, 100, 100), DRAWMODE_NORMAL);
    ASSERT_EQ(dst.GetSurface()->Get(0, 0), 0x00646464u);
    MemoryImage src;
    const uint32_t pixels[3] = {Px(255, 0, 0), Px(0, 255, 0, 128), Px(9, 9, 9, 0)};
    src.SetBits(pixels, 3, 1);
    dst.Blt(&src, 0, 0, Rect(0, 0, 3, 1), Color::White, DRAWMODE_NORMAL);
    const Surface& s = *dst.GetSurface();
    EXPECT_EQ(s.Get(0, 0), 0xFFFD0000u); // native of an opaque 255 is 253, alpha on top
    // partial: per channel (100 x 128 + 127) >> 8 = 50 plus native green 127 -> 126
    EXPECT_EQ(s.Get(1, 0), 0x80000000u | (50u << 16) | ((50u + 126u) << 8) | 50u);
    // A fully transparent source pixel leaves the destination unchanged.
    EXPECT_EQ(s.Get(2, 0), 0x00646464u);
}

TEST(DDImage, AdditiveSkipsBlackRunsAndLinesWalkTheLongerAxis) {
    auto dd = Display(k565);
    DDImage dst(dd.get());
    dst.Create(8, 4);
    dst.FillRect(Rect(0, 0, 8, 4), Color(8, 8, 8), DRAWMODE_NORMAL);
    ASSERT_EQ(dst.GetSurface()->Get(0, 0), 0x0841u); // 1, 2, 1 in 5-6-5
    MemoryImage src;
    const uint32_t pixels[3] = {Px(0, 0, 0), Px(255, 0, 0), Px(255, 255, 255, 0)};
    src.SetBits(pixels, 3, 1);
    dst.Blt(&src, 0, 0, Rect(0, 0, 3, 1), Color::White, DRAWMODE_ADDITIVE);
    const Surface& s = *dst.GetSurface();
    EXPECT_EQ(s.Get(0, 0), 0x0841u); // black: skipped
    EXPECT_EQ(s.Get(1, 0), 0xF841u); // native red 30 + 1 = 31
    EXPECT_EQ(s.Get(2, 0), 0x0841u); // premultiplied to black: skipped

    // The line from (0, 1) to (3, 2) is longer across than down, so it sets one pixel per column.
    // (2, 1) stays the background.
    dst.DrawLine(0, 1, 3, 2, Color::White, DRAWMODE_NORMAL);
    const uint32_t white = 0xF000u | 0x07C0u | 0x001Eu;
    EXPECT_EQ(s.Get(0, 1), white);
    EXPECT_EQ(s.Get(1, 1), white);
    EXPECT_EQ(s.Get(2, 2), white);
    EXPECT_EQ(s.Get(3, 2), white);
    EXPECT_EQ(s.Get(2, 1), 0x0841u);
    dst.DrawLine(0, 3, 5, 3, Color::White, DRAWMODE_NORMAL); // horizontal: a fill, ends included
    EXPECT_EQ(s.Get(5, 3), white);
    EXPECT_EQ(s.Get(6, 3), 0x0841u);
}

// A volatile source is blended from its straight pixels. Red 200 at alpha 128 scales to 100 and is
// weighted with the destination's 100, ending at 0x96 = 150.
TEST(DDImage, VolatileSourcesBlendStraightFromTheirPixels) {
    auto dd = Display(kXrgb);
    DDImage dst(dd.get());
    dst.Create(1, 1);
    dst.FillRect(Rect(0, 0, 1, 1), Color(100, 100, 100), DRAWMODE_NORMAL);
    MemoryImage src;
    const uint32_t pixel = Px(200, 100, 50, 128);
    src.SetBits(&pixel, 1, 1);
    src.SetVolatile(true);
    dst.Blt(&src, 0, 0, Rect(0, 0, 1, 1), Color::White, DRAWMODE_NORMAL);
    // per channel ((s x sa / 256) x M + (d & M) x (256 - sa) + H) >> 8 & M
    EXPECT_EQ(dst.GetSurface()->Get(0, 0), 0x0096644Bu);
}

TEST(DDImage, FastStretchAndRotation) {
    auto dd = Display(kXrgb);
    DDImage src(dd.get()), dst(dd.get());
    const uint32_t pixels[4] = {Px(255, 0, 0), Px(0, 0, 255), Px(0, 255, 0), Px(200, 200, 200)};
    src.SetBits(pixels, 2, 2);
    ASSERT_TRUE(src.GenerateDDSurface());
    dst.Create(4, 2);
    dst.FillRect(Rect(0, 0, 4, 2), Color::Black, DRAWMODE_NORMAL);
    // Nearest-pixel surface copy, doubled across.
    dst.BltStretched(&src, Rect(0, 0, 4, 1), FRect(0, 0, 2, 1), Color::White, DRAWMODE_NORMAL, true);
    const Surface& s = *dst.GetSurface();
    EXPECT_EQ(s.Get(0, 0), 0xFF0000u);
    EXPECT_EQ(s.Get(1, 0), 0xFF0000u);
    EXPECT_EQ(s.Get(2, 0), 0x0000FFu);
    EXPECT_EQ(s.Get(3, 0), 0x0000FFu);

    // Half a turn about the image centre puts the bottom-right pixel at the top left.
    DDImage turned(dd.get());
    turned.Create(2, 2);
    turned.FillRect(Rect(0, 0, 2, 2), Color::Black, DRAWMODE_NORMAL);
    // Turns the image by pi about (1, 1), its centre. The top-left pixel is then sampled from the
    // grey bottom-right one, within a tolerance of 4.
    turned.BltRotated(&src, 0, 0, Rect(0, 0, 2, 2), Color::White, DRAWMODE_NORMAL, 3.14159265358979323846, 1, 1);
    const Color c = Color::FromPixel(turned.GetBits()[0]);
    EXPECT_NEAR(c.red, 200, 4);
    EXPECT_NEAR(c.green, 200, 4);
    EXPECT_NEAR(c.blue, 200, 4);
}

namespace {
// Converts the window's changed parts to Rects so whole lists compare in EXPECT_EQ.
std::vector<Rect> Rects(const std::vector<platform::FrameRect>& parts) {
    std::vector<Rect> out;
    for (const auto& p : parts) out.emplace_back(p.x, p.y, p.width, p.height);
    return out;
}
} // namespace

// The window hears of the changed parts only, clipped to the screen; the whole frame after every
// Init and until a present succeeds.
TEST(DDInterface, TellsTheWindowWhatChangedAndAfterInitEverything) {
    FakeWindow win;
    DDInterface dd(64, 48);
    ASSERT_EQ(dd.Init(&win, true), RESULT_OK);
    // Cases in order: a frame after Init sends the whole screen. A part crossing the edge is
    // clipped, 64 - 60 = 4 wide and 48 - 40 = 8 high. Parts wholly off screen are dropped. No
    // drawn parts means nothing is told.
    const std::vector<Rect> whole{Rect(0, 0, 64, 48)};
    const struct {
        std::vector<Rect> drawn, told;
    } cases[] = {
        {{Rect(1, 2, 3, 4)}, whole}, // the first frame of this Init
        {{Rect(1, 2, 3, 4), Rect(60, 40, 10, 10)}, {Rect(1, 2, 3, 4), Rect(60, 40, 4, 8)}},
        {{Rect(100, 100, 5, 5), Rect(-5, 0, 5, 5)}, {}},
        {{}, {}},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(dd.Redraw(c.drawn));
        EXPECT_EQ(Rects(win.changed), c.told);
    }
    // After a fresh Init whose first present fails, the whole frame is still owed, so the next
    // successful Redraw sends all of it.
    win.presentOk = false;
    ASSERT_EQ(dd.Init(&win, true), RESULT_OK);
    EXPECT_FALSE(dd.Redraw({Rect(1, 1, 1, 1)}));
    win.presentOk = true;
    ASSERT_TRUE(dd.Redraw({Rect(1, 1, 1, 1)}));
    EXPECT_EQ(Rects(win.changed), whole);
}

// An opaque picture on a 32-bit display is held once, in its surface, and draws and reads back
// the same; pictures the surface cannot hold exactly keep their pixels.
TEST(DDImage, AnOpaquePictureIsHeldOnlyInItsSurface) {
    std::vector<uint32_t> opaque(8 * 4), keyed(8 * 4);
    // Each pixel differs. keyed[5] = 0 makes one pixel transparent, so that picture needs a colour
    // key.
    for (size_t i = 0; i < opaque.size(); ++i) opaque[i] = keyed[i] = Px(int(i * 7), int(255 - i), int(i * 3));
    keyed[5] = 0;
    const struct {
        platform::PixelFormat format;
        const std::vector<uint32_t>* pixels;
        bool heldOnce;
    } cases[] = {{kXrgb, &opaque, true}, {kXrgb, &keyed, false}, {k565, &opaque, false}};
    for (const auto& c : cases) {
        auto dd = Display(c.format);
        DDImage picture(dd.get());
        picture.SetBits(c.pixels->data(), 8, 4);
        ASSERT_TRUE(picture.GenerateDDSurface());
        // Only an opaque picture on XRGB can drop its pixels. A keyed picture and a 565 surface
        // would not read back the same pixels, so those keep them.
        EXPECT_EQ(picture.KeepOnlySurface(), c.heldOnce);
        EXPECT_EQ(picture.HasPixels(), !c.heldOnce);
        Graphics g(dd->GetScreenImage());
        g.DrawImage(&picture, 3, 2);
        DDImage copy(dd.get());
        copy.SetBits(c.pixels->data(), 8, 4);
        Graphics g2(dd->GetScreenImage());
        g2.DrawImage(&copy, 20, 2);
        const uint32_t* screen = dd->GetScreenImage()->GetBits();
        // Both copies are drawn two rows down on a 64-wide screen, at columns 3 and 20. Every
        // pixel must match, whether drawn from the surface or from pixels.
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 8; ++x)
                ASSERT_EQ(screen[(y + 2) * 64 + x + 3], screen[(y + 2) * 64 + x + 20]) << x << "," << y;
        if (c.heldOnce) {
            // When only the surface is kept, reading its bits must still give the original pixels
            // exactly.
            EXPECT_EQ(std::vector<uint32_t>(picture.GetBits(), picture.GetBits() + 32), *c.pixels);
        }
    }
}
