#pragma once
#include <cstdint>

namespace Kalder {

class MemoryImage;

// The application's set of live memory images. Graphics sits below the application, so the
// application implements this and installs it with SetImageRegistry before images are made;
// images made while none is installed simply are not registered.
class ImageRegistry {
public:
    virtual ~ImageRegistry() = default;
    virtual void AddMemoryImage(MemoryImage* image) = 0;
    virtual void RemoveMemoryImage(MemoryImage* image) = 0;
};

void SetImageRegistry(ImageRegistry* registry);
ImageRegistry* GetImageRegistry();

// The 512-entry table additive drawing looks channel sums up in: entry i is min(i, 255).
const uint8_t* SaturationTable();

} // namespace Kalder
