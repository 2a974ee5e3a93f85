#pragma once
#include <cstdint>
#include <memory>

#include "graphics/MemoryImage.h"
#include "graphics/Surface.h"

namespace Kalder {

class DDInterface;

// A memory image that can also hold its pixels in a display-format surface. Drawing into it goes to
// the memory pixels while it has transparency or alpha, and otherwise straight into its surface through
// the 16/32-bit blitters (or a plain surface copy when both images have surfaces). After a surface draw
// the surface holds the only current copy; GetBits reads it back. Surfaces are made on first use.
class DDImage : public MemoryImage {
public:
    explicit DDImage(DDInterface* dd);
    ~DDImage() override;

    // Image operations that reach the surface.
    void FillRect(const Rect& rect, const Color& color, int drawMode) override;
    void DrawLine(double startX, double startY, double endX, double endY, const Color& color, int drawMode) override;
    void Blt(Image* src, int x, int y, const Rect& srcRect, const Color& color, int drawMode) override;
    void BltRotated(Image* src, int x, int y, const Rect& srcRect, const Color& color, int drawMode, double angle,
                    int centerX, int centerY) override;
    void BltStretched(Image* src, const Rect& destRect, const FRect& srcRect, const Color& color, int drawMode,
                      bool fastStretch) override;

    // MemoryImage operations that know about the surface.
    void BitsChanged() override;   // also releases the surface
    void CommitBits() override;    // nothing while a surface exists
    void Create(int newWidth, int newHeight) override; // records the size; pixels come on first use
    uint32_t* GetBits() override;  // reads the surface back when needed
    bool ConvertToPalette() override;

    // Display-surface operations.
    virtual void SetVideoMemory(bool flag);
    virtual void NormalFillRect(const Rect& rect, const Color& color);
    virtual void AdditiveFillRect(const Rect& rect, const Color& color);
    virtual void NormalBlt(Image* src, int x, int y, const Rect& srcRect, const Color& color);
    virtual void AdditiveBlt(Image* src, int x, int y, const Rect& srcRect, const Color& color);
    virtual void NormalDrawLine(double startX, double startY, double endX, double endY, const Color& color);
    virtual void AdditiveDrawLine(double startX, double startY, double endX, double endY, const Color& color);
    // Counted: nested locks of the same image lock once. False when no surface can be had.
    virtual bool LockSurface();
    virtual void UnlockSurface();
    // Adopts an existing surface (shared), taking its size; the pixels count as committed.
    virtual void SetSurface(std::shared_ptr<Surface> surface);

    // Builds the surface from the memory pixels; false for images with partial alpha.
    bool GenerateDDSurface();
    // An opaque picture whose surface holds its pixels exactly (32 bits, whole-byte channels) is
    // drawn from the surface alone: the memory pixels go, and come back from the surface only if
    // a draw needs them. True when they went.
    bool KeepOnlySurface();
    void DeleteDDSurface();
    // Keeps the pixels in memory and drops the surface (the display is about to be re-made).
    void SaveToMemory();

    bool HasSurface() const { return surface != nullptr; }
    Surface* GetSurface() const { return surface.get(); }
    DDInterface* GetInterface() const { return dd; }
    bool IsSurfaceOnly() const { return surfaceOnly; }
    bool IsVideoMemory() const { return videoMemory; }
    int LockCount() const { return lockCount; }

    // Set by the display for its screen image: software reads of the surface are refused.
    bool surfaceOnly = false;

protected:
    friend class DDInterface;
    DDInterface* dd;
    std::shared_ptr<Surface> surface;
    bool videoMemory = false;
    int lockCount = 0;

private:
    bool SurfaceDrawable(); // CommitBits, then whether draws go to the surface
    void AfterSurfaceDraw();
};

} // namespace Kalder
