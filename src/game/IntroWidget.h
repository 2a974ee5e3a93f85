#pragma once
#include <array>

#include "framework/Widget.h"

namespace Kalder {

class DialogButton;
class ButtonWidget;
class GameAssets;
class OrrinApp;

// The game-type selection screen: Action, Strategy, Puzzle, Continue (only with a saved game; a grey
// label stands in its place otherwise) and Quit, with a panel that fades in a description of the
// button under the pointer (or under the keyboard focus). The buttons belong to the application and
// report to it.
class IntroWidget : public Widget {
public:
    IntroWidget(OrrinApp* app, const GameAssets& assets);
    ~IntroWidget() override;

    void Draw(Graphics& g) override;
    void Update() override;
    Widget* FirstKeyFocus() override;

    // The six lines of the description for a hoverIndex (empty lines included).
    static const std::array<const char*, 6>& Description(int hoverIndex);

    OrrinApp* app;
    const GameAssets& assets;

    ButtonWidget* actionButton = nullptr;
    ButtonWidget* strategyButton = nullptr;
    ButtonWidget* puzzleButton = nullptr;
    ButtonWidget* continueButton = nullptr; // none without a saved game
    ButtonWidget* quitButton = nullptr;
    int hoverIndex = 0; // 0 none, 1 Action, 2 Strategy, 3 Puzzle, 4 Continue, 5 Quit
    int textAlpha = 255;
};

} // namespace Kalder
