/*
 * Builds the options dialog: four extra dialog buttons, two volume sliders and two check boxes,
 * all owned here and joined to or removed from the widget manager together with the dialog through
 * ForEachControl. Moving a slider changes the application's volume at once, while the check boxes
 * only hold their state until FullscreenChecked and HintsChecked are read. Releasing a button
 * opens mode help, the high scores, the manual or site, or the credits, after Dialog has handled
 * the id. The check box pictures come from CheckPictures; it is declared, and so built, before the
 * boxes that borrow its images.
 */
#include "game/OptionsDialog.h"

#include "board/Samples.h"
#include "fonts/ImageFont.h"
#include "framework/Checkbox.h"
#include "framework/DialogButton.h"
#include "framework/Distribution.h"
#include "framework/FileUrl.h"
#include "framework/Slider.h"
#include "framework/WidgetManager.h"
#include "game/CreditsDialog.h"
#include "game/GameAssets.h"
#include "game/GameButtons.h"
#include "game/OrrinApp.h"
#include "graphics/Graphics.h"
#include "graphics/MemoryImage.h"

namespace Kalder {

// The strip's left 36-pixel cell is copied as the checked picture, and drawing the strip 36 pixels
// to the left copies the next cell as the unchecked one.
CheckPictures::CheckPictures(Image* strip) : checked(std::make_unique<MemoryImage>()), unchecked(std::make_unique<MemoryImage>()) {
    checked->Create(36, 37);
    unchecked->Create(36, 37);
    Graphics(checked.get()).DrawImage(strip, 0, 0);
    Graphics(unchecked.get()).DrawImage(strip, -36, 0);
}

CheckPictures::~CheckPictures() = default;

OptionsDialog::OptionsDialog(OrrinApp* application, const GameAssets& assets)
    : Dialog(assets.GetImage(Img::Dialog), assets.GetImage(Img::DButton), DialogId::Options, true,
             "OPTIONS", "", "DONE", 3),
      app(application), assets(assets), pictures(assets.GetImage(Img::Checked)) {
    SetButtonFont(assets.Font(FontId::GaramondSmall));
    SetHeaderFont(assets.Font(FontId::Header));
    SetLinesFont(assets.Font(FontId::Small));
    helpButton = MakeDialogButton(assets, FontId::GaramondSmall, kHelpId, "Help", this);
    highScoresButton = MakeDialogButton(assets, FontId::GaramondSmall, kHighScoresId, "High Scores", this);
    visitButton = MakeDialogButton(assets, FontId::GaramondSmall, kVisitId, VisitLabel(), this);
    creditsButton = MakeDialogButton(assets, FontId::GaramondSmall, kCreditsId, "Credits", this);

    // Slider ids 0 and 1 are the ones SliderChanged matches; both sliders start from the
    // application's current volumes.
    musicSlider = std::make_unique<Slider>(assets.GetImage(Img::Slider), assets.GetImage(Img::SliderAnkh), 0, this);
    musicSlider->SetValue(app->GetMusicVolume());
    sfxSlider = std::make_unique<Slider>(assets.GetImage(Img::Slider), assets.GetImage(Img::SliderAnkh), 1, this);
    sfxSlider->SetValue(app->GetSfxVolume());

    fullscreenBox = std::make_unique<Checkbox>(pictures.unchecked.get(), pictures.checked.get(), 0, this);
    // The box shows fullscreen, so it starts as the opposite of the windowed flag.
    fullscreenBox->checked = !app->Windowed();
    hintsBox = std::make_unique<Checkbox>(pictures.unchecked.get(), pictures.checked.get(), 1, this);
    hintsBox->checked = app->showHints;
}

OptionsDialog::~OptionsDialog() = default;

template <class F>
void OptionsDialog::ForEachControl(F f) {
    for (Widget* w : std::initializer_list<Widget*>{helpButton.get(), highScoresButton.get(), visitButton.get(),
                                                    creditsButton.get(), musicSlider.get(), sfxSlider.get(),
                                                    fullscreenBox.get(), hintsBox.get()})
        f(w);
}

void OptionsDialog::Attached(WidgetManager* m) {
    Dialog::Attached(m);
    if (m) ForEachControl([m](Widget* w) { m->AddWidget(w); });
}

void OptionsDialog::Detached(WidgetManager* m) {
    Dialog::Detached(m);
    if (m) ForEachControl([m](Widget* w) { m->RemoveWidget(w); });
}

void OptionsDialog::SetColor(int index, const Color& c) {
    Dialog::SetColor(index, c);
    // Only colour index 3 is copied to the four extra buttons, as their colour index 0.
    if (index != 3) return;
    for (auto* b : {helpButton.get(), highScoresButton.get(), visitButton.get(), creditsButton.get()}) b->SetColor(0, c);
}

int OptionsDialog::GetPreferredHeight(int) { return 438; }

void OptionsDialog::Resize(int nx, int ny, int w, int h) {
    Dialog::Resize(nx, ny, w, h);
    const int left = contentInsets.left;
    // The buttons are laid out upward from the top of the yes button, or from the bottom inset
    // when there is none: visit 126 above that line, help 84 above, and high scores beside credits
    // 42 above.
    const int dy = yesButton ? yesButton->y : ny + h - contentInsets.bottom;
    const int e = w - left - contentInsets.right;
    // Two half-width buttons share a row with a 6-pixel gap: with e at 300, half is 147 and
    // credits starts at left + 153.
    const int half = (e - 6) / 2;
    visitButton->Resize(nx + left, dy - 126, e, 36);
    helpButton->Resize(nx + left, dy - 84, half, 36);
    highScoresButton->Resize(nx + left, dy - 42, half, 36);
    creditsButton->Resize(nx + left + half + 6, dy - 42, half, 36);
    musicSlider->Resize(nx + 152, ny + 78, w - 192, 32);
    sfxSlider->Resize(nx + 152, ny + 110, w - 192, 32);
    fullscreenBox->Resize(nx + 48, ny + 148, 36, 37);
    hintsBox->Resize(nx + 48, ny + 194, 36, 37);
}

void OptionsDialog::Draw(Graphics& g) {
    Dialog::Draw(g);
    g.SetFont(assets.Font(FontId::GaramondSmall));
    g.SetColor(Color(0, 0, 0));
    g.DrawString("Music", 48, 98);
    g.DrawString("Sound Fx", 48, 130);
    // Labels are drawn relative to the dialog, so subtracting x and y turns the box positions back
    // into dialog positions: the box at nx + 48 puts its label at 96, 12 pixels past the 36-wide
    // box, with its baseline 26 pixels down.
    g.DrawString("Fullscreen", 48 + fullscreenBox->x - x, 26 + fullscreenBox->y - y);
    g.DrawString("Show Hints", 48 + hintsBox->x - x, 26 + hintsBox->y - y);
}

std::string OptionsDialog::VisitLabel() { return Distribution::SiteUrl().empty() ? "Game Manual" : "Visit Web Site"; }

std::string OptionsDialog::VisitUrl() const {
    const std::string site = Distribution::SiteUrl();
    // Without a site, the manual is opened from the data folder as a file address.
    return site.empty() ? FileUrl(app->Folders().DataFile(kManualFile)) : site;
}

void OptionsDialog::ButtonPress(int id) {
    Dialog::ButtonPress(id);
    // The application clicks for the buttons passed on to it.
    if (!IsOwnButton(id)) app->PlaySound(Sample::Click);
}

void OptionsDialog::ButtonDepress(int id) {
    Dialog::ButtonDepress(id);
    switch (id) {
    // The four extra ids reach this switch only after Dialog::ButtonDepress has already seen them.
    case kHelpId: app->ShowModeHelp(app->session.gameType); break;
    case kHighScoresId: app->ShowHighScoreDialog(); break;
    case kVisitId: app->OpenWebPage(VisitUrl(), false); break;
    case kCreditsId: ShowCreditsDialog(app); break;
    default: break;
    }
}

void OptionsDialog::SliderChanged(int id, double value) {
    if (id == 0)
        app->SetMusicVolume(value);
    else if (id == 1)
        app->SetSfxVolume(value);
}

void OptionsDialog::CheckboxChecked(int id, bool checked) {
    // Turning fullscreen off where windowed mode is unavailable is refused: the message is shown
    // and the box is checked again and redrawn. Any other change waits until FullscreenChecked or
    // HintsChecked is read.
    if (id == 0 && !checked && app->WindowedUnavailable()) {
        app->ShowNoWindowedModeMessage();
        fullscreenBox->checked = true;
        fullscreenBox->MarkDirty();
    }
}

bool OptionsDialog::FullscreenChecked() const { return fullscreenBox->checked; }
bool OptionsDialog::HintsChecked() const { return hintsBox->checked; }

} // namespace Kalder
