// One 640x480 reference frame composed three ways: through our Graphics and display image (32-bit
// XRGB display format, the integer blend rules), through pixman (premultiplied, the wave strips tinted
// every frame with a solid component-alpha mask), and through SDL2 software surfaces with colour and
// alpha modulation. BM_Floor gives the memory-bandwidth floor: a frame copy and an in-place blend pass.
#include <benchmark/benchmark.h>
#include <pixman.h>
#if defined(__SSE2__) && !ORRIN_PORTABLE
#include <emmintrin.h>
#endif

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "graphics/BlitKernels.h"
#include "graphics/DDImage.h"
#include "graphics/DDInterface.h"
#include "graphics/Graphics.h"
#include "graphics/ComposeScene.h"

using namespace Kalder;
using namespace Kalder::bench;

namespace {
// Built once on first use and shared by all three renderers, so each draws identical content.
const Scene& TheScene() {
    static const Scene scene = MakeScene();
    return scene;
}

Color ToColor(uint32_t p) { return Color::FromPixel(p); }

// This host is shared and noisy: with --benchmark_repetitions the minimum is the figure to quote.
double Minimum(const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); }

// ---- ours ---------------------------------------------------------------------------------------

struct Ours {
    // The display interface is sized to the 640x480 frame.
    DDInterface dd{kW, kH};
    std::unique_ptr<DDImage> background, mountain, frame;
    std::vector<std::unique_ptr<DDImage>> waves, sprites, glyphs;

    // Wraps a Picture's pixels in a DDImage bound to dd.
    std::unique_ptr<DDImage> Load(const Picture& p) {
        auto img = std::make_unique<DDImage>(&dd);
        img->SetBits(p.px.data(), p.w, p.h);
        return img;
    }

    Ours() {
        // Sets a 32-bit format with red in bits 16..23 and no alpha mask, which is a different
        // channel order from the scene's red-low pixels. It is set before Init and before any
        // image is loaded.
        dd.SetOffscreenFormat(platform::PixelFormat{32, 0x00FF0000, 0x0000FF00, 0x000000FF, 0});
        dd.Init(nullptr, true);
        const Scene& s = TheScene();
        background = Load(s.background);
        mountain = Load(s.mountain);
        frame = Load(s.frame);
        for (const Picture& p : s.waves) waves.push_back(Load(p));
        for (const Picture& p : s.sprites) sprites.push_back(Load(p));
        for (const Picture& p : s.glyphs) glyphs.push_back(Load(p));
    }

    // Draws the layers in the same order as the pixman and SDL renderers so that the three do the
    // same work.
    void Draw() {
        const Scene& s = TheScene();
        Graphics g(dd.GetScreenImage());
        g.DrawImage(background.get(), 0, 0);
        g.DrawImage(mountain.get(), 0, 0);
        // Colorizing is on only for the wave strips, so each strip is modulated by its tint. It is
        // switched off again before the fill, frame, sprites and glyphs.
        g.SetColorizeImages(true);
        for (size_t i = 0; i < waves.size(); ++i) {
            g.SetColor(ToColor(s.waveTint[i]));
            g.DrawImage(waves[i].get(), 0, s.waveY[i]);
        }
        g.SetColorizeImages(false);
        // The fill has alpha 200 and is blended over the top 200 rows.
        g.SetColor(ToColor(s.fillColour));
        g.FillRect(0, 0, s.fillW, s.fillH);
        g.DrawImage(frame.get(), s.frameX, s.frameY);
        for (const Placed& p : s.spriteAt) g.DrawImage(sprites[size_t(p.img)].get(), p.x, p.y);
        for (const Placed& p : s.glyphAt) g.DrawImage(glyphs[size_t(p.img)].get(), p.x, p.y);
    }

    // Copies pitch*height bytes, so any row padding is included in the comparison.
    std::vector<uint8_t> Screen() {
        const Surface& surf = *dd.GetScreenImage()->GetSurface();
        return std::vector<uint8_t>(surf.Pixels(), surf.Pixels() + size_t(surf.Pitch()) * size_t(surf.Height()));
    }
};

// At the level the program picks, or at one forced (skipped where the machine lacks it).
void BM_FrameOurs(benchmark::State& state, int forced) {
    Ours ours;
    // A negative forced value means the level the program would pick itself.
    const kernels::SimdLevel best = kernels::BestSimdLevel();
    const kernels::SimdLevel level = forced < 0 ? best : kernels::SimdLevel(forced);
    // SetSimdLevel reports false for a level this CPU lacks, and the run is then skipped.
    if (!kernels::SetSimdLevel(level)) {
        state.SkipWithError("not on this machine");
        return;
    }
    // Every level must give the plain level's integers: compare one frame each way.
    kernels::SetSimdLevel(kernels::SimdLevel::Plain);
    // Draws one frame at the plain level and one at the tested level, then compares the screen
    // bytes. A mismatch sets simd_mismatch to 1, but the timing still runs.
    ours.Draw();
    const std::vector<uint8_t> plain = ours.Screen();
    kernels::SetSimdLevel(level);
    ours.Draw();
    state.counters["simd_mismatch"] = ours.Screen() == plain ? 0 : 1;
    state.SetLabel(kernels::SimdLevelName(level));
    for (auto _ : state) {
        ours.Draw();
        benchmark::ClobberMemory();
    }
    // Restores the best level so that later benchmarks in the same process start from the default.
    kernels::SetSimdLevel(best);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK_CAPTURE(BM_FrameOurs, chosen, -1)->Name("BM_Frame/ours")->Unit(benchmark::kMicrosecond)->ComputeStatistics("min", Minimum);
BENCHMARK_CAPTURE(BM_FrameOurs, plain, int(kernels::SimdLevel::Plain))
    ->Name("BM_Frame/ours_plain")->Unit(benchmark::kMicrosecond)->ComputeStatistics("min", Minimum);
BENCHMARK_CAPTURE(BM_FrameOurs, sse41, int(kernels::SimdLevel::Sse41))
    ->Name("BM_Frame/ours_sse41")->Unit(benchmark::kMicrosecond)->ComputeStatistics("min", Minimum);
BENCHMARK_CAPTURE(BM_FrameOurs, avx2, int(kernels::SimdLevel::Avx2))
    ->Name("BM_Frame/ours_avx2")->Unit(benchmark::kMicrosecond)->ComputeStatistics("min", Minimum);

// ---- pixman -------------------------------------------------------------------------------------

uint32_t Div255(uint32_t x) { return (x + 127) / 255; }
// Also moves red from byte 0 to byte 2 to suit pixman's a8r8g8b8 word layout. Div255 rounds:
// 200*128 = 25600 gives (25600+127)/255 = 100.
uint32_t Premultiply(uint32_t p) {
    const uint32_t a = Chan(p, 3);
    return Div255(Chan(p, 2) * a) | Div255(Chan(p, 1) * a) << 8 | Div255(Chan(p, 0) * a) << 16 | a << 24;
}
// pixman colours use 16-bit channels, and c*257 maps 255 to 65535 exactly.
pixman_color_t PremultipliedColour(uint32_t p) {
    const uint32_t q = Premultiply(p);
    auto c16 = [](uint32_t c) { return uint16_t(c * 257); };
    return {c16(Chan(q, 2)), c16(Chan(q, 1)), c16(Chan(q, 0)), c16(Chan(q, 3))};
}

struct Pixman {
    pixman_image_t *fb, *bg, *mountain, *scratch, *fill, *frame;
    std::vector<pixman_image_t*> waves, masks, sprites, glyphs;

    static pixman_image_t* Upload(const Picture& src) {
        // pixman allocates the bits here, and its stride may exceed the width, so writes index
        // rows by stride/4.
        pixman_image_t* im = pixman_image_create_bits(PIXMAN_a8r8g8b8, src.w, src.h, nullptr, 0);
        uint32_t* bits = pixman_image_get_data(im);
        const int stride = pixman_image_get_stride(im) / 4;
        for (int y = 0; y < src.h; ++y)
            for (int x = 0; x < src.w; ++x) bits[y * stride + x] = Premultiply(src.px[size_t(y * src.w + x)]);
        return im;
    }

    Pixman() {
        const Scene& s = TheScene();
        fb = pixman_image_create_bits(PIXMAN_a8r8g8b8, kW, kH, nullptr, 0);
        bg = Upload(s.background);
        mountain = Upload(s.mountain);
        for (size_t i = 0; i < s.waves.size(); ++i) {
            waves.push_back(Upload(s.waves[i]));
            pixman_color_t m = PremultipliedColour(s.waveTint[i]);
            // A component-alpha solid mask scales each source channel by the matching tint
            // channel, which gives per-channel tinting.
            pixman_image_t* mask = pixman_image_create_solid_fill(&m);
            pixman_image_set_component_alpha(mask, 1);
            masks.push_back(mask);
        }
        // One 640x30 buffer is reused for every tinted wave strip.
        scratch = pixman_image_create_bits(PIXMAN_a8r8g8b8, kW, 30, nullptr, 0);
        pixman_color_t f = PremultipliedColour(s.fillColour);
        fill = pixman_image_create_solid_fill(&f);
        frame = Upload(s.frame);
        for (const Picture& p : s.sprites) sprites.push_back(Upload(p));
        for (const Picture& p : s.glyphs) glyphs.push_back(Upload(p));
    }
    ~Pixman() {
        for (pixman_image_t* im : {fb, bg, mountain, scratch, fill, frame}) pixman_image_unref(im);
        for (auto* v : {&waves, &masks, &sprites, &glyphs})
            for (pixman_image_t* im : *v) pixman_image_unref(im);
    }
    void Over(pixman_image_t* src, int x, int y, int w, int h) {
        pixman_image_composite32(PIXMAN_OP_OVER, src, nullptr, fb, 0, 0, 0, 0, x, y, w, h);
    }
    void Draw() {
        const Scene& s = TheScene();
        // SRC replaces the whole destination with the background, so each frame starts over
        // without a separate clear.
        pixman_image_composite32(PIXMAN_OP_SRC, bg, nullptr, fb, 0, 0, 0, 0, 0, 0, kW, kH);
        Over(mountain, 0, 0, kW, kH);
        for (size_t i = 0; i < waves.size(); ++i) {
            // Each wave takes two passes per frame: SRC with the tint mask writes the tinted strip
            // into scratch, then OVER blends it onto fb.
            pixman_image_composite32(PIXMAN_OP_SRC, waves[i], masks[i], scratch, 0, 0, 0, 0, 0, 0, kW, 30);
            Over(scratch, 0, s.waveY[i], kW, 30);
        }
        // The fill is a solid image, so its area comes only from fillW and fillH.
        Over(fill, 0, 0, s.fillW, s.fillH);
        Over(frame, s.frameX, s.frameY, s.frame.w, s.frame.h);
        // The sizes 50 and 15 match the sprite and glyph pictures.
        for (const Placed& p : s.spriteAt) Over(sprites[size_t(p.img)], p.x, p.y, 50, 50);
        for (const Placed& p : s.glyphAt) Over(glyphs[size_t(p.img)], p.x, p.y, 15, 15);
    }
};

void BM_FramePixman(benchmark::State& state) {
    Pixman pixman;
    for (auto _ : state) {
        pixman.Draw();
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FramePixman)->Name("BM_Frame/pixman")->Unit(benchmark::kMicrosecond)->ComputeStatistics("min", Minimum);

// ---- SDL2 software surfaces ---------------------------------------------------------------------

struct Sdl {
    SDL_Surface *fb, *bg, *mountain, *fill, *frame;
    std::vector<SDL_Surface*> waves, sprites, glyphs;

    static SDL_Surface* Upload(const Picture& p, SDL_BlendMode mode) {
        // RGBA32 stores bytes as R, G, B, A in memory, which matches the red-low packed pixels on
        // a little-endian machine.
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, p.w, p.h, 32, SDL_PIXELFORMAT_RGBA32);
        // Source and destination formats are the same, so this is a row copy that respects the
        // surface pitch.
        SDL_ConvertPixels(p.w, p.h, SDL_PIXELFORMAT_RGBA32, p.px.data(), p.w * 4, SDL_PIXELFORMAT_RGBA32, s->pixels,
                          s->pitch);
        SDL_SetSurfaceBlendMode(s, mode);
        return s;
    }
    Sdl() {
        const Scene& s = TheScene();
        fb = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_RGBA32);
        // With no blending the background overwrites fb, as pixman's SRC does.
        bg = Upload(s.background, SDL_BLENDMODE_NONE);
        mountain = Upload(s.mountain, SDL_BLENDMODE_BLEND);
        for (size_t i = 0; i < s.waves.size(); ++i) {
            SDL_Surface* w = Upload(s.waves[i], SDL_BLENDMODE_BLEND);
            const uint32_t t = s.waveTint[i];
            // The colour and alpha mods come from the wave tint and are applied during every blit.
            SDL_SetSurfaceColorMod(w, Uint8(Chan(t, 0)), Uint8(Chan(t, 1)), Uint8(Chan(t, 2)));
            SDL_SetSurfaceAlphaMod(w, Uint8(Chan(t, 3)));
            waves.push_back(w);
        }
        // SDL has no solid-colour source, so the fill is a full surface of identical pixels,
        // blended per pixel.
        Picture f(s.fillW, s.fillH);
        std::fill(f.px.begin(), f.px.end(), s.fillColour);
        fill = Upload(f, SDL_BLENDMODE_BLEND);
        frame = Upload(s.frame, SDL_BLENDMODE_BLEND);
        for (const Picture& p : s.sprites) sprites.push_back(Upload(p, SDL_BLENDMODE_BLEND));
        for (const Picture& p : s.glyphs) glyphs.push_back(Upload(p, SDL_BLENDMODE_BLEND));
    }
    ~Sdl() {
        for (SDL_Surface* s : {fb, bg, mountain, fill, frame}) SDL_FreeSurface(s);
        for (auto* v : {&waves, &sprites, &glyphs})
            for (SDL_Surface* s : *v) SDL_FreeSurface(s);
    }
    void Blit(SDL_Surface* src, int x, int y) {
        // SDL_BlitSurface reads only x and y from the destination rect, so w and h can stay 0.
        SDL_Rect r{x, y, 0, 0};
        SDL_BlitSurface(src, nullptr, fb, &r);
    }
    void Draw() {
        const Scene& s = TheScene();
        Blit(bg, 0, 0);
        Blit(mountain, 0, 0);
        for (size_t i = 0; i < waves.size(); ++i) Blit(waves[i], 0, s.waveY[i]);
        Blit(fill, 0, 0);
        Blit(frame, s.frameX, s.frameY);
        for (const Placed& p : s.spriteAt) Blit(sprites[size_t(p.img)], p.x, p.y);
        for (const Placed& p : s.glyphAt) Blit(glyphs[size_t(p.img)], p.x, p.y);
    }
};

void BM_FrameSdl(benchmark::State& state) {
    // Surfaces need no subsystem, so no subsystem is initialised. The inner block frees the
    // surfaces before SDL_Quit runs.
    SDL_Init(0);
    {
        Sdl sdl;
        for (auto _ : state) {
            sdl.Draw();
            benchmark::ClobberMemory();
        }
    }
    SDL_Quit();
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FrameSdl)->Name("BM_Frame/sdl")->Unit(benchmark::kMicrosecond)->ComputeStatistics("min", Minimum);

// ---- Bandwidth floor ----------------------------------------------------------------------------

void BM_FloorCopy(benchmark::State& state) {
    // Each copy moves 640*480*4 = 1,228,800 bytes.
    std::vector<uint32_t> a(size_t(kW) * kH, 0x12345678), c(a.size());
    for (auto _ : state) {
        std::memcpy(c.data(), a.data(), a.size() * 4);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_FloorCopy)->Name("BM_Floor/copy")->Unit(benchmark::kMicrosecond)->ComputeStatistics("min", Minimum);

// One full-frame blend's traffic: read source, read and write destination.
void BM_FloorBlend(benchmark::State& state) {
    std::vector<uint32_t> a(size_t(kW) * kH, 0x12345678), b(a.size(), 0x9abcdef0);
    for (auto _ : state) {
#if defined(__SSE2__) && !ORRIN_PORTABLE
        // Handles 4 pixels per step, and 307,200 pixels divide evenly by 4, so there is no tail.
        for (size_t i = 0; i < a.size(); i += 4) {
            const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a.data() + i));
            const __m128i y = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b.data() + i));
            // Takes a rounded-up per-byte average and writes it back into b, so each pass reads a
            // and b and writes b.
            _mm_storeu_si128(reinterpret_cast<__m128i*>(b.data() + i), _mm_avg_epu8(x, y));
        }
#else
        // The byte-wise rounded average without overflow: (x | y) - ((x ^ y) >> 1) per byte.
        for (size_t i = 0; i < a.size(); ++i) b[i] = (a[i] | b[i]) - (((a[i] ^ b[i]) >> 1) & 0x7F7F7F7F);
#endif
        // Keeps the stores from being optimised away.
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_FloorBlend)->Name("BM_Floor/blend")->Unit(benchmark::kMicrosecond)->ComputeStatistics("min", Minimum);

} // namespace
