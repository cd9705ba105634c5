/*
 * Moves avatars between the two pads of a router and keeps the pad's ties to its router and
 * deployer. SetParent records who carries the pad, SetFlag18 registers it with the router, and
 * GetDestination uses those links to find the other pad. Teleport enters the avatar in the
 * arrivals of both pads, and NotifyObjectChanged drops it again once it has moved away or is being
 * deleted. The on-router mark picks the link, so it must be set before flag 18.
 */
#include "knobjects/shared/buildings/pads/TeleportPad.h"

#include <array>

#include "core/BitStream.h"
#include "core/FileLocal.h"
#include "core/math/Matrix.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/properties/GameObjectProperties.h"
#include "knobjects/shared/registry/GameObjectManager.h"
#include "knobjects/shared/registry/GameObjectMessage.h"
#include "knobjects/shared/vehicles/Vehicle.h"
#include "knobjects/shared/vehicles/VehicleProperties.h"
#include "knobjects/shared/vehicles/VehicleTypes.h"

namespace {
namespace FILE_LOCAL {
// SetDeployer subscribes and unsubscribes with this one list, so the two always match.
constexpr std::array<uint32_t, 4> kDeployerCodes = {GameObject_Deleting, Avatar_KeptVisibleChanged,
                                                    GameObject_DeconstructChanged,
                                                    Avatar_CorpseReleased};
}  // namespace FILE_LOCAL
}  // namespace

Vehicle* TeleportPad::GetRouter() const {
    GameObject* linked = GetLinkedObject();
    // The linked object may be of another kind, so it is checked before the cast.
    return linked != nullptr && linked->IsKindOf(Vehicle::kTypeId) ? static_cast<Vehicle*>(linked)
                                                                   : nullptr;
}

TeleportPad* TeleportPad::GetDestination() const {
    const Vehicle* router = GetRouter();
    if (router == nullptr) {
        return nullptr;
    }
    // A pad on the router is link 0 and sends to link 1; a deployed pad the
    // other way round.
    GameObject* link = router->GetTeleportLink(mOnRouter == 1 ? 1 : 0);
    // The link must be a teleport pad other than this one, or the pad could send an avatar to
    // itself.
    return link != nullptr && link != this && link->IsKindOf(kTypeId)
               ? static_cast<TeleportPad*>(link)
               : nullptr;
}

Vector3d TeleportPad::GetPadPoint() const {
    Matrix rotation;
    const std::array<int32_t, 3>& angles = GetOrientation();
    rotation.SetRotationAngles(angles[0], angles[1], angles[2]);
    // The small lift is turned with the pad, so on a tilted pad it points along the pad's own up
    // axis, not the world's.
    return GetPosition() + rotation.RotateVector(Vector3d(0.0f, 0.0f, kPadHeightOffset));
}

void TeleportPad::SetDeployer(GameObject* deployer) {
    // Setting the same deployer again neither repeats the subscriptions nor sends a message.
    if (deployer == mDeployer) {
        return;
    }
    GameObjectManager* manager = GetManager();
    // The old deployer is unsubscribed before the pointer to it is overwritten.
    if (mDeployer != nullptr && manager != nullptr) {
        for (uint32_t code : FILE_LOCAL::kDeployerCodes) {
            manager->RemoveObjectObserver(this, mDeployer, code);
        }
    }
    mDeployer = deployer;
    if (mDeployer != nullptr) {
        if (manager != nullptr) {
            for (uint32_t code : FILE_LOCAL::kDeployerCodes) {
                manager->AddObjectObserver(this, mDeployer, code);
            }
        }
        // Gaining a deployer takes the pad off the router; losing one leaves the mark as it was.
        mOnRouter = 0;
    }
    SendMessage(TeleportPad_DeployerChanged);
}

void TeleportPad::AddArrival(GameObject* object) {
    // An object already in the set is skipped, so its two subscriptions are not made twice.
    if (object == nullptr || mArrivals.count(object) != 0) {
        return;
    }
    mArrivals.insert(object);
    if (GetManager() != nullptr) {
        GetManager()->AddObjectObserver(this, object, GameObject_Deleting);
        GetManager()->AddObjectObserver(this, object, GameObject_VelocityChanged);
    }
}

void TeleportPad::RemoveArrival(GameObject* object, bool unsubscribe) {
    // An object that was not an arrival has nothing to undo, so callers need not check first.
    if (mArrivals.erase(object) == 0) {
        return;
    }
    if (unsubscribe && GetManager() != nullptr) {
        GetManager()->RemoveObjectObserver(this, object, GameObject_Deleting);
        GetManager()->RemoveObjectObserver(this, object, GameObject_VelocityChanged);
    }
}

bool TeleportPad::SetParent(GameObject* parent, uint32_t slot) {
    // Other parents change neither the deployer nor the link, and neither does null: a pad put
    // down by an avatar still knows its deployer.
    if (parent != nullptr && parent->IsKindOf(Avatar::kTypeId)) {
        SetDeployer(parent);
    } else if (parent != nullptr && parent->IsKindOf(Vehicle::kTypeId) &&
               static_cast<Vehicle*>(parent)->GetVehicleType() == kVehicleRouter) {
        SetLinkedObject(parent);
        mOnRouter = 1;
    }
    return GameObject::SetParent(parent, slot);
}

void TeleportPad::SetFlag18(bool on) {
    Vehicle* router = GetRouter();
    if (on && router != nullptr) {
        // The slots mirror GetDestination: a pad on the router registers as link 0 and looks up
        // link 1, a deployed pad the reverse. Turning the flag off leaves the router's links alone
        // here.
        router->SetTeleportLink(this, mOnRouter == 1 ? 0 : 1);
    }
    GameObject::SetFlag18(on);
}

bool TeleportPad::IsDamageable() const {
    return TestFlag(kFlag19) && GetParent() == nullptr;
}

bool TeleportPad::CanBePickedUp() const {
    return !TestFlag(kFlag18) && !TestFlag(kFlag19);
}

int32_t TeleportPad::GetTouchState(const GameObject* other) const {
    if (GameObject::IsTouching(other)) {
        return 1;
    }
    const Vehicle* router = GetRouter();
    if (other == nullptr) {
        if (router != nullptr) {
            // Squared lengths are compared to save a root: with a range of 50, a router 60 units
            // away gives 3600 against 2500, so the result is 2.
            const float range = router->GetTeleportDistance(1);
            const Vector3d offset = router->GetPosition() - GetPosition();
            if (offset.Dot(offset) > range * range) {
                return 2;
            }
        }
        return 0;
    }
    if (other == this) {
        return 0;
    }
    const float distance = (other->GetPosition() - GetPosition()).Length();
    // Any router counts here, not just the linked one, and the reach is taken from that other
    // router.
    if (other->IsKindOf(Vehicle::kTypeId) &&
        static_cast<const Vehicle*>(other)->GetVehicleType() == kVehicleRouter &&
        distance < static_cast<const Vehicle*>(other)->GetTeleportDistance(0)) {
        return 1;
    }
    if (other->IsKindOf(kTypeId) && distance < kPadInterference) {
        return 1;
    }
    return 0;
}

bool TeleportPad::IsTouching(const GameObject* other) const {
    // State 2 counts as well, so a call with null returns true when the linked router is out of
    // range.
    return GetTouchState(other) != 0;
}

bool TeleportPad::Teleport(GameObject* object) {
    // Only a living avatar without a parent may go, and not while it is still among this pad's
    // arrivals.
    if (object == nullptr || object->GetParent() != nullptr || object->IsDestroyed() ||
        !object->IsKindOf(Avatar::kTypeId) || HasArrival(object)) {
        return false;
    }
    TeleportPad* destination = GetDestination();
    if (destination == nullptr || destination->IsDestroyed() || !destination->IsActive() ||
        destination->HasArrival(object)) {
        return false;
    }
    const Vector3d source = GetPadPoint();
    const Vector3d target = destination->GetPadPoint();
    const Vector3d apart = target - source;
    // The distance runs between the raised pad points: 299 units give 89401 and pass, 301 give
    // 90601 and are refused.
    if (apart.Dot(apart) > kMaxTeleportDistanceSquared) {
        return false;
    }
    object->Teleport(static_cast<int32_t>(GetGuid()), target, kTeleportValue);
    // The avatar is stopped before either pad lists it as an arrival.
    object->SetVelocity(Vector3d());
    AddArrival(object);
    SendMessage(TeleportPad_Departure);
    // The destination's entry blocks the trip back until the avatar has stepped away from that
    // pad.
    destination->AddArrival(object);
    destination->SendMessage(TeleportPad_Arrival);
    return true;
}

void TeleportPad::NotifyObjectChanged(GameObjectMessage* message) {
    GameObject::NotifyObjectChanged(message);
    GameObject* subject = message->mSubject;
    // Messages about the pad itself need no more than the base class's handling.
    if (subject == nullptr || subject == this) {
        return;
    }
    switch (message->mCode) {
        case GameObject_DeconstructChanged:
        case Avatar_KeptVisibleChanged:
        case Avatar_CorpseReleased:
            RemoveArrival(subject, false);
            break;
        case GameObject_Deleting:
            RemoveArrival(subject, true);
            // Clearing the deployer keeps the pad from holding a pointer to a deleted object. A
            // pad that is not active is then destroyed too; an active one lives on without a
            // deployer.
            if (subject == mDeployer) {
                SetDeployer(nullptr);
                if (!TestFlag(kFlag19) && GetManager() != nullptr) {
                    GetManager()->DestroyGameObject(this, true);
                }
            }
            break;
        case GameObject_VelocityChanged:
            // While the teleporting flag is set, the avatar's position does not count. After that,
            // an avatar 4 units off gives 16 against 9 and leaves the set, while one 2 units off
            // stays.
            if (HasArrival(subject) && !subject->TestFlag(kFlagTeleporting)) {
                const Vector3d offset = subject->GetPosition() - GetPosition();
                if (offset.Dot(offset) > kArrivalLeaveDistance * kArrivalLeaveDistance) {
                    RemoveArrival(subject, true);
                }
            }
            break;
        default:
            break;
    }
}

void TeleportPad::WriteStateToStream(BitStream& stream, bool detailed) {
    GameObject::WriteStateToStream(stream, detailed);
    // These 19 bits follow the base part; ReadStateFromStream must take them in the same order and
    // widths.
    stream.WriteUInt32(mOnRouter != 0 ? 1u : 0u, 1);
    // Identifier 0 stands for no deployer.
    stream.WriteUInt32(mDeployer != nullptr ? mDeployer->GetGuid() : 0u, 16);
    stream.WriteUInt32(TestFlag(kFlag18) ? 1u : 0u, 1);
    stream.WriteUInt32(TestFlag(kFlag19) ? 1u : 0u, 1);
}

void TeleportPad::ReadStateFromStream(BitStream& stream, bool detailed, bool hasParent) {
    GameObject::ReadStateFromStream(stream, detailed, hasParent);
    // All four values are read before the deployer and flags are applied, so the messages sent
    // below cannot come between reads.
    mOnRouter = stream.ReadUInt32(1);
    const uint16_t deployerGuid = static_cast<uint16_t>(stream.ReadUInt32(16));
    const bool deployed = stream.ReadUInt32(1) != 0;
    const bool active = stream.ReadUInt32(1) != 0;
    SetDeployer(deployerGuid != 0 && GetManager() != nullptr ? GetManager()->GetObject(deployerGuid)
                                                             : nullptr);
    // This comes after the on-router mark and the deployer are settled, because the mark decides
    // which router link the pad takes.
    SetFlag18(deployed);
    // Streams repeating the same state send no message.
    if (TestFlag(kFlag19) != active) {
        AssignFlag(kFlag19, active);
        SendMessage(TeleportPad_ActiveChanged);
    }
}
