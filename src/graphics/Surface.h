#pragma once
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

namespace Kalder {

// A block of pixels in the display format: what the display service's surfaces were. Rows are pitch
// bytes apart. Transparent pixels of a keyed surface hold the colour key, which copies skip.
class Surface {
public:
    // Null when the size is not positive or too large to allocate sensibly.
    static std::shared_ptr<Surface> Make(int width, int height, int bitsPerPixel, bool videoMemory);

    int Width() const { return width; }
    int Height() const { return height; }
    int Pitch() const { return pitch; }
    int BitsPerPixel() const { return bitsPerPixel; }
    bool VideoMemory() const { return videoMemory; }
    uint8_t* Pixels() { return reinterpret_cast<uint8_t*>(storage.data()); }
    const uint8_t* Pixels() const { return reinterpret_cast<const uint8_t*>(storage.data()); }
    uint8_t* Row(int y) { return Pixels() + size_t(y) * size_t(pitch); }
    const uint8_t* Row(int y) const { return Pixels() + size_t(y) * size_t(pitch); }

    uint32_t Get(int x, int y) const {
        if (bitsPerPixel == 16) {
            uint16_t v;
            std::memcpy(&v, Row(y) + size_t(x) * 2, 2);
            return v;
        }
        uint32_t v;
        std::memcpy(&v, Row(y) + size_t(x) * 4, 4);
        return v;
    }
    void Set(int x, int y, uint32_t value) {
        if (bitsPerPixel == 16) {
            const uint16_t v = uint16_t(value);
            std::memcpy(Row(y) + size_t(x) * 2, &v, 2);
        } else {
            std::memcpy(Row(y) + size_t(x) * 4, &value, 4);
        }
    }

    bool hasColorKey = false;
    uint32_t colorKey = 0;

private:
    Surface() = default;
    int width = 0, height = 0, pitch = 0, bitsPerPixel = 32;
    bool videoMemory = false;
    std::vector<uint32_t> storage;
};

} // namespace Kalder
