/*
 * Gives the overhead map's side windows their title bar. Attaching finds the close and help
 * buttons and registers for their presses, and HandleTitleButton reports whether it used a press,
 * so that a derived window can go on to its own buttons.
 */
#include "knclient/hud/mappanes/OverheadMapSideWindow.h"

#include "knclient/hud/HUD.h"
#include "knclient/hud/map/OverheadMapUI.h"
#include "ui/UIPage.h"
#include "ui/UITypeIds.h"
#include "ui/widgets/UIButton.h"

OverheadMapSideWindow::~OverheadMapSideWindow() {
    OverheadMapSideWindow::DetachWidget();
}

bool OverheadMapSideWindow::AttachWidget(UIWidget* page) {
    if (page == nullptr || !HUDWindow::AttachWidget(page)) {
        return false;
    }
    mCloseButton = FindTyped<UIButton>(page, "Title.CloseButton", UITypeId::Button);
    mHelpButton = FindTyped<UIButton>(page, "Title.HelpButton", UITypeId::Button);
    for (UIButton* button : {mCloseButton, mHelpButton}) {
        if (button != nullptr) {
            button->AddCallback(this);
        }
    }
    return true;
}

void OverheadMapSideWindow::DetachWidget() {
    for (UIButton* button : {mCloseButton, mHelpButton}) {
        if (button != nullptr) {
            button->RemoveCallback(this);
        }
    }
    mCloseButton = mHelpButton = nullptr;
    // The layout is saved before the base detaches the page, and only while there is a page.
    if (GetWidget() != nullptr) {
        (void)SaveLayout();
        HUDWindow::DetachWidget();
    }
}

void OverheadMapSideWindow::OnButtonPressed(UIWidget* button) {
    (void)HandleTitleButton(button);
}

void OverheadMapSideWindow::Close() {
    if (mMap != nullptr && mShow != nullptr) {
        mShow(*mMap, false);
    } else {
        Hide();
    }
}

bool OverheadMapSideWindow::HandleTitleButton(UIWidget* button) {
    // Null must be refused first, as it would equal the pointer of a title button that the page
    // lacks.
    if (button == nullptr) {
        return false;
    }
    if (button == mCloseButton) {
        Close();
        return true;
    }
    if (button == mHelpButton) {
        if (HUD* hud = GameHudOf(GetHUD()); hud != nullptr && mHelpTopic != nullptr) {
            hud->ShowHelpTopic(mHelpTopic);
        }
        // A help press counts as handled even when there is no HUD or topic to show.
        return true;
    }
    return false;
}
