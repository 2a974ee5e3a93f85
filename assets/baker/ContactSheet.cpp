/*
 * Builds one large contact-sheet PNG of the game's art: every picture in runtime/images as a
 * labelled tile, a mock-up of the board screen with a title screen beside it, and for every font
 * descriptor in runtime/data two sample lines followed by its glyph sheets; the board, title and
 * selector screens are also written as separate PNGs next to it. LoadPicture loads pictures the
 * way the game does and feeds both the tiles and the mock-ups. ReadBakedFont turns a descriptor
 * back into glyph rectangles, advances, offsets and kerning, and DrawSample draws strings with
 * that result. The whole layout, including each font's layer heights, is measured before the sheet
 * Canvas is created, because the sheet's height depends on it.
 */
#include "Jobs.h"

#include "Canvas.h"
#include "ImageWriter.h"
#include "Label.h"

#include <cstddef>
#include <cstdio>  // jpeglib.h needs FILE and size_t first
#include <jpeglib.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <stdexcept>

namespace Kalder {

namespace {

namespace fs = std::filesystem;

// Decodes one scanline at a time into a packed RGB row, then widens each pixel to RGBA in a
// Canvas-sized buffer.
Canvas LoadJpeg(const std::string& path) {
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) throw std::runtime_error("cannot read " + path);
    jpeg_decompress_struct cinfo;
    jpeg_error_mgr jerr;
    cinfo.err = jpeg_std_error(&jerr);
    jpeg_create_decompress(&cinfo);
    jpeg_stdio_src(&cinfo, f);
    jpeg_read_header(&cinfo, TRUE);
    // Asking for RGB output makes libjpeg give three samples per pixel even for greyscale files,
    // which the copy loop below relies on.
    cinfo.out_color_space = JCS_RGB;
    jpeg_start_decompress(&cinfo);
    int w = int(cinfo.output_width), h = int(cinfo.output_height);
    std::vector<uint8_t> rgba(size_t(w) * h * 4);
    std::vector<uint8_t> row(size_t(w) * 3);
    while (cinfo.output_scanline < cinfo.output_height) {
        // output_scanline only advances after jpeg_read_scanlines returns, so reading it first
        // gives the row about to be decoded.
        int y = int(cinfo.output_scanline);
        JSAMPROW rows[1] = {row.data()};
        jpeg_read_scanlines(&cinfo, rows, 1);
        for (int x = 0; x < w; ++x) {
            for (int c = 0; c < 3; ++c) rgba[(size_t(y) * w + x) * 4 + c] = row[size_t(x) * 3 + c];
            // JPEG carries no alpha, so pixels start opaque; LoadPicture may replace this with a
            // companion mask.
            rgba[(size_t(y) * w + x) * 4 + 3] = 255;
        }
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    std::fclose(f);
    Canvas c(w, h);
    c.FromRgba(rgba);
    return c;
}

// Loads a picture the way the game does: name.jpg or name.png, with _name's red as alpha.
Canvas LoadPicture(const fs::path& folder, const std::string& name) {
    // When both name.jpg and name.png exist, the JPEG wins.
    Canvas c = fs::exists(folder / (name + ".jpg")) ? LoadJpeg((folder / (name + ".jpg")).string())
                                                     : Canvas::FromPng((folder / (name + ".png")).string());
    fs::path companion = folder / ("_" + name + ".png");
    if (fs::exists(companion)) {
        Canvas a = Canvas::FromPng(companion.string());
        // A companion of a different size is ignored, and the picture keeps its own alpha.
        if (a.Width() == c.Width() && a.Height() == c.Height()) {
            std::vector<uint8_t> px = c.ToRgba(), ap = a.ToRgba();
            // The companion's red byte becomes the alpha of the same pixel; its green, blue and
            // alpha are not used.
            for (size_t i = 0; i < px.size(); i += 4) px[i + 3] = ap[i];
            c.FromRgba(px);
        }
    }
    return c;
}

// Paints an 8-pixel grey checkerboard so transparent areas of a picture stay visible; the clip
// trims the last row and column of squares when w or h is not a multiple of 8.
void Checker(Canvas& c, double x, double y, double w, double h) {
    cairo_t* cr = c.NewContext();
    cairo_rectangle(cr, x, y, w, h);
    cairo_clip(cr);
    for (int yy = 0; yy * 8 < h; ++yy)
        for (int xx = 0; xx * 8 < w; ++xx) {
            double v = ((xx + yy) % 2) ? 0.62 : 0.78;
            cairo_set_source_rgb(cr, v, v, v + 0.04);
            cairo_rectangle(cr, x + xx * 8, y + yy * 8, 8, 8);
            cairo_fill(cr);
        }
    cairo_destroy(cr);
}

// Just enough of the descriptor language to read back what the font baker writes, so the
// sample lines are drawn from the baked sheets and numbers, not from the face again.
struct BakedFont {
    struct Glyph {
        // x, y, w and h locate the glyph's cell in the layer images; offset shifts it from the pen
        // and width is the pen's advance.
        int x = 0, y = 0, w = 0, h = 0, offset = 0, width = 0;
    };
    int ascent = 0;
    std::map<std::string, Canvas> layers;  // MAIN, OUTLINE
    // Indexed by a character's byte value, so all 256 bytes have an entry; characters the
    // descriptor never mentions stay all zero, drawing nothing and not moving the pen.
    Glyph glyphs[256];
    // Keyed by the byte values of the left and right character of a pair, giving the extra pen
    // advance.
    std::map<std::pair<int, int>, int> kerning;
};

// Splits on spaces and parentheses, while quotes make one token that may contain them, e.g. ("a"
// 'b c') x gives a, b c and x. A quoted token is pushed even when empty; unquoted separators never
// make empty tokens.
std::vector<std::string> Tokens(const std::string& list) {
    std::vector<std::string> out;
    std::string cur;
    bool inQuote = false;
    char q = 0;
    for (char ch : list) {
        if (inQuote) {
            // Only the quote that opened the token closes it, so "'" yields a single apostrophe.
            if (ch == q) {
                inQuote = false;
                out.push_back(cur);
                cur.clear();
            } else {
                cur += ch;
            }
        } else if (ch == '"' || ch == '\'') {
            inQuote = true;
            q = ch;
        } else if (ch == '(' || ch == ')' || ch == ' ') {
            if (!cur.empty()) out.push_back(cur);
            cur.clear();
        } else {
            cur += ch;
        }
    }
    if (!cur.empty()) out.push_back(cur);
    return out;
}

// Each line is split into a command, a first argument a and the rest. Commands look up character
// lists by the names that Define gave them, through chars[], which creates an empty list for an
// unknown name; so a list must be defined earlier in the file, or its glyphs are silently left
// unset.
BakedFont ReadBakedFont(const fs::path& descriptor) {
    BakedFont font;
    std::ifstream in(descriptor, std::ios::binary);
    std::string line;
    std::map<std::string, std::vector<std::string>> chars;
    while (std::getline(in, line)) {
        // Blank lines and lines starting with # are skipped.
        if (line.empty() || line[0] == '#') continue;
        std::istringstream words(line);
        std::string cmd, a, b;
        words >> cmd >> a;
        std::string rest;
        // rest keeps its leading space; Tokens drops spaces and std::stoi skips leading
        // whitespace, so neither is harmed.
        std::getline(words, rest);
        if (!rest.empty() && rest.back() == ';') rest.pop_back();
        if (!a.empty() && a.back() == ';') a.pop_back();
        // BSL is not stored as a list itself; a token BSL inside any other list stands for a
        // backslash.
        if (cmd == "Define" && a != "BSL") {
            chars[a] = Tokens(rest);
            for (auto& t : chars[a])
                if (t == "BSL") t = "\\";
        } else if (cmd == "LayerSetImage") {
            std::string file = Tokens(rest).at(0);
            // Every layer not named Main is stored as OUTLINE.
            std::string layer = a == "Main" ? "MAIN" : "OUTLINE";
            // The image is found by stem through LoadPicture, so the extension in the descriptor
            // does not matter and a _name companion supplies alpha.
            font.layers.emplace(layer, LoadPicture(descriptor.parent_path(), fs::path(file).stem().string()));
        } else if (cmd == "LayerSetAscent") {
            font.ascent = std::stoi(rest);
        } else if (cmd == "CreateHorzSpanRectList") {
            // Tokens are x, y, an unused third value, the row height, then one width per cell from
            // index 4. Cells sit side by side from x: with x 10 and widths 5 and 7, glyphs start
            // at 10 and 15.
            std::vector<std::string> t = Tokens(rest);
            int x = std::stoi(t[0]), y = std::stoi(t[1]), h = std::stoi(t[3]);
            // Drops the five letters of Cells, e.g. Row2Cells becomes Row2, whose characters are
            // in Row2Chars.
            std::string row = a.substr(0, a.size() - 5);  // RowNCells -> RowN
            const auto& cs = chars[row + "Chars"];
            // Stops at whichever runs out first, widths or characters.
            for (size_t i = 4; i < t.size() && i - 4 < cs.size(); ++i) {
                // Only the first byte of each character token is used as the glyph index.
                auto& g = font.glyphs[uint8_t(cs[i - 4][0])];
                g.x = x;
                g.y = y;
                g.w = std::stoi(t[i]);
                g.h = h;
                x += g.w;
            }
        } else if ((cmd == "LayerSetCharWidths" || cmd == "LayerSetCharOffsets") && a == "Main") {
            std::istringstream r(rest);
            std::string name;
            r >> name;
            std::string values;
            std::getline(r, values);
            std::vector<std::string> t = Tokens(values);
            const auto& cs = chars[name];
            bool widths = cmd == "LayerSetCharWidths";
            for (size_t i = 0; i < cs.size(); ++i) {
                auto& g = font.glyphs[uint8_t(cs[i][0])];
                // at() throws std::out_of_range when there are fewer values than characters.
                if (widths) g.width = std::stoi(t.at(i));
                else g.offset = std::stoi(t.at(i * 2));
            }
        } else if (cmd == "LayerSetKerningPairs") {
            // The list starts inside a, so the line is joined again and cut at ") (". For "(AV To)
            // (-2 -1)" this gives pairs AV and To with values -2 and -1.
            std::string all = a + rest;
            size_t split = all.find(") (");
            std::vector<std::string> pairs = Tokens(all.substr(0, split + 1)), values = Tokens(all.substr(split + 2));
            for (size_t i = 0; i < pairs.size() && i < values.size(); ++i)
                font.kerning[{uint8_t(pairs[i][0]), uint8_t(pairs[i][1])}] = std::stoi(values[i]);
        }
    }
    return font;
}

// Draws a string the way the image font does: every outline glyph under every fill glyph.
void DrawSample(Canvas& dst, const BakedFont& font, const std::string& text, int x, int baseline, Rgba colour) {
    cairo_t* cr = dst.NewContext();
    // All outline glyphs are drawn before any fill glyph, so a neighbour's outline never covers a
    // fill.
    for (const char* layer : {"OUTLINE", "MAIN"}) {
        auto it = font.layers.find(layer);
        if (it == font.layers.end()) continue;
        bool outline = std::string(layer) == "OUTLINE";
        // The layer is tinted as a copy, which leaves the font's stored layer untouched for later
        // calls.
        Canvas tinted(it->second.Width(), it->second.Height());
        tinted.Blit(it->second, 0, 0, it->second.Width(), it->second.Height(), 0, 0);
        // The outline uses a darkened version of the colour: white gives (0.1, 0.08, 0.06) with
        // alpha unchanged.
        tinted.Tint(outline ? Rgba{colour.r * 0.1, colour.g * 0.08, colour.b * 0.06, colour.a} : colour);
        int pen = x;
        for (size_t i = 0; i < text.size(); ++i) {
            const auto& g = font.glyphs[uint8_t(text[i])];
            // Each glyph cell's top is placed ascent pixels above the baseline.
            int gx = pen + g.offset, gy = baseline - font.ascent;
            cairo_save(cr);
            cairo_rectangle(cr, gx, gy, g.w, g.h);
            cairo_clip(cr);
            // Offsets the whole layer so the glyph's cell at (g.x, g.y) lands at (gx, gy); the
            // clip limits painting to that cell.
            cairo_set_source_surface(cr, tinted.Surface(), gx - g.x, gy - g.y);
            cairo_paint(cr);
            cairo_restore(cr);
            pen += g.width;
            // Kerning applies only between two adjacent characters, never after the last one.
            if (i + 1 < text.size()) {
                auto k = font.kerning.find({uint8_t(text[i]), uint8_t(text[i + 1])});
                if (k != font.kerning.end()) pen += k->second;
            }
        }
    }
    cairo_destroy(cr);
}

// Draws a picture (or its (sx, sy, w, h) part) at (x, y), tinted by multiplying with colour.
void Put(Canvas& dst, const Canvas& src, double x, double y, Rgba tint = {1, 1, 1, 1}, int sx = 0, int sy = 0,
         int w = -1, int h = -1) {
    // A negative size means the full width or height of src.
    if (w < 0) w = src.Width();
    if (h < 0) h = src.Height();
    Canvas part(w, h);
    part.Blit(src, sx, sy, w, h, 0, 0);
    // A tint of all ones changes nothing, so the Tint call is skipped then.
    if (tint.r != 1 || tint.g != 1 || tint.b != 1 || tint.a != 1) part.Tint(tint);
    dst.DrawCanvas(part, x, y);
}

// Nine-cell box: corners once, edges and middle tiled, as the game draws dialogs and buttons.
void Box(Canvas& dst, const Canvas& src, int x, int y, int w, int h) {
    // The source is cut into thirds. With a 48x48 source and w 134, columns start at 0, 16 and 118
    // with widths 16, 102 and 16.
    int cw = src.Width() / 3, ch = src.Height() / 3;
    int xs[3] = {0, cw, w - cw}, ys[3] = {0, ch, h - ch};
    int ws[3] = {cw, w - 2 * cw, cw}, hs[3] = {ch, h - 2 * ch, ch};
    cairo_t* cr = dst.NewContext();
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) {
            cairo_save(cr);
            cairo_rectangle(cr, x + xs[c], y + ys[r], ws[c], hs[r]);
            cairo_clip(cr);
            // Each cell is filled with repeated copies of the matching source cell; the clip cuts
            // off the last partial tile.
            for (int ty = 0; ty < hs[r]; ty += ch)
                for (int tx = 0; tx < ws[c]; tx += cw) {
                    // Shifting the source by c*cw and r*ch puts source cell (c, r) at the tile's
                    // origin.
                    cairo_set_source_surface(cr, src.Surface(), x + xs[c] + tx - c * cw, y + ys[r] + ty - r * ch);
                    cairo_rectangle(cr, x + xs[c] + tx, y + ys[r] + ty, cw, ch);
                    cairo_fill(cr);
                }
            cairo_restore(cr);
        }
    cairo_destroy(cr);
    // Flushes cairo's drawing to the surface before anything else uses the canvas.
    cairo_surface_flush(dst.Surface());
}

// A mock-up of the board screen built from the baked pictures, placed where the game draws
// them, to judge the whole look and the alignments of ark, hero, mountain and panel.
Canvas BoardMockup(const fs::path& images, const fs::path& data) {
    // Each call reads the picture from disk again; nothing is cached.
    auto pic = [&](const std::string& n) { return LoadPicture(images, n); };
    Canvas screen(640, 480);
    Put(screen, pic("rain1"), 0, 0);
    Canvas waves = pic("waves");
    const int waterY = 330;
    // Three 300-pixel strips of the waves picture, tinted navy, form a dark band centred on
    // waterY.
    for (int s = 0; s < 3; ++s) Put(screen, waves, 300 * s, waterY - 15, Rgba::Hex(0x000080), 300 * s, 0, 300, 30);
    screen.FillRect(0, waterY + 15, 640, 480, Rgba::Hex(0x000080));
    Put(screen, pic("mountain"), 0, 0);
    Put(screen, pic("arkramp_1"), 3, 98);
    Put(screen, pic("flag"), 3 + 117, 98, {1, 1, 1, 1}, 0, 0, 34, 15);
    Put(screen, pic("orrin_happy_still1"), 3 - 1, 98 + 101);
    Canvas fish = pic("fish");
    Put(screen, fish, 420, 400, {1, 1, 1, 1}, 0, 0, 60, 53);
    for (int i = 0; i < 10; ++i) {
        // Ten strips step one pixel down and five left each, colour going from (44, 69, 179) at i
        // 0 to (89, 114, 179) at i 9.
        double t = i / 9.0;
        Rgba c{(44 + 45 * t) / 255, (69 + 45 * t) / 255, 179 / 255.0, 1};
        for (int s = 0; s < 3; ++s) Put(screen, waves, 300 * s - 5 * i, waterY + i, c, 300 * s + 5 * i, 0, 300, 30);
    }
    // The water below the strips uses the same (44, 69, 179) as the first strip.
    screen.FillRect(0, waterY + 39, 640, 480, Rgba::Hex(0x2c45b3));
    Put(screen, pic("frame"), 168, 6);
    Canvas animals = pic("animals");
    // A fixed seed and linear congruential step give the same board on every run; bits 16 and up
    // pick one of the 13 animals.
    uint32_t seed = 7;
    for (int r = 3; r < 9; ++r)
        for (int c = 0; c < 9; ++c) {
            seed = seed * 1103515245u + 12345u;
            // Rows 3 to 8 of a 9-column grid of 50-pixel cells are filled; two cells take sheet
            // rows 6 and 5 instead of row 0.
            int kind = (seed >> 16) % 13, row = (r == 5 && c == 4) ? 6 : (r == 6 && c == 2) ? 5 : 0;
            Put(screen, animals, 178 + 50 * c, 16 + 50 * r, {1, 1, 1, 1}, kind * 50, row * 50, 50, 50);
        }
    Put(screen, pic("block"), 178 + 50 * 1, 16 + 50 * 2);
    Put(screen, pic("crate"), 178 + 50 * 6, 16 + 50 * 2);
    Put(screen, pic("traillr"), 178 + 50 * 5, 16 + 50 * 5);
    Put(screen, pic("traillr"), 178 + 50 * 5, 16 + 50 * 5);
    Put(screen, pic("trailarrowright"), 178 + 50 * 6 - 1, 16 + 50 * 5);
    Put(screen, pic("orrinsarktext"), 3, 7);
    BakedFont score = ReadBakedFont(data / "scorefont.txt");
    DrawSample(screen, score, "12,345", 40, 88, {1, 1, 1, 1});
    Put(screen, pic("pointstext"), 138, 78);
    BakedFont small = ReadBakedFont(data / "fontsmall.txt");
    DrawSample(screen, small, "Combo X3", 44, 123, {1, 1, 1, 1});
    Canvas digits = pic("levelnumbers");
    Put(screen, pic("leveltext"), 84 - 48, 309);
    // Takes digit cell 7, 18 pixels apart and 12x18 in size, tinted black.
    Put(screen, digits, 84, 309, {0, 0, 0, 1}, 7 * 18, 0, 12, 18);
    Put(screen, pic("scroll"), -1, 325);
    BakedFont tiny = ReadBakedFont(data / "garamondfonttiny.txt");
    DrawSample(screen, tiny, "Making a pair of the", 30, 347, {0, 0, 0, 1});
    DrawSample(screen, tiny, "animals gives you", 36, 362, {0, 0, 0, 1});
    DrawSample(screen, tiny, "a combo bonus!", 42, 377, {0, 0, 0, 1});
    Canvas button = pic("buttonback");
    Put(screen, button, 5, 390);
    Put(screen, pic("optionstext"), 5 + 32, 390 + 7);
    Put(screen, button, 5, 431);
    Put(screen, pic("quittext"), 5 + 52, 431 + 7);
    BakedFont big = ReadBakedFont(data / "fontbig.txt");
    DrawSample(screen, big, "Get Ready!", 303, 255, {1, 1, 1, 1});
    BakedFont colorless = ReadBakedFont(data / "colorlessfont.txt");
    DrawSample(screen, colorless, "+250", 400, 200, Rgba::Hex(0xe9bb03));
    Canvas star = pic("star");
    Put(screen, star, 402, 204, Rgba::Hex(0xe9bb03));
    Put(screen, star, 414, 204, Rgba::Hex(0xe9bb03));
    // A dialog on top, to see the parchment, a button and the header font together.
    Box(screen, pic("dialog"), 420, 300, 210, 150);
    BakedFont header = ReadBakedFont(data / "fontheader.txt");
    DrawSample(screen, header, "OPTIONS", 480, 345, {1, 1, 1, 1});
    BakedFont gsmall = ReadBakedFont(data / "garamondfontsmall.txt");
    DrawSample(screen, gsmall, "Sound Fx", 460, 372, {0, 0, 0, 1});
    Put(screen, pic("checked"), 560, 352, {1, 1, 1, 1}, 0, 0, 36, 37);
    Box(screen, pic("dbutton"), 458, 398, 134, 36);
    DrawSample(screen, small, "DONE", 505, 398 + 28 - 4, {1, 1, 1, 1});
    return screen;
}

}  // namespace

void BakeContactSheet(const BakePaths& paths, const std::string& outPath) {
    fs::path images = fs::path(paths.runtime) / "images";
    std::vector<std::string> names;
    // Stems starting with _ are alpha companions, which LoadPicture merges, so they get no tile.
    for (const auto& e : fs::directory_iterator(images)) {
        std::string stem = e.path().stem().string();
        if (stem[0] == '_') continue;
        names.push_back(stem);
    }
    std::sort(names.begin(), names.end());
    // name.jpg and name.png share a stem, so sorting and removing duplicates keeps one tile per
    // picture.
    names.erase(std::unique(names.begin(), names.end()), names.end());

    const int sheetWidth = 1700, gap = 14, labelH = 16;
    // Lay out: wide pictures get their own row, small ones flow left to right.
    struct Tile {
        std::string name;
        Canvas picture;
        double scale;
        int x, y;
    };
    std::vector<Tile> tiles;
    int x = gap, y = gap, rowH = 0;
    for (const std::string& name : names) {
        Canvas pic = LoadPicture(images, name);
        double scale = 1.0;
        // Pictures wider than the usable width are shrunk to fit, e.g. 2000 wide gives 1672 / 2000
        // = 0.836.
        if (pic.Width() > sheetWidth - 2 * gap) scale = double(sheetWidth - 2 * gap) / pic.Width();
        // Pictures at most 110 pixels on both sides are doubled, overriding the shrink above.
        if (pic.Width() <= 110 && pic.Height() <= 110) scale = 2.0;  // small pieces doubled to be seen
        int w = int(std::ceil(pic.Width() * scale)), h = int(std::ceil(pic.Height() * scale));
        // A tile that would cross the right margin starts a new row below the tallest tile of the
        // last row and its label.
        if (x + w > sheetWidth - gap) {
            x = gap;
            y += rowH + labelH + gap;
            rowH = 0;
        }
        tiles.push_back({name, std::move(pic), scale, x, y});
        // Narrow tiles still take at least 80 pixels so their labels do not overlap.
        x += std::max(w, 80) + gap;
        rowH = std::max(rowH, h);
    }
    y += rowH + labelH + gap * 2;

    fs::path data = fs::path(paths.runtime) / "data";
    std::vector<fs::path> fonts;
    for (const auto& e : fs::directory_iterator(data))
        if (e.path().extension() == ".txt") fonts.push_back(e.path());
    std::sort(fonts.begin(), fonts.end());
    Canvas mockup = BoardMockup(images, data);
    int mockTop = y;
    y += 480 + gap * 2;
    int fontsTop = y;
    // Each font: sample lines on parchment and on ink, then its glyph sheets themselves.
    const int fontBlock = 150;
    std::vector<BakedFont> baked;
    // Must add exactly what the drawing loop below adds to fy per font, or the last font is cut
    // off.
    int fontsHeight = 0;
    for (const fs::path& f : fonts) {
        baked.push_back(ReadBakedFont(f));
        fontsHeight += fontBlock;
        for (const auto& [layer, image] : baked.back().layers) fontsHeight += image.Height() + gap;
    }
    // The height is only known now, which is why the Canvas is created after the layout.
    Canvas sheet(sheetWidth, fontsTop + fontsHeight + gap);
    sheet.Fill(Rgba::Hex(0x30343c));

    LabelStyle caption;
    caption.size = 11;
    caption.top = caption.bottom = Rgba::Hex(0xe8e8e8);
    sheet.DrawCanvas(mockup, gap, mockTop);
    // The mock-up also on its own, at full size, beside the sheet.
    std::string mockPath = outPath;
    // A trailing .png is removed before adding suffixes: out/sheet.png gives out/sheet_board.png.
    if (mockPath.size() > 4 && mockPath.substr(mockPath.size() - 4) == ".png") mockPath.resize(mockPath.size() - 4);
    ImageWriter::WritePng(mockPath + "_board.png", mockup);
    {
        Canvas title = LoadPicture(images, "title");
        Put(title, LoadPicture(images, "titlebar"), 153, 372, {1, 1, 1, 1}, 0, 0, 220, 24);
        Put(title, LoadPicture(images, "tallowlogo"), 523, 362);
        Put(title, LoadPicture(images, "sponsor1"), 5, 425);
        BakedFont small = ReadBakedFont(data / "fontsmall.txt");
        DrawSample(title, small, "Version 1.0.0", 22, 194, {1, 1, 1, 1});
        DrawSample(title, small, "CLICK HERE TO PLAY!", 230, 472, Rgba::Hex(0xf5cd0a));
        sheet.DrawCanvas(title, gap + 660, mockTop);
        ImageWriter::WritePng(mockPath + "_title.png", title);

        // The selection screen with its five tiled buttons and the description panel.
        Canvas selector = LoadPicture(images, "gameselector");
        Canvas button = LoadPicture(images, "buttonback");
        BakedFont medium = ReadBakedFont(data / "fontmedium.txt");
        BakedFont garamond = ReadBakedFont(data / "garamondfontmed.txt");
        const char* labels[] = {"Action", "Strategy", "Puzzle", "Continue", "Quit"};
        for (int i = 0; i < 5; ++i) {
            // Five buttons 54 pixels apart, each a 196x47 nine-cell box.
            Box(selector, button, 100, 165 + 54 * i, 196, 47);
            DrawSample(selector, medium, labels[i], 160, 165 + 54 * i + 30, {1, 1, 1, 1});
        }
        const char* lines[] = {"Rescue animals", "two by two before", "the flood reaches", "the ark!"};
        for (int i = 0; i < 4; ++i) DrawSample(selector, garamond, lines[i], 400, 205 + 40 * i, {0, 0, 0, 1});
        ImageWriter::WritePng(mockPath + "_selector.png", selector);
    }
    for (Tile& t : tiles) {
        int w = int(std::ceil(t.picture.Width() * t.scale)), h = int(std::ceil(t.picture.Height() * t.scale));
        Checker(sheet, t.x, t.y, w, h);
        cairo_t* cr = sheet.NewContext();
        cairo_translate(cr, t.x, t.y);
        cairo_scale(cr, t.scale, t.scale);
        cairo_set_source_surface(cr, t.picture.Surface(), 0, 0);
        // Doubled pictures use nearest-neighbour so pixels stay sharp; shrunk or unscaled ones use
        // a smoothing filter.
        cairo_pattern_set_filter(cairo_get_source(cr), t.scale > 1 ? CAIRO_FILTER_NEAREST : CAIRO_FILTER_GOOD);
        cairo_paint(cr);
        cairo_destroy(cr);
        // The label gives the picture's own size, not its scaled size.
        std::string label = t.name + " " + std::to_string(t.picture.Width()) + "x" + std::to_string(t.picture.Height());
        DrawLabel(sheet, label, caption, t.x, t.y + h + 12, false);
    }

    const std::string sample = "Orrin's Ark: 1,234,567 pts! Quick brown fox - AV To Wa";
    // Bytes above 127 look up glyphs at those byte values, showing whether the font covers them.
    const std::string latin = "Caf\xe9 Zo\xeb \xc5sa M\xfcller \xd1o\xf1o";
    int fy = fontsTop;
    LabelStyle darkCaption = caption;
    darkCaption.top = darkCaption.bottom = Rgba::Hex(0x5a3a1c);
    for (size_t k = 0; k < fonts.size(); ++k) {
        const BakedFont& font = baked[k];
        // Left half parchment with a black sample, right half ink with a white one.
        sheet.FillRect(gap, fy, sheetWidth / 2.0 - gap, fontBlock - 8, Rgba::Hex(0xf3e2bb));
        sheet.FillRect(sheetWidth / 2.0, fy, sheetWidth / 2.0 - gap, fontBlock - 8, Rgba::Hex(0x1d3050));
        DrawLabel(sheet, fonts[k].filename().string(), darkCaption, gap + 4, fy + 12, false);
        // Glyph tops land 16 pixels below the block's top, since DrawSample places them ascent
        // above the baseline.
        int base = fy + 16 + font.ascent;
        DrawSample(sheet, font, sample, gap + 8, base, Rgba::Hex(0x000000));
        DrawSample(sheet, font, sample, sheetWidth / 2 + 8, base, Rgba::Hex(0xffffff));
        // The second line sits at most 60 pixels below the first, so tall fonts stay inside the
        // block.
        int base2 = base + std::min(60, font.ascent + 14);
        DrawSample(sheet, font, latin, gap + 8, base2, Rgba::Hex(0xa42c00));
        DrawSample(sheet, font, "Combo X4  +250  ELEPHANT WRANGLER", sheetWidth / 2 + 8, base2, Rgba::Hex(0xffbf22));
        fy += fontBlock;
        // The map is ordered by name, so the MAIN sheet comes before OUTLINE.
        for (const auto& [layer, image] : font.layers) {
            Checker(sheet, gap, fy, image.Width(), image.Height());
            sheet.DrawCanvas(image, gap, fy);
            DrawLabel(sheet, layer == "MAIN" ? "fill sheet" : "outline sheet", caption, gap + image.Width() + 8,
                      fy + 12, false);
            fy += image.Height() + gap;
        }
    }
    ImageWriter::WritePng(outPath, sheet);
}

}  // namespace Kalder
