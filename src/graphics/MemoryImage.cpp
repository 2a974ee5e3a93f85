/*
 * Keeps an image's pixels in memory, either as 32-bit words or as byte indices into a colour
 * table, draws into them in software, and builds caches from them on request. Writers get pixels
 * through GetBits, which expands palette form, change them, then call BitsChanged, which marks the
 * transparency flags stale and drops every cache derived from the pixels. CommitBits rescans the
 * flags lazily, and each cache getter calls it before building. SourceRow is the common read path,
 * so caches and blits work on either storage form without expanding it.
 */
#include "graphics/MemoryImage.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "graphics/Blend.h"
#include "graphics/ImageRegistry.h"

namespace Kalder {

// The registry pointer is kept so the destructor removes this image from the registry it was added
// to.
MemoryImage::MemoryImage() : registry(GetImageRegistry()) {
    if (registry) registry->AddMemoryImage(this);
}

MemoryImage::~MemoryImage() {
    if (registry) registry->RemoveMemoryImage(this);
}

void MemoryImage::AllocateBits() {
    // Negative sizes count as zero, and the buffer is zeroed. The extra word past the last pixel
    // holds kGuardWord, so a 3 x 2 image gets 7 words with the guard at index 6, and an empty one
    // gets only the guard.
    const size_t n = size_t(std::max(width, 0)) * size_t(std::max(height, 0));
    bits.reset(new uint32_t[n + 1]());
    bits[n] = kGuardWord;
}

void MemoryImage::FreePixels() {
    // Clears both storage forms, so HasPixels is false until something allocates again.
    bits.reset();
    colorTable.reset();
    colorIndices.reset();
}

const uint32_t* MemoryImage::SourceRow(int x, int y, int count, uint32_t* scratch) const {
    // Offset of (x, y) in row-major order: with width 10, x 2 and y 3 it is 32. The same offset
    // indexes either the 32-bit pixels or the palette indices.
    const size_t start = size_t(y) * size_t(width) + size_t(x);
    if (bits) return bits.get() + start;
    if (!colorIndices) return nullptr;
    // Palette form has no 32-bit row to point into, so count entries are looked up into the
    // caller's scratch, which must hold that many.
    for (int i = 0; i < count; ++i) scratch[i] = colorTable[colorIndices[start + size_t(i)]];
    return scratch;
}

// ---- Pixels and flags ---------------------------------------------------------------------------

void MemoryImage::DropPixelCaches() {
    nativeAlphaData.reset();
    runLengthAlphaData.reset();
    runLengthColorData.reset();
    opacitySpans.reset();
}

void MemoryImage::BitsChanged() {
    ContentChanged();
    // Only marks the flags stale: the rescan waits for CommitBits, so a run of writes costs one
    // scan.
    bitsChanged = true;
    DropPixelCaches();
}

void MemoryImage::PurgeNativeData() {
    nativeAlphaData.reset();
    runLengthColorData.reset();
}

void MemoryImage::CommitBits() {
    if (!bitsChanged) return;
    if (!forcedFlags) {
        if (bits) {
            hasTransparency = hasAlpha = false;
            const size_t n = size_t(width) * size_t(height);
            for (size_t i = 0; i < n; ++i) {
                const uint32_t p = bits[i];
                // Pixels are compared whole because alpha is the top byte. Below 0x01000000 alpha
                // is 0, and below 0xFF000000 it is 1 to 254, so 0x80FF0000 sets hasAlpha and
                // 0x00123456 sets hasTransparency.
                if (p < 0x01000000)
                    hasTransparency = true;
                else if (p < 0xFF000000)
                    hasAlpha = true;
            }
        } else if (colorIndices) {
            // Palette form is not scanned; it is taken as having transparency and no partial
            // alpha.
            hasTransparency = true;
            hasAlpha = false;
        }
    }
    // Cleared even when the flags were forced, so later calls do nothing until the next
    // BitsChanged.
    bitsChanged = false;
}

void MemoryImage::ForceTransparencyFlags(bool transparency, bool alpha) {
    ContentChanged();
    // From here on CommitBits keeps these values instead of scanning the pixels.
    forcedFlags = true;
    hasTransparency = transparency;
    hasAlpha = alpha;
}

void MemoryImage::SetVolatile(bool flag) {
    ContentChanged(); // draws from it take another path
    isVolatile = flag;
}

void MemoryImage::Create(int newWidth, int newHeight) {
    // Palette storage is freed too, so the image ends in 32-bit form. Committing at once means a
    // fresh all-zero image with any pixels reports hasTransparency.
    FreePixels();
    width = newWidth;
    height = newHeight;
    AllocateBits();
    BitsChanged();
    CommitBits();
}

void MemoryImage::SetBits(const uint32_t* pixels, int newWidth, int newHeight) {
    FreePixels();
    width = newWidth;
    height = newHeight;
    AllocateBits();
    // A null pixels pointer leaves the zeroed image. The copy is width x height words of 4 bytes,
    // so the guard word after them is kept.
    if (pixels) std::memcpy(bits.get(), pixels, size_t(width) * size_t(height) * 4);
    BitsChanged();
    CommitBits();
}

uint32_t* MemoryImage::GetBits() {
    if (bits) return bits.get();
    AllocateBits();
    // Each index is looked up once, then the palette storage is released, so the image stays in
    // 32-bit form and IsPalette turns false. No cache is dropped, since every pixel value is
    // unchanged.
    if (colorIndices) {
        const size_t n = size_t(width) * size_t(height);
        for (size_t i = 0; i < n; ++i) bits[i] = colorTable[colorIndices[i]];
        colorTable.reset();
        colorIndices.reset();
    }
    return bits.get();
}

void MemoryImage::Clear() {
    uint32_t* p = GetBits();
    if (!p) return; // a display image whose surface refuses reading
    std::fill(p, p + size_t(width) * size_t(height), 0u);
    BitsChanged();
}

void MemoryImage::ClearRect(const Rect& rect) {
    Rect r = rect;
    // ClipToImage narrows r to the image and returns false when nothing is left. A rectangle
    // wholly outside therefore writes nothing and keeps the caches.
    if (!ClipToImage(r)) return;
    uint32_t* p = GetBits();
    if (!p) return;
    for (int y = r.y; y < r.y + r.height; ++y)
        std::fill(p + size_t(y) * size_t(width) + size_t(r.x), p + size_t(y) * size_t(width) + size_t(r.x + r.width), 0u);
    BitsChanged();
}

bool MemoryImage::ConvertToPalette() {
    if (colorIndices) return true;
    if (!bits) return false;
    const size_t n = size_t(width) * size_t(height);
    std::vector<uint32_t> table;   // distinct values in order of first appearance
    std::vector<uint32_t> sorted;  // the same values sorted, for the look-up
    std::vector<uint8_t> sortedIndex;
    std::unique_ptr<uint8_t[]> indices(new uint8_t[n]);
    for (size_t i = 0; i < n; ++i) {
        const uint32_t p = bits[i];
        // Each pixel is found by binary search in sorted. sortedIndex maps a sorted position to
        // the value's slot in table, so slots follow first appearance.
        auto it = std::lower_bound(sorted.begin(), sorted.end(), p);
        if (it != sorted.end() && *it == p) {
            indices[i] = sortedIndex[size_t(it - sorted.begin())];
            continue;
        }
        // A 257th distinct value abandons the conversion: indices is freed and the 32-bit pixels
        // stay as they were.
        if (table.size() == 256) return false;
        const size_t at = size_t(it - sorted.begin());
        // Example with pixels A, B, A where B < A. A gets slot 0. B is inserted ahead of it, so
        // sorted is B, A and sortedIndex is 1, 0. The second A is found at position 1 and maps
        // back to slot 0.
        sortedIndex.insert(sortedIndex.begin() + long(at), uint8_t(table.size()));
        sorted.insert(it, p);
        indices[i] = uint8_t(table.size());
        table.push_back(p);
    }
    // The table always has 256 entries, zero past the distinct values, so any byte index can be
    // looked up.
    colorTable.reset(new uint32_t[256]());
    std::copy(table.begin(), table.end(), colorTable.get());
    colorIndices = std::move(indices);
    bits.reset();
    return true;
}

// ---- Caches -------------------------------------------------------------------------------------

namespace {
// Premultiplies each channel by alpha over 256, then scales it into its display mask. With alpha
// 255 a full red channel becomes 254, and with red mask 0xFF, (0xFF * 254) >> 8 gives 253. Alpha
// stays in bits 24-31.
uint32_t NativePixel(uint32_t p, uint32_t rm, uint32_t gm, uint32_t bm) {
    const uint64_t a = p >> 24;
    const uint64_t r = (p & 0xFF) * a / 256, g = ((p >> 8) & 0xFF) * a / 256, b = ((p >> 16) & 0xFF) * a / 256;
    return uint32_t(((rm * r) >> 8) & rm) | uint32_t(((gm * g) >> 8) & gm) | uint32_t(((bm * b) >> 8) & bm) |
           uint32_t(a << 24);
}

// Writes, for each pixel of a row, the distance to the end of its run of one class (capped at 255).
template <typename ClassOf>
void RunLengths(uint8_t* out, int count, ClassOf classOf) {
    // Walks right to left so each pixel already knows where its run ends: classes 0, 0, 1, 1, 1
    // give 2, 1, 3, 2, 1.
    int runEnd = count;
    for (int i = count - 1; i >= 0; --i) {
        if (i + 1 < count && classOf(i) != classOf(i + 1)) runEnd = i + 1;
        out[i] = uint8_t(std::min(runEnd - i, 255));
    }
}

// 0 for fully transparent, 1 for fully opaque, 2 for partial alpha.
int AlphaClass(uint32_t p) {
    const uint32_t a = p >> 24;
    return a == 0 ? 0 : a == 255 ? 1 : 2;
}
} // namespace

uint32_t* MemoryImage::GetNativeAlphaData(int bitsPerPixel, uint32_t redMask, uint32_t greenMask, uint32_t blueMask) {
    CommitBits();
    const NativeFormat format{bitsPerPixel, redMask, greenMask, blueMask};
    // The cache is reused only for the same bits per pixel and masks; any other format rebuilds
    // it.
    if (nativeAlphaData && nativeFormat == format) return nativeAlphaData.get();
    const size_t n = size_t(width) * size_t(height);
    // At least one entry, so an empty image still gets a non-null buffer.
    nativeAlphaData.reset(new uint32_t[std::max<size_t>(n, 1)]());
    nativeFormat = format;
    // Other depths get the buffer all zero.
    if (bitsPerPixel != 16 && bitsPerPixel != 32) return nativeAlphaData.get();
    std::vector<uint32_t> scratch(size_t(std::max(width, 0)));
    for (int y = 0; y < height; ++y) {
        const uint32_t* row = SourceRow(0, y, width, scratch.data());
        // With no pixels, every remaining row stays zero.
        if (!row) break;
        uint32_t* out = nativeAlphaData.get() + size_t(y) * size_t(width);
        for (int x = 0; x < width; ++x) out[x] = NativePixel(row[x], redMask, greenMask, blueMask);
    }
    return nativeAlphaData.get();
}

uint8_t* MemoryImage::GetRunLengthAlphaData() {
    CommitBits();
    if (runLengthAlphaData) return runLengthAlphaData.get();
    const size_t n = size_t(width) * size_t(height);
    runLengthAlphaData.reset(new uint8_t[std::max<size_t>(n, 1)]());
    std::vector<uint32_t> scratch(size_t(std::max(width, 0)));
    for (int y = 0; y < height; ++y) {
        const uint32_t* row = SourceRow(0, y, width, scratch.data());
        if (!row) break;
        RunLengths(runLengthAlphaData.get() + size_t(y) * size_t(width), width,
                   [row](int i) { return AlphaClass(row[i]); });
    }
    return runLengthAlphaData.get();
}

const OpacitySpans& MemoryImage::GetOpacitySpans() {
    // Built once and kept until DropPixelCaches resets it.
    if (opacitySpans) return *opacitySpans;
    // Found from the pixels themselves: a display image holding only its surface reads them back first,
    // so spans are never found from pixels that are not there yet.
    if (!HasPixels()) GetBits();
    CommitBits();
    if (!opacitySpans)
        opacitySpans = std::make_unique<OpacitySpans>(
            OpacitySpans::Find(width, height, [this](int y, uint32_t* scratch) { return SourceRow(0, y, width, scratch); }));
    return *opacitySpans;
}

uint8_t* MemoryImage::GetRunLengthColorData(int bitsPerPixel, uint32_t redMask, uint32_t greenMask,
                                            uint32_t blueMask) {
    const NativeFormat format{bitsPerPixel, redMask, greenMask, blueMask};
    // Keyed by its own format, apart from the native data; the GetNativeAlphaData call below may
    // rebuild that cache for this format.
    if (runLengthColorData && colorRunFormat == format) return runLengthColorData.get();
    const uint32_t* native = GetNativeAlphaData(bitsPerPixel, redMask, greenMask, blueMask);
    const uint32_t colorBits = redMask | greenMask | blueMask;
    const size_t n = size_t(width) * size_t(height);
    runLengthColorData.reset(new uint8_t[std::max<size_t>(n, 1)]());
    colorRunFormat = format;
    for (int y = 0; y < height; ++y) {
        const uint32_t* row = native + size_t(y) * size_t(width);
        // A pixel is in the black class when none of its mask bits are set in the premultiplied
        // data. Fully transparent pixels premultiply to zero, so they share runs with black ones.
        RunLengths(runLengthColorData.get() + size_t(y) * size_t(width), width,
                   [row, colorBits](int i) { return (row[i] & colorBits) == 0; });
    }
    return runLengthColorData.get();
}

// ---- Drawing ------------------------------------------------------------------------------------

void MemoryImage::FillRect(const Rect& rect, const Color& color, int) {
    Rect r = rect;
    if (!ClipToImage(r)) return;
    uint32_t* p = GetBits();
    if (!p) return;
    // The draw mode is not used here.
    const uint32_t packed = color.ToPixel();
    const uint32_t sa = uint32_t(color.alpha) & 0xFF;
    for (int y = r.y; y < r.y + r.height; ++y) {
        uint32_t* row = p + size_t(y) * size_t(width);
        // A fully opaque colour replaces the pixels. Any lower alpha blends the packed colour over
        // each pixel using the colour's alpha.
        if (sa == 255) {
            std::fill(row + r.x, row + r.x + r.width, packed);
        } else {
            for (int x = r.x; x < r.x + r.width; ++x) row[x] = blend::Over(packed, row[x], sa, true);
        }
    }
    BitsChanged();
}

void MemoryImage::Blt(Image* srcImage, int x, int y, const Rect& srcRect, const Color& color, int drawMode) {
    auto* src = dynamic_cast<MemoryImage*>(srcImage);
    if (!src) return;
    // Any other draw mode draws nothing.
    if (drawMode != DRAWMODE_NORMAL && drawMode != DRAWMODE_ADDITIVE) return;
    Rect sr = srcRect;
    if (!ClipCopy(*src, x, y, sr)) return;
    // A source without pixels is given them through GetBits; if that still yields none, nothing is
    // drawn.
    if (!src->HasPixels() && !src->GetBits()) return;
    const bool white = color == Color::White;
    // Taken from the flags as last committed, before this draw changes anything.
    const bool opaqueDest = !hasAlpha && !hasTransparency;
    uint32_t* dst = GetBits();
    if (!dst) return;
    std::vector<uint32_t> scratch(size_t(sr.width));
    // Spans are used only for a plain, untinted draw onto an opaque destination. There, opaque
    // source runs can be copied and transparent ones skipped.
    const OpacitySpans* spans = (drawMode == DRAWMODE_NORMAL && opaqueDest && white) ? &src->GetOpacitySpans() : nullptr;
    const uint8_t* sat = SaturationTable();
    for (int i = 0; i < sr.height; ++i) {
        // Comes from the source's pixels, or in palette form is looked up into scratch, which is
        // sr.width long.
        const uint32_t* s = src->SourceRow(sr.x, sr.y + i, sr.width, scratch.data());
        uint32_t* d = dst + size_t(y + i) * size_t(width) + size_t(x);
        if (drawMode == DRAWMODE_ADDITIVE) {
            if (white)
                for (int j = 0; j < sr.width; ++j) d[j] = blend::Add(s[j], d[j], sat);
            else
                for (int j = 0; j < sr.width; ++j) d[j] = blend::AddColored(s[j], d[j], color, sat);
        } else if (spans) {
            spans->ForEach(sr.y + i, sr.x, sr.x + sr.width, false, [&](OpacitySpans::Kind kind, int a, int b) {
                // Span columns are source image columns; subtracting sr.x turns them into offsets
                // into s and d. With sr.x 10, a span [14, 20) touches entries 4 to 9.
                const int j0 = a - sr.x, j1 = b - sr.x;
                if (kind == OpacitySpans::Kind::Copy) {
                    std::memcpy(d + j0, s + j0, size_t(j1 - j0) * 4);
                    return;
                }
                for (int k = j0; k < j1; ++k) {
                    // Blend spans can hold opaque and transparent pixels folded in from short
                    // runs, so those are copied or left as they are.
                    const uint32_t alpha = s[k] >> 24;
                    if (alpha == 255)
                        d[k] = s[k];
                    else if (alpha != 0)
                        d[k] = blend::OverOpaque(s[k], d[k]);
                }
            });
        } else if (white) {
            for (int j = 0; j < sr.width; ++j) d[j] = blend::Over(s[j], d[j], s[j] >> 24);
        } else {
            for (int j = 0; j < sr.width; ++j) d[j] = blend::OverColored(s[j], d[j], color);
        }
    }
    BitsChanged();
}

void MemoryImage::BltStretched(Image* srcImage, const Rect& destRect, const FRect& srcRect, const Color& color,
                               int, bool fastStretch) {
    auto* src = dynamic_cast<MemoryImage*>(srcImage);
    Rect dr = destRect;
    // A destination rectangle that clipping would change draws nothing, so the stretch code
    // indexes dr without bounds checks.
    if (!src || !ClipToImage(dr) || !(dr == destRect)) return; // a stretch is only ever given clipped rectangles
    if (!src->HasPixels() && !src->GetBits()) return;
    if (src->width <= 0 || src->height <= 0 || !GetBits()) return;
    if (fastStretch) {
        // With fastStretch a tinted colour draws nothing; the filtered path does not use color.
        if (color != Color::White) return;
        StretchFast(src, dr, srcRect);
    } else {
        StretchFiltered(src, dr, srcRect);
    }
    BitsChanged();
}

} // namespace Kalder
