#pragma once
#include <memory>
#include <string>

#include "framework/ButtonListener.h"
#include "framework/Widget.h"
#include "game/HighScoreTable.h"

namespace Kalder {

class HyperlinkWidget;
class GameAssets;
class OrrinApp;

// The game-over screen over the flooded board: the final score, the rank it earns and the table of
// high scores, fading in. When the score enters the table it asks for a name once the fade reaches
// 175, or at once when the player leaves earlier. The table is read from "hiscores.dat" in the
// player's folder when the widget is made and written back when it goes (neither without a
// player's folder).
class HighScoreWidget : public Widget, public ButtonListener {
public:
    static constexpr const char* kFile = "hiscores.dat";

    HighScoreWidget(OrrinApp* app, const GameAssets& assets);
    ~HighScoreWidget() override;

    void Attached(WidgetManager* m) override;
    void Detached(WidgetManager* m) override;
    using Widget::Resize;
    void Resize(int x, int y, int w, int h) override;
    void Update() override;
    void Draw(Graphics& g) override;
    using ButtonListener::ButtonPress;
    void ButtonPress(int id) override;
    void ButtonDepress(int id) override;
    Widget* FirstKeyFocus() override;
    Widget* BackOutControl() override;

    // The place the application's score would take (0: none) and the name request for it.
    int PlaceOf(int score) const { return table.PlaceOf(score); }
    virtual void AskForName();
    // Inserts the application's score under name; the place, or 0 when nothing was recorded.
    virtual int RecordName(const std::string& name);
    void ReadTable();
    void WriteTable();
    // hiscores.dat in the player's folder; empty when there is none.
    std::string TablePath() const;

    // "You got 2nd place of all time!"
    static std::string PlaceText(int place);

    OrrinApp* app;
    const GameAssets& assets;

    std::unique_ptr<HyperlinkWidget> menuLink;
    HighScoreTable table;
    bool askedName = false;
    double fade = 0;
};

} // namespace Kalder
