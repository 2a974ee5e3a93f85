// The screens and the moves between them.
#include <algorithm>

#include "audio/MusicInterface.h"
#include "board/Board.h"
#include "framework/ButtonWidget.h"
#include "framework/DialogButton.h"
#include "framework/WidgetManager.h"
#include "game/BoardRenderer.h"
#include "game/IntroWidget.h"
#include "game/OrrinApp.h"
#include "game/HighScoreWidget.h"
#include "game/NextLevelWidget.h"
#include "game/TitleScreen.h"
#include "graphics/DDImage.h"
#include "graphics/Graphics.h"

namespace Kalder {

void OrrinApp::RemoveAndDefer(Widget*& widget) {
    if (!widget) return;
    GetWidgetManager()->RemoveWidget(widget);
    DeferDelete(widget);
    widget = nullptr;
}

MemoryImage* OrrinApp::ComposeCornerImage(int labelIndex) {
    Image* back = GetImage(Img::ButtonBack);
    Image* label = GetImage(labelIndex);
    auto* image = new MemoryImage();
    image->Create(back->GetWidth(), back->GetHeight());
    Graphics g(image);
    g.DrawImage(back, 0, 0);
    g.DrawImage(label, (back->GetWidth() - label->GetWidth()) / 2, (back->GetHeight() - label->GetHeight()) / 2);
    return image;
}

void OrrinApp::EnterMenus() {
    Image* back = GetImage(Img::ButtonBack);
    const int w = back->GetWidth(), h = back->GetHeight();
    if (!quitButton) {
        quitButtonImage = ComposeCornerImage(Img::QuitText);
        quitButton = AddImageButton(ButtonId::CornerQuit, Rect(5, 431, w, h), quitButtonImage, quitButtonImage, nullptr);
    }
    if (!optionsButton) {
        optionsButtonImage = ComposeCornerImage(Img::OptionsText);
        optionsButton = AddImageButton(ButtonId::CornerOptions, Rect(5, 390, w, h), optionsButtonImage,
                                       optionsButtonImage, nullptr);
    }
    ShowSelectionScreen(true);
}

void OrrinApp::ShowSelectionScreen(bool keepMusic) {
    // The board's save from the level summary asks for the menu too; not while the program closes.
    if (destroying_) return;
    if (!keepMusic && Music()) {
        Music()->FadeOut(Song::Main, true, 0.004);
        Music()->FadeOut(Song::GameOver, true, 0.004);
        Music()->FadeIn(Song::Menu, -1, 0.002, false);
    }
    Widget* title = titleScreen;
    RemoveAndDefer(title);
    titleScreen = nullptr;
    RemoveAndDefer(gameOverWidget);
    RemoveAndDefer(summaryWidget);
    Widget* b = board;
    RemoveAndDefer(b);
    board = nullptr;
    CloseSelectionScreen();
    CloseDialog(DialogId::ModeHelp);

    selectionScreen = new IntroWidget(this);
    selectionScreen->Resize(0, 0, 640, 480);
    GetWidgetManager()->AddWidget(selectionScreen);
    GetWidgetManager()->SendToBack(selectionScreen);
    GetWidgetManager()->SetFocus(selectionScreen);
    // From the bottom: Options, Quit, the selection screen over both; a board later lies below them.
    if (quitButton) GetWidgetManager()->SendToBack(quitButton);
    if (optionsButton) GetWidgetManager()->SendToBack(optionsButton);
}

void OrrinApp::CloseSelectionScreen() {
    Widget* w = selectionScreen;
    RemoveAndDefer(w);
    selectionScreen = nullptr;
}

void OrrinApp::StartGame(bool fromSave) {
    Widget* title = titleScreen;
    RemoveAndDefer(title);
    titleScreen = nullptr;
    Widget* b = board;
    RemoveAndDefer(b);
    board = nullptr;
    CloseSelectionScreen();

    session.BeginGame();
    board = new Board(this, session, fromSave);
    board->drawer = renderer_.get();
    board->Resize(0, 0, 640, 480);
    GetWidgetManager()->AddWidget(board);
    GetWidgetManager()->SendToBack(board);
    GetWidgetManager()->SetFocus(board);
    gameStartTick = TickCount();

    if (Music()) {
        Music()->StopMusic(Song::Menu);
        Music()->PlayMusic(Song::Main, 0, false);
    }
}

void OrrinApp::ShowLevelSummary() {
    if (summaryWidget) return;
    summaryWidget = new NextLevelWidget(this);
    Image* frame = GetImage(Img::Frame);
    summaryWidget->Resize(CellX(0) - 10, CellY(0) - 10, frame->GetWidth(), frame->GetHeight());
    GetWidgetManager()->AddWidget(summaryWidget);
    GetWidgetManager()->SetFocus(summaryWidget);
    GetWidgetManager()->MarkAllDirty();
}

void OrrinApp::CloseLevelSummary() { RemoveAndDefer(summaryWidget); }

void OrrinApp::ShowGameOver() {
    if (gameOverWidget) return;
    if (Music()) {
        Music()->FadeOut(Song::Main, true, 0.004);
        Music()->FadeIn(Song::GameOver, -1, 0.002, false);
    }
    gameOverWidget = new HighScoreWidget(this);
    gameOverWidget->Resize(0, 0, 640, 480);
    GetWidgetManager()->AddWidget(gameOverWidget);
}

void OrrinApp::AppLostFocus() {
    KalderApp::AppLostFocus();
    // The board shows its paused look at once.
    if (board) board->MarkDirty();
}

// ---------------------------------------------------------------- buttons the application owns

ButtonWidget* OrrinApp::OwnButton(ButtonWidget* button, const Rect& rect, Image* normal, Image* over, Image* pressed) {
    button->Resize(rect);
    button->SetHandCursor(true);
    button->buttonImage = normal;
    button->overImage = over;
    button->downImage = pressed;
    button->insets = {-1, -1, -1, -1};
    GetWidgetManager()->AddWidget(button);
    ownedButtons.push_back(button);
    return button;
}

ButtonWidget* OrrinApp::AddImageButton(int id, const Rect& rect, Image* normal, Image* over, Image* pressed) {
    return OwnButton(new ButtonWidget(id, this), rect, normal, over, pressed);
}

ButtonWidget* OrrinApp::AddDialogButton(int id, const Rect& rect, Image* normal, Image* over, Image* pressed) {
    return OwnButton(new DialogButton(normal, id, this), rect, normal, over, pressed);
}

void OrrinApp::ReleaseButton(ButtonWidget* button) {
    auto it = std::find(ownedButtons.begin(), ownedButtons.end(), button);
    if (it == ownedButtons.end()) return;
    ownedButtons.erase(it);
    GetWidgetManager()->RemoveWidget(button);
    DeferDelete(button);
}

} // namespace Kalder
