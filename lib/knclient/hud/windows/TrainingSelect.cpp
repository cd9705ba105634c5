/*
 * Runs the page on which the player picks a training ground or goes home. Showing the page stops
 * the world drawing and starts watching his avatar; buttons and digit keys both end in Select,
 * which turns the choice into a zone request or an exit from the building and then hides the page.
 * The watched avatar is the state this rests on: without one Select sends nothing and only hides.
 * Hiding or detaching drops the watch, and an avatar that goes away cancels the page.
 */
#include "knclient/hud/windows/TrainingSelect.h"
#include "knclient/game/objects/SoldierPort.h"

#include "core/diagnostics/Log.h"
#include "knclient/game/objects/ClientObjectHost.h"
#include "knclient/game/objects/ObjectKind.h"
#include "knclient/game/session/SessionFace.h"
#include "knclient/hud/HUDSession.h"
#include "knclient/ui/KorvaneUI.h"
#include "knclient/ui/KorvaneUIHud.h"
#include "knobjects/shared/registry/GameObject.h"
#include "knobjects/shared/registry/GameObjectManager.h"
#include "knobjects/shared/registry/GameObjectMessage.h"
#include "knobjects/shared/registry/ObjectClassId.h"
#include "knshare/zones/ZoneTable.h"
#include "ui/UIMessage.h"
#include "ui/UITypeIds.h"
#include "ui/widgets/UIButton.h"

namespace {
namespace FILE_LOCAL {

const UIColor kWhite(255, 255, 255, 255);
const UIColor kGrey(128, 128, 128, 255);

// The buttons by choice number.
constexpr const char* kButtonPaths[] = {"Select.Cancel", "Select.Shooting", "Select.Driving",
                                        "Select.Home"};

// Null outside a session, which Observe takes as having nothing to register with.
GameObjectManager* SessionObjects() {
    SessionFace* game = HUDSession();
    return game != nullptr ? game->GetObjectManager() : nullptr;
}

// "RunEngine" of the page's parent: whether the world is drawn behind it.
void SetRunEngine(UIWidget* page, bool run) {
    UIBaseObject* parent = page != nullptr ? page->GetParent() : nullptr;
    if (parent != nullptr) {
        (void)parent->SetProperty("RunEngine", run ? u"True" : u"False");
    }
}

}  // namespace FILE_LOCAL
}  // namespace

TrainingSelect::~TrainingSelect() {
    // Takes back the registrations, so the object manager does not go on notifying a destroyed
    // window.
    Observe(nullptr);
}

TrainingSelect::TrainingSelect(const ClientContext& context) : mContext(context) {}

// Null both for a number out of range and for a button the page lacks, so callers test the result.
UIButton* TrainingSelect::GetButton(int32_t choice) const {
    return choice >= 0 && choice < static_cast<int32_t>(mButtons.size()) ? mButtons[choice]
                                                                         : nullptr;
}

bool TrainingSelect::AttachWidget(UIWidget* widget) {
    if (widget == nullptr || !HUDWindow::AttachWidget(widget)) {
        return false;
    }
    mSelect = static_cast<UIWidget*>(widget->GetObjectFromPathTyped("Select", UITypeId::Page));
    if (mSelect != nullptr) {
        mSelect->SetVisible(true);
    }
    for (size_t i = 0; i < mButtons.size(); ++i) {
        // A missing button leaves null in its place, and the other choices keep their numbers.
        mButtons[i] = static_cast<UIButton*>(
            widget->GetObjectFromPathTyped(FILE_LOCAL::kButtonPaths[i], UITypeId::Button));
        if (mButtons[i] != nullptr) {
            mButtons[i]->AddCallback(this);
        }
    }
    // Escape does not close it (a choice must be made: Cancel or key 4);
    // it takes the mouse and activates under it.
    SetFlag(kHideOnEscape, false);
    SetFlag(kActivateOnHover, true);
    SetFlag(kNeedsMouse, true);
    (void)LoadLayout();
    return true;
}

void TrainingSelect::DetachWidget() {
    (void)SaveLayout();
    // The buttons would otherwise go on calling a window that has let go of them.
    for (UIButton*& button : mButtons) {
        if (button != nullptr) {
            button->RemoveCallback(this);
        }
        button = nullptr;
    }
    mSelect = nullptr;
    Observe(nullptr);
    HUDWindow::DetachWidget();
}

void TrainingSelect::Observe(GameObject* avatar) {
    GameObjectManager* objects = FILE_LOCAL::SessionObjects();
    // The old avatar is let go first, so repeated calls do not pile up registrations. With no
    // manager the window just forgets him, and a new avatar is not kept either: mAvatar is set
    // only where both notices are registered.
    if (mAvatar != nullptr && objects != nullptr) {
        objects->RemoveObjectObserver(this, mAvatar, kCodeGoingAway);
        objects->RemoveObjectObserver(this, mAvatar, kCodeDestroyed);
    }
    mAvatar = nullptr;
    if (avatar != nullptr && objects != nullptr && IsOfClass(avatar, ObjectClassId::Avatar)) {
        mAvatar = avatar;
        objects->AddObjectObserver(this, avatar, kCodeGoingAway);
        objects->AddObjectObserver(this, avatar, kCodeDestroyed);
    }
}

void TrainingSelect::OnShow(UIWidget* widget) {
    if (widget == nullptr || widget != GetWidget()) {
        return;
    }
    // OnHide turns this back on; the two must stay paired or the world stays undrawn after the
    // page closes.
    FILE_LOCAL::SetRunEngine(widget, false);
    SetKeyboardMode(kInputMode);
    UpdateInputMode();
    SetActive(true, false);
    BringToFront();
    SessionFace* game = HUDSession();
    if (GameObject* avatar = game != nullptr ? game->GetPlayerAvatar() : nullptr) {
        if (KorvaneUIHud* hud = GetHUD()) {
            hud->CaptureMouseCursor();
        }
        Observe(avatar);
    }
    // Black ops may only go home.
    const bool blackOps = mAvatar != nullptr && mAvatar->TestFlag(GameObject::kFlagPrivileged);
    // Both states are written at each opening, so grey left from an earlier avatar does not stay
    // on the buttons.
    for (int32_t choice : {kShooting, kDriving}) {
        if (UIButton* button = GetButton(choice)) {
            button->SetEnabled(!blackOps);
            button->SetColor(blackOps ? FILE_LOCAL::kGrey : FILE_LOCAL::kWhite);
        }
    }
}

void TrainingSelect::OnHide(UIWidget* widget) {
    if (widget == nullptr || widget != GetWidget()) {
        return;
    }
    if (KorvaneUI* ui = mContext.ui) {
        ui->HideDialog();
    }
    FILE_LOCAL::SetRunEngine(widget, true);
    Observe(nullptr);
    if (KorvaneUIHud* hud = GetHUD()) {
        hud->ReleaseMouseCursor(false);
    }
}

void TrainingSelect::OnActiveChanged(bool active) {
    if (KorvaneUI* ui = mContext.ui) {
        (void)ui->SetKeyboardCapture(active);
    }
}

void TrainingSelect::OnButtonPressed(UIWidget* button) {
    // The position in mButtons is the choice number, so kButtonPaths must keep the order of the
    // choices.
    for (size_t i = 0; i < mButtons.size(); ++i) {
        if (button != nullptr && button == mButtons[i]) {
            // A greyed button is disabled; its press never reaches here.
            Select(static_cast<int32_t>(i));
            return;
        }
    }
}

bool TrainingSelect::OnMessage(UIWidget* widget, const UIMessage& message) {
    if (widget != nullptr && widget == GetWidget() && message.kind == UIMessage::Character) {
        // The four digits end here; other characters go on to the base window.
        switch (message.key) {
            case '1':
                Select(kShooting);
                return false;
            case '2':
                Select(kDriving);
                return false;
            case '3':
                Select(kHome);
                return false;
            case '4':
                Select(kCancel);
                return false;
            default:
                break;
        }
    }
    return HUDWindow::OnMessage(widget, message);
}

void TrainingSelect::NotifyObjectChanged(GameObjectMessage* message) {
    if (message == nullptr || message->mSubject == nullptr || message->mSubject != mAvatar) {
        return;
    }
    if (message->mCode == kCodeDestroyed || message->mCode == kCodeGoingAway) {
        // The watch goes first, so Select finds no avatar and only hides the page.
        Observe(nullptr);
        Select(kCancel);
    }
}

// A choice without a zone, Cancel among them, gives 0, which Select tests for before it sends
// anything.
int32_t TrainingSelect::ZoneFor(int32_t choice, const GameObject& avatar) {
    const int32_t empire = avatar.GetEmpire();
    switch (choice) {
        case kShooting:
            return GetShootingRangeZone(empire);
        case kDriving:
            return GetDrivingRangeZone(empire);
        case kHome:
            return GetSanctuaryZone(empire);
        default:
            return 0;
    }
}

// Each path ends in Hide, whether or not a request went out: Cancel, a lost avatar and a missing
// session skip straight to it.
void TrainingSelect::Select(int32_t choice) {
    SessionFace* game = HUDSession();
    ClientObjectHost* clients = game != nullptr ? game->GetClientObjects() : nullptr;
    if (mAvatar != nullptr && choice != kCancel && clients != nullptr) {
        KorvaneUI* ui = mContext.ui;
        // Home becomes a zone request only while the world is connected and the player is in a
        // training zone. Otherwise it takes him out of the nearest building and returns, so that
        // no zone request follows.
        if (choice == kHome &&
            (ui == nullptr || !ui->IsWorldConnected() || !SessionFace::IsTrainingZone())) {
            // Not in a training zone: home is out of the building.
            clients->SoldierOf(*mAvatar).LeaveNearestBuilding();
            Hide();
            return;
        }
        // For kDriving this is the driving range of the avatar's own empire; a result of 0 or
        // below goes to the log instead of the server.
        const int32_t zone = ZoneFor(choice, *mAvatar);
        if (zone > 0) {
            // The avatar refuses a black-ops player any zone but home (keys
            // reach here past the greyed buttons).
            clients->SoldierOf(*mAvatar).RequestTrainingZone(zone);
        } else {
            // A zone 0 request reads as a removal from training.
            klog::Error("TrainingSelect", "Select", "No zone for choice %d of empire %d", choice,
                        mAvatar->GetEmpire());
        }
    }
    Hide();
}
