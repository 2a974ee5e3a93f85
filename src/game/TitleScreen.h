#pragma once
#include <memory>

#include "framework/ButtonListener.h"
#include "framework/Widget.h"

namespace Kalder {

class HyperlinkWidget;
class GameAssets;
class OrrinApp;

// The first screen: the title picture with a loading bar while the sounds load, then the
// "CLICK HERE TO PLAY!" link that leads to the menus. The link appears only once the loading has
// finished and the main loop has noticed it, so no game can start before every sound is in.
class TitleScreen : public Widget, public ButtonListener {
public:
    TitleScreen(OrrinApp* app, const GameAssets& assets);
    ~TitleScreen() override;

    void Attached(WidgetManager* m) override;
    void Detached(WidgetManager* m) override;
    using Widget::Resize;
    void Resize(int x, int y, int w, int h) override;
    void Draw(Graphics& g) override;
    void Update() override;
    using ButtonListener::ButtonPress;
    void ButtonPress(int id) override;
    void ButtonDepress(int id) override;
    // Enter and Space press the play link once it shows.
    Widget* FirstKeyFocus() override;

    OrrinApp* app;
    const GameAssets& assets;

    std::unique_ptr<HyperlinkWidget> playLink;
    double shownProgress = 0;
    bool playShown = false;
};

} // namespace Kalder
