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
#include "knclient/game/session/KorvaneGame.h"
#include "knclient/game/session/KorvaneGameHost.h"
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

bool Charging(const Avatar& avatar) {
    return avatar.TestAvatarFlag(Avatar::kChargingModule) ||
           avatar.TestAvatarFlag(Avatar::kImprinting);
}

bool AnchoringOrAnchored(const Avatar& avatar) {
    return avatar.TestAvatarFlag(Avatar::kAnchoring) || avatar.TestAvatarFlag(Avatar::kAnchored);
}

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

KorvaneComm* ClientAvatar::WorldSession() const {
    KorvaneGame* game = Session();
    KorvaneGameHost* host = game != nullptr ? game->GetGameHost() : nullptr;
    return host != nullptr ? host->GetWorldSession() : nullptr;
}

void ClientAvatar::ShowCenterMessage(const char* key) const {
    if (KorvaneGame* game = Session()) {
        game->ShowHUDMessage(key);
    }
}

void ClientAvatar::ShowChatNotice(const char* key) const {
    KorvaneGame* game = Session();
    if (const GameHud* hud = game != nullptr ? game->GetHud() : nullptr) {
        ChatMsg message;
        message.mChatType = FILE_LOCAL::kChatTypeCentreNotice;
        message.SetText(key);
        hud->chat->DisplayIncomingChat(message);
    }
}

void ClientAvatar::PlayErrorSound() const {
    if (KorvaneGame* game = Session()) {
        game->PlayErrorFeedbackSound();
    }
}

bool ClientAvatar::IsOnZipLine() const {
    return GetAvatar()->GetZipLinePath() != -1;
}

void ClientAvatar::CancelAutorun() {
    const Avatar& avatar = *GetAvatar();
    if (!mStateBits.Test(kBitAutorun) || FILE_LOCAL::AnchoringOrAnchored(avatar)) {
        return;
    }
    // The heavy suit slows down first; the bit stays while it still can't.
    if (avatar.GetExosuitType() != kHeavyExosuit || StopAutorun(false)) {
        mStateBits.Clear(kBitAutorun);
    }
}

// --- the mouse ------------------------------------------------------------------------------

void ClientAvatar::HandleAxisInput(int32_t dx, float dy) {
    if (mStateBits.Test(kBitInteraction) || mStateBits.Test(kBitSeatRequest) ||
        mStateBits.Test(kBitViewTurn)) {
        return;
    }
    auto yaw = static_cast<float>(-dx);
    float pitch = dy;
    (void)HoldPilotZoomView(yaw, pitch);
    if (auto* local = As<LocalPlayerBehavior>(GetBehavior())) {
        local->AddMouseInput(yaw, pitch);
    }
    SetControlBit(kControlMouseLook, yaw != 0.0f || pitch != 0.0f);
}

bool ClientAvatar::HoldPilotZoomView(float& yaw, float& pitch) {
    Avatar& avatar = *GetAvatar();
    auto* vehicle = As<ClientVehicle>(Of(avatar.GetParent()));
    const Vehicle* shared = vehicle != nullptr ? vehicle->GetVehicle() : nullptr;
    const ClientVehicleProperties* record =
        vehicle != nullptr ? vehicle->GetVehicleProperties() : nullptr;
    if ((ClientSettings::Get().stateFlags & ClientSettings::kStateBallGunView) == 0 ||
        shared == nullptr || record == nullptr ||
        !record->TestVehicleFlag(ClientVehicleProperties::kSupportsSteerWithMouse) ||
        !shared->IsChildInDriverSeat(&avatar)) {
        return false;
    }
    const int32_t state = vehicle->GetFlightState();
    const bool flying = As<ClientFlightVehicle>(vehicle) != nullptr && IsFlyingState(state);
    const std::array<int32_t, 3> view = avatar.GetViewOrientation();
    avatar.SetViewOrientation(view[0], flying ? 0 : view[1], 0);
    if (flying) {
        pitch = 0.0f;
    }
    yaw = 0.0f;
    return true;
}

// --- the key pass ---------------------------------------------------------------------------

bool ClientAvatar::HandleKeyInput(KeyMapManager& keys) {
    using namespace FILE_LOCAL;
    Avatar& avatar = *GetAvatar();
    const uint32_t movesBefore = mMoveFlags;
    const bool turningBefore =
        mStateBits.Test(kControlTurnLeft) || mStateBits.Test(kControlTurnRight);
    const auto changed = [&] {
        const bool turning =
            mStateBits.Test(kControlTurnLeft) || mStateBits.Test(kControlTurnRight);
        return mMoveFlags != movesBefore || turning != turningBefore;
    };
    mMoveFlags &= ~static_cast<uint32_t>(kMoveKeys);
    mStateBits.Clear(kControlTurnLeft);
    mStateBits.Clear(kControlTurnRight);

    if (mStateBits.Test(kBitInteraction)) {
        HandleInteractionKeys(keys, avatar);
        return changed();
    }
    if (mStateBits.Test(kBitSeatRequest)) {
        return changed();
    }
    KorvaneGame* game = Session();
    const GameHud* hud = game != nullptr ? game->GetHud() : nullptr;
    if (hud != nullptr && keys.IsActionActive(kSquadList) != keys.WasActionActive(kSquadList)) {
        hud->squads->ShowSquadList(keys.IsActionActive(kSquadList));
    }
    // In first person the camera keys step the zoom when they are let go
    // (the third-person camera's own moves are the camera's).
    ClientObjectHost* objects = game != nullptr ? game->GetClientObjects() : nullptr;
    if (objects != nullptr && !objects->Scene().IsViewExternal()) {
        if (Released(keys, kCameraIn)) {
            ZoomIn();
        }
        if (Released(keys, kCameraOut)) {
            ZoomOut();
        }
    }
    if (HasContainer()) {
        // Seated input belongs to the vehicle's own key pass.
        return changed();
    }
    if (avatar.IsDestroyed()) {
        StopHeldWeapon(avatar);
        return changed();
    }
    if (avatar.GetGuidedObject() != nullptr) {
        mStateBits.Clear(kBitAutorun);
        mMoveFlags &= ~static_cast<uint32_t>(kMoveAll);
        // The trigger pulled again after the launch: the shot goes off where
        // it is.
        if (mStateBits.Test(kBitFireReleaseNeeded)) {
            if (!keys.IsActionActive(kFire)) {
                mStateBits.Clear(kBitFireReleaseNeeded);
            }
        } else if (keys.IsActionActive(kFire)) {
            mArms.EndGuiding(true);
            mStateBits.Set(kBitFireReleaseNeeded);
        }
        return changed();
    }
    if (mStateBits.Test(kBitAutorunDelay)) {
        // The heavy suit's start delay ignores the movement keys.
        return changed();
    }
    if (mStateBits.Test(kBitFireReleaseNeeded) && !keys.IsActionActive(kFire)) {
        mStateBits.Clear(kBitFireReleaseNeeded);
    }
    HandleJumpKey(keys, avatar);
    HandleJetKey(keys, avatar, mFrameSeconds);

    if (keys.IsActionActive(kForward)) {
        if (!mStateBits.Test(kBitForwardHeld)) {
            // Only the press ends autorun: holding forward while it runs keeps it.
            CancelAutorun();
        }
        mMoveFlags |= kMoveForward;
        mStateBits.Set(kBitForwardHeld);
    } else {
        mStateBits.Clear(kBitForwardHeld);
    }
    const struct {
        int32_t action;
        uint32_t flag;
    } kSideways[] = {{kBackward, kMoveBackward},
                     {kStrafeLeft, kMoveStrafeLeft},
                     {kStrafeRight, kMoveStrafeRight}};
    for (const auto& key : kSideways) {
        if (keys.IsActionActive(key.action)) {
            CancelAutorun();
            mMoveFlags |= key.flag;
        }
    }
    HandleStanceKeys(keys, avatar);
    if (keys.IsActionActive(kLookLeft) || keys.IsActionActive(kTurnLeft)) {
        CancelAutorun();
        mStateBits.Set(kControlTurnLeft);
    }
    if (keys.IsActionActive(kLookRight) || keys.IsActionActive(kTurnRight)) {
        CancelAutorun();
        mStateBits.Set(kControlTurnRight);
    }
    if (mStateBits.Test(kBitAutorun) || mStateBits.Test(kBitAutorunDecelerating)) {
        mMoveFlags |= kMoveForward;
    }
    if (AnchoringOrAnchored(avatar) && (mMoveFlags & kMoveAll) != 0) {
        mMoveFlags &= ~static_cast<uint32_t>(kMoveAll);
        if (!avatar.TestAvatarFlag(Avatar::kAnchoring) &&
            !avatar.TestAvatarFlag(Avatar::kLeavingAnchored)) {
            ShowCenterMessage("@ArmorAnchoredCantMove");
        }
    }
    avatar.AssignAvatarFlag(Avatar::kMoving, (mMoveFlags & kMoveAll) != 0);
    if (Charging(avatar) && keys.IsActionActive(kFire)) {
        CancelCharging(avatar);
    }
    HandleFireKey(keys, avatar);
    return changed();
}

void ClientAvatar::HandleInteractionKeys(KeyMapManager& keys, Avatar& avatar) {
    using namespace FILE_LOCAL;
    // The trigger gives up a hack under way, whether the server's hacking
    // state or only our request marks it.
    const bool hacking =
        avatar.GetStates().Has(GameObjectState::kHacking) || mStateBits.Test(kBitHacking);
    if (hacking && Pressed(keys, kFire)) {
        avatar.GetStates().RemoveState(GameObjectState::kHacking);
        mStateBits.Clear(kBitHacking);
        mStateBits.Clear(kBitInteraction);
        mStateBits.Clear(kControlHalt);
        mStateBits.Clear(kControlOrientationHold);
        StopHeldWeapon(avatar);
        mStateBits.Set(kBitFireReleaseNeeded);
    }
    if (Charging(avatar) && Pressed(keys, kFire)) {
        CancelCharging(avatar);
    }
}

void ClientAvatar::CancelCharging(Avatar& avatar) {
    if (KorvaneComm* comm = WorldSession()) {
        comm->SendGenericAction19();
    }
    avatar.SetChargingModule(false);
    avatar.SetImprinting(false);
    if (!avatar.IsDestroyed()) {
        QueueBodyAnimation(FILE_LOCAL::kChargeCancelAnimation, 1.0f);
        mStateBits.Set(kBitModuleCharge61);
    }
    KorvaneGame* game = Session();
    if (const GameHud* hud = game != nullptr ? game->GetHud() : nullptr) {
        hud->player->ShowActionProgressBar(false, 10);
    }
}

void ClientAvatar::HandleJumpKey(KeyMapManager& keys, Avatar& avatar) {
    if (!keys.IsActionActive(FILE_LOCAL::kJump)) {
        return;
    }
    mStateBits.Clear(kBitCrouchLatch);
    const bool refused = !avatar.CanJump() || IsBusy() || FILE_LOCAL::AnchoringOrAnchored(avatar) ||
                         avatar.TestAvatarFlag(Avatar::kLeavingAnchored) ||
                         mStateBits.Test(kBitWalkForced);
    if (refused) {
        if (IsOnZipLine()) {
            RequestZipLine(true);
        }
        return;
    }
    const float speed = avatar.GetJumpSpeed();
    Vector3d velocity;
    GetVelocityVector(velocity);
    if (velocity.z <= speed) {
        avatar.Jump();
        velocity.z = std::min(velocity.z + speed, speed);
        SetVelocityVector(velocity);
    }
}

void ClientAvatar::HandleJetKey(KeyMapManager& keys, Avatar& avatar, float dt) {
    using namespace FILE_LOCAL;
    Armor* armor = avatar.GetArmor();
    const float thrust = armor != nullptr ? armor->GetCapacitorJumpLift() : 0.0f;
    if (thrust <= 0.0f) {
        if (Pressed(keys, kStealth)) {
            HandleObjectAction(kStealth);
        }
        return;
    }
    if (keys.IsActionActive(kStealth)) {
        if (IsOnZipLine()) {
            ShowCenterMessage("@ArmorCantJumpThrustOnZipline");
            if (Pressed(keys, kStealth)) {
                PlayErrorSound();
            }
            return;
        }
        const float energy = avatar.GetCapacitor();
        const bool airborne = avatar.TestFlag(GameObject::kFlagForcedStale);
        if (energy > 0.0f && (energy >= armor->GetCapacitorJumpMin() || airborne)) {
            avatar.BeginJumpThrust();
            Vector3d velocity;
            GetVelocityVector(velocity);
            velocity.z += thrust * dt;
            SetVelocityVector(velocity);
        }
    } else if (keys.WasActionActive(kStealth)) {
        avatar.EndJumpThrust();
    }
}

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
    return above != nullptr && !above->IsKindOf(ObjectClassId::Vehicle);
}

void ClientAvatar::HandleStanceKeys(KeyMapManager& keys, Avatar& avatar) {
    using namespace FILE_LOCAL;
    if (!avatar.CanCrouch() || avatar.TestFlag(GameObject::kFlagForcedStale)) {
        avatar.ClearActionFlag();
    } else if (keys.IsActionActive(kCrouch)) {
        mStateBits.Clear(kBitCrouchLatch);
        avatar.RaiseActionFlag();
    } else if (mStateBits.Test(kBitCrouchLatch)) {
        avatar.RaiseActionFlag();
    } else if (avatar.TestAvatarFlag(Avatar::kCrouched) && HasRoomToStand()) {
        avatar.ClearActionFlag();
    }
    // The walk key inverts the run-by-default option: both on or both off walk.
    KorvaneGame* game = Session();
    const Settings* options = game != nullptr ? game->GetOptions() : nullptr;
    const bool runByDefault = options != nullptr && options->GetBool("game always run");
    const bool walk = mStateBits.Test(kBitWalkForced) || !avatar.CanRun() ||
                      keys.IsActionActive(kWalkRun) == runByDefault;
    avatar.AssignAvatarFlag(Avatar::kWalking, walk);
}

void ClientAvatar::HandleFireKey(KeyMapManager& keys, Avatar& avatar) {
    using namespace FILE_LOCAL;
    Weapon* weapon = HeldWeapon(avatar);
    if (avatar.TestFlag(GameObject::kFlagBusy)) {
        if (weapon != nullptr && weapon->IsFiring()) {
            weapon->StopFiring();
        }
        return;
    }
    if (weapon == nullptr || mStateBits.Test(kBitFireReleaseNeeded)) {
        return;
    }
    if (!keys.IsActionActive(kFire)) {
        if (weapon->IsFiring()) {
            weapon->StopFiring();
        }
        return;
    }
    std::string refusal;
    if (CanFireWeapon(&refusal)) {
        // A deployment not yet done fires nothing; the trigger is told why.
        if (mStateBits.Test(kBitDeployBusy)) {
            ShowChatNotice("@BusyDeployingObject");
            return;
        }
        if (!weapon->IsFiring()) {
            weapon->StartFiring();
        }
        return;
    }
    if (Pressed(keys, kFire) && !refusal.empty()) {
        ShowCenterMessage(refusal.c_str());
    }
    if (auto* client = As<ClientWeapon>(Of(weapon))) {
        client->PlayDryFireSound();
    }
    if (weapon->IsFiring()) {
        weapon->StopFiring();
    }
}

// --- one-shot actions -------------------------------------------------------------------------

void ClientAvatar::HandleObjectAction(int32_t action) {
    using namespace FILE_LOCAL;
    Avatar& avatar = *GetAvatar();
    if (mStateBits.Test(kBitInteraction) || mStateBits.Test(kBitSeatRequest) ||
        avatar.IsDestroyed()) {
        return;
    }
    if (HasContainer()) {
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
            if (mStateBits.Test(kBitCrouchLatch) || avatar.CanCrouch()) {
                mStateBits.Set(kBitCrouchLatch, !mStateBits.Test(kBitCrouchLatch));
            }
            break;
        case kAnchors:
            HandleAnchorAction(avatar);
            break;
        case kUse: {
            KorvaneGame* game = Session();
            GameObject* target = game != nullptr ? game->GetInspectedObject() : nullptr;
            if (IsLocalPlayer() && target != nullptr && target->IsXpActive()) {
                ShowExperienceEvent(target, target->GetXpEvent(), false);
            }
            mSeatEntryPoint = avatar.GetPosition();
            break;
        }
        case kReload:
            (void)Reload();
            break;
        case kChangeFireMode:
            ChangeFireMode();
            break;
        case kChangeAmmunition:
            (void)ChangeAmmunition();
            break;
        case kZoom:
            ToggleZoom();
            break;
        case kSmoothZoom:
            mStateBits.Set(kControlZoom, !mStateBits.Test(kControlZoom));
            break;
        case kDropSpecialItem:
            DropCarriedBall(avatar);
            break;
        default:
            if (action >= kFirstHolster && action <= kLastHolster) {
                KorvaneGame* game = Session();
                if (ClientObjectHost* objects =
                        game != nullptr ? game->GetClientObjects() : nullptr) {
                    objects->SoldierOf(avatar).UseHolster(kHolsterOfAction[action - kFirstHolster]);
                }
            }
            break;
    }
}

void ClientAvatar::DropCarriedBall(Avatar& avatar) {
    auto* ball = As<Ball>(avatar.GetCarriedBall());
    if (ball == nullptr) {
        return;
    }
    if (ball->IsNoDrop()) {
        ShowCenterMessage("@BallNoDrop");
        return;
    }
    KorvaneGame* game = Session();
    if (game != nullptr && game->TestStateBit(KorvaneGame::kBitOffline)) {
        // Without a server the ball is put down where the soldier stands.
        ball->RemoveFromParent();
        ball->SetPosition(avatar.GetPosition());
        return;
    }
    if (KorvaneComm* comm = WorldSession()) {
        comm->SendGenericAction11();
    }
}

void ClientAvatar::HandleSeatedAction(int32_t action) {
    using namespace FILE_LOCAL;
    if (action == kCameraIn || action == kCameraOut || action == kZoom) {
        if (mArms.SeatAllowsZoom()) {
            KorvaneGame* game = Session();
            ClientObjectHost* objects = game != nullptr ? game->GetClientObjects() : nullptr;
            const bool firstPerson = objects != nullptr && !objects->Scene().IsViewExternal();
            if (action == kZoom) {
                ToggleZoom();
            } else if (firstPerson && action == kCameraIn) {
                ZoomIn();
            } else if (firstPerson) {
                ZoomOut();
            }
        } else if (auto* vehicle = As<ClientVehicle>(Of(GetAvatar()->GetParent()))) {
            vehicle->HandleControlActionFromOccupant(action, *this);
        }
        return;
    }
    if (action != kUse && action != kBail) {
        return;
    }
    if (GetAvatar()->TestFlag(GameObject::kFlagBusy) || mWeaponActionEvent != nullptr) {
        // A repeated refusal of the same action is not shown again.
        if (action != mLastRefusedAction) {
            ShowCenterMessage("@Busy");
        }
        mLastRefusedAction = action;
        return;
    }
    if (action == kUse) {
        // A driver's vehicle may make him wait: a battle frame crouches
        // first and hands him out at the end of the crouch.
        auto* vehicle = As<ClientVehicle>(Of(GetAvatar()->GetParent()));
        const Vehicle* shared = vehicle != nullptr ? vehicle->GetVehicle() : nullptr;
        if (RefuseSeatExit(shared)) {
            return;
        }
        if (vehicle != nullptr && vehicle->WaitForTurretBeforeDismount(*this)) {
            // A gunner waits until his turret has come back home.
            return;
        }
        if (shared == nullptr || !shared->IsChildInDriverSeat(GetAvatar()) ||
            !vehicle->BeginDismount()) {
            RequestDismount();
        }
    } else if (auto* vehicle = As<ClientVehicle>(Of(GetAvatar()->GetParent()))) {
        // Each vehicle keeps its own bail rules (an aircraft: sanctuaries,
        // the ground; a ground vehicle: its speed and the driver's seat).
        (void)vehicle->RequestBail();
    }
}

bool ClientAvatar::RefuseSeatExit(const Vehicle* vehicle) {
    if (vehicle == nullptr) {
        return false;
    }
    const GameObject* carrier = vehicle->GetParent();
    if (carrier != nullptr && carrier->IsKindOf(ObjectClassId::FlightVehicle)) {
        // Aboard a flying carrier the way out is the bail.
        const auto* flight = As<ClientFlightVehicle>(Of(const_cast<GameObject*>(carrier)));
        const int32_t state = flight != nullptr ? flight->GetFlightStateCode() : 0;
        if (IsFlyingState(state)) {
            ShowCenterMessage("@CargoCannotDismountOnlyBail");
            return true;
        }
        return false;
    }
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

void ClientAvatar::HandleAbilityAction(Avatar& avatar) {
    if (avatar.GetExosuitType() != FILE_LOCAL::kStealthExosuit) {
        return;
    }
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

void ClientAvatar::HandleAutorunAction(Avatar& avatar) {
    const bool heavy = avatar.GetExosuitType() == kHeavyExosuit;
    if (heavy && IsOnZipLine() && !mStateBits.Test(kBitAutorun)) {
        ShowCenterMessage("@ArmorCantAutorunOnZipLine");
        PlayErrorSound();
        return;
    }
    if (FILE_LOCAL::AnchoringOrAnchored(avatar)) {
        return;
    }
    if (!heavy) {
        mStateBits.Set(kBitAutorun, !mStateBits.Test(kBitAutorun));
    } else if (mStateBits.Test(kBitAutorun)) {
        if (StopAutorun(false)) {
            mStateBits.Clear(kBitAutorun);
        }
    } else if (StartAutorun()) {
        mStateBits.Set(kBitAutorun);
    }
}

void ClientAvatar::HandleAnchorAction(Avatar& avatar) {
    Armor* armor = avatar.GetArmor();
    if (armor == nullptr || !armor->CanAnchor() || avatar.TestFlag(GameObject::kFlagBusy)) {
        return;
    }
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
    if (avatar.TestAvatarFlag(Avatar::kMoving) || avatar.TestAvatarFlag(Avatar::kAutorun) ||
        avatar.TestFlag(GameObject::kFlagForcedStale) || !mStateBits.Test(kBitWalkableContact)) {
        ShowCenterMessage("@ArmorCantAnchorWhileMoving");
        PlayErrorSound();
        return;
    }
    if (IsOnZipLine()) {
        ShowCenterMessage("@ArmorCantAnchorOnZipLine");
        PlayErrorSound();
        return;
    }
    if (mStateBits.Test(kBitSeatRequest)) {
        return;
    }
    ShowCenterMessage("@ArmorAnchoring");
    if (KorvaneComm* comm = WorldSession()) {
        comm->SendGenericAction15();
    }
    avatar.BeginAnchoring();
}
