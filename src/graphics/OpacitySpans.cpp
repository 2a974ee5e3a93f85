/*
 * Cuts one row of pixels into spans by alpha, demoting short runs to Blend before appending them.
 */
#include "graphics/OpacitySpans.h"

namespace Kalder {

void OpacitySpans::AddRow(const uint32_t* pixels, int width) {
    const size_t rowFirst = spans_.size();
    auto add = [&](Kind kind, int end) {
        // Neighbours of one kind join (short runs fold into Blend next to another Blend).
        if (spans_.size() > rowFirst && KindOf(spans_.back()) == kind)
            spans_.back() = Pack(end, kind);
        else
            spans_.push_back(Pack(end, kind));
    };
    auto classOf = [](uint32_t p) {
        const uint32_t a = p >> 24;
        return a == 0 ? Kind::Skip : a == 255 ? Kind::Copy : Kind::Blend;
    };
    for (int x = 0; x < width;) {
        const Kind raw = classOf(pixels[x]);
        int end = x + 1;
        while (end < width && classOf(pixels[end]) == raw) ++end;
        const int length = end - x;
        Kind kind = raw;
        // A transparent run at either row edge stays Skip however short; inside a row, 10
        // transparent pixels between opaque ones become Blend.
        if (raw == Kind::Skip && length < kMinSkip && x > 0 && end < width) kind = Kind::Blend;
        // Short opaque runs become Blend even at a row edge.
        if (raw == Kind::Copy && length < kMinCopy) kind = Kind::Blend;
        add(kind, end);
        x = end;
    }
}

} // namespace Kalder
