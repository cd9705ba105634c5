/*
 * Runs the dialog that uploads a virus to a main terminal through the player's held tool. Show
 * watches the player and the terminal and writes the terminal's present state; state messages keep
 * that text current until Close removes the watches. A virus number doubles as the index of its
 * button and as the value handed to the tool, with kNoVirus for none. Close reads mChosenVirus to
 * decide whether the player's current action is cancelled.
 */
#include "knclient/hud/views/HUDUploadVirus.h"
#include "knclient/game/objects/SoldierPort.h"

#include "knclient/game/objects/ClientObjectHost.h"
#include "knclient/game/session/SessionFace.h"
#include "knclient/hud/HUDSession.h"
#include "knclient/ui/StringTable.h"
#include "knclient/ui/TextFormat.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/buildings/BallTypeNames.h"
#include "knobjects/shared/registry/GameObject.h"
#include "knobjects/shared/registry/GameObjectMessage.h"
#include "knobjects/shared/registry/GameObjectState.h"
#include "knobjects/shared/registry/ObjectClassId.h"
#include "ui/UITypeIds.h"
#include "ui/widgets/UIButton.h"
#include "ui/widgets/UIText.h"

namespace {
namespace FILE_LOCAL {

// The buttons of viruses 0 to 4; 5 to 7 have none.
constexpr const char* kVirusButtons[] = {"UnlockButton", "ModuleButton", "ResourceButton",
                                         "RadarButton", "EquipmentButton"};

}  // namespace FILE_LOCAL
}  // namespace

// BeginDestruction has to precede Unbind, whose Close checks IsDestroying before it touches the
// player's action.
HUDUploadVirus::~HUDUploadVirus() {
    BeginDestruction();
    HUDUploadVirus::Unbind();
}

void HUDUploadVirus::Bind() {
    HUDDialogController::Bind();
    if (GetDialog() == nullptr) {
        return;
    }
    mStateText = static_cast<UIText*>(FindPart("MainTerminalStateText", UITypeId::Text, false));
    // Only slots 0 to 4 are filled. Slots 5 to 7 keep their initial null, so GetVirusButton
    // returns null for them. Reordering the names would change which virus a button uploads.
    for (size_t i = 0; i < std::size(FILE_LOCAL::kVirusButtons); ++i) {
        mVirusButtons[i] =
            static_cast<UIButton*>(FindPart(FILE_LOCAL::kVirusButtons[i], UITypeId::Button, true));
    }
    mCancelButton = static_cast<UIButton*>(FindPart("CancelButton", UITypeId::Button, true));
}

void HUDUploadVirus::Unbind() {
    Close();
    // The loop takes references so that it clears the array slots themselves.
    for (UIButton*& button : mVirusButtons) {
        auto* widget = static_cast<UIWidget*>(button);
        Forget(widget);
        button = nullptr;
    }
    auto* cancel = static_cast<UIWidget*>(mCancelButton);
    Forget(cancel);
    mCancelButton = nullptr;
    mStateText = nullptr;
    HUDDialogController::Unbind();
}

std::u16string HUDUploadVirus::GetVirusName(int32_t virus) const {
    if (virus < 0 || virus >= kNoVirus) {
        return std::u16string();
    }
    // VirusName supplies a key for the string table, not the text to show. Its temporary string
    // lives until GetString has returned.
    return mContext.strings.GetString(VirusName(static_cast<uint32_t>(virus)).c_str());
}

// The virus number is the substate of the terminal's virus state: a substate of 2 means virus 2. A
// null terminal gives 8, the same as a terminal without the state.
int32_t HUDUploadVirus::CurrentVirus(const GameObject* terminal) {
    const GameObjectState* state =
        terminal != nullptr ? terminal->GetStates().FindState(kVirusStateKind) : nullptr;
    return state != nullptr ? state->GetSubState() : kNoVirus;
}

void HUDUploadVirus::UpdateStateText(int32_t virus) {
    if (mStateText == nullptr) {
        return;
    }
    StringTable& strings = mContext.strings;
    if (virus == kNoVirus) {
        mStateText->SetLocalText(strings.GetString("@FacilityInfoNormal"));
        return;
    }
    std::u16string text;
    // The name is held in a local because FormatText gets only a pointer to its characters.
    const std::u16string name = GetVirusName(virus);
    FormatText(text, strings.Lookup("@FacilityInfoInfectedDetailed"), name.c_str());
    mStateText->SetLocalText(text);
}

void HUDUploadVirus::Show(GameObject* target) {
    if (IsOpen() || !ShowDialog()) {
        return;
    }
    WatchPlayer();
    // Drops a terminal left from before, so that its observers are removed before mTerminal is
    // replaced. A target of another class leaves mTerminal null, and the text then shows the
    // normal state.
    Unwatch();
    if (target != nullptr && target->IsKindOf(ObjectClassId::MainTerminal)) {
        mTerminal = target;
        (void)mTerminal->AddObserver(this, GameObject_StateChanged);
        (void)mTerminal->AddObserver(this, GameObject_Deleting);
    }
    UpdateStateText(CurrentVirus(mTerminal));
    // A choice left from an earlier showing would keep Close from cancelling the action.
    mChosenVirus = kNoVirus;
}

// The codes removed here have to match the two that Show adds.
void HUDUploadVirus::Unwatch() {
    if (mTerminal != nullptr) {
        mTerminal->RemoveObserver(this, GameObject_StateChanged);
        mTerminal->RemoveObserver(this, GameObject_Deleting);
    }
    mTerminal = nullptr;
}

void HUDUploadVirus::Close() {
    if (!IsOpen()) {
        return;
    }
    HideDialog();
    // The avatar is fetched before UnwatchPlayer, while it is still the watched one.
    GameObject* avatar = GetWatchedAvatar();
    SessionFace* game = HUDSession();
    ClientObjectHost* clients = game != nullptr ? game->GetClientObjects() : nullptr;
    // The action is cancelled whenever no upload was recorded, which covers the cancel button, a
    // failed tool use and a close forced by a message.
    if (avatar != nullptr && mChosenVirus == kNoVirus && clients != nullptr && !IsDestroying()) {
        clients->SoldierOf(*avatar).CancelCurrentAction();
    }
    UnwatchPlayer();
    Unwatch();
}

void HUDUploadVirus::OnButtonPressed(UIWidget* button) {
    if (button == nullptr || button == mCancelButton) {
        Close();
        return;
    }
    int32_t virus = kNoVirus;
    for (size_t i = 0; i < mVirusButtons.size(); ++i) {
        // Empty slots are skipped. The third button sits in slot 2 and so selects virus 2.
        if (mVirusButtons[i] != nullptr && button == mVirusButtons[i]) {
            virus = static_cast<int32_t>(i);
        }
    }
    // A failed tool use leaves kNoVirus, and the Close below then cancels the action.
    if (virus != kNoVirus && UseHeldToolOn(mTerminal, virus)) {
        mChosenVirus = virus;
    }
    Close();
}

void HUDUploadVirus::NotifyObjectChanged(GameObjectMessage* message) {
    if (message == nullptr) {
        return;
    }
    switch (message->mCode) {
        case GameObject_Deleting:
            // The pointer is cleared before Close so that Unwatch does not call RemoveObserver on
            // the dying terminal.
            if (message->mSubject == mTerminal) {
                mTerminal = nullptr;
            }
            ForgetDeleted(message->mSubject);
            Close();
            break;
        case Game_PlayerAvatarChanged:
        case GameObject_Destroyed:
            Close();
            break;
        case GameObject_StateChanged: {
            const auto* change = static_cast<GameObjectStateChangedMessage*>(message);
            if (message->mSubject == mTerminal && change->mKind == kVirusStateKind) {
                // When the virus state is removed, mAdded is 0 and the normal text is shown
                // without asking the terminal. When it is added, the number is read from the
                // terminal's states.
                UpdateStateText(change->mAdded != 0 ? CurrentVirus(mTerminal) : kNoVirus);
            }
            break;
        }
        default:
            break;
    }
}
