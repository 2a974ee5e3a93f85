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

// Takes the pointer by reference so the caller's field is set to null. Deletion goes through
// DeferDelete rather than happening at once.
void OrrinApp::RemoveAndDefer(Widget*& widget) {
    if (!widget) return;
    GetWidgetManager()->RemoveWidget(widget);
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
    // The label is centered on the background; for example, a 100×40 back with a 60×20 label puts
    // the label at (20, 10).
    g.DrawImage(label, (back->GetWidth() - label->GetWidth()) / 2, (back->GetHeight() - label->GetHeight()) / 2);
    return image;
}

void OrrinApp::EnterMenus() {
    Image* back = assets_.GetImage(Img::ButtonBack);
    const int w = back->GetWidth(), h = back->GetHeight();
    // The corner buttons and their images are made only on the first call; later calls reuse them.
    // The same image serves as normal and hover, and there is none for pressed.
    if (!quitButton_) {
        quitButtonImage_ = ComposeCornerImage(Img::QuitText);
        quitButton_ = AddImageButton(ButtonId::CornerQuit, Rect(5, 431, w, h), quitButtonImage_, quitButtonImage_, nullptr);
    }
    if (!optionsButton_) {
        optionsButtonImage_ = ComposeCornerImage(Img::OptionsText);
        optionsButton_ = AddImageButton(ButtonId::CornerOptions, Rect(5, 390, w, h), optionsButtonImage_,
                                       optionsButtonImage_, nullptr);
    }
    ShowSelectionScreen(true);
}

void OrrinApp::ShowSelectionScreen(bool keepMusic) {
    // The board's save from the level summary asks for the menu too; not while the program closes.
    if (destroying_) return;
    // keepMusic false fades the game and game-over songs out and the menu song in; EnterMenus
    // passes true.
    if (!keepMusic && Music()) {
        Music()->FadeOut(Song::Main, true, 0.004);
        Music()->FadeOut(Song::GameOver, true, 0.004);
        Music()->FadeIn(Song::Menu, -1, 0.002, false);
    }
    // titleScreen_ and board_ are copied into Widget* locals because RemoveAndDefer needs a
    // Widget*&. The fields are then cleared by hand.
    Widget* title = titleScreen_;
    RemoveAndDefer(title);
    titleScreen_ = nullptr;
    RemoveAndDefer(gameOver_);
    RemoveAndDefer(summary_);
    Widget* b = board_;
    RemoveAndDefer(b);
    board_ = nullptr;
    CloseSelectionScreen();
    // A mode help dialog left open would otherwise stay over the menu.
    CloseDialog(DialogId::ModeHelp);

    selectionScreen_ = new IntroWidget(this, assets_);
    selectionScreen_->Resize(0, 0, 640, 480);
    GetWidgetManager()->AddWidget(selectionScreen_);
    GetWidgetManager()->SendToBack(selectionScreen_);
    GetWidgetManager()->SetFocus(selectionScreen_);
    // From the bottom: Options, Quit, the selection screen over both; a board later lies below them.
    if (quitButton_) GetWidgetManager()->SendToBack(quitButton_);
    if (optionsButton_) GetWidgetManager()->SendToBack(optionsButton_);
}

void OrrinApp::CloseSelectionScreen() {
    Widget* w = selectionScreen_;
    RemoveAndDefer(w);
    selectionScreen_ = nullptr;
}

void OrrinApp::StartGame(bool fromSave) {
    Widget* title = titleScreen_;
    RemoveAndDefer(title);
    titleScreen_ = nullptr;
    Widget* b = board_;
    RemoveAndDefer(b);
    board_ = nullptr;
    CloseSelectionScreen();

    // The session is reset before the Board is built from it.
    session.BeginGame();
    board_ = new Board(this, session, fromSave);
    board_->SetDrawer(renderer_.get());
    board_->Resize(0, 0, 640, 480);
    GetWidgetManager()->AddWidget(board_);
    // Sent to the back so the corner buttons and dialogs stay above the board.
    GetWidgetManager()->SendToBack(board_);
    GetWidgetManager()->SetFocus(board_);

    if (Music()) {
        Music()->StopMusic(Song::Menu);
        Music()->PlayMusic(Song::Main, 0, false);
    }
}

void OrrinApp::ShowLevelSummary() {
    // Only one summary exists at a time; a second call does nothing.
    if (summary_) return;
    summary_ = new NextLevelWidget(this, assets_);
    Image* frame = assets_.GetImage(Img::Frame);
    // The frame is placed 10 pixels up and left of the first cell's position.
    summary_->Resize(CellX(0) - 10, CellY(0) - 10, frame->GetWidth(), frame->GetHeight());
    GetWidgetManager()->AddWidget(summary_);
    GetWidgetManager()->SetFocus(summary_);
    // Everything is redrawn so the summary shows over the whole board at once.
    GetWidgetManager()->MarkAllDirty();
}

void OrrinApp::CloseLevelSummary() { RemoveAndDefer(summary_); }

void OrrinApp::ShowGameOver() {
    // Shown once per game. Unlike the summary, it does not take the focus.
    if (gameOver_) return;
    if (Music()) {
        Music()->FadeOut(Song::Main, true, 0.004);
        Music()->FadeIn(Song::GameOver, -1, 0.002, false);
    }
    gameOver_ = new HighScoreWidget(this, assets_);
    gameOver_->Resize(0, 0, 640, 480);
    GetWidgetManager()->AddWidget(gameOver_);
}

void OrrinApp::AppLostFocus() {
    KalderApp::AppLostFocus();
    // The board shows its paused look at once.
    if (board_) board_->MarkDirty();
}

// ---------------------------------------------------------------- buttons the application owns

ButtonWidget* OrrinApp::OwnButton(ButtonWidget* button, const Rect& rect, Image* normal, Image* over, Image* pressed) {
    button->Resize(rect);
    button->handCursor = true; // the hand shows while the pointer is over it
    button->buttonImage = normal;
    button->overImage = over;
    button->downImage = pressed;
    // Each owned button is recorded in ownedButtons_, which ReleaseButton relies on.
    button->insets = {-1, -1, -1, -1};
    GetWidgetManager()->AddWidget(button);
    ownedButtons_.push_back(button);
    return button;
}

ButtonWidget* OrrinApp::AddImageButton(int id, const Rect& rect, Image* normal, Image* over, Image* pressed) {
    return OwnButton(new ButtonWidget(id, this), rect, normal, over, pressed);
}

ButtonWidget* OrrinApp::AddDialogButton(int id, const Rect& rect, Image* normal, Image* over, Image* pressed) {
    // The DialogButton also receives the normal image in its constructor.
    return OwnButton(new DialogButton(normal, id, this), rect, normal, over, pressed);
}

void OrrinApp::ReleaseButton(ButtonWidget* button) {
    auto it = std::find(ownedButtons_.begin(), ownedButtons_.end(), button);
    // A button not in the list is ignored, so releasing it twice does nothing the second time.
    if (it == ownedButtons_.end()) return;
    ownedButtons_.erase(it);
    GetWidgetManager()->RemoveWidget(button);
    DeferDelete(button);
}

} // namespace Kalder
