// How the avatar moves and holds itself: speeds, running and crouching,
// stamina, jumping and jump thrust, anchoring, the capacitor, cloaking, the
// zip line and the view orientation.
#include "knobjects/shared/Armor.h"
#include "knobjects/shared/Avatar.h"
#include "knobjects/shared/AvatarProperties.h"
#include "knobjects/shared/GameObjectMessageCode.h"
#include "knobjects/shared/Implants.h"

// --- movement values ------------------------------------------------------------------------

float Avatar::GetWalkSpeed() const {
    // Worn armor decides the speed alone; the avatar's own record counts only without armor.
    if (mArmor != nullptr) {
        return mArmor->GetWalkForwardSpeed();
    }
    return mAvatarProperties != nullptr ? mAvatarProperties->walkForwardSpeed : 0.0f;
}

float Avatar::GetRunSpeed() const {
    if (mArmor != nullptr) {
        float speed = mArmor->GetRunForwardSpeed();
        // The empty-hands multiplier comes from the armor, so it has no part in the speed of an
        // avatar without armor.
        if (mHeldObject == nullptr) {
            speed *= mArmor->GetNoHeldWeaponRunSpeedMultiplier();
        }
        return speed;
    }
    return mAvatarProperties != nullptr ? mAvatarProperties->runForwardSpeed : 0.0f;
}

float Avatar::GetJumpSpeed() const {
    return mAvatarProperties != nullptr ? mAvatarProperties->jumpSpeed : 0.0f;
}

// --- running, crouching, stamina
// ------------------------------------------------------------------

bool Avatar::CanRun() const {
    if (mAvatarProperties != nullptr && !mAvatarProperties->canRun) {
        return false;
    }
    if (mArmor != nullptr && !mArmor->CanRun()) {
        return false;
    }
    // Stamina above zero is not enough: after exhaustion the flag holds until SetStamina sees a
    // value over the fatigue threshold.
    return mStamina > 0.0f && !TestAvatarFlag(kStaminaExhausted) && !TestAvatarFlag(kCrouched);
}

bool Avatar::CanCrouch() const {
    if (mAvatarProperties != nullptr && !mAvatarProperties->canCrouch) {
        return false;
    }
    // A path of -1 means that the avatar is on no zip line; crouching is refused on one.
    return mZipLinePath == -1 && (mArmor == nullptr || mArmor->CanCrouch());
}

// Starts crouching, with a message only on a real change. It does not ask CanCrouch, so a caller
// that needs that rule must ask first.
void Avatar::RaiseActionFlag() {
    if (!TestAvatarFlag(kCrouched)) {
        AssignAvatarFlag(kCrouched, true);
        SendMessage(Avatar_CrouchStarted);
    }
}

void Avatar::ClearActionFlag() {
    if (TestAvatarFlag(kCrouched)) {
        AssignAvatarFlag(kCrouched, false);
        SendMessage(Avatar_CrouchEnded);
    }
}

// Stores the stamina and runs the exhausted state with a gap between its two limits, so that it
// does not flicker. With a threshold of 20, reaching 0 sets it, 15 and 20 keep it, and 21 clears
// it. Spectators keep their old value.
void Avatar::SetStamina(float value) {
    if (TestAvatarFlag(kSpectator) || value == mStamina) {
        return;
    }
    // Stored before any message goes out, so that receivers read the new value.
    mStamina = value;
    const float threshold =
        mAvatarProperties != nullptr ? mAvatarProperties->fatigueThreshold : 20.0f;
    if (value == 0.0f && !TestAvatarFlag(kStaminaExhausted)) {
        AssignAvatarFlag(kStaminaExhausted, true);
        SendMessage(Avatar_StaminaExhaustedChanged);
    } else if (value > threshold && TestAvatarFlag(kStaminaExhausted)) {
        AssignAvatarFlag(kStaminaExhausted, false);
        SendMessage(Avatar_StaminaExhaustedChanged);
    }
    SendMessage(Avatar_StaminaChanged);
}

// --- anchoring and the capacitor
// -----------------------------------------------------------------------

bool Avatar::CanAnchor() const {
    return mArmor != nullptr && mArmor->CanAnchor();
}

void Avatar::BeginAnchoring() {
    // Anchoring has three flags: kAnchoring on the way in, kAnchored while held, kLeavingAnchored
    // on the way out. A start is ignored in the first two states.
    if (TestAvatarFlag(kAnchoring) || TestAvatarFlag(kAnchored) || mArmor == nullptr) {
        return;
    }
    if (CanAnchor()) {
        AssignAvatarFlag(kAnchoring, true);
        SendMessage(Avatar_AnchoringStarted);
    }
}

void Avatar::SetAnchored(bool on) {
    const bool was = TestAvatarFlag(kAnchored);
    AssignAvatarFlag(kAnchored, on);
    // Both transition flags end here even if the anchored state stays the same, so
    // SetAnchored(false) cancels a started anchoring without a message.
    AssignAvatarFlag(kAnchoring, false);
    AssignAvatarFlag(kLeavingAnchored, false);
    if (was == on) {
        return;
    }
    SendMessage(Avatar_AnchoredChanged);
}

void Avatar::BeginUnanchoring() {
    // Still anchored while leaving; only SetAnchored(false) clears kAnchored.
    if (TestAvatarFlag(kAnchored) && !TestAvatarFlag(kLeavingAnchored)) {
        AssignAvatarFlag(kLeavingAnchored, true);
        SendMessage(Avatar_UnanchoringStarted);
    }
}

void Avatar::SetCapacitor(float value) {
    if (value == mCapacitor) {
        return;
    }
    mCapacitor = value;
    SendMessage(Avatar_CapacitorChanged);
    // An empty capacitor cannot stay engaged. The value message goes first, then the one for the
    // engaged state.
    if (TestAvatarFlag(kCapacitorEngaged) && value == 0.0f) {
        AssignAvatarFlag(kCapacitorEngaged, false);
        SendMessage(Avatar_CapacitorEngagedChanged);
    }
}

void Avatar::SetCapacitorEngaged(bool on) {
    SetFlagWithCode(kCapacitorEngaged, on, Avatar_CapacitorEngagedChanged);
}

bool Avatar::HasJumpThrust() const {
    return mArmor != nullptr && mArmor->GetCapacitorJumpLift() > 0.0f;
}

// --- cloaking
// ------------------------------------------------------------------------------------------

void Avatar::ToggleCloak() {
    uint32_t slot = 0;
    // The slot is filled in by the search, so the state may be read only after FindImplant has
    // succeeded. An active implant of type 5 blocks the toggle.
    if (FindImplant(5, slot) && mImplants->GetState(slot) == Implants::kStateActive) {
        return;
    }
    if (HasCarriedBall()) {
        return;
    }
    GameObject::ToggleCloak();
}

bool Avatar::CanCloak() const {
    // Only armor type 3 can cloak, and not while a ball is carried. ToggleCloak checks the ball
    // itself but not the armor type.
    return GetArmorType() == 3 && !HasCarriedBall();
}

// --- jumping
// -------------------------------------------------------------------------------------------

bool Avatar::CanJump() const {
    if (!GameObject::CanForceStale() || TestFlag(kFlagBusy) || TestAvatarFlag(kNoJumping)) {
        return false;
    }
    if (mAvatarProperties != nullptr && !mAvatarProperties->canJump) {
        return false;
    }
    // The stamina a jump needs comes from the armor if worn, else from the avatar's record, else
    // it is 0.
    const float needed = mArmor != nullptr ? static_cast<float>(mArmor->GetJumpStamina())
                         : mAvatarProperties != nullptr
                             ? static_cast<float>(mAvatarProperties->jumpStamina)
                             : 0.0f;
    if (mStamina < needed || NowMilliseconds() < mNextJumpTime || mZipLinePath != -1) {
        return false;
    }
    // Armor that cannot jump by itself still may if its capacitor gives lift.
    return mArmor == nullptr || mArmor->CanJump() || mArmor->GetCapacitorJumpLift() != 0.0f;
}

// Carries out the jump without asking CanJump and takes no stamina here; both are left to the
// caller.
void Avatar::Jump() {
    GameObject::ForceStale();
    const uint32_t interval = mArmor != nullptr ? static_cast<uint32_t>(mArmor->GetJumpInterval())
                              : mAvatarProperties != nullptr ? mAvatarProperties->jumpInterval
                                                             : 0u;
    // CanJump refuses until this time: a jump at 1000 with an interval of 500 allows the next one
    // at 1500.
    mNextJumpTime = NowMilliseconds() + interval;
    SendMessage(Avatar_ForcedStale);
}

void Avatar::Land() {
    // Does nothing unless Jump or BeginJumpThrust has set the forced-stale state, so repeated
    // landings send one message.
    if (!TestFlag(kFlagForcedStale)) {
        return;
    }
    GameObject::ClearForcedStale();
    SendMessage(Avatar_ForcedStaleCleared);
}

void Avatar::BeginJumpThrust() {
    if (TestAvatarFlag(kJumpThrust) || !HasJumpThrust()) {
        return;
    }
    // Thrust uses the same forced-stale state as a jump, so Land ends that part; the thrust flag
    // itself stays until EndJumpThrust.
    GameObject::ForceStale();
    AssignAvatarFlag(kJumpThrust, true);
    SendMessage(Avatar_JumpThrustStarted);
}

void Avatar::EndJumpThrust() {
    SetFlagWithCode(kJumpThrust, false, Avatar_JumpThrustEnded);
}

// --- zip line and aim
// ----------------------------------------------------------------------------------

void Avatar::SetZipLinePath(int32_t path, bool flag) {
    AssignAvatarFlag(kZipLineFlag, false);
    if (path == mZipLinePath) {
        return;
    }
    // The path being left is kept, so that receivers of the message can still learn it.
    mPreviousZipLinePath = mZipLinePath;
    mZipLinePath = path;
    // The flag has a meaning only on a path, so leaving with -1 drops it whatever the caller
    // passed.
    AssignAvatarFlag(kZipLineFlag, flag && path != -1);
    SendMessage(Avatar_ZipLineChanged);
    if (path == -1) {
        return;
    }
    // Getting on a line ends crouching, a jump in progress and the stale state, in that order and
    // after the path is set.
    if (TestAvatarFlag(kCrouched)) {
        AssignAvatarFlag(kCrouched, false);
        SendMessage(Avatar_CrouchEnded);
    }
    if (TestFlag(kFlagForcedStale)) {
        Land();
    }
    if (IsStale()) {
        SetStale(false);
    }
}

void Avatar::SetViewOrientation(int32_t a, int32_t b, int32_t c) {
    // Only the third angle is wrapped to one turn of 16384 units: 16400 becomes 16, and -100 stays
    // -100. Wrapping before the comparison means that a whole turn more counts as no change.
    const std::array<int32_t, 3> angles{a, b, c % 16384};
    if (angles == mViewOrientation) {
        return;
    }
    mViewOrientation = angles;
    SendMessage(Avatar_ViewOrientationChanged);
}

void Avatar::ClearViewOrientation() {
    mViewOrientation = {0, 0, 0};
    // Unlike SetViewOrientation, this sends the message even if the angles were zero already.
    SendMessage(Avatar_ViewOrientationChanged);
}

bool Avatar::CanUseZipLine() const {
    // The avatar must be alive and neither anchored nor anchoring, and autorun must be off.
    return !IsDestroyed() && !TestAvatarFlag(kAnchoring) && !TestAvatarFlag(kAnchored) &&
           !TestAvatarFlag(kAutorun);
}
