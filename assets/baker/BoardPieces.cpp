#include "ImageJobs.h"

#include "Label.h"

#include <algorithm>
#include <cmath>

namespace Kalder {

namespace {

// Trail pieces are one drawing each, turned in quarter turns (exact for a square cell).
void Trails(const ImageJob& job) {
    struct Turned {
        const char* name;
        const char* drawing;
        double degrees;
    };
    // Straight pieces are drawn moving right, corners joining left and top, arrowheads arriving
    // from the left. Note the vertical names: "ud" moves up, "du" moves down.
    const Turned pieces[] = {
        {"traillr", "trail_straight", 0},      {"trailrl", "trail_straight", 180},
        {"trailud", "trail_straight", 270},    {"traildu", "trail_straight", 90},
        {"trailul", "trail_corner", 0},        {"trailru", "trail_corner", 90},
        {"traildr", "trail_corner", 180},      {"trailld", "trail_corner", 270},
        {"trailul_over", "trail_marker", 0},   {"trailru_over", "trail_marker", 90},
        {"traildr_over", "trail_marker", 180}, {"trailld_over", "trail_marker", 270},
        {"trailarrowright", "trail_arrow", 0}, {"trailarrowleft", "trail_arrow", 180},
        {"trailarrowdown", "trail_arrow", 90}, {"trailarrowup", "trail_arrow", 270},
    };
    for (const Turned& t : pieces) {
        Canvas c(50, 50);
        c.DrawSvg(job.Svg(t.drawing), 0, 0, 50, 50, "", t.degrees);
        job.SavePng(t.name, c);
    }
}

void Lettering(const ImageJob& job) {
    // Level digits: black ink in the left 10 px of each 18 px cell, rows 0..15.
    LabelStyle digits;
    digits.face = "DejaVuSansCondensed-Bold.ttf";
    digits.size = 17;
    digits.top = digits.bottom = Rgba::Hex(0x000000);
    Canvas numbers(180, 18);
    for (int d = 0; d < 10; ++d) DrawLabel(numbers, std::string(1, char('0' + d)), digits, d * 18 + 5.5, 14);
    job.SavePng("levelnumbers", numbers);

    LabelStyle level = digits;
    level.top = level.bottom = Rgba::Hex(0x140e0a);
    level.outline = 1;
    level.outlineColour = Rgba::Hex(0xfff4dc, 0.55);
    while (level.size > 10 && LabelWidth("LEVEL", level) > 43) --level.size;
    Canvas leveltext(46, 18);
    DrawLabel(leveltext, "LEVEL", level, 23, 14);
    job.SavePng("leveltext", leveltext);

    LabelStyle pts;
    pts.face = "DejaVuSansCondensed-Bold.ttf";
    pts.size = 11;
    pts.top = Rgba::Hex(0xfff3b0);
    pts.bottom = Rgba::Hex(0xf0b020);
    pts.outline = 1;
    Canvas points(30, 12);
    DrawLabel(points, "PTS", pts, 15, 10);
    job.SavePng("pointstext", points);

    // The game's name for the top of the left panel.
    LabelStyle title;
    title.face = "DejaVuSerifCondensed-Bold.ttf";
    title.size = 30;
    while (title.size > 16 && LabelWidth("Orrin's Dor", title) > 148) --title.size;
    title.top = Rgba::Hex(0xfffbe0);
    title.bottom = Rgba::Hex(0xf2b530);
    title.outline = 2.2;
    title.outlineColour = Rgba::Hex(0x2b1608);
    title.shadowDx = 1;
    title.shadowDy = 2;
    title.shadowBlur = 1.5;
    title.shadowColour = Rgba::Hex(0x000000, 0.6);
    Canvas name(162, 56);
    DrawLabel(name, "Orrin's Dor", title, 81, 33);
    LabelStyle deluxe;
    deluxe.size = 10;
    deluxe.tracking = 3;
    deluxe.top = deluxe.bottom = Rgba::Hex(0xbfe6ff);
    deluxe.outline = 1.5;
    deluxe.outlineColour = Rgba::Hex(0x10202e);
    DrawLabel(name, "DELUXE", deluxe, 81, 50);
    job.SavePng("orrinsarktext", name);
}

// The water surface: a white silhouette, transparent above a rippling crest and opaque below
// it. The crest is a sum of sines with 30n +- 1 whole cycles over the strip, so each 300 px
// step of the game's window moves every ripple by a thirtieth of its wavelength and the strip
// wraps seamlessly.
void Waves(const ImageJob& job) {
    const int w = 9000, h = 30;
    struct Component {
        int cycles;
        double amplitude, phase;
    };
    const Component parts[] = {{61, 1.9, 0.3}, {89, 1.3, 1.7}, {121, 0.9, 2.9}, {149, 0.6, 4.1}, {179, 0.35, 5.2}};
    std::vector<uint8_t> px(size_t(w) * h * 4, 0);
    for (int x = 0; x < w; ++x) {
        double crest = 9.0;
        for (const Component& c : parts) crest += c.amplitude * std::sin(2 * M_PI * c.cycles * x / w + c.phase);
        for (int y = 0; y < h; ++y) {
            double a = std::clamp(y + 0.5 - crest, 0.0, 1.0);
            // A bright foam line at the crest, slightly greyer water under it.
            double depth = y - crest;
            double shade = depth < 2.5 ? 1.0 : depth < 6 ? 0.9 - (depth - 2.5) * 0.02 : 0.84;
            uint8_t* p = &px[(size_t(y) * w + x) * 4];
            p[0] = p[1] = p[2] = uint8_t(std::lround(255 * shade));
            p[3] = uint8_t(std::lround(255 * a));
        }
    }
    Canvas c(w, h);
    c.FromRgba(px);
    job.SavePng("waves", c);
}

// Fish: rows of 80x80 cells, the fish in the top-left 60x53: swimming left, swimming right, and
// turning from left to right.
void Fish(const ImageJob& job) {
    Canvas sheet(1600, 240);
    auto frame = [&](double tail) {
        Canvas f(60, 53);
        f.DrawSvgLayer(job.Svg("fish"), "#tail", 0, 0, 60, 53, 40, 26, tail);
        f.DrawSvgLayer(job.Svg("fish"), "#body", 0, 0, 60, 53, 0, 0, 0);
        return f;
    };
    for (int i = 0; i < 20; ++i) {
        double tail = 14 * std::sin(2 * M_PI * i / 20);
        double bob = 1.5 * std::sin(2 * M_PI * i / 20 + 1.2);
        Canvas f = frame(tail);
        Canvas cell(60, 53);
        cell.DrawCanvas(f, 0, bob);
        sheet.DrawCanvas(cell, i * 80, 0);
        cairo_t* cr = sheet.NewContext();
        cairo_translate(cr, i * 80 + 60, 80);
        cairo_scale(cr, -1, 1);
        cairo_set_source_surface(cr, cell.Surface(), 0, 0);
        cairo_paint(cr);
        cairo_destroy(cr);
    }
    Canvas still = frame(0);
    for (int i = 0; i < 10; ++i) {
        double sx = std::cos(M_PI * i / 9);
        if (std::abs(sx) < 0.12) sx = sx < 0 ? -0.12 : 0.12;
        cairo_t* cr = sheet.NewContext();
        cairo_rectangle(cr, i * 80, 160, 60, 53);
        cairo_clip(cr);
        cairo_translate(cr, i * 80 + 30, 160);
        cairo_scale(cr, sx, 1);
        cairo_translate(cr, -30, 0);
        cairo_set_source_surface(cr, still.Surface(), 0, 0);
        cairo_paint(cr);
        cairo_destroy(cr);
    }
    cairo_surface_flush(sheet.Surface());
    job.SavePng("fish", sheet);
}

// The pennant, waving: each column (drawn at four times the size, then reduced) is shifted and
// squeezed by a travelling wave that grows from the hoist.
void Flag(const ImageJob& job) {
    const int w = 34, h = 15, scale = 4;
    Canvas flat(w * scale, h * scale);
    flat.DrawSvg(job.Svg("flag"), 0, 0, w * scale, h * scale);
    Canvas strip(w, h * 8);
    for (int f = 0; f < 8; ++f) {
        Canvas waved(w * scale, h * scale);
        cairo_t* cr = waved.NewContext();
        for (int x = 0; x < w * scale; ++x) {
            double u = double(x) / (w * scale);
            double shift = 2.2 * scale * u * std::sin(2 * M_PI * (u * 1.1 - f / 8.0));
            double squeeze = 1 - 0.22 * u * (0.5 + 0.5 * std::sin(2 * M_PI * (u * 1.1 - f / 8.0) + 1.0));
            cairo_save(cr);
            cairo_rectangle(cr, x, 0, 1, h * scale);
            cairo_clip(cr);
            cairo_translate(cr, 0, h * scale / 2.0 + shift);
            cairo_scale(cr, 1, squeeze);
            cairo_translate(cr, 0, -h * scale / 2.0);
            cairo_set_source_surface(cr, flat.Surface(), 0, 0);
            cairo_paint(cr);
            cairo_restore(cr);
        }
        cairo_destroy(cr);
        cairo_surface_flush(waved.Surface());
        cr = strip.NewContext();
        cairo_translate(cr, 0, f * h);
        cairo_scale(cr, 1.0 / scale, 1.0 / scale);
        cairo_set_source_surface(cr, waved.Surface(), 0, 0);
        cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
        cairo_paint(cr);
        cairo_destroy(cr);
    }
    cairo_surface_flush(strip.Surface());
    job.SavePng("flag", strip);
}

}  // namespace

void BakeBoardPieces(const ImageJob& job) {
    job.SavePng("frame", job.Render("frame", 472, 471));
    Trails(job);
    Lettering(job);
    Waves(job);
    Fish(job);
    Flag(job);

    // Hearts: four frames of a pulsing, twinkling heart.
    Canvas hearts(15, 60);
    const double sizes[] = {11, 14, 12.5, 10};
    for (int i = 0; i < 4; ++i) {
        double s = sizes[i];
        hearts.DrawSvg(job.Svg("heart"), (15 - s) / 2, i * 15 + (15 - s) / 2, s, s);
    }
    job.SavePng("hearts", hearts);

    job.SavePng("star", job.Render("star", 16, 16));
    job.SavePng("bubbles", job.Render("bubbles", 30, 15));
    job.SavePng("scroll", job.Render("scroll", 168, 64));
    job.SavePng("tutorialbox", job.Render("tutorialbox", 160, 110));
    job.SavePng("arrow", job.Render("arrow", 22, 32));
}

}  // namespace Kalder
