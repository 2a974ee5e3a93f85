#pragma once
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "fonts/MetricFont.h"
#include "graphics/Rect.h"

namespace Kalder {

class FontData;
struct FontLayer;
class Image;
class MemoryImage;

// One layer chosen for the font's current point size and tags, with the sheet its glyphs are drawn
// from: the layer's own image, or a rescaled copy that this record owns.
struct ActiveFontLayer {
    ActiveFontLayer() = default;
    ActiveFontLayer(const ActiveFontLayer& other);
    ActiveFontLayer& operator=(const ActiveFontLayer&) = delete;
    virtual ~ActiveFontLayer() = default;

    FontLayer* baseLayer = nullptr;
    Image* image = nullptr;
    std::unique_ptr<MemoryImage> ownedImage; // set when the sheet was made by rescaling
    std::array<Rect, 256> charRects{};
};

// Text drawn from glyph images, as a font descriptor lays them out in layers. Every selected layer's
// glyph of every character is drawn, ordered by per-glyph draw order, so that all shadows land under
// all fills. The parsed descriptor is shared by the font and its duplicates.
class ImageFont : public MetricFont {
public:
    // Reads the descriptor; a font whose descriptor failed draws nothing and measures 0.
    explicit ImageFont(const std::string& descriptorFile);
    ~ImageFont() override;
    ImageFont& operator=(const ImageFont&) = delete;

    int StringWidth(const std::string& text) override;
    // The clip rectangle is not used: the context clips.
    void DrawString(Graphics& g, int x, int y, const std::string& text, const Color& color,
                    const Rect& clipRect) override;
    std::unique_ptr<Font> Duplicate() override;

    virtual void GenerateActiveLayers();
    // Draws (when the context has a destination) and measures. `drawnRects` gets the rectangle of
    // every glyph drawn, `widthOut` the advance of the whole text.
    virtual void DrawStringEx(Graphics& g, int x, int y, const std::string& text, const Color& color,
                              const Rect& clipRect, std::vector<Rect>* drawnRects, int* widthOut);
    virtual void SetPointSize(int size);
    virtual int GetPointSize() const { return pointSize; }
    // Tags select layers. AddTag stores the tag upper-cased; HasTag compares the text as given.
    virtual bool AddTag(const std::string& tag);
    virtual bool RemoveTag(const std::string& tag);
    virtual bool HasTag(const std::string& tag) const;
    // The descriptor's value under `name` as text, or empty.
    virtual std::string GetDefine(const std::string& name) const;
    // Rebuilds the active layers after a change of point size or tags.
    virtual void Prepare();

    const std::vector<std::unique_ptr<ActiveFontLayer>>& ActiveLayers() const { return activeLayers; }
    const FontData& Data() const { return *fontData; }

    // A string queues at most this many glyph draws (characters times layers); the rest is cut.
    static constexpr int kMaxGlyphs = 4096;
    // Rescaled sheets larger than this many pixels are not made; such a layer measures but draws nothing.
    static constexpr long long kMaxSheetPixels = 16LL * 1024 * 1024;

protected:
    ImageFont(const ImageFont& other);

    FontData* fontData;
    int pointSize = 0;
    std::vector<std::string> tags;
    bool activeLayersValid = false;
    std::vector<std::unique_ptr<ActiveFontLayer>> activeLayers;

private:
    void Run(Graphics* g, int x, int y, const std::string& text, const Color& color, std::vector<Rect>* drawnRects,
             int* widthOut);
};

} // namespace Kalder
