/*
 * Takes a text and a type from the player and sends them as one mark for the character in mTarget.
 * AttachWidget finds the controls and starts listening to them, and each showing of the page
 * resets the two inputs. Pressing OK reads the inputs, sends the message and hides the window; the
 * other two buttons only hide it. The target is not reset on showing, so SetTarget has to run
 * before the player can press OK.
 */
#include "knclient/hud/social/HUDAddSoulMark.h"

#include <string>

#include "knclient/hud/HUDSession.h"
#include "knclient/hud/social/HUDSoulMark.h"

#include "knclient/game/session/KorvaneGameHost.h"
#include "knclient/game/session/SessionFace.h"
#include "knclient/messages/AvatarAwardMessage.h"
#include "knclient/session/KorvaneComm.h"
#include "ui/UIData.h"
#include "ui/UITypeIds.h"
#include "ui/UIUtils.h"
#include "ui/UIWidget.h"
#include "ui/UIWidgetListening.h"
#include "ui/widgets/UIButton.h"
#include "ui/widgets/UIDropdownbox.h"
#include "ui/widgets/UITextbox.h"

namespace {
namespace FILE_LOCAL {

template <class T>
T* FindAddSoulMarkWidget(UIWidget* in, const char* path, int32_t type) {
    // The cast is unchecked, so the type id passed in must be the one that belongs to T.
    return static_cast<T*>(in->GetObjectFromPathTyped(path, type));
}

}  // namespace FILE_LOCAL
}  // namespace

HUDAddSoulMark::~HUDAddSoulMark() {
    // The qualified name calls this class's own version, since virtual dispatch no longer reaches
    // further derived classes in a destructor.
    HUDAddSoulMark::DetachWidget();
}

bool HUDAddSoulMark::AttachWidget(UIWidget* widget) {
    if (widget == nullptr || !HUDWindow::AttachWidget(widget)) {
        return false;
    }
    using FILE_LOCAL::FindAddSoulMarkWidget;
    mPage = widget;
    mOkButton = FindAddSoulMarkWidget<UIButton>(widget, "OkButton", UITypeId::Button);
    mCancelButton = FindAddSoulMarkWidget<UIButton>(widget, "CancelButton", UITypeId::Button);
    mCloseButton = FindAddSoulMarkWidget<UIButton>(widget, "CloseButton", UITypeId::Button);
    mText = FindAddSoulMarkWidget<UITextbox>(widget, "Text", UITypeId::Textbox);
    mType = FindAddSoulMarkWidget<UIDropdownbox>(widget, "Type", UITypeId::Dropdownbox);
    Listen(true);
    SetFlag(kHideOnEscape, true);
    SetKeyboardMode(kKeyboardWhileActive | kKeyboardWhileVisible);
    UpdateInputMode();
    SetFlag(kNeedsMouse | kActivateOnHover, true);
    return true;
}

void HUDAddSoulMark::Listen(bool on) {
    SetWidgetsListening({mPage, mOkButton, mCancelButton, mCloseButton}, this, on);
}

void HUDAddSoulMark::DetachWidget() {
    if (GetWidget() == nullptr) {
        return;
    }
    HUDWindow::DetachWidget();
    // Listen works from the stored pointers, so it has to run before they are set to null below.
    Listen(false);
    mPage = nullptr;
    mOkButton = mCancelButton = mCloseButton = nullptr;
    mText = nullptr;
    mType = nullptr;
}

void HUDAddSoulMark::OnShow(UIWidget* widget) {
    HUDWindow::OnShow(widget);
    // Only the page's own showing resets the inputs; the same event for another widget leaves a
    // half-typed text alone.
    if (widget == nullptr || widget != mPage) {
        return;
    }
    if (mText != nullptr) {
        mText->SetLocalText(u"");
    }
    if (mType != nullptr) {
        mType->SetSelectedItemIndex(0);
    }
    soulmarkwindow::OnPageShown(*this);
}

void HUDAddSoulMark::OnHide(UIWidget* widget) {
    HUDWindow::OnHide(widget);
    if (widget != nullptr && widget == mPage) {
        soulmarkwindow::OnPageHidden(*this, false);
    }
}

void HUDAddSoulMark::OnButtonPressed(UIWidget* button) {
    if (button == nullptr) {
        return;
    }
    if (button == mOkButton) {
        // The inputs are read before the window hides.
        SendMark();
        Hide();
    } else if (button == mCancelButton || button == mCloseButton) {
        Hide();
    }
}

void HUDAddSoulMark::SendMark() {
    SoulMarkMessage message;
    message.SetCharacterId(mTarget);
    // Type 0 is what goes out when there is no dropdown, no selected item, no "value" property, or
    // a value that is negative or not a number: "3" sends 3, "-1" sends 0.
    uint32_t type = 0;
    const UIData* item = mType != nullptr ? mType->GetSelectedItem() : nullptr;
    std::u16string value;
    if (item != nullptr && item->GetProperty("value", value)) {
        int32_t number = 0;
        if (UIUtils::ParseInteger(value, number) && number >= 0) {
            type = static_cast<uint32_t>(number);
        }
    }
    // No time and no author: the server stamps both from the session.
    message.AddMark(std::string(), 0, std::u16string(), type,
                    mText != nullptr ? mText->GetLocalText() : std::u16string());
    // A world session is preferred; without one the host sends the message upstream, and without a
    // host the mark is dropped silently.
    SessionFace* game = HUDSession();
    KorvaneGameHost* host = game != nullptr ? game->GetGameHost() : nullptr;
    if (KorvaneComm* world = host != nullptr ? host->GetWorldSession() : nullptr) {
        (void)world->SendNetMessage(message, true);
    } else if (host != nullptr) {
        host->SendUpstream(message);
    }
}
