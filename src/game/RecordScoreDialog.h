#pragma once
#include <memory>
#include <string>

#include "framework/Dialog.h"
#include "framework/EditListener.h"

namespace Kalder {

class EditWidget;
class GameAssets;
class OrrinApp;

// "High Score": the place the score took and a field for the player's name, filled with the name
// typed last time. OK (2011) and Enter both go to the application, which records the name.
class RecordScoreDialog : public Dialog, public EditListener {
public:
    RecordScoreDialog(OrrinApp* app, const GameAssets& assets, const std::string& text);
    ~RecordScoreDialog() override;

    using Widget::Resize;
    void Attached(WidgetManager* m) override;
    void Detached(WidgetManager* m) override;
    void Resize(int x, int y, int w, int h) override;
    void Draw(Graphics& g) override;
    int GetPreferredHeight(int width) override;
    void EditWidgetText(int id, const std::string& text) override;

    std::string Name() const;

    OrrinApp* app;
    const GameAssets& assets;

    std::unique_ptr<EditWidget> nameField;
};

} // namespace Kalder
