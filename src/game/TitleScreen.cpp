/*
 * Shows the title art with a loading bar filled from the application's progress, and a play link
 * that starts hidden. Update reveals the link once progress reaches exactly 1 and the application
 * reports it has loaded. The link is owned here but registered with the widget manager on attach.
 * Pressing it plays a click, and releasing id 1 enters the menus.
 */
#include "game/TitleScreen.h"

#include "board/Samples.h"
#include "fonts/ImageFont.h"
#include "framework/HyperlinkWidget.h"
#include "framework/WidgetManager.h"
#include "game/GameAssets.h"
#include "game/OrrinApp.h"
#include "graphics/Graphics.h"

namespace Kalder {

namespace {
const char* const kPlayLabel = "CLICK HERE TO PLAY!";
}

TitleScreen::TitleScreen(OrrinApp* application, const GameAssets& assets) : app(application), assets(assets) {
    playLink = std::make_unique<HyperlinkWidget>(1, this);
    playLink->SetFont(assets.Font(FontId::Small));
    playLink->underlineSize = 0;
    playLink->color = Color(245, 205, 10);
    playLink->label = kPlayLabel;
    playLink->SetVisible(false);
}

TitleScreen::~TitleScreen() = default;

void TitleScreen::Attached(WidgetManager* m) {
    Widget::Attached(m);
    if (m) m->AddWidget(playLink.get());
}

void TitleScreen::Detached(WidgetManager* m) {
    Widget::Detached(m);
    if (m) m->RemoveWidget(playLink.get());
}

void TitleScreen::Resize(int nx, int ny, int w, int h) {
    Widget::Resize(nx, ny, w, h);
    int lw = assets.Font(FontId::Small)->StringWidth(kPlayLabel);
    // Centred horizontally on the label's own width, at a fixed y of 443.
    playLink->Resize((w - lw) / 2, 443, lw, 32);
}

void TitleScreen::Update() {
    Widget::Update();
    // Polls only every fourth update, and stops polling for good once the link shows.
    if (playShown || updateCount % 4 != 0) return;
    shownProgress = app->LoadingProgress();
    // Both conditions must hold: full progress alone leaves the link hidden, and the bar keeps
    // redrawing.
    if (shownProgress == 1.0 && app->Loaded()) {
        playLink->SetVisible(true);
        playShown = true;
    }
    MarkDirty();
}

void TitleScreen::Draw(Graphics& g) {
    g.DrawImage(assets.GetImage(Img::Title), 0, 0);
    Image* bar = assets.GetImage(Img::TitleBar);
    // Crops the bar image to the loaded fraction. Progress 0.5 on a 300-wide bar draws 150 pixels.
    g.DrawImage(bar, 153, 372, Rect(0, 0, int(bar->GetWidth() * shownProgress), bar->GetHeight()));
    g.DrawImage(assets.GetImage(Img::TallowLogo), 523, 362);
    g.DrawImage(assets.GetImage(Img::Sponsor1), 5, 425);

    g.SetFont(assets.Font(FontId::Small));
    g.SetColor(Color(255, 255, 255));
    g.DrawString("Version " + app->ProductVersion(), 22, 194);
    if (playLink->visible) {
        // A dark shadow above and left of the link, which draws its own text on top.
        int lw = assets.Font(FontId::Small)->StringWidth(kPlayLabel);
        g.SetColor(Color(0, 0, 0));
        // Nine black copies at offsets -2 to 0 in x and y, placed from a fixed width of 640 and y
        // of 472 rather than from the link's rectangle.
        for (int dx = -2; dx <= 0; ++dx)
            for (int dy = -2; dy <= 0; ++dy) g.DrawString(kPlayLabel, (640 - lw) / 2 + dx, 472 + dy);
    }
}

Widget* TitleScreen::FirstKeyFocus() { return playLink.get(); }

void TitleScreen::ButtonPress(int) { app->PlaySound(Sample::Click); }

void TitleScreen::ButtonDepress(int id) {
    if (id == 1) app->EnterMenus();
}

} // namespace Kalder
