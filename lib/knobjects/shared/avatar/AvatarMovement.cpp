// How the avatar moves and holds itself: speeds, running and crouching,
// stamina, jumping and jump thrust, anchoring, the capacitor, cloaking, the
// zip line and the view orientation.
#include <cstdlib>
#include <string>
#include <type_traits>

#include "core/FileLocal.h"
#include "knobjects/shared/items/Armor.h"
#include "knobjects/shared/items/ArmorProperties.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/avatar/AvatarProperties.h"
#include "knobjects/shared/registry/GameObjectMessageCode.h"
#include "knobjects/shared/properties/GameProperties.h"
#include "knobjects/shared/avatar/ImplantNameTable.h"
#include "knobjects/shared/avatar/ImplantProperties.h"
#include "knobjects/shared/properties/PropertiesManager.h"

// --- movement values ------------------------------------------------------------------------

namespace {
namespace FILE_LOCAL {

// Serves both the search for a running implant and the lookup of its effect record, so the two
// cannot drift apart.
constexpr int32_t kSurgeImplant = 9;

// The worn armour's value, else the avatar's own, else 0.
// The fields are members of the records or of their shared MovementSpeeds.
template <typename ArmorField, typename OwnField>
auto SpeedValue(const Armor* armor, const AvatarProperties* own, ArmorField armorField,
                OwnField ownField) {
    using T = std::remove_cvref_t<decltype(own->*ownField)>;
    // An armour record wins outright, even where its field is 0; the avatar's own record is read
    // just when there is no armour or the armour has no record. The casts to T give the returns
    // one type, which the deduced return type demands.
    if (armor != nullptr && armor->GetArmorProperties() != nullptr) {
        return static_cast<T>(armor->GetArmorProperties()->*armorField);
    }
    return own != nullptr ? static_cast<T>(own->*ownField) : T{};
}

// Reports no event while the properties manager or its game record is absent.
bool SurgeEventRuns() {
    PropertiesManager* properties = PropertiesManager::Instance();
    GameProperties* game = properties != nullptr ? properties->GetGameProperties() : nullptr;
    return game != nullptr && game->TestGameFlag(GameProperties::kSurgeEvent);
}

}  // namespace FILE_LOCAL
}  // namespace

// Takes one field name and forms a member pointer into both records, so a speed used here must
// exist under the same name in ArmorProperties and AvatarProperties. It relies on mArmor and
// mAvatarProperties and thus works just inside Avatar's methods.
#define AVATAR_SPEED(field)                                                    \
    FILE_LOCAL::SpeedValue(mArmor, mAvatarProperties, &ArmorProperties::field, \
                           &AvatarProperties::field)

// Multiplies a speed by the surge factor for the worn suit and direction. The boost comes from a
// running implant or from the game-wide event; eventOnly leaves the implant out, which is how the
// backward and strafe speeds call it.
float Avatar::ApplySurge(float value, SurgeDirection direction, bool eventOnly) const {
    const int32_t type = GetArmorType();
    uint32_t slot = 0;
    const bool applies = !eventOnly && FindActiveImplant(FILE_LOCAL::kSurgeImplant, slot);
    // Suit type 2 is shut out of the event boost but not of the implant's: with the implant
    // running, this test is never reached for it.
    if (!applies && (!FILE_LOCAL::SurgeEventRuns() || type == 2)) {
        return value;
    }
    // Entries per direction: other suits, stealth, lite, medium.
    uint32_t index = direction == SurgeDirection::kForward    ? 0
                     : direction == SurgeDirection::kBackward ? 4
                                                              : 8;
    // The suit's offset is added to the direction's base, so strafing in type 0 reads entry 8 + 2
    // = 10. A type not tested here stays on the first entry of its direction.
    if (type == 3) {
        index += 1;
    } else if (type == 0) {
        index += 2;
    } else if (type == 1) {
        index += 3;
    }
    PropertiesManager* properties = PropertiesManager::Instance();
    const ImplantProperties* surge =
        properties != nullptr
            ? properties->FindImplantProperties(ImplantNameFromType(FILE_LOCAL::kSurgeImplant))
            : nullptr;
    const float factor = surge != nullptr ? surge->GetEffectData(index) : 0.0f;
    // A factor of 1 or less is ignored, so surge can never slow the avatar, and the 0 that stands
    // for a missing record leaves the speed as it was. A speed of 6 with factor 1.5 gives 9; with
    // factor 0.8 it stays 6.
    return factor > 1.0f ? value * factor : value;
}

float Avatar::GetWalkSpeed() const {
    return AVATAR_SPEED(walkForwardSpeed);
}
float Avatar::GetWalkBackwardSpeed() const {
    return AVATAR_SPEED(walkBackwardSpeed);
}
float Avatar::GetRunSpeed() const {
    float speed = AVATAR_SPEED(runForwardSpeed);
    // The empty-hands multiplier applies before surge, so both compound: 6 with a multiplier of
    // 1.1 and a surge of 1.5 gives 9.9.
    if (mArmor != nullptr && mHeldObject == nullptr) {
        speed *= mArmor->GetNoHeldWeaponRunSpeedMultiplier();
    }
    return ApplySurge(speed, SurgeDirection::kForward, false);
}
// Passes eventOnly as true, so a running surge implant speeds up forward running but not this.
float Avatar::GetRunBackwardSpeed() const {
    return ApplySurge(AVATAR_SPEED(runBackwardSpeed), SurgeDirection::kBackward, true);
}
float Avatar::GetCrouchSpeed() const {
    return AVATAR_SPEED(crouchForwardSpeed);
}
float Avatar::GetCrouchBackwardSpeed() const {
    return AVATAR_SPEED(crouchBackwardSpeed);
}
float Avatar::GetStrafeWalkSpeed() const {
    return AVATAR_SPEED(strafeWalkSpeed);
}
float Avatar::GetStrafeRunSpeed() const {
    return ApplySurge(AVATAR_SPEED(strafeRunSpeed), SurgeDirection::kStrafe, true);
}
float Avatar::GetStrafeCrouchSpeed() const {
    return AVATAR_SPEED(strafeCrouchSpeed);
}
float Avatar::GetWalkMeshSpeed() const {
    return AVATAR_SPEED(walkForwardMeshSpeed);
}
float Avatar::GetWalkBackwardMeshSpeed() const {
    return AVATAR_SPEED(walkBackwardMeshSpeed);
}
// Uses the same surge entry as GetRunSpeed but leaves out the empty-hands multiplier.
float Avatar::GetRunMeshSpeed() const {
    return ApplySurge(AVATAR_SPEED(runForwardMeshSpeed), SurgeDirection::kForward, false);
}
float Avatar::GetRunBackwardMeshSpeed() const {
    return ApplySurge(AVATAR_SPEED(runBackwardMeshSpeed), SurgeDirection::kBackward, true);
}
float Avatar::GetCrouchMeshSpeed() const {
    return AVATAR_SPEED(crouchForwardMeshSpeed);
}
float Avatar::GetCrouchBackwardMeshSpeed() const {
    return AVATAR_SPEED(crouchBackwardMeshSpeed);
}
float Avatar::GetStrafeWalkMeshSpeed() const {
    return AVATAR_SPEED(strafeWalkMeshSpeed);
}
float Avatar::GetStrafeRunMeshSpeed() const {
    return ApplySurge(AVATAR_SPEED(strafeRunMeshSpeed), SurgeDirection::kStrafe, true);
}
float Avatar::GetStrafeCrouchMeshSpeed() const {
    return AVATAR_SPEED(strafeCrouchMeshSpeed);
}
float Avatar::GetMinTurnRate() const {
    return AVATAR_SPEED(minTurnRate);
}
float Avatar::GetMaxTurnRate() const {
    return AVATAR_SPEED(maxTurnRate);
}
float Avatar::GetJumpSpeed() const {
    return AVATAR_SPEED(jumpSpeed);
}

#undef AVATAR_SPEED

// Without an armour record this falls back to the base class value, not to the avatar's own record
// as the speeds do.
float Avatar::GetMovementAcceleration() const {
    if (mArmor != nullptr && mArmor->GetArmorProperties() != nullptr) {
        return mArmor->GetArmorProperties()->movementAcceleration;
    }
    return GameObject::GetMovementAcceleration();
}

int32_t Avatar::GetMaxSlope() const {
    return mAvatarProperties != nullptr ? mAvatarProperties->GetMaxSlope() : 0;
}

// The value is kept as text under a property name and parsed on each call. Text that does not
// start with a number parses to 0, the same result as a missing property.
float Avatar::GetAirControl() const {
    std::string text;
    if (mAvatarProperties == nullptr ||
        !mAvatarProperties->GetPropertyText(InternName("air_control"), text)) {
        return 0.0f;
    }
    return std::strtof(text.c_str(), nullptr);
}

float Avatar::GetCertNeutralizationMinutes() const {
    return mAvatarProperties != nullptr ? mAvatarProperties->GetCertNeutralizationMinutes() : 0.0f;
}

// --- running, crouching, stamina
// ------------------------------------------------------------------

bool Avatar::CanRun() const {
    // A missing record or missing armour forbids nothing; just an explicit refusal by one of them
    // does.
    if (mAvatarProperties != nullptr && !mAvatarProperties->canRun) {
        return false;
    }
    if (mArmor != nullptr && !mArmor->CanRun()) {
        return false;
    }
    // Stamina above zero is not enough after exhaustion: SetStamina keeps the exhausted flag up
    // until the fatigue threshold is passed, and running stays barred until then.
    return mStamina > 0.0f && !TestAvatarFlag(kStaminaExhausted) && !TestAvatarFlag(kCrouched);
}

bool Avatar::CanCrouch() const {
    if (mAvatarProperties != nullptr && !mAvatarProperties->canCrouch) {
        return false;
    }
    // A path of -1 means the avatar is on no zip line.
    return mZipLinePath == -1 && (mArmor == nullptr || mArmor->CanCrouch());
}

// Starts a crouch and announces it just on a real change. CanCrouch is not consulted here, so a
// caller that cares about permission asks it first.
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

// Stores the new stamina and moves the exhausted flag with a gap between its two limits.
// Spectators keep their stamina, and an unchanged value sends nothing.
void Avatar::SetStamina(float value) {
    if (TestAvatarFlag(kSpectator) || value == mStamina) {
        return;
    }
    mStamina = value;
    const float threshold =
        mAvatarProperties != nullptr ? mAvatarProperties->fatigueThreshold : 20.0f;
    // The flag goes up at exactly 0 and comes down above the threshold, which stops it flickering
    // while stamina recovers. With a threshold of 20, going 0, 15, 20, 21 sets it at 0 and clears
    // it at 21.
    if (value == 0.0f && !TestAvatarFlag(kStaminaExhausted)) {
        AssignAvatarFlag(kStaminaExhausted, true);
        SendMessage(Avatar_StaminaExhaustedChanged);
    } else if (value > threshold && TestAvatarFlag(kStaminaExhausted)) {
        AssignAvatarFlag(kStaminaExhausted, false);
        SendMessage(Avatar_StaminaExhaustedChanged);
    }
    // Sent last, so a listener that asks CanRun already sees the settled exhausted flag.
    SendMessage(Avatar_StaminaChanged);
}

// --- anchoring and the capacitor
// -----------------------------------------------------------------------

bool Avatar::CanAnchor() const {
    return mArmor != nullptr && mArmor->CanAnchor();
}

// First of the anchoring steps: this raises kAnchoring, SetAnchored(true) swaps it for kAnchored,
// BeginUnanchoring adds kLeavingAnchored while kAnchored stays up, and SetAnchored(false) drops
// them.
void Avatar::BeginAnchoring() {
    if (TestAvatarFlag(kAnchoring) || TestAvatarFlag(kAnchored) || mArmor == nullptr) {
        return;
    }
    if (CanAnchor()) {
        AssignAvatarFlag(kAnchoring, true);
        SendMessage(Avatar_AnchoringStarted);
    }
}

void Avatar::SetAnchored(bool on) {
    // Must be read before the flag is assigned, or the change test below would always find no
    // change.
    const bool was = TestAvatarFlag(kAnchored);
    AssignAvatarFlag(kAnchored, on);
    AssignAvatarFlag(kAnchoring, false);
    AssignAvatarFlag(kLeavingAnchored, false);
    // The two transitional flags are already down at this point, so SetAnchored(false) during
    // anchoring cancels it without an Avatar_AnchoredChanged notice.
    if (was == on) {
        return;
    }
    // Just the arrival picks a fire mode group here; for the way out, BeginUnanchoring has done so
    // when the leaving began.
    if (on) {
        SelectHeldFireModeGroup(TestAvatarFlag(kCapacitorEngaged));
    }
    SendMessage(Avatar_AnchoredChanged);
}

void Avatar::BeginUnanchoring() {
    if (TestAvatarFlag(kAnchored) && !TestAvatarFlag(kLeavingAnchored)) {
        AssignAvatarFlag(kLeavingAnchored, true);
        SendMessage(Avatar_UnanchoringStarted);
        SelectHeldFireModeGroup(TestAvatarFlag(kCapacitorEngaged));
    }
}

// Stores the charge and, when an engaged capacitor reaches exactly 0, disengages it as
// SetCapacitorEngaged(false) would. Listeners get the charge notice first and the engaged notice
// second.
void Avatar::SetCapacitor(float value) {
    if (value == mCapacitor) {
        return;
    }
    mCapacitor = value;
    SendMessage(Avatar_CapacitorChanged);
    if (TestAvatarFlag(kCapacitorEngaged) && value == 0.0f) {
        AssignAvatarFlag(kCapacitorEngaged, false);
        if (mArmor != nullptr && mArmor->HasOverdrive()) {
            SelectHeldFireModeGroup(false);
        }
        SendMessage(Avatar_CapacitorEngagedChanged);
    }
}

void Avatar::SetCapacitorEngaged(bool on) {
    if (TestAvatarFlag(kCapacitorEngaged) == on) {
        return;
    }
    AssignAvatarFlag(kCapacitorEngaged, on);
    // Without overdrive the engaged flag and its notice still change, but the held weapon's fire
    // mode group is left alone.
    if (mArmor != nullptr && mArmor->HasOverdrive()) {
        SelectHeldFireModeGroup(on);
    }
    SendMessage(Avatar_CapacitorEngagedChanged);
}

// Tests for a lift above 0, the condition under which BeginJumpThrust goes ahead.
bool Avatar::HasJumpThrust() const {
    return mArmor != nullptr && mArmor->GetCapacitorJumpLift() > 0.0f;
}

// --- cloaking
// ------------------------------------------------------------------------------------------

void Avatar::ToggleCloak() {
    uint32_t slot = 0;
    // A running implant of type 5 blocks the toggle in both directions, as does a carried ball
    // below. The slot is filled because the search demands it and is not used.
    if (FindActiveImplant(5, slot)) {
        return;
    }
    if (HasCarriedBall()) {
        return;
    }
    GameObject::ToggleCloak();
}

bool Avatar::CanCloak() const {
    return GetArmorType() == 3 && !HasCarriedBall();
}

// --- jumping
// -------------------------------------------------------------------------------------------

bool Avatar::CanJump() const {
    // A jump is built on the base class's forced stale state, so whatever bars that state bars
    // jumping too.
    if (!GameObject::CanForceStale() || TestFlag(kFlagBusy) || TestAvatarFlag(kNoJumping)) {
        return false;
    }
    if (mAvatarProperties != nullptr && !mAvatarProperties->canJump) {
        return false;
    }
    // The armour's stamina cost replaces the avatar's own rather than adding to it. The cost is
    // just compared here; Jump takes no stamina off.
    const float needed = mArmor != nullptr ? static_cast<float>(mArmor->GetJumpStamina())
                         : mAvatarProperties != nullptr
                             ? static_cast<float>(mAvatarProperties->jumpStamina)
                             : 0.0f;
    if (mStamina < needed || NowMilliseconds() < mNextJumpTime || mZipLinePath != -1) {
        return false;
    }
    // Armour that refuses ordinary jumps still passes if its capacitor gives a jump lift.
    return mArmor == nullptr || mArmor->CanJump() || mArmor->GetCapacitorJumpLift() != 0.0f;
}

// Enters the forced stale state and sets the earliest time of the next jump. It does not ask
// CanJump again. An interval of 500 from a jump at 10000 makes CanJump refuse until the clock
// reads 10500.
void Avatar::Jump() {
    GameObject::ForceStale();
    const uint32_t interval = mArmor != nullptr ? static_cast<uint32_t>(mArmor->GetJumpInterval())
                              : mAvatarProperties != nullptr ? mAvatarProperties->jumpInterval
                                                             : 0u;
    mNextJumpTime = NowMilliseconds() + interval;
    SendMessage(Avatar_ForcedStale);
}

void Avatar::Land() {
    // Landing without a jump under way is a no-op, so this may be called on ground contact without
    // a prior test.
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
    // Thrust enters the same state as a jump but without the Avatar_ForcedStale notice; Land later
    // ends that state for both.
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
    // Keeps the path being left, which is -1 when the avatar comes from no line.
    mPreviousZipLinePath = mZipLinePath;
    mZipLinePath = path;
    // Leaving a line never carries the flag along: with path -1 it stays down whatever the caller
    // passed.
    AssignAvatarFlag(kZipLineFlag, flag && path != -1);
    SendMessage(Avatar_ZipLineChanged);
    if (path == -1) {
        return;
    }
    // Boarding ends a crouch and a jump, in keeping with CanCrouch and CanJump, which both refuse
    // while a path is set.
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
    // The third angle is wrapped before the comparison, so 16484 becomes 100 and counts as no
    // change if 100 was stored. The first two are kept as given.
    const std::array<int32_t, 3> angles{a, b, c % 16384};
    if (angles == mViewOrientation) {
        return;
    }
    mViewOrientation = angles;
    SendMessage(Avatar_ViewOrientationChanged);
}

// Unlike SetViewOrientation, this sends its notice even when the angles were already zero.
void Avatar::ClearViewOrientation() {
    mViewOrientation = {0, 0, 0};
    SendMessage(Avatar_ViewOrientationChanged);
}

// Also refuses during unanchoring, because kAnchored stays up until SetAnchored(false).
bool Avatar::CanUseZipLine() const {
    return !IsDestroyed() && !TestAvatarFlag(kAnchoring) && !TestAvatarFlag(kAnchored) &&
           !TestAvatarFlag(kAutorun);
}
