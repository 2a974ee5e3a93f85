#include "game/HighScoreDialog.h"

#include "fonts/ImageFont.h"
#include "game/HighScoreNameFit.h"
#include "game/HighScoreWidget.h"
#include "game/OrrinApp.h"
#include "graphics/Graphics.h"

namespace Kalder {

HighScoreDialog::HighScoreDialog(OrrinApp* application)
    : Dialog(application->GetImage(Img::Dialog), application->GetImage(Img::DButton), DialogId::HighScores, true,
             "HIGH SCORES", "", "DONE", 3),
      app(application) {
    scores = std::make_unique<HighScoreWidget>(app);
    SetButtonFont(app->fontSmall);
    SetHeaderFont(app->fontMedium);
    SetLinesFont(app->fontSmall);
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
        const int rowY = 114 + 24 * i;
        const std::string points = std::to_string(e.score);
        const int scoreX = width - app->fontSmall->StringWidth(points) - 50;
        g.SetFont(app->fontGaramondSmall);
        g.SetColor(Color(0, 0, 0));
        g.DrawString(FitName(*app->fontGaramondSmall, e.name, scoreX - 10 - 50), 50, rowY);
        g.SetFont(app->fontSmall);
        g.SetColor(Color(255, 255, 255));
        g.DrawString(points, scoreX, rowY);
    }
}

} // namespace Kalder
