#include "ImageJobs.h"

#include "Label.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace Kalder {

namespace {

constexpr int kW = 640, kH = 480;

// Rain streaks from a seeded list, so both frames and every bake agree. Frame B is frame A
// moved half a spacing along the fall, which reads as falling when the two alternate.
void Rain(Canvas& c, int frame) {
    const double dx = 0.27, dy = 1.0, spacing = 44;
    const double len = std::sqrt(dx * dx + dy * dy);
    uint32_t seed = 20240611u;
    auto next = [&] {
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 8) / double(1 << 24);
    };
    cairo_t* cr = c.NewContext();
    // The top rows stay alike in every sky frame; rain starts below the first 16, so even JPEG's
    // 16-row colour blocks agree there.
    cairo_rectangle(cr, 0, 16, kW, kH - 16);
    cairo_clip(cr);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (int i = 0; i < 420; ++i) {
        double x = next() * (kW + 140) - 140, y = next() * kH, l = 12 + next() * 10, a = 0.18 + next() * 0.22;
        double shift = frame * spacing / 2;
        x += dx / len * shift;
        y += dy / len * shift;
        if (y > kH) {
            y -= kH;
            x -= dx * kH;
        }
        cairo_set_source_rgba(cr, 0.88, 0.92, 1.0, a);
        cairo_set_line_width(cr, 1.1 + next() * 0.5);
        cairo_move_to(cr, x, y);
        cairo_line_to(cr, x + dx / len * l, y + dy / len * l);
        cairo_stroke(cr);
    }
    cairo_destroy(cr);
    cairo_surface_flush(c.Surface());
}

LabelStyle TitleLettering(int size) {
    LabelStyle s;
    s.face = "DejaVuSerifCondensed-Bold.ttf";
    s.size = size;
    s.top = Rgba::Hex(0xfffbe0);
    s.bottom = Rgba::Hex(0xf2b530);
    s.outline = size / 14.0;
    s.outlineColour = Rgba::Hex(0x2b1608);
    s.shadowDx = 2;
    s.shadowDy = 4;
    s.shadowBlur = 3;
    s.shadowColour = Rgba::Hex(0x000000, 0.55);
    return s;
}

void DrawTitle(Canvas& c, double centreX, int baseline, int size) {
    DrawLabel(c, "Orrin's Dor", TitleLettering(size), centreX, baseline);
    LabelStyle deluxe;
    deluxe.size = size * 3 / 10;
    deluxe.tracking = size / 8;
    deluxe.top = Rgba::Hex(0xe8f6ff);
    deluxe.bottom = Rgba::Hex(0x9fd4f5);
    deluxe.outline = 2;
    deluxe.outlineColour = Rgba::Hex(0x10202e);
    DrawLabel(c, "DELUXE", deluxe, centreX, baseline + size * 45 / 100);
}

void RoundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

}  // namespace

void BakeScenery(const ImageJob& job) {
    // Sky frames.
    Canvas rain1(kW, kH), rain2(kW, kH);
    rain1.DrawSvg(job.Svg("sky"), 0, 0, kW, kH);
    rain2.DrawSvg(job.Svg("sky"), 0, 0, kW, kH);
    Rain(rain1, 0);
    Rain(rain2, 1);
    job.SaveJpeg("rain1", rain1);
    job.SaveJpeg("rain2", rain2);

    Canvas flash(kW, kH);
    flash.DrawSvg(job.Svg("sky"), 0, 0, kW, kH);
    flash.Wash(Rgba::Hex(0xe8e4ff), 0.38);
    flash.DrawSvg(job.Svg("bolt"), 380, 30, 120, 260);
    Rain(flash, 0);
    // The top band comes from rain1 unchanged and the flash fades in below it.
    {
        std::vector<uint8_t> lit = flash.ToRgba(), dark = rain1.ToRgba();
        for (int y = 0; y < 56; ++y) {
            double t = std::clamp((y - 16) / 40.0, 0.0, 1.0);
            for (int x = 0; x < kW; ++x)
                for (int c = 0; c < 3; ++c) {
                    size_t i = (size_t(y) * kW + x) * 4 + c;
                    lit[i] = uint8_t(std::lround(dark[i] + (lit[i] - dark[i]) * t));
                }
        }
        flash.FromRgba(lit);
    }
    job.SaveJpeg("lightning", flash);

    // The mountain: colour spread a few pixels past its edge so JPEG ringing never shows,
    // the real shape in the grey companion.
    Canvas mountain = job.Render("mountain", kW, kH);
    Canvas spread(kW, kH);
    spread.Fill(Rgba::Hex(0xa88c68));
    spread.DrawCanvas(mountain.Halo(3, 0, Rgba::Hex(0x8a7258)), 0, 0);
    spread.DrawCanvas(mountain, 0, 0);
    std::vector<uint8_t> colour = spread.ToRgba(), shape = mountain.ToRgba();
    for (size_t i = 0; i < colour.size(); i += 4) colour[i + 3] = shape[i + 3];
    Canvas baked(kW, kH);
    baked.FromRgba(colour);
    job.SaveJpegWithAlpha("mountain", baked);

    // Title screen: the scene under the lettering, with room for the loading bar, the badge,
    // the publisher's emblem and the play link.
    Canvas title(kW, kH);
    title.DrawSvg(job.Svg("sky"), 0, 0, kW, kH);
    Rain(title, 0);
    title.DrawSvg(job.Svg("island"), 0, 0, kW, kH);
    title.DrawSvg(job.Svg("ark", "ark"), 228, 154, 185, 189);
    title.DrawSvg(job.Svg("ark", "hero"), 190, 262, 44, 59, ".r-rest{display:none}.r-wave{display:inline}");
    title.DrawSvg(job.Svg("animals", "elephant"), 420, 290, 44, 44);
    title.DrawSvg(job.Svg("animals", "elephant"), 452, 300, 40, 40, "", 6);
    cairo_t* cr = title.NewContext();
    // Calm dark water along the bottom for the badge and the play link.
    cairo_pattern_t* deep = cairo_pattern_create_linear(0, 400, 0, 480);
    cairo_pattern_add_color_stop_rgba(deep, 0, 0.06, 0.16, 0.24, 0.0);
    cairo_pattern_add_color_stop_rgba(deep, 0.45, 0.06, 0.16, 0.24, 0.85);
    cairo_pattern_add_color_stop_rgba(deep, 1, 0.03, 0.09, 0.15, 1.0);
    cairo_set_source(cr, deep);
    cairo_rectangle(cr, 0, 400, kW, 80);
    cairo_fill(cr);
    cairo_pattern_destroy(deep);
    // A dark patch behind the version line.
    cairo_set_source_rgba(cr, 0.08, 0.09, 0.14, 0.55);
    RoundedRect(cr, 14, 174, 162, 28, 8);
    cairo_fill(cr);
    // The trough the loading bar fills.
    RoundedRect(cr, 149, 368, 342, 32, 12);
    cairo_set_source_rgb(cr, 0.30, 0.18, 0.09);
    cairo_fill_preserve(cr);
    cairo_set_source_rgb(cr, 0.17, 0.11, 0.08);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    RoundedRect(cr, 153, 372, 334, 24, 9);
    cairo_set_source_rgb(cr, 0.12, 0.08, 0.05);
    cairo_fill(cr);
    cairo_destroy(cr);
    cairo_surface_flush(title.Surface());
    DrawTitle(title, 320, 96, 76);
    job.SaveJpeg("title", title);

    // Selection screen: the title across the top, a parchment panel for the descriptions on
    // the right, and two animals setting off for the ark under the buttons.
    Canvas selector(kW, kH);
    selector.DrawSvg(job.Svg("sky"), 0, 0, kW, kH);
    Rain(selector, 1);
    selector.DrawSvg(job.Svg("panel"), 321, 167, 310, 264);
    selector.DrawSvg(job.Svg("animals", "elephant"), 14, 400, 64, 64);
    selector.DrawSvg(job.Svg("animals", "pig"), 18, 330, 56, 56);
    DrawTitle(selector, 320, 90, 72);
    job.SaveJpeg("gameselector", selector);

    // Level summary picture: bands drawn in the SVG, the ark and a few waving animals on top.
    Canvas happy = job.Render("happyending", 400, 320);
    happy.DrawSvg(job.Svg("ark", "ark"), 142, 38, 118, 121, "#ramp{display:none}.doorclosed{display:inline}");
    const char* waving[] = {"lion", "elephant", "cat", "frog", "monkey", "zebra"};
    for (int i = 0; i < 6; ++i) {
        double x = i < 3 ? 14 + i * 40 : 262 + (i - 3) * 40;
        happy.DrawSvg(job.Svg("animals", waving[i]), x, 112 - (i % 2) * 6, 38, 38, "", (i % 2 ? 8 : -8));
    }
    job.SavePng("happyending", happy);
}

}  // namespace Kalder
