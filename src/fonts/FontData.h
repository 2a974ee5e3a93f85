#pragma once
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "fonts/DescriptorReader.h"
#include "fonts/FontLayer.h"

namespace Kalder {

class Image;

// The parsed form of one font descriptor: the character map and the layers with their glyph sheets.
// Shared, with a count of its users, by an image font and its duplicates.
class FontData : public DescriptorReader {
public:
    // Loads a glyph sheet from a resolved path; null when it cannot be loaded.
    using ImageLoader = std::function<std::unique_ptr<Image>(const std::string& path)>;

    FontData();
    ~FontData() override;

    // The loader of every FontData (the default reads image files); returns the previous one. Tests
    // use it to hand in sheets made in memory.
    static ImageLoader SetImageLoader(ImageLoader loader);

    int refCount = 0;
    int defaultPointSize = 0;
    std::array<uint8_t, 256> charMap{};
    std::map<std::string, std::unique_ptr<Image>> imageCache;
    std::vector<std::unique_ptr<FontLayer>> layers;
    std::map<std::string, FontLayer*> layerNames;

private:
    bool GetLayer(const DataElement& arg, FontLayer*& out);
    // The layer argument and one integer argument, for the many single-value commands.
    bool LayerInt(ListDataElement& args, const std::function<void(FontLayer&, int)>& set);
    bool LayerColor(ListDataElement& args, Color FontLayer::*field);
    // A list of one-character strings paired with a second list.
    bool GlyphStrings(const DataElement& arg, std::vector<std::string>& out);

    bool SetCharMap(ListDataElement& args);
    bool CreateLayer(ListDataElement& args, bool fromSource);
    bool LayerTags(ListDataElement& args, bool required);
    bool LayerPointRange(ListDataElement& args);
    bool LayerSetImage(ListDataElement& args);
    bool LayerSetOffset(ListDataElement& args);
    bool LayerSetCharInts(ListDataElement& args, int CharData::*field);
    bool LayerSetImageMap(ListDataElement& args);
    bool LayerSetCharOffsets(ListDataElement& args);
    bool LayerSetKerningPairs(ListDataElement& args);
    bool AddLayer(const std::string& name, std::unique_ptr<FontLayer> layer);
};

// The path of `name` taken relative to the folder of `baseFile`; absolute names stay as they are.
// Both slash kinds separate folders; "." and ".." segments are applied.
std::string ResolveFontPath(const std::string& baseFile, const std::string& name);

} // namespace Kalder
