/*
 * Shows the player's place in a warp queue and takes him out when something he depends on changes.
 * EnterQueue records the avatar, its parent and that parent's root, subscribes to their notices
 * and fills the page; calls made while queued refresh the numbers. Notices arrive in
 * NotifyObjectChanged, which picks a text and, unless it is a mere warning, ends in LeaveQueue, as
 * the cancel button does. The three object pointers tell Watch what to unsubscribe, so they must
 * stay set until it has done so.
 */
#include "knclient/hud/windows/WarpQueueDialog.h"

#include <initializer_list>

#include "knclient/game/session/KorvaneGameHost.h"
#include "knclient/game/session/SessionFace.h"
#include "knclient/hud/HUD.h"
#include "knclient/messages/ActionResultMessage.h"
#include "knclient/ui/StringTable.h"
#include "knclient/ui/TextFormat.h"
#include "knobjects/shared/avatar/AvatarMessages.h"
#include "knobjects/shared/registry/GameObject.h"
#include "knobjects/shared/registry/GameObjectMessage.h"
#include "knobjects/shared/registry/ObjectClassId.h"
#include "knobjects/shared/vehicles/Vehicle.h"
#include "ui/UITypeIds.h"
#include "ui/widgets/UIButton.h"
#include "ui/widgets/UIText.h"

namespace {
namespace FILE_LOCAL {

// The imprinting code has no case in NotifyObjectChanged: it takes the default branch and ends the
// queue without a text.
constexpr uint32_t kAvatarCodes[] = {GameObject_Deleting, GameObject_Destroyed,
                                     GameObject_ParentChanged, GameObject_BallCarrierChanged,
                                     Avatar_ImprintingChanged};
// The destroyed code is not asked for here, so the death text speaks of the avatar and not of its
// vehicle.
constexpr uint32_t kVehicleCodes[] = {GameObject_Deleting, GameObject_ParentChanged,
                                      Vehicle_DeployStateChanged};
// The ball kinds of a carrier notice.
constexpr uint32_t kLluKind = 1;
constexpr uint32_t kMonolithKind = 2;
constexpr uint32_t kModuleKind = 3;

// Decimal digits and the minus sign are plain ASCII, so widening char by char gives the right
// UTF-16 text.
std::u16string Decimal(int32_t value) {
    const std::string text = std::to_string(value);
    return std::u16string(text.begin(), text.end());
}

// A null object is skipped, so Watch can pass its pointers without checking which of them are set.
void Subscribe(GameObjectObserver* observer, GameObject* object, uint32_t code, bool on) {
    if (object == nullptr) {
        return;
    }
    if (on) {
        (void)object->AddObserver(observer, code);
    } else {
        object->RemoveObserver(observer, code);
    }
}

}  // namespace FILE_LOCAL
}  // namespace

WarpQueueDialog::~WarpQueueDialog() {
    WarpQueueDialog::DetachWidget();
    // A dialog destroyed while still queued has not been through LeaveQueue, so its watches are
    // dropped here.
    Watch(false);
}

bool WarpQueueDialog::AttachWidget(UIWidget* widget) {
    if (!HUDWindow::AttachWidget(widget)) {
        return false;
    }
    mPage = widget;
    mZoneText = static_cast<UIText*>(widget->GetObjectFromPathTyped("ZoneText", UITypeId::Text));
    mStatusText =
        static_cast<UIText*>(widget->GetObjectFromPathTyped("StatusText", UITypeId::Text));
    mCancelButton =
        static_cast<UIButton*>(widget->GetObjectFromPathTyped("CancelButton", UITypeId::Button));
    for (UIWidget* heard : {static_cast<UIWidget*>(mZoneText), static_cast<UIWidget*>(mStatusText),
                            static_cast<UIWidget*>(mCancelButton)}) {
        // The check keeps a widget that already calls this dialog from being registered a second
        // time.
        if (heard != nullptr && !heard->HasCallback(this)) {
            heard->AddCallback(this);
        }
    }
    return true;
}

void WarpQueueDialog::DetachWidget() {
    // The child widgets are let go before the base class detaches the page they were found in.
    // Both steps can be repeated: the pointers are null afterwards and the base is called only
    // while there is a widget.
    ForgetWidgets();
    if (GetWidget() != nullptr) {
        HUDWindow::DetachWidget();
    }
}

void WarpQueueDialog::ForgetWidgets() {
    for (UIWidget* heard : {static_cast<UIWidget*>(mZoneText), static_cast<UIWidget*>(mStatusText),
                            static_cast<UIWidget*>(mCancelButton)}) {
        if (heard != nullptr) {
            heard->RemoveCallback(this);
        }
    }
    mPage = nullptr;
    mZoneText = mStatusText = nullptr;
    mCancelButton = nullptr;
}

// Subscribes to or unsubscribes from the same code lists, so the two directions always match. The
// object pointers must be set before turning it on. Turning it off clears them last, which makes a
// second call do nothing.
void WarpQueueDialog::Watch(bool on) {
    for (const uint32_t code : FILE_LOCAL::kAvatarCodes) {
        FILE_LOCAL::Subscribe(this, mAvatar, code, on);
    }
    for (const uint32_t code : FILE_LOCAL::kVehicleCodes) {
        FILE_LOCAL::Subscribe(this, mVehicle, code, on);
    }
    FILE_LOCAL::Subscribe(this, mVehicleRoot, GameObject_BallCarrierChanged, on);
    if (!on) {
        mAvatar = mVehicle = mVehicleRoot = nullptr;
    }
}

void WarpQueueDialog::EnterQueue(const std::u16string& zoneText, int32_t position, int32_t length) {
    // A repeated call ignores the zone text and does not look up the avatar or vehicle again.
    if (mQueued) {
        UpdateStatus(position, length);
        return;
    }
    SessionFace* game = mHud.Session();
    GameObject* avatar = game != nullptr ? game->GetPlayerAvatar() : nullptr;
    if (avatar != nullptr) {
        mAvatar = avatar;
        mVehicle = avatar->GetParent();
        mVehicleRoot = mVehicle != nullptr ? mVehicle->GetRootParent() : nullptr;
        Watch(true);
        // Only the driver may take his vehicle out of the queue.
        const bool driver = mVehicle == nullptr || !mVehicle->IsKindOf(ObjectClassId::Vehicle) ||
                            static_cast<const Vehicle*>(mVehicle)->IsChildInDriverSeat(mAvatar);
        // The flag is also true on foot and when the parent is not a Vehicle, so the button is
        // disabled only for someone in a vehicle but outside its driver seat.
        Present(zoneText, position, length, driver);
        Announce("@WarpQueueEntered");
    }
    mQueued = true;
}

void WarpQueueDialog::Present(const std::u16string& zoneText, int32_t position, int32_t length,
                              bool mayCancel) {
    if (mZoneText != nullptr) {
        mZoneText->SetText(zoneText);
    }
    UpdateStatus(position, length);
    if (mCancelButton != nullptr) {
        mCancelButton->SetEnabled(mayCancel);
    }
    (void)SetVisible(true);
}

void WarpQueueDialog::UpdateStatus(int32_t position, int32_t length) {
    mPosition = position;
    mQueueLength = length;
    // The numbers are stored before this test, so the getters are right even without a status
    // widget.
    if (mStatusText == nullptr) {
        return;
    }
    std::u16string text;
    // The Decimal temporaries live until the end of this statement, so their c_str pointers hold
    // during the call but must not be kept beyond it.
    FormatText(text, mHud.Context().strings.Lookup("@WarpQueueStatusFormat"),
               FILE_LOCAL::Decimal(position).c_str(), FILE_LOCAL::Decimal(length).c_str());
    mStatusText->SetLocalText(text);
}

// Watch(false) also nulls the avatar and vehicle pointers, so a caller that needs them to choose a
// text must do that before calling this.
void WarpQueueDialog::LeaveQueue() {
    if (!mQueued) {
        return;
    }
    Watch(false);
    Hide();
    mHud.SetMapWarpQueueState(false);
    mQueued = false;
}

void WarpQueueDialog::OnButtonPressed(UIWidget* widget) {
    if (widget == nullptr || widget != mCancelButton) {
        return;
    }
    SessionFace* game = mHud.Session();
    // Without a session or host nothing is sent, but the dialog still closes and announces the
    // cancel.
    if (KorvaneGameHost* host = game != nullptr ? game->GetGameHost() : nullptr) {
        GenericActionMessage leave(kLeaveQueueAction);
        host->SendUpstream(leave);
    }
    LeaveQueue();
    Announce("@WarpQueueCanceled");
}

// Chooses the text by who carries the ball. Kind 1 on the vehicle's root gives the LLUVehicle
// warning and the player stays queued; kind 1 on the avatar gives the LLU cancel text and he
// leaves. Kinds without a name here get the general ball text. A module returns null with no
// warning, so the caller leaves the queue silently.
const char* WarpQueueDialog::BallCarrierText(GameObjectMessage& message, bool& warning) const {
    const uint32_t kind = static_cast<GameObjectBallCarrierStateMessage&>(message).GetValue();
    warning = false;
    if (kind == FILE_LOCAL::kModuleKind) {
        return nullptr;
    }
    // On foot mVehicleRoot is null too; the vehicle test keeps a notice without a subject from
    // matching it.
    if (mVehicle != nullptr && message.mSubject == mVehicleRoot) {
        warning = true;
        return kind == FILE_LOCAL::kLluKind        ? "@WarpQueueWarning_LLUVehicle"
               : kind == FILE_LOCAL::kMonolithKind ? "@WarpQueueWarning_MonolithUnitVehicle"
                                                   : "@WarpQueueWarning_BallVehicle";
    }
    return kind == FILE_LOCAL::kLluKind        ? "@WarpQueueCanceled_LLU"
           : kind == FILE_LOCAL::kMonolithKind ? "@WarpQueueCanceled_MonolithUnit"
                                               : "@WarpQueueCanceled_Ball";
}

// Each code ends in LeaveQueue, even one without a case; the ball warning is the one exception and
// returns early. A null text means leaving without an announcement.
void WarpQueueDialog::NotifyObjectChanged(GameObjectMessage* message) {
    if (message == nullptr || !mQueued) {
        return;
    }
    const char* text = nullptr;
    switch (message->mCode) {
        case GameObject_BallCarrierChanged: {
            bool warning = false;
            text = BallCarrierText(*message, warning);
            if (warning) {
                Announce(text);
                return;
            }
            break;
        }
        case GameObject_Destroyed:
            text = "@WarpQueueCanceled_Death";
            break;
        case GameObject_ParentChanged: {
            const bool entered =
                static_cast<GameObjectParentChangedMessage*>(message)->mNewParent != nullptr;
            // The subject tells whose parent changed. An avatar whose new parent is null has left
            // its vehicle, while a vehicle with a new parent has itself been taken aboard.
            if (message->mSubject == mVehicle && mVehicle != nullptr) {
                text = entered ? "@WarpQueueCanceled_VehicleEnteredVehicle"
                               : "@WarpQueueCanceled_VehicleLeftVehicle";
            } else {
                text = entered ? "@WarpQueueCanceled_EnteredVehicle"
                               : "@WarpQueueCanceled_LeftVehicle";
            }
            break;
        }
        case GameObject_Deleting:
            // The object is going: its observers go with it, so it is not
            // unsubscribed again.
            if (message->mSubject == mAvatar) {
                mAvatar = nullptr;
            }
            // Separate tests, not an else chain, because the vehicle and its root may be the same
            // object and then both pointers must go. This has to happen before LeaveQueue, whose
            // Watch(false) calls RemoveObserver on every pointer still set.
            if (message->mSubject == mVehicle) {
                mVehicle = nullptr;
            }
            if (message->mSubject == mVehicleRoot) {
                mVehicleRoot = nullptr;
            }
            break;
        case Vehicle_DeployStateChanged:
            text = "@WarpQueueCanceled_VehicleDeployed";
            break;
        default:
            break;
    }
    LeaveQueue();
    if (text != nullptr) {
        Announce(text);
    }
}

void WarpQueueDialog::Announce(const char* key) {
    mHud.ShowLocalizedMessage(key, true, false);
}
