/*
 * Shows the high-score table inside a standard dialog with a DONE button. The table comes from a
 * HighScoreWidget that the dialog owns but never attaches. As a result, the file is read when the
 * dialog is built and written when the dialog is destroyed.
 */
#include "game/HighScoreDialog.h"

#include "fonts/ImageFont.h"
#include "game/GameAssets.h"
#include "game/HighScoreNameFit.h"
#include "game/HighScoreWidget.h"
#include "graphics/Graphics.h"

namespace Kalder {

HighScoreDialog::HighScoreDialog(OrrinApp* application, const GameAssets& assets)
    : Dialog(assets.GetImage(Img::Dialog), assets.GetImage(Img::DButton), DialogId::HighScores, true,
             "HIGH SCORES", "", "DONE", 3),
      app(application), assets(assets) {
    scores = std::make_unique<HighScoreWidget>(app, assets);
    SetButtonFont(assets.Font(FontId::Small));
    SetHeaderFont(assets.Font(FontId::Header));
    SetLinesFont(assets.Font(FontId::Small));
    contentInsets = {38, 38, 38, 38};
    SetColor(3, Color(255, 255, 255));
    SetColor(0, Color(255, 255, 255));
}

HighScoreDialog::~HighScoreDialog() = default;

int HighScoreDialog::GetPreferredHeight(int) { return 300; }

void HighScoreDialog::Draw(Graphics& g) {
    Dialog::Draw(g);
    for (int i = 0; i < HighScoreTable::kEntries; ++i) {
        const auto& e = scores->table.entries[size_t(i)];
        // Rows are 24 pixels apart starting at y 114, so the five rows end at 210. Each score is
        // right-aligned 50 pixels from the dialog's right edge, and the name, drawn from x 50, is
        // cut to end 10 pixels before the score.
        const int rowY = 114 + 24 * i;
        const std::string points = std::to_string(e.score);
        const int scoreX = width - assets.Font(FontId::Small)->StringWidth(points) - 50;
        g.SetFont(assets.Font(FontId::GaramondSmall));
        g.SetColor(Color(0, 0, 0));
        g.DrawString(FitName(*assets.Font(FontId::GaramondSmall), e.name, scoreX - 10 - 50), 50, rowY);
        g.SetFont(assets.Font(FontId::Small));
        g.SetColor(Color(255, 255, 255));
        g.DrawString(points, scoreX, rowY);
    }
}

} // namespace Kalder
