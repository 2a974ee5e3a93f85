/*
 * Fades in a game-over layer with the final score and a link back to the menu. The link is a child
 * widget that joins the widget manager when this widget is attached and leaves it when detached,
 * and Resize keeps it centered. Update raises alpha by 5 per update until it reaches 255, and Draw
 * fades the backdrop and text with it. Clicking the link, id 0, shows the selection screen.
 */
#include "game/PlainGameOver.h"

#include <algorithm>

#include "fonts/ImageFont.h"
#include "framework/HyperlinkWidget.h"
#include "framework/WidgetManager.h"
#include "game/OrrinApp.h"
#include "game/ScoreText.h"
#include "graphics/Graphics.h"

namespace Kalder {

namespace {
const char* const kMenuLabel = "Return to Main Menu";
}

PlainGameOver::PlainGameOver(OrrinApp* application) : app(application) {
    translucent = true;
    menuLink = std::make_unique<HyperlinkWidget>(0, this);
    menuLink->label = kMenuLabel;
    menuLink->color = Color(248, 122, 2);
    menuLink->SetFont(app->fontMedium);
}

PlainGameOver::~PlainGameOver() = default;

void PlainGameOver::Attached(WidgetManager* m) {
    Widget::Attached(m);
    if (m) m->AddWidget(menuLink.get());
}

void PlainGameOver::Detached(WidgetManager* m) {
    Widget::Detached(m);
    if (m) m->RemoveWidget(menuLink.get());
}

void PlainGameOver::Resize(int nx, int ny, int w, int h) {
    Widget::Resize(nx, ny, w, h);
    // The 430-pixel link is centered horizontally, 400 pixels below the top.
    menuLink->Resize(nx + (w - 430) / 2, ny + 400, 430, 34);
}

void PlainGameOver::Update() {
    Widget::Update();
    if (alpha < 255) {
        // From 0 this takes 51 updates to reach full opacity.
        alpha = std::min(alpha + 5, 255);
        MarkDirty();
    }
}

void PlainGameOver::Draw(Graphics& g) {
    // The backdrop reaches only half opacity, 127, so the board stays visible underneath.
    g.SetColor(Color(0, 0, 0, alpha / 2));
    g.FillRect(0, 0, width, height);
    g.SetFont(app->fontBig);
    g.SetColor(Color(255, 255, 255, alpha));
    g.DrawString("GAME OVER", (width - app->fontBig->StringWidth("GAME OVER")) / 2, 180);
    g.SetFont(app->fontMedium);
    g.SetColor(Color(255, 255, 0, alpha));
    std::string points = FormatScore(app->score) + " POINTS";
    g.DrawString(points, (width - app->fontMedium->StringWidth(points)) / 2, 240);
}

void PlainGameOver::ButtonPress(int) { app->PlaySound(0); }

void PlainGameOver::ButtonDepress(int id) {
    if (id == 0) app->ShowSelectionScreen(false);
}

} // namespace Kalder
