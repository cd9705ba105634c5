/*
 * Runs a message box that grows to fit its text and answers a button press by calling a plain
 * function and then hiding. Attaching binds the parts and Unbind lets them go. All dialogs share
 * one count, raised when a page shows and lowered when it hides, and the hide shifts the page by
 * that count before handing the dialog back to the HUD.
 */
#include "knclient/hud/windows/HUDDialog.h"

#include <string>

#include "knclient/hud/HUD.h"
#include "knclient/ui/StringTable.h"
#include "ui/UITypeIds.h"
#include "ui/widgets/UIButton.h"
#include "ui/widgets/UIText.h"

namespace {
namespace FILE_LOCAL {

// Shared by every dialog and changed without a lock, so shows and hides must stay on one thread.
int32_t sShownCount = 0;

}  // namespace FILE_LOCAL
}  // namespace

HUDDialog::~HUDDialog() {
    // Takes this object off the buttons' callbacks without saving the layout, which only
    // DetachWidget does.
    Unbind();
}

int32_t HUDDialog::GetShownCount() {
    return FILE_LOCAL::sShownCount;
}

void HUDDialog::ResetShownCount() {
    FILE_LOCAL::sShownCount = 0;
}

bool HUDDialog::AttachWidget(UIWidget* widget) {
    if (widget == nullptr) {
        return true;
    }
    mPage = widget;
    (void)HUDWindow::AttachWidget(widget);
    mOKButton =
        static_cast<UIButton*>(widget->GetObjectFromPathTyped("OKButton", UITypeId::Button));
    mCancelButton =
        static_cast<UIButton*>(widget->GetObjectFromPathTyped("CancelButton", UITypeId::Button));
    for (UIButton* button : {mOKButton, mCancelButton}) {
        if (button != nullptr) {
            button->AddCallback(this);
        }
    }
    mText = static_cast<UIText*>(widget->GetObjectFromPathTyped("Text", UITypeId::Text));
    SetFlag(kNeedsMouse, true);
    (void)LoadLayout();
    return true;
}

// May run twice: the pointers are null after the first pass, so the second finds nothing to
// remove.
void HUDDialog::Unbind() {
    for (UIButton* button : {mOKButton, mCancelButton}) {
        if (button != nullptr) {
            button->RemoveCallback(this);
        }
    }
    mOKButton = nullptr;
    mCancelButton = nullptr;
    mText = nullptr;
    mPage = nullptr;
}

void HUDDialog::DetachWidget() {
    (void)SaveLayout();
    Unbind();
    HUDWindow::DetachWidget();
}

void HUDDialog::SetTextKey(const char* key) {
    if (key == nullptr) {
        return;
    }
    SetText(std::u16string(StringTable::GetInstance().Lookup(key)));
}

void HUDDialog::SetText(const std::u16string& text) {
    if (mText == nullptr) {
        return;
    }
    mText->SetLocalText(text);
    // Measured after the new text is in, so the extent belongs to it. With a widget 40 high, a
    // text needing 64 and a page of 120, the widget becomes 64 and the page 144. Sizes only grow;
    // a shorter text later does not shrink them.
    const UIPoint size = mText->GetSize();
    const UIPoint needed = mText->GetTextExtent();
    if (needed.y <= size.y) {
        return;
    }
    const int32_t missing = needed.y - size.y;
    mText->SetSize(UIPoint(size.x, needed.y));
    if (mPage != nullptr) {
        const UIPoint page = mPage->GetSize();
        mPage->SetSize(UIPoint(page.x, page.y + missing));
    }
}

void HUDDialog::OnShow(UIWidget* widget) {
    if (widget != nullptr && widget == mPage) {
        ++FILE_LOCAL::sShownCount;
    }
}

void HUDDialog::OnHide(UIWidget* widget) {
    if (widget == nullptr || widget != mPage) {
        return;
    }
    // A hide without a show must not push the count below zero: the stagger
    // would go negative.
    if (FILE_LOCAL::sShownCount > 0) {
        --FILE_LOCAL::sShownCount;
    }
    // The count is already lowered: with three shown, hiding one leaves 2 and moves its page by 10
    // pixels each way. The last one moves by 0.
    const int32_t offset = kStagger * FILE_LOCAL::sShownCount;
    const UIPoint at = mPage->GetLocation();
    mPage->SetLocation(UIPoint(at.x + offset, at.y + offset));
    if (IsPersistent()) {
        SetFlag(kPersistLayout, false);
    }
    if (HUD* hud = GameHudOf(GetHUD())) {
        // Comes last, so no member is touched once the HUD has the dialog back.
        hud->ReleaseDialog(this);
    }
}

void HUDDialog::OnButtonPressed(UIWidget* button) {
    if (button == nullptr) {
        return;
    }
    if (button == mCancelButton && mPage != nullptr) {
        // The handler runs before Hide, while the dialog is still up and its parts bound. Without
        // a handler the button just closes it.
        if (mOnCancel != nullptr) {
            mOnCancel(this);
        }
    } else if (button == mOKButton && mPage != nullptr) {
        if (mOnOK != nullptr) {
            mOnOK(this);
        }
    } else {
        return;
    }
    Hide();
}
