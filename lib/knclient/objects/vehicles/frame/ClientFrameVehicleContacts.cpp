// What the physics tells the frame of its contacts: each foot's contact
// normals for the steps and the pinch test, the touchdown of a flying frame,
// the landing sound and splash, and the friction that lets a planted foot
// grip and a moving one slide.  Also the frame's two sound tables.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

#include "core/FileLocal.h"
#include "game_engine/Engine3d.h"
#include "knclient/engine/DeferredCommandQueue.h"
#include "knclient/engine/SurfaceFactory.h"
#include "knclient/game/objects/ClientGameObjectManager.h"
#include "knclient/objects/vehicles/frame/ClientFrameVehicle.h"
#include "knclient/physics/Physics_C.h"
#include "knclient/properties/ClientFrameVehicleProperties.h"
#include "knclient/sound/SoundRequest.h"
#include "knclient/sound/SoundSystem.h"
#include "knobjects/shared/registry/GameObject.h"
#include "knobjects/shared/registry/ObjectClassId.h"
#include "knobjects/shared/vehicles/FrameVehicle.h"

namespace {
namespace FILE_LOCAL {

constexpr float kUpNormal = 0.7071f;
constexpr float kStrafing = 0.01f;
constexpr float kStanding = 0.01f;
constexpr float kThrustReserve = 0.01f;
constexpr float kSoftness = 0.05f;
constexpr float kSlideSlip = 10.0f;
constexpr uint32_t kLocalLandFlags = 12;
constexpr uint32_t kRemoteLandFlags = 66;
constexpr int32_t kClientVisible = 4;

// The sample family of a surface type: 0 grass, 1 metal, 2 concrete, 3
// water, 4 dirt; -1 for no contact.
int32_t Family(int32_t surface) {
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

StringRef ClientFrameVehicle::LandingSoundName(int32_t surface) {
    static const std::array<StringRef, 5> names = {
        InternName("BFM_land_grass.wav"), InternName("BFM_land_metal.wav"),
        InternName("BFM_land_concrete.wav"), InternName("BFM_land_water.wav"),
        InternName("BFM_land_dirt.wav")};
    const int32_t family = FILE_LOCAL::Family(surface);
    return family < 0 ? StringRef::NullName() : names[static_cast<size_t>(family)];
}

StringRef ClientFrameVehicle::FootfallSoundTable(int32_t surface, uint32_t random) {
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
    return family < 0 ? StringRef::NullName() : names[static_cast<size_t>(family)][random % 3u];
}

int32_t ClientFrameVehicle::GetContactSurface(const Vector3d& point) const {
    if (mFeetInLiquid != 0) {
        return mFrameBits.Test(kLiquidIsLava) ? 2 : 7;
    }
    // The terrain's own kinds, as the ground vehicles' surfaces read them.
    return SurfaceFactory::Instance().GetGroundClass(point);
}

void ClientFrameVehicle::RaisePeakContactImpulse(float value) {
    mPeakContactImpulse = std::max(mPeakContactImpulse, value);
}

void ClientFrameVehicle::OnWorldContact(StringRef cookie, int32_t partCode, bool firstOfGroup,
                                        const Vector3d& velocity1, const Vector3d& velocity2,
                                        const Vector3d& normal, const Vector3d& position,
                                        int32_t user) {
    ClientGameObject::OnWorldContact(cookie, partCode, firstOfGroup, velocity1, velocity2, normal,
                                     position, user);
    // The kit reports no impulse: the body's momentum against the world
    // stands for it.
    Physics_C* physics = GetPhysics();
    const float mass = physics != nullptr ? physics->GetMass() : 1.0f;
    const Vector3d impulse = (velocity1 - velocity2) * mass;
    // The ground's material names the surface the foot stands on (a roof
    // sounds as concrete, a walkway as metal); a foot in a liquid stands in
    // the liquid, and a contact without a material keeps the ground's kind
    // under the point.
    const engine3d::Material* material =
        physics != nullptr ? physics->GetTerrainMaterial(user) : nullptr;
    const int32_t surface = material != nullptr && mFeetInLiquid == 0 ? GetSurfaceType(material)
                                                                      : GetContactSurface(position);
    OnWorldCollision(partCode, firstOfGroup, impulse, normal, position, surface);
    // The step's first material is the vehicle's contact surface (what the
    // terrain checks read).
    GetSurfaces().NoteContactMaterial(material);
}

void ClientFrameVehicle::OnWorldCollision(int32_t flags, bool significant, const Vector3d& impulse,
                                          const Vector3d& normal, const Vector3d& point,
                                          int32_t surface) {
    using namespace FILE_LOCAL;
    const bool right = (flags & kContactRight) != 0;
    const bool up = normal.z > kUpNormal;
    Vector3d i = impulse;
    std::vector<Vector3d>& footNormals = right ? mRightFootContactNormals : mLeftFootContactNormals;
    if ((flags & kContactImpulse) != 0) {
        i = Vector3d(impulse.x * normal.x, impulse.y * normal.y, impulse.z * normal.z);
        (right ? mRightStepNormals : mLeftStepNormals).push_back(normal);
        if (up) {
            mFrameBits.Set(right ? kRightFootUp : kLeftFootUp);
        }
        footNormals.push_back(normal);
        if (IsControlledLocally()) {
            // The first contact after a flight sounds whatever the stride.
            if (mFrameBits.Test(kShakeOnLanding)) {
                mFrameBits.Clear(kShakeOnLanding);
                mFrameBits.Set(kFootfallForced);
            }
            OnFootImpact(right ? 1 : 0, point, surface);
        }
        if (mFrameBits.Test(kLandingSoundDue)) {
            // Once per landing, heard or not.
            mFrameBits.Clear(kLandingSoundDue);
            PlayLandingSound(point, surface);
        }
    } else if ((flags & kContactGrip) != 0) {
        if (up) {
            mFrameBits.Set(right ? kRightFootUp : kLeftFootUp);
        }
        footNormals.push_back(normal);
    } else {
        mFrameBits.Set(kSlipContact);
    }
    const FrameVehicle* frame = GetFrameVehicle();
    if (frame != nullptr && IsFlying() && IsControlledLocally() &&
        (flags & (kContactImpulse | kContactGrip)) != 0 && up &&
        !(mFrameBits.Test(kThrustHeld) && mFlightCapacitor > kThrustReserve)) {
        mFrameBits.Set(kTouchedDown);
        if (mAutorunEngageEvent != nullptr) {
            CancelFrameEvent(kEventAutorunEngage);
        }
    }
    AddCollisionImpulse(i, normal, point, true);
    if (significant && (flags & kContactImpulse) == 0) {
        mImpacts.AddWorldImpulse(i);
    }
}

void ClientFrameVehicle::OnAvatarContact(const Vector3d& impulse, const Vector3d& point,
                                         ClientGameObject& other) {
    (void)point;
    if ((mAuxFlags & kAuxCollisionArmed) == 0 || !IsControlledLocally()) {
        return;
    }
    mImpacts.RecordAvatarContact(impulse, other);
}

void ClientFrameVehicle::ApplyCollisionKick(const Vector3d& velocity, const Vector3d& position) {
    if (IsFlying() || mFrameBits.Test(kAirborneLong)) {
        ClientVehicle::ApplyCollisionKick(velocity, position);
    }
}

void ClientFrameVehicle::OnObjectContact(PhysicsOwner* other, bool firstOfGroup,
                                         const Vector3d& velocity, const Vector3d& normal,
                                         const Vector3d& position, int32_t ownMaterial,
                                         int32_t otherMaterial, StringRef ownCookie,
                                         StringRef otherCookie, int32_t ownAggregate,
                                         int32_t otherAggregate) {
    if (!IsControlledLocally()) {
        ClientGameObject::OnObjectContact(other, firstOfGroup, velocity, normal, position,
                                          ownMaterial, otherMaterial, ownCookie, otherCookie,
                                          ownAggregate, otherAggregate);
        return;
    }
    const char* part = otherCookie.c_str();
    const bool dirt = part != nullptr && std::strstr(part, "dirt") != nullptr;
    const bool ignored =
        mFrameProperties != nullptr && mFrameProperties->IsIgnoredPhysicsCookie(ownCookie);
    mTracksContact = !dirt && !ignored;
    ClientVehicle::OnObjectContact(other, firstOfGroup, velocity, normal, position, ownMaterial,
                                   otherMaterial, ownCookie, otherCookie, ownAggregate,
                                   otherAggregate);
    mTracksContact = true;
}

bool ClientFrameVehicle::TracksTouchedVehicle(bool driverSeat) const {
    return driverSeat && mTracksContact;
}

void ClientFrameVehicle::OnTouchedVehicle(const GameObject& touched) {
    if (touched.IsKindOf(ObjectClassId::FrameVehicle)) {
        mFrameBits.Set(kCollisionSlowed);
    }
}

void ClientFrameVehicle::PlayLandingSound(const Vector3d& point, int32_t surface) {
    using namespace FILE_LOCAL;
    const float range = mFrameProperties != nullptr ? mFrameProperties->soundLandRange : 60.0f;
    const float volume = mFrameProperties != nullptr ? mFrameProperties->soundLandVolume : 0.9f;
    const Vector3d at = GetGameObject()->GetPosition();
    ClientGameObjectManager* objects = GetClientManager();
    SoundSystem* sound = objects != nullptr ? objects->GetServices().sound : nullptr;
    const StringRef name = LandingSoundName(surface);
    if (sound != nullptr && !name.IsNull()) {
        const Vector3d d = sound->GetListenerPosition() - at;
        DeferredCommandQueue* queue = Queue();
        if (d.Dot(d) < range * range && queue != nullptr) {
            // A full queue drops it.
            (void)queue->QueueSound(
                SoundRequest(name, 1, point, range, volume,
                             IsControlledLocally() ? kLocalLandFlags : kRemoteLandFlags));
        }
    }
    if (surface == 7 && (TestClientFlag(kClientVisible) || IsControlledLocally())) {
        static const StringRef splash = InternName("frame_splashdown");
        engine3d::Engine3d* engine = Engine();
        const Vector3d where(at.x, at.y, mLiquidLevel);
        const int32_t angles[3] = {0, 0, 0};
        if (engine != nullptr) {
            (void)engine->CreateEffect(splash, &where, angles, E3DHandle(), 0, 1);
        }
        ++mSplashCount;
    }
}

bool ClientFrameVehicle::GetGroundContactParams(StringRef cookie, int32_t partCode,
                                                const Vector3d& normal, GroundContact& params) {
    (void)cookie;
    return GetContactFriction(partCode, normal, params);
}

bool ClientFrameVehicle::FilterPhysicsContact(const Vector3d& point, int32_t kind, float value) {
    // A frame driven here under imposed throttle keeps contacts of kind 14.
    if (kind == 14 && mStateBits.Test(kThrottleForced) && IsControlledLocally()) {
        return false;
    }
    return ClientVehicle::FilterPhysicsContact(point, kind, value);
}

bool ClientFrameVehicle::GetContactFriction(int32_t flags, const Vector3d& normal,
                                            GroundContact& p) {
    (void)normal;
    using namespace FILE_LOCAL;
    if (GetGameObject()->IsDestroyed() || (flags & (kContactImpulse | kContactGrip)) == 0) {
        return false;
    }
    if (std::fabs(mStrafeDirection) > kStrafing) {
        p.friction = 0.0f;
        p.friction2 = 0.0f;
        p.slip = 1.0f;
        p.slip2 = 1.0f;
        return true;
    }
    const bool near = mFrameBits.Test(kNearOrLocal);
    const bool slipping = mFrameBits.Test(kSlipContact);
    if ((flags & kContactImpulse) != 0) {
        if (std::fabs(mCruiseSpeed) <= kStanding && std::fabs(GetTurnValue()) <= kStanding) {
            p.softness = kSoftness;
            return true;
        }
        const uint32_t foot = (flags & kContactRight) != 0 ? 2u : 1u;
        if ((mFootContact & foot) != 0) {
            // A planted foot holds without friction: the step's force moves it.
            if (near && slipping) {
                p.slip = kSlideSlip;
                p.slip2 = kSlideSlip;
            }
            p.friction = 0.0f;
            p.friction2 = 0.0f;
            if (near) {
                p.softness = kSoftness;
            }
            return true;
        }
        if (near) {
            if (slipping) {
                p.friction = 0.0f;
                p.friction2 = 0.0f;
                p.slip = kSlideSlip;
                p.slip2 = kSlideSlip;
            } else {
                p.friction *= 3.0f;
                p.friction2 = p.friction;
            }
        } else {
            p.friction *= 0.5f;
            p.friction2 *= 0.5f;
        }
        return true;
    }
    if (IsControlledLocally()) {
        return false;
    }
    const FrameVehicle* frame = GetFrameVehicle();
    if (frame != nullptr && frame->GetDriver() != nullptr && !IsCrouched()) {
        p.friction = 0.0f;
        p.friction2 = 0.0f;
    } else {
        p.friction *= 2.0f;
        p.friction2 = p.friction;
        p.slip = 0.0f;
        p.slip2 = 0.0f;
    }
    return true;
}
