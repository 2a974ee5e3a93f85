/*
 * Turns a font recipe into image sheets and a text descriptor in dataDir. ReadFontRecipe parses
 * the recipe into a FontRecipe. BakeFont then renders each chosen character through FontFace, lays
 * the glyphs into cells along rows of a 1024-pixel-wide sheet, and builds one float coverage plane
 * for the whole sheet. From that plane it writes either one PNG with shadow, outline and fill
 * composited (baked), or a fill PNG plus, when an outline is asked for, a separate white outline
 * PNG. The descriptor then names the sheets and gives each row's characters, cell widths, advances
 * and offsets, followed by the kerning pairs.
 */
#include "FontBaker.h"

#include "Canvas.h"
#include "FontFace.h"
#include "ImageWriter.h"
#include "Recipe.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iostream>
#include <sstream>
#include <stdexcept>

namespace Kalder {

namespace {

// What a font recipe (assets/fonts/NAME.font) asks for, read by ReadFontRecipe.
struct FontRecipe {
    // Both are required. descriptor names every output file (NAME.txt, NAME_main.png or
    // NAME_fill.png, NAME_outline.png), and face is a font file name that FontFace::Locate looks
    // up.
    std::string descriptor, face;
    // All values are pixels. size is the FreeType pixel size; ascent and height place the baseline
    // inside each cell and set the row height; padding and lineSpacing are only passed through to
    // the descriptor.
    int size = 16, ascent = 0, padding = 0, height = 0, lineSpacing = 0;
    // latin1 adds the characters 160–255 that the face has; baked chooses one composited sheet
    // over separate fill and outline sheets.
    bool latin1 = false, baked = false;
    Rgba fillTop{1, 1, 1, 1}, fillBottom{1, 1, 1, 1};
    // Outline radius in pixels; when it is 0 the unbaked case writes no outline sheet.
    double outline = 0;
    Rgba outlineColour = Rgba::Hex(0x1a140f);
    // Shadow offset and blur in pixels, used only when baked; the shadow colour's alpha comes from
    // the recipe's fifth shadow value.
    double shadowDx = 0, shadowDy = 0, shadowBlur = 0;
    Rgba shadowColour{0, 0, 0, 0};
};

// Accepts "white" or exactly six hex digits, such as ffd080; the alpha argument is carried into
// the result unchanged.
Rgba ParseColour(const Recipe& recipe, const RecipeLine& line, const std::string& text, double alpha = 1) {
    if (text == "white") return {1, 1, 1, alpha};
    if (text.size() != 6) recipe.Fail(line, "colour \"" + text + "\" is not six hex digits");
    return Rgba::Hex(uint32_t(std::stoul(text, nullptr, 16)), alpha);
}

FontRecipe ReadFontRecipe(const std::string& path) {
    Recipe recipe(path);
    FontRecipe s;
    // Each line's first word is the key and the later words are its values; arg checks that each
    // needed value is present.
    for (const RecipeLine& line : recipe.Lines()) {
        const auto& w = line.words;
        auto arg = [&](size_t i) -> const std::string& {
            if (i >= w.size()) recipe.Fail(line, w[0] + " needs more values");
            return w[i];
        };
        auto num = [&](size_t i) { return ParseNumber(arg(i), path + ":" + std::to_string(line.number)); };
        const std::string& key = w[0];
        if (key == "descriptor") s.descriptor = arg(1);
        else if (key == "face") s.face = arg(1);
        else if (key == "size") s.size = int(num(1));
        else if (key == "ascent") s.ascent = int(num(1));
        else if (key == "padding") s.padding = int(num(1));
        else if (key == "height") s.height = int(num(1));
        else if (key == "linespacing") s.lineSpacing = int(num(1));
        else if (key == "latin1") s.latin1 = arg(1) == "yes";
        else if (key == "baked") s.baked = arg(1) == "yes";
        else if (key == "fill") {
            // "fill gradient TOP BOTTOM" sets two colours that gradientAt blends down the cell;
            // "fill RRGGBB" sets both to one colour.
            if (arg(1) == "gradient") {
                s.fillTop = ParseColour(recipe, line, arg(2));
                s.fillBottom = ParseColour(recipe, line, arg(3));
            } else {
                s.fillTop = s.fillBottom = ParseColour(recipe, line, arg(1));
            }
        } else if (key == "outline") {
            s.outline = num(1);
            // The outline colour is optional; without it the default stays.
            if (w.size() > 2) s.outlineColour = ParseColour(recipe, line, arg(2));
        } else if (key == "shadow") {
            s.shadowDx = num(1);
            s.shadowDy = num(2);
            s.shadowBlur = num(3);
            // Takes five values: dx, dy, blur, colour, alpha, as in "shadow 1 2 1.5 000000 0.6".
            s.shadowColour = ParseColour(recipe, line, arg(4), num(5));
        } else {
            recipe.Fail(line, "unknown setting " + key);
        }
    }
    // ascent and height must be positive because they position every glyph and set the sheet's row
    // height.
    if (s.descriptor.empty() || s.face.empty() || s.height <= 0 || s.ascent <= 0)
        throw std::runtime_error(path + ": descriptor, face, ascent and height are required");
    return s;
}

// How one character is written inside a quoted descriptor list.
std::string Quoted(int c) {
    // A backslash is written as the BSL name that the descriptor defines at its top, and a double
    // quote is written inside single quotes; neither can sit inside a double-quoted token.
    if (c == '\\') return "BSL";
    if (c == '"') return "'\"'";
    return std::string("\"") + char(c) + "\"";
}

// Records where one character lives on the sheet and how the runtime places it; advance is the pen
// step in whole pixels.
struct Cell {
    int ch = 0;
    int x = 0, y = 0, w = 0;  // in the sheet; height is the font's cell height
    int offsetX = 0;          // from the pen to the cell's left edge
    int advance = 0;
};

}  // namespace

void BakeFont(const std::string& recipePath, const std::string& dataDir) {
    FontRecipe s = ReadFontRecipe(recipePath);
    FontFace face(FontFace::Locate(s.face), s.size);

    std::vector<int> chars;
    // Printable ASCII is always baked, whether or not the face has each glyph; the Latin-1 extras
    // are added only where HasGlyph finds them.
    for (int c = 32; c <= 126; ++c) chars.push_back(c);
    if (s.latin1)
        for (int c = 160; c <= 255; ++c)
            if (face.HasGlyph(uint32_t(c))) chars.push_back(c);

    // pad is how far effects can spread past the ink, plus one pixel. For example, baked with
    // outline 1.5, shadow blur 2 and offset (1, 2): reach = max(1.5, 1.5 + 3 + 2) = 6.5, so pad =
    // 8. When unbaked, only the outline counts.
    double reach = s.outline;
    if (s.baked) reach = std::max(reach, s.outline + s.shadowBlur * 1.5 + std::max(std::abs(s.shadowDx), std::abs(s.shadowDy)));
    int pad = int(std::ceil(reach)) + 1;
    const int sheetWidth = 1024;

    // Lay the cells out in rows of the sheet.
    std::vector<Cell> cells;
    std::vector<FontFace::Glyph> glyphs;
    int x = 0, y = 0;
    for (int c : chars) {
        FontFace::Glyph g = face.Render(uint32_t(c));
        Cell cell;
        cell.ch = c;
        // The advance is at least 1, so even a zero-width glyph moves the pen.
        cell.advance = std::max(1, g.advance);
        // A glyph with ink gets pad pixels on both sides, so width 10 with pad 3 gives a 16-pixel
        // cell. An inkless glyph, such as the space, gets a one-pixel cell.
        cell.w = g.width > 0 ? g.width + 2 * pad : 1;
        // The bitmap is drawn pad pixels into the cell, so the cell starts pad pixels left of the
        // bitmap's own left bearing: pen + offsetX + pad = pen + g.left.
        cell.offsetX = g.width > 0 ? g.left - pad : 0;
        // Wraps to a new row when the cell would cross the sheet's right edge; rows are s.height
        // apart.
        if (x + cell.w > sheetWidth) {
            x = 0;
            y += s.height;
        }
        cell.x = x;
        cell.y = y;
        x += cell.w;
        // Gives the bitmap's rows relative to the cell top. For example, ascent 14, g.top 12 and
        // bitmap height 15 give top 2 and bottom 17; with height 16 one row sticks out, and it is
        // dropped when the fill is copied.
        int top = s.ascent - g.top, bottom = s.ascent - g.top + g.height;
        if (g.width > 0 && (top < 0 || bottom > s.height))
            std::cerr << recipePath << ": glyph " << c << " has ink outside its cell (" << top << ".." << bottom
                      << " of " << s.height << ")\n";
        cells.push_back(cell);
        glyphs.push_back(std::move(g));
    }
    // The last row counts in full even if it is only partly filled, so the sheet is a whole number
    // of rows.
    int sheetHeight = y + s.height;

    // Coverage planes of the whole sheet: the fill, and the fill grown by the outline radius.
    std::vector<float> fill(size_t(sheetWidth) * sheetHeight, 0.0f);
    for (size_t i = 0; i < cells.size(); ++i) {
        const FontFace::Glyph& g = glyphs[i];
        // The bitmap's origin in sheet pixels: pad pixels in from the cell's left, with its top
        // ascent - g.top rows below the cell's top.
        int ox = cells[i].x + pad, oy = cells[i].y + s.ascent - g.top;
        for (int gy = 0; gy < g.height; ++gy)
            for (int gx = 0; gx < g.width; ++gx) {
                int px = ox + gx, py = oy + gy;
                // Rows that fall outside the cell are skipped, so a glyph never writes into the
                // row of cells above or below.
                if (py < cells[i].y || py >= cells[i].y + s.height) continue;
                // Coverage bytes 0–255 become 0–1.
                fill[size_t(py) * sheetWidth + px] = g.coverage[size_t(gy) * g.width + gx] / 255.0f;
            }
    }
    // Keeps every effect inside its own cell, so neighbours never bleed into each other.
    auto clipToCells = [&](std::vector<float>& plane) {
        // Marks every pixel that lies under some cell rectangle, then zeroes the rest: the unused
        // right end of each row and the part of the last row after its final cell.
        std::vector<uint8_t> inside(plane.size(), 0);
        for (const Cell& c : cells)
            for (int yy = c.y; yy < c.y + s.height; ++yy)
                for (int xx = c.x; xx < c.x + c.w; ++xx) inside[size_t(yy) * sheetWidth + xx] = 1;
        for (size_t i = 0; i < plane.size(); ++i)
            if (!inside[i]) plane[i] = 0;
    };

    std::string base = s.descriptor;
    // Gives the gradient colour for a sheet row by its row within the cell. t runs from 0 at
    // ascent - 0.75 × size to 1 at the baseline. For example, size 16 and ascent 14 span rows 2 to
    // 14, so cell row 8 gets t = 0.5, halfway between fillTop and fillBottom.
    auto gradientAt = [&](int row) {
        int cellRow = row % s.height;
        double top = s.ascent - s.size * 0.75, bottom = s.ascent;
        double t = std::clamp((cellRow - top) / std::max(1.0, bottom - top), 0.0, 1.0);
        return Rgba{s.fillTop.r + (s.fillBottom.r - s.fillTop.r) * t, s.fillTop.g + (s.fillBottom.g - s.fillTop.g) * t,
                    s.fillTop.b + (s.fillBottom.b - s.fillTop.b) * t, 1};
    };
    // Rounds a 0–1 value to a byte, clamping anything outside that range.
    auto to8 = [](double v) { return uint8_t(std::clamp(std::lround(v * 255), 0L, 255L)); };

    std::vector<std::string> sheets;
    if (s.baked) {
        // One sheet holding shadow, outline and fill, composited here.
        std::vector<float> outline = fill;
        // The outline plane is the fill grown by the outline radius, so it also covers the fill's
        // own pixels.
        DilatePlane(outline, sheetWidth, sheetHeight, s.outline);
        std::vector<float> shadow(outline.size(), 0.0f);
        // The shadow is the outline shape moved by the rounded offset. Pixel (x, y) takes the
        // outline at (x - dx, y - dy), so positive values move it right and down; pixels shifted
        // in from off the sheet stay 0.
        int dx = int(std::lround(s.shadowDx)), dy = int(std::lround(s.shadowDy));
        for (int yy = 0; yy < sheetHeight; ++yy)
            for (int xx = 0; xx < sheetWidth; ++xx) {
                int sx = xx - dx, sy = yy - dy;
                if (sx >= 0 && sy >= 0 && sx < sheetWidth && sy < sheetHeight)
                    shadow[size_t(yy) * sheetWidth + xx] = outline[size_t(sy) * sheetWidth + sx];
            }
        // Clipping comes after the shift and the blur, so any spread that lands outside every cell
        // is removed.
        BlurPlane(shadow, sheetWidth, sheetHeight, s.shadowBlur);
        clipToCells(shadow);
        clipToCells(outline);
        std::vector<uint8_t> rgba(size_t(sheetWidth) * sheetHeight * 4, 0);
        for (int yy = 0; yy < sheetHeight; ++yy) {
            // The gradient colour depends only on the row, so it is worked out once per row.
            Rgba top = gradientAt(yy);
            for (int xx = 0; xx < sheetWidth; ++xx) {
                size_t i = size_t(yy) * sheetWidth + xx;
                // Straight-alpha "over" of three layers, bottom first.
                double r = 0, g = 0, b = 0, a = 0;
                auto over = [&](Rgba c, double alpha) {
                    // Straight-alpha over: first the new alpha, then each channel weighted by each
                    // layer's share. For example, a shadow at alpha 0.5 over nothing gives a = 0.5
                    // in the shadow's colour; an opaque outline on top then gives a = 1 and the
                    // outline colour alone.
                    double na = alpha + a * (1 - alpha);
                    // With nothing drawn yet and a transparent layer, the pixel stays fully
                    // transparent instead of dividing by zero.
                    if (na <= 0) return;
                    r = (c.r * alpha + r * a * (1 - alpha)) / na;
                    g = (c.g * alpha + g * a * (1 - alpha)) / na;
                    b = (c.b * alpha + b * a * (1 - alpha)) / na;
                    a = na;
                };
                // Shadow coverage is scaled by the shadow colour's alpha; the outline and fill use
                // their coverage directly as alpha.
                over(s.shadowColour, shadow[i] * s.shadowColour.a);
                over(s.outlineColour, outline[i]);
                over(top, fill[i]);
                rgba[i * 4] = to8(r);
                rgba[i * 4 + 1] = to8(g);
                rgba[i * 4 + 2] = to8(b);
                rgba[i * 4 + 3] = to8(a);
            }
        }
        ImageWriter::WritePng(dataDir + "/" + base + "_main.png", sheetWidth, sheetHeight, rgba);
        sheets.push_back(base + "_main.png");
    } else {
        // In the unbaked fill sheet, every pixel carries its row's gradient colour and the
        // coverage goes only into alpha, so edges with partial coverage keep the right colour.
        std::vector<uint8_t> rgba(size_t(sheetWidth) * sheetHeight * 4, 0);
        for (int yy = 0; yy < sheetHeight; ++yy) {
            Rgba c = gradientAt(yy);
            for (int xx = 0; xx < sheetWidth; ++xx) {
                size_t i = size_t(yy) * sheetWidth + xx;
                rgba[i * 4] = to8(c.r);
                rgba[i * 4 + 1] = to8(c.g);
                rgba[i * 4 + 2] = to8(c.b);
                rgba[i * 4 + 3] = to8(fill[i]);
            }
        }
        ImageWriter::WritePng(dataDir + "/" + base + "_fill.png", sheetWidth, sheetHeight, rgba);
        sheets.push_back(base + "_fill.png");
        if (s.outline > 0) {
            // The outline sheet reuses rgba. Its colour is set to white so the descriptor's colour
            // multiplier can tint it, and its alpha is the clipped, dilated coverage.
            std::vector<float> outline = fill;
            DilatePlane(outline, sheetWidth, sheetHeight, s.outline);
            clipToCells(outline);
            for (size_t i = 0; i < outline.size(); ++i) {
                rgba[i * 4] = rgba[i * 4 + 1] = rgba[i * 4 + 2] = 255;
                rgba[i * 4 + 3] = to8(outline[i]);
            }
            ImageWriter::WritePng(dataDir + "/" + base + "_outline.png", sheetWidth, sheetHeight, rgba);
            sheets.push_back(base + "_outline.png");
        }
    }

    // The descriptor.
    std::ostringstream d;
    d << "# Baked from assets/fonts/" << base << ".font: " << s.face << " at " << s.size << " px.\n";
    // Defines BSL, the name Quoted writes for a backslash.
    d << "Define BSL \\\\;\n";
    d << "SetDefaultPointSize " << s.size << ";\n";
    d << "CreateLayer Main;\n";
    // sheets[0] is the main or the fill sheet, whichever was written.
    d << "LayerSetImage Main '" << sheets[0] << "';\n";
    d << "LayerSetAscent Main " << s.ascent << ";\n";
    d << "LayerSetAscentPadding Main " << s.padding << ";\n";
    d << "LayerSetLineSpacingOffset Main " << s.lineSpacing << ";\n";
    // One sheet row at a time: its characters, cells, advances and offsets.
    size_t start = 0;
    int row = 0;
    // Cells were pushed in layout order, so each sheet row is one contiguous run of cells that
    // share the same y.
    while (start < cells.size()) {
        size_t end = start;
        while (end < cells.size() && cells[end].y == cells[start].y) ++end;
        std::string name = "Row" + std::to_string(row);
        d << "Define " << name << "Chars (";
        for (size_t i = start; i < end; ++i) d << (i > start ? " " : "") << Quoted(cells[i].ch);
        d << ");\n";
        // The row's rectangle spans the full sheet width. The widths that follow split it from the
        // left into cells, matching the layout that starts each row at x = 0.
        d << "CreateHorzSpanRectList " << name << "Cells (0 " << cells[start].y << " " << sheetWidth << " " << s.height
          << ") (";
        for (size_t i = start; i < end; ++i) d << (i > start ? " " : "") << cells[i].w;
        d << ");\n";
        d << "LayerSetImageMap Main " << name << "Chars " << name << "Cells;\n";
        d << "LayerSetCharWidths Main " << name << "Chars (";
        for (size_t i = start; i < end; ++i) d << (i > start ? " " : "") << cells[i].advance;
        d << ");\n";
        d << "LayerSetCharOffsets Main " << name << "Chars (";
        // Offsets are horizontal only; the cell's fixed ascent sets the vertical placement.
        for (size_t i = start; i < end; ++i) d << (i > start ? " " : "") << "(" << cells[i].offsetX << " 0)";
        d << ");\n";
        start = end;
        ++row;
    }
    // Kerning between every pair of covered characters the face adjusts. Pairs holding a double
    // quote or a backslash are left out: they cannot be written as one quoted token.
    std::vector<std::pair<std::string, int>> kerns;
    // Every ordered pair of baked characters is checked: 95 ASCII characters give 9025 pairs, and
    // FontFace::Kerning shapes each one twice.
    for (int a : chars)
        for (int b : chars) {
            if (a == '"' || b == '"' || a == '\\' || b == '\\') continue;
            // Adjustments outside -128..127 pixels are cut to those bounds, and zero adjustments
            // are not written.
            int k = std::clamp(face.Kerning(uint32_t(a), uint32_t(b)), -128, 127);
            // Each pair becomes one double-quoted two-character token, stored with its adjustment.
            if (k != 0) kerns.push_back({std::string("\"") + char(a) + char(b) + "\"", k});
        }
    // Pairs are written in batches of at most 40 per command, so 95 pairs make lines of 40, 40 and
    // 15.
    for (size_t i = 0; i < kerns.size(); i += 40) {
        size_t end = std::min(kerns.size(), i + 40);
        d << "LayerSetKerningPairs Main (";
        for (size_t k = i; k < end; ++k) d << (k > i ? " " : "") << kerns[k].first;
        d << ") (";
        for (size_t k = i; k < end; ++k) d << (k > i ? " " : "") << kerns[k].second;
        d << ");\n";
    }
    // The separate outline layer copies Main's layout, uses the outline sheet, is tinted by a
    // fixed multiplier and is ordered below Main.
    if (!s.baked && s.outline > 0) {
        d << "CreateLayerFrom Outline Main;\n";
        d << "LayerSetImage Outline '" << sheets[1] << "';\n";
        d << "LayerSetColorMult Outline (0.1 0.08 0.06 1);\n";
        d << "LayerSetBaseOrder Outline -1;\n";
    }
    // Binary mode keeps the \n line endings exactly as written.
    std::ofstream out(dataDir + "/" + base + ".txt", std::ios::binary);
    if (!out) throw std::runtime_error("cannot write " + dataDir + "/" + base + ".txt");
    out << d.str();
}

}  // namespace Kalder
