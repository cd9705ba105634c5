// The driver's keys as the frame reads them: steering, the turn and strafe
// keys, the autorun and crouch toggles, the arm weapons armed and disarmed,
// and the drive inputs dropped.
#include "knclient/objects/vehicles/frame/FrameControls.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/FileLocal.h"
#include "game_engine/Engine3d.h"
#include "knclient/engine/DeferredCommandQueue.h"
#include "knclient/game/links/GameHud.h"
#include "knclient/game/parts/KorvaneGameFeedback.h"
#include "knclient/game/session/SessionFace.h"
#include "knclient/input/JoystickReading.h"
#include "knclient/messages/ActionResultMessage.h"
#include "knclient/objects/vehicles/flight/ThrusterEffectController.h"
#include "knclient/objects/vehicles/frame/ClientFrameVehicle.h"
#include "knclient/objects/vehicles/ground/DriveKeys.h"
#include "knclient/physics/PhysicsFactory.h"
#include "knclient/physics/Physics_C.h"
#include "knclient/properties/ClientFrameVehicleProperties.h"
#include "knclient/session/KorvaneComm.h"
#include "knobjects/shared/registry/GameObject.h"
#include "knobjects/shared/registry/GameObjectManager.h"
#include "knobjects/shared/registry/GameObjectMessageCode.h"
#include "knobjects/shared/registry/ObjectClassId.h"
#include "knobjects/shared/vehicles/FrameVehicle.h"
#include "knobjects/shared/vehicles/VehicleAvatarMountPoint.h"
#include "knobjects/shared/vehicles/VehicleCargoMountPoint.h"
#include "knobjects/shared/vehicles/VehicleProperties.h"
#include "knobjects/shared/vehicles/VehicleWeaponCompatibility.h"
#include "knobjects/shared/vehicles/VehicleWeaponMountPoint.h"
#include "knobjects/shared/weapons/Weapon.h"

namespace {
namespace FILE_LOCAL {

using enum FrameControls::Action;
// Turns the driver's keys and toggles into flags, steering, speeds and states, which live on the
// frame, its drive and the weapons rather than here. ReadTurnKeys and ReadStrafeKeys set key flags
// that outlast the call; ResetFrameDriveControls drops held input group by group unless a group is
// forced. The arm, autorun and crouch toggles check what forbids the change before they make it.
// StopDriving ends walking, strafing and autorun without looking at the forced bits.
constexpr int32_t kScrambledHack = 6;
constexpr int32_t kLegServos = 9;
constexpr float kCrouchSpeed = 2.0f;
// Sound flags of a frame driven here, and of one driven elsewhere.
constexpr uint32_t kLocalSoundFlags = 2;
constexpr uint32_t kRemoteSoundFlags = 65;
// What the server hears of an arm weapon the pilot arms or disarms.
constexpr uint32_t kWeaponArmedAction = 38;
constexpr uint32_t kWeaponDisarmedAction = 39;

bool NamesSound(const SoundEntry& entry) {
    return !entry.name.IsNull() && !entry.name.IsEmpty();
}

}  // namespace FILE_LOCAL
}  // namespace

namespace {
namespace FILE_LOCAL {

// These number bits in the frame's vehicle flags, not driver actions: bit 0 is a turn key, while
// action 0 is kForward.
constexpr uint32_t kTurnKeyA = 0;
constexpr uint32_t kTurnKeyB = 1;
constexpr uint32_t kForwardKey = 2;
constexpr uint32_t kBackKey = 3;

}  // namespace FILE_LOCAL
}  // namespace

FrameControls::FrameControls(ClientFrameVehicle& frame) : mFrame(frame) {}

void FrameControls::SetSteering(float value) {
    mFrame.SetTurnValue(value);
}

// Opposing keys cancel across calls: minus alone sets its flag and steers -1; if plus is active
// next time, both flags stand, both are cleared and steering goes to 0. With both keys active and
// no flag left over, plus wins through the else. The result reports flags, so it can be true with
// no key active, and steering then keeps its value.
bool FrameControls::ReadTurnKeys(const DriveKeys& keys) {
    using namespace FILE_LOCAL;
    if (keys.IsActionActive(kTurnPlus)) {
        mFrame.mFrameBits.Clear(61);
        mFrame.mVehicleFlags.Set(ClientFrameVehicle::kSteerPlusKey);
        SetSteering(1.0f);
    } else if (keys.IsActionActive(kTurnMinus)) {
        mFrame.mFrameBits.Clear(61);
        mFrame.mVehicleFlags.Set(ClientFrameVehicle::kSteerMinusKey);
        SetSteering(-1.0f);
    }
    if (mFrame.mVehicleFlags.Test(ClientFrameVehicle::kSteerPlusKey) &&
        mFrame.mVehicleFlags.Test(ClientFrameVehicle::kSteerMinusKey)) {
        mFrame.mVehicleFlags.Clear(ClientFrameVehicle::kSteerPlusKey);
        mFrame.mVehicleFlags.Clear(ClientFrameVehicle::kSteerMinusKey);
        SetSteering(0.0f);
    }
    return mFrame.mVehicleFlags.Test(ClientFrameVehicle::kSteerPlusKey) ||
           mFrame.mVehicleFlags.Test(ClientFrameVehicle::kSteerMinusKey);
}

// Both keys are read in one call, unlike the turn keys, so pressing them together cancels at once
// and leaves direction 0. The result covers keys active in this call; a flag left from earlier
// does not make it true.
bool FrameControls::ReadStrafeKeys(const DriveKeys& keys) {
    using namespace FILE_LOCAL;
    bool strafing = false;
    if (keys.IsActionActive(kStrafeLeft)) {
        mFrame.mFrameBits.Clear(62);
        mFrame.mVehicleFlags.Set(ClientFrameVehicle::kStrafeLeftKey);
        mFrame.mDrive.mStrafeDirection = 1.0f;
        strafing = true;
    }
    if (keys.IsActionActive(kStrafeRight)) {
        mFrame.mFrameBits.Clear(62);
        mFrame.mVehicleFlags.Set(ClientFrameVehicle::kStrafeRightKey);
        mFrame.mDrive.mStrafeDirection = -1.0f;
        strafing = true;
    }
    if (mFrame.mVehicleFlags.Test(ClientFrameVehicle::kStrafeLeftKey) &&
        mFrame.mVehicleFlags.Test(ClientFrameVehicle::kStrafeRightKey)) {
        mFrame.mVehicleFlags.Clear(ClientFrameVehicle::kStrafeLeftKey);
        mFrame.mVehicleFlags.Clear(ClientFrameVehicle::kStrafeRightKey);
        mFrame.mDrive.mStrafeDirection = 0.0f;
        strafing = false;
    }
    return strafing;
}

void FrameControls::ToggleArmWeapon(int32_t index) {
    SessionFace* game = mFrame.Session();
    GameObject* player = game != nullptr ? game->GetPlayerAvatar() : nullptr;
    const Vehicle* vehicle = mFrame.GetVehicle();
    const VehicleAvatarMountPoint* seat =
        player != nullptr && vehicle != nullptr ? vehicle->GetMountPointOfChild(player) : nullptr;
    // A missing session leaves player and so seat null, so this test also guards the later uses of
    // game.
    if (seat == nullptr || index < 0 ||
        static_cast<size_t>(index) >= seat->GetWeaponMountPoints().size()) {
        return;
    }
    std::vector<Weapon*> weapons;
    // Empty mounts and non-weapons go in as null, which keeps list positions equal to mount
    // indexes.
    for (const VehicleWeaponMountPoint* mount : seat->GetWeaponMountPoints()) {
        GameObject* held = mount != nullptr ? mount->GetWeapon() : nullptr;
        weapons.push_back(held != nullptr && held->IsKindOf(ObjectClassId::Weapon)
                              ? static_cast<Weapon*>(held)
                              : nullptr);
    }
    Weapon* weapon = weapons[static_cast<size_t>(index)];
    if (weapon == nullptr) {
        return;
    }
    auto send = [this](const Weapon& w, uint32_t action) {
        // Without a world session nothing is sent, though the weapon's state has already changed
        // here.
        if (KorvaneComm* comm = mFrame.WorldSession()) {
            GenericObjectActionMessage message(w.GetGuid(), action);
            (void)comm->Send(message);
        }
    };
    if (weapon->IsEnabled()) {
        // With arms 0 and 1 enabled, 0 can be disarmed; after that, disarming 1 is refused.
        const bool another = std::any_of(weapons.begin(), weapons.end(), [weapon](Weapon* w) {
            return w != nullptr && w != weapon && w->IsEnabled();
        });
        if (!another) {
            mFrame.PrintChatKey("@CantDeactivateVehicleWeapon");
            game->Feedback().PlayErrorFeedbackSound();
        } else {
            weapon->SetEnabled(false, true);
            send(*weapon, FILE_LOCAL::kWeaponDisarmedAction);
        }
    } else {
        weapon->SetEnabled(true, true);
        send(*weapon, FILE_LOCAL::kWeaponArmedAction);
        // The new weapon is enabled before others are dropped, so one stays armed throughout. With
        // 0 and 1 enabled and 2 compatible with 1 but not 0, arming 2 leaves 1 and 2. No message
        // is sent from here for the dropped ones.
        for (Weapon* other : weapons) {
            if (other != nullptr && other != weapon && other->IsEnabled() &&
                !VehicleWeaponCompatibility::IsCompatible(weapon->GetClassName(),
                                                          other->GetClassName())) {
                other->SetEnabled(false, false);
            }
        }
    }
    // The HUD's vehicle weapons show the arms as they now stand.
    if (const GameHud* hud = game->GetHud()) {
        hud->player->RefreshActiveItems();
    }
}

void FrameControls::ToggleAutorun() {
    using namespace FILE_LOCAL;
    FrameVehicle* frame = mFrame.GetFrameVehicle();
    if (frame == nullptr || mFrame.mFrameProperties == nullptr) {
        return;
    }
    // The bit is refreshed from the controller first, so the test does not act on an old value.
    // The lock and the hack refuse stopping as well as starting.
    mFrame.mFrameBits.Set(ClientFrameVehicle::kEquipLocked, mFrame.IsControllerEquipLocked());
    if (mFrame.mFrameBits.Test(ClientFrameVehicle::kEquipLocked)) {
        mFrame.ShowHudKey("@Autorun_CannotWhenInEquipLock");
        return;
    }
    if (frame->IsHackedWith(kScrambledHack)) {
        mFrame.ShowHudKey("@Vehicle_ScrambledControls");
        return;
    }
    if (mFrame.IsCrouched() || !mFrame.GetDeploy().CheckDeployedMove()) {
        return;
    }
    const SoundEntry* sound = nullptr;
    const int32_t state = frame->GetAutorunState();
    // A requested or running autorun goes to stopping; other states, stopping included, become a
    // new request. Two toggles in a row from off give requested, then stopping.
    if (state == ClientFrameVehicle::kAutorunRequested || state == ClientFrameVehicle::kAutorunOn) {
        frame->SetAutorunState(ClientFrameVehicle::kAutorunStopping);
        mFrame.ShowHudKey("@AutorunDisableRequest_BFM");
        sound = &mFrame.mFrameProperties->soundRunDisengage;
    } else {
        // Damaged servos block just the start, so a running frame can still be told to stop.
        if (frame->IsComponentDamaged(kLegServos)) {
            mFrame.ShowHudKey("@movement_servo_no_transit");
            return;
        }
        frame->SetAutorunState(ClientFrameVehicle::kAutorunRequested);
        mFrame.ShowHudKey("@AutorunRequest_BFM");
        sound = &mFrame.mFrameProperties->soundRunEngage;
    }
    DeferredCommandQueue* queue = mFrame.Queue();
    // Both branches that get this far have set sound, so it is not null. The entry's second value
    // is passed as the range and its first as the volume.
    if (queue != nullptr && NamesSound(*sound)) {
        Vector3d at;
        mFrame.ClientGameObject::GetCenter(at);
        // A full queue drops the sound.
        (void)queue->QueueSound(
            SoundRequest(sound->name, 1, at, sound->second, sound->first,
                         mFrame.IsControlledLocally() ? kLocalSoundFlags : kRemoteSoundFlags));
    }
}

void FrameControls::ToggleCrouch() {
    const FrameVehicle* frame = mFrame.GetFrameVehicle();
    // Autorun blocks crouching once it is on; a mere request does not. These refusals show no
    // message.
    if (frame == nullptr || frame->GetAutorunState() == ClientFrameVehicle::kAutorunOn ||
        mFrame.IsFlying() || mFrame.mFrameBits.Test(ClientFrameVehicle::kAirborneLong)) {
        return;
    }
    // The crouched case comes first, so standing up has no speed limit. Crouching measures the
    // full velocity, vertical part included: exactly 2.0 passes, 2.1 brings the message.
    if (mFrame.IsCrouched()) {
        mFrame.StandUp(false);
    } else if (frame->GetVelocity().Length() <= FILE_LOCAL::kCrouchSpeed) {
        mFrame.CrouchDown();
    } else {
        mFrame.ShowHudKey("@TooFastToCrouch");
    }
}

void FrameControls::ResetFrameDriveControls() {
    using namespace FILE_LOCAL;
    if (!mFrame.mStateBits.Test(ClientFrameVehicle::kSteerForced)) {
        // The old input must be saved before it is zeroed, or it would be lost.
        mFrame.mPreviousSteerInput = mFrame.mSteerInput;
        mFrame.mSteerInput = 0.0f;
        mFrame.mVehicleFlags.Clear(kTurnKeyA);
        mFrame.mVehicleFlags.Clear(kTurnKeyB);
        mFrame.mDrive.mWalkSpeed = 0.0f;
    }
    // The steer group above zeroes the walk speed too, so it survives only when both steer and
    // throttle are forced.
    if (!mFrame.mStateBits.Test(ClientFrameVehicle::kThrottleForced)) {
        mFrame.mVehicleFlags.Clear(kForwardKey);
        mFrame.mVehicleFlags.Clear(kBackKey);
        mFrame.mDrive.mWalkSpeed = 0.0f;
    }
    // Strafing hangs on the gear bit: while that is set, its flags, direction and speed stay.
    if (!mFrame.mStateBits.Test(ClientFrameVehicle::kGearForced)) {
        mFrame.mVehicleFlags.Clear(ClientFrameVehicle::kStrafeLeftKey);
        mFrame.mVehicleFlags.Clear(ClientFrameVehicle::kStrafeRightKey);
        mFrame.mDrive.mStrafeDirection = 0.0f;
        mFrame.mDrive.mStrafeSpeed = 0.0f;
    }
}

void FrameControls::StopDriving() {
    mFrame.ClearDriveKeys(false);
    if (FrameVehicle* frame = mFrame.GetFrameVehicle()) {
        // Autorun goes straight to off, without the stopping state, message or sound of
        // ToggleAutorun.
        frame->SetAutorunState(ClientFrameVehicle::kAutorunOff);
    }
    mFrame.SetStateWord(ClientFrameVehicle::kWordTurn5, false);
    mFrame.SetStateWord(ClientFrameVehicle::kWordTurn6, false);
    // These writes ignore the forced bits, so walk and strafe end even where
    // ResetFrameDriveControls would keep them.
    mFrame.mDrive.mStrafeSpeed = 0.0f;
    mFrame.mDrive.mStrafeDirection = 0.0f;
    mFrame.mDrive.mWalkSpeed = 0.0f;
}
