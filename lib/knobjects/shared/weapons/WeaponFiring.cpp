// The firing state machine: trigger, refire, bursts, charge, spin-up, the
// cone of fire and the reach of a shot.
#include <cmath>

#include "core/FileLocal.h"
#include "core/math/Angle.h"
#include "core/math/Matrix.h"
#include "core/math/RandomFraction.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/registry/StreamTruncation.h"
#include "knobjects/shared/weapons/Ammunition.h"
#include "knobjects/shared/weapons/ComponentDamageTable.h"
#include "knobjects/shared/weapons/ProjectileProperties.h"
#include "knobjects/shared/weapons/Weapon.h"
#include "knobjects/shared/weapons/WeaponFireMode.h"

namespace {
namespace FILE_LOCAL {

// Math helpers here take radians, while cone and spread values are kept in degrees.
constexpr float kDegreesToRadians = 0.017453292f;
constexpr float kFullTurn = 6.2831855f;
constexpr float kTinyLength = 0.0001f;
// Tolerance added to the avatar's stamina before it is compared with a whole-number requirement:
// 9.95 passes for a requirement of 10, 9.8 does not.
constexpr float kStaminaSlack = 0.1f;
constexpr float kDefaultReach = 5.0f;

// Game-clock times wrap at 2^32 ms; comparisons take the shorter way round.
bool IsBefore(uint32_t a, uint32_t b) {
    // The subtraction wraps and its sign gives the order: a = 0xFFFFFFF0 and b = 0x10 give -32, so
    // a is before b even though its number is larger. Equal times are not before each other. The
    // answer holds only for times less than 2^31 ms apart.
    return static_cast<int32_t>(a - b) < 0;
}

// b - a as a signed span.
int64_t Span(uint32_t a, uint32_t b) {
    // Widened to 64 bits so that callers can compare it with an unsigned delay without a negative
    // span turning into a huge positive one.
    return static_cast<int32_t>(b - a);
}

// The stopping bits: firing, both reports, charged, spin-up.
constexpr uint32_t kStopMask = (1u << Weapon::kStateFiring) |
                               (1u << Weapon::kStateOutOfAmmoReported) |
                               (1u << Weapon::kStateCannotFireReported) |
                               (1u << Weapon::kStateCharged) | (1u << Weapon::kStateSpinUpPending);

}  // namespace FILE_LOCAL
}  // namespace

bool Weapon::IsReadyToFire() const {
    // The comparison is strict: with a refire delay of 200, a shot 200 ms ago is not enough but
    // one 201 ms ago is. A burst in progress is never ready, whatever the time.
    return mBurstRemaining == 0 &&
           static_cast<int64_t>(GetRefireDelay(-1)) < FILE_LOCAL::Span(mLastShotTime, Now());
}

void Weapon::StopFiringWithNotice() {
    if (!TestState(kStateFiring)) {
        return;
    }
    // All bits go together, so the next trigger pull can report empty or blocked again and must
    // charge or spin up anew. mBurstRemaining is left alone, which lets UpdateFiring finish a
    // burst after the trigger is released.
    mState &= ~FILE_LOCAL::kStopMask;
    SendMessage(Weapon_FiringChanged);
}

void Weapon::StartFiring() {
    GameObject* controller = GetRootController();
    if (controller == nullptr || controller->IsDestroyed() || IsDestroyed() ||
        TestState(kStateFiring) || IsComponentDamaged(kComponentOffline) ||
        IsComponentDamaged(kComponentDestroyed)) {
        return;
    }
    const uint32_t now = Now();
    // A burst still running keeps its own timing; pulling the trigger again then only sets the
    // state bits.
    if (mBurstRemaining == 0) {
        // A player is turned away until the next shot is due. Other controllers may start early
        // and simply wait, because UpdateFiring holds the shot until mNextShotTime.
        if (controller->TestFlag(kFlagPlayerObject) && FILE_LOCAL::IsBefore(now, mNextShotTime)) {
            return;
        }
        // A due time left over from long ago is pulled up to now, otherwise the idle period would
        // count as shots owed.
        if (FILE_LOCAL::IsBefore(mNextShotTime, now)) {
            mNextShotTime = now;
        }
        mTriggerTime = now;
        const uint32_t refire = GetRefireDelay(-1);
        if (GetChargeTime() > 0) {
            // Back-dated by the refire delay only, because ReleaseCharge tests just that delay:
            // with a next shot at 1000 and a refire of 200 this is 800, and a release can fire
            // from 1001.
            mLastShotTime = mNextShotTime - refire;
            AssignState(kStateCharged, false);
        } else {
            // UpdateFiring fires at mLastShotTime plus refire and fire delay, so both are taken
            // off here. With a next shot at 1000, refire 200 and fire delay 50 this stores 750,
            // and 750 + 250 lands on 1000 again.
            mLastShotTime = mNextShotTime - refire - GetFireDelay();
        }
    }
    if (HasFireDelaySpinup(-1)) {
        AssignState(kStateSpinUpPending, true);
    }
    AssignState(kStateFiring, true);
    SendMessage(Weapon_FiringChanged);
}

void Weapon::StopFiring() {
    StopFiringWithNotice();
}

// Ends the wait that StartFiring set up and restarts the timing from now, so the time spent
// spinning up is not made up with extra shots. Does nothing when no spin-up is pending.
void Weapon::FinishSpinUp() {
    if (!TestState(kStateSpinUpPending)) {
        return;
    }
    AssignState(kStateSpinUpPending, false);
    const uint32_t now = Now();
    mNextShotTime = now;
    mLastShotTime = now - GetRefireDelay(-1);
}

void Weapon::HoldFireUntil(uint32_t time) {
    // The due time only ever moves later. With a next shot at 3000, a request for 2000 changes
    // nothing, so a short hold cannot cancel a longer one.
    if (FILE_LOCAL::IsBefore(mNextShotTime, time)) {
        mNextShotTime = time;
        mLastShotTime = time - GetRefireDelay(-1) - GetFireDelay();
    }
}

void Weapon::ResetRefire() {
    // Has an effect only when the next shot was due in the past; a later due time stays.
    HoldFireUntil(Now());
}

void Weapon::DelayForReload() {
    const float seconds = GetReloadTime();
    // Seconds become whole milliseconds of game-clock time, so 1.5 adds 1500.
    const uint32_t reload = stream_truncation::TruncateToBits(seconds * 1000.0f, 32);
    HoldFireUntil(Now() + reload);
}

bool Weapon::HasStaminaToFire() const {
    const int32_t required = GetStaminaRequired(-1);
    if (required < 1) {
        return true;
    }
    const Avatar* avatar = GetParentAvatar();
    // A weapon with no avatar as parent has no stamina to spend and passes.
    return avatar == nullptr ||
           !(avatar->GetStamina() + FILE_LOCAL::kStaminaSlack < static_cast<float>(required));
}

// Meant to be called repeatedly; one call fires at most one shot. The result is true when all
// gates were passed, even if a charge mode fired nothing. The gates run from cheap state tests to
// ammunition and stamina, and a refused call leaves the shot timing as it was.
bool Weapon::UpdateFiring() {
    const uint32_t now = Now();
    // A linked guided projectile blocks further shots until DropGuidedProjectile clears the bit.
    // Released trigger or not, remaining burst rounds keep the update going.
    if (TestState(kStateGuidedLinked) || !TestState(kStateEnabled) ||
        (!TestState(kStateFiring) && mBurstRemaining == 0) || TestFlag(kFlagBusy) ||
        FILE_LOCAL::IsBefore(now, mNextShotTime)) {
        return false;
    }
    if (TestFlag(kFlag11)) {
        // The bit limits the event to one per trigger pull, since this runs on each update;
        // StopFiringWithNotice clears it.
        if (!TestState(kStateCannotFireReported)) {
            AssignState(kStateCannotFireReported, true);
            PostEvent(kEventCannotFire, 0, 0);
        }
        return false;
    }
    if (IsComponentDamaged(kComponentOffline) || IsComponentDamaged(kComponentDestroyed)) {
        return false;
    }
    const bool blockedSwitch = IsOICW() && !TestState(kStateAlternateSwitch);
    // Stamina counts only for the opening shot, so running low does not cut a burst short.
    // Ammunition is checked for every round.
    if (blockedSwitch || !HasAmmoToFire() || (mBurstRemaining == 0 && !HasStaminaToFire())) {
        if (!TestState(kStateOutOfAmmoReported)) {
            AssignState(kStateOutOfAmmoReported, true);
            PostEvent(kEventOutOfAmmo, 0, 0);
        }
        return false;
    }
    // Tested after ammunition, so an empty weapon reports itself even while it is spinning up.
    if (TestState(kStateSpinUpPending)) {
        return false;
    }
    const WeaponFireMode& fireMode = FireModeOrDefault(-1);
    uint32_t interval = 0;
    if (mBurstRemaining != 0) {
        interval = fireMode.autofireTime;
        // The count still equals autofireCount only for the first round after the opening shot.
        // That round also waits out the fire delay, matching the due time Fire computed.
        if (mBurstRemaining == fireMode.autofireCount) {
            interval += fireMode.fireDelay;
        }
    } else {
        interval = GetRefireDelay(-1) + fireMode.fireDelay;
    }
    if (fireMode.chargeTime > 0) {
        if (!TestState(kStateCharged)) {
            // Charging is measured from the trigger pull that StartFiring recorded.
            if (FILE_LOCAL::Span(mTriggerTime, now) >= fireMode.chargeTime) {
                // From here mPreviousShotTime serves as the drain clock. It starts at the moment
                // the charge was full, not at now, so a late update does not delay the drain.
                // AddShotToConeOfFire uses the same field to tell bursts apart.
                mPreviousShotTime = mTriggerTime + fireMode.chargeTime;
                AssignState(kStateCharged, true);
                SendMessage(Weapon_ChargeComplete);
            }
        } else if (TestState(kStateCountsAmmo) && fireMode.ammoPerShot > 0) {
            // Without a box, or with nothing taken per tick, the drain stops.
            Ammunition* box = GetAmmoBox(-1);
            // Holding a full charge costs ammunition per elapsed interval, and a late update
            // catches up in the loop. With the clock at 1000, an interval of 500 and now 2100, the
            // ticks at 1500 and 2000 are taken and 2500 is left. The box is looked up again after
            // each message, so no pointer is carried across the handlers.
            while (box != nullptr &&
                   FILE_LOCAL::IsBefore(mPreviousShotTime + fireMode.chargeDrainInterval, now) &&
                   box->GetQuantity() >= fireMode.ammoPerShot) {
                mPreviousShotTime += fireMode.chargeDrainInterval;
                box->SetQuantity(box->GetQuantity() - fireMode.ammoPerShot);
                SendMessage(Weapon_ChargeDrained);
                box = GetAmmoBox(-1);
            }
        }
    } else {
        // The scheduled time is passed, not now. A shot due at 1000 but handled at 1016 still
        // counts from 1000, so uneven updates do not lower the rate of fire.
        Fire(mLastShotTime + interval);
    }
    // Without counted ammunition, missed shots are skipped. A weapon that counts ammunition keeps
    // its due time in the past and catches up one shot per call.
    if (FILE_LOCAL::IsBefore(mNextShotTime, now) && !TestState(kStateCountsAmmo)) {
        if (interval == 0) {
            // No interval to step by: the next shot is due now.
            mNextShotTime = now;
        } else {
            const uint32_t behind = now - mNextShotTime;
            // Steps by the fewest whole intervals that reach now or later. With a due time of
            // 1000, an interval of 100 and now 1250, behind is 250 and three steps give 1300; a
            // lag of exactly 200 gives two steps and lands on now. behind is at least 1 here, so
            // the subtraction cannot wrap.
            mNextShotTime += interval * ((behind - 1) / interval + 1);
        }
    }
    return true;
}

// The charge branch of UpdateFiring never fires, so a charged shot leaves from here. That is why
// refire time and ammunition are tested again; either one failing drops the release silently.
void Weapon::ReleaseCharge() {
    const uint32_t chargeTime = GetChargeTime();
    if (chargeTime == 0) {
        return;
    }
    const uint32_t now = Now();
    if (!(static_cast<int64_t>(GetRefireDelay(-1)) < FILE_LOCAL::Span(mLastShotTime, now))) {
        return;
    }
    if (!HasAmmoToFire()) {
        return;
    }
    Fire(now);
}

void Weapon::Fire(uint32_t time) {
    const WeaponFireMode& fireMode = FireModeOrDefault(-1);
    if (!HasInfiniteAmmo(-1) && !IsDeployableActive()) {
        GameObject* controller = GetRootController();
        // For a player, an opening shot with a fire delay does not take its ammunition here. Burst
        // rounds and shots by other controllers pay at once.
        const bool takenLater = fireMode.fireDelay > 0 && mBurstRemaining == 0 &&
                                controller != nullptr && controller->TestFlag(kFlagPlayerObject);
        if (!takenLater) {
            ConsumeAmmo();
        }
    }
    const int64_t held = FILE_LOCAL::Span(mTriggerTime, Now());
    // The event carries how long ago the trigger was pulled, in milliseconds, and never a negative
    // number.
    PostEvent(kEventFired, static_cast<int32_t>(held < 0 ? 0 : held), 0);
    mLastShotTime = mNextShotTime = time;
    if (mBurstRemaining != 0) {
        const uint32_t was = mBurstRemaining--;
        // Rounds within a burst follow at autofireTime. The last one (was == 1) is followed by the
        // full refire delay, since the next shot opens a new cycle.
        mNextShotTime = time + (was != 1 ? fireMode.autofireTime : GetRefireDelay(-1));
        return;
    }
    // Added after mLastShotTime was stored, so the delay moves only the next due time. With time
    // 1000, fire delay 50, autofireTime 100 and autofireCount 2, the next round is due at 1150 and
    // two more rounds follow this one, three shots in all.
    time += fireMode.fireDelay;
    if (fireMode.autofireCount > 0) {
        mBurstRemaining = fireMode.autofireCount;
        mNextShotTime = time + fireMode.autofireTime;
    } else {
        mNextShotTime = time + GetRefireDelay(-1);
    }
}

void Weapon::AddShotToConeOfFire() {
    const WeaponFireMode& fireMode = FireModeOrDefault(-1);
    const uint32_t now = Now();
    const uint32_t refire =
        stream_truncation::TruncateToBits(fireMode.refireTime * mRefireMultiplier, 32);
    // A shot continues the burst if it comes within refire plus slop of the previous one. With 200
    // and 50 and a shot at 1000, one at 1250 continues it and one at 1251 starts over at 1.
    if (FILE_LOCAL::IsBefore(mPreviousShotTime, now - refire - fireMode.burstRefireSlop)) {
        mBurstShots = 1;
    } else {
        ++mBurstShots;
    }
    mPreviousShotTime = now;
    // With a limit of 3 the first two shots of a burst are free and the third adds recoil. A limit
    // of 0 makes every shot add it.
    if (fireMode.maxShotsPerBurstBeforeCofPenalty > 0 &&
        mBurstShots < fireMode.maxShotsPerBurstBeforeCofPenalty) {
        return;
    }
    mConeOfFire += fireMode.recoil;
}

void Weapon::SetConeOfFire(float value) {
    if (value == mConeOfFire) {
        return;
    }
    mConeOfFire = value;
    SendMessage(Weapon_ConeOfFireChanged);
}

// Moves the tip of v sideways by a random amount in a random direction, staying within the given
// angle of the axis. The result is slightly longer than v, so callers may use only its direction.
// The angle must stay below 90 degrees, where the tangent breaks down.
void Weapon::DeflectInCone(float degrees, Vector3d& v) {
    namespace d = FILE_LOCAL;
    const float length = v.Length();
    if (length <= d::kTinyLength) {
        return;
    }
    // Scaling by the length keeps the angle independent of how long v is: 45 degrees, length 2 and
    // a fraction of 0.5 give an offset of 1.
    const float radius = RandomFraction() * std::tan(degrees * d::kDegreesToRadians) * length;
    Vector3d p = Vector3d::Cross(v, Vector3d(0.0f, 0.0f, 1.0f));
    // A vector along the z axis has no cross product with it, which would leave no sideways
    // direction, so the y axis stands in.
    if (std::fabs(p.x) < d::kTinyLength && std::fabs(p.y) < d::kTinyLength &&
        std::fabs(p.z) < d::kTinyLength) {
        p = Vector3d::Cross(v, Vector3d(0.0f, 1.0f, 0.0f));
    }
    Vector3d q = Vector3d::Cross(v, p);
    p.Normalize();
    q.Normalize();
    const float theta = RandomFraction() * d::kFullTurn;
    v = v + p * (radius * std::cos(theta)) + q * (radius * std::sin(theta));
}

namespace {
namespace FILE_LOCAL {

// Deflects the forward axis of the orientation and points the orientation
// along the result (yaw, then pitch; the roll is dropped).
void DeflectOrientation(float degrees, std::array<int32_t, 3>& orientation) {
    Matrix rotation;
    rotation.SetRotationAngles(orientation[0], orientation[1], orientation[2]);
    Vector3d forward = rotation.GetRow(0);
    Weapon::DeflectInCone(degrees, forward);
    const double yaw = std::atan2(forward.y, forward.x);
    // Pitch is negative when the axis points up: a forward of (1, 0, 1) gives yaw 0 and pitch -45
    // degrees.
    const double pitch =
        std::atan2(-forward.z, std::sqrt(forward.x * forward.x + forward.y * forward.y));
    Matrix yawRotation;
    yawRotation.SetRotationAngles(0, 0, RadiansToAngle(yaw));
    Matrix pitchRotation;
    pitchRotation.SetRotationAngles(0, RadiansToAngle(pitch), 0);
    // Axes are matrix rows, so the pitch applies first and the yaw then turns the tilted axis.
    // Swapping the factors would miss the deflected direction for most yaws.
    const Matrix aimed = pitchRotation * yawRotation;
    aimed.GetAngles(orientation[0], orientation[1], orientation[2]);
}

}  // namespace FILE_LOCAL
}  // namespace

void Weapon::ApplyConeOfFire(std::array<int32_t, 3>& orientation) const {
    FILE_LOCAL::DeflectOrientation(mConeOfFire, orientation);
}

void Weapon::ApplyShotSpread(std::array<int32_t, 3>& orientation) const {
    const float spread = FireModeOrDefault(-1).shotSpread;
    // Leaving early keeps the orientation exactly as it was, roll included, and draws no random
    // numbers.
    if (spread == 0.0f) {
        return;
    }
    FILE_LOCAL::DeflectOrientation(spread, orientation);
}

// mRange is a stored result: it depends on the fire mode, the projectile type and the reach and
// lifespan modifiers. OnComponentChanged calls this when one of those two modifiers changes.
void Weapon::RecomputeRange() {
    const WeaponFireMode& fireMode = FireModeOrDefault(-1);
    mRange = FILE_LOCAL::kDefaultReach;
    if (fireMode.flags.test(WeaponFireMode::kAutolock)) {
        mRange = fireMode.autolockRange;
        return;
    }
    // Without a box the type is empty and the default reach stays.
    const StringRef type = GetProjectileType();
    static const StringRef none = InternName("none");
    if (type == none) {
        mRange = GetUseRadius() * GetModifier(kComponentReach);
        return;
    }
    const ProjectileProperties* projectile = FindProjectileRecord(type);
    if (projectile == nullptr) {
        return;
    }
    const float lifespan = projectile->lifespan * GetModifier(kComponentLifespan);
    const float velocity = projectile->initialVelocity;
    const float acceleration = projectile->acceleration;
    // The acceleration cannot last beyond the flight (and an endless
    // acceleration time would make the reach meaningless).
    float accelerating = projectile->accelerationUntil;
    if (accelerating > lifespan) {
        accelerating = lifespan;
    }
    // Distance flown with an acceleration that stops early. With lifespan 5, velocity 20,
    // acceleration 10 and accelerating 2, it is 5 * 40 - 20 = 180: 60 covered in the first two
    // seconds, then 120 at the final speed of 40. The mode's extra velocity and offset come on
    // top.
    mRange = lifespan * (velocity + fireMode.addVelocity + acceleration * accelerating) -
             0.5f * acceleration * accelerating * accelerating + fireMode.rangeOffset;
}

void Weapon::SetEnabled(bool on, bool announce) {
    if (TestState(kStateEnabled) == on) {
        return;
    }
    AssignState(kStateEnabled, on);
    if (!on) {
        // Disabling also ends firing, and that notice goes out even when announce is false.
        // Enabling does not resume it.
        StopFiringWithNotice();
    }
    if (announce) {
        SendMessage(Weapon_EnabledChanged);
    }
}
