#include "graphics/ImageRegistry.h"

#include <array>
#include <cstddef>

namespace Kalder {

namespace {
// The installed registry, not owned; it is null until SetImageRegistry is called.
ImageRegistry* gRegistry = nullptr;

constexpr std::array<uint8_t, 512> MakeSaturationTable() {
    std::array<uint8_t, 512> t{};
    // Built at compile time. Indices 256 to 511 hold 255, so a sum of two channels, at most 510,
    // needs no clamp.
    for (int i = 0; i < 512; ++i) t[std::size_t(i)] = uint8_t(i < 256 ? i : 255);
    return t;
}
constexpr std::array<uint8_t, 512> kSaturation = MakeSaturationTable();
} // namespace

void SetImageRegistry(ImageRegistry* registry) { gRegistry = registry; }
ImageRegistry* GetImageRegistry() { return gRegistry; }
const uint8_t* SaturationTable() { return kSaturation.data(); }

} // namespace Kalder
