/*
 * Offers three difficulty buttons inside a standard dialog that has a Cancel button. The
 * constructor makes the buttons. Attached and Detached add them to the widget manager and remove
 * them along with the dialog, and Resize stacks them in the content area. A depress is mapped
 * through DifficultyOf: a difficulty starts a new game of the chosen type, and any other id closes
 * the dialog and unpauses the board.
 */
#include "game/DifficultyDialog.h"

#include "fonts/ImageFont.h"
#include "framework/DialogButton.h"
#include "framework/WidgetManager.h"
#include "game/GameAssets.h"
#include "game/GameButtons.h"
#include "game/OrrinApp.h"

namespace Kalder {

DifficultyDialog::DifficultyDialog(OrrinApp* application, const GameAssets& assets)
    : Dialog(assets.GetImage(Img::Dialog), assets.GetImage(Img::DButton), DialogId::Difficulty, true,
             "DIFFICULTY", "", "Cancel", 3),
      app(application), assets(assets) {
    SetButtonFont(assets.Font(FontId::Small));
    SetHeaderFont(assets.Font(FontId::Header));
    SetLinesFont(assets.Font(FontId::Small));
    easyButton = MakeDialogButton(assets, FontId::Small, kEasyId, "Easy", this);
    mediumButton = MakeDialogButton(assets, FontId::Small, kMediumId, "Medium", this);
    hardButton = MakeDialogButton(assets, FontId::Small, kHardId, "Hard", this);
}

DifficultyDialog::~DifficultyDialog() = default;

void DifficultyDialog::Attached(WidgetManager* m) {
    Dialog::Attached(m);
    if (!m) return;
    for (auto* b : {easyButton.get(), mediumButton.get(), hardButton.get()}) m->AddWidget(b);
}

void DifficultyDialog::Detached(WidgetManager* m) {
    Dialog::Detached(m);
    if (!m) return;
    for (auto* b : {easyButton.get(), mediumButton.get(), hardButton.get()}) m->RemoveWidget(b);
}

int DifficultyDialog::GetPreferredHeight(int) { return 320; }

void DifficultyDialog::Resize(int nx, int ny, int w, int h) {
    Dialog::Resize(nx, ny, w, h);
    // Each button spans the width between the content insets; with w 400 and insets of 20 each, a
    // button is 360 wide. They sit 95, 140 and 185 below the top and are 40 high, which leaves 5
    // pixels between them.
    const int left = contentInsets.left, inner = w - left - contentInsets.right;
    easyButton->Resize(nx + left, ny + 95, inner, 40);
    mediumButton->Resize(nx + left, ny + 140, inner, 40);
    hardButton->Resize(nx + left, ny + 185, inner, 40);
}

int DifficultyDialog::DifficultyOf(int buttonId) {
    switch (buttonId) {
    case kEasyId: return 0;
    case kMediumId: return 4;
    case kHardId: return 8;
    default: return -1;
    }
}

void DifficultyDialog::ButtonDepress(int id) {
    const int difficulty = DifficultyOf(id);
    if (difficulty < 0) {
        // Cancel: the saved game stays, and a game in play goes on.
        app->CloseDialog(DialogId::Difficulty);
        app->SetBoardPaused(false);
        return;
    }
    // The new game is chosen in the session before StartGame is called, and the dialog is closed
    // only after that.
    app->session.ChooseNewGame(app->ChosenGameType(), difficulty, *app);
    app->StartGame(false);
    app->CloseDialog(DialogId::Difficulty);
}

} // namespace Kalder
