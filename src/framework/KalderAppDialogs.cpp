#include "framework/KalderApp.h"

#include <algorithm>

#include "framework/Dialog.h"
#include "framework/WidgetManager.h"

namespace Kalder {

// Open dialogs by id; a modal one is the widget manager's barrier.

void KalderApp::DestroyDialogs() {
    for (auto& [id, dialog] : dialogs) {
        if (widgetManager) widgetManager->RemoveWidget(dialog);
        delete dialog;
    }
    dialogs.clear();
}

Dialog* KalderApp::CreateDialog(int, bool, const std::string&, const std::string&, const std::string&, int) {
    return nullptr;
}

Dialog* KalderApp::ShowDialog(int id, bool modal, const std::string& header, const std::string& lines,
                              const std::string& footer, int buttonMode) {
    CloseDialog(id);
    Dialog* dialog = CreateDialog(id, modal, header, lines, footer, buttonMode);
    if (dialog) AddDialog(id, dialog);
    return dialog;
}

Dialog* KalderApp::FindDialog(int id) {
    auto it = dialogs.find(id);
    return it == dialogs.end() ? nullptr : it->second;
}

void KalderApp::AddDialog(int id, Dialog* dialog) {
    CloseDialog(id);
    dialogs[id] = dialog;
    widgetManager->AddWidget(dialog);
    if (dialog->IsModal()) {
        widgetManager->SetModalBarrier(dialog);
        ModalDialogOpened();
    }
}

bool KalderApp::CloseDialog(int id) {
    auto it = dialogs.find(id);
    if (it == dialogs.end()) return false;
    Dialog* dialog = it->second;
    if (dialog->IsModal()) ModalDialogClosed();
    widgetManager->RemoveWidget(dialog);
    DeferDelete(dialog);
    dialogs.erase(it);
    if (widgetManager->modalBarrier) return true;
    // The remaining modal dialog with the highest id becomes the barrier.
    for (auto r = dialogs.rbegin(); r != dialogs.rend(); ++r) {
        if (r->second->IsModal()) {
            widgetManager->SetModalBarrier(r->second);
            break;
        }
    }
    return true;
}

int KalderApp::DialogCount() { return int(dialogs.size()); }
void KalderApp::ModalDialogOpened() {}
void KalderApp::ModalDialogClosed() {}


} // namespace Kalder
