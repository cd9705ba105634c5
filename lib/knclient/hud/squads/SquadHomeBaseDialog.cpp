/*
 * Drives a two-button offer whose state is kept in mOpen. AttachWidget binds the page and its
 * buttons, Open writes the bind text and starts watching the player's avatar, and a button press
 * or the avatar's death message leads to Close. Close and DetachWidget both end the watch and
 * forget the avatar, so mAvatar is set only while a subscription stands. Button presses are
 * ignored unless the dialog is open.
 */
#include "knclient/hud/squads/SquadHomeBaseDialog.h"

#include "knclient/game/parts/KorvaneGameManagers.h"
#include "knclient/game/session/SessionFace.h"
#include "knclient/hud/HUD.h"
#include "knclient/squads/ClientSquadHandler.h"
#include "knclient/ui/StringTable.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/registry/GameObjectManager.h"
#include "knobjects/shared/registry/GameObjectMessage.h"
#include "ui/UITypeIds.h"
#include "ui/widgets/UIButton.h"
#include "ui/widgets/UIText.h"

namespace {
namespace FILE_LOCAL {

// Open subscribes with this code and NotifyObjectChanged compares against it, so both must keep
// using the same constant.
constexpr uint32_t kHomeBaseDialogDied = 44;

}  // namespace FILE_LOCAL
}  // namespace

SquadHomeBaseDialog::~SquadHomeBaseDialog() {
    // Open registers this object as an observer with the object manager, which must not be left to
    // notify a destroyed dialog.
    UnsubscribeAll();
}

bool SquadHomeBaseDialog::AttachWidget(UIWidget* widget) {
    if (widget == nullptr) {
        return true;
    }
    (void)HUDWindow::AttachWidget(widget);
    mPage = widget;
    // The test keeps the dialog from being registered twice on a page that already has it as a
    // callback.
    if (!widget->HasCallback(this)) {
        widget->AddCallback(this);
    }
    // static_cast checks nothing, so each type id must fit the class it is cast to. The buttons
    // and the text may be null, and later uses test for that.
    mBindSpotText =
        static_cast<UIText*>(widget->GetObjectFromPathTyped("CurrentBindSpotText", UITypeId::Text));
    mBindButton =
        static_cast<UIButton*>(widget->GetObjectFromPathTyped("BindButton", UITypeId::Button));
    mCancelButton =
        static_cast<UIButton*>(widget->GetObjectFromPathTyped("CancelButton", UITypeId::Button));
    for (UIButton* button : {mBindButton, mCancelButton}) {
        if (button != nullptr) {
            button->AddCallback(this);
        }
    }
    (void)LoadLayout();
    return true;
}

// Returns at once when nothing is attached, so a second call does no harm. The layout is saved
// first, while the page is still bound, and the callbacks are removed before the pointers needed
// to reach them are cleared.
void SquadHomeBaseDialog::DetachWidget() {
    if (mPage == nullptr) {
        return;
    }
    (void)SaveLayout();
    UnsubscribeAll();
    mAvatar = nullptr;
    mOpen = false;
    for (UIButton* button : {mBindButton, mCancelButton}) {
        if (button != nullptr) {
            button->RemoveCallback(this);
        }
    }
    mPage->RemoveCallback(this);
    mPage = nullptr;
    mBindSpotText = nullptr;
    mBindButton = nullptr;
    mCancelButton = nullptr;
    HUDWindow::DetachWidget();
}

// A second call while open changes neither text nor subscription, so the avatar is observed once
// per opening.
void SquadHomeBaseDialog::Open(const std::string& zoneKey, const std::string& bindKey) {
    if (mOpen) {
        return;
    }
    SessionFace* game = mHud.Session();
    Avatar* avatar = game != nullptr ? game->PlayerAvatar() : nullptr;
    if (avatar != nullptr) {
        GameObjectManager* objects = game->GetObjectManager();
        if (objects != nullptr) {
            objects->AddObjectObserver(this, avatar, FILE_LOCAL::kHomeBaseDialogDied);
            mAvatar = avatar;
        }
        // Both are content keys of our own records, never text from outside.
        StringTable& strings = mHud.Context().strings;
        std::u16string spot = strings.Lookup(bindKey);
        // A known bind is followed by a comma and its zone, without a space: "Alpha" in "North"
        // reads "Alpha,North". For "@NotSet" the zone is left out and only that key's own text
        // appears.
        if (bindKey != "@NotSet") {
            spot += u",";
            spot += strings.Lookup(zoneKey);
        }
        if (mBindSpotText != nullptr) {
            mBindSpotText->SetLocalText(spot);
        }
        (void)SetVisible(true);
    }
    mOpen = true;
}

// Ends the watch before hiding the page, so no further death message is delivered for this
// opening. Hide is called only for a visible page, since it may already have been hidden some
// other way.
void SquadHomeBaseDialog::Close() {
    if (!mOpen) {
        return;
    }
    UnsubscribeAll();
    mAvatar = nullptr;
    if (mPage != nullptr && mPage->IsVisible()) {
        Hide();
    }
    mOpen = false;
}

void SquadHomeBaseDialog::OnButtonPressed(UIWidget* button) {
    if (button == nullptr || !mOpen) {
        return;
    }
    if (button == mBindButton) {
        if (SessionFace* game = mHud.Session()) {
            (void)game->Managers().SendSquadMainTerminal(kBindCommand);
        }
    } else if (button == mCancelButton) {
        if (ClientSquadHandler* squads = ClientSquadHandler::GetInstance()) {
            squads->DeclineHomeBaseBind();
        }
    } else {
        // A press from another widget must not close the offer, so it leaves before the shared
        // Close below.
        return;
    }
    Close();
}

// Acts only on the watched avatar and the one code. Once Close has cleared mAvatar, a late message
// is ignored.
void SquadHomeBaseDialog::NotifyObjectChanged(GameObjectMessage* message) {
    if (message != nullptr && mAvatar != nullptr && message->mSubject == mAvatar &&
        message->mCode == FILE_LOCAL::kHomeBaseDialogDied) {
        Close();
    }
}
