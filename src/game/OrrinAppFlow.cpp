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
    widgetManager->RemoveWidget(widget);
    DeferDelete(widget);
    widget = nullptr;
}

MemoryImage* OrrinApp::ComposeCornerImage(int labelIndex) {
    Image* back = assets_.GetImage(Img::ButtonBack);
    Image* label = assets_.GetImage(labelIndex);
    auto* image = new MemoryImage();
    image->Create(back->GetWidth(), back->GetHeight());
    Graphics g(image);
    g.DrawImage(back, 0, 0);
    g.DrawImage(label, (back->GetWidth() - label->GetWidth()) / 2, (back->GetHeight() - label->GetHeight()) / 2);
    return image;
}

void OrrinApp::EnterMenus() {
    Image* back = assets_.GetImage(Img::ButtonBack);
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
    if (!keepMusic && musicInterface) {
        musicInterface->FadeOut(Song::Main, true, 0.004);
        musicInterface->FadeOut(Song::GameOver, true, 0.004);
        musicInterface->FadeIn(Song::Menu, -1, 0.002, false);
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

    selectionScreen = new IntroWidget(this, assets_);
    selectionScreen->Resize(0, 0, 640, 480);
    widgetManager->AddWidget(selectionScreen);
    widgetManager->SendToBack(selectionScreen);
    widgetManager->SetFocus(selectionScreen);
    // From the bottom: Options, Quit, the selection screen over both; a board later lies below them.
    if (quitButton) widgetManager->SendToBack(quitButton);
    if (optionsButton) widgetManager->SendToBack(optionsButton);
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
    widgetManager->AddWidget(board);
    widgetManager->SendToBack(board);
    widgetManager->SetFocus(board);
    gameStartTick = TickCount();

    if (musicInterface) {
        musicInterface->StopMusic(Song::Menu);
        musicInterface->PlayMusic(Song::Main, 0, false);
    }
}

void OrrinApp::ShowLevelSummary() {
    if (summaryWidget) return;
    summaryWidget = new NextLevelWidget(this, assets_);
    Image* frame = assets_.GetImage(Img::Frame);
    summaryWidget->Resize(CellX(0) - 10, CellY(0) - 10, frame->GetWidth(), frame->GetHeight());
    widgetManager->AddWidget(summaryWidget);
    widgetManager->SetFocus(summaryWidget);
    widgetManager->MarkAllDirty();
}

void OrrinApp::CloseLevelSummary() { RemoveAndDefer(summaryWidget); }

void OrrinApp::ShowGameOver() {
    if (gameOverWidget) return;
    if (musicInterface) {
        musicInterface->FadeOut(Song::Main, true, 0.004);
        musicInterface->FadeIn(Song::GameOver, -1, 0.002, false);
    }
    gameOverWidget = new HighScoreWidget(this, assets_);
    gameOverWidget->Resize(0, 0, 640, 480);
    widgetManager->AddWidget(gameOverWidget);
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
    widgetManager->AddWidget(button);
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
    widgetManager->RemoveWidget(button);
    DeferDelete(button);
}

} // namespace Kalder
