// The two stretched draws of MemoryImage: nearest pixel, and the separable filter that averages areas
// when shrinking and interpolates linearly when enlarging.
#include <algorithm>
#include <cmath>
#include <vector>

#include "graphics/Blend.h"
#include "graphics/MemoryImage.h"

namespace Kalder {

namespace {
// A source pixel, clamped to the image: the filter may sample one pixel past the source rectangle.
uint32_t SamplePixel(const MemoryImage* src, int x, int y) {
    // Clamped, so column -1 reads column 0 and a column past the right edge reads the last one.
    x = std::clamp(x, 0, src->width - 1);
    y = std::clamp(y, 0, src->height - 1);
    uint32_t scratch;
    return *src->SourceRow(x, y, 1, &scratch);
}

struct Acc {
    // Channel i holds byte i of the pixel, so c[0] is red and c[3] is alpha. Full weight 257 x 256
    // times 255 is about 16.8 million, well within int32.
    int32_t c[4] = {0, 0, 0, 0};
    void Add(uint32_t p, int32_t weight) {
        for (int i = 0; i < 4; ++i) c[i] += int32_t((p >> (8 * i)) & 0xFF) * weight;
    }
    void Add(const Acc& o, int32_t weight) {
        for (int i = 0; i < 4; ++i) c[i] += o.c[i] * weight;
    }
};

// Rounds toward zero, so -0.5 gives 0 where floor gives -1.
int Trunc(double v) { return int(v); }
} // namespace

void MemoryImage::StretchFast(MemoryImage* src, const Rect& dr, const FRect& sr) {
    uint32_t* dst = GetBits();
    // Source pixels per destination pixel: 100 source columns drawn into 50 give 2, so column j
    // samples sr.x + 2j.
    const double stepX = sr.width / dr.width, stepY = sr.height / dr.height;
    for (int i = 0; i < dr.height; ++i) {
        const int sy = Trunc(sr.y + i * stepY);
        uint32_t* d = dst + size_t(dr.y + i) * size_t(width) + size_t(dr.x);
        for (int j = 0; j < dr.width; ++j) {
            const uint32_t s = SamplePixel(src, Trunc(sr.x + j * stepX), sy);
            // Fully transparent samples leave the destination as it was.
            if (s >> 24) d[j] = blend::Over(s, d[j], s >> 24);
        }
    }
}

void MemoryImage::StretchFiltered(MemoryImage* src, const Rect& dr, const FRect& sr) {
    const int dw = dr.width, dh = dr.height;
    const int x0 = int(std::floor(sr.x)), y0 = int(std::floor(sr.y));
    // Counts source columns touched, from the whole column x0. sr.x 2.5 and width 3 give x0 2 and
    // ceil(3.5) = 4 columns, 2 to 5.
    const int cols = std::max(0, int(std::ceil(sr.x - x0 + sr.width)));
    const int rows = std::max(0, int(std::ceil(sr.y - y0 + sr.height)));
    if (cols <= 0 || rows <= 0) return;
    // Two spare cells on each side take samples that land just outside the destination; cell
    // clamps any others to the edges.
    const int gridW = dw + 4, gridH = dh + 4;
    auto cell = [](int i, int limit) { return std::clamp(i, 0, limit - 1); };

    // Horizontal pass: one intermediate row per source row, weights summing to 257 per unit.
    std::vector<Acc> across(size_t(rows) * size_t(gridW));
    for (int r = 0; r < rows; ++r) {
        Acc* out = across.data() + size_t(r) * size_t(gridW);
        if (dw <= sr.width) {
            const double scale = dw / sr.width;
            for (int k = 0; k < cols; ++k) {
                const uint32_t p = SamplePixel(src, x0 + k, y0 + r);
                // The +1 shifts every position into the grid's margin, which the composite undoes
                // by reading from index 1.
                const double start = k * scale + (x0 - sr.x) * scale + 1;
                const int a = Trunc(start), b = Trunc(start + scale);
                // Example, halving with a whole sr.x. Column 0 covers 1.0 to 1.5 and adds
                // Trunc(0.5 x 257) = 128 to cell 1. Column 1 covers 1.5 to 2.0 and adds 128 to
                // cell 1 and 0 to cell 2, so cell 1 totals 256.
                if (a == b) {
                    out[cell(a, gridW)].Add(p, Trunc(scale * 257));
                } else {
                    out[cell(a, gridW)].Add(p, Trunc((b - start) * 257));
                    out[cell(a + 1, gridW)].Add(p, Trunc((start + scale - b) * 257));
                }
            }
        } else {
            for (int i = 1; i <= dw + 2; ++i) {
                // Enlarging maps the first and last destination cells onto the first and last
                // source positions.
                const double pos = dw > 1 ? sr.x + (i - 1) * (sr.width - 1) / (dw - 1) : sr.x;
                const int p = Trunc(pos);
                // Linear weights: pos 3.25 gives p 3, w = Trunc(0.75 x 257) = 192 for pixel 3 and
                // 65 for pixel 4.
                const int w = Trunc((1 - (pos - p)) * 257);
                Acc acc;
                acc.Add(SamplePixel(src, p, y0 + r), w);
                acc.Add(SamplePixel(src, p + 1, y0 + r), 257 - w);
                out[cell(i, gridW)] = acc;
            }
        }
    }

    // Vertical pass, weights summing to 256 per unit.
    std::vector<Acc> grid(size_t(gridH) * size_t(gridW));
    auto addRow = [&](int to, int from, int32_t weight) {
        Acc* out = grid.data() + size_t(cell(to, gridH)) * size_t(gridW);
        // A source row outside the intermediate rows reads the nearest one.
        const Acc* in = across.data() + size_t(std::clamp(from, 0, rows - 1)) * size_t(gridW);
        for (int c = 0; c < gridW; ++c) out[c].Add(in[c], weight);
    };
    if (dh <= sr.height) {
        const double scale = dh / sr.height;
        for (int k = 0; k < rows; ++k) {
            const double start = scale * (y0 - sr.y) + 1 + k * scale;
            const int a = int(std::floor(start)), b = int(std::floor(start + scale));
            if (a == b) {
                addRow(a, k, Trunc(scale * 256));
            } else {
                addRow(a, k, Trunc((b - start) * 256));
                addRow(a + 1, k, Trunc((start + scale - b) * 256));
            }
        }
    } else {
        for (int i = 1; i <= dh; ++i) {
            // The fractional part of sr.y is added because intermediate rows are counted from y0,
            // the whole row at or above sr.y.
            const double pos = (dh > 1 ? (i - 1) * (sr.height - 1) / (dh - 1) : 0.0) + (sr.y - Trunc(sr.y));
            const int p = Trunc(pos);
            const int w = Trunc((1 - (pos - p)) * 256);
            addRow(i, p, w);
            // The row below is clamped to the last intermediate row.
            addRow(i, p + 1 < rows ? p + 1 : p, 256 - w);
        }
    }

    // Composite: full weight is 257 x 256 per unit, so a channel is its accumulator shifted by 16.
    uint32_t* dst = GetBits();
    for (int i = 0; i < dh; ++i) {
        // Skips the one-cell margin at the top and left.
        const Acc* in = grid.data() + size_t(i + 1) * size_t(gridW) + 1;
        uint32_t* d = dst + size_t(dr.y + i) * size_t(width) + size_t(dr.x);
        for (int j = 0; j < dw; ++j) {
            const Acc& a = in[j];
            // Accumulated alpha of at most 0xFFFF shifts down to 0, so these pixels are left
            // untouched.
            if (a.c[3] <= 0xFFFF) continue;
            // Full weight is 65,792, so an opaque 255 accumulates 16,776,960 and shifts to 255.
            // Alpha is capped at 255, and negative channels are taken as 0.
            const uint32_t alpha = std::min<uint32_t>(uint32_t(a.c[3]) >> 16, 255);
            const uint32_t s = blend::Pack(uint32_t(std::max(a.c[0], 0)) >> 16, uint32_t(std::max(a.c[1], 0)) >> 16,
                                           uint32_t(std::max(a.c[2], 0)) >> 16, alpha);
            d[j] = blend::Over(s, d[j], alpha);
        }
    }
}

} // namespace Kalder
