/*
 * Builds the high-score dialog: a Dialog holding an EditWidget for the name, filled with the
 * application's last score name. The field is owned here but is added to the widget manager and
 * focused with the dialog, and removed with it. Resize places the field near the dialog's bottom,
 * and Draw frames it with a three-part box and a prompt. The field's text callback is passed to
 * the application as the dialog's Yes button, and the application can then read Name().
 */
#include "game/RecordScoreDialog.h"

#include "fonts/ImageFont.h"
#include "framework/EditWidget.h"
#include "framework/WidgetManager.h"
#include "game/GameAssets.h"
#include "game/OrrinApp.h"
#include "graphics/Graphics.h"

namespace Kalder {

RecordScoreDialog::RecordScoreDialog(OrrinApp* application, const GameAssets& assets, const std::string& text)
    : Dialog(assets.GetImage(Img::Dialog), assets.GetImage(Img::DButton), DialogId::RecordScore, true,
             "High Score", text, "", 2),
      app(application), assets(assets) {
    SetButtonFont(assets.Font(FontId::Small));
    SetHeaderFont(assets.Font(FontId::Header));
    SetLinesFont(assets.Font(FontId::Small));
    nameField = std::make_unique<EditWidget>(0, this);
    nameField->SetFont(assets.Font(FontId::Small));
    // Background and outline clear, the text near white on the dark field, a white selection. The
    // selected text stays black: white on the white selection would hide the name offered again.
    const int rows[5][4] = {{0, 0, 0, 0}, {0, 0, 0, 0}, {240, 240, 255, 255}, {255, 255, 255, 255}, {0, 0, 0, 255}};
    nameField->SetColors(rows, 5);
    nameField->maxChars = 120;
    nameField->SetText(app->LastScoreName());
}

RecordScoreDialog::~RecordScoreDialog() = default;

int RecordScoreDialog::GetPreferredHeight(int) { return 300; }

void RecordScoreDialog::Attached(WidgetManager* m) {
    Dialog::Attached(m);
    // With no manager there is nothing to add the field to or focus.
    if (!m) return;
    m->AddWidget(nameField.get());
    m->SetFocus(nameField.get());
}

void RecordScoreDialog::Detached(WidgetManager* m) {
    Dialog::Detached(m);
    if (m) m->RemoveWidget(nameField.get());
}

void RecordScoreDialog::Resize(int nx, int ny, int w, int h) {
    Dialog::Resize(nx, ny, w, h);
    // The field is inset 48 on each side and sits 120 above the dialog's bottom. A 400-wide dialog
    // gives a field 304 wide and 24 tall.
    nameField->Resize(nx + 48, ny + h - 120, w - 96, 24);
}

void RecordScoreDialog::Draw(Graphics& g) {
    Dialog::Draw(g);
    Image* box = assets.GetImage(Img::EditBox);
    // The frame is 4 pixels larger than the field on each side, in dialog-local coordinates.
    const Rect r(nameField->x - x - 4, nameField->y - y - 4, nameField->width + 8, nameField->height + 8);
    g.DrawImage(box, r.x, r.y, Rect(0, 0, 32, 32));
    {
        Graphics middle(g);
        middle.ClipRect(r.x + 32, r.y, r.width - 32, 32);
        // Middle tiles of 32 start after the left cap. For r.width 312 there are (312 - 33) / 32 =
        // 8 tiles, reaching 288, under the right cap drawn at 280.
        for (int i = 0; i < (r.width - 33) / 32; ++i)
            middle.DrawImage(box, r.x + 32 + 32 * i, r.y, Rect(32, 0, 32, 32));
    }
    // The right end last, so the tiled middle never covers it.
    g.DrawImage(box, r.x + r.width - 32, r.y, Rect(64, 0, 32, 32));

    g.SetFont(assets.Font(FontId::GaramondSmall));
    g.SetColor(Color(164, 44, 0));
    // The prompt's line is 19 above the field's top, in dialog-local coordinates.
    DrawCenteredLine(g, nameField->y - y - 19, "Enter Your Name:");
}

void RecordScoreDialog::EditWidgetText(int, const std::string&) { app->ButtonDepress(ButtonId::Yes(DialogId::RecordScore)); }

std::string RecordScoreDialog::Name() const { return nameField->text; }

} // namespace Kalder
