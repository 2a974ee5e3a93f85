/*
 * Checks that redrawing only the areas ChangedAreas reports reproduces a whole redraw exactly. A
 * scene is drawn through a Graphics into one DrawRecorder, then again with one change into a
 * second DrawRecorder. The two operation lists are compared against a bounds rectangle. The
 * screen, already holding the old frame, is redrawn clipped to each reported area, and its pixels
 * are compared with a full redraw of the new scene. A second test shows that extra areas are
 * clipped to the bounds, and that a change covering most of the picture returns no value.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

#include "graphics/DDImage.h"
#include "graphics/DDInterface.h"
#include "graphics/DrawRecorder.h"
#include "graphics/Graphics.h"

using namespace Kalder;

namespace {

// What a small opaque scene depends on.
struct Scene {
    // Defaults for the "before" frame; each case copies this and changes one field or one picture.
    int spriteX = 10, spriteY = 12;
    Color tint = Color::White;
    Rect stretchTo{70, 40, 30, 20};
    Color fill{0, 0, 128};
    int extraSprites = 0;
};

// Test pictures: a 120 x 90 background filling the whole screen, and a 16 x 16 sprite whose alpha
// varies from pixel to pixel.
struct Pictures {
    DDImage background, sprite;
    explicit Pictures(DDInterface* dd) : background(dd), sprite(dd) {
        std::vector<uint32_t> px(120 * 90);
        // Every pixel gets alpha 0xFF, so the background covers the whole screen opaquely; any
        // earlier screen content is painted over by the first operation of Draw.
        for (size_t i = 0; i < px.size(); ++i) px[i] = 0xFF000000u | uint32_t(i * 2654435761u >> 8);
        background.SetBits(px.data(), 120, 90);
        std::vector<uint32_t> sp(16 * 16);
        // Alpha is (x + y) * 8, from 0 to 240, so the sprite mixes fully transparent and
        // translucent pixels and each draw blends with what lies below.
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) sp[size_t(y * 16 + x)] = Color(40 * (x % 6), 200, 16 * y, (x + y) * 8).ToPixel();
        sprite.SetBits(sp.data(), 16, 16);
    }
};

// One frame in a fixed order: background, tinted sprite, stretched sprite, fill, then extraSprites
// more sprites at x 90, 70, 50 and so on, at y 60.
void Draw(Graphics& g, const Scene& s, Pictures& p) {
    g.DrawImage(&p.background, 0, 0);
    // The tint and colourise setting go on a copy, so the stretched sprite and the fill that
    // follow are drawn with g's own state.
    Graphics tinted = g;
    tinted.SetColor(s.tint);
    tinted.SetColorizeImages(s.tint != Color::White);
    tinted.DrawImage(&p.sprite, s.spriteX, s.spriteY);
    // Stretches the sprite's whole 16 x 16 source into stretchTo.
    g.DrawImage(&p.sprite, s.stretchTo, Rect(0, 0, 16, 16));
    g.SetColor(s.fill);
    g.FillRect(5, 70, 50, 8);
    for (int i = 0; i < s.extraSprites; ++i) g.DrawImage(&p.sprite, 90 - 20 * i, 60);
}

// Copies width * height pixels out of the screen, so frames can be compared by value.
std::vector<uint32_t> Pixels(DDImage* screen) {
    const uint32_t* bits = screen->GetBits();
    return std::vector<uint32_t>(bits, bits + size_t(screen->width) * size_t(screen->height));
}

} // namespace

// Redrawing only the changed areas of a frame gives exactly the bytes of a whole redraw, for
// moves, tints, stretches, fills, operations added or dropped, and a source picture redrawn in
// place; and nothing at all when nothing changed.
TEST(DrawRecorder, RedrawingTheChangedAreasGivesTheBytesOfAWholeRedraw) {
    // Each case changes either the scene or a picture after the first recording; changes says
    // whether any area should be reported.
    const struct {
        const char* what;
        std::function<void(Scene&, Pictures&)> change;
        bool changes;
    } cases[] = {
        {"nothing", [](Scene&, Pictures&) {}, false},
        {"a sprite moves", [](Scene& s, Pictures&) { s.spriteX += 23; }, true},
        {"a tint", [](Scene& s, Pictures&) { s.tint = Color(255, 0, 0, 128); }, true},
        {"a stretch moves and grows", [](Scene& s, Pictures&) { s.stretchTo = Rect(60, 35, 47, 31); }, true},
        {"a fill colour", [](Scene& s, Pictures&) { s.fill = Color(10, 200, 10, 100); }, true},
        {"operations added", [](Scene& s, Pictures&) { s.extraSprites = 3; }, true},
        {"a sprite repainted in place",
         [](Scene&, Pictures& p) {
             Graphics g(&p.sprite);
             g.SetColor(Color(0, 0, 0));
             g.FillRect(4, 4, 3, 3);
         },
         true},
    };
    for (const auto& c : cases) {
        // A new device and new pictures for each case, so a sprite repainted in one case cannot
        // leak into the next.
        DDInterface dd(120, 90);
        ASSERT_EQ(dd.Init(nullptr, true), RESULT_OK);
        DDImage* screen = dd.GetScreenImage();
        Pictures pictures(&dd);
        Scene before;
        // One extra sprite in the "before" frame, so "operations added" goes from one extra
        // operation to three.
        before.extraSprites = 1;

        DrawRecorder first(120, 90);
        Graphics rf(&first);
        Draw(rf, before, pictures);
        Graphics whole(screen);
        Draw(whole, before, pictures);

        // The screen holds the whole "before" frame at this point, which is what a partial redraw
        // starts from.
        Scene after = before;
        c.change(after, pictures);
        DrawRecorder second(120, 90);
        Graphics rs(&second);
        Draw(rs, after, pictures);
        // No extra areas and the full screen as bounds; an empty result means nothing has to be
        // redrawn.
        const auto parts = ChangedAreas(first.ops, second.ops, {}, Rect(0, 0, 120, 90));
        ASSERT_TRUE(parts.has_value()) << c.what;
        EXPECT_EQ(!parts->empty(), c.changes) << c.what;
        // The reported areas must not overlap one another.
        for (size_t i = 0; i < parts->size(); ++i)
            for (size_t j = i + 1; j < parts->size(); ++j) EXPECT_FALSE((*parts)[i].Intersects((*parts)[j])) << c.what;
        // Each area redraws the whole "after" scene, clipped to that area.
        for (const Rect& r : *parts) {
            Graphics g(screen);
            g.ClipRect(r);
            Draw(g, after, pictures);
        }
        const std::vector<uint32_t> partial = Pixels(screen);

        // The background covers the screen opaquely, so this full redraw gives the same pixels
        // whatever the screen held before.
        Graphics again(screen);
        Draw(again, after, pictures);
        EXPECT_EQ(partial, Pixels(screen)) << c.what;
    }
}

// Extra areas (the widgets drawn above) are part of the answer, and a change over most of the
// picture asks for a whole redraw instead.
TEST(DrawRecorder, ExtraAreasCountAndLargeChangesRedrawWhole) {
    DrawRecorder a(100, 100), b(100, 100);
    a.FillRect(Rect(0, 0, 100, 100), Color::Black, DRAWMODE_NORMAL);
    b.FillRect(Rect(0, 0, 100, 100), Color::Black, DRAWMODE_NORMAL);
    // Both fills are identical, so only the extra area is reported, clipped to the bounds: (90,
    // 90, 20, 20) becomes (90, 90, 10, 10).
    const auto same = ChangedAreas(a.ops, b.ops, {Rect(90, 90, 20, 20)}, Rect(0, 0, 100, 100));
    ASSERT_TRUE(same.has_value());
    EXPECT_EQ(*same, (std::vector<Rect>{Rect(90, 90, 10, 10)}));
    // Changing the colour of a fill that covers the whole bounds asks for a whole redraw, which
    // shows up as an empty optional.
    b.ops[0].color = Color::White;
    EXPECT_FALSE(ChangedAreas(a.ops, b.ops, {}, Rect(0, 0, 100, 100)).has_value());
}
