/*
 * Draws the game-over screen and owns the high-score table for it. The constructor reads the
 * table, and the destructor writes it whether or not it changed. Update advances the fade, which
 * Draw uses as alpha, and triggers the single name request. ButtonDepress on the menu link either
 * offers that request first or returns to the selection screen.
 */
#include "game/HighScoreWidget.h"

#include <algorithm>

#include "board/Board.h"
#include "board/Samples.h"
#include "fonts/ImageFont.h"
#include "framework/Distribution.h"
#include "framework/HyperlinkWidget.h"
#include "framework/WidgetManager.h"
#include "game/BoardRenderer.h"
#include "game/GameAssets.h"
#include "game/HighScoreNameFit.h"
#include "game/OrrinApp.h"
#include "game/RankTable.h"
#include "graphics/Graphics.h"
#include "platform/System.h"

namespace Kalder {

HighScoreWidget::HighScoreWidget(OrrinApp* application, const GameAssets& assets) : app(application), assets(assets) {
    // The link reports to this widget under id 1, which is the only id ButtonDepress acts on.
    menuLink = std::make_unique<HyperlinkWidget>(1, this);
    menuLink->label = "Return to Main Menu";
    menuLink->SetFont(assets.Font(FontId::Medium));
    menuLink->color = Color(248, 122, 2);
    menuLink->overColor = Color(255, 255, 255);
    ReadTable();
}

HighScoreWidget::~HighScoreWidget() { WriteTable(); }

void HighScoreWidget::Attached(WidgetManager* m) {
    Widget::Attached(m);
    if (m) m->AddWidget(menuLink.get());
}

void HighScoreWidget::Detached(WidgetManager* m) {
    Widget::Detached(m);
    if (m) m->RemoveWidget(menuLink.get());
}

void HighScoreWidget::Resize(int nx, int ny, int w, int h) {
    Widget::Resize(nx, ny, w, h);
    // The link is 430 wide and centred on the widget's middle, but its y of 418 ignores ny.
    menuLink->Resize(nx + w / 2 - 215, 418, 430, 34);
}

std::string HighScoreWidget::TablePath() const { return app->Folders().PlayerFile(kFile); }

void HighScoreWidget::ReadTable() {
    const std::string path = TablePath();
    // Without a player's folder nothing is read, and the defaults from the table's constructor
    // stay.
    if (path.empty()) return;
    std::string problem;
    table.Read(path, &problem);
    if (!problem.empty()) app->ReportProblem(problem);
}

void HighScoreWidget::WriteTable() {
    const std::string path = TablePath();
    if (path.empty()) return;
    std::string problem;
    if (table.Write(path, &problem)) return;
    // The high-score dialog's table can be written while the application is being torn down:
    // report through the platform, and show the message only while the program runs.
    platform::DebugOutput("Failed to create high score file! " + problem + "\n");
    // While the application is closing, the debug output is the only report.
    if (app->Closing()) return;
    app->ShowFatalError("Failed to create high score file!\n" + problem + "\n" + Distribution::ReportRequest(""));
}

std::string HighScoreWidget::PlaceText(int place) {
    return "You got " + std::to_string(place) + OrdinalSuffix(place) + " place of all time!";
}

void HighScoreWidget::AskForName() {
    const int place = table.PlaceOf(app->session.score);
    // A score that does not enter the table raises no dialog.
    if (place > 0) app->ShowRecordScoreDialog(PlaceText(place));
}

int HighScoreWidget::RecordName(const std::string& name) {
    const int place = table.Insert(name, app->session.score);
    // Only an actual insertion asks for a redraw.
    if (place > 0) MarkDirty();
    return place;
}

void HighScoreWidget::Update() {
    Widget::Update();
    // The fade rises by 1 per update from 0, so the request comes on the 176th update, when the
    // fade is 175, and the fade stops at 255. askedName keeps the request to a single time.
    if (!askedName && fade >= 175) {
        askedName = true;
        AskForName();
    }
    if (fade < 255) {
        fade += 1;
        MarkDirty();
    }
}

void HighScoreWidget::Draw(Graphics& g) {
    // The fade doubles as the alpha for the texts and for the colorized dialog box, capped at 255.
    const int a = std::min(int(fade), 255);
    g.SetColorizeImages(true);
    g.SetColor(Color(89, 114, 179));
    g.FillRect(0, 0, width, height);

    g.SetColor(Color(255, 255, 255));
    // The board's fish and bubbles show behind the text only when the application has a board.
    if (app->GetBoard()) {
        app->Renderer().DrawFishes(g, app->GetBoard()->View().effects.fishes);
        app->Renderer().DrawBubbles(g, app->GetBoard()->View().effects.bubbles, app->GetBoard()->View().water.y);
    }

    g.SetFont(assets.Font(FontId::Medium));
    g.SetColor(Color(255, 191, 34, a));
    DrawCenteredLine(g, 39, "Your Score of");
    g.SetColor(Color(255, 255, 0, a));
    DrawCenteredLine(g, 72, std::to_string(app->session.score) + " POINTS");
    g.SetColor(Color(255, 191, 34, a));
    DrawCenteredLine(g, 114, "earns you the rank of");
    g.SetColor(Color(255, 255, 0, a));
    DrawCenteredLine(g, 149, RankTable::UpperTitle(RankTable::GameOverRank(app->session.score)));

    g.SetColor(Color(255, 255, 255, a));
    g.DrawImageBox(Rect((width - 415) / 2, 160, 415, 240), assets.GetImage(Img::Dialog));
    g.SetColorizeImages(false);

    g.SetColor(Color(255, 191, 34, a));
    DrawCenteredLine(g, 209, "HIGH SCORES");
    for (int i = 0; i < HighScoreTable::kEntries; ++i) {
        const auto& e = table.entries[size_t(i)];
        const int rowY = 247 + 30 * i;
        const std::string points = std::to_string(e.score);
        // Scores are right-aligned 150 pixels from the right edge. With width 800 and a score 60
        // pixels wide, scoreX is 590, and the name, drawn from x 150, may take 428 pixels.
        const int scoreX = width - assets.Font(FontId::Medium)->StringWidth(points) - 150;
        // A long name stops short of its score.
        g.SetFont(assets.Font(FontId::GaramondMed));
        g.SetColor(Color(0, 0, 0, a));
        g.DrawString(FitName(*assets.Font(FontId::GaramondMed), e.name, scoreX - 12 - 150), 150, rowY);
        g.SetFont(assets.Font(FontId::Medium));
        g.SetColor(Color(255, 255, 0, a));
        g.DrawString(points, scoreX, rowY);
    }
}

Widget* HighScoreWidget::FirstKeyFocus() { return menuLink.get(); }
Widget* HighScoreWidget::BackOutControl() { return menuLink.get(); }

void HighScoreWidget::ButtonPress(int) { app->PlaySound(Sample::Click); }

void HighScoreWidget::ButtonDepress(int id) {
    if (id != 1) return;
    // Leaving before the name was asked for: a record is offered first, and the player leaves
    // with the next click.
    if (!askedName) {
        askedName = true;
        // The place is checked here so that a score that does not enter the table leaves at once
        // on the first click.
        if (PlaceOf(app->session.score) > 0) {
            AskForName();
            return;
        }
    }
    app->ShowSelectionScreen(false);
}

} // namespace Kalder
