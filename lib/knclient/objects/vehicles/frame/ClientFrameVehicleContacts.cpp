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

constexpr float kStrafing = 0.01f;
constexpr float kStanding = 0.01f;
constexpr float kSoftness = 0.05f;
constexpr float kSlideSlip = 10.0f;

}  // namespace FILE_LOCAL
}  // namespace

int32_t ClientFrameVehicle::GetContactSurface(const Vector3d& point) const {
    if (mFootfalls.mFeetInLiquid != 0) {
        return mFrameBits.Test(kLiquidIsLava) ? 2 : 7;
    }
    // The terrain's own kinds, as the ground vehicles' surfaces read them.
    return SurfaceFactory::Instance().GetGroundClass(point);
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
    const int32_t surface = material != nullptr && mFootfalls.mFeetInLiquid == 0
                                ? GetSurfaceType(material)
                                : GetContactSurface(position);
    mContacts.OnWorldCollision(partCode, firstOfGroup, impulse, normal, position, surface);
    // The step's first material is the vehicle's contact surface (what the
    // terrain checks read).
    GetSurfaces().NoteContactMaterial(material);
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
    if (std::fabs(mDrive.mStrafeDirection) > kStrafing) {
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
        if ((mDrive.mFootContact & foot) != 0) {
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
