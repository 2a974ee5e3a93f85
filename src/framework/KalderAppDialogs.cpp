/*
 * Keeps the open dialogs keyed by id, adds each to the widget manager and makes a modal one the
 * manager's modal barrier. Showing an id first closes the dialog already under it. Closing removes
 * the dialog from the manager and defers its deletion. When no barrier is left, the barrier passes
 * to the remaining modal dialog with the highest id.
 */
#include "framework/KalderApp.h"

#include <algorithm>

#include "framework/Dialog.h"
#include "framework/WidgetManager.h"

namespace Kalder {

// Open dialogs_ by id; a modal one is the widget manager's barrier.

void KalderApp::DestroyDialogs() {
    // Each dialog is deleted at once here, unlike CloseDialog, which defers the deletion.
    for (auto& [id, dialog] : dialogs_) {
        if (widgetManager_) widgetManager_->RemoveWidget(dialog);
        delete dialog;
    }
    dialogs_.clear();
}

// This body makes no dialog; ShowDialog adds one only when CreateDialog returns non-null.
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
    auto it = dialogs_.find(id);
    return it == dialogs_.end() ? nullptr : it->second;
}

void KalderApp::AddDialog(int id, Dialog* dialog) {
    CloseDialog(id);
    dialogs_[id] = dialog;
    widgetManager_->AddWidget(dialog);
    if (dialog->IsModal()) widgetManager_->SetModalBarrier(dialog);
}

bool KalderApp::CloseDialog(int id) {
    auto it = dialogs_.find(id);
    if (it == dialogs_.end()) return false;
    Dialog* dialog = it->second;
    widgetManager_->RemoveWidget(dialog);
    DeferDelete(dialog);
    dialogs_.erase(it);
    // A barrier still in place is left as it is.
    if (widgetManager_->modalBarrier) return true;
    // The remaining modal dialog with the highest id becomes the barrier.
    for (auto r = dialogs_.rbegin(); r != dialogs_.rend(); ++r) {
        if (r->second->IsModal()) {
            widgetManager_->SetModalBarrier(r->second);
            break;
        }
    }
    return true;
}

} // namespace Kalder
