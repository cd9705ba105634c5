/*
 * Keeps one page as large as the UI manager's root page, sizing it on attach and again on each
 * layout refresh. The page is only borrowed, so detaching just forgets the pointer.
 */
#include "knclient/hud/windows/IMEPage.h"

#include "ui/UIManager.h"
#include "ui/UIPage.h"
#include "ui/UIWidget.h"

IMEPage::~IMEPage() {
    mPage = nullptr;
}

bool IMEPage::AttachWidget(UIWidget* page) {
    if (page == nullptr) {
        return true;
    }
    mPage = page;
    FitToScreen();
    return true;
}

void IMEPage::DetachWidget() {
    mPage = nullptr;
}

void IMEPage::FitToScreen() {
    UIManager* manager = UIManager::Find();
    const UIPage* root = manager != nullptr ? manager->GetRootPage() : nullptr;
    // Without a page or a root page the size stays unchanged.
    if (mPage == nullptr || root == nullptr) {
        return;
    }
    mPage->SetSize(root->GetSize());
}

void IMEPage::OnLayoutRefresh() {
    FitToScreen();
}

void IMEPage::Hide() {
    if (mPage != nullptr) {
        mPage->SetVisible(false);
    }
}

bool IMEPage::ShowPage() {
    if (mPage != nullptr && !mPage->IsVisible()) {
        mPage->SetVisible(true);
    }
    return true;
}
