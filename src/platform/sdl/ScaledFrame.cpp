/*
 * Fits the logical frame into a larger picture by a whole-number scale and copies changed
 * rectangles into it, each pixel repeated as a square block.
 */
#include "platform/sdl/ScaledFrame.h"

#include <algorithm>
#include <cstring>

namespace Kalder::platform {

FrameFit FrameFit::Into(int frameWidth, int frameHeight, int targetWidth, int targetHeight) {
    FrameFit fit;
    // A frame with no size keeps scale 1 and zero offsets, which also avoids dividing by zero.
    if (frameWidth <= 0 || frameHeight <= 0) return fit;
    // Example: 640x480 into 1920x1080 gives min(3, 2) = 2, with offsets (1920-1280)/2 = 320 and
    // (1080-960)/2 = 60. A target smaller than the frame still gets scale 1, and its offsets are
    // clamped to 0.
    fit.scale = std::max(1, std::min(targetWidth / frameWidth, targetHeight / frameHeight));
    fit.offsetX = std::max(0, (targetWidth - frameWidth * fit.scale) / 2);
    fit.offsetY = std::max(0, (targetHeight - frameHeight * fit.scale) / 2);
    return fit;
}

FrameRect FrameFit::ToTarget(const FrameRect& r) const {
    return {offsetX + r.x * scale, offsetY + r.y * scale, r.width * scale, r.height * scale};
}

void CopyScaled32(const uint8_t* frame, int framePitch, uint8_t* target, int targetPitch, const FrameRect& r,
                  const FrameFit& fit) {
    const int k = fit.scale;
    const FrameRect t = fit.ToTarget(r);
    const size_t rowBytes = size_t(t.width) * 4;
    for (int y = 0; y < r.height; ++y) {
        const auto* src = reinterpret_cast<const uint32_t*>(frame + size_t(r.y + y) * size_t(framePitch)) + r.x;
        // Source row y lands on target row t.y + y*k, the first of its k copies.
        uint8_t* first = target + size_t(t.y + y * k) * size_t(targetPitch) + size_t(t.x) * 4;
        if (k == 1) {
            std::memcpy(first, src, rowBytes);
            continue;
        }
        auto* dst = reinterpret_cast<uint32_t*>(first);
        for (int x = 0; x < r.width; ++x)
            for (int i = 0; i < k; ++i) *dst++ = src[x];
        // The other rows of the enlarged row are the same bytes.
        for (int i = 1; i < k; ++i) std::memcpy(first + size_t(i) * size_t(targetPitch), first, rowBytes);
    }
}

} // namespace Kalder::platform
