#pragma once
#include <cstdint>

namespace Kalder {

// A colour of four 0..255 components; made from three it is opaque, made from none it is opaque black.
// White means "no tint" wherever images are drawn.
struct Color {
    int red = 0, green = 0, blue = 0, alpha = 255;

    constexpr Color() = default;
    constexpr Color(int r, int g, int b) : red(r), green(g), blue(b), alpha(255) {}
    constexpr Color(int r, int g, int b, int a) : red(r), green(g), blue(b), alpha(a) {}

    // The pixel word: red in the lowest byte, then green, blue, and alpha in the highest.
    static constexpr Color FromPixel(uint32_t p) {
        return Color(int(p & 0xFF), int((p >> 8) & 0xFF), int((p >> 16) & 0xFF), int(p >> 24));
    }
    constexpr uint32_t ToPixel() const {
        return uint32_t(red & 0xFF) | (uint32_t(green & 0xFF) << 8) | (uint32_t(blue & 0xFF) << 16) |
               (uint32_t(alpha & 0xFF) << 24);
    }

    constexpr bool operator==(const Color&) const = default;

    static const Color White;
    static const Color Black;
};

inline constexpr Color Color::White{255, 255, 255, 255};
inline constexpr Color Color::Black{0, 0, 0, 255};

} // namespace Kalder
