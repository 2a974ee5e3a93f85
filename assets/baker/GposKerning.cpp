/*
 * Reads pair kerning directly from the raw bytes of an OpenType GPOS table. ReadGposPairKerning
 * finds every lookup that a 'kern' feature lists and walks its subtables, either plain pair
 * adjustments or ones reached through an extension. It hands each one to ReadPairSubtable, which
 * fills one shared map from (first glyph, second glyph) to the first glyph's x-advance adjustment
 * in font units. All reads go through Reader, so offsets that point past the end read as 0.
 */
#include "FontFace.h"

#include <bit>
#include <set>

namespace Kalder {

namespace {

// Big-endian reads that answer 0 past the end, so a damaged table yields no kerning, not a crash.
struct Reader {
    const std::vector<uint8_t>& d;
    // Answers 0 unless both bytes are inside the table.
    unsigned U16(size_t at) const { return at + 2 <= d.size() ? (d[at] << 8) | d[at + 1] : 0; }
    int S16(size_t at) const { return int16_t(U16(at)); }
    // Joins two 16-bit halves, high half first.
    size_t U32(size_t at) const { return (size_t(U16(at)) << 16) | U16(at + 2); }
};

// Lists the glyphs in a coverage table, in coverage-index order. Format 1 is a plain list; format
// 2 is records of start glyph, end glyph and start index, 6 bytes each. The 70000 cap bounds the
// output whatever the ranges say.
std::vector<unsigned> CoveredGlyphs(const Reader& r, size_t at) {
    std::vector<unsigned> out;
    unsigned format = r.U16(at);
    unsigned count = r.U16(at + 2);
    if (format == 1) {
        for (unsigned i = 0; i < count; ++i) out.push_back(r.U16(at + 4 + 2 * i));
    } else if (format == 2) {
        for (unsigned i = 0; i < count; ++i) {
            size_t rec = at + 4 + 6 * i;
            for (unsigned g = r.U16(rec); g <= r.U16(rec + 2) && out.size() < 70000; ++g) out.push_back(g);
        }
    }
    return out;
}

// Gives the class of one glyph under a class definition. Format 1 is a class array from a start
// glyph, format 2 is range records that each carry a class, and glyphs not listed are class 0.
unsigned ClassOf(const Reader& r, size_t at, unsigned glyph) {
    unsigned format = r.U16(at);
    if (format == 1) {
        unsigned start = r.U16(at + 2), count = r.U16(at + 4);
        if (glyph >= start && glyph < start + count) return r.U16(at + 6 + 2 * (glyph - start));
    } else if (format == 2) {
        unsigned count = r.U16(at + 2);
        for (unsigned i = 0; i < count; ++i) {
            size_t rec = at + 4 + 6 * i;
            if (glyph >= r.U16(rec) && glyph <= r.U16(rec + 2)) return r.U16(rec + 4);
        }
    }
    return 0;
}

// Glyphs that a class definition puts in each class (class 0 is "everything else" and left out).
std::map<unsigned, std::vector<unsigned>> ClassMembers(const Reader& r, size_t at) {
    std::map<unsigned, std::vector<unsigned>> out;
    unsigned format = r.U16(at);
    if (format == 1) {
        unsigned start = r.U16(at + 2), count = r.U16(at + 4);
        for (unsigned i = 0; i < count; ++i) out[r.U16(at + 6 + 2 * i)].push_back(start + i);
    } else if (format == 2) {
        unsigned count = r.U16(at + 2);
        for (unsigned i = 0; i < count; ++i) {
            size_t rec = at + 4 + 6 * i;
            for (unsigned g = r.U16(rec); g <= r.U16(rec + 2); ++g) out[r.U16(rec + 4)].push_back(g);
        }
    }
    // Class 0 is dropped here, so no pair is added for a second glyph that has no class.
    out.erase(0);
    return out;
}

void ReadPairSubtable(const Reader& r, size_t at, std::map<std::pair<unsigned, unsigned>, int>& pairs) {
    unsigned format = r.U16(at);
    size_t coverage = at + r.U16(at + 2);
    unsigned vf1 = r.U16(at + 4), vf2 = r.U16(at + 6);
    // A value record holds one 16-bit field for each set bit of its format, so format 0x5 (x
    // placement and x advance) is 4 bytes.
    size_t size1 = 2 * std::popcount(vf1), size2 = 2 * std::popcount(vf2);
    if (!(vf1 & 0x4)) return;  // no x-advance on the first glyph
    // The x advance's offset within the first record is 2 bytes for each x or y placement present,
    // so 2 for format 0x5.
    size_t xAdvance = 2 * std::popcount(vf1 & 0x3u);
    if (format == 1) {
        unsigned setCount = r.U16(at + 8);
        std::vector<unsigned> firsts = CoveredGlyphs(r, coverage);
        // Pair sets follow coverage order, so set i belongs to the i-th covered glyph.
        for (unsigned i = 0; i < setCount && i < firsts.size(); ++i) {
            size_t set = at + r.U16(at + 10 + 2 * i);
            unsigned count = r.U16(set);
            for (unsigned k = 0; k < count; ++k) {
                // Each pair record is the second glyph id followed by both value records.
                size_t rec = set + 2 + k * (2 + size1 + size2);
                // emplace keeps the first value stored for a pair, so an earlier subtable or
                // lookup wins over a later one.
                pairs.emplace(std::make_pair(firsts[i], r.U16(rec)), r.S16(rec + 2 + xAdvance));
            }
        }
    } else if (format == 2) {
        size_t classDef1 = at + r.U16(at + 8), classDef2 = at + r.U16(at + 10);
        unsigned class1Count = r.U16(at + 12), class2Count = r.U16(at + 14);
        auto seconds = ClassMembers(r, classDef2);
        for (unsigned first : CoveredGlyphs(r, coverage)) {
            unsigned c1 = ClassOf(r, classDef1, first);
            // Classes beyond the declared counts have no record and are skipped.
            if (c1 >= class1Count) continue;
            for (const auto& [c2, members] : seconds) {
                if (c2 >= class2Count) continue;
                // Records form a class1Count × class2Count grid after the 16-byte header, each
                // cell holding both value records.
                size_t rec = at + 16 + (size_t(c1) * class2Count + c2) * (size1 + size2);
                int value = r.S16(rec + xAdvance);
                // Zero entries are skipped so they don't fill the map with every class
                // combination.
                if (value == 0) continue;
                for (unsigned second : members) pairs.emplace(std::make_pair(first, second), value);
            }
        }
    }
}

}  // namespace

std::map<std::pair<unsigned, unsigned>, int> ReadGposPairKerning(const std::vector<uint8_t>& gpos) {
    std::map<std::pair<unsigned, unsigned>, int> pairs;
    Reader r{gpos};
    // The feature list offset is at byte 6 and the lookup list offset at byte 8, both measured
    // from the table start.
    size_t featureList = r.U16(6), lookupList = r.U16(8);
    std::set<unsigned> lookups;
    unsigned featureCount = r.U16(featureList);
    for (unsigned i = 0; i < featureCount; ++i) {
        size_t rec = featureList + 2 + 6 * i;
        // A feature record is a 4-byte tag followed by a 2-byte offset. Only 'kern' features add
        // lookups, and the set merges lookups that several features share.
        if (!(gpos.size() > rec + 4 && gpos[rec] == 'k' && gpos[rec + 1] == 'e' && gpos[rec + 2] == 'r' &&
              gpos[rec + 3] == 'n'))
            continue;
        size_t feature = featureList + r.U16(rec + 4);
        unsigned count = r.U16(feature + 2);
        for (unsigned k = 0; k < count; ++k) lookups.insert(r.U16(feature + 4 + 2 * k));
    }
    unsigned lookupCount = r.U16(lookupList);
    for (unsigned index : lookups) {
        if (index >= lookupCount) continue;
        size_t lookup = lookupList + r.U16(lookupList + 2 + 2 * index);
        unsigned type = r.U16(lookup);
        unsigned subCount = r.U16(lookup + 4);
        for (unsigned s = 0; s < subCount; ++s) {
            size_t sub = lookup + r.U16(lookup + 6 + 2 * s);
            // For an extension lookup (type 9) that wraps type 2, the 32-bit offset at byte 4
            // leads to the real pair subtable.
            if (type == 9 && r.U16(sub + 2) == 2) {
                ReadPairSubtable(r, sub + r.U32(sub + 4), pairs);
            } else if (type == 2) {
                ReadPairSubtable(r, sub, pairs);
            }
        }
    }
    return pairs;
}

}  // namespace Kalder
