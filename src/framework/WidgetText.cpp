// The text and number helpers every widget carries: centred and shadowed lines, lines with inline
// colour escapes, word-wrapped blocks and digit strips. They draw with the context's current font.
#include <string>

#include "framework/Widget.h"
#include "graphics/Font.h"
#include "graphics/Graphics.h"

namespace Kalder {

namespace {

int TextWidth(Graphics& g, const std::string& text) {
    Font* font = g.GetFont();
    return font ? font->StringWidth(text) : 0;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return 0;
}

} // namespace

void Widget::DrawCenteredLine(Graphics& g, int y, const std::string& text) {
    g.DrawString(text, (width - TextWidth(g, text)) / 2, y);
}

void Widget::DrawShadowedCenteredLine(Graphics& g, int y, const std::string& text, const Color& color,
                                      const Color& shadowColor) {
    const int x = (width - TextWidth(g, text)) / 2;
    g.SetColor(shadowColor);
    g.DrawString(text, x + 1, y + 2);
    g.SetColor(color);
    g.DrawString(text, x, y);
}

// "^RRGGBB^" switches the colour for the rest of the line; "^^" stands for one caret. A caret needs
// eight more characters after it to count as either.
int Widget::DrawEscapedString(Graphics& g, const std::string& text, int x, int y, int width_, int justification,
                              bool draw) {
    if (draw) {
        const int measured = DrawEscapedString(g, text, 0, 0, 0, -1, false);
        if (justification == 0)
            x += (width_ - measured) / 2;
        else if (justification == 1)
            x += width_ - measured;
    }
    std::string piece;
    int offset = 0;
    size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (c == '^' && text.size() - i - 1 >= 8) {
            if (text[i + 1] == '^') {
                piece += '^';
                i += 2;
                continue;
            }
            const int red = HexDigit(text[i + 1]) * 16 + HexDigit(text[i + 2]);
            const int green = HexDigit(text[i + 3]) * 16 + HexDigit(text[i + 4]);
            const int blue = HexDigit(text[i + 5]) * 16 + HexDigit(text[i + 6]);
            if (draw) {
                g.DrawString(piece, x + offset, y);
                g.SetColor(Color(red, green, blue, 255));
            }
            offset += TextWidth(g, piece);
            piece.clear();
            i += 8;
            continue;
        }
        piece += c;
        ++i;
    }
    if (draw) g.DrawString(piece, x + offset, y);
    return offset + TextWidth(g, piece);
}

// Words are taken with the spaces before them. The texts of this program have single spaces and no
// spaces before a line break; irregular spacing wraps the way it always has (see the tests), since
// some screens' layouts were made against it.
int Widget::DrawWrappedText(Graphics& g, const Rect& rect, const std::string& text, int lineSpacing,
                            int justification) {
    Font* font = g.GetFont();
    if (!font) return 0;
    const Color oldColor = g.GetColor();
    if (lineSpacing == -1) lineSpacing = font->GetLineSpacing();
    int lineY = font->GetAscent() - font->GetAscentPadding();
    std::string line;
    auto drawLine = [&] {
        DrawEscapedString(g, line, rect.x, rect.y + lineY, rect.width, justification, true);
        lineY += lineSpacing;
    };
    auto measure = [&](const std::string& s) { return DrawEscapedString(g, s, 0, 0, 0, -1, false); };

    const size_t n = text.size();
    size_t p = 0;
    while (p < n) {
        size_t q = p;
        while (q < n && text[q] == ' ') ++q;
        if (q >= n) break;
        if (text[q] == '\n') {
            drawLine();
            line.clear();
            if (q > p) drawLine(); // spaces right before a break give one more empty line
            p = q + 1;
            continue;
        }
        size_t e = std::min(text.find(' ', q), text.find('\n', q));
        if (e == std::string::npos) e = n;
        const size_t spaces = q - p;
        const std::string candidate = line + text.substr(p, e - p);
        if (measure(candidate) <= rect.width) {
            line = candidate;
        } else if (line.empty()) {
            // The word alone is too wide: cut it after the last character that fits.
            size_t fit = 0;
            while (fit < candidate.size() && measure(candidate.substr(0, fit + 1)) <= rect.width) ++fit;
            line = candidate.substr(0, fit);
            drawLine();
            line = text.substr(p + fit, e - p - fit + spaces);
        } else {
            drawLine();
            line = text.substr(q, spaces > 0 ? e - p - 1 : e - q);
        }
        p = e;
    }
    if (!line.empty()) drawLine();
    g.SetColor(oldColor);
    return font->GetDescent() + lineY - lineSpacing;
}

int Widget::MeasureWrappedHeight(Graphics& g, int width_, const std::string& text, int lineSpacing) {
    Graphics scratch;
    scratch.SetFont(g.GetFont());
    return DrawWrappedText(scratch, Rect(0, 0, width_, 0), text, lineSpacing, -1);
}

int Widget::CountDigits(int n) {
    int count = 1;
    for (long long power = 10; power <= n && power <= 100000000; power *= 10) ++count;
    return count;
}

int Widget::DrawNumberStrip(Graphics& g, int number, int x, int y, Image* strip, int spacing) {
    if (!strip) return 0;
    const std::string digits = std::to_string(number < 0 ? 0 : number);
    const int cell = strip->width / 10;
    for (size_t k = 0; k < digits.size(); ++k) {
        const int cellX = x + int(k) * (cell + spacing);
        Graphics clipped(g);
        clipped.ClipRect(cellX, y, cell, strip->height);
        clipped.DrawImage(strip, cellX - cell * (digits[k] - '0'), y);
    }
    return int(digits.size());
}

} // namespace Kalder
