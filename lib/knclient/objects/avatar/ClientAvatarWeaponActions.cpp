// The player's zoom keys and fire-mode change: a scoped weapon (the seat's or
// the held one) steps its own zoom levels and takes its ballistic sight on
// the fire-mode key; without one the soldier's own zoom goes through the
// zoom implant's levels, or between 1.0 and 2.0.  Also the planting of a held
// deployable.
#include <algorithm>
#include <array>
#include <vector>

#include "core/FileLocal.h"
#include "game_engine/Engine3d.h"
#include "knclient/engine/DeferredCommandQueue.h"
#include "knclient/game/links/GameHud.h"
#include "knclient/game/session/SessionFace.h"
#include "knclient/objects/avatar/ClientAvatar.h"
#include "knclient/objects/vehicles/ClientVehicle.h"
#include "knclient/objects/weapons/ClientWeapon.h"
#include "knclient/session/KorvaneComm.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/avatar/Implants.h"
#include "knobjects/shared/registry/ObjectClassId.h"
#include "knobjects/shared/vehicles/Vehicle.h"
#include "knobjects/shared/weapons/Weapon.h"

namespace {
namespace FILE_LOCAL {

constexpr int32_t kZoomImplant = 6;
// Serves both as the zoomed-in level and as the threshold by which ToggleZoom decides its
// direction.
constexpr float kPlainZoom = 2.0f;

}  // namespace FILE_LOCAL
}  // namespace

// Gives null on foot, in a container that is not a vehicle, or in a seat without a weapon;
// GetZoomWeapon then turns to the held weapon.
ClientInventoryObject* ClientAvatar::GetActiveSeatWeapon() const {
    auto* vehicle = As<ClientVehicle>(GetContainerObject());
    Weapon* weapon = vehicle != nullptr ? vehicle->GetSeatWeapon(*mGameObject) : nullptr;
    return weapon != nullptr ? As<ClientInventoryObject>(Of(weapon)) : nullptr;
}

// True for the driver and for a seat that has at least one weapon. A vehicle riding inside a
// flight vehicle refuses zoom for all its seats.
bool AvatarArms::SeatAllowsZoom() const {
    const GameObject* container = mSoldier.mGameObject->GetParent();
    if (container == nullptr || !container->IsKindOf(ObjectClassId::Vehicle)) {
        return false;
    }
    const GameObject* carrier = container->GetParent();
    if (carrier != nullptr && carrier->IsKindOf(ObjectClassId::FlightVehicle)) {
        return false;
    }
    // The cast relies on the Vehicle kind test above.
    const auto* vehicle = static_cast<const Vehicle*>(container);
    std::vector<GameObject*> weapons;
    return vehicle->IsChildInDriverSeat(mSoldier.mGameObject) ||
           (vehicle->GetSeatWeapons(mSoldier.mGameObject, weapons) && !weapons.empty());
}

// The seat's weapon goes before the held one, so a gunner's keys act on the mounted weapon.
ClientWeapon* AvatarArms::GetZoomWeapon() const {
    ClientInventoryObject* item = mSoldier.GetActiveSeatWeapon();
    if (item == nullptr) {
        item = mSoldier.GetHeldWeapon();
    }
    return As<ClientWeapon>(item);
}

// Narrows the zoom weapon to one with its own optics. Null sends the zoom keys on to the implant
// or the plain zoom.
ClientWeapon* AvatarArms::GetOpticsWeapon() const {
    ClientWeapon* weapon = GetZoomWeapon();
    const Weapon* shared = weapon != nullptr ? weapon->GetWeapon() : nullptr;
    return shared != nullptr && shared->IsOICW() ? weapon : nullptr;
}

// The slot found is dropped; StepImplantZoom looks it up again for its own use.
bool AvatarArms::HasUsableZoomImplant() const {
    uint32_t slot = 0;
    return mSoldier.GetAvatar()->FindUsableImplant(FILE_LOCAL::kZoomImplant, slot);
}

void AvatarArms::StepPlainZoom(bool in) {
    const float target = in ? FILE_LOCAL::kPlainZoom : 1.0f;
    // Already at the target: return before the sound, so repeated presses stay silent.
    if (mSoldier.mTargetZoom == target) {
        return;
    }
    mSoldier.mTargetZoom = target;
    ClientWeapon::PlayZoomSound(mSoldier.Queue(), in);
}

// Moves through four levels, 1.0 and the implant's three. A step of 0 cycles: from the last level,
// (3 + 1) % 4 = 0 goes back to 1.0. A step of 1 or -1 stops at the ends: from the last level, 3 +
// 1 = 4 is refused.
void AvatarArms::StepImplantZoom(int32_t step) {
    Avatar& avatar = *mSoldier.GetAvatar();
    const Implants* implants = avatar.GetImplants();
    uint32_t slot = 0;
    if (implants == nullptr || !avatar.FindUsableImplant(FILE_LOCAL::kZoomImplant, slot)) {
        return;
    }
    const std::array<float, 4> levels = {1.0f, implants->GetImplantValue(slot, 0),
                                         implants->GetImplantValue(slot, 1),
                                         implants->GetImplantValue(slot, 2)};
    // A zoom that is none of the levels (set from elsewhere) counts as 1.0.
    const auto found = std::find(levels.begin(), levels.end(), mSoldier.mTargetZoom);
    // The exact float comparison works because the target zoom was stored from these same values.
    // A plain zoom of 2.0 that matches no implant value gives index 0, so the next step in counts
    // as leaving 1.0 and starts the implant.
    const auto at = static_cast<int32_t>(found == levels.end() ? 0 : found - levels.begin());
    int32_t next = at + (step == 0 ? 1 : step);
    if (step == 0) {
        next %= static_cast<int32_t>(levels.size());
    } else if (next < 0 || next >= static_cast<int32_t>(levels.size())) {
        return;
    }
    if (next == at) {
        return;
    }
    KorvaneComm* comm = mSoldier.Controls().WorldSession();
    // The session hears only of leaving 1.0 and of returning to it; steps between the implant's
    // levels stay local.
    if (at == 0) {
        // Leaving 1.0 draws on the implant: it needs energy and no probation.
        if (avatar.GetStamina() <= 0.0f || avatar.TestAvatarFlag(Avatar::kImplantProbation)) {
            return;
        }
        // Without a session the zoom still changes, only unannounced.
        if (comm != nullptr) {
            comm->SendAvatarImplantWithFlag(slot);
        }
    } else if (next == 0 && comm != nullptr) {
        comm->SendAvatarImplant(slot);
    }
    // Written last, so a start refused for lack of stamina or for probation leaves the zoom as it
    // was.
    mSoldier.mTargetZoom = levels[static_cast<size_t>(next)];
}

// The three zoom keys share one order: the weapon's optics, then a usable zoom implant, then the
// plain zoom. Just one of them handles a press.
void ClientAvatar::ToggleZoom() {
    if (ClientWeapon* optics = mArms.GetOpticsWeapon()) {
        optics->CycleZoom();
    } else if (mArms.HasUsableZoomImplant()) {
        mArms.StepImplantZoom(0);
    } else {
        // Anything below 2.0 zooms in; 2.0 or more goes back to 1.0, including a higher level left
        // over from the implant.
        mArms.StepPlainZoom(mTargetZoom < FILE_LOCAL::kPlainZoom);
    }
}

void ClientAvatar::ZoomIn() {
    if (ClientWeapon* optics = mArms.GetOpticsWeapon()) {
        optics->ZoomIn();
    } else if (mArms.HasUsableZoomImplant()) {
        mArms.StepImplantZoom(1);
    } else {
        mArms.StepPlainZoom(true);
    }
}

void ClientAvatar::ZoomOut() {
    if (ClientWeapon* optics = mArms.GetOpticsWeapon()) {
        optics->ZoomOut();
    } else if (mArms.HasUsableZoomImplant()) {
        mArms.StepImplantZoom(-1);
    } else {
        mArms.StepPlainZoom(false);
    }
}

void ClientAvatar::ChangeFireMode() {
    constexpr int32_t kAction = 67;
    Weapon* weapon = static_cast<Weapon*>(GetHeldWeaponObject());
    // A weapon action still pending swallows the key without a message.
    if (weapon == nullptr || mWeaponActionEvent != nullptr) {
        return;
    }
    if (weapon->TestFlag(GameObject::kFlagBusy)) {
        // The busy message shows once for a run of refused presses; the remembered action keeps it
        // from repeating until another action replaces it.
        if (mLastRefusedAction != kAction) {
            mControls.ShowCenterMessage("@Busy");
        }
        mLastRefusedAction = kAction;
        return;
    }
    // Remembered for an accepted press too, so a busy press straight after it shows no message.
    mLastRefusedAction = kAction;
    // A weapon whose fire-mode key is its own (the scoped grenade sight) sets
    // or clears its ballistic target instead.
    if (weapon->HasUniqueChangeFireMode()) {
        if (auto* client = As<ClientWeapon>(ClientGameObject::Of(weapon))) {
            (void)client->UpdateBallisticTarget();
        }
        return;
    }
    // With fewer than two modes there is nothing to switch to.
    if (weapon->GetFireModeCount() < 2) {
        return;
    }
    // The message carries the weapon's current mode; this method does not write a new mode itself.
    if (KorvaneComm* comm = mControls.WorldSession()) {
        comm->SendChangeFireMode(weapon->GetGuid(), weapon->GetFireMode());
    }
    SessionFace* game = Session();
    if (const GameHud* hud = game != nullptr ? game->GetHud() : nullptr) {
        hud->player->RefreshActiveItems();
    }
}

// Releases a held deployable into the world, then frees the soldier's controls.
void AvatarArms::PutDownDeployable() {
    Avatar& avatar = *mSoldier.GetAvatar();
    GameObject* held = avatar.GetHeldObject();
    auto* weapon = held != nullptr && held->IsKindOf(ObjectClassId::Weapon)
                       ? static_cast<Weapon*>(held)
                       : nullptr;
    if (weapon != nullptr && weapon->IsAdvancedAce()) {
        // The item leaves the hand where the hand is, then settles at the
        // soldier's feet and turns to the soldier's heading.
        Vector3d position = avatar.GetPosition();
        std::array<int32_t, 3> angles = avatar.GetOrientation();
        engine3d::Engine3d* engine = mSoldier.Engine();
        const engine3d::E3DHandle body = mSoldier.GetMeshSequence(0);
        if (engine != nullptr && !body.IsNull()) {
            static const StringRef kHand = InternName("hp_hand_right");
            const int32_t bone = engine->GetBoneIndex(body, kHand);
            Vector3d hand;
            if (engine->GetBonePos(body, bone, hand)) {
                position = hand;
                int32_t rotation[3] = {0, 0, 0};
                // The bone's rotation is asked for only once its position is known. If the
                // rotation fails, the hand's position goes with the soldier's angles.
                if (engine->GetBoneRot(body, bone, rotation)) {
                    angles = {rotation[0], rotation[1], rotation[2]};
                }
            }
        }
        // The pose is gathered while the item is still in the hand and set once it is no longer
        // the soldier's child.
        avatar.RemoveChild(weapon);
        weapon->SetPosition(position);
        weapon->SetOrientation(angles[0], angles[1], angles[2]);
        if (auto* client = As<ClientWeapon>(ClientGameObject::Of(weapon))) {
            // Takes the soldier's position and heading, not the hand's: this is where the motion
            // ends.
            client->StartChargeMotion(avatar.GetPosition(), avatar.GetOrientation());
        }
    }
    // These are cleared even when nothing was put down, so the soldier does not stay halted or
    // held to one heading.
    mSoldier.mStateBits.Clear(ClientAvatar::kBitInteraction);
    mSoldier.mStateBits.Clear(ClientAvatar::kControlHalt);
    mSoldier.mStateBits.Clear(ClientAvatar::kControlOrientationHold);
}

// Plays the planting animation and starts a timed watch over it; any other held object, or an
// empty hand, does nothing.
void AvatarArms::StartPlanting() {
    static const StringRef kPlantable = InternName("advanced_ace");
    const GameObject* held = mSoldier.GetAvatar()->GetHeldObject();
    if (held == nullptr || held->GetClassName() != kPlantable) {
        return;
    }
    mSoldier.Body().QueueBodyAnimation(ClientAvatar::kPlantingAnimation, 1.0f);
    (void)mSoldier.CancelTimedEvent(mSoldier.mPlantingWatch);
    // The previous watch is cancelled before its handle is overwritten; otherwise it would still
    // be pending with nothing left to cancel it by.
    mSoldier.mPlantingWatch = mSoldier.ScheduleTimedEvent(ClientAvatar::kEventPlantingWatch,
                                                          ClientAvatar::kPlantingWatchMs, 0, 0, 0);
}

// Planting needs a crouch. A crouched soldier announces it at once; a standing local player raises
// the action flag and schedules an event to follow the crouch. Another player's standing soldier
// does nothing here.
void AvatarArms::OnPlantAction() {
    Avatar& avatar = *mSoldier.GetAvatar();
    if (avatar.TestAvatarFlag(Avatar::kCrouched)) {
        // The shared soldier announces the planting; its notice starts it.
        avatar.NotifyAdvancedAceHeld();
        return;
    }
    if (mSoldier.IsLocalPlayer()) {
        avatar.RaiseActionFlag();
        (void)mSoldier.ScheduleTimedEvent(ClientAvatar::kEventPlantAfterCrouch,
                                          ClientAvatar::kPlantAfterCrouchMs, 0, 0, 0);
    }
}

// Walks all the slots, holstered weapons included, so each carried weapon updates its targeting
// and not just the one in hand. Empty slots and other objects are skipped.
void ClientAvatar::RefreshWeaponTargeting() {
    for (uint32_t slot = 0; slot < mGameObject->GetSlotCount(); ++slot) {
        GameObject* child = mGameObject->GetChildAt(slot);
        if (child == nullptr || !child->IsKindOf(ObjectClassId::Weapon)) {
            continue;
        }
        if (auto* weapon = As<ClientWeapon>(Of(child))) {
            weapon->UpdateTargetingState();
        }
    }
}
