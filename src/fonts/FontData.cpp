/*
 * Builds a font from descriptor commands. A 256-entry character map plus named layers hold
 * per-character rectangles, widths, offsets, orders and kerning. Each handler finds its layer
 * through GetLayer, converts its arguments with the reader's Get* methods and writes into that
 * FontLayer, reporting bad arguments through the shared flags. Layers are owned by `layers` and
 * named through `layerNames`; images are owned by `imageCache` and are shared among layers by
 * resolved path, loaded through a process-wide loader hook when one is set.
 */
#include "fonts/FontData.h"

#include <algorithm>

#include "fonts/DescriptorText.h"
#include "graphics/Image.h"

namespace Kalder {

// Used by LayerSetImage when no loader hook has been set.
std::unique_ptr<Image> LoadFontSheet(const std::string& path); // FontSheetLoader.cpp

namespace {

// A function-local static shared by every FontData; it is empty until SetImageLoader installs one.
FontData::ImageLoader& Loader() {
    static FontData::ImageLoader loader;
    return loader;
}

const SingleDataElement& Single(const DataElement& e) { return static_cast<const SingleDataElement&>(e); }

// Reads the byte as unsigned, so characters above 127 index 128 to 255 rather than going negative.
uint8_t Slot(const std::string& s, size_t i) { return uint8_t(s[i]); }

} // namespace

// Returns the previous loader so that a caller can put it back afterwards.
FontData::ImageLoader FontData::SetImageLoader(ImageLoader loader) {
    ImageLoader old = std::move(Loader());
    Loader() = std::move(loader);
    return old;
}

FontData::FontData() {
    // The map starts as identity, so every byte maps to itself until SetCharMap changes it.
    for (int i = 0; i < 256; ++i) charMap[size_t(i)] = uint8_t(i);

    AddCommand("SetDefaultPointSize", 2, [this](ListDataElement& a) {
        // GetInt does not look names up, so the size must be written as a literal number.
        if (!GetInt(*a.elements[1], defaultPointSize)) parameterTypeError = true;
        return true;
    });
    AddCommand("SetCharMap", 3, [this](ListDataElement& a) { return SetCharMap(a); });
    AddCommand("CreateLayer", 2, [this](ListDataElement& a) { return CreateLayer(a, false); });
    AddCommand("CreateLayerFrom", 3, [this](ListDataElement& a) { return CreateLayer(a, true); });
    AddCommand("LayerRequireTags", 3, [this](ListDataElement& a) { return LayerTags(a, true); });
    AddCommand("LayerExcludeTags", 3, [this](ListDataElement& a) { return LayerTags(a, false); });
    AddCommand("LayerPointRange", 4, [this](ListDataElement& a) { return LayerPointRange(a); });
    AddCommand("LayerSetPointSize", 3,
               [this](ListDataElement& a) { return LayerInt(a, [](FontLayer& l, int n) { l.pointSize = n; }); });
    AddCommand("LayerSetImage", 3, [this](ListDataElement& a) { return LayerSetImage(a); });
    AddCommand("LayerSetDrawMode", 3, [this](ListDataElement& a) {
        return LayerInt(a, [this](FontLayer& l, int n) {
            // Any other mode is a type error, and the layer keeps its previous mode.
            if (n == 0 || n == 1)
                l.drawMode = n;
            else
                parameterTypeError = true;
        });
    });
    AddCommand("LayerSetColorMult", 3, [this](ListDataElement& a) { return LayerColor(a, &FontLayer::colorMult); });
    AddCommand("LayerSetColorAdd", 3, [this](ListDataElement& a) { return LayerColor(a, &FontLayer::colorAdd); });
    AddCommand("LayerSetAscent", 3,
               [this](ListDataElement& a) { return LayerInt(a, [](FontLayer& l, int n) { l.ascent = n; }); });
    AddCommand("LayerSetAscentPadding", 3,
               [this](ListDataElement& a) { return LayerInt(a, [](FontLayer& l, int n) { l.ascentPadding = n; }); });
    AddCommand("LayerSetLineSpacingOffset", 3, [this](ListDataElement& a) {
        return LayerInt(a, [](FontLayer& l, int n) { l.lineSpacingOffset = n; });
    });
    AddCommand("LayerSetOffset", 3, [this](ListDataElement& a) { return LayerSetOffset(a); });
    AddCommand("LayerSetCharWidths", 4, [this](ListDataElement& a) { return LayerSetCharInts(a, &CharData::width); });
    AddCommand("LayerSetSpacing", 3,
               [this](ListDataElement& a) { return LayerInt(a, [](FontLayer& l, int n) { l.spacing = n; }); });
    AddCommand("LayerSetImageMap", 4, [this](ListDataElement& a) { return LayerSetImageMap(a); });
    AddCommand("LayerSetCharOffsets", 4, [this](ListDataElement& a) { return LayerSetCharOffsets(a); });
    AddCommand("LayerSetKerningPairs", 4, [this](ListDataElement& a) { return LayerSetKerningPairs(a); });
    AddCommand("LayerSetBaseOrder", 3,
               [this](ListDataElement& a) { return LayerInt(a, [](FontLayer& l, int n) { l.baseOrder = n; }); });
    AddCommand("LayerSetCharOrders", 4, [this](ListDataElement& a) { return LayerSetCharInts(a, &CharData::order); });
}

FontData::~FontData() = default;

// A list argument is a silent type error, while an unknown name shows a message that fails the
// statement. Callers therefore just return true on failure and let ExecuteCommand pick the
// outcome.
bool FontData::GetLayer(const DataElement& arg, FontLayer*& out) {
    out = nullptr;
    if (arg.isList) {
        parameterTypeError = true;
        return false;
    }
    auto it = layerNames.find(DescriptorUpper(Single(arg).value));
    if (it == layerNames.end()) {
        ReportError("Undefined Layer");
        return false;
    }
    out = it->second;
    return true;
}

// Shared by the commands that set one integer on a layer; `set` chooses the field. It returns true
// even on failure, because errors travel through the flags or the message shown.
bool FontData::LayerInt(ListDataElement& args, const std::function<void(FontLayer&, int)>& set) {
    FontLayer* layer;
    if (!GetLayer(*args.elements[1], layer)) return true;
    int n;
    if (!GetInt(*args.elements[2], n)) {
        parameterTypeError = true;
        return true;
    }
    set(*layer, n);
    return true;
}

bool FontData::LayerColor(ListDataElement& args, Color FontLayer::*field) {
    FontLayer* layer;
    if (!GetLayer(*args.elements[1], layer)) return true;
    std::vector<double> v;
    if (!GetDoubleList(*args.elements[2], v) || v.size() != 4) {
        parameterTypeError = true;
        return true;
    }
    // Each channel is given from 0 to 1 and scaled to 0 to 255 by truncation, so 0.5 gives 127.
    auto channel = [](double d) { return int(d * 255); };
    layer->*field = Color(channel(v[0]), channel(v[1]), channel(v[2]), channel(v[3]));
    return true;
}

// Turns a silent failure of GetStringList into a type error. When a message was shown, the
// statement fails first anyway.
bool FontData::GlyphStrings(const DataElement& arg, std::vector<std::string>& out) {
    if (GetStringList(arg, out)) return true;
    parameterTypeError = true;
    return false;
}

bool FontData::SetCharMap(ListDataElement& args) {
    std::vector<std::string> from, to;
    if (!GlyphStrings(*args.elements[1], from) || !GlyphStrings(*args.elements[2], to)) return true;
    if (from.size() != to.size()) {
        sizeMismatchError = true;
        return true;
    }
    // Entries that are not single characters are flagged but skipped, so the valid pairs are still
    // applied. For example, from ('a', 'b') to ('A', 'B') maps a to A and b to B.
    for (size_t i = 0; i < from.size(); ++i) {
        if (from[i].size() != 1 || to[i].size() != 1) {
            parameterTypeError = true;
            continue;
        }
        charMap[Slot(from[i], 0)] = Slot(to[i], 0);
    }
    return true;
}

// The layer joins `layers` before the name is checked, so a duplicate is still kept. The pointer
// stored in `layerNames` stays valid as `layers` grows, because the vector moves unique_ptrs, not
// layers.
bool FontData::AddLayer(const std::string& name, std::unique_ptr<FontLayer> layer) {
    layer->fontData = this;
    layers.push_back(std::move(layer));
    const std::string key = DescriptorUpper(name);
    // A second layer under a used name is still drawn; the name keeps naming the first one.
    if (layerNames.count(key)) {
        ReportError("Layer Already Exists", false);
        return true;
    }
    layerNames[key] = layers.back().get();
    return true;
}

// CreateLayerFrom copy-constructs the new layer from the named source; AddLayer then points its
// fontData back at this font.
bool FontData::CreateLayer(ListDataElement& args, bool fromSource) {
    const DataElement& nameArg = *args.elements[1];
    if (nameArg.isList) {
        parameterTypeError = true;
        return true;
    }
    if (!fromSource) return AddLayer(Single(nameArg).value, std::make_unique<FontLayer>());
    FontLayer* source;
    if (!GetLayer(*args.elements[2], source)) return true;
    return AddLayer(Single(nameArg).value, std::make_unique<FontLayer>(*source));
}

bool FontData::LayerTags(ListDataElement& args, bool required) {
    FontLayer* layer;
    if (!GetLayer(*args.elements[1], layer)) return true;
    std::vector<std::string> tags;
    if (!GlyphStrings(*args.elements[2], tags)) return true;
    auto& target = required ? layer->requiredTags : layer->excludedTags;
    // Tags are stored in upper case and are added to those set before, so repeated commands
    // accumulate.
    for (const auto& tag : tags) target.push_back(DescriptorUpper(tag));
    return true;
}

bool FontData::LayerPointRange(ListDataElement& args) {
    FontLayer* layer;
    if (!GetLayer(*args.elements[1], layer)) return true;
    int lo, hi;
    if (!GetInt(*args.elements[2], lo) || !GetInt(*args.elements[3], hi)) {
        parameterTypeError = true;
        return true;
    }
    layer->minPointSize = lo;
    layer->maxPointSize = hi;
    return true;
}

// The file name is resolved relative to the descriptor file. A path already loaded reuses the
// cached image, so layers share one image, which `imageCache` owns while layers keep raw pointers.
bool FontData::LayerSetImage(ListDataElement& args) {
    FontLayer* layer;
    if (!GetLayer(*args.elements[1], layer)) return true;
    std::string file;
    if (!GetString(*args.elements[2], file)) {
        parameterTypeError = true;
        return true;
    }
    const std::string path = ResolveFontPath(sourceFile, file);
    auto cached = imageCache.find(path);
    if (cached != imageCache.end()) {
        layer->image = cached->second.get();
        return true;
    }
    // The installed loader takes precedence; without one, the font sheet loader is used.
    std::unique_ptr<Image> image = Loader() ? Loader()(path) : LoadFontSheet(path);
    if (!image) {
        ReportError("Failed to Load Image");
        return false;
    }
    layer->image = image.get();
    imageCache[path] = std::move(image);
    return true;
}

bool FontData::LayerSetOffset(ListDataElement& args) {
    FontLayer* layer;
    if (!GetLayer(*args.elements[1], layer)) return true;
    std::vector<int> v;
    if (!GetIntList(*args.elements[2], v) || v.size() != 2) {
        parameterTypeError = true;
        return true;
    }
    layer->offset = {v[0], v[1]};
    return true;
}

// Shared by LayerSetCharWidths and LayerSetCharOrders; `field` picks which integer of CharData is
// written.
bool FontData::LayerSetCharInts(ListDataElement& args, int CharData::*field) {
    FontLayer* layer;
    if (!GetLayer(*args.elements[1], layer)) return true;
    std::vector<std::string> chars;
    std::vector<int> values;
    if (!GlyphStrings(*args.elements[2], chars)) return true;
    if (!GetIntList(*args.elements[3], values)) {
        parameterTypeError = true;
        return true;
    }
    if (chars.size() != values.size()) {
        sizeMismatchError = true;
        return true;
    }
    for (size_t i = 0; i < chars.size(); ++i) {
        if (chars[i].size() != 1) {
            parameterTypeError = true;
            continue;
        }
        layer->chars[Slot(chars[i], 0)].*field = values[i];
    }
    return true;
}

// Needs LayerSetImage first, because each rectangle is checked against the image size. A rectangle
// out of bounds fails the statement, though characters before it in the list have already been
// written.
bool FontData::LayerSetImageMap(ListDataElement& args) {
    FontLayer* layer;
    if (!GetLayer(*args.elements[1], layer)) return true;
    std::vector<std::string> chars;
    ListDataElement rects;
    if (!GlyphStrings(*args.elements[2], chars)) return true;
    if (!GetValues(*args.elements[3], rects)) {
        parameterTypeError = true;
        return true;
    }
    if (chars.size() != rects.elements.size()) {
        sizeMismatchError = true;
        return true;
    }
    if (!layer->image) {
        ReportError("Layer image not set");
        return false;
    }
    for (size_t i = 0; i < chars.size(); ++i) {
        std::vector<int> r;
        if (chars[i].size() != 1 || !rects.elements[i]->isList || !GetIntList(*rects.elements[i], r) ||
            r.size() != 4) {
            parameterTypeError = true;
            continue;
        }
        // Compared in 64 bits so that huge widths cannot wrap past the check.
        if (r[0] < 0 || r[1] < 0 || int64_t(r[0]) + r[2] > layer->image->width ||
            int64_t(r[1]) + r[3] > layer->image->height || r[2] < 0 || r[3] < 0) {
            ReportError("Image rectangle out of bounds");
            return false;
        }
        layer->chars[Slot(chars[i], 0)].imageRect = Rect(r[0], r[1], r[2], r[3]);
    }
    // The layer height is the tallest rectangle among all characters, including those set by
    // earlier commands.
    int tallest = 0;
    for (const auto& c : layer->chars) tallest = std::max(tallest, c.imageRect.height);
    layer->height = tallest;
    return true;
}

bool FontData::LayerSetCharOffsets(ListDataElement& args) {
    FontLayer* layer;
    if (!GetLayer(*args.elements[1], layer)) return true;
    std::vector<std::string> chars;
    ListDataElement points;
    if (!GlyphStrings(*args.elements[2], chars)) return true;
    if (!GetValues(*args.elements[3], points)) {
        parameterTypeError = true;
        return true;
    }
    if (chars.size() != points.elements.size()) {
        sizeMismatchError = true;
        return true;
    }
    for (size_t i = 0; i < chars.size(); ++i) {
        std::vector<int> p;
        if (chars[i].size() != 1 || !points.elements[i]->isList || !GetIntList(*points.elements[i], p) ||
            p.size() != 2) {
            parameterTypeError = true;
            continue;
        }
        layer->chars[Slot(chars[i], 0)].offset = {p[0], p[1]};
    }
    return true;
}

// Each pair is a two-character string. The offset goes into the first character's table at the
// second character and is stored in 8 bits, so "AV" with -2 sets chars['A'].kerning['V'] to -2.
bool FontData::LayerSetKerningPairs(ListDataElement& args) {
    FontLayer* layer;
    if (!GetLayer(*args.elements[1], layer)) return true;
    std::vector<std::string> pairs;
    std::vector<int> offsets;
    if (!GlyphStrings(*args.elements[2], pairs)) return true;
    if (!GetIntList(*args.elements[3], offsets)) {
        parameterTypeError = true;
        return true;
    }
    if (pairs.size() != offsets.size()) {
        sizeMismatchError = true;
        return true;
    }
    for (size_t i = 0; i < pairs.size(); ++i) {
        if (pairs[i].size() != 2) {
            parameterTypeError = true;
            continue;
        }
        layer->chars[Slot(pairs[i], 0)].kerning[Slot(pairs[i], 1)] = int8_t(offsets[i]);
    }
    return true;
}

// Joins a name to the folder of the base file and normalises "." and "..". With base
// "fonts/ui/main.fnt" and name "../img/a.png", the result is "fonts/img/a.png". A ".." with
// nothing left to remove becomes a leading "../" on a relative path, and is dropped on an absolute
// one.
std::string ResolveFontPath(const std::string& baseFile, const std::string& name) {
    std::string n = name;
    std::replace(n.begin(), n.end(), '\\', '/');
    std::string base = baseFile;
    std::replace(base.begin(), base.end(), '\\', '/');
    // A name starting with '/' is taken as an absolute path and returned without normalising.
    if (!n.empty() && n[0] == '/') return n;
    auto slash = base.rfind('/');
    std::string folder = slash == std::string::npos ? "" : base.substr(0, slash);

    std::vector<std::string> parts;
    bool absolute = !folder.empty() && folder[0] == '/';
    int leadingUps = 0;
    auto push = [&](const std::string& seg) {
        if (seg.empty() || seg == ".") return;
        if (seg == "..") {
            if (!parts.empty())
                parts.pop_back();
            else if (!absolute)
                ++leadingUps;
            return;
        }
        parts.push_back(seg);
    };
    auto split = [&](const std::string& s) {
        size_t start = 0;
        // Using <= lets the loop see the segment after a trailing '/'; empty segments are then
        // ignored by push.
        while (start <= s.size()) {
            size_t end = s.find('/', start);
            if (end == std::string::npos) end = s.size();
            push(s.substr(start, end - start));
            start = end + 1;
        }
    };
    split(folder);
    split(n);
    std::string out = absolute ? "/" : "";
    for (int i = 0; i < leadingUps; ++i) out += "../";
    for (size_t i = 0; i < parts.size(); ++i) out += (i ? "/" : "") + parts[i];
    return out;
}

} // namespace Kalder
