// The application's screen flow in-process: menus, new games, won and lost levels, quitting, and
// the dialogs it places.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "board/Board.h"
#include "fonts/ImageFont.h"
#include "framework/ButtonWidget.h"
#include "framework/HyperlinkWidget.h"
#include "graphics/Graphics.h"
#include "graphics/Image.h"
#include "graphics/MemoryImage.h"
#include "framework/Dialog.h"
#include "framework/WidgetManager.h"
#include "game/GameAssets.h"
#include "game/GameTestSupport.h"
#include "game/IntroWidget.h"
#include "game/TitleScreen.h"
#include "platform/FileSizeLimit.h"

namespace Kalder::test {
namespace {

// Writes a one-byte file at the slot's path so the slot reads as holding a save; the content is
// not a real saved game. On failure the ASSERT ends only this helper.
void WriteFakeSave(OrrinApp& app, int slot) {
    std::FILE* f = std::fopen(app.SavedGamePath(slot).c_str(), "wb");
    ASSERT_TRUE(f);
    std::fputs("x", f);
    std::fclose(f);
}

// Reads the whole file as bytes, so saves can be compared exactly.
std::string Bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// A new game of `typeButton` on the menu, run until the player can move.
Board* PlayNewGame(OrrinApp& app, int typeButton) {
    // Returns null when no board was made, or when play does not begin within 3000 updates.
    StartNewGame(app, typeButton);
    Board* board = app.GetBoard();
    if (board && !RunUntil(app, 3000, [&] { return Parts(*board).flow.state == BoardState::Playing; })) return nullptr;
    return board;
}

// The corner quit asks first, Yes confirms, and one update lets the switch to the menu happen.
void QuitToMenu(OrrinApp& app) {
    app.ButtonDepress(ButtonId::CornerQuit);
    app.ButtonDepress(ButtonId::Yes(DialogId::Quit));
    RunUpdates(app, 1);
}

// Clears every piece on the grid, which leads the level to be won.
void Empty(Board& b) {
    for (auto& column : Parts(b).grid)
        for (auto& p : column) p->kind = Kind::Empty;
}

TEST(AppFlow, TitleOffersPlayOnlyAfterLoadingThenLeadsToTheSelection) {
    auto app = StartGameApp();
    ASSERT_TRUE(app->GetTitleScreen());
    EXPECT_FALSE(app->GetTitleScreen()->playLink->visible);
    // Four updates finish loading, and only then does the play link appear.
    RunUpdates(*app, 4);
    EXPECT_TRUE(app->Loaded());
    EXPECT_TRUE(app->GetTitleScreen()->playLink->visible);
    EXPECT_DOUBLE_EQ(app->GetTitleScreen()->shownProgress, 1.0);

    app->GetTitleScreen()->ButtonDepress(1);
    RunUpdates(*app, 1);
    EXPECT_FALSE(app->GetTitleScreen());
    ASSERT_TRUE(app->SelectionScreen());
    EXPECT_FALSE(app->SelectionScreen()->continueButton) << "Continue offered without a saved game";
    ASSERT_TRUE(app->QuitButton() && app->OptionsButton());
    // From the bottom: Options, Quit, then the selection screen that covers them.
    const auto& list = app->GetWidgetManager()->Widgets();
    auto pos = [&](Widget* w) { return std::distance(list.begin(), std::find(list.begin(), list.end(), w)); };
    EXPECT_LT(pos(app->OptionsButton()), pos(app->QuitButton()));
    EXPECT_LT(pos(app->QuitButton()), pos(app->SelectionScreen()));
    EXPECT_EQ(app->QuitButton()->GetRect(), Rect(5, 431, app->Assets().GetImage(Img::ButtonBack)->GetWidth(),
                                               app->Assets().GetImage(Img::ButtonBack)->GetHeight()));
}

TEST(AppFlow, HoveringAButtonFadesInItsDescription) {
    auto app = StartGameApp();
    RunUpdates(*app, 4);
    app->EnterMenus();
    IntroWidget* intro = app->SelectionScreen();
    intro->strategyButton->isOver = true;
    RunUpdates(*app, 1);
    // Hovering the strategy button selects description 2, and its text starts fully transparent.
    EXPECT_EQ(intro->hoverIndex, 2);
    EXPECT_EQ(intro->textAlpha, 0);
    RunUpdates(*app, 26);
    // After 26 more updates the text has faded in to full alpha.
    EXPECT_EQ(intro->textAlpha, 255);
    intro->strategyButton->isOver = false;
    RunUpdates(*app, 1);
    EXPECT_EQ(intro->hoverIndex, 0);
    // Leaving the button clears the description and the fade at once, with no fade-out.
    EXPECT_EQ(intro->textAlpha, 0);
}

TEST(AppFlow, DescriptionsFitTheirPanelAndQuitSaysWhereItGoes) {
    auto app = StartGameApp();
    ImageFont& font = *app->Assets().Font(FontId::GaramondMed);
    for (int index = 0; index < 6; ++index) {
        std::string text;
        for (const char* line : IntroWidget::Description(index)) {
            // 279 is the widest line the panel allows in this font.
            EXPECT_LE(font.StringWidth(line), 279) << line;
            // Joins the non-empty lines with spaces, so the last description can be checked as one
            // sentence.
            if (*line) text += (text.empty() ? "" : " ") + std::string(line);
        }
        if (index == 5) {
            EXPECT_EQ(text, "Click to quit Orrin's Dor and return to the desktop.");
        }
    }

    // The ink of every description stays inside the panel's inner line (rows 184 to 407 of the
    // screen, columns 336 to 611): drawn against the same screen without the text.
    RunUpdates(*app, 4);
    app->EnterMenus();
    IntroWidget* intro = app->SelectionScreen();
    ASSERT_TRUE(intro);
    auto draw = [&](int index, int alpha) {
        auto image = std::make_unique<MemoryImage>();
        image->Create(640, 480);
        Graphics g(image.get());
        intro->hoverIndex = index;
        intro->textAlpha = alpha;
        // Draws the selection screen on its own into a fresh 640x480 image, with the chosen
        // description at the given alpha.
        intro->Draw(g);
        return image;
    };
    for (int index = 0; index < 6; ++index) {
        SCOPED_TRACE(index);
        auto bare = draw(index, 0);
        auto shown = draw(index, 255);
        // The bounding box of every pixel that differs between the drawing without text and the
        // drawing with it is where the text's ink lies.
        int top = 480, bottom = -1, left = 640, right = -1;
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 640; ++x)
                if (bare->GetBits()[y * 640 + x] != shown->GetBits()[y * 640 + x]) {
                    top = std::min(top, y), bottom = std::max(bottom, y);
                    left = std::min(left, x), right = std::max(right, x);
                }
        ASSERT_GE(bottom, 0) << "no text drawn";
        EXPECT_GE(top, 184);
        EXPECT_LE(bottom, 407);
        EXPECT_GE(left, 336);
        EXPECT_LE(right, 611);
    }
}

TEST(AppFlow, OnlyTheSlotOfThePickedTypeAsksBeforeANewGame) {
    auto app = StartGameApp();
    RunUpdates(*app, 4);
    app->EnterMenus();
    // Slot 1 belongs to Strategy, so only that type asks before a new game overwrites it.
    WriteFakeSave(*app, 1); // a Strategy game
    app->ButtonDepress(ButtonId::Strategy);
    Dialog* confirm = app->FindDialog(DialogId::NewGame);
    ASSERT_TRUE(confirm);
    EXPECT_EQ(confirm->header, "START NEW GAME");
    EXPECT_EQ(confirm->GetRect(), Rect(110, 115, 420, 250));
    EXPECT_FALSE(app->GetBoard());
    app->ButtonDepress(ButtonId::No(DialogId::NewGame));
    EXPECT_FALSE(app->FindDialog(DialogId::NewGame));
    // Answering No keeps the existing save.
    EXPECT_TRUE(app->SavedGameExists(1));

    StartNewGame(*app, ButtonId::Action);
    EXPECT_FALSE(app->FindDialog(DialogId::NewGame));
    ASSERT_TRUE(app->GetBoard()) << "Action should start without asking: only the Strategy slot holds a game";
    EXPECT_EQ(app->session.gameType, GameType::Action);
    // Action's slot is empty, so it starts at once, and the Strategy save is left alone.
    EXPECT_EQ(BoardTestAccess::Drawer(*app->GetBoard()) != nullptr, true);
    EXPECT_TRUE(app->SavedGameExists(1));
}

TEST(AppFlow, AWonLevelShowsTheSummaryAndItsLinkStartsTheNext) {
    auto app = StartGameApp();
    RunUpdates(*app, 4);
    app->EnterMenus();
    StartNewGame(*app, ButtonId::Action);
    Board* board = app->GetBoard();
    ASSERT_TRUE(board);
    ASSERT_TRUE(RunUntil(*app, 3000, [&] { return Parts(*board).flow.state == BoardState::Playing; }));
    Empty(*board);
    ASSERT_TRUE(RunUntil(*app, 20000, [&] { return app->SummaryScreen() != nullptr; }))
        << "state " << Parts(*board).flow.state;
    EXPECT_EQ(app->SummaryScreen()->GetRect(), Rect(168, 6, app->Assets().GetImage(Img::Frame)->GetWidth(),
                                                  app->Assets().GetImage(Img::Frame)->GetHeight()));
    EXPECT_EQ(app->session.level, 1);
    // Link 0 of the summary screen starts the next level.
    dynamic_cast<ButtonListener*>(app->SummaryScreen())->ButtonDepress(0);
    RunUpdates(*app, 1);
    EXPECT_FALSE(app->SummaryScreen());
    EXPECT_EQ(app->session.level, 2);
    // The next level reuses the same board object.
    EXPECT_EQ(app->GetBoard(), board);
}

TEST(AppFlow, ALostGameShowsTheGameOverAndQuittingDeletesTheSave) {
    auto app = StartGameApp();
    RunUpdates(*app, 4);
    app->EnterMenus();
    StartNewGame(*app, ButtonId::Puzzle);
    Board* board = app->GetBoard();
    ASSERT_TRUE(board);
    EXPECT_TRUE(app->FindDialog(DialogId::ModeHelp)) << "a Puzzle level starts with its explanation";
    // Answering Yes on the help dismisses it and lets the level run.
    app->ButtonDepress(ButtonId::Yes(DialogId::ModeHelp));
    EXPECT_FALSE(Parts(*board).flow.paused);
    ASSERT_TRUE(RunUntil(*app, 3000, [&] { return Parts(*board).flow.state == BoardState::Playing; }));
    // Raising the water to 5 pixels above the ark line leads to the loss.
    Parts(*board).water.y = Parts(*board).water.arkLineY - 5;
    ASSERT_TRUE(RunUntil(*app, 20000, [&] { return app->GameOverScreen() != nullptr; }))
        << "state " << Parts(*board).flow.state;

    // A save written after the loss must still be deleted when the player quits.
    WriteFakeSave(*app, 2);
    app->ButtonDepress(ButtonId::CornerQuit);
    Dialog* quit = app->FindDialog(DialogId::Quit);
    ASSERT_TRUE(quit);
    EXPECT_EQ(quit->header, "Quit to Main");
    EXPECT_EQ(quit->GetRect(), Rect(187, 87, 416, 300));
    app->ButtonDepress(ButtonId::Yes(DialogId::Quit));
    RunUpdates(*app, 1);
    EXPECT_FALSE(app->GetBoard());
    EXPECT_FALSE(app->GameOverScreen());
    EXPECT_TRUE(app->SelectionScreen());
    EXPECT_FALSE(app->SavedGameExists(2)) << "a game that is over must not be offered again";
}

// Whichever way the game is left, a save that fails is shown before the menu or the end: an empty
// folder where the slot's file belongs makes the rename into place fail.
TEST(AppFlow, AFailedSaveIsShownBeforeTheMenuOrTheEnd) {
    // Runs once ending by closing the window and once by quitting to the menu; each run checks the
    // same message.
    for (bool closeWindow : {false, true}) {
        SCOPED_TRACE(closeWindow ? "closing the window" : "quitting to the menu");
        auto app = StartGameApp();
        RunUpdates(*app, 4);
        app->EnterMenus();
        ASSERT_TRUE(PlayNewGame(*app, ButtonId::Strategy));
        const std::string path = app->SavedGamePath(1);
        // An empty folder at the slot's path makes moving the new save into place fail.
        std::filesystem::create_directory(path);
        if (closeWindow)
            app->CloseWindow();
        else
            QuitToMenu(*app);
        Dialog* told = app->FindDialog(DialogId::SaveFailed);
        ASSERT_TRUE(told) << "the failed save went unsaid";
        EXPECT_EQ(told->header, "GAME NOT SAVED");
        // The message names the file that could not be written.
        EXPECT_NE(told->lines.find(path), std::string::npos) << told->lines;
        // The failure is kept in the exit code as well.
        EXPECT_NE(app->ExitCode(), 0);
        // Nothing goes on behind the message.
        EXPECT_TRUE(app->GetBoard());
        EXPECT_FALSE(app->SelectionScreen());
        EXPECT_FALSE(app->Closing());
        EXPECT_TRUE(Parts(*app->GetBoard()).flow.paused);

        app->ButtonDepress(ButtonId::Yes(DialogId::SaveFailed));
        RunUpdates(*app, 1);
        EXPECT_FALSE(app->FindDialog(DialogId::SaveFailed));
        if (closeWindow) {
            // Closing the window goes ahead only after the message is confirmed.
            EXPECT_TRUE(app->Closing());
        } else {
            EXPECT_FALSE(app->GetBoard());
            EXPECT_TRUE(app->SelectionScreen());
        }
        // The folder is empty, so remove deletes it and the next run starts clean.
        std::filesystem::remove(path);
    }
}

// A page in a browser may be closed without a word once it is hidden, so it keeps then what
// closing the window keeps: the game in play is saved as quitting would save it, and play goes on
// untouched; without a game only the settings are written.
TEST(AppFlow, KeepingProgressSavesTheGameInPlayAndPlaysOn) {
    auto app = StartGameApp();
    RunUpdates(*app, 4);
    // Keeping progress with no game in play writes no save to slot 0.
    app->KeepProgress();
    EXPECT_FALSE(app->SavedGameExists(0)) << "a save without a game";
    app->EnterMenus();
    ASSERT_TRUE(PlayNewGame(*app, ButtonId::Action));
    ASSERT_FALSE(app->SavedGameExists(0));
    RunUpdates(*app, 50);
    app->KeepProgress();
    ASSERT_TRUE(app->SavedGameExists(0)) << "the game in play was not kept";
    const std::string kept = Bytes(app->SavedGamePath(0));
    EXPECT_TRUE(app->GetBoard());
    EXPECT_FALSE(app->Closing());
    // Keeping progress neither pauses play nor shows a dialog.
    EXPECT_FALSE(Parts(*app->GetBoard()).flow.paused);
    EXPECT_EQ(app->DialogCount(), 0);

    // Quitting later saves the game as it stands then, over the kept one.
    RunUpdates(*app, 300);
    QuitToMenu(*app);
    ASSERT_TRUE(app->SavedGameExists(0));
    // 300 more updates change the game, so the save written on quitting must differ from the kept
    // one.
    EXPECT_NE(Bytes(app->SavedGamePath(0)), kept);
    EXPECT_TRUE(app->SelectionScreen());
}

// A resumed game's file stays until a new save has safely replaced it: a disk that fills up leaves
// the last good save for Continue, and a game that ends is not offered again.
TEST(AppFlow, AResumedGamesFileStaysUntilItIsReplacedOrTheGameEnds) {
    auto app = StartGameApp();
    RunUpdates(*app, 4);
    app->EnterMenus();
    ASSERT_TRUE(PlayNewGame(*app, ButtonId::Action));
    QuitToMenu(*app);
    const std::string path = app->SavedGamePath(0);
    const std::string saved = Bytes(path);
    // The size of the save this game writes. FileSizeLimit(4000) below is smaller, which makes the
    // next save fail.
    ASSERT_EQ(saved.size(), 7961u);

    app->session.gameType = GameType::Action;
    // true resumes the saved game of the session's type.
    app->StartGame(true);
    ASSERT_TRUE(app->GetBoard());
    EXPECT_EQ(Bytes(path), saved) << "resuming must not remove the save";
    RunUpdates(*app, 50);
    {
        FileSizeLimit full(4000);
        ASSERT_TRUE(full.Active());
        // The limit applies only inside this block.
        QuitToMenu(*app);
    }
    ASSERT_TRUE(app->FindDialog(DialogId::SaveFailed));
    // The failed save must leave the earlier file as it was.
    EXPECT_EQ(Bytes(path), saved) << "the failed save lost the last good one";
    app->ButtonDepress(ButtonId::Yes(DialogId::SaveFailed));
    RunUpdates(*app, 1);
    EXPECT_TRUE(app->SavedGameExists(0));

    // Continued once more and lost: the save is gone with the game.
    app->StartGame(true);
    Board* board = app->GetBoard();
    ASSERT_TRUE(board);
    ASSERT_TRUE(RunUntil(*app, 3000, [&] { return Parts(*board).flow.state == BoardState::Playing; }));
    Parts(*board).water.y = Parts(*board).water.arkLineY - 5;
    ASSERT_TRUE(RunUntil(*app, 20000, [&] { return app->GameOverScreen() != nullptr; }));
    EXPECT_FALSE(app->SavedGameExists(0)) << "a lost game is offered again";
}

// A pipe planted at a slot's name: the menu looks it up without opening it (which would wait for
// a writer for ever), and Continue starts a new game after saying why.
TEST(AppFlow, APipeAtASaveSlotIsNeverWaitedOn) {
    auto app = StartGameApp();
    RunUpdates(*app, 4);
    app->EnterMenus();
    const std::string path = app->SavedGamePath(1);
    // Creating the pipe needs the slot path to be free.
    ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
    // The slot counts as a save without being opened.
    EXPECT_TRUE(app->AnySavedGame());
    app->session.gameType = GameType::Strategy;
    app->StartGame(true);
    ASSERT_TRUE(app->GetBoard());
    // Level 1 means Continue started a new game, because nothing could be read.
    EXPECT_EQ(app->session.level, 1);
    std::filesystem::remove(path);
}

TEST(AppFlow, QuittingWithoutABoardAsksAndThenEndsTheProgram) {
    auto app = StartGameApp();
    RunUpdates(*app, 4);
    app->EnterMenus();
    app->ButtonDepress(ButtonId::Quit);
    Dialog* quit = app->FindDialog(DialogId::Quit);
    ASSERT_TRUE(quit);
    EXPECT_EQ(quit->header, "Quit");
    // Without a board, the quit dialog is placed at x 237 and is 316 wide.
    EXPECT_EQ(quit->GetRect().x, 237);
    EXPECT_EQ(quit->GetRect().width, 316);
    app->ButtonDepress(ButtonId::No(DialogId::Quit));
    EXPECT_FALSE(app->Closing());
    app->ButtonDepress(ButtonId::Quit);
    app->ButtonDepress(ButtonId::Yes(DialogId::Quit));
    // Answering Yes closes the program, while No left it running.
    EXPECT_TRUE(app->Closing());
}

TEST(AppFlow, ModeHelpHeadersAndPlacements) {
    struct Case {
        int type;
        bool bonus;
        const char* header;
        Rect place;
    };
    const Case cases[] = {
        {GameType::Action, false, "ACTION MODE", Rect(90, 55, 460, 390)},
        {GameType::Strategy, false, "STRATEGY MODE", Rect(90, 55, 460, 390)},
        {GameType::Puzzle, true, "PUZZLE BONUS", Rect(120, 90, 420, 300)},
        {GameType::Puzzle, false, "PUZZLE MODE", Rect(120, 90, 420, 300)},
        {GameType::Stampede, false, "STAMPEDE ROUND", Rect(95, 90, 450, 300)},
    };
    auto app = StartGameApp();
    for (const Case& c : cases) {
        // The bonus flag must be set before showing the help, since Puzzle uses it to pick between
        // its two headers.
        app->session.bonusRound = c.bonus;
        app->ShowModeHelp(c.type);
        Dialog* d = app->FindDialog(DialogId::ModeHelp);
        ASSERT_TRUE(d) << c.header;
        EXPECT_EQ(d->header, c.header);
        EXPECT_EQ(d->GetRect(), c.place) << c.header;
        // Every mode help dialog is modal and uses button mode 3.
        EXPECT_EQ(d->buttonMode, 3);
        EXPECT_TRUE(d->IsModal());
    }
}

} // namespace
} // namespace Kalder::test
