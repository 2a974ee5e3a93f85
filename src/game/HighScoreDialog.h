#pragma once
#include <memory>

#include "framework/Dialog.h"

namespace Kalder {

class HighScoreWidget;
class OrrinApp;

// The table of high scores, opened from the options. It borrows a HighScoreWidget (never shown) for
// the table, which reads the file now and writes it back, unchanged, when the dialog goes.
class HighScoreDialog : public Dialog {
public:
    explicit HighScoreDialog(OrrinApp* app);
    ~HighScoreDialog() override;

    void Draw(Graphics& g) override;
    int GetPreferredHeight(int width) override;

    OrrinApp* app;
    std::unique_ptr<HighScoreWidget> scores;
};

} // namespace Kalder
