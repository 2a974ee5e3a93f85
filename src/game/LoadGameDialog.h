#pragma once
#include <array>
#include <memory>

#include "framework/Dialog.h"
#include "framework/EditListener.h"

namespace Kalder {

class DialogButton;
class GameAssets;
class OrrinApp;

// "Choose a Saved Game:": one button for each game type whose save slot holds a file (Action,
// Strategy, Puzzle), stacked without gaps; the chosen one is continued.
class LoadGameDialog : public Dialog, public EditListener {
public:
    LoadGameDialog(OrrinApp* app, const GameAssets& assets);
    ~LoadGameDialog() override;

    using Widget::Resize;
    void Attached(WidgetManager* m) override;
    void Detached(WidgetManager* m) override;
    void Resize(int x, int y, int w, int h) override;
    int GetPreferredHeight(int width) override;
    void ButtonDepress(int id) override;

    OrrinApp* app;
    const GameAssets& assets;

    std::array<std::unique_ptr<DialogButton>, 3> slotButtons;
    int availableCount = 0;
};

} // namespace Kalder
