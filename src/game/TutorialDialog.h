#pragma once
#include <memory>

#include "framework/CheckboxListener.h"
#include "framework/Dialog.h"
#include "game/OptionsDialog.h"

namespace Kalder {

class Checkbox;
class GameAssets;
class KalderApp;

// "HOW TO PLAY", shown when an Action or Strategy game starts: a pointer that selects two matching
// elephants over and over, a clear and a blocked route, and "Don't Show Me This Screen Again".
// READY (2004) is handled by the application, which reads the box.
class TutorialDialog : public Dialog, public CheckboxListener {
public:
    TutorialDialog(KalderApp* app, const GameAssets& assets);
    ~TutorialDialog() override;

    using Widget::Resize;
    void Attached(WidgetManager* m) override;
    void Detached(WidgetManager* m) override;
    void Resize(int x, int y, int w, int h) override;
    void Update() override;
    void Draw(Graphics& g) override;
    int GetPreferredHeight(int width) override;
    using Dialog::ButtonPress;
    void ButtonPress(int id) override;
    // READY, not the box above it: Enter starts the game.
    Widget* FirstKeyFocus() override;

    bool DontShowChecked() const;

    KalderApp* app;
    const GameAssets& assets;

    CheckPictures pictures;
    std::unique_ptr<Checkbox> dontShowBox;
    int demoState = 0;
    int demoTimer = 0;
    int pointerX = 20, pointerY = 78;
    bool pressing = false;

private:
    void Click(int nextState);
    void DrawAnimal(Graphics& g, int col, int row, int x, int y) const;
    void DrawRoutes(Graphics& g, int b) const;
};

} // namespace Kalder
