/*
 * Finds a dialog widget by its stored path and shows it; until Bind has found one, Open and IsOpen
 * answer false.
 */
#include "knclient/hud/HUDDialogController.h"

#include <string_view>

#include "ui/UIManager.h"
#include "ui/UIPage.h"
#include "ui/UITypeIds.h"

void HUDDialogController::Bind() {
    // Cleared first, so a new Bind that finds no manager, root page or widget leaves no pointer
    // from an earlier one.
    mDialog = nullptr;
    UIManager* manager = UIManager::Find();
    UIPage* root = manager != nullptr ? manager->GetRootPage() : nullptr;
    if (root == nullptr) {
        return;
    }
    // The path starts at the root ("/Dialogs...").
    std::string_view path = mPath;
    if (!path.empty() && path.front() == '/') {
        path.remove_prefix(1);
    }
    mDialog = static_cast<UIWidget*>(root->GetObjectFromPathTyped(path, UITypeId::Widget));
}

void HUDDialogController::Unbind() {
    mDialog = nullptr;
}

bool HUDDialogController::Open() {
    if (mDialog == nullptr) {
        return false;
    }
    mDialog->SetVisible(true);
    return true;
}

bool HUDDialogController::IsOpen() const {
    return mDialog != nullptr && mDialog->IsVisible();
}
