#include "game/web/WebPage.h"

#include <string>

#include "board/Board.h"
#include "framework/Dialog.h"
#include "framework/DialogButton.h"
#include "framework/ButtonWidget.h"
#include "game/IntroWidget.h"
#include "game/OrrinApp.h"
#include "platform/GameFolders.h"
#include "platform/XdgFolders.h"
#include "platform/web/WebBackend.h"
#include "platform/web/WebStorage.h"

namespace Kalder {

namespace {

AppOptions gOptions;
OrrinApp* gApp = nullptr;  // lives as long as the page

// What a test of the page reads (platform::SetPageProbe): the screen shown, Continue offered,
// the score, the open dialogs, and in play the board's state, its animals' kinds by column (-1
// where none can be picked) and the screen points of a pair with a clear path between them.
std::string DescribeGame() {
    if (!gApp) return "{}";
    std::string json = "{\"loaded\":";
    json += gApp->Loaded() ? "true" : "false";
    IntroWidget* selection = gApp->SelectionScreen();
    json += ",\"selection\":";
    json += selection && selection->visible ? "true" : "false";
    json += ",\"continue\":";
    json += selection && selection->continueButton && !selection->continueButton->disabled ? "true" : "false";
    json += ",\"score\":" + std::to_string(gApp->session.score);
    // The open dialogs by id, with the middle of their first button.
    json += ",\"dialogs\":[";
    bool first = true;
    for (const auto& [id, dialog] : gApp->Dialogs()) {
        json += first ? "{" : ",{";
        first = false;
        json += "\"id\":" + std::to_string(id);
        if (const DialogButton* yes = dialog->yesButton.get())
            json += ",\"yes\":{\"x\":" + std::to_string(yes->x + yes->width / 2) + ",\"y\":" +
                    std::to_string(yes->y + yes->height / 2) + "}";
        json += "}";
    }
    json += "]";
    Board* board = gApp->GetBoard();
    if (!board) return json + ",\"board\":null}";
    json += ",\"board\":{\"state\":" + std::to_string(board->View().flow.state) + ",\"kinds\":[";
    int pair[4] = {-1, -1, -1, -1};
    for (int col = 0; col < kGridSize; ++col) {
        json += col ? ",[" : "[";
        for (int row = 0; row < kGridSize; ++row) {
            const Piece* p = board->At(col, row);
            const bool open = p && p->IsAnimal() && !p->IsFree();
            json += (row ? "," : "") + std::to_string(open ? p->kind : -1);
            if (!open || pair[0] >= 0) continue;
            for (int c = 0; c < kGridSize && pair[0] < 0; ++c)
                for (int r = 0; r < kGridSize && pair[0] < 0; ++r) {
                    const Piece* q = board->At(c, r);
                    if (q && q != p && q->kind == p->kind && !q->IsFree() && board->HasClearPath(p, q)) {
                        pair[0] = col, pair[1] = row, pair[2] = c, pair[3] = r;
                    }
                }
        }
        json += "]";
    }
    json += "],\"pair\":";
    if (pair[0] < 0) return json + "null}}";
    json += "[{\"x\":" + std::to_string(CellX(pair[0]) + kCellSize / 2) + ",\"y\":" +
            std::to_string(CellY(pair[1]) + kCellSize / 2) + "},{\"x\":" +
            std::to_string(CellX(pair[2]) + kCellSize / 2) + ",\"y\":" + std::to_string(CellY(pair[3]) + kCellSize / 2) +
            "}]}}";
    return json;
}

void StartGame() {
    gApp = new OrrinApp;
    gApp->SetOptions(gOptions);
    gApp->Init();
    if (gApp->Closing()) return;
    gApp->BeginRun();
    platform::SetPageProbe(DescribeGame);
    // A page may be closed at any moment once hidden: keep then what closing the window keeps.
    platform::WhenPageHidden([] { gApp->KeepProgress(); });
    platform::RunEveryFrame([] {
        if (gApp->RunFrame()) return true;
        gApp->EndRun();
        gApp->Shutdown();
        return false;
    });
}

} // namespace

void RunInPage(const AppOptions& options) {
    gOptions = options;
    const platform::GameFolders folders = platform::GameFolders::ForRun(options.root);
    platform::MountStoredFolders({folders.Player(), platform::XdgConfigHome()}, StartGame);
}

} // namespace Kalder
