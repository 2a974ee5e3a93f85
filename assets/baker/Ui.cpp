/*
 * Bakes the user-interface images: each piece is rendered by name at a set pixel size and saved as
 * a PNG. Button texts are drawn onto blank canvases, and the logo and sponsor badge get their
 * words drawn over the rendered art before saving.
 */
#include "ImageJobs.h"

#include "Label.h"

namespace Kalder {

namespace {

// The lettering of the corner buttons, matching the white outlined selection-button labels.
LabelStyle ButtonLettering() {
    LabelStyle s;
    s.size = 20;
    s.top = Rgba::Hex(0xffffff);
    s.bottom = Rgba::Hex(0xffe6a8);
    s.outline = 2;
    s.outlineColour = Rgba::Hex(0x1a0f08);
    return s;
}

// A blank canvas of w by h with the text centred across it and its baseline at row baseline.
Canvas Lettered(const std::string& text, int w, int h, const LabelStyle& style, int baseline) {
    Canvas c(w, h);
    DrawLabel(c, text, style, w / 2.0, baseline);
    return c;
}

}  // namespace

void BakeUi(const ImageJob& job) {
    job.SavePng("dialog", job.Render("dialog", 96, 96));
    job.SavePng("dbutton", job.Render("dbutton", 96, 36));
    job.SavePng("buttonback", job.Render("buttonback", 156, 39));
    job.SavePng("editbox", job.Render("editbox", 96, 32));
    job.SavePng("slider", job.Render("slider", 60, 14));
    job.SavePng("sliderankh", job.Render("sliderankh", 20, 30));
    job.SavePng("checked", job.Render("checked", 72, 37));
    job.SavePng("titlebar", job.Render("titlebar", 334, 24));

    job.SavePng("quittext", Lettered("Quit", 52, 25, ButtonLettering(), 19));
    job.SavePng("optionstext", Lettered("Options", 92, 25, ButtonLettering(), 19));

    // The text is drawn before saving, so the saved PNG holds art and word together.
    Canvas logo = job.Render("tallowlogo", 110, 110);
    LabelStyle word;
    word.face = "DejaVuSerif-Bold.ttf";
    word.size = 12;
    word.top = Rgba::Hex(0xfff3b0);
    word.bottom = Rgba::Hex(0xe7b640);
    word.outline = 1.5;
    word.tracking = 1;
    // Inside the dashed ring, below the raised candle.
    DrawLabel(logo, "TALLOW", word, 55, 89);
    job.SavePng("tallowlogo", logo);

    LabelStyle url;
    url.size = 11;
    url.top = url.bottom = Rgba::Hex(0xf3e2bb);
    url.outline = 1;
    // 160 by 16 pixels, with the text centred and its baseline at row 12.
    job.SavePng("tallowurl", Lettered("tallow games", 160, 16, url, 12));

    Canvas badge = job.Render("sponsor1", 180, 50);
    LabelStyle sign;
    sign.face = "DejaVuSerif-Bold.ttf";
    sign.size = 14;
    sign.top = Rgba::Hex(0xfff6d8);
    sign.bottom = Rgba::Hex(0xf0d080);
    sign.outline = 1.5;
    // x 89 is near the middle of the 180-pixel badge, with the name above the motto at row 35.
    DrawLabel(badge, "Kalder Works", sign, 89, 22);
    // Copied from sign, so the motto keeps the name's colours; only face, size and outline change.
    LabelStyle small = sign;
    // Condensed, so the motto stays between the paw prints' columns.
    small.face = "DejaVuSansCondensed-Bold.ttf";
    small.size = 9;
    small.outline = 1;
    DrawLabel(badge, "TWO BY TWO SINCE THE RAIN", small, 89, 35);
    job.SavePng("sponsor1", badge);
}

}  // namespace Kalder
