#pragma once
#include <memory>

#include "framework/Dialog.h"

namespace Kalder {

class HighScoreWidget;
class GameAssets;
class OrrinApp;

// The table of high scores, opened from the options. It borrows a HighScoreWidget (never shown) for
// the table, which reads the file now and writes it back, unchanged, when the dialog goes.
class HighScoreDialog : public Dialog {
public:
    HighScoreDialog(OrrinApp* app, const GameAssets& assets);
    ~HighScoreDialog() override;

    void Draw(Graphics& g) override;
    int GetPreferredHeight(int width) override;

    OrrinApp* app;
    const GameAssets& assets;

    std::unique_ptr<HighScoreWidget> scores;
};

} // namespace Kalder
