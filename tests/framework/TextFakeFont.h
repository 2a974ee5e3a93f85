/*
 * A Font test double with constant metrics, and glyphs 10 pixels wide for every char except '\n'.
 * It paints nothing: each DrawString appends its text, position and colour to a call list, which
 * Texts() reads back in order.
 */
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "graphics/Font.h"
#include "graphics/Graphics.h"

namespace Kalder::test {

// A font of fixed-width glyphs (10 pixels, none for '\n') that records what it is asked to draw.
class FakeFont : public Font {
public:
    struct Call {
        std::string text;
        int x, y;
        Color color;
    };
    int GetAscent() override { return 8; }
    int GetAscentPadding() override { return 1; }
    int GetDescent() override { return 2; }
    int GetHeight() override { return 10; }
    // The line spacing of 12 is the height of 10 plus this offset of 2.
    int GetLineSpacingOffset() override { return 2; }
    int GetLineSpacing() override { return 12; }
    int StringWidth(const std::string& text) override {
        int w = 0;
        for (char c : text) w += c == '\n' ? 0 : 10;
        return w;
    }
    int CharWidth(char c) override { return StringWidth(std::string(1, c)); }
    void DrawString(Graphics&, int x, int y, const std::string& text, const Color& color, const Rect&) override {
        calls->push_back({text, x, y, color});
    }
    // Copying the font copies the shared_ptr, so a duplicate logs into the same call list as the
    // original.
    std::unique_ptr<Font> Duplicate() override { return std::make_unique<FakeFont>(*this); }

    std::shared_ptr<std::vector<Call>> calls = std::make_shared<std::vector<Call>>();

    std::vector<std::string> Texts() const {
        std::vector<std::string> out;
        for (const auto& c : *calls) out.push_back(c.text);
        return out;
    }
};

} // namespace Kalder::test
