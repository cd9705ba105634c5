/*
 * Runs the link-dead page and holds back its exit button until the page has been visible long
 * enough. Attaching finds the button and registers for its presses, showing restarts the count,
 * and each update adds the elapsed time. An accepted press goes to the UI module's CheckQuit.
 */
#include "knclient/ui/LinkDeadPage.h"

#include "knclient/ui/KorvaneUI.h"
#include "ui/UIPage.h"
#include "ui/UITypeIds.h"

LinkDeadPage::LinkDeadPage(KorvaneUI& ui) : mUI(ui) {}

LinkDeadPage::~LinkDeadPage() {
    LinkDeadPage::Detach();
}

bool LinkDeadPage::AttachPage(UIPage* page) {
    Detach();
    if (page == nullptr) {
        return true;
    }
    mPage.Reset(page);
    UIBaseObject* button =
        page->GetObjectFromPathTyped("ConnectionProblem.ExitGameButton", UITypeId::Button);
    if (button != nullptr) {
        mExitButton.Reset(static_cast<UIWidget*>(button));
        mExitButton->AddCallback(this);
    }
    return true;
}

void LinkDeadPage::Detach() {
    if (mExitButton) {
        mExitButton->RemoveCallback(this);
    }
    mExitButton.Reset(nullptr);
    mPage.Reset(nullptr);
}

void LinkDeadPage::Show() {
    // The module's draw asks for visibility on every link-dead frame; without this return the
    // count would restart each time and the button would stay disabled.
    if (!mPage || mPage->IsVisible()) {
        return;
    }
    mPage->SetVisible(true);
    mLastUpdate = 0;
    mVisibleMs = 0;
    if (mExitButton) {
        mExitButton->SetEnabled(false);
    }
}

void LinkDeadPage::Hide() {
    if (mPage) {
        mPage->SetVisible(false);
    }
}

bool LinkDeadPage::IsVisible() const {
    return mPage && mPage->IsVisible();
}

void LinkDeadPage::Update(uint32_t now) {
    // Zero marks a fresh start: the first update after Show only records the time, so earlier time
    // is not counted.
    if (mLastUpdate == 0) {
        mLastUpdate = now;
        return;
    }
    if (IsVisible()) {
        mVisibleMs += now - mLastUpdate;
        if (mExitButton) {
            mExitButton->SetEnabled(mVisibleMs > kExitDelayMs);
        }
    }
    mLastUpdate = now;
}

void LinkDeadPage::OnButtonPressed(UIWidget* button) {
    if (button != nullptr && button == mExitButton.Get()) {
        mUI.CheckQuit();
    }
}
