// The player's keys and one-shot actions: movement flags for the local
// behaviour, stance and jump changes of the shared avatar, and the requests
// and refusals of the one-shot actions.
#include <algorithm>
#include <array>

#include "core/FileLocal.h"
#include "knclient/engine/ClientSettings.h"
#include "knclient/game/links/GameHud.h"
#include "knclient/game/objects/ClientGameObjectManager.h"
#include "knclient/game/objects/ClientObjectHost.h"
#include "knclient/game/objects/ClientScenePort.h"
#include "knclient/game/objects/SoldierPort.h"
#include "knclient/game/parts/KorvaneGameFeedback.h"
#include "knclient/game/session/KorvaneGameHost.h"
#include "knclient/game/session/SessionFace.h"
#include "knclient/input/KeyMapManager.h"
#include "knclient/messages/ChatMsg.h"
#include "knclient/objects/avatar/ClientAvatar.h"
#include "knclient/objects/avatar/LocalPlayerBehavior.h"
#include "knclient/objects/vehicles/ClientVehicle.h"
#include "knclient/objects/vehicles/flight/ClientFlightVehicle.h"
#include "knclient/objects/vehicles/flight/FlightStates.h"
#include "knclient/objects/weapons/ClientWeapon.h"
#include "knclient/options/Settings.h"
#include "knclient/properties/ClientVehicleProperties.h"
#include "knclient/session/KorvaneComm.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/buildings/Ball.h"
#include "knobjects/shared/items/Armor.h"
#include "knobjects/shared/registry/GameObjectManager.h"
#include "knobjects/shared/registry/GameObjectState.h"
#include "knobjects/shared/registry/MyThunk.h"
#include "knobjects/shared/registry/ObjectClassId.h"
#include "knobjects/shared/vehicles/Vehicle.h"
#include "knobjects/shared/vehicles/VehicleProperties.h"
#include "knobjects/shared/weapons/Weapon.h"

namespace {
namespace FILE_LOCAL {

// Game actions of the key maps this class reads.
enum Action : int32_t {
    // These numbers are passed as they stand to KeyMapManager and are also compared with the
    // action that HandleObjectAction receives, so both sides must agree on them. Renumbering one
    // here without the key maps would bind its key to another action.
    kForward = 0,
    kBackward = 1,
    kTurnLeft = 2,
    kTurnRight = 3,
    kStrafeLeft = 4,
    kStrafeRight = 5,
    kWalkRun = 6,
    kFire = 7,
    kJump = 8,
    kStealth = 9,
    kCrouch = 10,
    kLookLeft = 11,
    kLookRight = 12,
    kCameraIn = 18,
    kCameraOut = 19,
    kSquadList = 24,
    kAutorun = 30,
    kToggleCrouch = 31,
    kAnchors = 32,
    kUse = 33,
    // The holster actions must stay contiguous and in step with kHolsterOfAction, which is indexed
    // by action minus kFirstHolster. Its five entries cover 34 to 38 exactly, so widening the
    // range needs more entries.
    kFirstHolster = 34,
    kLastHolster = 38,
    kChangeFireMode = 67,
    kChangeAmmunition = 68,
    kReload = 71,
    kZoom = 74,
    kSmoothZoom = 75,
    kDropSpecialItem = 76,
    kBail = 104,
};

// Holsters of actions 34 to 38: left hip, right hip, left back, right back, knife.
constexpr int32_t kHolsterOfAction[] = {1, 0, 3, 2, 4};

// HandleAbilityAction lets only this exosuit type toggle the cloak.
constexpr int32_t kStealthExosuit = 3;
constexpr int32_t kChargeCancelAnimation = 368;
// The chat type whose key the chat shows as its centre notice.
constexpr uint32_t kChatTypeCentreNotice = 225;

// A press: active this frame, not the last.
bool Pressed(const KeyMapManager& keys, int32_t action) {
    return keys.IsActionActive(action) && !keys.WasActionActive(action);
}

// A release: active the last frame, not this one.
bool Released(const KeyMapManager& keys, int32_t action) {
    return !keys.IsActionActive(action) && keys.WasActionActive(action);
}

// Module charging and imprinting count as one state here because the trigger aborts either of them
// through CancelCharging, which ends both.
bool Charging(const Avatar& avatar) {
    return avatar.TestAvatarFlag(Avatar::kChargingModule) ||
           avatar.TestAvatarFlag(Avatar::kImprinting);
}

// Covers the transition as well as the finished state, so autorun changes, jumps and movement are
// already held off while the anchors are still going down.
bool AnchoringOrAnchored(const Avatar& avatar) {
    return avatar.TestAvatarFlag(Avatar::kAnchoring) || avatar.TestAvatarFlag(Avatar::kAnchored);
}

// Gives null both for an empty hand and for a held object that is not a weapon; the kind check has
// to come before the static_cast.
Weapon* HeldWeapon(const Avatar& avatar) {
    GameObject* held = avatar.GetHeldObject();
    return held != nullptr && held->IsKindOf(ObjectClassId::Weapon) ? static_cast<Weapon*>(held)
                                                                    : nullptr;
}

void StopHeldWeapon(const Avatar& avatar) {
    if (Weapon* weapon = HeldWeapon(avatar); weapon != nullptr && weapon->IsFiring()) {
        weapon->StopFiring();
    }
}

}  // namespace FILE_LOCAL
}  // namespace

// --- small services ----------------------------------------------------------------------

KorvaneComm* AvatarControls::WorldSession() const {
    // Any missing link on the way to the session gives null. Callers then skip their request to
    // the server but still carry out the local part of the action.
    SessionFace* game = mSoldier.Session();
    KorvaneGameHost* host = game != nullptr ? game->GetGameHost() : nullptr;
    return host != nullptr ? host->GetWorldSession() : nullptr;
}

// Takes a message key such as "@Busy" or a refusal text from CanFireWeapon. Without a session the
// message is dropped silently.
void AvatarControls::ShowCenterMessage(const char* key) const {
    if (SessionFace* game = mSoldier.Session()) {
        game->ShowHUDMessage(key);
    }
}

// Goes through the chat rather than ShowHUDMessage, so it needs the HUD to exist. The key travels
// as the text of a message of type 225.
void AvatarControls::ShowChatNotice(const char* key) const {
    SessionFace* game = mSoldier.Session();
    if (const GameHud* hud = game != nullptr ? game->GetHud() : nullptr) {
        ChatMsg message;
        message.mChatType = FILE_LOCAL::kChatTypeCentreNotice;
        message.SetText(key);
        hud->chat->DisplayIncomingChat(message);
    }
}

void AvatarControls::PlayErrorSound() const {
    if (SessionFace* game = mSoldier.Session()) {
        game->Feedback().PlayErrorFeedbackSound();
    }
}

// Path index -1 means no zip line; index 0 is a valid path and counts as being on one.
bool ClientAvatar::IsOnZipLine() const {
    return GetAvatar()->GetZipLinePath() != -1;
}

// Called from the key pass for movement and turn keys, possibly several times in one pass; once
// the bit is clear, further calls return at once. While anchoring or anchored the bit is left as
// it is.
void AvatarControls::CancelAutorun() {
    const Avatar& avatar = *mSoldier.GetAvatar();
    if (!mSoldier.mStateBits.Test(ClientAvatar::kBitAutorun) ||
        FILE_LOCAL::AnchoringOrAnchored(avatar)) {
        return;
    }
    // The heavy suit slows down first; the bit stays while it still can't.
    if (avatar.GetExosuitType() != ClientAvatar::kHeavyExosuit || mSoldier.StopAutorun(false)) {
        mSoldier.mStateBits.Clear(ClientAvatar::kBitAutorun);
    }
}

// --- the mouse ------------------------------------------------------------------------------

void AvatarControls::HandleAxisInput(int32_t dx, float dy) {
    // An interaction, a pending seat request or a view turn owns the view for its duration, so
    // mouse movement is discarded rather than saved up for later.
    if (mSoldier.mStateBits.Test(ClientAvatar::kBitInteraction) ||
        mSoldier.mStateBits.Test(ClientAvatar::kBitSeatRequest) ||
        mSoldier.mStateBits.Test(ClientAvatar::kBitViewTurn)) {
        return;
    }
    // Yaw runs opposite to the mouse's x axis: a dx of 10 gives a yaw of -10. Pitch is taken with
    // its sign unchanged.
    auto yaw = static_cast<float>(-dx);
    float pitch = dy;
    (void)HoldPilotZoomView(yaw, pitch);
    // Only the local player's behaviour takes mouse input; with any other behaviour the cast gives
    // null and just the state bit below is updated.
    if (auto* local = As<LocalPlayerBehavior>(mSoldier.GetBehavior())) {
        local->AddMouseInput(yaw, pitch);
    }
    // Tested after HoldPilotZoomView may have zeroed both axes, so a mouse movement swallowed by
    // the held view does not count as looking around.
    mSoldier.SetClientStateBit(ClientAvatar::kControlMouseLook, yaw != 0.0f || pitch != 0.0f);
}

// Works through its reference arguments: when the view is held it zeroes the axes that must not
// move and returns true, otherwise it leaves both untouched and returns false. The caller needs
// only the changed values and ignores the result.
bool AvatarControls::HoldPilotZoomView(float& yaw, float& pitch) {
    Avatar& avatar = *mSoldier.GetAvatar();
    auto* vehicle = As<ClientVehicle>(mSoldier.Of(avatar.GetParent()));
    const Vehicle* shared = vehicle != nullptr ? vehicle->GetVehicle() : nullptr;
    const ClientVehicleProperties* record =
        vehicle != nullptr ? vehicle->GetVehicleProperties() : nullptr;
    // All conditions must hold together: the ball gun view is on, the avatar sits in the driver's
    // seat, and the vehicle's properties allow steering with the mouse. The null tests come first
    // because the later tests use both pointers.
    if ((ClientSettings::Get().stateFlags & ClientSettings::kStateBallGunView) == 0 ||
        shared == nullptr || record == nullptr ||
        !record->TestVehicleFlag(ClientVehicleProperties::kSupportsSteerWithMouse) ||
        !shared->IsChildInDriverSeat(&avatar)) {
        return false;
    }
    const int32_t state = vehicle->GetFlightState();
    const bool flying = As<ClientFlightVehicle>(vehicle) != nullptr && IsFlyingState(state);
    // The heading is kept and the third angle reset. In flight the second angle is reset too and
    // the mouse's pitch dropped; on the ground the driver can still look up and down while yaw
    // stays fixed.
    const std::array<int32_t, 3> view = avatar.GetViewOrientation();
    avatar.SetViewOrientation(view[0], flying ? 0 : view[1], 0);
    if (flying) {
        pitch = 0.0f;
    }
    yaw = 0.0f;
    return true;
}

// --- the key pass ---------------------------------------------------------------------------

bool AvatarControls::HandleKeyInput(KeyMapManager& keys) {
    using namespace FILE_LOCAL;
    Avatar& avatar = *mSoldier.GetAvatar();
    // Snapshot taken before the flags are cleared below. The lambda compares against it, so the
    // result tells whether this pass ended with different movement or turning, not whether a key
    // is down: holding forward for a second pass returns false.
    const uint32_t movesBefore = mSoldier.mMoveFlags;
    const bool turningBefore = mSoldier.mStateBits.Test(ClientAvatar::kControlTurnLeft) ||
                               mSoldier.mStateBits.Test(ClientAvatar::kControlTurnRight);
    const auto changed = [&] {
        const bool turning = mSoldier.mStateBits.Test(ClientAvatar::kControlTurnLeft) ||
                             mSoldier.mStateBits.Test(ClientAvatar::kControlTurnRight);
        return mSoldier.mMoveFlags != movesBefore || turning != turningBefore;
    };
    // The key flags are rebuilt from nothing on each pass. Since this happens before the early
    // returns, a soldier who starts an interaction or takes a seat does not keep walking on the
    // keys of the previous pass.
    mSoldier.mMoveFlags &= ~static_cast<uint32_t>(ClientAvatar::kMoveKeys);
    mSoldier.mStateBits.Clear(ClientAvatar::kControlTurnLeft);
    mSoldier.mStateBits.Clear(ClientAvatar::kControlTurnRight);

    // Movement stays cleared during an interaction; the trigger is the one key still read, to give
    // up a hack or a charge.
    if (mSoldier.mStateBits.Test(ClientAvatar::kBitInteraction)) {
        HandleInteractionKeys(keys, avatar);
        return changed();
    }
    if (mSoldier.mStateBits.Test(ClientAvatar::kBitSeatRequest)) {
        return changed();
    }
    SessionFace* game = mSoldier.Session();
    const GameHud* hud = game != nullptr ? game->GetHud() : nullptr;
    // Acts on both edges of the key, so the list shows while the key is held and is hidden once on
    // release, without a call in the frames between.
    if (hud != nullptr && keys.IsActionActive(kSquadList) != keys.WasActionActive(kSquadList)) {
        hud->squads->ShowSquadList(keys.IsActionActive(kSquadList));
    }
    // In first person the camera keys step the zoom when they are let go
    // (the third-person camera's own moves are the camera's).
    ClientObjectHost* objects = game != nullptr ? game->GetClientObjects() : nullptr;
    if (objects != nullptr && !objects->Scene().IsViewExternal()) {
        if (Released(keys, kCameraIn)) {
            mSoldier.ZoomIn();
        }
        if (Released(keys, kCameraOut)) {
            mSoldier.ZoomOut();
        }
    }
    if (mSoldier.HasContainer()) {
        // Seated input belongs to the vehicle's own key pass.
        return changed();
    }
    // The pass ends here and never reaches HandleFireKey, so a weapon that was firing at the
    // moment of death has to be stopped now.
    if (avatar.IsDestroyed()) {
        StopHeldWeapon(avatar);
        return changed();
    }
    // While a guided shot is under way the soldier stands still: autorun is dropped and all
    // movement flags are cleared, including those that the key mask above leaves alone.
    if (avatar.GetGuidedObject() != nullptr) {
        mSoldier.mStateBits.Clear(ClientAvatar::kBitAutorun);
        mSoldier.mMoveFlags &= ~static_cast<uint32_t>(ClientAvatar::kMoveAll);
        // The trigger pulled again after the launch: the shot goes off where
        // it is.
        if (mSoldier.mStateBits.Test(ClientAvatar::kBitFireReleaseNeeded)) {
            // The trigger must be seen released once before it can end the guiding. Otherwise the
            // press that launched the shot, still held in the next pass, would set it off
            // immediately.
            if (!keys.IsActionActive(kFire)) {
                mSoldier.mStateBits.Clear(ClientAvatar::kBitFireReleaseNeeded);
            }
        } else if (keys.IsActionActive(kFire)) {
            mSoldier.mArms.EndGuiding(true);
            // Set again so that the press which ended the guiding does not also fire the weapon
            // once the normal fire handling resumes.
            mSoldier.mStateBits.Set(ClientAvatar::kBitFireReleaseNeeded);
        }
        return changed();
    }
    if (mSoldier.mStateBits.Test(ClientAvatar::kBitAutorunDelay)) {
        // The heavy suit's start delay ignores the movement keys.
        return changed();
    }
    // Lifts the block as soon as the trigger is up. It has to run before HandleFireKey, which
    // ignores the trigger while the bit is set.
    if (mSoldier.mStateBits.Test(ClientAvatar::kBitFireReleaseNeeded) &&
        !keys.IsActionActive(kFire)) {
        mSoldier.mStateBits.Clear(ClientAvatar::kBitFireReleaseNeeded);
    }
    // Jump and thrust run before the stance keys because a jump clears the crouch latch that
    // HandleStanceKeys reads. Both read and write back the velocity, so when the two keys are held
    // together the thrust adds to the jump already applied.
    HandleJumpKey(keys, avatar);
    HandleJetKey(keys, avatar, mSoldier.mFrameSeconds);

    if (keys.IsActionActive(kForward)) {
        // The bit remembers forward from the previous pass. Pressing it during autorun cancels the
        // run on the first pass only; if autorun is switched on while forward is already held, the
        // bit is set and the run goes on.
        if (!mSoldier.mStateBits.Test(ClientAvatar::kBitForwardHeld)) {
            // Only the press ends autorun: holding forward while it runs keeps it.
            CancelAutorun();
        }
        mSoldier.mMoveFlags |= ClientAvatar::kMoveForward;
        mSoldier.mStateBits.Set(ClientAvatar::kBitForwardHeld);
    } else {
        mSoldier.mStateBits.Clear(ClientAvatar::kBitForwardHeld);
    }
    const struct {
        int32_t action;
        uint32_t flag;
    } kSideways[] = {{kBackward, ClientAvatar::kMoveBackward},
                     {kStrafeLeft, ClientAvatar::kMoveStrafeLeft},
                     {kStrafeRight, ClientAvatar::kMoveStrafeRight}};
    // Unlike forward, these keys cancel autorun on each pass in which they are held, not just on
    // the press.
    for (const auto& key : kSideways) {
        if (keys.IsActionActive(key.action)) {
            CancelAutorun();
            mSoldier.mMoveFlags |= key.flag;
        }
    }
    HandleStanceKeys(keys, avatar);
    if (keys.IsActionActive(kLookLeft) || keys.IsActionActive(kTurnLeft)) {
        CancelAutorun();
        mSoldier.mStateBits.Set(ClientAvatar::kControlTurnLeft);
    }
    if (keys.IsActionActive(kLookRight) || keys.IsActionActive(kTurnRight)) {
        CancelAutorun();
        mSoldier.mStateBits.Set(ClientAvatar::kControlTurnRight);
    }
    // Placed after the keys so that a run cancelled in this pass no longer adds forward. A heavy
    // suit that is still slowing down keeps moving through the decelerating bit.
    if (mSoldier.mStateBits.Test(ClientAvatar::kBitAutorun) ||
        mSoldier.mStateBits.Test(ClientAvatar::kBitAutorunDecelerating)) {
        mSoldier.mMoveFlags |= ClientAvatar::kMoveForward;
    }
    // Must come after every source of movement flags, autorun included, and before kMoving is
    // derived from them. The message appears only when fully anchored, not while the anchors are
    // going down or coming up.
    if (AnchoringOrAnchored(avatar) && (mSoldier.mMoveFlags & ClientAvatar::kMoveAll) != 0) {
        mSoldier.mMoveFlags &= ~static_cast<uint32_t>(ClientAvatar::kMoveAll);
        if (!avatar.TestAvatarFlag(Avatar::kAnchoring) &&
            !avatar.TestAvatarFlag(Avatar::kLeavingAnchored)) {
            ShowCenterMessage("@ArmorAnchoredCantMove");
        }
    }
    // HandleAnchorAction refuses to anchor while this flag is set, so it has to reflect the final
    // flags of the pass.
    avatar.AssignAvatarFlag(Avatar::kMoving, (mSoldier.mMoveFlags & ClientAvatar::kMoveAll) != 0);
    if (Charging(avatar) && keys.IsActionActive(kFire)) {
        CancelCharging(avatar);
    }
    HandleFireKey(keys, avatar);
    return changed();
}

void AvatarControls::HandleInteractionKeys(KeyMapManager& keys, Avatar& avatar) {
    using namespace FILE_LOCAL;
    // The trigger gives up a hack under way, whether the server's hacking
    // state or only our request marks it.
    const bool hacking = avatar.GetStates().Has(GameObjectState::kHacking) ||
                         mSoldier.mStateBits.Test(ClientAvatar::kBitHacking);
    // Only a fresh press counts, so a trigger already held when the hack began does not abort it.
    // The halt and orientation holds are released together with the interaction bit; leaving one
    // set would keep the soldier frozen.
    if (hacking && Pressed(keys, kFire)) {
        avatar.GetStates().RemoveState(GameObjectState::kHacking);
        mSoldier.mStateBits.Clear(ClientAvatar::kBitHacking);
        mSoldier.mStateBits.Clear(ClientAvatar::kBitInteraction);
        mSoldier.mStateBits.Clear(ClientAvatar::kControlHalt);
        mSoldier.mStateBits.Clear(ClientAvatar::kControlOrientationHold);
        StopHeldWeapon(avatar);
        // The interaction is over, so the next pass reaches HandleFireKey with the same press
        // still held. The bit keeps that press from firing the weapon.
        mSoldier.mStateBits.Set(ClientAvatar::kBitFireReleaseNeeded);
    }
    if (Charging(avatar) && Pressed(keys, kFire)) {
        CancelCharging(avatar);
    }
}

// Tells the server first if there is a session, then ends both charging states locally without
// waiting for an answer. A destroyed avatar skips the cancel animation, but the progress bar is
// hidden in either case.
void AvatarControls::CancelCharging(Avatar& avatar) {
    if (KorvaneComm* comm = WorldSession()) {
        comm->SendGenericAction19();
    }
    avatar.SetChargingModule(false);
    avatar.SetImprinting(false);
    if (!avatar.IsDestroyed()) {
        mSoldier.mBody.QueueBodyAnimation(FILE_LOCAL::kChargeCancelAnimation, 1.0f);
        mSoldier.mStateBits.Set(ClientAvatar::kBitModuleCharge61);
    }
    SessionFace* game = mSoldier.Session();
    if (const GameHud* hud = game != nullptr ? game->GetHud() : nullptr) {
        hud->player->ShowActionProgressBar(false, 10);
    }
}

void AvatarControls::HandleJumpKey(KeyMapManager& keys, Avatar& avatar) {
    if (!keys.IsActionActive(FILE_LOCAL::kJump)) {
        return;
    }
    // The jump key ends a toggled crouch even when the jump itself is refused below.
    mSoldier.mStateBits.Clear(ClientAvatar::kBitCrouchLatch);
    const bool refused = !avatar.CanJump() || mSoldier.Condition().IsBusy() ||
                         FILE_LOCAL::AnchoringOrAnchored(avatar) ||
                         avatar.TestAvatarFlag(Avatar::kLeavingAnchored) ||
                         mSoldier.mStateBits.Test(ClientAvatar::kBitWalkForced);
    // On a zip line the key asks to leave the line instead, but only when the normal jump is
    // refused; elsewhere a refused jump does nothing.
    if (refused) {
        if (mSoldier.IsOnZipLine()) {
            mSoldier.RequestZipLine(true);
        }
        return;
    }
    const float speed = avatar.GetJumpSpeed();
    Vector3d velocity;
    mSoldier.GetVelocityVector(velocity);
    // A soldier already rising faster than the jump speed gets no jump. Otherwise the result is
    // capped at that speed: with a speed of 5, a z velocity of -2 becomes 3, while 0 and 3 both
    // become 5. Holding the key therefore can't stack jumps into ever faster climbing.
    if (velocity.z <= speed) {
        avatar.Jump();
        velocity.z = std::min(velocity.z + speed, speed);
        mSoldier.SetVelocityVector(velocity);
    }
}

void AvatarControls::HandleJetKey(KeyMapManager& keys, Avatar& avatar, float dt) {
    using namespace FILE_LOCAL;
    Armor* armor = avatar.GetArmor();
    const float thrust = armor != nullptr ? armor->GetCapacitorJumpLift() : 0.0f;
    // Armor without lift, or no armor at all, has no thrust, so the same key serves as the ability
    // key. A press is required here because the ability is a toggle and would flip on each frame
    // while held.
    if (thrust <= 0.0f) {
        if (Pressed(keys, kStealth)) {
            HandleObjectAction(kStealth);
        }
        return;
    }
    if (keys.IsActionActive(kStealth)) {
        // The message is sent on each pass while the key is held, the error sound only on the
        // press.
        if (mSoldier.IsOnZipLine()) {
            ShowCenterMessage("@ArmorCantJumpThrustOnZipline");
            if (Pressed(keys, kStealth)) {
                PlayErrorSound();
            }
            return;
        }
        const float energy = avatar.GetCapacitor();
        const bool airborne = avatar.TestFlag(GameObject::kFlagForcedStale);
        // The capacitor minimum applies only to starting from the ground. With a minimum of 10 and
        // 4 left, a soldier on the ground gets nothing, while one already airborne keeps thrusting
        // until the capacitor is empty.
        if (energy > 0.0f && (energy >= armor->GetCapacitorJumpMin() || airborne)) {
            avatar.BeginJumpThrust();
            Vector3d velocity;
            mSoldier.GetVelocityVector(velocity);
            // Lift is scaled by the frame time so that the climb does not depend on the frame
            // rate: a thrust of 20 over 0.05 seconds adds 1 to the upward velocity.
            velocity.z += thrust * dt;
            mSoldier.SetVelocityVector(velocity);
        }
    } else if (keys.WasActionActive(kStealth)) {
        avatar.EndJumpThrust();
    }
}

// Casts a ray upwards from 0.8 to 1.6 above the feet, the space a standing soldier needs beyond a
// crouching one. Without an engine to ask, or with no hit, there is room.
bool ClientAvatar::HasRoomToStand() const {
    constexpr uint32_t kStandRayMask = 7;
    ClientGameObjectManager* objects = GetClientManager();
    MyThunk* world = objects != nullptr ? objects->GetEngine() : nullptr;
    if (world == nullptr) {
        return true;
    }
    const Vector3d feet = GetAvatar()->GetPosition();
    RayTraceHit hit;
    if (!world->RayTrace(feet + Vector3d(0.0f, 0.0f, 0.8f), feet + Vector3d(0.0f, 0.0f, 1.6f),
                         mGameObject->GetGuid(), kStandRayMask, nullptr, hit) ||
        !hit.hit) {
        return true;
    }
    GameObjectManager* shared = mGameObject->GetManager();
    const GameObject* above = hit.HasObject() && shared != nullptr
                                  ? shared->GetObject(static_cast<uint16_t>(hit.objectId))
                                  : nullptr;
    // A hit that resolves to no object, such as plain world geometry, blocks standing, and so does
    // a vehicle. Any other object overhead does not.
    return above != nullptr && !above->IsKindOf(ObjectClassId::Vehicle);
}

void AvatarControls::HandleStanceKeys(KeyMapManager& keys, Avatar& avatar) {
    using namespace FILE_LOCAL;
    // The order of the cases matters. Being unable to crouch or being airborne overrides
    // everything; then the held key wins and drops the latch, so letting go of it stands the
    // soldier up; then the latch holds the crouch. If none applies and there is no room above, the
    // action flag stays as it was and the soldier remains crouched.
    if (!avatar.CanCrouch() || avatar.TestFlag(GameObject::kFlagForcedStale)) {
        avatar.ClearActionFlag();
    } else if (keys.IsActionActive(kCrouch)) {
        mSoldier.mStateBits.Clear(ClientAvatar::kBitCrouchLatch);
        avatar.RaiseActionFlag();
    } else if (mSoldier.mStateBits.Test(ClientAvatar::kBitCrouchLatch)) {
        avatar.RaiseActionFlag();
    } else if (avatar.TestAvatarFlag(Avatar::kCrouched) && mSoldier.HasRoomToStand()) {
        avatar.ClearActionFlag();
    }
    // The walk key inverts the run-by-default option: both on or both off walk.
    SessionFace* game = mSoldier.Session();
    const Settings* options = game != nullptr ? game->GetOptions() : nullptr;
    // Without options this is false, so the soldier walks unless the walk key is held. A forced
    // walk or an avatar that can't run walks whatever the key and option say.
    const bool runByDefault = options != nullptr && options->GetBool("game always run");
    const bool walk = mSoldier.mStateBits.Test(ClientAvatar::kBitWalkForced) || !avatar.CanRun() ||
                      keys.IsActionActive(kWalkRun) == runByDefault;
    avatar.AssignAvatarFlag(Avatar::kWalking, walk);
}

void AvatarControls::HandleFireKey(KeyMapManager& keys, Avatar& avatar) {
    using namespace FILE_LOCAL;
    Weapon* weapon = HeldWeapon(avatar);
    // A busy avatar can't go on firing, so a running burst is stopped before the trigger is even
    // looked at.
    if (avatar.TestFlag(GameObject::kFlagBusy)) {
        if (weapon != nullptr && weapon->IsFiring()) {
            weapon->StopFiring();
        }
        return;
    }
    if (weapon == nullptr || mSoldier.mStateBits.Test(ClientAvatar::kBitFireReleaseNeeded)) {
        return;
    }
    if (!keys.IsActionActive(kFire)) {
        if (weapon->IsFiring()) {
            weapon->StopFiring();
        }
        return;
    }
    // CanFireWeapon fills this with the reason when it refuses. It may stay empty, in which case
    // no message is shown below.
    std::string refusal;
    if (mSoldier.CanFireWeapon(&refusal)) {
        // A deployment not yet done fires nothing; the trigger is told why.
        if (mSoldier.mStateBits.Test(ClientAvatar::kBitDeployBusy)) {
            ShowChatNotice("@BusyDeployingObject");
            return;
        }
        // The trigger is read on each pass, so StartFiring is called only on the change from idle
        // to firing.
        if (!weapon->IsFiring()) {
            weapon->StartFiring();
        }
        return;
    }
    // The reason is shown once per press, while the dry fire sound is requested on each pass with
    // the trigger held. A weapon that was firing when the refusal came is stopped at the end.
    if (Pressed(keys, kFire) && !refusal.empty()) {
        ShowCenterMessage(refusal.c_str());
    }
    if (auto* client = As<ClientWeapon>(mSoldier.Of(weapon))) {
        client->PlayDryFireSound();
    }
    if (weapon->IsFiring()) {
        weapon->StopFiring();
    }
}

// --- one-shot actions -------------------------------------------------------------------------

void AvatarControls::HandleObjectAction(int32_t action) {
    using namespace FILE_LOCAL;
    Avatar& avatar = *mSoldier.GetAvatar();
    // One-shot actions are dropped, not queued, during an interaction, a pending seat request or
    // after death. Seated soldiers branch off below, so the switch handles only soldiers on foot.
    if (mSoldier.mStateBits.Test(ClientAvatar::kBitInteraction) ||
        mSoldier.mStateBits.Test(ClientAvatar::kBitSeatRequest) || avatar.IsDestroyed()) {
        return;
    }
    if (mSoldier.HasContainer()) {
        HandleSeatedAction(action);
        return;
    }
    switch (action) {
        case kStealth:
            HandleAbilityAction(avatar);
            break;
        case kAutorun:
            HandleAutorunAction(avatar);
            break;
        case kToggleCrouch:
            // A latch that is already set can always be cleared; CanCrouch is asked only for
            // setting it. The latch takes effect in HandleStanceKeys on the next key pass.
            if (mSoldier.mStateBits.Test(ClientAvatar::kBitCrouchLatch) || avatar.CanCrouch()) {
                mSoldier.mStateBits.Set(ClientAvatar::kBitCrouchLatch,
                                        !mSoldier.mStateBits.Test(ClientAvatar::kBitCrouchLatch));
            }
            break;
        case kAnchors:
            HandleAnchorAction(avatar);
            break;
        case kUse: {
            SessionFace* game = mSoldier.Session();
            GameObject* target = game != nullptr ? game->GetInspectedObject() : nullptr;
            if (mSoldier.IsLocalPlayer() && target != nullptr && target->IsXpActive()) {
                mSoldier.ShowExperienceEvent(target, target->GetXpEvent(), false);
            }
            // Stored whether or not there was a target, so it holds the position of the last use
            // on foot.
            mSoldier.mSeatEntryPoint = avatar.GetPosition();
            break;
        }
        case kReload:
            (void)mSoldier.Reload();
            break;
        case kChangeFireMode:
            mSoldier.ChangeFireMode();
            break;
        case kChangeAmmunition:
            (void)mSoldier.ChangeAmmunition();
            break;
        case kZoom:
            mSoldier.ToggleZoom();
            break;
        case kSmoothZoom:
            mSoldier.mStateBits.Set(ClientAvatar::kControlZoom,
                                    !mSoldier.mStateBits.Test(ClientAvatar::kControlZoom));
            break;
        case kDropSpecialItem:
            DropCarriedBall(avatar);
            break;
        default:
            if (action >= kFirstHolster && action <= kLastHolster) {
                SessionFace* game = mSoldier.Session();
                if (ClientObjectHost* objects =
                        game != nullptr ? game->GetClientObjects() : nullptr) {
                    // Action 35 gives index 1 and so holster 0, the right hip.
                    objects->SoldierOf(avatar).UseHolster(kHolsterOfAction[action - kFirstHolster]);
                }
            }
            break;
    }
}

// A carrier's drop request goes to the server, which leaves the ball attached here for now; only
// the offline session moves it directly. A ball marked as not droppable is refused in both cases.
void AvatarControls::DropCarriedBall(Avatar& avatar) {
    auto* ball = As<Ball>(avatar.GetCarriedBall());
    if (ball == nullptr) {
        return;
    }
    if (ball->IsNoDrop()) {
        ShowCenterMessage("@BallNoDrop");
        return;
    }
    SessionFace* game = mSoldier.Session();
    if (game != nullptr && game->TestStateBit(SessionFace::kBitOffline)) {
        // Without a server the ball is put down where the soldier stands.
        ball->RemoveFromParent();
        ball->SetPosition(avatar.GetPosition());
        return;
    }
    if (KorvaneComm* comm = WorldSession()) {
        comm->SendGenericAction11();
    }
}

void AvatarControls::HandleSeatedAction(int32_t action) {
    using namespace FILE_LOCAL;
    if (action == kCameraIn || action == kCameraOut || action == kZoom) {
        // A seat that allows zoom handles these actions here, and the camera steps then work only
        // in first person. Any other seat passes the action on to the vehicle.
        if (mSoldier.mArms.SeatAllowsZoom()) {
            SessionFace* game = mSoldier.Session();
            ClientObjectHost* objects = game != nullptr ? game->GetClientObjects() : nullptr;
            const bool firstPerson = objects != nullptr && !objects->Scene().IsViewExternal();
            if (action == kZoom) {
                mSoldier.ToggleZoom();
            } else if (firstPerson && action == kCameraIn) {
                mSoldier.ZoomIn();
            } else if (firstPerson) {
                mSoldier.ZoomOut();
            }
        } else if (auto* vehicle =
                       As<ClientVehicle>(mSoldier.Of(mSoldier.GetAvatar()->GetParent()))) {
            vehicle->HandleControlActionFromOccupant(action, *(&mSoldier));
        }
        return;
    }
    if (action != kUse && action != kBail) {
        return;
    }
    // Leaving or bailing must wait for a busy avatar or a weapon action still pending.
    if (mSoldier.GetAvatar()->TestFlag(GameObject::kFlagBusy) ||
        mSoldier.mWeaponActionEvent != nullptr) {
        // A repeated refusal of the same action is not shown again.
        if (action != mSoldier.mLastRefusedAction) {
            ShowCenterMessage("@Busy");
        }
        mSoldier.mLastRefusedAction = action;
        return;
    }
    if (action == kUse) {
        // A driver's vehicle may make him wait: a battle frame crouches
        // first and hands him out at the end of the crouch.
        auto* vehicle = As<ClientVehicle>(mSoldier.Of(mSoldier.GetAvatar()->GetParent()));
        const Vehicle* shared = vehicle != nullptr ? vehicle->GetVehicle() : nullptr;
        // Refusals come before the turret and dismount steps, since those may already start moving
        // the turret or the vehicle.
        if (RefuseSeatExit(shared)) {
            return;
        }
        if (vehicle != nullptr &&
            vehicle->GetTurretAim().WaitForTurretBeforeDismount(*(&mSoldier))) {
            // A gunner waits until his turret has come back home.
            return;
        }
        // A non-null shared vehicle implies a client vehicle, because it was read from one.
        // Passengers go straight to RequestDismount; for a driver, BeginDismount returning true
        // means the vehicle takes over the exit and no request is sent here.
        if (shared == nullptr || !shared->IsChildInDriverSeat(mSoldier.GetAvatar()) ||
            !vehicle->BeginDismount()) {
            mSoldier.RequestDismount();
        }
    } else if (auto* vehicle = As<ClientVehicle>(mSoldier.Of(mSoldier.GetAvatar()->GetParent()))) {
        // Each vehicle keeps its own bail rules (an aircraft: sanctuaries,
        // the ground; a ground vehicle: its speed and the driver's seat).
        (void)vehicle->RequestBail();
    }
}

// Returns true after showing the reason when the soldier must stay seated. With no vehicle there
// is nothing to refuse.
bool AvatarControls::RefuseSeatExit(const Vehicle* vehicle) {
    if (vehicle == nullptr) {
        return false;
    }
    const GameObject* carrier = vehicle->GetParent();
    // Inside a flight vehicle only the carrier's state decides: if it isn't flying, the exit is
    // allowed without looking at the path or deployment checks below. A carrier with no client
    // object counts as state 0.
    if (carrier != nullptr && carrier->IsKindOf(ObjectClassId::FlightVehicle)) {
        // Aboard a flying carrier the way out is the bail.
        const auto* flight = As<ClientFlightVehicle>(mSoldier.Of(const_cast<GameObject*>(carrier)));
        const int32_t state = flight != nullptr ? flight->GetFlightStateCode() : 0;
        if (IsFlyingState(state)) {
            ShowCenterMessage("@CargoCannotDismountOnlyBail");
            return true;
        }
        return false;
    }
    // Index -1 means no automatic path, so a vehicle on path 0 is refused too.
    if (vehicle->GetAutoDrivePathIndex() != -1) {
        ShowCenterMessage("@CannotDismountWhileOnPath");
        return true;
    }
    if (vehicle->GetDeployState() == Vehicle::kDeployed &&
        !vehicle->TestPropertyFlag(VehicleProperties::kCanDismountVehicleWhenDeployed)) {
        ShowCenterMessage("@CannotDismountWhileDeployed");
        return true;
    }
    return false;
}

void AvatarControls::HandleAbilityAction(Avatar& avatar) {
    if (avatar.GetExosuitType() != FILE_LOCAL::kStealthExosuit) {
        return;
    }
    // Any carried ball blocks the cloak; its type only selects the message, with a general one for
    // types other than 1 to 3.
    if (GameObject* ball = avatar.GetCarriedBall()) {
        (void)ball;
        switch (avatar.GetCarriedBallType()) {
            case 1:
                ShowCenterMessage("@CloakDisabledByCaptureFlag");
                break;
            case 2:
                ShowCenterMessage("@CloakDisabledByMonolithUnit");
                break;
            case 3:
                ShowCenterMessage("@CloakDisabledByZureModule");
                break;
            default:
                ShowCenterMessage("@CloakDisabledByBall");
                break;
        }
        return;
    }
    avatar.ToggleCloak();
}

void AvatarControls::HandleAutorunAction(Avatar& avatar) {
    const bool heavy = avatar.GetExosuitType() == ClientAvatar::kHeavyExosuit;
    // Only starting is refused on a zip line, and only for the heavy suit. An autorun already
    // under way can still be switched off there.
    if (heavy && mSoldier.IsOnZipLine() && !mSoldier.mStateBits.Test(ClientAvatar::kBitAutorun)) {
        ShowCenterMessage("@ArmorCantAutorunOnZipLine");
        PlayErrorSound();
        return;
    }
    if (FILE_LOCAL::AnchoringOrAnchored(avatar)) {
        return;
    }
    // Lighter suits simply flip the bit. The heavy suit needs StartAutorun or StopAutorun to agree
    // first, and on a refusal the bit stays as it was, so the key can be pressed again.
    if (!heavy) {
        mSoldier.mStateBits.Set(ClientAvatar::kBitAutorun,
                                !mSoldier.mStateBits.Test(ClientAvatar::kBitAutorun));
    } else if (mSoldier.mStateBits.Test(ClientAvatar::kBitAutorun)) {
        if (mSoldier.StopAutorun(false)) {
            mSoldier.mStateBits.Clear(ClientAvatar::kBitAutorun);
        }
    } else if (mSoldier.StartAutorun()) {
        mSoldier.mStateBits.Set(ClientAvatar::kBitAutorun);
    }
}

void AvatarControls::HandleAnchorAction(Avatar& avatar) {
    Armor* armor = avatar.GetArmor();
    if (armor == nullptr || !armor->CanAnchor() || avatar.TestFlag(GameObject::kFlagBusy)) {
        return;
    }
    // The key works as a toggle: an anchored soldier starts to pull the anchors up, and a second
    // press while they are coming up is ignored.
    if (avatar.TestAvatarFlag(Avatar::kAnchored)) {
        if (!avatar.TestAvatarFlag(Avatar::kLeavingAnchored)) {
            ShowCenterMessage("@ArmorUnanchoring");
            if (KorvaneComm* comm = WorldSession()) {
                comm->SendGenericAction16();
            }
            avatar.BeginUnanchoring();
        }
        return;
    }
    if (avatar.TestAvatarFlag(Avatar::kAnchoring) ||
        avatar.TestAvatarFlag(Avatar::kCapacitorEngaged)) {
        return;
    }
    // Anchoring needs a soldier who stands still on walkable ground. These tests guard only the
    // way in, so the branch above that releases the anchors is never held up by them.
    if (avatar.TestAvatarFlag(Avatar::kMoving) || avatar.TestAvatarFlag(Avatar::kAutorun) ||
        avatar.TestFlag(GameObject::kFlagForcedStale) ||
        !mSoldier.mStateBits.Test(ClientAvatar::kBitWalkableContact)) {
        ShowCenterMessage("@ArmorCantAnchorWhileMoving");
        PlayErrorSound();
        return;
    }
    if (mSoldier.IsOnZipLine()) {
        ShowCenterMessage("@ArmorCantAnchorOnZipLine");
        PlayErrorSound();
        return;
    }
    if (mSoldier.mStateBits.Test(ClientAvatar::kBitSeatRequest)) {
        return;
    }
    // The server is told and the local transition starts straight away, without waiting for a
    // reply. Offline only the request is skipped.
    ShowCenterMessage("@ArmorAnchoring");
    if (KorvaneComm* comm = WorldSession()) {
        comm->SendGenericAction15();
    }
    avatar.BeginAnchoring();
}

// The controls work on the state of mSoldier, including the last refused action and the frame
// time, so other users of the avatar see each change at once.
AvatarControls::AvatarControls(ClientAvatar& soldier) : mSoldier(soldier) {}

AvatarControls::~AvatarControls() = default;

int32_t AvatarControls::GetLastRefusedAction() const {
    return mSoldier.mLastRefusedAction;
}

void AvatarControls::SetLastRefusedAction(int32_t action) {
    mSoldier.mLastRefusedAction = action;
}

// Must be set before HandleKeyInput in each frame: the jump thrust is scaled by this value, and a
// stale one would give too much or too little lift.
void AvatarControls::SetFrameSeconds(float seconds) {
    mSoldier.mFrameSeconds = seconds;
}
