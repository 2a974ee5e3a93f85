#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/sdl/PresentPath.h"
#include "platform/sdl/ScaledFrame.h"
#include "platform/sdl/SdlBackend.h"

using namespace Kalder::platform;

TEST(FrameFit, TheLargestWholeFactorThatFitsCentred) {
    const struct {
        int targetW, targetH, scale, offsetX, offsetY;
    } cases[] = {
        {640, 480, 1, 0, 0},
        {1280, 960, 2, 0, 0},
        {1920, 1080, 2, 320, 60},  // full screen: letterboxed
        {1279, 2000, 1, 319, 760}, // just short of 2x wide
        {600, 400, 1, 0, 0},       // smaller than the frame: no shrinking, no negative offset
    };
    for (const auto& c : cases) {
        const FrameFit fit = FrameFit::Into(640, 480, c.targetW, c.targetH);
        EXPECT_EQ(fit.scale, c.scale) << c.targetW << "x" << c.targetH;
        EXPECT_EQ(fit.offsetX, c.offsetX) << c.targetW << "x" << c.targetH;
        EXPECT_EQ(fit.offsetY, c.offsetY) << c.targetW << "x" << c.targetH;
    }
    const FrameFit fit = FrameFit::Into(640, 480, 1920, 1080);
    EXPECT_EQ(fit.LogicalX(320), 0);
    EXPECT_EQ(fit.LogicalX(321), 0);
    EXPECT_EQ(fit.LogicalX(322), 1);
    EXPECT_EQ(fit.LogicalX(319), -1); // the border is outside the frame
    EXPECT_EQ(fit.LogicalY(60 + 959), 479);
}

// Only the rectangle is copied, each pixel as a scale x scale block at the fitted place.
TEST(FrameFit, CopiesARectangleEnlargedAndLeavesTheRestAlone) {
    const int fw = 4, fh = 3;
    std::vector<uint32_t> frame(fw * fh);
    for (int i = 0; i < fw * fh; ++i) frame[size_t(i)] = 0x00010000u * uint32_t(i + 1);
    for (int scale : {1, 2, 3}) {
        const int tw = fw * scale + 2, th = fh * scale + 2; // one pixel of border all round
        std::vector<uint32_t> target(size_t(tw * th), 0xDEADBEEF);
        const FrameFit fit = FrameFit::Into(fw, fh, tw, th);
        ASSERT_EQ(fit.scale, scale);
        const FrameRect r{1, 1, 2, 2};
        CopyScaled32(reinterpret_cast<const uint8_t*>(frame.data()), fw * 4, reinterpret_cast<uint8_t*>(target.data()),
                     tw * 4, r, fit);
        for (int y = 0; y < th; ++y)
            for (int x = 0; x < tw; ++x) {
                const int lx = fit.LogicalX(x), ly = fit.LogicalY(y);
                const bool inside = lx >= r.x && lx < r.x + r.width && ly >= r.y && ly < r.y + r.height;
                const uint32_t want = inside ? frame[size_t(ly * fw + lx)] : 0xDEADBEEF;
                ASSERT_EQ(target[size_t(y * tw + x)], want) << "scale " << scale << " at " << x << "," << y;
            }
    }
}

TEST(PresentPath, TheSettingAndTheRendererNames) {
    EXPECT_EQ(PresentPathFromSetting("surface"), PresentPath::Surface);
    EXPECT_EQ(PresentPathFromSetting("Renderer"), PresentPath::Renderer);
    for (const char* automatic : {"auto", "", "gl", static_cast<const char*>(nullptr)})
        EXPECT_FALSE(PresentPathFromSetting(automatic).has_value()) << (automatic ? automatic : "(unset)");
    for (const char* cpu : {"llvmpipe (LLVM 15.0.6, 256 bits)", "softpipe", "Software Rasterizer", "swrast"})
        EXPECT_TRUE(IsSoftwareGl(cpu)) << cpu;
    for (const char* gpu : {"AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49, 6.1.0)", "Mesa Intel(R) UHD Graphics 620 (KBL GT2)", ""})
        EXPECT_FALSE(IsSoftwareGl(gpu)) << gpu;
}

namespace {
// The newest SDL window: the one the test just opened.
SDL_Window* NewestWindow() {
    SDL_Window* found = nullptr;
    for (Uint32 id = 1; id < 4096; ++id)
        if (SDL_Window* w = SDL_GetWindowFromID(id)) found = w;
    return found;
}
} // namespace

// Through the window surface (SDL's dummy driver has one) at 2x: the first frame arrives whole,
// after that only the changed rectangles, and pointer positions come back in frame pixels.
TEST(SurfacePresent, OnlyChangedRectanglesReachTheWindowEnlarged) {
    setenv("ORRIN_PRESENT", "surface", 1);
    auto window = CreateSdlWindow(2);
    const bool opened = window->Open("test", 64, 48, false);
    unsetenv("ORRIN_PRESENT");
    if (!opened) GTEST_SKIP() << "no SDL video driver here";
    SDL_Window* sdl = NewestWindow();
    ASSERT_NE(sdl, nullptr);
    std::vector<Event> drained;
    window->PollEvents(drained);

    std::vector<uint32_t> frame(64 * 48, 0x00112233);
    ASSERT_TRUE(window->Present(frame.data(), 64 * 4, {}));
    EXPECT_FALSE(window->NeedsWholeFrame());
    SDL_Surface* s = SDL_GetWindowSurface(sdl);
    ASSERT_NE(s, nullptr);
    ASSERT_EQ(s->w, 128);
    auto at = [&](int x, int y) {
        uint32_t v;
        std::memcpy(&v, static_cast<const uint8_t*>(s->pixels) + y * s->pitch + x * 4, 4);
        return v & 0xFFFFFF;
    };
    EXPECT_EQ(at(127, 95), 0x112233u);

    frame[size_t(10 * 64 + 5)] = 0x00AABBCC; // changed and told
    frame[size_t(40 * 64 + 60)] = 0x00FFFFFF; // changed but not told: stays off the window
    ASSERT_TRUE(window->Present(frame.data(), 64 * 4, {{5, 10, 1, 1}}));
    for (int dy = 0; dy < 2; ++dy)
        for (int dx = 0; dx < 2; ++dx) EXPECT_EQ(at(10 + dx, 20 + dy), 0xAABBCCu);
    EXPECT_EQ(at(12, 20), 0x112233u);
    EXPECT_EQ(at(120, 80), 0x112233u);

    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.windowID = SDL_GetWindowID(sdl);
    e.motion.x = 21;
    e.motion.y = 41;
    SDL_PushEvent(&e);
    std::vector<Event> got;
    window->PollEvents(got);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].x, 10);
    EXPECT_EQ(got[0].y, 20);
}
