// The frame's contacts: the foot and body contact normals, the landing
// sound and splash, the impulse sums, the step height and the sound tables.
#include "knclient/objects/vehicles/frame/FrameContacts.h"
#include "core/math/Angle.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

#include "core/FileLocal.h"
#include "core/math/Matrix.h"
#include "game_engine/Engine3d.h"
#include "knclient/engine/DeferredCommandQueue.h"
#include "knclient/engine/SurfaceFactory.h"
#include "knclient/game/objects/ClientGameObjectManager.h"
#include "knclient/objects/vehicles/VehicleValueSteps.h"
#include "knclient/objects/vehicles/frame/ClientFrameVehicle.h"
#include "knclient/physics/PhysicsFactory.h"
#include "knclient/physics/Physics_C.h"
#include "knclient/properties/ClientFrameVehicleProperties.h"
#include "knclient/sound/SoundRequest.h"
#include "knclient/sound/SoundSystem.h"
#include "knclient/world/HitGeometry.h"
#include "knobjects/shared/avatar/MovementController.h"
#include "knobjects/shared/registry/GameObject.h"
#include "knobjects/shared/registry/GameObjectManager.h"
#include "knobjects/shared/registry/MyThunk.h"
#include "knobjects/shared/registry/ObjectClassId.h"
#include "knobjects/shared/vehicles/FrameVehicle.h"
#include "knobjects/shared/vehicles/FrameVehicleProperties.h"
#include "knobjects/shared/vehicles/Vehicle.h"
#include "knobjects/shared/vehicles/VehicleProperties.h"

namespace {
namespace FILE_LOCAL {

// Turns the contacts physics reports into foot normals, touchdown, sound, splash and impulse sums.
// OnWorldCollision sorts a contact by its flags into foot impulse, foot grip or slip, and passes a
// due landing to PlayLandingSound. The foot results gather in lists here and in bits on the frame;
// ResetStepNormals restarts the step lists and clears the foot-up bits. AddContactNormal collects
// normals in a list of its own and stamps the time IsContactWindowOpen measures from.
constexpr float kUpNormal = 0.7071f;
constexpr float kThrustReserve = 0.01f;
constexpr uint32_t kLocalLandFlags = 12;
constexpr uint32_t kRemoteLandFlags = 66;
constexpr int32_t kClientVisible = 4;

// The sample family of a surface type: 0 grass, 1 metal, 2 concrete, 3
// water, 4 dirt; -1 for no contact.
int32_t Family(int32_t surface) {
    // The result indexes both name tables, so their order must match it. Surface numbers are not
    // family numbers: surface 3 is family 1, surface 7 is family 3.
    switch (surface) {
        case -1:
            return -1;
        case 1:
            return 0;
        case 3:
            return 1;
        case 4:
            return 2;
        case 7:
            return 3;
        default:
            return 4;
    }
}

}  // namespace FILE_LOCAL
}  // namespace

namespace {
namespace FILE_LOCAL {

constexpr float kFlattenLimit = -0.99f;

// Truncated toward zero, as the angle tables were.
int32_t Units(double radians) {
    return static_cast<int32_t>(radians * kAngleUnitsPerRadian);
}

double Radians(int32_t units) {
    // The mask wraps a count into one turn of 16384 units, negative ones too: -4096 becomes 12288.
    return static_cast<double>(units & 16383) * kRadiansPerAngleUnit;
}

Vector3d Normalized(const Vector3d& v) {
    const float length = v.Length();
    // A zero vector comes back as zero rather than dividing by zero, so callers cannot count on
    // unit length.
    return length > 0.0f ? v * (1.0f / length) : Vector3d();
}

}  // namespace FILE_LOCAL
}  // namespace

FrameContacts::FrameContacts(ClientFrameVehicle& frame) : mFrame(frame) {}

StringRef FrameContacts::LandingSoundName(int32_t surface) {
    static const std::array<StringRef, 5> names = {
        InternName("BFM_land_grass.wav"), InternName("BFM_land_metal.wav"),
        InternName("BFM_land_concrete.wav"), InternName("BFM_land_water.wav"),
        InternName("BFM_land_dirt.wav")};
    const int32_t family = FILE_LOCAL::Family(surface);
    // The negative family must be caught before the cast to size_t, which would make it a huge
    // index.
    return family < 0 ? StringRef::NullName() : names[static_cast<size_t>(family)];
}

StringRef FrameContacts::FootfallSoundTable(int32_t surface, uint32_t random) {
    static const std::array<std::array<StringRef, 3>, 5> names = {{
        {InternName("BFM_footfall_grass01.wav"), InternName("BFM_footfall_grass02.wav"),
         InternName("BFM_footfall_grass03.wav")},
        {InternName("BFM_footfall_metal01.wav"), InternName("BFM_footfall_metal02.wav"),
         InternName("BFM_footfall_metal03.wav")},
        {InternName("BFM_footfall_concrete01.wav"), InternName("BFM_footfall_concrete02.wav"),
         InternName("BFM_footfall_concrete03.wav")},
        {InternName("BFM_footfall_water01.wav"), InternName("BFM_footfall_water02.wav"),
         InternName("BFM_footfall_water03.wav")},
        {InternName("BFM_footfall_dirt01.wav"), InternName("BFM_footfall_dirt02.wav"),
         InternName("BFM_footfall_dirt03.wav")},
    }};
    const int32_t family = FILE_LOCAL::Family(surface);
    // Surface 7 with random 7 gives family 3 and remainder 1, which is BFM_footfall_water02.wav.
    return family < 0 ? StringRef::NullName() : names[static_cast<size_t>(family)][random % 3u];
}

void FrameContacts::RaisePeakContactImpulse(float value) {
    mPeakContactImpulse = std::max(mPeakContactImpulse, value);
}

void FrameContacts::OnWorldCollision(int32_t flags, bool significant, const Vector3d& impulse,
                                     const Vector3d& normal, const Vector3d& point,
                                     int32_t surface) {
    using namespace FILE_LOCAL;
    const bool right = (flags & ClientFrameVehicle::kContactRight) != 0;
    // The limit is the cosine of 45 degrees, so steeper ground does not count as footing.
    const bool up = normal.z > kUpNormal;
    Vector3d i = impulse;
    std::vector<Vector3d>& footNormals = right ? mRightFootContactNormals : mLeftFootContactNormals;
    if ((flags & ClientFrameVehicle::kContactImpulse) != 0) {
        // The impulse is weighted component by component, not projected: (100, 0, 200) on (0.6, 0,
        // 0.8) becomes (60, 0, 160). Grip and slip contacts keep the raw impulse.
        i = Vector3d(impulse.x * normal.x, impulse.y * normal.y, impulse.z * normal.z);
        (right ? mRightStepNormals : mLeftStepNormals).push_back(normal);
        if (up) {
            mFrame.mFrameBits.Set(right ? ClientFrameVehicle::kRightFootUp
                                        : ClientFrameVehicle::kLeftFootUp);
        }
        footNormals.push_back(normal);
        if (mFrame.IsControlledLocally()) {
            // The first contact after a flight sounds whatever the stride.
            if (mFrame.mFrameBits.Test(ClientFrameVehicle::kShakeOnLanding)) {
                // Both bits change before OnFootImpact is called, so the forced bit already stands
                // for this very contact.
                mFrame.mFrameBits.Clear(ClientFrameVehicle::kShakeOnLanding);
                mFrame.mFrameBits.Set(ClientFrameVehicle::kFootfallForced);
            }
            mFrame.mFootfalls.OnFootImpact(right ? 1 : 0, point, surface);
        }
        if (mFrame.mFrameBits.Test(ClientFrameVehicle::kLandingSoundDue)) {
            // Once per landing, heard or not.
            mFrame.mFrameBits.Clear(ClientFrameVehicle::kLandingSoundDue);
            PlayLandingSound(point, surface);
        }
    } else if ((flags & ClientFrameVehicle::kContactGrip) != 0) {
        // Grip adds no step normal. A contact carrying both flags takes the impulse branch above.
        if (up) {
            mFrame.mFrameBits.Set(right ? ClientFrameVehicle::kRightFootUp
                                        : ClientFrameVehicle::kLeftFootUp);
        }
        footNormals.push_back(normal);
    } else {
        mFrame.mFrameBits.Set(ClientFrameVehicle::kSlipContact);
    }
    // A flying frame driven here lands on an upright foot contact unless thrust is held with
    // charge left: 0.5 in the capacitor prevents touchdown, 0.005 does not. Landing also cancels a
    // pending autorun engage.
    const FrameVehicle* frame = mFrame.GetFrameVehicle();
    if (frame != nullptr && mFrame.IsFlying() && mFrame.IsControlledLocally() &&
        (flags & (ClientFrameVehicle::kContactImpulse | ClientFrameVehicle::kContactGrip)) != 0 &&
        up &&
        !(mFrame.mFrameBits.Test(ClientFrameVehicle::kThrustHeld) &&
          mFrame.mDrive.GetFlightCapacitor() > kThrustReserve)) {
        mFrame.mFrameBits.Set(ClientFrameVehicle::kTouchedDown);
        if (mFrame.mAutorunEngageEvent != nullptr) {
            mFrame.CancelFrameEvent(ClientFrameVehicle::kEventAutorunEngage);
        }
    }
    mFrame.AddCollisionImpulse(i, normal, point, true);
    // Foot impulses are left out of this sum, while AddCollisionImpulse above gets them too.
    if (significant && (flags & ClientFrameVehicle::kContactImpulse) == 0) {
        mFrame.mImpacts.AddWorldImpulse(i);
    }
}

void FrameContacts::PlayLandingSound(const Vector3d& point, int32_t surface) {
    using namespace FILE_LOCAL;
    const float range =
        mFrame.mFrameProperties != nullptr ? mFrame.mFrameProperties->soundLandRange : 60.0f;
    const float volume =
        mFrame.mFrameProperties != nullptr ? mFrame.mFrameProperties->soundLandVolume : 0.9f;
    const Vector3d at = mFrame.GetGameObject()->GetPosition();
    ClientGameObjectManager* objects = mFrame.GetClientManager();
    SoundSystem* sound = objects != nullptr ? objects->GetServices().sound : nullptr;
    const StringRef name = LandingSoundName(surface);
    if (sound != nullptr && !name.IsNull()) {
        // Range is tested from the frame's position, though the sound plays at the contact point.
        // Squares are compared to spare a square root: 59 away with a range of 60 is 3481 against
        // 3600, so it is queued.
        const Vector3d d = sound->GetListenerPosition() - at;
        DeferredCommandQueue* queue = mFrame.Queue();
        if (d.Dot(d) < range * range && queue != nullptr) {
            // A full queue drops it.
            (void)queue->QueueSound(
                SoundRequest(name, 1, point, range, volume,
                             mFrame.IsControlledLocally() ? kLocalLandFlags : kRemoteLandFlags));
        }
    }
    // The splash does not depend on the sound's range or queue. It sits at the frame's x and y on
    // the liquid level, and is counted even when there is no engine to draw it.
    if (surface == 7 && (mFrame.TestClientFlag(kClientVisible) || mFrame.IsControlledLocally())) {
        static const StringRef splash = InternName("frame_splashdown");
        engine3d::Engine3d* engine = mFrame.Engine();
        const Vector3d where(at.x, at.y, mFrame.mFootfalls.GetLiquidLevel());
        const int32_t angles[3] = {0, 0, 0};
        if (engine != nullptr) {
            (void)engine->CreateEffect(splash, &where, angles, E3DHandle(), 0, 1);
        }
        ++mSplashCount;
    }
}

// Tilt is the normal's angle from vertical and slope the direction it leans toward. The heading is
// taken relative to the slope, turned into the tilted plane, then split by sine and cosine into
// two leans. Level ground gives leans of 0 and the wrapped heading, give or take truncation. For
// (0.7071, 0, 0.7071), heading 0 gives about {0, 2048, 0} and heading 4096 about {2048, 0, 4096}.
std::array<int32_t, 3> FrameContacts::SlopeTilt(const Vector3d& normal, int32_t heading) {
    using namespace FILE_LOCAL;
    // The clamp keeps a z rounded slightly past 1 from making acos return NaN.
    const int32_t tilt = Units(std::acos(std::clamp(static_cast<double>(normal.z), -1.0, 1.0)));
    const int32_t slope = Units(std::atan2(normal.y, normal.x)) & 16383;
    const double delta = Radians(heading - slope);
    const double t = Radians(tilt);
    const int32_t k = Units(std::atan2(std::sin(delta), std::cos(delta) * std::cos(t))) & 16383;
    const double kr = Radians(k);
    const double s = std::sin(t);
    const auto asinUnits = [](double x) { return Units(std::asin(std::clamp(x, -1.0, 1.0))); };
    return {asinUnits(std::sin(kr) * s), asinUnits(std::cos(kr) * s), (k + slope) & 16383};
}

bool FrameContacts::AddContactNormal(const Vector3d& normal) {
    // With a contact time of 5000 and a stamp of 4950, the first normal returns true and stores
    // 5000; the next one in that frame returns false.
    const bool fresh = mContactFrameTime != mFrame.mDrive.GetTiltTime();
    if (fresh) {
        mFrame.mDrive.SetTiltTime(mContactFrameTime);
    }
    mFrame.mDrive.SetIdleTime(0.0f);
    mFrame.mDrive.SetHitSpeedFactor(0.0f);
    Vector3d n = normal;
    // A slanted normal becomes a horizontal unit vector: (0.6, 0, 0.8) turns into (1, 0, 0). One
    // pointing straight up becomes zero and is still added, while one pointing almost straight
    // down is kept as it is.
    if (n.z > FILE_LOCAL::kFlattenLimit) {
        n = FILE_LOCAL::Normalized(Vector3d(n.x, n.y, 0.0f));
    }
    mContactNormals.push_back(n);
    return fresh;
}

void FrameContacts::ComputeStepHeight() {
    engine3d::Engine3d* engine = mFrame.Engine();
    const E3DHandle mesh = mFrame.GetMeshSequence(0);
    const VehicleProperties* record =
        mFrame.GetVehicle() != nullptr ? mFrame.GetVehicle()->GetVehicleProperties() : nullptr;
    const FrameVehicle* frame = mFrame.GetFrameVehicle();
    const FrameVehicleProperties* shared = frame != nullptr ? frame->GetFrameProperties() : nullptr;
    // Anything missing leaves the former step height, 0.5 at the start. The null tests must come
    // before HasBone, which needs the engine and the properties.
    if (engine == nullptr || mesh.IsNull() || record == nullptr || shared == nullptr ||
        mFrame.mFrameProperties == nullptr ||
        !engine->HasBone(mesh, mFrame.mFrameProperties->leftFootBoneName)) {
        return;
    }
    Vector3d root;
    Vector3d foot;
    if (!engine->GetSkeletonBonePos(mesh, 0, root) ||
        !engine->GetSkeletonBonePos(
            mesh, engine->GetBoneIndex(mesh, mFrame.mFrameProperties->leftFootBoneName), foot)) {
        return;
    }
    // Bone 0 serves as the root. A reach of 1.5, an incline of 45 degrees and a foot z of 0.1 give
    // 1.5 * 1 + 0.1 = 1.6.
    const float reach = std::hypot(foot.x - root.x, foot.y - root.y);
    mStepHeight =
        reach * std::tan(record->maxInclineAngle * 0.017453292f) + shared->rightFootPosition[2];
}

bool FrameContacts::IsContactWindowOpen() const {
    return mFrame.NowMilliseconds() - mFrame.mDrive.GetTiltTime() <
           ClientFrameVehicle::kContactWindowMs;
}

void FrameContacts::ResetStepNormals() {
    // One vertical normal seeds each list, so readers find an entry before the first impulse
    // contact. The foot contact lists are left alone.
    mRightStepNormals.assign(1, Vector3d(0.0f, 0.0f, 1.0f));
    mLeftStepNormals.assign(1, Vector3d(0.0f, 0.0f, 1.0f));
    mFrame.mFrameBits.Clear(ClientFrameVehicle::kRightFootUp);
    mFrame.mFrameBits.Clear(ClientFrameVehicle::kLeftFootUp);
}
