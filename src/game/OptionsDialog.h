#pragma once
#include <memory>
#include <string>

#include "framework/CheckboxListener.h"
#include "framework/Dialog.h"
#include "framework/SliderListener.h"

namespace Kalder {

class Checkbox;
class DialogButton;
class Image;
class MemoryImage;
class GameAssets;
class OrrinApp;
class Slider;

// The two 36 x 37 pictures of a check box, cut from the "checked" strip (checked cell first).
struct CheckPictures {
    explicit CheckPictures(Image* strip);
    ~CheckPictures();
    std::unique_ptr<MemoryImage> checked, unchecked;
};

// "OPTIONS", over a paused board: music and effect volumes (applied while the sliders move), the
// Fullscreen and Show Hints boxes (applied by the application on DONE or Help), and buttons for the
// game-type help, the high scores, the credits and the game manual. The game has no web site: the
// wide button opens the manual from the data folder, unless the build names a site to visit.
class OptionsDialog : public Dialog, public SliderListener, public CheckboxListener {
public:
    enum : int { kHelpId = 0, kHighScoresId = 2, kVisitId = 3, kCreditsId = 4 };
    static constexpr const char* kManualFile = "manual.html";

    OptionsDialog(OrrinApp* app, const GameAssets& assets);
    ~OptionsDialog() override;

    using Widget::Resize;
    void Attached(WidgetManager* m) override;
    void Detached(WidgetManager* m) override;
    void SetColor(int index, const Color& c) override;
    void Resize(int x, int y, int w, int h) override;
    void Draw(Graphics& g) override;
    int GetPreferredHeight(int width) override;
    using Dialog::ButtonPress;
    void ButtonPress(int id) override;
    void ButtonDepress(int id) override;
    void SliderChanged(int id, double value) override;
    void CheckboxChecked(int id, bool checked) override;

    bool FullscreenChecked() const;
    bool HintsChecked() const;
    // What the wide button says and opens: "Game Manual" and the manual's file:// address, or
    // "Visit Web Site" and the distributor's site.
    static std::string VisitLabel();
    std::string VisitUrl() const;

    OrrinApp* app;
    const GameAssets& assets;

    CheckPictures pictures;
    std::unique_ptr<Slider> musicSlider, sfxSlider;
    std::unique_ptr<Checkbox> fullscreenBox, hintsBox;
    std::unique_ptr<DialogButton> helpButton, highScoresButton, visitButton, creditsButton;

private:
    template <class F>
    void ForEachControl(F f);
};

} // namespace Kalder
