/*
 * Builds the game-type selection screen from dialog buttons that the application makes and owns,
 * plus a description panel, and hands the buttons back to the application when the screen is
 * destroyed. Each Update checks every button for the pointer or shown key focus, stores the active
 * one in hoverIndex, and restarts the text fade from zero whenever that changes. Draw paints the
 * background, a grey Continue label where the missing button would be, and the six description
 * lines that hoverIndex selects at the current textAlpha.
 */
#include "game/IntroWidget.h"

#include <algorithm>

#include "fonts/ImageFont.h"
#include "framework/ButtonWidget.h"
#include "game/GameAssets.h"
#include "game/OrrinApp.h"
#include "graphics/Graphics.h"

namespace Kalder {

namespace {

// Row 0 is the prompt shown when nothing is hovered, and rows 1 to 5 follow hoverIndex's order; an
// empty string is a blank line that Draw uses to choose the vertical placement.
const std::array<std::array<const char*, 6>, 6> kDescriptions = {{
    {{"", "Please select", "a game type", "from the list", "to the left.", ""}},
    {{"Save the", "animals before", "the flood", "waters get too", "high in this", "action game!"}},
    {{"", "Rescue animals", "two by two in", "this turn-based", "puzzle mode!", ""}},
    {{"Swap animals", "to make rows", "of three or", "more in this", "bonus game!", ""}},
    {{"", "Click here", "to resume", "your game", "in progress.", ""}},
    {{"", "Click to quit", "Orrin's Dor", "and return", "to the desktop.", ""}},
}};

} // namespace

// There is no range check, so the index must be 0..5; Update only ever sets hoverIndex to 0 or to
// a button position plus one, which stays inside that range.
const std::array<const char*, 6>& IntroWidget::Description(int index) { return kDescriptions[size_t(index)]; }

IntroWidget::IntroWidget(OrrinApp* application, const GameAssets& assets) : app(application), assets(assets) {
    needsBackground = true;
    Image* back = assets.GetImage(Img::ButtonBack);
    // Every button uses the same image for its normal and over states, white for colour index 0
    // and the medium font; the rows are 54 pixels apart, starting at y 165.
    auto make = [&](int id, const char* label, int y) {
        ButtonWidget* b = app->AddDialogButton(id, Rect(100, y, 196, 47), back, back, nullptr);
        b->label = label;
        b->SetColor(0, Color(255, 255, 255));
        b->SetFont(assets.Font(FontId::Medium));
        return b;
    };
    actionButton = make(ButtonId::Action, "Action", 165);
    strategyButton = make(ButtonId::Strategy, "Strategy", 219);
    puzzleButton = make(ButtonId::Puzzle, "Puzzle", 273);
    // Without a saved game the Continue pointer stays null, leaving its 327 row to Draw's grey
    // label; Update and the destructor both skip the null.
    if (app->AnySavedGame()) continueButton = make(ButtonId::Continue, "Continue", 327);
    quitButton = make(ButtonId::Quit, "Quit", 381);
}

IntroWidget::~IntroWidget() {
    // The application made the buttons; each selection screen gives its own back.
    for (ButtonWidget* b : {actionButton, strategyButton, puzzleButton, continueButton, quitButton})
        if (b) app->ReleaseButton(b);
}

Widget* IntroWidget::FirstKeyFocus() { return actionButton; }

void IntroWidget::Update() {
    Widget::Update();
    if (textAlpha < 255) {
        // The text fades in over about 26 updates: 0, 10, ..., 250, then it is clamped to 255.
        textAlpha = std::min(textAlpha + 10, 255);
        MarkDirty();
    }
    bool hovered = false;
    const ButtonWidget* buttons[5] = {actionButton, strategyButton, puzzleButton, continueButton, quitButton};
    for (int i = 0; i < 5; ++i) {
        // Keyboard focus counts the same as the pointer, and the stored index is position plus one
        // so that 0 can mean none.
        if (!buttons[i] || !(buttons[i]->isOver || buttons[i]->keyFocusShown)) continue;
        hovered = true;
        if (hoverIndex != i + 1) {
            hoverIndex = i + 1;
            MarkDirty();
            textAlpha = 0;
        }
    }
    // When the pointer leaves every button, the prompt text returns and its fade starts over.
    if (!hovered && hoverIndex != 0) {
        hoverIndex = 0;
        MarkDirty();
        textAlpha = 0;
    }
}

void IntroWidget::Draw(Graphics& g) {
    g.DrawImage(assets.GetImage(Img::GameSelector), 0, 0);
    if (!continueButton) {
        g.DrawImageBox(Rect(100, 327, 196, 47), assets.GetImage(Img::ButtonBack));
        g.SetFont(assets.Font(FontId::Colorless));
        g.SetColor(Color(120, 120, 120, 200));
        int w = assets.Font(FontId::Colorless)->StringWidth("Continue");
        // The label is centred in the 196-wide box, and 365 is a baseline inside the box's
        // 327..374 rows.
        g.DrawString("Continue", 100 + (196 - w) / 2, 365);
    }
    const auto& lines = Description(hoverIndex);
    // Text that fills its first line but leaves the last empty starts at 225, so Puzzle runs from
    // 225 to 385; rows with an empty first line start at 205, so their first text lands at 245.
    int top = (lines[0][0] != '\0' && lines[5][0] == '\0') ? 225 : 205;
    int step = 40;
    // Six full lines 40 apart reach past the panel's inner border: close them up, centred.
    if (std::all_of(lines.begin(), lines.end(), [](const char* line) { return line[0] != '\0'; })) {
        // Only a row with all six lines filled, such as Action, takes this branch, giving lines at
        // 212, 248, ... 392.
        top = 212;
        step = 36;
    }
    g.SetFont(assets.Font(FontId::GaramondMed));
    g.SetColor(Color(0, 0, 0, textAlpha));
    // Empty lines are drawn too, at width 0, and each line is centred in a 279-wide column that
    // starts at x 336.
    for (int k = 0; k < 6; ++k) {
        int w = assets.Font(FontId::GaramondMed)->StringWidth(lines[k]);
        g.DrawString(lines[k], 336 + (279 - w) / 2, top + step * k);
    }
}

} // namespace Kalder
