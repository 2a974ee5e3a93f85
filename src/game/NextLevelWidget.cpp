/*
 * Builds the level-up summary panel shown over the board after a won level. The constructor
 * captures everything the panel needs at that moment: whether a bonus round has just ended, the
 * saved-animal bonus collected from the session, the level's elapsed seconds from the board and a
 * random tip; it also plays the level-up voice. Draw renders the whole panel into a MemoryImage on
 * its first call and copies that cache afterwards, so later changes to the score or the board do
 * not show. Releasing the single link, id 0, advances the session to the next level before the
 * summary closes.
 */
#include "game/NextLevelWidget.h"

#include <cstdio>

#include "board/Board.h"
#include "board/Samples.h"
#include "fonts/ImageFont.h"
#include "framework/HyperlinkWidget.h"
#include "framework/Random.h"
#include "framework/WidgetManager.h"
#include "game/GameAssets.h"
#include "game/OrrinApp.h"
#include "game/RankTable.h"
#include "graphics/Graphics.h"
#include "graphics/MemoryImage.h"

namespace Kalder {

namespace {

const char* const kNextLabel = "START THE NEXT LEVEL";

// Each tip is two lines, drawn at y 361 and 386; tip 0 is the one that Strategy games never get.
constexpr const char* kTips[4][2] = {
    {"TIP: Action mode too fast? Try Strategy mode instead!",
     "This version of the game lets you take all the time you need."},
    {"TIP: For speed, try dragging links. Click and hold on an animal,",
     "then drag the cursor to your target and release the mouse button."},
    {"TIP: Get bonuses and lower the water level with combos.",
     "Save two or more sets of the same animal to score combos."},
    {"TIP: Scoring combos will cause the water level to drop!",
     "Get combos by clearing two or more sets of the same animal!"},
};

// snprintf cuts anything past 95 characters instead of writing past the buffer.
std::string Format(const char* pattern, int value) {
    char buffer[96];
    std::snprintf(buffer, sizeof buffer, pattern, value);
    return buffer;
}

} // namespace

NextLevelWidget::NextLevelWidget(OrrinApp* application, const GameAssets& assets)
    : app(application), assets(assets), afterBonusRound(application->session.bonusRound),
      savedAnimals(application->session.CollectSummaryBonus()) {
    needsBackground = true;

    nextLink = std::make_unique<HyperlinkWidget>(0, this);
    nextLink->label = kNextLabel;
    nextLink->color = Color(255, 255, 0);
    nextLink->SetFont(assets.Font(FontId::Small));
    nextLink->underlineSize = 0;

    // The tick difference is taken in unsigned 32-bit arithmetic before the conversion to int;
    // without a board the time stays 0.
    if (app->GetBoard())
        levelSeconds = int(app->Milliseconds() - uint32_t(app->GetBoard()->View().flow.levelStartTime)) / 1000;
    // Strategy gives all the time there is, so its players never hear that Action is too fast.
    tipIndex = app->session.gameType == GameType::Strategy ? Random(3) + 1 : Random(4);
    app->PlaySound(Sample::LevelUpVoice);
}

NextLevelWidget::~NextLevelWidget() = default;

void NextLevelWidget::Attached(WidgetManager* m) {
    Widget::Attached(m);
    if (m) m->AddWidget(nextLink.get());
}

void NextLevelWidget::Detached(WidgetManager* m) {
    Widget::Detached(m);
    if (m) m->RemoveWidget(nextLink.get());
}

void NextLevelWidget::Resize(int nx, int ny, int w, int h) {
    Widget::Resize(nx, ny, w, h);
    const int lw = assets.Font(FontId::Small)->StringWidth(kNextLabel);
    // The link is centred on the label's width, 55 pixels above the bottom edge, and made 8 pixels
    // wider than the label.
    nextLink->Resize(nx + (w - lw) / 2, ny + h - 55, lw + 8, 29);
}

std::string NextLevelWidget::TimeText(int seconds) {
    const int m = seconds / 60, s = seconds % 60;
    char buffer[48];
    // Seconds below 10 get a leading zero: 65 gives m 1, s 5, "Time: 1:05", and 600 gives "Time:
    // 10:00".
    std::snprintf(buffer, sizeof buffer, s > 9 ? "Time: %d:%d" : "Time: %d:0%d", m, s);
    return buffer;
}

std::pair<std::string, std::string> NextLevelWidget::StatisticTexts() const {
    // After a bonus round each saved animal is worth 5, so 7 animals show "Bonus: +35".
    if (afterBonusRound) return {Format("Animals Saved: %d", savedAnimals), Format("Bonus: +%d", 5 * savedAnimals)};
    // Without a board, both combo counts fall back to 0.
    const int combos = app->GetBoard() ? app->GetBoard()->View().combo.thisLevel : 0;
    const int best = app->GetBoard() ? app->GetBoard()->View().combo.best : 0;
    return {Format("# of Combos: %d", combos), Format("Best Combo: x%d", best)};
}

std::string NextLevelWidget::NextRankText() const {
    const int k = RankTable::SummaryRank(app->session.score);
    // This is empty when the rank table has no rank above the current score's; RenderPanel then
    // leaves out the line.
    if (!RankTable::HasNextRank(k, app->session.score)) return "";
    return Format("Next Rank at %d points", RankTable::Threshold(k));
}

std::pair<const char*, const char*> NextLevelWidget::Tip(int i) {
    // Masking with 3 maps any index into 0..3; 5, for example, gives tip 1.
    const auto& tip = kTips[i & 3];
    return {tip[0], tip[1]};
}

void NextLevelWidget::Draw(Graphics& g) {
    // The panel is rendered only once, at the widget's size at the first draw; a later Resize does
    // not rebuild the cache.
    if (!cache) {
        cache = std::make_unique<MemoryImage>();
        cache->Create(width, height);
        Graphics panel(cache.get());
        RenderPanel(panel);
    }
    g.DrawImage(cache.get(), 0, 0);
}

void NextLevelWidget::RenderPanel(Graphics& g) {
    g.DrawImage(assets.GetImage(Img::Frame), 0, 0);
    g.DrawImageBox(Rect(0, 0, 472, 471), assets.GetImage(Img::Dialog));

    g.SetFont(assets.Font(FontId::Big));
    const int c = (width - assets.Font(FontId::Big)->StringWidth("LEVEL UP")) / 2;
    g.SetColor(Color(50, 50, 50, 200));
    // Four passes, offset by 0 or 1 pixel in x and y, lay down a thick grey shadow under the white
    // title drawn after them.
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 2; ++j) g.DrawString("LEVEL UP", c + i, 60 + j);
    g.SetColor(Color(255, 255, 255));
    g.DrawString("LEVEL UP", c, 60);

    Image* picture = assets.GetImage(Img::HappyEnding);
    const int x0 = (width - picture->GetWidth()) / 2;
    g.DrawImage(picture, x0, 80);

    ImageFont* tiny = assets.Font(FontId::GaramondTiny);
    g.SetFont(tiny);
    g.SetColor(Color(117, 93, 67));
    const std::string time = TimeText(levelSeconds);
    g.DrawString(time, x0 + 10, 100);
    const auto [a, b] = StatisticTexts();
    // The time sits at the picture's left edge plus 10, the second statistic sits flush with its
    // right edge minus 10, and the first statistic is centred in the gap between them.
    const int bx = x0 + picture->GetWidth() - tiny->StringWidth(b) - 10;
    const int te = x0 + tiny->StringWidth(time) + 10;
    g.DrawString(a, te + (bx - te - tiny->StringWidth(a)) / 2, 100);
    g.DrawString(b, bx, 100);

    DrawCenteredLine(g, 260, "Your Rank:");
    const int k = RankTable::SummaryRank(app->session.score);
    const std::string next = NextRankText();
    if (!next.empty()) DrawCenteredLine(g, 324, next);

    g.SetColor(Color(255, 255, 255));
    g.SetFont(assets.Font(FontId::Medium));
    // The rank title goes between "Your Rank:" at 260 and the next-rank line at 324, in white and
    // the medium font, before the colour changes for the tip.
    DrawCenteredLine(g, 296, RankTable::Title(k));

    g.SetColor(Color(194, 159, 131));
    g.SetFont(tiny);
    const auto [line1, line2] = Tip(tipIndex);
    DrawCenteredLine(g, 361, line1);
    DrawCenteredLine(g, 386, line2);
}

Widget* NextLevelWidget::FirstKeyFocus() { return nextLink.get(); }

// A press only plays the click; the action waits for the release.
void NextLevelWidget::ButtonPress(int) { app->PlaySound(Sample::Click); }

void NextLevelWidget::ButtonDepress(int id) {
    // Any other id closes the summary without advancing the level.
    if (id == 0) app->session.AdvanceLevel(app->GetBoard());
    app->CloseLevelSummary();
}

} // namespace Kalder
