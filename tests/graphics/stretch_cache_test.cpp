// Stretched cells kept across frames: each is what a fresh stretch gives, a changed source is never
// served from an older entry, and the cache stays within its size.
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <vector>

#include "graphics/Graphics.h"
#include "graphics/MemoryImage.h"
#include "graphics/StretchCache.h"

using namespace Kalder;

namespace {
// Artwork with transparent, opaque and partial pixels.
void Paint(MemoryImage& img, int w, int h, unsigned seed) {
    std::mt19937 rng(seed);
    std::vector<uint32_t> v(size_t(w) * size_t(h));
    for (auto& p : v) {
        p = rng();
        if (rng() % 3 == 0) p &= 0x00FFFFFF;
        if (rng() % 3 == 1) p |= 0xFF000000;
    }
    img.SetBits(v.data(), w, h);
}

std::vector<uint32_t> Pixels(MemoryImage& img) {
    const uint32_t* p = img.GetBits();
    return std::vector<uint32_t>(p, p + size_t(img.width) * size_t(img.height));
}

std::vector<uint32_t> FreshStretch(Image* src, const Rect& cell, int w, int h, bool fast) {
    MemoryImage out;
    out.Create(w, h);
    Graphics g(&out);
    g.SetFastStretch(fast);
    g.DrawImage(src, Rect(0, 0, w, h), cell);
    return Pixels(out);
}
} // namespace

TEST(StretchCache, EntriesAreFreshStretches) {
    MemoryImage sheet;
    Paint(sheet, 150, 100, 3);
    struct Case {
        Rect cell;
        int w, h;
        bool fast;
    };
    const Case cases[] = {
        {Rect(50, 50, 50, 50), 35, 35, true},  // shrunk, nearest pixel
        {Rect(0, 0, 50, 50), 49, 49, true},
        {Rect(100, 0, 50, 50), 50, 50, true},  // one to one
        {Rect(20, 10, 30, 40), 45, 60, true},  // enlarged
        {Rect(50, 50, 50, 50), 35, 35, false}, // filtered
        {Rect(10, 0, 7, 9), 20, 13, false},
    };
    StretchCache cache(8);
    for (const Case& c : cases) {
        MemoryImage* got = cache.Get(&sheet, c.cell, c.w, c.h, c.fast);
        ASSERT_NE(got, nullptr);
        EXPECT_EQ(Pixels(*got), FreshStretch(&sheet, c.cell, c.w, c.h, c.fast))
            << c.cell.x << "," << c.cell.y << " to " << c.w << "x" << c.h << (c.fast ? " fast" : " filtered");
    }
    EXPECT_EQ(cache.Get(&sheet, Rect(0, 0, 50, 50), 0, 35, true), nullptr);
}

TEST(StretchCache, KeepsAPictureUntilItsSourceChanges) {
    MemoryImage sheet;
    Paint(sheet, 100, 50, 5);
    StretchCache cache(4);
    MemoryImage* first = cache.Get(&sheet, Rect(50, 0, 50, 50), 40, 40, true);
    const uint64_t stamp = first->ContentStamp();
    // Asked again, the same picture comes back untouched: its display copy and spans stay too.
    EXPECT_EQ(cache.Get(&sheet, Rect(50, 0, 50, 50), 40, 40, true), first);
    EXPECT_EQ(first->ContentStamp(), stamp);

    // Every way of changing the source's pixels gives a new stamp, so the old stretch is not served.
    auto repaint = [&](MemoryImage& img) { Paint(img, 100, 50, 6); };
    auto writeBits = [&](MemoryImage& img) {
        img.GetBits()[75] = 0xFF00FF00u;
        img.BitsChanged();
    };
    auto fill = [&](MemoryImage& img) { img.FillRect(Rect(55, 0, 20, 20), Color(1, 2, 3), DRAWMODE_NORMAL); };
    for (const auto& change : {std::function<void(MemoryImage&)>(repaint), std::function<void(MemoryImage&)>(writeBits),
                               std::function<void(MemoryImage&)>(fill)}) {
        change(sheet);
        MemoryImage* again = cache.Get(&sheet, Rect(50, 0, 50, 50), 40, 40, true);
        EXPECT_EQ(Pixels(*again), FreshStretch(&sheet, Rect(50, 0, 50, 50), 40, 40, true));
        EXPECT_EQ(cache.Size(), 1u) << "the entries of the old pixels are dropped";
    }
}

TEST(StretchCache, StaysWithinItsCapacityDroppingTheLeastRecentlyUsed) {
    MemoryImage a, b;
    Paint(a, 60, 60, 7);
    Paint(b, 60, 60, 8);
    StretchCache cache(3);
    MemoryImage* kept = cache.Get(&a, Rect(0, 0, 50, 50), 40, 40, true);
    for (int size = 30; size < 40; ++size) {
        cache.Get(&b, Rect(0, 0, 50, 50), size, size, true);
        EXPECT_EQ(cache.Get(&a, Rect(0, 0, 50, 50), 40, 40, true), kept) << "used every time, so never dropped";
        EXPECT_LE(cache.Size(), 3u);
    }
    // Two pictures of one cell and size from two sources are told apart.
    EXPECT_NE(Pixels(*cache.Get(&b, Rect(0, 0, 50, 50), 40, 40, true)), Pixels(*kept));
    cache.Clear();
    EXPECT_EQ(cache.Size(), 0u);
}
