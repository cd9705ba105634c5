// The battle frame's postures: crouching so a driver can climb in or out,
// settling in the crouch, standing up, dismounting (the frame crouches
// first and hands the driver out at the end), ending a flight at once,
// dropping every input when control is taken away, its reaction to
// soldiers and weapons coming aboard and to being loaded as cargo, and the
// binding of the state animation names.
#include <cmath>

#include "core/FileLocal.h"
#include "game_engine/Engine3d.h"
#include "knclient/engine/DeferredCommandQueue.h"
#include "knclient/game/session/SessionFace.h"
#include "knclient/objects/vehicles/flight/ThrusterEffectController.h"
#include "knclient/objects/vehicles/frame/ClientFrameVehicle.h"
#include "knclient/physics/PhysicsFactory.h"
#include "knclient/physics/Physics_C.h"
#include "knclient/properties/ClientFrameVehicleProperties.h"
#include "knobjects/shared/registry/GameObject.h"
#include "knobjects/shared/registry/GameObjectManager.h"
#include "knobjects/shared/registry/GameObjectMessageCode.h"
#include "knobjects/shared/registry/ObjectClassId.h"
#include "knobjects/shared/vehicles/FrameVehicle.h"
#include "knobjects/shared/vehicles/VehicleAvatarMountPoint.h"
#include "knobjects/shared/vehicles/VehicleCargoMountPoint.h"
#include "knobjects/shared/vehicles/VehicleWeaponMountPoint.h"

namespace {
namespace FILE_LOCAL {

// BeginDismount compares this with the length of the whole velocity, vertical part included, and
// refuses only above it, so a speed of exactly 2.0 still passes.
constexpr float kDismountSpeed = 2.0f;
constexpr float kGroundContactSeconds = 0.1f;
// Seat state bit 3: the frame crouches under the seat.
constexpr uint32_t kSeatCrouched = 0x8u;
constexpr uint32_t kLocalSoundFlags = 44;
constexpr uint32_t kRemoteSoundFlags = 65;
// This and kBackKey are bit numbers in mVehicleFlags, not masks. OnFrameParentChanged clears the
// same two as bits 2 and 3 in its list, so a renumbering has to reach both places.
constexpr uint32_t kForwardKey = 2;
constexpr uint32_t kBackKey = 3;

// A usable name is neither null nor empty. Sounds and the wing folding animation are both optional
// in the properties, and this test is what lets their absence pass quietly.
bool Names(StringRef name) {
    return !name.IsNull() && !name.IsEmpty();
}

}  // namespace FILE_LOCAL
}  // namespace

// Callers may pass an entry without a name: it is dropped here, as is any sound while there is no
// queue. The position is the frame's centre at the time of the call, so the sound does not start
// from where the frame stands later.
void ClientFrameVehicle::QueueFrameSound(const SoundEntry& entry) {
    DeferredCommandQueue* queue = Queue();
    if (queue == nullptr || !FILE_LOCAL::Names(entry.name)) {
        return;
    }
    Vector3d at;
    ClientGameObject::GetCenter(at);
    // A full queue drops the sound.
    (void)queue->QueueSound(SoundRequest(
        entry.name, 1, at, entry.second, entry.first,
        IsControlledLocally() ? FILE_LOCAL::kLocalSoundFlags : FILE_LOCAL::kRemoteSoundFlags));
}

// --- crouching and standing -----------------------------------------------------------------

void ClientFrameVehicle::CrouchDown() {
    FrameVehicle* frame = GetFrameVehicle();
    if (frame == nullptr) {
        return;
    }
    // Only the client in control writes the crouch flag to the shared frame. On other clients the
    // same call just plays the animation and keeps the local bits.
    if (IsControlledLocally()) {
        frame->SetFrameFlag(true);
    }
    ClearDriveKeys(false);
    ReleaseAnimationInfluence();
    mDrive.SetFrameState(kStateCrouchDown);
    // If the crouch cannot play, the frame returns to idle and leaves before kCrouched, the input
    // lock and the seat bits are set, because no kEventCrouchOver would follow to end them.
    // BeginDismount reads the missing kCrouched as this failure.
    if (!PlayStateAnimation(kStateCrouchDown, 1.0f)) {
        mDrive.SetFrameState(kStateIdle);
        (void)PlayStateAnimation(kStateIdle, 1.0f);
        return;
    }
    if (mFrameProperties != nullptr) {
        QueueFrameSound(mFrameProperties->soundCrouch);
    }
    (void)StartTimedEvent(kEventCrouchOver, GetStateAnimationDuration(kStateCrouchDown), 0);
    // kCrouched means that the crouch is still in progress, not that the frame is down:
    // BeginDismount takes IsCrouched() without this bit as settled. While it is set, Update also
    // keeps a change of the equipment lock from replacing the crouch with the idle.
    mFrameBits.Set(kCrouched);
    mStateBits.Set(kInputLocked);
    for (size_t i = 0; i < frame->GetSeatSlotCount(); ++i) {
        // A seat slot can be without a mount point, hence the test. The bit set here is taken off
        // again by SettleCrouched.
        if (VehicleAvatarMountPoint* seat = frame->GetMountPoint(static_cast<int32_t>(i))) {
            seat->mFlags |= FILE_LOCAL::kSeatCrouched;
        }
    }
}

// Follows CrouchDown once the frame is down: it takes the crouch bit off the seats and moves from
// the crouching animation to the crouched idle. It does not touch kCrouched or the input lock.
void ClientFrameVehicle::SettleCrouched() {
    FrameVehicle* frame = GetFrameVehicle();
    if (frame == nullptr) {
        return;
    }
    for (size_t i = 0; i < frame->GetSeatSlotCount(); ++i) {
        if (VehicleAvatarMountPoint* seat = frame->GetMountPoint(static_cast<int32_t>(i))) {
            seat->mFlags &= ~FILE_LOCAL::kSeatCrouched;
        }
    }
    if (IsControlledLocally()) {
        frame->SetFrameFlag(true);
    }
    ReleaseAnimationInfluence();
    mDrive.SetFrameState(kStateCrouchIdle);
    if (!PlayStateAnimation(kStateCrouchIdle, 1.0f)) {
        mDrive.SetFrameState(kStateIdle);
        (void)PlayStateAnimation(kStateIdle, 1.0f);
    }
}

// Both ways use the crouch-up animation. The immediate one jumps to its end without a sound, a
// timed event, an input lock or a change of the shared frame flag; the other lets it run and marks
// the frame as standing up until its event.
void ClientFrameVehicle::StandUp(bool immediate) {
    FrameVehicle* frame = GetFrameVehicle();
    if (frame == nullptr) {
        return;
    }
    ReleaseAnimationInfluence();
    if (immediate) {
        if (mAnimationSystem.IsNull()) {
            return;
        }
        mDrive.SetFrameState(kStateCrouchUp);
        if (!PlayStateAnimation(kStateCrouchUp, 1.0f)) {
            mDrive.SetFrameState(kStateIdle);
            (void)PlayStateAnimation(kStateIdle, 1.0f);
            return;
        }
        // Far enough on to put the stand-up at its end.
        if (engine3d::Engine3d* engine = Engine(); engine != nullptr) {
            (void)engine->ProcessAnims(GetMeshSequence(0), 60.0f);
        }
        // The immediate way starts no kEventStandUpOver, so the state is reset here; otherwise the
        // frame would stay recorded as standing up from its crouch.
        mDrive.SetFrameState(kStateNone);
        return;
    }
    if (IsControlledLocally()) {
        frame->SetFrameFlag(false);
    }
    mDrive.SetFrameState(kStateCrouchUp);
    // As in CrouchDown, a missing animation ends in the idle before the lock and kStandingUp are
    // set, since no event would follow. The shared frame flag has been cleared by then, so the
    // frame counts as standing either way.
    if (!PlayStateAnimation(kStateCrouchUp, 1.0f)) {
        mDrive.SetFrameState(kStateIdle);
        (void)PlayStateAnimation(kStateIdle, 1.0f);
        return;
    }
    if (mFrameProperties != nullptr) {
        QueueFrameSound(mFrameProperties->soundUncrouch);
    }
    (void)StartTimedEvent(kEventStandUpOver, GetStateAnimationDuration(kStateCrouchUp), 0);
    // While this bit is set, Update does not start the idle on a change of the equipment lock,
    // which would cut the stand-up short.
    mFrameBits.Set(kStandingUp);
    mStateBits.Set(kInputLocked);
}

// True means that the driver has to stay for now, because the frame is too fast or still
// crouching. False means that nothing here holds him back, which includes the case of no shared
// frame.
bool ClientFrameVehicle::BeginDismount() {
    const FrameVehicle* frame = GetFrameVehicle();
    if (frame == nullptr) {
        return false;
    }
    // A frame settled in its crouch lets the driver out at once.
    if (IsCrouched() && !mFrameBits.Test(kCrouched)) {
        return false;
    }
    // Sideways and vertical motion count too: 1.5 forward with 1.5 sideways gives about 2.12 and
    // is refused. A refusal records no request, so the driver has to ask again once the frame is
    // slower.
    if (frame->GetVelocity().Length() > FILE_LOCAL::kDismountSpeed) {
        ShowHudKey("@TooFastToDismount");
        return true;
    }
    mStateBits.Set(kInputLocked);
    // Asking again while a request is pending must not restart the crouch or its timer. A crouch
    // that was already running for another reason is kept as well, and the request is attached to
    // it.
    if (!mFrameBits.Test(kDismountRequested)) {
        mFrameBits.Set(kDismountRequested);
        if (!mFrameBits.Test(kCrouched)) {
            CrouchDown();
        }
    }
    if (!mFrameBits.Test(kCrouched)) {
        // No crouch animation runs (the type has none): nothing would end
        // it and hand the driver out, so he leaves at once.
        mFrameBits.Clear(kDismountRequested);
        // The lock to undo is the one set above in this method; CrouchDown returns before its own
        // lock when the animation fails.
        mStateBits.Clear(kInputLocked);
        return false;
    }
    return true;
}

void ClientFrameVehicle::MarkGroundContact() {
    // Contacts inside an open window do not extend it: with a first contact at 0 s and another at
    // 0.05 s, the event is still due at 0.1 s.
    if (!mFrameBits.Test(kGroundContactWindow)) {
        (void)StartTimedEvent(kEventGroundContact, FILE_LOCAL::kGroundContactSeconds, 0);
        mFrameBits.Set(kGroundContactWindow);
    }
}

// --- flights and resets ---------------------------------------------------------------------

void ClientFrameVehicle::StopFlying() {
    FrameVehicle* frame = GetFrameVehicle();
    if (frame == nullptr) {
        return;
    }
    // An autorun engagement still waiting on its timer would otherwise take effect after the
    // flight has ended.
    if (mAutorunEngageEvent != nullptr) {
        CancelFrameEvent(kEventAutorunEngage);
    }
    frame->SetFlightStatus(false);
    if (mFrameBits.Test(kWingsOpen)) {
        // The wings fold without their sound.
        mFrameBits.Clear(kWingsOpen);
        // The two wing bits change together and before the engine is asked for, so the recorded
        // wing state is right even where there is no engine or no folding animation.
        mFrameBits.Set(kWingsClosed);
        engine3d::Engine3d* engine = Engine();
        // Without properties the null name fails the Names test below: the running wing animations
        // are still released, but none is triggered.
        const StringRef close = mFrameProperties != nullptr
                                    ? mFrameProperties->flightPackCloseAnimName
                                    : StringRef::NullName();
        if (engine != nullptr) {
            std::vector<E3DHandle> systems = GetMeshes().GetExtraAnimationSystems();
            // The frame's own flight pack joins the extra systems so that one loop folds them all.
            // It may be null, which the loop skips.
            systems.push_back(mFlightPackAnimation);
            for (const E3DHandle system : systems) {
                if (system.IsNull()) {
                    continue;
                }
                (void)engine->ReleaseAllInfluence(system, false);
                int32_t second = 0;
                if (FILE_LOCAL::Names(close)) {
                    (void)engine->TriggerAnimation(system, close, 1.0f, E3DHandle(), second);
                }
            }
        }
    }
    if (mJets.HasJetEffects()) {
        mJets.UpdateJetEffects();
    }
    mFrameBits.Clear(kAirborneLong);
    mFrameBits.Clear(kTouchedDown);
    (void)PlayStateAnimation(kStateIdle, 1.0f);
    mDrive.SetFrameState(kStateIdle);
}

void ClientFrameVehicle::ResetDriveControls() {
    ClientVehicle::ResetDriveControls();
    mControls.ResetFrameDriveControls();
}

// Goes further than ResetDriveControls: autorun, the turn words, the walk and strafe speeds and
// the cruise speed are ended too, and the frame is put in its idle. Without a shared frame only
// the autorun state is left out.
void ClientFrameVehicle::ResetMovementState() {
    ResetDriveControls();
    if (FrameVehicle* frame = GetFrameVehicle()) {
        frame->SetAutorunState(kAutorunOff);
    }
    SetStateWord(kWordTurn5, false);
    SetStateWord(kWordTurn6, false);
    mDrive.mWalkSpeed = 0.0f;
    mDrive.mStrafeSpeed = 0.0f;
    mDrive.mStrafeDirection = 0.0f;
    SetCruiseSpeed(0.0f);
    (void)PlayStateAnimation(kStateIdle, 1.0f);
    mDrive.SetFrameState(kStateIdle);
    mDrive.SetAutorunTimer(0.0f);
}

// Control is imposed by setting the same key bits that a driver would hold. Only the sign of the
// throttle matters: 0.3 sets forward and clears back, -0.3 does the reverse, and 0 clears both,
// which holds the frame still. The unnamed parameters have no effect on a frame.
void ClientFrameVehicle::SetForcedControls(bool forceThrottle, float throttle,
                                           bool /*forceSteering*/, float /*steering*/,
                                           bool /*announce*/, int32_t /*brakeKind*/,
                                           int32_t strafeKind) {
    using namespace FILE_LOCAL;
    mPreviousSteerInput = mSteerInput;
    mSteerInput = 0.0f;
    // Keys and speeds left from the driver are wiped first, so that just the imposed ones set
    // below remain.
    ClearDriveKeys(false);
    mDrive.mStrafeDirection = 0.0f;
    mDrive.mStrafeSpeed = 0.0f;
    mDrive.mWalkSpeed = 0.0f;
    FrameVehicle* frame = GetFrameVehicle();
    if (forceThrottle) {
        mVehicleFlags.Set(kForwardKey, throttle > 0.0f);
        mVehicleFlags.Set(kBackKey, throttle < 0.0f);
        // An imposed walk stands a crouched frame up.
        if (frame != nullptr && frame->IsMountReady()) {
            frame->SetFrameFlag(false);
        }
    }
    if (strafeKind != 0) {
        mVehicleFlags.Clear(kStrafeLeftKey);
        mVehicleFlags.Clear(kStrafeRightKey);
        mDrive.mStrafeDirection = 0.0f;
        mDrive.mStrafeSpeed = 0.0f;
        // Kind 2 strafes left with direction 1, kind 3 right with direction -1. Any other value
        // except 0 holds the frame without a strafe.
        if (strafeKind == 2) {
            mVehicleFlags.Set(kStrafeLeftKey);
            mDrive.mStrafeDirection = 1.0f;
        } else if (strafeKind == 3) {
            mVehicleFlags.Set(kStrafeRightKey);
            mDrive.mStrafeDirection = -1.0f;
        }
    }
    mStateBits.Set(kThrottleForced, forceThrottle);
    mStateBits.Set(kSteerForced, strafeKind != 0);
    mVehicleFlags.Clear(kBrakeForced);
    mStateBits.Clear(kGearForced);
    // A forced throttle ends the call here, with control still taken away. Without one the call
    // goes on to hand control back: the message is shown, the physics is paired anew with what it
    // overlaps, and the input lock is lifted.
    if (mStateBits.Test(kThrottleForced)) {
        return;
    }
    ShowCenterMessage("@Bail_ResumeFullControlOfVehicle");
    if (Physics_C* physics = GetPhysics()) {
        if (PhysicsFactory* factory = Physics()) {
            factory->PairWithOverlappingInstances(physics);
        }
    }
    mStateBits.Clear(kInputLocked);
}

void ClientFrameVehicle::SetTranslucent(bool on) {
    ClientVehicle::SetTranslucent(on);
    // Becoming translucent stops the driving; becoming solid again does not resume it.
    if (on) {
        mControls.StopDriving();
    }
}

// --- what comes aboard, and being carried ---------------------------------------------------

void ClientFrameVehicle::OnFrameParentChanged(GameObject* newParent) {
    FrameVehicle* frame = GetFrameVehicle();
    // Leaving a carrier (a null parent) or gaining a parent that is not a vehicle changes nothing
    // here.
    if (frame == nullptr || newParent == nullptr || !newParent->IsKindOf(ObjectClassId::Vehicle)) {
        return;
    }
    // Only as cargo: the carrier holds the frame on the weapon or cargo mount
    // of the frame's slot. A vehicle always lands on a cargo mount.
    const auto* carrier = static_cast<const Vehicle*>(newParent);
    const VehicleCargoMountPoint* bay = carrier->GetCargoMountOfChild(frame);
    // Finding a mount is not enough; it must actually hold this frame. The weapon mounts below are
    // compared in the same way, and a match on either side is sufficient.
    bool carried = bay != nullptr && bay->mCargo == frame;
    for (size_t i = 0; i < carrier->GetWeaponMountSlotCount(); ++i) {
        const VehicleWeaponMountPoint* mount =
            carrier->GetWeaponMountPoint(static_cast<int32_t>(i));
        carried = carried || (mount != nullptr && mount->GetWeapon() == frame);
    }
    if (!carried) {
        return;
    }
    ClearDriveKeys(false);
    mDrive.mWalkSpeed = 0.0f;
    mDrive.mStrafeSpeed = 0.0f;
    mDrive.mStrafeDirection = 0.0f;
    // A frame loaded in mid-flight must not stay in flight on its carrier. This also folds open
    // wings and puts the frame in its idle.
    StopFlying();
    mFrameBits.Clear(kThrustHeld);
    for (uint32_t bit : {0u, 1u, 2u, 3u, 8u, 9u}) {
        mVehicleFlags.Clear(bit);
    }
}

// Runs with true when a driver sits down and with false when the frame is left without one. Both
// drop autorun and kKeepWalking, so a new driver does not inherit the last one's walk and an empty
// frame does not go on with it.
void ClientFrameVehicle::SetDriverJets(FrameVehicle& frame, bool warm) {
    mJets.SetWarmup(warm);
    frame.SetAutorunState(kAutorunOff);
    mFrameBits.Clear(kKeepWalking);
}

void ClientFrameVehicle::OnChildAdded(GameObject* child, uint32_t slot) {
    ClientVehicle::OnChildAdded(child, slot);
    FrameVehicle* frame = GetFrameVehicle();
    if (child == nullptr || frame == nullptr) {
        return;
    }
    SessionFace* game = Session();
    const GameObject* player = game != nullptr ? game->GetPlayerAvatar() : nullptr;
    if (child->IsKindOf(ObjectClassId::Avatar)) {
        if (frame->IsChildInDriverSeat(child)) {
            // The flight heading starts from the way the frame faces now, not from a value left by
            // an earlier driver.
            mFlightHeading = frame->GetOrientation()[2];
            SetDriverJets(*frame, true);
        } else if (player == nullptr) {
            // The player is not known yet: his arrival tells whether he is
            // this soldier.
            if (GameObjectManager* objects = frame->GetManager()) {
                (void)objects->AddCodeObserver(this, Game_PlayerAvatarChanged);
            }
        } else if (child == player) {
            // The player in any seat but the driver's sees the frame as a gunner. OnChildRemoved
            // undoes this when he leaves.
            BecomeGunnerView();
        }
        mFrameBits.Set(kViewSmoothingReset);
    } else if (child->IsKindOf(ObjectClassId::Weapon) && mFrameBits.Test(kGunnerView) &&
               mFrameBits.Test(kGunnerWeaponsHidden)) {
        // A weapon new to the gunner's seat is placed by the next draw with
        // the others.
        const VehicleAvatarMountPoint* seat = frame->GetMountPointOfChild(player);
        if (seat != nullptr) {
            // Only mounts belonging to the player's own seat count; a weapon arriving at another
            // seat leaves kGunnerWeaponsHidden set.
            for (const VehicleWeaponMountPoint* mount : seat->GetWeaponMountPoints()) {
                if (mount != nullptr && mount->GetWeapon() == child) {
                    mFrameBits.Clear(kGunnerWeaponsHidden);
                    break;
                }
            }
        }
    }
    // The child is known not to be null here, so an unknown player never matches. Boarding and
    // leaving set the same bit, because Update decides by the avatar's parent whether full detail
    // goes on or off.
    if (child == player) {
        mFrameBits.Set(kFullResRefresh);
    }
}

void ClientFrameVehicle::BecomeGunnerView() {
    // The bit and the observer added below belong together: OnChildRemoved clears the one and
    // removes the other when the player leaves.
    mFrameBits.Set(kGunnerView);
    if (GameObjectManager* objects = GetGameObject()->GetManager()) {
        (void)objects->AddCodeObserver(this, Game_DeviceLost);
    }
}

void ClientFrameVehicle::OnChildRemoved(GameObject* child, uint32_t slot) {
    ClientVehicle::OnChildRemoved(child, slot);
    FrameVehicle* frame = GetFrameVehicle();
    if (child == nullptr || frame == nullptr) {
        return;
    }
    SessionFace* game = Session();
    const GameObject* player = game != nullptr ? game->GetPlayerAvatar() : nullptr;
    if (child->IsKindOf(ObjectClassId::Avatar)) {
        // The seat is empty already: the player leaving a gunner seat, else
        // a driver who leaves the jets cold.
        if (mFrameBits.Test(kGunnerView) && child == player) {
            // The view is refreshed while kGunnerView is still set; the bit is cleared only
            // afterwards.
            mView.RefreshOccupantView(child);
            mFrameBits.Clear(kGunnerView);
            if (GameObjectManager* objects = frame->GetManager()) {
                objects->RemoveCodeObserver(this, Game_DeviceLost);
            }
        } else if (frame->GetDriver() == nullptr) {
            // A passenger leaving while a driver is seated does not get here, so the jets of a
            // driven frame stay warm.
            SetDriverJets(*frame, false);
        }
    } else if (child->IsKindOf(ObjectClassId::Weapon) && frame->IsDestroyed() &&
               !mFrameBits.Test(kWreckHandled)) {
        // A weapon coming off a destroyed frame brings the wreck forward: the timed explosion is
        // cancelled first, so that it does not follow on top of the update made at once.
        CancelFrameEvent(kEventWreckExplosion);
        UpdateDestroyedState();
    }
    if (child == player) {
        mFrameBits.Set(kFullResRefresh);
    }
}

// --- the state animations -------------------------------------------------------------------

bool ClientFrameVehicle::HasStateAnimation(StringRef name) const {
    engine3d::Engine3d* engine = Engine();
    return engine != nullptr && !mAnimationSystem.IsNull() &&
           engine->HasTrigger(mAnimationSystem, name) != 0;
}

void ClientFrameVehicle::BindStateAnimation(int32_t state, StringRef name) {
    if (engine3d::Engine3d* engine = Engine(); engine != nullptr && !mAnimationSystem.IsNull()) {
        (void)engine->AnimId(mAnimationSystem, state, name);
    }
}

// The result says whether the frame can walk by animation: it needs an animation system and a
// positive duration for each state from kStateWalkForward to kStateStrafeRight. Missing jumps or
// crouches do not make it false.
bool ClientFrameVehicle::SetUpAnimations() {
    bool complete = false;
    engine3d::Engine3d* engine = Engine();
    if (!mAnimationSystem.IsNull()) {
        if (engine != nullptr) {
            (void)engine->ReserveAnimIndex(mAnimationSystem, kStateAnimationCount, this);
        }
        static const struct {
            int32_t state;
            const char* name;
        } kPlain[] = {
            {kStateIdle, "idle"},
            {kStateWalkForward, "walkf"},
            {kStateWalkBack, "walkb"},
            {kStateRunForward, "runf"},
            {kStateRunBack, "runb"},
            {kStateStrafeLeft, "strafel"},
            {kStateStrafeRight, "strafer"},
            {kStateCrouchDown, "crouchd"},
            {kStateCrouchIdle, "crouchi"},
            {kStateCrouchUp, "crouchu"},
            {kStateCrouchDeath, "crouchi_death"},
        };
        // These names are bound without asking whether the type has them. A missing crouch shows
        // only when it is played, which CrouchDown and StandUp handle by returning to the idle.
        for (const auto& row : kPlain) {
            BindStateAnimation(row.state, InternName(row.name));
        }
        // The jumps fall back on the idle, their directions on the hang.
        static const struct {
            int32_t state;
            const char* name;
            const char* fallback;
        } kJumps[] = {
            {kStateJump, "jumpu", "idle"},        {kStateHang, "jumpi", "idle"},
            {kStateLanding, "jumpd", "idle"},     {kStateHangForward, "jumpif", "jumpi"},
            {kStateHangBack, "jumpib", "jumpi"},  {kStateHangLeft, "jumpil", "jumpi"},
            {kStateHangRight, "jumpir", "jumpi"},
        };
        // A type without "jumpif" gets "jumpi" for the forward hang, and one without "jumpi" gets
        // "idle" for the plain hang. The fallback name itself is not tested.
        for (const auto& row : kJumps) {
            const StringRef name = InternName(row.name);
            BindStateAnimation(row.state,
                               HasStateAnimation(name) ? name : InternName(row.fallback));
        }
        complete = true;
        // The loop relies on the order of the state numbers: a state inserted between these two
        // would become required as well.
        for (int32_t state = kStateWalkForward; state <= kStateStrafeRight; ++state) {
            complete = complete && GetStateAnimationDuration(state) > 0.0f;
        }
        if (engine != nullptr) {
            (void)engine->RegisterAudioCallback(mAnimationSystem, this);
        }
    }
    return complete;
}
