// What the UI module's key commands and its observer of the player ask of the
// game: escape's steps on the player avatar, the quick slots and banks, the
// camera's view, mode and distances, the player and the vehicles' records.
#include "knclient/game/links/ClientSessions.h"
#include "knclient/game/links/GameHud.h"
#include "knclient/game/objects/ClientObjectHost.h"
#include "knclient/game/objects/SoldierPort.h"
#include "knclient/game/objects/VehiclePort.h"
#include "knclient/game/session/KorvaneGame.h"
#include "knclient/session/KorvaneComm.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/avatar/Implants.h"

namespace {

// Null covers both a missing game and a game whose player has no avatar, so callers need a single
// test.
Avatar* PlayedAvatar(const KorvaneGame* game) {
    return game != nullptr ? game->PlayerAvatar() : nullptr;
}

// Shared by EscapeOnGame and IsPlayerBusy, so the player counts as busy in just those states where
// escape cancels a charge or an imprint.
bool IsBusy(const Avatar& avatar) {
    return avatar.TestAvatarFlag(Avatar::kChargingModule) ||
           avatar.TestAvatarFlag(Avatar::kImprinting);
}

// The progress bar of a module being charged.
constexpr int32_t kChargeProgressType = 10;
// The implant kind whose effect a third-person view would spoil.
constexpr int32_t kViewImplantType = 3;

}  // namespace

KorvaneUISessions::EscapeStep ClientSessions::PreprocessEscape() {
    KorvaneGame* game = mGame.get();
    return game != nullptr ? EscapeOnGame(*game, *mWorld) : EscapeStep::kNotHandled;
}

// One press takes at most one step. A player who is charging a module while zoomed in needs two:
// the first returns kActionCancelled and leaves the zoom alone, the second can reach it.
KorvaneUISessions::EscapeStep ClientSessions::EscapeOnGame(KorvaneGame& session,
                                                           KorvaneComm& world) {
    KorvaneGame* game = &session;
    Avatar* avatar = game->PlayerAvatar();
    if (avatar == nullptr) {
        return EscapeStep::kNotHandled;
    }
    if (IsBusy(*avatar)) {
        // One request serves both states. The flags are then cleared here without waiting for an
        // answer, so the next escape can go on to the later steps.
        world.SendGenericAction19();
        avatar->AssignAvatarFlag(Avatar::kChargingModule, false);
        avatar->AssignAvatarFlag(Avatar::kImprinting, false);
        // Without a HUD there is no bar to hide, and the cancel still counts.
        if (const GameHud* hud = game->GetHud()) {
            hud->player->ShowActionProgressBar(false, kChargeProgressType);
        }
        return EscapeStep::kActionCancelled;
    }
    ClientObjectHost* objects = game->GetClientObjects();
    // Escape gives up a terminal use the server has not yet ended.
    if (objects != nullptr &&
        objects->SoldierOf(*avatar).GetPendingActionIndex() != SoldierPort::kNoPendingAction) {
        objects->SoldierOf(*avatar).SendPendingActionCancel();
        return EscapeStep::kActionCancelled;
    }
    // The zoom counts as a step only when the soldier port reports that it was reset; otherwise
    // the press is returned as not handled.
    if (objects != nullptr && objects->SoldierOf(*avatar).ResetZoomForEscape()) {
        return EscapeStep::kHandled;
    }
    return EscapeStep::kNotHandled;
}

bool ClientSessions::IsPlayerBusy() const {
    const Avatar* avatar = PlayedAvatar(mGame.get());
    return avatar != nullptr && IsBusy(*avatar);
}

bool ClientSessions::HasPlayerAvatar() const {
    return PlayedAvatar(mGame.get()) != nullptr;
}

void ClientSessions::UseQuickslot(int32_t slot) {
    if (KorvaneGame* game = mGame.get()) {
        game->Actions().UseShortcut(slot);
    }
}

void ClientSessions::SetShortcutBank(uint32_t bank) {
    if (Avatar* avatar = PlayedAvatar(mGame.get())) {
        avatar->SetShortcutBank(bank);
    }
}

bool ClientSessions::IsThirdPersonCamera() const {
    return mView.GetCamera().IsThirdPerson();
}

void ClientSessions::ToggleCameraView() {
    // The camera tells the player's object (code 2), which the game follows.
    mView.GetCamera().ToggleView();
}

// Changes no implant itself: the implants are only read, and each switch-off is requested through
// the world session.
void ClientSessions::SwitchOffViewImplant() {
    Avatar* avatar = PlayedAvatar(mGame.get());
    const Implants* implants = avatar != nullptr ? avatar->GetImplants() : nullptr;
    if (implants == nullptr) {
        return;
    }
    for (uint32_t slot = 0; slot < Implants::kSlotCount; ++slot) {
        // The request names a slot but no wanted state, so the active test is what limits it to
        // implants that are on. The loop does not stop at the first match, so several such
        // implants are each sent.
        if (implants->GetImplantType(slot) == kViewImplantType && implants->IsActive(slot)) {
            mWorld->SendAvatarImplant(slot);
        }
    }
}

GameObjectManager* ClientSessions::GetObjectManager() const {
    KorvaneGame* game = mGame.get();
    return game != nullptr ? game->GetObjectManager() : nullptr;
}

GameObject* ClientSessions::GetPlayerObject() const {
    KorvaneGame* game = mGame.get();
    return game != nullptr ? game->GetPlayerObject() : nullptr;
}

void ClientSessions::SetCameraMode(int32_t mode) {
    (void)mView.GetCamera().SetMode(mode);
}

void ClientSessions::SetCameraDistances(float distance) {
    CameraManager& camera = mView.GetCamera();
    // Equal limits leave the camera a single distance: with 5.0 it can zoom neither nearer nor
    // farther than 5. RestoreCameraDistances ends this through ResetZoom.
    camera.SetMinZoom(distance);
    camera.SetMaxZoom(distance);
}

void ClientSessions::RestoreCameraDistances() {
    mView.GetCamera().ResetZoom();
}

// Only the vehicle's own record can forbid the view; without a game or its object host the answer
// is true.
bool ClientSessions::AllowsExternalView(GameObject& vehicle) const {
    KorvaneGame* game = mGame.get();
    ClientObjectHost* objects = game != nullptr ? game->GetClientObjects() : nullptr;
    return objects == nullptr || objects->VehicleOf(vehicle).AllowsExternalView();
}
