#pragma once
#include <memory>

#include "framework/ButtonListener.h"
#include "framework/Widget.h"

namespace Kalder {

class HyperlinkWidget;
class OrrinApp;

// A plain game-over screen over the flooded board: the final score and "Return to Main Menu". It
// stands in until the high-score screen with its table and name entry takes its place.
class PlainGameOver : public Widget, public ButtonListener {
public:
    explicit PlainGameOver(OrrinApp* app);
    ~PlainGameOver() override;

    void Attached(WidgetManager* m) override;
    void Detached(WidgetManager* m) override;
    using Widget::Resize;
    void Resize(int x, int y, int w, int h) override;
    void Draw(Graphics& g) override;
    void Update() override;
    using ButtonListener::ButtonPress;
    void ButtonPress(int id) override;
    void ButtonDepress(int id) override;

    OrrinApp* app;
    std::unique_ptr<HyperlinkWidget> menuLink;
    int alpha = 0;
};

} // namespace Kalder
