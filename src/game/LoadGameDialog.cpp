/*
 * Builds the saved-game chooser: three slot buttons, one per game type, all made up front, with
 * those whose save slot has no file hidden. The buttons join and leave the widget manager together
 * with the dialog, and Resize stacks only the visible ones 45 pixels apart from 75 below the top.
 * Pressing a slot sets the session's game type, closes the selection screen and starts the saved
 * game; every press, Cancel included, then closes the dialog.
 */
#include "game/LoadGameDialog.h"

#include "fonts/ImageFont.h"
#include "framework/DialogButton.h"
#include "framework/WidgetManager.h"
#include "game/GameAssets.h"
#include "game/GameButtons.h"
#include "game/OrrinApp.h"

namespace Kalder {

namespace {
constexpr const char* kLabels[3] = {"Action", "Strategy", "Puzzle"};
// This is indexed by button id, which is also the slot number passed to SavedGameExists.
constexpr int kTypes[3] = {GameType::Action, GameType::Strategy, GameType::Puzzle};
} // namespace

LoadGameDialog::LoadGameDialog(OrrinApp* application, const GameAssets& assets)
    : Dialog(assets.GetImage(Img::Dialog), assets.GetImage(Img::DButton), DialogId::LoadGame, true,
             "Choose a Saved Game:", "", "Cancel", 3),
      app(application), assets(assets) {
    SetButtonFont(assets.Font(FontId::Small));
    SetHeaderFont(assets.Font(FontId::Header));
    SetLinesFont(assets.Font(FontId::GaramondSmall));
    for (int i = 0; i < 3; ++i) {
        auto& b = slotButtons[size_t(i)];
        b = MakeDialogButton(assets, FontId::Small, i, kLabels[i], this);
        if (app->SavedGameExists(i))
            ++availableCount;
        else
            b->SetVisible(false);
    }
}

LoadGameDialog::~LoadGameDialog() = default;

void LoadGameDialog::Attached(WidgetManager* m) {
    Dialog::Attached(m);
    if (!m) return;
    for (auto& b : slotButtons) m->AddWidget(b.get());
}

void LoadGameDialog::Detached(WidgetManager* m) {
    Dialog::Detached(m);
    if (!m) return;
    for (auto& b : slotButtons) m->RemoveWidget(b.get());
}

// The height grows with the visible buttons only: two saves give 2 * 45 + 165 = 255.
int LoadGameDialog::GetPreferredHeight(int) { return availableCount * 45 + 165; }

void LoadGameDialog::Resize(int nx, int ny, int w, int h) {
    Dialog::Resize(nx, ny, w, h);
    const int left = contentInsets.left, inner = w - left - contentInsets.right;
    int rowY = ny + 75;
    for (auto& b : slotButtons) {
        // Hidden buttons take no row, so the remaining ones close up with no gaps.
        if (!b->visible) continue;
        b->Resize(nx + left, rowY, inner, 40);
        rowY += 45;
    }
}

void LoadGameDialog::ButtonDepress(int id) {
    // Any other id goes straight to closing the dialog without starting a game.
    if (id >= 0 && id < 3) {
        app->session.gameType = kTypes[id];
        app->CloseSelectionScreen();
        app->StartGame(true);
    }
    app->CloseDialog(DialogId::LoadGame);
}

} // namespace Kalder
