#pragma once
#include <memory>

#include "framework/ButtonListener.h"
#include "framework/Widget.h"

namespace Kalder {

class HyperlinkWidget;
class OrrinApp;

// A plain level summary over the board: "LEVEL UP", the score and the "START THE NEXT LEVEL" link.
// It keeps the summary's duties (the bonus for animals saved in rows or groups, the return from a
// bonus round, the next level) until the full summary panel with statistics and ranks replaces it.
class PlainLevelSummary : public Widget, public ButtonListener {
public:
    explicit PlainLevelSummary(OrrinApp* app);
    ~PlainLevelSummary() override;

    void Attached(WidgetManager* m) override;
    void Detached(WidgetManager* m) override;
    using Widget::Resize;
    void Resize(int x, int y, int w, int h) override;
    void Draw(Graphics& g) override;
    using ButtonListener::ButtonPress;
    void ButtonPress(int id) override;
    void ButtonDepress(int id) override;

    OrrinApp* app;
    std::unique_ptr<HyperlinkWidget> nextLink;
};

} // namespace Kalder
