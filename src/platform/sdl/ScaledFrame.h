#pragma once
#include <cstdint>

#include "platform/Window.h"

namespace Kalder::platform {

// Where a frame of the logical size sits in a larger window picture: enlarged by the largest whole
// factor that fits (at least 1), centred, with black borders. Keeps pixels square and crisp.
struct FrameFit {
    int scale = 1;
    int offsetX = 0, offsetY = 0;

    static FrameFit Into(int frameWidth, int frameHeight, int targetWidth, int targetHeight);
    // The part of the target a frame rectangle covers.
    FrameRect ToTarget(const FrameRect& r) const;
    // A target pixel's logical coordinate (floored, so the border maps outside the frame).
    int LogicalX(int targetX) const { return FloorDiv(targetX - offsetX, scale); }
    int LogicalY(int targetY) const { return FloorDiv(targetY - offsetY, scale); }

private:
    static int FloorDiv(int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }
};

// Copies rectangle `r` of a 32-bit frame into a 32-bit target of the same channel layout,
// every pixel repeated fit.scale times in both directions. `r` must lie inside the frame and its
// enlargement inside the target.
void CopyScaled32(const uint8_t* frame, int framePitch, uint8_t* target, int targetPitch, const FrameRect& r,
                  const FrameFit& fit);

} // namespace Kalder::platform
