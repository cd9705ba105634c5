/*
 * Turns the player's eye pose, mouse input and zoom into the pose of the view, by a single current
 * mode. SetTarget stores the eye pose, the mode decides what is done with it, and GetCameraPose
 * derives the result. The death orbit writes its pose over that same stored target, so
 * UpdateDeathOrbit has to run after SetTarget in a frame for its pose to be the one read back.
 * Orbit poses also record the distance they reached, from which the zoom steps start.
 */
#include "knclient/game/view/CameraManager.h"

#include <algorithm>
#include <cmath>

#include "core/GameClock.h"
#include "core/math/Angle.h"
#include "core/math/CRandom.h"
#include "knobjects/shared/registry/GameObject.h"
#include "knobjects/shared/registry/GameObjectManager.h"
#include "knobjects/shared/registry/GameObjectMessageCode.h"
#include "knobjects/shared/registry/MyThunk.h"

namespace {

constexpr uint32_t kOrbitCollision = 3;
constexpr uint32_t kDeathOrbitCollision = 11;

uint32_t ClockNow() {
    return GameClock::Get()->now;
}

// The mask folds negative angles and sums beyond one turn into the table, so callers need not
// reduce them first.
float Cos(int32_t angle) {
    return gCosTable[angle & kAngleMask];
}

float Sin(int32_t angle) {
    return gSinTable[angle & kAngleMask];
}

// Angles (roll 0) that look from `from` at `to`.  A positive pitch looks
// down (the view's forward row dips for it), so a target above the camera
// gives a negative one.
CameraAngles LookAt(const Vector3d& from, const Vector3d& to) {
    // The results are masked, so a negative pitch comes back as its equal within the turn: -682
    // becomes 15702. Coinciding points give yaw 0 and pitch 0.
    Vector3d d = to - from;
    float horizontal = std::sqrt(d.x * d.x + d.y * d.y);
    CameraAngles angles;
    angles.yaw = RadiansToAngleRounded(std::atan2(d.y, d.x)) & kAngleMask;
    angles.pitch = RadiansToAngleRounded(std::atan2(-d.z, horizontal)) & kAngleMask;
    return angles;
}

// Wraps into -16384 .. 16384 by one turn.
int32_t WrapTurn(int32_t angle) {
    // One turn is enough for a sum that starts in range and moves by less than a turn: 16400
    // becomes 16, while 16384 itself stays.
    if (angle > kAngleUnitsPerTurn) {
        angle -= kAngleUnitsPerTurn;
    } else if (angle < -kAngleUnitsPerTurn) {
        angle += kAngleUnitsPerTurn;
    }
    return angle;
}

}  // namespace

// The current point starts on the focus, so the first move leads outward from there.
DeathOrbit::DeathOrbit(uint32_t now, const Vector3d& focus, const CameraAngles& angles)
    : mAngles(angles),
      mFocus(focus),
      mStepStart(now),
      mCreated(now),
      mFrom(focus),
      mCurrent(focus) {}

void DeathOrbit::ComputePoint(uint32_t now, MyThunk* engine) {
    mStepStart = now;
    // Second and third axes of the rotation of mAngles (pitch, then yaw).
    float cp = Cos(mAngles.pitch), sp = Sin(mAngles.pitch);
    float cy = Cos(mAngles.yaw), sy = Sin(mAngles.yaw);
    Vector3d second(-sy, cy, 0.0f);
    Vector3d third(-sp * cy, -sp * sy, cp);
    // The two axes are perpendicular unit vectors, so the point lies at 1.41 times mRadius from
    // the focus: a radius of 2 gives about 2.83.
    Vector3d point = mFocus + (second + third) * mRadius;
    if (engine != nullptr) {
        // Each correction can bring a new obstruction, so both lines are traced again until
        // neither hits. The limit ends the search in tight places, and the last point is then used
        // as it is.
        for (int round = 0; round < 33; ++round) {
            bool any = false;
            RayTraceHit hit;
            if (engine->RayTrace(mFocus, point, 0, kDeathOrbitCollision, nullptr, hit)) {
                // Places the point 65 percent of the way from the focus to the hit, which leaves
                // room before the wall.
                point = mFocus * 0.35f + hit.hitPosition * 0.65f;
                any = true;
            }
            RayTraceHit first;
            if (engine->RayTrace(mCurrent, point, 0, kDeathOrbitCollision, nullptr, first)) {
                RayTraceHit back;
                // The way from the present camera point must be free too, as the camera will
                // travel along it. The trace back finds the obstacle from the new point's side,
                // and the point moves 65 percent of the way toward that hit.
                if (engine->RayTrace(point, mCurrent, 0, kDeathOrbitCollision, nullptr, back)) {
                    point = point * 0.35f + back.hitPosition * 0.65f;
                } else {
                    point = mCurrent * 0.35f + first.hitPosition * 0.65f;
                }
                any = true;
            }
            if (!any) {
                break;
            }
        }
    }
    mWanted = point;
    // The move starts where the camera stands now, not at the last wanted point, so the view does
    // not jump.
    mFrom = mCurrent;
    mPhase = 2;
}

void DeathOrbit::Step(uint32_t now, float dt, MyThunk* engine) {
    // No branch below handles phase 3, so the camera point stays put from then on, while yaw and
    // radius still advance.
    if (now > mCreated + static_cast<uint32_t>(mLifetime)) {
        mPhase = 3;
    }
    if (mPhase == 0) {
        mPhase = 1;
    }
    if (mPhase == 1) {
        ComputePoint(now, engine);
    } else if (mPhase == 2) {
        // Share of the step that has passed: 20 ms into a step of 50 gives 0.4. A frame that finds
        // it above 1 moves nothing and leaves the next point to the following frame.
        float f = static_cast<float>(now - mStepStart) / static_cast<float>(mStepTime);
        if (f > 1.0f) {
            mPhase = 1;
        } else {
            mCurrent = mWanted * f + mFrom * (1.0f - f);
        }
    }
    // At the default rate this is 1125 angle units per unit of dt, so a dt of 0.016 turns the
    // orbit by 18 units.
    mAngles.yaw =
        (mAngles.yaw + static_cast<int32_t>(std::lround(dt * mTurnRate * 45.0f))) & kAngleMask;
    mRadius = std::clamp(mRadius + dt * mGrowRate, 0.0f, mMaxRadius);
}

CameraManager::CameraManager() {
    for (int i = 0; i < 8; ++i) {
        int32_t yaw = i * 2048;
        Vector3d v(5.0f * Cos(yaw), 5.0f * Sin(yaw), 0.0f);
        // Table values at the quarter turns may be tiny instead of zero; these become exact zeros.
        if (std::fabs(v.x) < 0.001f) {
            v.x = 0.0f;
        }
        if (std::fabs(v.y) < 0.001f) {
            v.y = 0.0f;
        }
        mDirections[i] = v;
    }
    mDirections[8] = Vector3d(0.0f, 0.0f, 5.0f);
    // The camera's randomness is the process's one generator.
    CRandom::Global().Seed(ClockNow());
}

// The observers are removed through mObjects, so the manager must still exist here or have been
// set to null before.
CameraManager::~CameraManager() {
    Unwatch(mPlayer);
    Unwatch(mWatchedParent);
    if (mObjects != nullptr) {
        mObjects->RemoveCodeObserverAll(this, Game_PlayerAvatarChanged);
    }
}

void CameraManager::NotifyViewChanged() {
    if (mObjects != nullptr) {
        mObjects->BroadcastCode(kCodeViewChanged);
    }
}

void CameraManager::SetTarget(const Vector3d& position, const CameraAngles& angles,
                              bool forceExternal) {
    if (mMode == kFixed) {
        mFixedPosition = position;
        // In fixed mode the position follows every call, but the angles are taken once; after that
        // only the mouse turns them, until ChooseExternalMode sets the flag again.
        if (mTakeFixedAngles) {
            mFixedAngles = angles;
            mTakeFixedAngles = false;
        }
        return;
    }
    mTargetPosition = position;
    mTargetAngles = angles;
    if (mMode == kFree) {
        return;
    }
    if (forceExternal) {
        // The death orbit is left alone, so a forced external view cannot cut it short.
        if (mMode != kDeathOrbit && mMode != kForcedExternal) {
            mPreviousMode = mMode;
            mMode = kForcedExternal;
            NotifyViewChanged();
        }
    } else if (mMode == kForcedExternal) {
        mPreviousMode = kForcedExternal;
        mMode = kFirstPerson;
        NotifyViewChanged();
    }
}

void CameraManager::ToggleView() {
    int32_t old = mMode;
    mPreviousMode = mMode;
    // Every mode other than first person, the free and fixed ones included, toggles to first
    // person.
    mMode = old == kFirstPerson ? mExternalMode : kFirstPerson;
    if (mMode == old) {
        return;
    }
    // The player's own object hears it first (its client object, then the
    // observers); without one only the code's observers do.
    if (mPlayer != nullptr) {
        mPlayer->SendMessage(kCodeViewChanged);
    } else {
        NotifyViewChanged();
    }
}

// Returns the mode that was replaced and sends no view notice. The death orbit is built from the
// focus point and target angles of this moment, so SetFocusPoint must come before the switch.
int32_t CameraManager::SetMode(int32_t mode) {
    int32_t old = mMode;
    if (mode == old) {
        return old;
    }
    mPreviousMode = old;
    mMode = mode;
    if (mode == kDeathOrbit) {
        mDeathOrbit = std::make_unique<DeathOrbit>(ClockNow(), mFocusPoint, mTargetAngles);
    }
    return old;
}

void CameraManager::SetFixedMode(bool on) {
    if (on) {
        if (mMode != kFixed) {
            SetMode(kFixed);
        }
    } else if (mMode == kFixed) {
        mMode = kFirstPerson;
        mPreviousMode = kFixed;
    }
}

void CameraManager::OnMouseMove(int32_t dx, int32_t dy) {
    dx *= 4;
    dy *= 4;
    switch (mMode) {
        // Only the plain orbit is steered by the mouse; the driver and gunner orbits keep their
        // yaw and pitch.
        case kOrbit:
            mOrbitYaw += dx;
            mOrbitPitch += dy;
            break;
        case kFixed:
            if (dx != 0 || dy != 0) {
                // Pitch is limited to about 10 degrees above level and just short of straight
                // down: 4000 plus 120 ends at 4091.
                mFixedAngles.pitch =
                    std::clamp(WrapTurn(mFixedAngles.pitch + dy), kMinFixedPitch, kMaxFixedPitch);
                mFixedAngles.yaw = WrapTurn(mFixedAngles.yaw + dx);
            }
            break;
        case kDeathOrbit:
            mTargetAngles.yaw += dx;
            mTargetAngles.pitch += dy;
            break;
        case kFree:
            // While following, the angles come from LookAt, so a turn would not show.
            if (!mFollow && mFreeCamera != nullptr) {
                mFreeCamera->Turn(dx, dy);
            }
            break;
        default:
            break;
    }
}

void CameraManager::ZoomOut() {
    if (mMode != kFirstPerson) {
        // Steps from the distance last reached, not from the wanted zoom. If a wall holds a 6.5
        // zoom at 3.0, this gives 3.15, so the key acts at once on what is seen.
        mZoom = std::min(mDistance + 0.15f, mMaxZoom);
    }
}

void CameraManager::ZoomIn() {
    if (mMode != kFirstPerson) {
        mZoom = std::max(mDistance - 0.15f, mMinZoom);
    }
}

void CameraManager::SetMinZoom(float value) {
    mPreviousMinZoom = mMinZoom;
    mMinZoom = value;
    if (mZoom < value) {
        mSavedZoom = mZoom;
        mZoom = value;
    }
}

void CameraManager::SetMaxZoom(float value) {
    mPreviousMaxZoom = mMaxZoom;
    mMaxZoom = value;
    // Remembers the zoom that the new limit cuts off: 6.5 under a limit of 3 is saved here, and
    // ResetZoom brings it back.
    if (mZoom > value) {
        mSavedZoom = mZoom;
        mZoom = value;
    }
}

void CameraManager::ResetZoom() {
    // A negative saved zoom means that none is stored.
    if (mSavedZoom > 0.0f) {
        mZoom = mSavedZoom;
        mSavedZoom = -1.0f;
    } else {
        mZoom = 6.5f;
    }
    mMinZoom = mPreviousMinZoom = 0.4f;
    mMaxZoom = mPreviousMaxZoom = 7.0f;
}

void CameraManager::SetHold(bool on) {
    mHold = on;
    if (!on) {
        mHoldValue = -1;
    }
}

void CameraManager::UpdateDeathOrbit(float dt) {
    if (mDeathOrbit == nullptr) {
        return;
    }
    mDeathOrbit->Step(ClockNow(), dt, mEngine);
    mTargetPosition = mDeathOrbit->mCurrent;
    mTargetAngles = LookAt(mTargetPosition, mDeathOrbit->mFocus);
}

void CameraManager::GetOrbitPoint(Vector3d& position, CameraAngles& angles, int32_t sector,
                                  float distance) {
    constexpr int32_t kSectorUnits = 2048;
    constexpr int32_t kHalfTurn = 8192;
    // Sector 2 with yaw 0 gives 4096, a quarter turn, so the point lies along +y and the returned
    // yaw of 12288 faces back along -y.
    const int32_t yaw = std::clamp(sector, 0, 7) * kSectorUnits + angles.yaw;
    position = position + Vector3d(distance * Cos(yaw), distance * Sin(yaw), 0.0f);
    angles.yaw = (yaw + kHalfTurn) & kAngleMask;
}

Vector3d CameraManager::OrbitPose(CameraAngles& angles) {
    float d = OrbitDistance();
    int32_t p = mOrbitPitch;
    int32_t y = (mOrbitYaw + mTargetAngles.yaw) & kAngleMask;
    // A positive orbit pitch raises the camera; 682 is about 15 degrees.
    Vector3d offset(d * Cos(p) * Cos(y), d * Cos(p) * Sin(y), d * Sin(p));
    Vector3d camera = mTargetPosition + offset;
    RayTraceHit hit;
    if (mEngine != nullptr &&
        mEngine->RayTrace(mTargetPosition, camera, 0, kOrbitCollision, nullptr, hit)) {
        Vector3d toTarget = mTargetPosition - hit.hitPosition;
        float hitDistance = toTarget.Length();
        // Keeps the camera half a unit off the wall, or half the way when the wall is nearer than
        // one unit, so it never passes the target: a hit at 3.0 gives 2.5, one at 0.6 gives 0.3.
        float pull = hitDistance < 1.0f ? hitDistance * 0.5f : 0.5f;
        camera = hitDistance > 0.0f ? hit.hitPosition + toTarget * (pull / hitDistance)
                                    : hit.hitPosition;
    }
    Vector3d direction = camera - mTargetPosition;
    mDistance = direction.Length();
    float full = offset.Length();
    if (full > 0.0f) {
        // Rebuilds the point on the original ray at the reached distance.
        camera = mTargetPosition + offset * (mDistance / full);
    }
    angles = LookAt(camera, mTargetPosition);
    return camera;
}

bool CameraManager::GetCameraPose(Vector3d& position, CameraAngles& angles) {
    switch (mMode) {
        case kFree:
            if (mFreeCamera != nullptr) {
                position = mFreeCamera->GetPosition();
                angles = mFollow ? LookAt(position, mTargetPosition) : mFreeCamera->GetAngles();
            } else {
                position = mTargetPosition;
                angles = mTargetAngles;
            }
            break;
        case kOrbit:
        case kOrbitDriver:
        case kOrbitGunner:
            position = OrbitPose(angles);
            break;
        case kFixed:
            position = mFixedPosition;
            angles = mFixedAngles;
            break;
        default:
            // First person, forced external and the death orbit all show the stored target pose.
            position = mTargetPosition;
            angles = mTargetAngles;
            break;
    }
    // The shake is added to the outgoing angles only, so it never builds up in the stored pose;
    // the sums are not folded back into one turn.
    angles.roll += static_cast<int32_t>(std::lround(mShake.x));
    angles.pitch += static_cast<int32_t>(std::lround(mShake.y));
    angles.yaw += static_cast<int32_t>(std::lround(mShake.z));
    return mMode != kFirstPerson;
}
