#pragma once
#include <memory>

#include "framework/Dialog.h"
#include "framework/EditListener.h"

namespace Kalder {

class DialogButton;
class GameAssets;
class OrrinApp;

// "DIFFICULTY": Easy, Medium or Hard for a new game of the chosen type. A choice replaces the saved
// game of that type and starts the game; Cancel keeps the saved game.
class DifficultyDialog : public Dialog, public EditListener {
public:
    enum : int { kEasyId = 60, kMediumId = 61, kHardId = 62 };

    DifficultyDialog(OrrinApp* app, const GameAssets& assets);
    ~DifficultyDialog() override;

    using Widget::Resize;
    void Attached(WidgetManager* m) override;
    void Detached(WidgetManager* m) override;
    void Resize(int x, int y, int w, int h) override;
    int GetPreferredHeight(int width) override;
    void ButtonDepress(int id) override;

    // The difficulty a button stands for: 0, 4 or 8; -1 for other ids.
    static int DifficultyOf(int buttonId);

    OrrinApp* app;
    const GameAssets& assets;

    std::unique_ptr<DialogButton> easyButton, mediumButton, hardButton;
};

} // namespace Kalder
