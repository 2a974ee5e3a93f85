/*
 * Runs the tutorial dialog: a looping pointer demo driven through demoState, two route diagrams,
 * and a checkbox that the application reads through DontShowChecked. Update moves pointerX and
 * pointerY and steps demoState from 0 up to 4 before looping back. Draw reads the same state to
 * choose which elephants look selected and when the trail appears, and paints the pointer last so
 * it lies on top. The checkbox is owned here and is added to and removed from the manager with the
 * dialog, and Resize keeps it a fixed distance above the dialog's bottom.
 */
#include "game/TutorialDialog.h"

#include "board/Samples.h"
#include "fonts/ImageFont.h"
#include "framework/Checkbox.h"
#include "framework/DialogButton.h"
#include "framework/KalderApp.h"
#include "framework/WidgetManager.h"
#include "game/GameAssets.h"
#include "game/GameIds.h"
#include "graphics/Graphics.h"
#include "graphics/MemoryImage.h"

namespace Kalder {

namespace {
// Animal sprites are kCell-square cells in the Animals sheet. The animal constants are columns,
// and kSelectedRow is the row of the selected look.
constexpr int kCell = 50;
constexpr int kElephant = 3, kFrog = 2, kCow = 4, kLion = 1;
constexpr int kSelectedRow = 6;
// The box sits in the free band between the route pictures and READY, which it would overlap at the
// bottom of the dialog.
constexpr int kBoxFromBottom = 124;
} // namespace

TutorialDialog::TutorialDialog(KalderApp* application, const GameAssets& assets)
    : Dialog(assets.GetImage(Img::Dialog), assets.GetImage(Img::DButton), DialogId::Tutorial, true, "",
             "", "READY", 3),
      app(application), assets(assets), pictures(assets.GetImage(Img::Checked)) {
    SetButtonFont(assets.Font(FontId::GaramondSmall));
    SetHeaderFont(assets.Font(FontId::Header));
    SetLinesFont(assets.Font(FontId::Small));
    dontShowBox = std::make_unique<Checkbox>(pictures.unchecked.get(), pictures.checked.get(), 0, this);
}

TutorialDialog::~TutorialDialog() = default;

Widget* TutorialDialog::FirstKeyFocus() { return yesButton.get(); }

void TutorialDialog::Attached(WidgetManager* m) {
    Dialog::Attached(m);
    if (m) m->AddWidget(dontShowBox.get());
}

void TutorialDialog::Detached(WidgetManager* m) {
    Dialog::Detached(m);
    if (m) m->RemoveWidget(dontShowBox.get());
}

int TutorialDialog::GetPreferredHeight(int) { return 438; }

void TutorialDialog::Resize(int nx, int ny, int w, int h) {
    Dialog::Resize(nx, ny, w, h);
    dontShowBox->Resize(nx + 48, ny + h - kBoxFromBottom, 36, 37);
}

void TutorialDialog::ButtonPress(int id) {
    Dialog::ButtonPress(id);
    // The application clicks for the buttons passed on to it.
    if (!IsOwnButton(id)) app->PlaySound(Sample::Click);
}

bool TutorialDialog::DontShowChecked() const { return dontShowBox->checked; }

// Starts a press: with pressing set, the next updates push the pointer down-right before it
// springs back.
void TutorialDialog::Click(int nextState) {
    app->PlaySound(Sample::Click);
    demoState = nextState;
    pressing = true;
}

void TutorialDialog::Update() {
    Widget::Update();
    // b is half the inner width, the width of one demo column. A width of 510 gives b = 250.
    const int b = (width - 10) / 2;
    switch (demoState) {
    case 0:
        // Walks right 2 per frame, and down 1 until y reaches 100, to the left elephant's centre.
        // With b = 250 the target x is (250 - 50) / 2 + 25 = 125.
        if (pointerX < (b - kCell) / 2 + 25) {
            pointerX += 2;
            if (pointerY < 100) pointerY += 1;
        } else {
            Click(1);
        }
        break;
    case 1:
    case 3:
        // While pressing, the pointer moves 1 down-right per frame until y passes 105. It then
        // moves back up-left until y drops below 101. After that, state 1 goes on to the walk
        // right, and state 3 to the finished state with the win sound.
        if (pressing) {
            if (pointerY > 105) {
                pressing = false;
            } else {
                pointerX += 1;
                pointerY += 1;
            }
        }
        if (!pressing) {
            if (pointerY >= 101) {
                pointerX -= 1;
                pointerY -= 1;
            } else if (demoState == 1) {
                demoState = 2;
            } else {
                demoState = 4;
                demoTimer = 0;
                app->PlaySound(Sample::Win(kElephant));
            }
        }
        break;
    case 2:
        // The target is the right elephant's centre. With b = 250 that is 250 + 100 + 25 = 375.
        if (pointerX < b + (b - kCell) / 2 + 25)
            pointerX += 2;
        else
            Click(3);
        break;
    // For state 4 and above, the pointer drifts 50 further right. After 300 updates it is reset
    // and the demo loops from state 0. Once the pointer stops moving, only the timer runs and no
    // redraw is requested.
    default: {
        const bool moving = pointerX < b + (b - kCell) / 2 + 75;
        if (moving) pointerX += 2;
        if (++demoTimer > 299) {
            pointerX = 20;
            pointerY = 78;
            demoState = 0;
        }
        if (moving) MarkDirty();
        return;
    }
    }
    MarkDirty();
}

void TutorialDialog::DrawAnimal(Graphics& g, int col, int row, int px, int py) const {
    g.DrawImage(assets.GetImage(Img::Animals), px, py, Rect(col * kCell, row * kCell, kCell, kCell));
}

void TutorialDialog::Draw(Graphics& g) {
    Dialog::Draw(g);
    const int b = (width - 10) / 2;
    g.SetFont(assets.Font(FontId::Header));
    g.SetColor(Color(255, 255, 255));
    DrawCenteredLine(g, 48, "HOW TO PLAY");

    ImageFont* tiny = assets.Font(FontId::GaramondTiny);
    g.SetFont(tiny);
    g.SetColor(Color(0, 0, 0));
    g.DrawString("Don't Show Me This Screen Again", 48 + dontShowBox->x - x, 26 + dontShowBox->y - y);
    DrawCenteredLine(g, 75, "Remove animals to the ark two by two!");

    const int leftX = (b - kCell) / 2, rightX = b + (b - kCell) / 2;
    // The left elephant looks selected from the first click on (state 1) and the right one from
    // the second (state 3). After the second click, three trail cells are drawn between them and
    // an arrow on the right elephant.
    DrawAnimal(g, kElephant, demoState > 0 ? kSelectedRow : 0, leftX, 90);
    if (demoState > 2) {
        DrawAnimal(g, kElephant, kSelectedRow, rightX, 90);
        for (int i = 0; i < 3; ++i) g.DrawImage(assets.GetImage(Img::TrailLR), leftX + kCell + kCell * i, 90);
        g.DrawImage(assets.GetImage(Img::TrailArrowRight), rightX, 90);
    } else {
        DrawAnimal(g, kElephant, 0, rightX, 90);
    }

    g.SetFont(tiny);
    g.SetColor(Color(0, 0, 0));
    // Centres each caption within its half: offset 0 for the left column, b for the right.
    auto at = [&](int offset, int lineY, const char* text) {
        g.DrawString(text, offset + (b - tiny->StringWidth(text)) / 2, lineY);
    };
    at(0, 160, "Click on an animal");
    at(0, 176, "to select it...");
    at(b, 160, "...then click on a");
    at(b, 176, "matching animal!");

    DrawRoutes(g, b);
    g.DrawImage(assets.GetImage(Img::Arrow), pointerX, pointerY);
}

// Draws two example boxes, each centred in its half. The left one shows a trail from the top
// elephant around to the lower one. The right one has red X marks drawn over the lion's cell and
// the frog's cell.
void TutorialDialog::DrawRoutes(Graphics& g, int b) const {
    Image* box = assets.GetImage(Img::TutorialBox);
    const int L = (b - box->GetWidth()) / 2;
    g.DrawImage(box, L, 192);
    DrawAnimal(g, kElephant, 0, L + 5, 197);
    DrawAnimal(g, kFrog, 0, L + 5, 247);
    DrawAnimal(g, kCow, 0, L + 55, 247);
    DrawAnimal(g, kElephant, 0, L + 105, 247);
    g.DrawImage(assets.GetImage(Img::TrailLR), L + 55, 197);
    g.DrawImage(assets.GetImage(Img::TrailLD), L + 105, 197);
    {
        // Colourising is switched on only in this block-scoped copy of g, for the corner overlay
        // alone.
        Graphics tinted(g);
        tinted.SetColorizeImages(true);
        tinted.SetColor(Color(50, 50, 185));
        tinted.DrawImage(assets.GetImage(Img::TrailLDOver), L + 105, 197);
    }
    g.DrawImage(assets.GetImage(Img::TrailArrowDown), L + 105, 247);

    const int R = b + (b - box->GetWidth()) / 2;
    g.DrawImage(box, R, 192);
    DrawAnimal(g, kElephant, 0, R + 5, 197);
    DrawAnimal(g, kLion, 0, R + 55, 197);
    DrawAnimal(g, kFrog, 0, R + 5, 247);
    DrawAnimal(g, kCow, 0, R + 55, 247);
    DrawAnimal(g, kElephant, 0, R + 105, 247);
    g.DrawImage(assets.GetImage(Img::TrailArrowRight), R + 55, 197);
    g.DrawImage(assets.GetImage(Img::TrailArrowDown), R + 5, 247);

    ImageFont* med = assets.Font(FontId::GaramondMed);
    Graphics red(g);
    red.SetFont(med);
    red.SetColor(Color(255, 0, 0));
    const int xw = med->StringWidth("X");
    // Each X is centred in its cell's width, using the width of the X measured in this font.
    red.DrawString("X", R + 55 + (kCell - xw) / 2, 232);
    red.DrawString("X", R + 5 + (kCell - xw) / 2, 287);
}

} // namespace Kalder
