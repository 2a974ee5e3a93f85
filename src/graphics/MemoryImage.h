#pragma once
#include <cstdint>
#include <memory>

#include "graphics/Image.h"
#include "graphics/OpacitySpans.h"

namespace Kalder {

class ImageRegistry;

// An image whose pixels live in memory: 32-bit words (red in the low byte, alpha in the high byte,
// not premultiplied), or 8-bit indices into a 256-entry colour table. It draws in software and keeps
// caches derived from its pixels (run lengths, opacity spans, premultiplied display-format copies) for
// the display image's fast blitters. Every operation that writes pixels ends with BitsChanged, which
// drops them.
class MemoryImage : public Image {
public:
    // Written after the last pixel whenever the 32-bit pixels are allocated.
    static constexpr uint32_t kGuardWord = 0x4BEEFADE;

    // Registers with the image registry installed at the time (if any).
    MemoryImage();
    ~MemoryImage() override;

    void FillRect(const Rect& rect, const Color& color, int drawMode) override;
    void ClearRect(const Rect& rect) override;
    void Blt(Image* src, int x, int y, const Rect& srcRect, const Color& color, int drawMode) override;
    void BltStretched(Image* src, const Rect& destRect, const FRect& srcRect, const Color& color, int drawMode,
                      bool fastStretch) override;

    // Premultiplied pixels packed in a display format (16 or 32 bits), alpha kept in bits 24-31.
    virtual uint32_t* GetNativeAlphaData(int bitsPerPixel, uint32_t redMask, uint32_t greenMask, uint32_t blueMask);
    // Per pixel, the count of pixels from it to the end of its run of one alpha class (capped at 255).
    virtual uint8_t* GetRunLengthAlphaData();
    // The same byte format over two classes: black in the native data, and the rest.
    virtual uint8_t* GetRunLengthColorData(int bitsPerPixel, uint32_t redMask, uint32_t greenMask,
                                           uint32_t blueMask);
    // Each row cut into spans to skip, copy and blend, found on first use.
    const OpacitySpans& GetOpacitySpans();
    virtual void BitsChanged();
    // Recomputes hasTransparency and hasAlpha when the pixels changed (unless they were forced).
    virtual void CommitBits();
    // Drops the display-format caches alone, e.g. after the display format changed.
    virtual void PurgeNativeData();
    virtual void Clear();
    // Copies width x height pixels; the caller keeps its array.
    virtual void SetBits(const uint32_t* pixels, int newWidth, int newHeight);
    // Zeroed pixels of the given size.
    virtual void Create(int newWidth, int newHeight);
    // The 32-bit pixels, made (expanding palette form) if needed. Writers call BitsChanged afterwards.
    virtual uint32_t* GetBits();
    virtual void ForceTransparencyFlags(bool transparency, bool alpha);
    virtual void SetVolatile(bool flag);
    // True when the image is, or has become, palette form (at most 256 distinct pixel values).
    virtual bool ConvertToPalette();

    bool HasTransparency() const { return hasTransparency; }
    bool HasAlpha() const { return hasAlpha; }
    bool IsVolatile() const { return isVolatile; }
    bool IsPalette() const { return colorIndices != nullptr; }
    bool HasPixels() const { return bits != nullptr || colorIndices != nullptr; }
    // Raw storage, without making anything (null when absent).
    const uint32_t* RawBits() const { return bits.get(); }
    const uint32_t* ColorTable() const { return colorTable.get(); }
    const uint8_t* ColorIndices() const { return colorIndices.get(); }
    // Source pixels of one row segment: straight from the pixels, or looked up into scratch from the
    // palette. Null when the image holds no pixels.
    const uint32_t* SourceRow(int x, int y, int count, uint32_t* scratch) const;

protected:
    void AllocateBits(); // zeroed, with the guard word
    void FreePixels();
    // Drops every cache derived from the pixels.
    void DropPixelCaches();

    ImageRegistry* registry = nullptr;
    std::unique_ptr<uint32_t[]> bits;
    std::unique_ptr<uint32_t[]> colorTable;
    std::unique_ptr<uint8_t[]> colorIndices;
    bool forcedFlags = false;
    bool hasTransparency = false;
    bool hasAlpha = false;
    bool isVolatile = false;
    std::unique_ptr<uint32_t[]> nativeAlphaData;
    std::unique_ptr<uint8_t[]> runLengthAlphaData;
    std::unique_ptr<uint8_t[]> runLengthColorData;
    std::unique_ptr<OpacitySpans> opacitySpans;
    bool bitsChanged = false;

private:
    struct NativeFormat {
        int bitsPerPixel = 0;
        uint32_t red = 0, green = 0, blue = 0;
        bool operator==(const NativeFormat&) const = default;
    };
    NativeFormat nativeFormat, colorRunFormat;

    void StretchFast(MemoryImage* src, const Rect& destRect, const FRect& srcRect);
    void StretchFiltered(MemoryImage* src, const Rect& destRect, const FRect& srcRect);
};

} // namespace Kalder
