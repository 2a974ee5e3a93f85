#pragma once
#include <memory>
#include <string>
#include <utility>

#include "framework/ButtonListener.h"
#include "framework/Widget.h"

namespace Kalder {

class HyperlinkWidget;
class MemoryImage;
class GameAssets;
class OrrinApp;

// The level summary over the board after a won level: "LEVEL UP", the picture, the level's time and
// statistics, the rank title with the score of the next one, a tip, and "START THE NEXT LEVEL". It
// turns the animals saved in rows or groups into points when it is made, and renders its panel
// once into a cache.
class NextLevelWidget : public Widget, public ButtonListener {
public:
    NextLevelWidget(OrrinApp* app, const GameAssets& assets);
    ~NextLevelWidget() override;

    void Attached(WidgetManager* m) override;
    void Detached(WidgetManager* m) override;
    using Widget::Resize;
    void Resize(int x, int y, int w, int h) override;
    void Draw(Graphics& g) override;
    using ButtonListener::ButtonPress;
    void ButtonPress(int id) override;
    void ButtonDepress(int id) override;
    Widget* FirstKeyFocus() override;

    // "Time: 1:05"
    static std::string TimeText(int seconds);
    // The two statistics of the line beside the time.
    std::pair<std::string, std::string> StatisticTexts() const;
    // "Next Rank at 2500 points", or nothing once the last rank is reached.
    std::string NextRankText() const;
    // The two lines of tip i (0..3).
    static std::pair<const char*, const char*> Tip(int i);

    OrrinApp* app;
    const GameAssets& assets;

    std::unique_ptr<HyperlinkWidget> nextLink;
    bool afterBonusRound;
    int savedAnimals;
    int levelSeconds = 0;
    int tipIndex = 0;
    std::unique_ptr<MemoryImage> cache;

private:
    void RenderPanel(Graphics& g);
};

} // namespace Kalder
