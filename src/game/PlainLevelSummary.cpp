/*
 * Shows the level-up panel over the board. Building it adds 5 points per bonus animal to the score
 * and plays the level-up voice. Its "next level" link is a child that joins and leaves the widget
 * manager along with this widget. Pressing the link ends any bonus round, starts the next level
 * and closes the summary.
 */
#include "game/PlainLevelSummary.h"

#include "board/Board.h"
#include "board/Samples.h"
#include "fonts/ImageFont.h"
#include "framework/HyperlinkWidget.h"
#include "framework/WidgetManager.h"
#include "game/OrrinApp.h"
#include "game/ScoreText.h"
#include "graphics/Graphics.h"

namespace Kalder {

namespace {
const char* const kNextLabel = "START THE NEXT LEVEL";
}

PlainLevelSummary::PlainLevelSummary(OrrinApp* application) : app(application) {
    // For example, 12 bonus animals add 60 points. The count is zeroed so the same animals are not
    // counted twice.
    app->score += 5 * app->bonusAnimals;
    app->bonusAnimals = 0;
    needsBackground = true;
    nextLink = std::make_unique<HyperlinkWidget>(0, this);
    nextLink->label = kNextLabel;
    nextLink->color = Color(255, 255, 0);
    nextLink->SetFont(app->fontSmall);
    nextLink->underlineSize = 0;
    app->PlaySound(Sample::LevelUpVoice);
}

PlainLevelSummary::~PlainLevelSummary() = default;

void PlainLevelSummary::Attached(WidgetManager* m) {
    Widget::Attached(m);
    if (m) m->AddWidget(nextLink.get());
}

void PlainLevelSummary::Detached(WidgetManager* m) {
    Widget::Detached(m);
    if (m) m->RemoveWidget(nextLink.get());
}

void PlainLevelSummary::Resize(int nx, int ny, int w, int h) {
    Widget::Resize(nx, ny, w, h);
    int lw = app->fontSmall->StringWidth(kNextLabel);
    // The link is as wide as its label plus 8, centered, and 55 pixels above the bottom edge.
    nextLink->Resize(nx + (w - lw) / 2, ny + h - 55, lw + 8, 29);
}

void PlainLevelSummary::Draw(Graphics& g) {
    g.DrawImage(app->GetImage(Img::Frame), 0, 0);
    g.DrawImageBox(Rect(0, 0, 472, 471), app->GetImage(Img::Dialog));
    g.SetFont(app->fontBig);
    int w = app->fontBig->StringWidth("LEVEL UP");
    g.SetColor(Color(50, 50, 50, 200));
    // The dark copy is drawn at offsets of 0 and 1 in x and y, leaving a shadow under the white
    // title.
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 2; ++j) g.DrawString("LEVEL UP", (width - w) / 2 + i, 60 + j);
    g.SetColor(Color(255, 255, 255));
    g.DrawString("LEVEL UP", (width - w) / 2, 60);
    Image* picture = app->GetImage(Img::HappyEnding);
    g.DrawImage(picture, (width - picture->GetWidth()) / 2, 80);
    g.SetFont(app->fontMedium);
    std::string points = FormatScore(app->score) + " POINTS";
    g.DrawString(points, (width - app->fontMedium->StringWidth(points)) / 2, 296);
}

void PlainLevelSummary::ButtonPress(int) { app->PlaySound(0); }

void PlainLevelSummary::ButtonDepress(int id) {
    if (id == 0) {
        if (app->bonusRound) {
            app->bonusRound = false;
            // Leaving a bonus round restores the game type that was saved in savedGameType.
            app->gameType = app->savedGameType;
        }
        if (app->board) app->board->StartLevel();
    }
    // The summary closes on any id, but only id 0 starts the next level.
    app->CloseLevelSummary();
}

} // namespace Kalder
