#include "ImageJobs.h"

#include <array>
#include <cmath>

namespace Kalder {

namespace {

// Column order of the sheet is the order of the animal kinds; the kind colour rings the
// selected animal and matches its trail markers and score texts.
struct Kind {
    const char* name;
    uint32_t colour;
};
constexpr std::array<Kind, 13> kKinds = {{{"pig", 0xf58382},
                                          {"lion", 0xfdcf17},
                                          {"frog", 0xebffeb},
                                          {"elephant", 0x126d99},
                                          {"cow", 0xbebebe},
                                          {"hippo", 0xd5a1eb},
                                          {"zebra", 0x595959},
                                          {"monkey", 0xfdc58c},
                                          {"mouse", 0xe0e0e0},
                                          {"beaver", 0x4a2a03},
                                          {"gator", 0xabf67f},
                                          {"dog", 0xb50102},
                                          {"cat", 0xffad01}}};

constexpr int kCell = 50;
// Optional parts of every animal drawing, switched by class: .open/.shut eyes, .calm/.worry face.
const char* kBlink = ".open{display:none}.shut{display:inline}";
const char* kWorried = ".calm{display:none}.worry{display:inline}";

// One pose of an animal: the drawing in a box inside the cell, possibly tilted.
Canvas Pose(const ImageJob& job, const std::string& name, double inset, double lift, double tilt,
            const std::string& css = "") {
    Canvas c(kCell, kCell);
    double size = kCell - 2 * inset;
    c.DrawSvg(job.Svg(name), inset, inset - lift, size, size, css, tilt);
    return c;
}

}  // namespace

void BakeAnimals(const ImageJob& job) {
    Canvas sheet(kCell * 13, kCell * 8);
    for (int k = 0; k < 13; ++k) {
        const std::string name = kKinds[k].name;
        const Rgba kind = Rgba::Hex(kKinds[k].colour);
        const double x = k * kCell;
        // Rows 0..4: rest, then the idle loop: tilt, blink, tilt back, perk up at the player.
        sheet.DrawCanvas(Pose(job, name, 0, 0, 0), x, 0);
        sheet.DrawCanvas(Pose(job, name, 0, 0, -7), x, kCell * 1);
        sheet.DrawCanvas(Pose(job, name, 0, 0, 0, kBlink), x, kCell * 2);
        sheet.DrawCanvas(Pose(job, name, 0, 0, 6), x, kCell * 3);
        sheet.DrawCanvas(Pose(job, name, -1.5, 2, 0), x, kCell * 4);

        // Row 5: hinted and flying to the ark: lifted, brightened, with a soft white glow.
        {
            Canvas body = Pose(job, name, -1, 2, 0);
            body.Wash({1, 1, 1, 1}, 0.12);
            Canvas cell(kCell, kCell);
            cell.DrawCanvas(body.Halo(2.5, 2, {1, 1, 0.85, 0.95}), 0, 0);
            cell.DrawCanvas(body, 0, 0);
            sheet.DrawCanvas(cell, x, kCell * 5);
        }
        // Row 6: selected: a ring in the kind colour behind a white-rimmed animal.
        {
            Canvas cell(kCell, kCell);
            cairo_t* cr = cell.NewContext();
            cairo_pattern_t* glow = cairo_pattern_create_radial(25, 25, 8, 25, 25, 25);
            cairo_pattern_add_color_stop_rgba(glow, 0, kind.r, kind.g, kind.b, 0.0);
            cairo_pattern_add_color_stop_rgba(glow, 0.55, kind.r, kind.g, kind.b, 0.55);
            cairo_pattern_add_color_stop_rgba(glow, 0.8, 1, 1, 1, 0.95);
            cairo_pattern_add_color_stop_rgba(glow, 1, kind.r, kind.g, kind.b, 0.0);
            cairo_set_source(cr, glow);
            cairo_arc(cr, 25, 25, 25, 0, 2 * M_PI);
            cairo_fill(cr);
            cairo_pattern_destroy(glow);
            cairo_set_line_width(cr, 2.5);
            cairo_set_source_rgba(cr, 0.17, 0.11, 0.08, 0.9);
            cairo_arc(cr, 25, 25, 23.2, 0, 2 * M_PI);
            cairo_stroke(cr);
            cairo_destroy(cr);
            Canvas body = Pose(job, name, 2, 0, 0);
            cell.DrawCanvas(body.Halo(1.6, 0, {1, 1, 1, 1}), 0, 0);
            cell.DrawCanvas(body, 0, 0);
            sheet.DrawCanvas(cell, x, kCell * 6);
        }
        // Row 7: abandoned: worried face, tilted away, a little cold and pale, a drop of sweat.
        {
            Canvas body = Pose(job, name, 1, 0, 12, kWorried);
            body.Wash(Rgba::Hex(0x9fb6d0), 0.22);
            Canvas cell(kCell, kCell);
            cell.DrawCanvas(body, 0, 0);
            cell.DrawSvg(job.Svg("sweat"), 33, 2, 14, 14);
            sheet.DrawCanvas(cell, x, kCell * 7);
        }
    }
    job.SavePng("animals", sheet);
    job.SavePng("block", job.Render("block", kCell, kCell));
    job.SavePng("crate", job.Render("crate", kCell, kCell));
}

}  // namespace Kalder
