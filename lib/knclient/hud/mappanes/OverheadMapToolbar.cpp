/*
 * Keeps one page per view level and shows the one for the current level. AttachWidget finds the
 * pages and leaves them hidden; SetViewLevel then swaps them and calls the derived class's
 * Refresh.
 */
#include "knclient/hud/mappanes/OverheadMapToolbar.h"

#include "ui/UIPage.h"
#include "ui/UITypeIds.h"

OverheadMapToolbar::~OverheadMapToolbar() {
    ReleasePages();
}

bool OverheadMapToolbar::AttachWidget(UIWidget* page) {
    SetFlag(kAlignmentFixed, true);
    SetAlignment(kTopRight);
    (void)HUDWindow::AttachWidget(page);
    if (page != nullptr && page->IsA(UITypeId::Page)) {
        mPage = static_cast<UIPage*>(page);
        for (int32_t level = 0; level < kLevelCount; ++level) {
            auto* view = static_cast<UIPage*>(
                page->GetObjectFromPathTyped(kLevelPages[level], UITypeId::Page));
            mViewPages[static_cast<size_t>(level)] = view;
            if (view != nullptr) {
                view->AddCallback(this);
            }
        }
        for (UIPage* view : mViewPages) {
            if (view != nullptr) {
                view->SetVisible(false);
            }
        }
        page->SetVisible(false);
    }
    SetFlag(kFixedPlacement, true);
    SetFlag(kWholeScreenBounds, true);
    return true;
}

void OverheadMapToolbar::ReleasePages() {
    // Taken by reference to the pointer, so the null is written into the array and a second
    // release does nothing.
    for (UIPage*& view : mViewPages) {
        if (view != nullptr) {
            view->RemoveCallback(this);
        }
        view = nullptr;
    }
}

void OverheadMapToolbar::DetachWidget() {
    ReleasePages();
    HUDWindow::DetachWidget();
    mPage = nullptr;
}

UIPage* OverheadMapToolbar::GetViewPage(int32_t level) const {
    if (level < 0 || level >= kLevelCount) {
        return nullptr;
    }
    return mViewPages[static_cast<size_t>(level)];
}

void OverheadMapToolbar::SetViewLevel(int32_t level) {
    // Setting the same level again skips only the hiding. The page is still shown below, which
    // matters after attaching, when mViewLevel may already be 0 while its page is hidden.
    if (level != mViewLevel) {
        if (UIPage* old = GetViewPage(mViewLevel)) {
            old->SetVisible(false);
        }
    }
    // Stored before Refresh, which may ask for the current level. A level without a page, such as
    // 4, hides the old page and shows none.
    mViewLevel = level;
    if (UIPage* now = GetViewPage(level)) {
        now->SetVisible(true);
    }
    Refresh();
}
