/*
 * Renders text with a cached FreeType face into a private coverage plane, then composites a
 * shadow, an outline and a gradient fill onto a Cairo canvas pixel by pixel. LabelWidth and
 * DrawLabel walk the string the same way, byte by byte with tracking and kerning, so the measured
 * width matches the drawn pen. DrawLabel flushes the canvas surface before it reads pixels and
 * marks it dirty afterwards.
 */
#include "Label.h"

#include "FontFace.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>

namespace Kalder {

namespace {

// Each face is built once per (file, size) pair and reused by later calls; map nodes do not move,
// so the returned reference stays valid as other styles are added.
FontFace& Face(const LabelStyle& style) {
    static std::map<std::pair<std::string, int>, std::unique_ptr<FontFace>> faces;
    auto& slot = faces[{style.face, style.size}];
    if (!slot) slot = std::make_unique<FontFace>(FontFace::Locate(style.face), style.size);
    return *slot;
}

}  // namespace

// Sums each glyph's advance plus tracking and the kerning to the next byte, then drops the
// tracking added after the last glyph: with tracking 2, "AB" is advance(A) + 2 + kern(A,B) +
// advance(B). Empty text gives 0.
int LabelWidth(const std::string& text, const LabelStyle& style) {
    FontFace& face = Face(style);
    int pen = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        uint32_t c = uint8_t(text[i]);
        pen += face.Render(c).advance + style.tracking;
        if (i + 1 < text.size()) pen += face.Kerning(c, uint8_t(text[i + 1]));
    }
    return pen - (text.empty() ? 0 : style.tracking);
}

void DrawLabel(Canvas& canvas, const std::string& text, const LabelStyle& style, double x, int baseline,
               bool centreX) {
    FontFace& face = Face(style);
    const int w = canvas.Width(), h = canvas.Height();
    // Lay the glyphs into a coverage plane as wide as the canvas, then place it.
    int margin = int(std::ceil(style.outline + style.shadowBlur * 2 + 4));
    int pw = LabelWidth(text, style) + 2 * margin + style.size;
    std::vector<float> fill(size_t(pw) * h, 0.0f);
    // inkLeft and inkRight record the columns that got any coverage, so centring uses the visible
    // ink rather than the advance box; they start crossed.
    int pen = margin, inkLeft = pw, inkRight = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        uint32_t c = uint8_t(text[i]);
        FontFace::Glyph g = face.Render(c);
        for (int gy = 0; gy < g.height; ++gy)
            for (int gx = 0; gx < g.width; ++gx) {
                int px = pen + g.left + gx, py = baseline - g.top + gy;
                if (px < 0 || py < 0 || px >= pw || py >= h) continue;
                float v = g.coverage[size_t(gy) * g.width + gx] / 255.0f;
                float& dst = fill[size_t(py) * pw + px];
                // Overlapping glyphs keep the stronger coverage instead of adding, so kerned pairs
                // do not darken where they touch.
                dst = std::max(dst, v);
                if (v > 0) {
                    inkLeft = std::min(inkLeft, px);
                    inkRight = std::max(inkRight, px + 1);
                }
            }
        pen += g.advance + style.tracking;
        if (i + 1 < text.size()) pen += face.Kerning(c, uint8_t(text[i + 1]));
    }
    // shift maps plane columns to canvas columns. Centred: ink from 11 to 211 with x = 320 gives
    // 320 - 111 = 209. Otherwise the pen start, which sits at margin, lands on x.
    int shift = centreX ? int(std::lround(x - (inkLeft + inkRight) / 2.0)) : int(std::lround(x)) - margin;
    std::vector<float> outline = fill;
    DilatePlane(outline, pw, h, style.outline);
    std::vector<float> shadow(outline.size(), 0.0f);
    // The shadow is the outlined shape moved by the rounded offset and then blurred; pixels
    // shifted in from outside the plane stay empty.
    if (style.shadowColour.a > 0) {
        int dx = int(std::lround(style.shadowDx)), dy = int(std::lround(style.shadowDy));
        for (int yy = 0; yy < h; ++yy)
            for (int xx = 0; xx < pw; ++xx) {
                int sx = xx - dx, sy = yy - dy;
                if (sx >= 0 && sy >= 0 && sx < pw && sy < h) shadow[size_t(yy) * pw + xx] = outline[size_t(sy) * pw + sx];
            }
        BlurPlane(shadow, pw, h, style.shadowBlur);
    }
    // The fill gradient runs from the top colour at about cap height (0.72 of the size above the
    // baseline) to the bottom colour at the baseline, clamped beyond both.
    double capTop = baseline - style.size * 0.72;
    // Direct pixel access needs Cairo's pending drawing flushed first; marking dirty at the end
    // tells Cairo the pixels changed behind its back.
    cairo_surface_flush(canvas.Surface());
    for (int yy = 0; yy < h; ++yy) {
        double t = std::clamp((yy - capTop) / (baseline - capTop), 0.0, 1.0);
        Rgba fc{style.top.r + (style.bottom.r - style.top.r) * t, style.top.g + (style.bottom.g - style.top.g) * t,
                style.top.b + (style.bottom.b - style.top.b) * t, 1};
        for (int xx = 0; xx < pw; ++xx) {
            int cx = xx + shift;
            if (cx < 0 || cx >= w) continue;
            size_t i = size_t(yy) * pw + xx;
            // Layers composite bottom to top: shadow, outline (only when its width is above zero),
            // fill. A pixel covered by none of them is left untouched.
            double layers[3] = {shadow[i] * style.shadowColour.a, style.outline > 0 ? outline[i] * style.outlineColour.a : 0,
                                fill[i]};
            if (layers[0] <= 0 && layers[1] <= 0 && layers[2] <= 0) continue;
            const Rgba colours[3] = {style.shadowColour, style.outlineColour, fc};
            uint8_t px[4];
            canvas.GetPixel(cx, yy, px);
            double r = px[0] / 255.0, g = px[1] / 255.0, b = px[2] / 255.0, a = px[3] / 255.0;
            for (int k = 0; k < 3; ++k) {
                double al = layers[k];
                if (al <= 0) continue;
                // Straight-alpha over: na is the new alpha, and each colour is weighted by its own
                // alpha then divided by na; al above zero keeps na above zero.
                double na = al + a * (1 - al);
                r = (colours[k].r * al + r * a * (1 - al)) / na;
                g = (colours[k].g * al + g * a * (1 - al)) / na;
                b = (colours[k].b * al + b * a * (1 - al)) / na;
                a = na;
            }
            uint8_t out[4] = {uint8_t(std::lround(r * 255)), uint8_t(std::lround(g * 255)), uint8_t(std::lround(b * 255)),
                              uint8_t(std::lround(a * 255))};
            canvas.SetPixel(cx, yy, out);
        }
    }
    cairo_surface_mark_dirty(canvas.Surface());
}

}  // namespace Kalder
