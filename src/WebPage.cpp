/*
 * Starts the game inside a web page. RunInPage stores the options and mounts the player's stored
 * folder and the config folder; only when the mount finishes does StartGame create the app,
 * initialise it and hand the platform a per-frame callback. StartGame also registers DescribeGame
 * as the page probe, which reads the running app through the file-scope gApp and reports it as a
 * small JSON object. gOptions carries the options from RunInPage to the later StartGame call.
 */
#include "WebPage.h"

#include <string>

#include "board/Board.h"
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
// the score, and in play the board's kinds by column and a pair with a clear path between them.
std::string DescribeGame() {
    // Before StartGame has created the app, the probe answers with an empty object.
    if (!gApp) return "{}";
    std::string json = "{\"loaded\":";
    json += gApp->Loaded() ? "true" : "false";
    IntroWidget* selection = gApp->SelectionScreen();
    json += ",\"selection\":";
    json += selection && selection->visible ? "true" : "false";
    json += ",\"continue\":";
    json += selection && selection->continueButton && !selection->continueButton->disabled ? "true" : "false";
    json += ",\"score\":" + std::to_string(gApp->session.score);
    Board* board = gApp->GetBoard();
    // Outside play the object closes here with a null board, and no kinds or pair are reported.
    if (!board) return json + ",\"board\":null}";
    json += ",\"board\":{\"state\":" + std::to_string(board->View().flow.state) + ",\"kinds\":[";
    int pair[4] = {-1, -1, -1, -1};
    for (int col = 0; col < kGridSize; ++col) {
        json += col ? ",[" : "[";
        for (int row = 0; row < kGridSize; ++row) {
            const Piece* p = board->At(col, row);
            // Only animals that are not free count as open; every other cell is written as -1 in
            // its column's array.
            const bool open = p && p->IsAnimal() && !p->IsFree();
            json += (row ? "," : "") + std::to_string(open ? p->kind : -1);
            // The pair search runs only from open pieces and stops for good once a pair is found,
            // so only the first match in column-major order is reported.
            if (!open || pair[0] >= 0) continue;
            for (int c = 0; c < kGridSize && pair[0] < 0; ++c)
                for (int r = 0; r < kGridSize && pair[0] < 0; ++r) {
                    const Piece* q = board->At(c, r);
                    // The partner may sit in any cell, including one already listed; it must share
                    // p's kind, not be free, and have a clear path from p.
                    if (q && q != p && q->kind == p->kind && !q->IsFree() && board->HasClearPath(p, q)) {
                        pair[0] = col, pair[1] = row, pair[2] = c, pair[3] = r;
                    }
                }
        }
        json += "]";
    }
    json += "],\"pair\":";
    if (pair[0] < 0) return json + "null}}";
    // Each end of the pair is given as the pixel at the centre of its cell, ready for a test to
    // click.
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
    // If Init has asked to close, no frame loop starts and no probe is registered.
    if (gApp->Closing()) return;
    gApp->BeginRun();
    platform::SetPageProbe(DescribeGame);
    platform::RunEveryFrame([] {
        // Returning false after EndRun and Shutdown ends the per-frame callback.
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
    // StartGame runs as the completion callback, so the app is built only after both folders are
    // mounted.
    platform::MountStoredFolders({folders.Player(), platform::XdgConfigHome()}, StartGame);
}

} // namespace Kalder
