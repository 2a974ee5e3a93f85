// Opacity spans: how a picture's rows are cut, walking them clipped, and that a picture never draws
// from spans of pixels it no longer holds.
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "graphics/DDImage.h"
#include "graphics/DDInterface.h"
#include "graphics/Graphics.h"
#include "graphics/MemoryImage.h"
#include "graphics/OpacitySpans.h"

using namespace Kalder;
using Kind = OpacitySpans::Kind;

namespace {
constexpr uint32_t kClear = 0x00123456, kSolid = 0xFF336699, kHalf = 0x80405060;

// A row written as runs, e.g. "3. 40# 2+": '.' transparent, '#' opaque, '+' partial alpha.
std::vector<uint32_t> Row(const std::string& runs) {
    std::vector<uint32_t> row;
    std::istringstream in(runs);
    int count;
    char c;
    while (in >> count >> c) row.insert(row.end(), size_t(count), c == '.' ? kClear : c == '#' ? kSolid : kHalf);
    return row;
}

// The spans of a one-row picture walked whole, written as their end columns with kind letters
// (S for Skip spans, filled in from the gaps between the others).
std::string Cut(const std::vector<uint32_t>& row, bool copyIsBlend = false) {
    const int w = int(row.size());
    const OpacitySpans spans = OpacitySpans::Find(w, 1, [&](int, uint32_t*) { return row.data(); });
    std::string out;
    int at = 0;
    spans.ForEach(0, 0, w, copyIsBlend, [&](Kind kind, int from, int to) {
        if (from > at) out += "S" + std::to_string(from) + " ";
        out += (kind == Kind::Copy ? "C" : "B") + std::to_string(to) + " ";
        at = to;
    });
    if (at < w) out += "S" + std::to_string(w) + " ";
    return out;
}
} // namespace

TEST(OpacitySpans, RowsAreCutByWhatDrawingThemTakes) {
    static_assert(OpacitySpans::kMinSkip == 32 && OpacitySpans::kMinCopy == 64, "the table is worked for these");
    const struct {
        const char* row;
        const char* spans;
    } cases[] = {
        {"20.", "S20 "},
        {"40#", "B40 "},
        {"70#", "C70 "},
        {"5+", "B5 "},
        // Transparent margins are skipped however narrow; a sprite's rows touch only what shows.
        {"1. 70# 2.", "S1 C71 S73 "},
        {"3. 4+ 3.", "S3 B7 S10 "},
        // Inside a row a transparent run is skipped from 32 pixels, an opaque one copied from 64.
        {"70# 32. 70#", "C70 S102 C172 "},
        {"70# 31. 70#", "C70 B101 C171 "},
        {"40. 64# 40.", "S40 C104 S144 "},
        {"40. 63# 40.", "S40 B103 S143 "},
        // Short runs fold into one Blend span with the partial pixels around them.
        {"4+ 10# 3. 63# 2+", "B82 "},
        {"4+ 1. 4+ 70# 1+ 32. 1+", "B9 C79 B80 S112 B113 "},
        {"2. 1+ 1. 1+ 1. 1+ 2.", "S2 B7 S9 "},
    };
    for (const auto& c : cases) EXPECT_EQ(Cut(Row(c.row)), c.spans) << c.row;
    // Tinted draws blend opaque pixels too: Copy spans join their Blend neighbours.
    EXPECT_EQ(Cut(Row("4+ 1. 4+ 70# 1+ 32. 1+"), true), "B80 S112 B113 ");
    EXPECT_EQ(Cut(Row("1. 70# 2."), true), "S1 B71 S73 ");
}

TEST(OpacitySpans, ClippedWalksCoverExactlyTheShownPixels) {
    // For column ranges of random rows: the walked pieces lie in the range, left to right and apart;
    // what they leave out is transparent; Copy pieces are opaque; with copyIsBlend no two pieces
    // touch (they would have been one call). Narrow rows are walked over every range; wide rows,
    // holding more spans than a short row's scan looks through, over random ranges.
    std::mt19937 rng(3);
    auto randomRow = [&](int w, uint32_t shortestRun, uint32_t longestRun) {
        std::vector<uint32_t> row;
        uint32_t pick = 0;
        while (int(row.size()) < w) {
            pick = (pick + 1 + rng() % 2) % 3; // never the class of the run before
            const uint32_t run = shortestRun + rng() % (longestRun - shortestRun + 1);
            const uint32_t p = pick == 0 ? kClear : pick == 1 ? kSolid : (rng() % 254 + 1) << 24;
            row.insert(row.end(), run, p);
        }
        row.resize(size_t(w));
        return row;
    };
    auto check = [](const std::vector<uint32_t>& row, const OpacitySpans& spans, int x0, int x1, bool copyIsBlend) {
        const int w = int(row.size());
        std::vector<int> covered(size_t(w), 0);
        int last = x0, pieces = 0;
        bool touching = false;
        spans.ForEach(1, x0, x1, copyIsBlend, [&](Kind kind, int from, int to) {
            ASSERT_LE(last, from);
            ASSERT_LT(from, to);
            ASSERT_LE(to, x1);
            if (pieces++ && from == last) touching = true;
            for (int x = from; x < to; ++x) {
                covered[size_t(x)] = 1;
                if (kind == Kind::Copy) {
                    ASSERT_EQ(row[size_t(x)] >> 24, 255u) << x;
                }
            }
            if (copyIsBlend) {
                ASSERT_EQ(kind, Kind::Blend);
            }
            last = to;
        });
        for (int x = x0; x < x1; ++x) {
            if (!covered[size_t(x)]) {
                ASSERT_EQ(row[size_t(x)] >> 24, 0u) << x << " in " << x0 << ".." << x1;
            }
        }
        if (copyIsBlend) {
            EXPECT_FALSE(touching) << x0 << ".." << x1;
        }
    };
    for (int trial = 0; trial < 40; ++trial) {
        const int w = 1 + int(rng() % 90);
        const std::vector<uint32_t> row = randomRow(w, 1, 40);
        const OpacitySpans spans = OpacitySpans::Find(w, 2, [&](int, uint32_t*) { return row.data(); });
        for (bool copyIsBlend : {false, true})
            for (int x0 = 0; x0 < w; ++x0)
                for (int x1 = x0 + 1; x1 <= w; ++x1) check(row, spans, x0, x1, copyIsBlend);
    }
    for (int trial = 0; trial < 4; ++trial) {
        const int w = 6000 + int(rng() % 1000);
        const std::vector<uint32_t> row = randomRow(w, 32, 140);
        const OpacitySpans spans = OpacitySpans::Find(w, 2, [&](int, uint32_t*) { return row.data(); });
        ASSERT_GT(spans.SpanCount() / 2, 64u);
        for (int k = 0; k < 400; ++k) {
            const int x0 = int(rng() % uint32_t(w)), x1 = x0 + 1 + int(rng() % uint32_t(w - x0));
            for (bool copyIsBlend : {false, true}) check(row, spans, x0, x1, copyIsBlend);
        }
    }
}

TEST(OpacitySpans, EveryWriterOfThePixelsDropsThem) {
    // A picture is drawn once (its spans found), changed by one writer, and drawn again: the screen
    // must show what a fresh picture of the changed pixels shows. The writers turn hidden pixels
    // into shown ones and back, which stale spans would skip or copy.
    const platform::PixelFormat xrgb{32, 0x00FF0000, 0x0000FF00, 0x000000FF, 0};
    DDInterface dd(64, 32);
    dd.SetOffscreenFormat(xrgb);
    ASSERT_EQ(dd.Init(nullptr, true), RESULT_OK);
    const int w = 48, h = 6;
    std::vector<uint32_t> start(size_t(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) start[size_t(y * w + x)] = x < 20 ? kClear : x < 40 ? kSolid : kHalf;
    MemoryImage stamp;
    std::vector<uint32_t> stampPixels(size_t(w) * h, 0xC0A0B0C0);
    stamp.SetBits(stampPixels.data(), w, h);

    const struct {
        const char* name;
        std::function<void(DDImage&)> write;
    } writers[] = {
        {"SetBits", [&](DDImage& p) { p.SetBits(stampPixels.data(), w, h); }},
        {"FillRect", [](DDImage& p) { p.FillRect(Rect(2, 1, 30, 3), Color(9, 8, 7, 255), DRAWMODE_NORMAL); }},
        {"ClearRect", [](DDImage& p) { p.ClearRect(Rect(22, 0, 30, 6)); }},
        {"Clear", [](DDImage& p) { p.Clear(); }},
        {"Blt onto it", [&](DDImage& p) { p.Blt(&stamp, 0, 0, Rect(0, 0, 30, 4), Color::White, DRAWMODE_NORMAL); }},
        {"additive Blt onto it", [&](DDImage& p) { p.Blt(&stamp, 0, 0, Rect(0, 0, 30, 4), Color::White, DRAWMODE_ADDITIVE); }},
        {"BltStretched onto it",
         [&](DDImage& p) { p.BltStretched(&stamp, Rect(0, 0, 30, 6), FRect(0, 0, 10, 2), Color::White, DRAWMODE_NORMAL, true); }},
        {"Create", [](DDImage& p) { p.Create(w, h); }},
        {"GetBits, then BitsChanged",
         [](DDImage& p) {
             uint32_t* bits = p.GetBits();
             for (int i = 0; i < w * h; i += 3) bits[i] = bits[i] ? 0u : kSolid;
             p.BitsChanged();
         }},
    };
    for (const auto& writer : writers) {
        auto draw = [&](DDImage& picture) {
            Graphics g(dd.GetScreenImage());
            g.SetColor(Color(200, 100, 50));
            g.FillRect(0, 0, 64, 32);
            g.DrawImage(&picture, 3, 2);
            g.SetColorizeImages(true);
            g.SetColor(Color(90, 200, 255, 190));
            g.DrawImage(&picture, 10, 12);
            const Surface& s = *dd.GetScreenImage()->GetSurface();
            return std::vector<uint8_t>(s.Pixels(), s.Pixels() + size_t(s.Pitch()) * size_t(s.Height()));
        };
        DDImage picture(&dd);
        picture.SetBits(start.data(), w, h);
        draw(picture);
        writer.write(picture);
        const uint32_t* now = picture.GetBits();
        ASSERT_NE(now, nullptr) << writer.name;
        std::vector<uint32_t> changed(now, now + size_t(w) * h);
        ASSERT_NE(changed, start) << writer.name << " changed nothing";
        DDImage fresh(&dd);
        fresh.SetBits(changed.data(), w, h);
        EXPECT_EQ(draw(picture), draw(fresh)) << writer.name;
    }
}
