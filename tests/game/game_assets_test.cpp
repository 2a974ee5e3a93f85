// The pictures and fonts the application loads at start, as the screens look them up.
#include <gtest/gtest.h>

#include "fonts/ImageFont.h"
#include "game/GameAssets.h"
#include "game/GameTestSupport.h"
#include "graphics/Image.h"

namespace Kalder {
namespace {

using test::StartGameApp;

TEST(GameAssets, EveryEntryButTheEmptyOneIsLoadedAndLookUpsOutsideGiveNothing) {
    auto app = StartGameApp();
    const GameAssets& assets = app->Assets();
    for (int i = 0; i < Img::Count; ++i) {
        Image* image = assets.GetImage(i);
        if (i == Img::Unused) {
            EXPECT_EQ(image, nullptr);
            continue;
        }
        ASSERT_NE(image, nullptr) << Img::Name(i);
        EXPECT_GT(image->GetWidth(), 0) << Img::Name(i);
        EXPECT_GT(image->GetHeight(), 0) << Img::Name(i);
    }
    for (int id = 0; id < FontId::Count; ++id) {
        ASSERT_NE(assets.Font(id), nullptr) << FontId::FileName(id);
        EXPECT_GT(assets.Font(id)->GetHeight(), 0) << FontId::FileName(id);
    }
    // The drawing code skips what is not there, so a bad id draws nothing instead of crashing.
    for (int outside : {-1, int(Img::Count)}) EXPECT_EQ(assets.GetImage(outside), nullptr) << outside;
    for (int outside : {-1, int(FontId::Count)}) EXPECT_EQ(assets.Font(outside), nullptr) << outside;
    EXPECT_STREQ(FontId::FileName(FontId::Count), "");
}

} // namespace
} // namespace Kalder
