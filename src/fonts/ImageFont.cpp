/*
 * Draws and measures text from glyph sheets described by a FontData that a font and its duplicates
 * share, counting users in refCount so the last destructor deletes it. Changes of point size or
 * tags only mark the active layers stale, and Prepare rebuilds them through GenerateActiveLayers
 * on the next measure or draw. GenerateActiveLayers keeps the layers whose point range and tags
 * fit, makes a rescaled sheet when a layer was drawn for another size, and folds the layer metrics
 * into the MetricFont fields. Run walks the text once for both jobs. When it is given a context,
 * it queues every glyph into order buckets of one shared queue and then draws them bucket by
 * bucket.
 */
#include "fonts/ImageFont.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include "fonts/DescriptorText.h"
#include "fonts/FontData.h"
#include "graphics/Graphics.h"
#include "graphics/MemoryImage.h"

namespace Kalder {

namespace {

// One queued glyph draw.
struct QueuedGlyph {
    // Null when the glyph's layer has no usable sheet; such entries are queued but skipped at draw
    // time.
    Image* image;
    int x, y;
    Rect rect;
    int drawMode;
    Color color;
};

// The draw queue is shared by all calls (text is drawn from one thread), so drawing allocates only
// until the buckets have grown to their working size.
struct GlyphQueue {
    // Buckets are drawn from the lowest index up, so a glyph with a lower order lands under one
    // with a higher order.
    std::array<std::vector<QueuedGlyph>, 256> buckets;
};

GlyphQueue& Queue() {
    static GlyphQueue queue;
    return queue;
}

// Tints one channel: for example c 200, mult 128, add 10 gives 200*128/255 = 100, plus 10 = 110,
// and results above 255 are held at 255.
int Channel(int c, int mult, int add) {
    int v = c * mult / 255 + add;
    return v >= 255 ? 255 : v;
}

// Descriptor values are not bounded: scale in 128 bits and keep every result within int range, so
// that no sum along a string can overflow.
long long Scale(long long v, int s, int p) {
    // Worked case: a width of 10 at layer size 16, drawn at size 24, gives 10*24/16 = 15. The
    // division truncates toward zero, and callers pass only a nonzero layer size as p.
    const __int128 r = static_cast<__int128>(v) * s / p;
    return r > INT32_MAX ? INT32_MAX : r < INT32_MIN ? INT32_MIN : static_cast<long long>(r);
}

} // namespace

// The rescaled sheet is rebuilt into a new MemoryImage, and image is repointed to it, so this copy
// does not point into a sheet that the other record owns and destroys.
ActiveFontLayer::ActiveFontLayer(const ActiveFontLayer& other)
    : baseLayer(other.baseLayer), image(other.image), charRects(other.charRects) {
    if (other.ownedImage) {
        ownedImage = std::make_unique<MemoryImage>();
        ownedImage->SetBits(other.ownedImage->GetBits(), other.ownedImage->width, other.ownedImage->height);
        image = ownedImage.get();
    }
}

// The new FontData starts at 0 users and becomes 1 here. Whether Load succeeds is not checked: a
// failed load leaves `loaded` false, so GenerateActiveLayers returns at once and the font keeps no
// layers.
ImageFont::ImageFont(const std::string& descriptorFile) : fontData(new FontData) {
    fontData->refCount++;
    fontData->Load(descriptorFile);
    pointSize = fontData->defaultPointSize;
    GenerateActiveLayers();
    activeLayersValid = true;
}

// When the source's layers are stale, nothing is copied and this copy builds its own in Prepare on
// first use.
ImageFont::ImageFont(const ImageFont& other)
    : MetricFont(other), fontData(other.fontData), pointSize(other.pointSize), tags(other.tags),
      activeLayersValid(other.activeLayersValid) {
    fontData->refCount++;
    if (activeLayersValid)
        for (const auto& layer : other.activeLayers) activeLayers.push_back(std::make_unique<ActiveFontLayer>(*layer));
}

// Active layers are released first because they refer to layers held by the FontData, which the
// last user deletes here.
ImageFont::~ImageFont() {
    activeLayers.clear();
    if (--fontData->refCount == 0) delete fontData;
}

std::unique_ptr<Font> ImageFont::Duplicate() { return std::unique_ptr<Font>(new ImageFont(*this)); }

// Ascent, height and the other metrics keep the old layers' values until the next Prepare.
void ImageFont::SetPointSize(int size) {
    pointSize = size;
    activeLayersValid = false;
}

bool ImageFont::HasTag(const std::string& tag) const { return std::find(tags.begin(), tags.end(), tag) != tags.end(); }

// Returns false when HasTag already finds the text as given; otherwise stores the tag upper-cased.
bool ImageFont::AddTag(const std::string& tag) {
    if (HasTag(tag)) return false;
    tags.push_back(DescriptorUpper(tag));
    activeLayersValid = false;
    return true;
}

// The search text is upper-cased, so any spelling removes one stored copy.
bool ImageFont::RemoveTag(const std::string& tag) {
    auto it = std::find(tags.begin(), tags.end(), DescriptorUpper(tag));
    if (it == tags.end()) return false;
    tags.erase(it);
    activeLayersValid = false;
    return true;
}

// Keys are looked up upper-cased; a missing name and a define whose text is empty both give an
// empty string.
std::string ImageFont::GetDefine(const std::string& name) const {
    auto it = fontData->defines.find(DescriptorUpper(name));
    return it == fontData->defines.end() ? std::string() : DataElementToString(*it->second);
}

void ImageFont::Prepare() {
    if (activeLayersValid) return;
    GenerateActiveLayers();
    activeLayersValid = true;
}

// Layers are taken in descriptor order, which is also the order Run visits them for each
// character. The metric fields are reset to 0 before the loop, so with no fitting layer they all
// stay 0.
void ImageFont::GenerateActiveLayers() {
    if (!fontData->loaded) return;
    activeLayers.clear();
    ascent = ascentPadding = height = lineSpacingOffset = 0;
    bool first = true;
    for (const auto& owned : fontData->layers) {
        FontLayer& layer = *owned;
        // The range is checked against the size the font is drawn at.
        if (pointSize < layer.minPointSize) continue;
        // A minimum of -1 passes every non-negative size, and a maximum of -1 means no upper
        // bound.
        if (pointSize > layer.maxPointSize && layer.maxPointSize != -1) continue;
        // Every required tag must be on the font, and any font tag in the excluded list drops the
        // layer; a layer with no required tags passes the first test.
        bool tagsFit = std::all_of(layer.requiredTags.begin(), layer.requiredTags.end(),
                                   [this](const std::string& t) { return HasTag(t); });
        for (const auto& t : tags)
            if (std::find(layer.excludedTags.begin(), layer.excludedTags.end(), t) != layer.excludedTags.end())
                tagsFit = false;
        if (!tagsFit) continue;

        auto active = std::make_unique<ActiveFontLayer>();
        active->baseLayer = &layer;
        // Example: a layer made for 16 points in a font set to 24 turns a 10 by 12 glyph into 15
        // by 18.
        if (layer.pointSize != 0 && layer.pointSize != pointSize) {
            // Rescaled glyphs are laid side by side on one row of a sheet of their own.
            long long totalWidth = 0;
            int tallest = 0;
            for (size_t i = 0; i < 256; ++i) {
                const Rect& src = layer.chars[i].imageRect;
                // Each size is clamped to 0..kMaxSheetPixels, and the row width is summed in 64
                // bits, so the product test below cannot overflow.
                int w = int(std::clamp(Scale(src.width, pointSize, layer.pointSize), 0LL, kMaxSheetPixels));
                int h = int(std::clamp(Scale(src.height, pointSize, layer.pointSize), 0LL, kMaxSheetPixels));
                active->charRects[i] = Rect(int(totalWidth), 0, w, h);
                totalWidth += w;
                tallest = std::max(tallest, h);
            }
            active->ownedImage = std::make_unique<MemoryImage>();
            // An oversized sheet is dropped and image stays null. The layer still gives advances
            // and rectangles, but it draws nothing.
            if (totalWidth * tallest <= kMaxSheetPixels) {
                active->ownedImage->Create(int(totalWidth), tallest);
                if (layer.image) {
                    Graphics sheet(active->ownedImage.get());
                    for (size_t i = 0; i < 256; ++i) {
                        const Rect& to = active->charRects[i];
                        // Glyphs that scale to zero width or height are not copied onto the sheet.
                        if (to.width > 0 && to.height > 0)
                            sheet.DrawImage(layer.image, to, layer.chars[i].imageRect);
                    }
                }
                active->image = active->ownedImage.get();
            } else {
                active->ownedImage.reset();
            }
        } else {
            active->image = layer.image;
            for (size_t i = 0; i < 256; ++i) active->charRects[i] = layer.chars[i].imageRect;
        }
        activeLayers.push_back(std::move(active));

        // Ascent and height take the largest layer value as the descriptor wrote it, not rescaled.
        // The first layer seeds padding and spacing offset, so that the reset to 0 does not pull
        // the minimum of ascentPadding.
        ascent = std::max(ascent, layer.ascent);
        height = std::max(height, layer.height);
        if (first) {
            ascentPadding = layer.ascentPadding;
            lineSpacingOffset = layer.lineSpacingOffset;
            first = false;
        } else {
            ascentPadding = std::min(ascentPadding, layer.ascentPadding);
            lineSpacingOffset = std::max(lineSpacingOffset, layer.lineSpacingOffset);
        }
    }
}

int ImageFont::StringWidth(const std::string& text) {
    int width = 0;
    // Without a context nothing is queued, so the colour has no effect.
    Run(nullptr, 0, 0, text, Color(0, 0, 0, 255), nullptr, &width);
    return width;
}

void ImageFont::DrawString(Graphics& g, int x, int y, const std::string& text, const Color& color, const Rect&) {
    Run(&g, x, y, text, color, nullptr, nullptr);
}

void ImageFont::DrawStringEx(Graphics& g, int x, int y, const std::string& text, const Color& color, const Rect&,
                             std::vector<Rect>* drawnRects, int* widthOut) {
    Run(&g, x, y, text, color, drawnRects, widthOut);
}

// The one walk behind drawing and measuring; without a context nothing is queued.
void ImageFont::Run(Graphics* g, int x, int y, const std::string& text, const Color& color,
                    std::vector<Rect>* drawnRects, int* widthOut) {
    if (drawnRects) drawnRects->clear();
    // A font that failed to load gives width 0 and an empty rectangle list.
    if (!fontData->loaded) {
        if (widthOut) *widthOut = 0;
        return;
    }
    // Prepare must come before activeLayers is read, because the layers may be stale.
    Prepare();
    GlyphQueue& queue = Queue();
    const auto& map = fontData->charMap;
    const int s = pointSize;
    int queued = 0;
    // Only the buckets between these hold glyphs: a short text need not visit all 256.
    int lowBucket = 256, highBucket = -1;
    // 64-bit pen: descriptor widths are not bounded, and a long text must not overflow the sum.
    long long curX = x;
    bool full = false;
    for (size_t k = 0; k < text.size() && !full; ++k) {
        // Each byte is mapped through charMap to a glyph slot. A next slot of 0, whether it comes
        // from the end of the text or from the map, adds no kerning.
        const uint8_t ch = map[uint8_t(text[k])];
        const uint8_t next = k + 1 < text.size() ? map[uint8_t(text[k + 1])] : 0;
        // The pen moves to the furthest point any layer reaches for this character.
        long long maxX = curX;
        for (const auto& active : activeLayers) {
            // The limit counts character-layer pairs. When it is hit, the current character keeps
            // only the layers already taken, and the rest of the text is cut.
            if (queued >= kMaxGlyphs) {
                full = true;
                break;
            }
            const FontLayer& L = *active->baseLayer;
            const CharData& G = L.chars[ch];
            const long long layerX = curX;
            int drawX, drawY;
            long long advance, kern = 0;
            if (L.pointSize != 0) {
                const int p = L.pointSize;
                // Offsets and ascent are scaled by s/p as one sum. y is the baseline: with y 100,
                // ascent 12 and no offsets, the glyph top is at 88.
                drawX = int(Scale(int64_t(L.offset.x) + G.offset.x, s, p) + layerX);
                drawY = int(y - Scale(int64_t(L.ascent) - L.offset.y - G.offset.y, s, p));
                advance = Scale(G.width, s, p);
                // Layer spacing is added only together with kerning, so the last character gets no
                // spacing.
                if (next != 0) kern = Scale(int64_t(G.kerning[next]) + L.spacing, s, p);
            } else {
                drawX = int(layerX + L.offset.x + G.offset.x);
                drawY = int(int64_t(y) + L.offset.y + G.offset.y - L.ascent);
                advance = G.width;
                if (next != 0) kern = int64_t(G.kerning[next]) + L.spacing;
            }
            const Rect& rect = active->charRects[ch];
            // Counted even when only measuring, so measuring and drawing cut a long text at the
            // same character.
            ++queued;
            if (g) {
                Color c(Channel(color.red, L.colorMult.red, L.colorAdd.red),
                        Channel(color.green, L.colorMult.green, L.colorAdd.green),
                        Channel(color.blue, L.colorMult.blue, L.colorAdd.blue),
                        Channel(color.alpha, L.colorMult.alpha, L.colorAdd.alpha));
                // For example, a layer order of -2 plus a glyph order of 0 goes to bucket 126;
                // sums beyond -128..127 share the end buckets.
                const int bucket = std::clamp(L.baseOrder + G.order + 128, 0, 255);
                // A layer without an image is measured but not drawn, rescaled or not.
                Image* sheet = L.image ? active->image : nullptr;
                queue.buckets[size_t(bucket)].push_back({sheet, drawX, drawY, rect, L.drawMode, c});
                lowBucket = std::min(lowBucket, bucket);
                highBucket = std::max(highBucket, bucket);
            }
            if (drawnRects) drawnRects->push_back(Rect(drawX, drawY, rect.width, rect.height));
            // Advance and kerning are both already scaled when the layer has its own point size.
            maxX = std::max(maxX, layerX + advance + kern);
        }
        curX = maxX;
    }
    // The width is how far the pen travelled from x.
    if (widthOut) *widthOut = int(curX - x);
    if (!g) return;

    const bool colorize = g->GetColorizeImages();
    const Color oldColor = g->GetColor();
    // Colorizing stays on during the loop so that each glyph is tinted by the colour computed for
    // its layer; the context's colour and colorize flag are restored afterwards.
    g->SetColorizeImages(true);
    for (int b = lowBucket; b <= highBucket; ++b) {
        auto& bucket = queue.buckets[size_t(b)];
        for (const QueuedGlyph& glyph : bucket) {
            if (!glyph.image) continue;
            const int oldMode = g->GetDrawMode();
            // A layer's own draw mode applies to its glyph only; the context's mode is restored
            // after each draw.
            if (glyph.drawMode != -1) g->SetDrawMode(glyph.drawMode);
            g->SetColor(glyph.color);
            g->DrawImage(glyph.image, glyph.x, glyph.y, glyph.rect);
            g->SetDrawMode(oldMode);
        }
        // Every filled bucket lies in lowBucket..highBucket and is cleared here, so the shared
        // queue is empty for the next call while the vectors keep their capacity.
        bucket.clear();
    }
    g->SetColor(oldColor);
    g->SetColorizeImages(colorize);
}

} // namespace Kalder
