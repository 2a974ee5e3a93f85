/*
 * MakeScene draws every layer from one fixed-seed Rng in a fixed order, so the pixels depend on
 * both the seed and the sequence of rng calls: reordering, adding or removing a draw changes every
 * layer after it. A Picture is a row-major grid of packed pixels. A Scene holds the layer pictures
 * and where each goes, and Placed picks a picture from a list by index. RandomCurve supplies the
 * jagged edges of the mountain ridge and the wave crests.
 */
#pragma once
// The reference frame: 640x480 of fixed pseudo-random content (background, a half-transparent
// mountain, ten tinted translucent wave strips, a translucent fill, a keyed frame, 81 soft-edged
// sprites, 40 glyph stand-ins). Pixels are in the game's format: red low, alpha high.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace Kalder::bench {

constexpr int kW = 640, kH = 480;

// Red sits in byte 0 and alpha in byte 3, so Rgba(1, 2, 3, 4) is 0x04030201. Chan(p, 0) reads red
// back and Chan(p, 3) reads alpha.
constexpr uint32_t Rgba(uint32_t r, uint32_t g, uint32_t b, uint32_t a) { return r | g << 8 | b << 16 | a << 24; }
constexpr uint32_t Chan(uint32_t p, int i) { return (p >> (8 * i)) & 0xff; }

struct Picture {
    int w = 0, h = 0;
    std::vector<uint32_t> px;
    Picture() = default;
    // Every pixel starts at 0, which is transparent black. The size is computed in size_t so that
    // w*h cannot overflow int.
    Picture(int w_, int h_) : w(w_), h(h_), px(size_t(w_) * size_t(h_), 0) {}
    uint32_t& at(int x, int y) { return px[size_t(y) * size_t(w) + size_t(x)]; }
};

struct Rng { // splitmix64
    uint64_t s;
    explicit Rng(uint64_t seed) : s(seed) {}
    uint32_t next() {
        uint64_t z = (s += 0x9e3779b97f4a7c15ull);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
        return uint32_t((z ^ (z >> 31)) >> 32);
    }
    // Gives an inclusive range: range(0, 5) takes next() % 6. It needs hi >= lo.
    int range(int lo, int hi) { return lo + int(next() % uint32_t(hi - lo + 1)); }
    // Keeps only the low 8 bits, so callers pass bounds within 0..255.
    uint8_t byte(int lo, int hi) { return uint8_t(range(lo, hi)); }
};

inline int Clampi(int v, int lo, int hi) { return v < lo ? lo : v > hi ? hi : v; }

// Places a random knot every step pixels and joins neighbouring knots with integer linear
// interpolation. With width/step+2 knots, index i+1 always exists: for width 640 and step 40 there
// are 18 knots, and x=639 uses knots 15 and 16.
inline std::vector<int> RandomCurve(Rng& rng, int width, int step, int lo, int hi) {
    std::vector<int> knots(size_t(width / step + 2));
    for (int& k : knots) k = rng.range(lo, hi);
    std::vector<int> out(static_cast<size_t>(width));
    for (int x = 0; x < width; ++x) {
        const int i = x / step, f = x % step;
        // For example, knots 10 and 30 with step 40 and f=10 give (10*30 + 30*10)/40 = 15.
        out[size_t(x)] = (knots[size_t(i)] * (step - f) + knots[size_t(i) + 1] * f) / step;
    }
    return out;
}

struct Placed {
    int img, x, y;
};

struct Scene {
    Picture background, mountain, frame;
    std::vector<Picture> waves, sprites, glyphs;
    std::vector<uint32_t> waveTint;
    std::vector<int> waveY;
    uint32_t fillColour = Rgba(20, 30, 60, 200);
    int fillW = kW, fillH = 200;
    int frameX = 0, frameY = 0;
    std::vector<Placed> spriteAt, glyphAt;
};

inline Scene MakeScene() {
    // The seed is fixed, so every run and every renderer gets the same scene.
    Rng rng(0x5eed2d5cee0ull);
    Scene s;
    s.background = Picture(kW, kH);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x)
            s.background.at(x, y) = Rgba(uint32_t(40 + x * 100 / kW + rng.range(0, 15)),
                                         uint32_t(60 + y * 120 / kH + rng.range(0, 15)),
                                         uint32_t(200 - y * 80 / kH + rng.range(0, 15)), 255);
    s.mountain = Picture(kW, kH);
    {
        // The soft edge under the ridge is 96 rows tall.
        const int band = kH / 5;
        std::vector<int> ridge = RandomCurve(rng, kW, 40, kH / 2 - 70, kH / 2 + 70);
        for (int x = 0; x < kW; ++x) {
            // Clamping top to at most kH-band keeps the whole ramp inside the picture.
            const int top = Clampi(ridge[size_t(x)] + rng.range(-3, 3), 0, kH - band);
            for (int y = 0; y < kH; ++y) {
                // Colours are drawn for every pixel, even transparent ones, so the number of rng
                // calls does not depend on where the ridge lies.
                const uint32_t r = rng.byte(70, 110), g = rng.byte(60, 100), b = rng.byte(50, 90);
                uint32_t a;
                if (y < top)
                    a = 0;
                else if (y < top + band)
                    a = uint32_t(Clampi(20 + (y - top) * 215 / band + rng.range(-12, 12), 1, 254));
                else
                    a = 255;
                s.mountain.at(x, y) = Rgba(r, g, b, a);
            }
        }
    }
    for (int i = 0; i < 10; ++i) {
        Picture w(kW, 30);
        std::vector<int> crest = RandomCurve(rng, kW, 24, 2, 14);
        for (int x = 0; x < kW; ++x)
            for (int y = 0; y < w.h; ++y) {
                const int d = y - crest[size_t(x)];
                uint32_t v = rng.byte(170, 255), a;
                // Rows above the crest are transparent, the three rows at the crest are bright and
                // nearly opaque, and rows below get alpha 120..179.
                if (d < 0)
                    a = 0;
                else if (d < 3)
                    a = uint32_t(230 + rng.range(0, 25)), v = 255;
                else
                    a = uint32_t(120 + rng.range(0, 60));
                w.at(x, y) = Rgba(v, v, uint32_t(std::min<int>(255, int(v) + 20)), a);
            }
        s.waves.push_back(w);
        s.waveTint.push_back(Rgba(rng.byte(60, 160), rng.byte(140, 220), rng.byte(200, 255), rng.byte(190, 255)));
        // The strips start at y = 180, 210, ..., 450, so the last 30-row strip ends exactly at row
        // 480.
        s.waveY.push_back(180 + 30 * i);
    }
    {
        // The 470-pixel square has an opaque 20-pixel border, and its inside is 0, fully
        // transparent.
        const int n = 470, border = 20;
        s.frame = Picture(n, n);
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) {
                const bool edge = x < border || y < border || x >= n - border || y >= n - border;
                s.frame.at(x, y) = edge ? Rgba(rng.byte(120, 160), rng.byte(80, 110), rng.byte(30, 50), 255) : 0;
            }
        // This centres the frame at (85, 5).
        s.frameX = (kW - n) / 2, s.frameY = (kH - n) / 2;
    }
    for (int i = 0; i < 6; ++i) {
        const int n = 50;
        // Alpha is (radius - d)*127.5, so the rim fades over two pixels: d = 23.5 gives 0 and d =
        // 21.5 or less gives 255.
        const double c = (n - 1) / 2.0, radius = 23.5;
        const uint32_t br = rng.byte(80, 255), bg = rng.byte(80, 255), bb = rng.byte(80, 255);
        Picture im(n, n);
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) {
                const double d = std::sqrt((x - c) * (x - c) + (y - c) * (y - c));
                const int a = Clampi(int((radius - d) * 127.5 + 0.5), 0, 255);
                // The shade darkens toward the bottom right and never drops below 100.
                const uint32_t shade = uint32_t(Clampi(255 - (x + y) * 2, 100, 255));
                im.at(x, y) = a ? Rgba(br * shade / 255, bg * shade / 255, bb * shade / 255, uint32_t(a)) : 0;
            }
        s.sprites.push_back(im);
    }
    for (int gy = 0; gy < 9; ++gy)
        for (int gx = 0; gx < 9; ++gx) s.spriteAt.push_back({rng.range(0, 5), 178 + 50 * gx, 16 + 50 * gy});
    for (int i = 0; i < 26; ++i) {
        const int n = 15;
        // Each glyph is a 5x5 random bit pattern with about 45% of bits set, each bit covering a
        // 3x3 block of the 15x15 picture.
        int bits[5][5];
        for (auto& row : bits)
            for (int& b : row) b = rng.range(0, 99) < 45;
        Picture im(n, n);
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) {
                // A 3x3 box count of set neighbours becomes alpha sum*255/9: 9 gives 255 and 1
                // gives 28.
                int sum = 0;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) {
                        const int sx = x + dx, sy = y + dy;
                        if (sx >= 0 && sy >= 0 && sx < n && sy < n) sum += bits[sy / 3][sx / 3];
                    }
                im.at(x, y) = sum ? Rgba(255, 255, 255, uint32_t(sum * 255 / 9)) : 0;
            }
        s.glyphs.push_back(im);
    }
    // Places two rows of 20 glyphs at y 440 and 458, with x running 8..293.
    for (int i = 0; i < 40; ++i) s.glyphAt.push_back({rng.range(0, 25), 8 + 15 * (i % 20), 440 + 18 * (i / 20)});
    return s;
}

} // namespace Kalder::bench
