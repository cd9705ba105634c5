// The transport's cargo: the bay doors animated from the state the server
// sets in each cargo mount point, their sounds, the link to the vehicle
// carried or being set down, and the cargo riding with the aircraft.
#include <algorithm>
#include <cmath>
#include <string>

#include "core/FileLocal.h"
#include "core/math/Matrix.h"
#include "game_engine/Engine3d.h"
#include "knclient/engine/DeferredCommandQueue.h"
#include "knclient/objects/vehicles/flight/ClientFlightVehicle.h"
#include "knclient/objects/vehicles/mounts/ClientVehicleCargoMountPoint.h"
#include "knclient/physics/Physics_C.h"
#include "knclient/properties/ClientFlightVehicleProperties.h"
#include "knclient/properties/ClientVehicleMountPointProperties.h"
#include "knobjects/shared/registry/GameObject.h"
#include "knobjects/shared/registry/GameObjectManager.h"
#include "knobjects/shared/registry/GameObjectMessageCode.h"
#include "knobjects/shared/vehicles/Vehicle.h"
#include "knobjects/shared/vehicles/VehicleCargoMountPoint.h"

namespace {
namespace FILE_LOCAL {
constexpr uint32_t kSoundMode = 2;
// The states of ClientMountPoint::state. Taking cargo in goes from opening to loading, then
// closing once the vehicle is aboard; setting it down goes from opening to released.
// UpdateCargoBay itself makes just the two steps out of opening, and the other changes are written
// into the record from outside it.
constexpr int32_t kClosed = 0, kOpening = 1, kLoading = 2, kClosing = 3, kClosedOther = 4,
                  kReleased = 5;

bool NamesSound(const SoundEntry& entry) {
    return !entry.name.IsNull() && !entry.name.IsEmpty();
}

// Null when the mount has no properties of the client's kind; UpdateCargoBay then leaves that
// mount alone.
const ClientVehicleCargoMountPointProperties* DoorRecord(const VehicleCargoMountPoint& mount) {
    return dynamic_cast<const ClientVehicleCargoMountPointProperties*>(mount.GetProperties());
}

bool HasDriver(GameObject* object) {
    const auto* vehicle = As<const Vehicle>(object);
    return vehicle != nullptr && vehicle->GetDriver() != nullptr;
}

ClientVehicle* ClientOf(GameObject* object) {
    return As<ClientVehicle>(ClientGameObject::Of(object));
}

// Does nothing for an object that has no client vehicle.
void SetInputLocked(GameObject* object, bool locked) {
    if (ClientVehicle* client = ClientOf(object)) {
        client->GetStateBits().Set(ClientVehicle::kInputLocked, locked);
    }
}
}  // namespace FILE_LOCAL
}  // namespace

// Finds a mount by its own index, which need not equal its place in the list. The pointer leads to
// the mount's live record, so a state written through it is what UpdateCargoBay acts on next.
ClientMountPoint* ClientFlightVehicle::GetCargoMountRecord(int32_t number) const {
    const Vehicle* vehicle = GetVehicle();
    if (vehicle == nullptr) {
        return nullptr;
    }
    for (size_t i = 0; i < vehicle->GetCargoMountSlotCount(); ++i) {
        VehicleCargoMountPoint* mount = vehicle->GetCargoMount(static_cast<int32_t>(i));
        ClientVehicleCargoMountPoint* client = ClientVehicleCargoMountPoint::Of(mount);
        if (client != nullptr && mount->GetIndex() == number) {
            return &client->GetSessionRecord();
        }
    }
    return nullptr;
}

ClientMountPoint* ClientFlightVehicle::FindCargoMountRecordOf(const GameObject& occupant) const {
    const Vehicle* vehicle = GetVehicle();
    if (vehicle == nullptr) {
        return nullptr;
    }
    for (size_t i = 0; i < vehicle->GetCargoMountSlotCount(); ++i) {
        VehicleCargoMountPoint* mount = vehicle->GetCargoMount(static_cast<int32_t>(i));
        ClientVehicleCargoMountPoint* client = ClientVehicleCargoMountPoint::Of(mount);
        // Either the client record or the shared mount may name the occupant, so a mount where
        // just one of them does is found too.
        if (client != nullptr &&
            (client->GetSessionRecord().occupant == &occupant || mount->mCargo == &occupant)) {
            return &client->GetSessionRecord();
        }
    }
    return nullptr;
}

// Runs one state machine per cargo mount. Each pass works on local copies of the angle and the
// next state, moves the door, handles the linked vehicle, then writes the record back and queues a
// sound if one was chosen.
void ClientFlightVehicle::UpdateCargoBay(float dt) {
    using namespace FILE_LOCAL;
    const Vehicle* vehicle = GetVehicle();
    if (vehicle == nullptr) {
        return;
    }
    for (size_t i = 0; i < vehicle->GetCargoMountSlotCount(); ++i) {
        VehicleCargoMountPoint* mount = vehicle->GetCargoMount(static_cast<int32_t>(i));
        ClientVehicleCargoMountPoint* client = ClientVehicleCargoMountPoint::Of(mount);
        const ClientVehicleCargoMountPointProperties* door =
            mount != nullptr ? DoorRecord(*mount) : nullptr;
        if (client == nullptr || door == nullptr) {
            continue;
        }
        ClientMountPoint& record = client->GetSessionRecord();
        const int32_t state = record.state;
        // True on the first pass in a state, and again until a pass is stored. Sounds and the
        // dropping of links hang on it so they don't repeat each frame.
        const bool entering = state != record.previousState;
        int32_t angle = record.angle;
        int32_t next = state;
        // Set to false while a linked vehicle has no driver. The record then stays untouched,
        // previous state included, and the case is tried again on the next pass.
        bool store = true;
        const SoundEntry* sound = nullptr;
        const auto close = [&] {
            // Doors close towards startAngle, the larger value, and open towards endAngle, the
            // smaller. With a rate of 10000, a dt of 0.016 and a start of 0, a door at -9000 moves
            // by 160 to -8840, and the last step stops exactly at 0.
            const int32_t step =
                static_cast<int32_t>(std::lround(static_cast<float>(door->closeRate) * dt));
            angle = angle < door->startAngle ? std::min(door->startAngle, angle + step)
                                             : door->startAngle;
        };
        // True once the door is fully open.
        const auto open = [&] {
            const int32_t step =
                static_cast<int32_t>(std::lround(static_cast<float>(door->openRate) * dt));
            if (angle > door->endAngle) {
                angle -= step;
            }
            // Also true at once for a door already open, so a bay that starts open doesn't wait.
            // An overshoot is set back to endAngle.
            if (angle <= door->endAngle) {
                angle = door->endAngle;
                return true;
            }
            return false;
        };
        switch (state) {
            case kClosed:
                if (entering) {
                    sound =
                        mProperties != nullptr ? &mProperties->GetCargoBayCloseSound() : nullptr;
                    // The released vehicle is dealt with first: SetReleasedCargo restores its
                    // collisions and may move it, and it needs mCargoReleased for that.
                    // SetCargoVehicle would clear the pointer without doing either.
                    if (mCargoReleased != nullptr) {
                        SetReleasedCargo(nullptr);
                    }
                    if (mCargoVehicle != nullptr) {
                        SetCargoVehicle(nullptr);
                    }
                }
                // Called on each pass in this state, so the door goes on moving after the links
                // are gone.
                close();
                break;
            // One state serves both directions: mCargoVehicle set means a vehicle is to come in,
            // mCargoReleased that one is to go out. With neither, the door opens and the state
            // stays.
            case kOpening: {
                if (entering) {
                    sound = mProperties != nullptr ? &mProperties->GetCargoBayOpenSound() : nullptr;
                }
                const bool full = open();
                if (mCargoVehicle != nullptr) {
                    // The incoming vehicle can't be steered until the door is fully open and
                    // loading begins.
                    SetInputLocked(mCargoVehicle, true);
                    if (full) {
                        next = kLoading;
                    }
                } else if (mCargoReleased != nullptr) {
                    if (full) {
                        // The outgoing vehicle gets its controls back only now, so it can't drive
                        // through a door still moving.
                        SetInputLocked(mCargoReleased, false);
                        next = kReleased;
                    }
                    Physics_C* own = GetPhysics();
                    ClientVehicle* other = ClientOf(mCargoReleased);
                    if (own != nullptr && other != nullptr && other->GetPhysics() != nullptr) {
                        // The two hulls overlap while the vehicle leaves, so they must not push
                        // each other apart. SetReleasedCargo(nullptr) turns the collisions on
                        // again.
                        own->DisableCollisionsWith(other->GetPhysics());
                    }
                }
                break;
            }
            case kLoading:
                // The driver gets his controls for the way in, with collisions against the carrier
                // off so that the hull doesn't stop him.
                if (mCargoVehicle != nullptr && HasDriver(mCargoVehicle)) {
                    SetInputLocked(mCargoVehicle, false);
                    Physics_C* own = GetPhysics();
                    ClientVehicle* other = ClientOf(mCargoVehicle);
                    if (own != nullptr && other != nullptr && other->GetPhysics() != nullptr) {
                        own->DisableCollisionsWith(other->GetPhysics());
                    }
                } else if (mCargoVehicle != nullptr) {
                    store = false;
                }
                break;
            case kClosing:
                if (entering) {
                    sound =
                        mProperties != nullptr ? &mProperties->GetCargoBayCloseSound() : nullptr;
                }
                // While this state lasts and the carrier flies, UpdateCarriedObjects holds the
                // cargo in place.
                close();
                break;
            // Plays the closing sound but leaves the door's angle alone.
            case kClosedOther:
                if (entering) {
                    sound =
                        mProperties != nullptr ? &mProperties->GetCargoBayCloseSound() : nullptr;
                }
                break;
            case kReleased:
                if (mCargoReleased != nullptr && HasDriver(mCargoReleased)) {
                    Physics_C* own = GetPhysics();
                    ClientVehicle* other = ClientOf(mCargoReleased);
                    if (own != nullptr && other != nullptr && other->GetPhysics() != nullptr) {
                        own->DisableCollisionsWith(other->GetPhysics());
                    }
                } else if (mCargoReleased != nullptr) {
                    store = false;
                }
                break;
            default:
                break;
        }
        if (store) {
            record.angle = angle;
            client->SetDoorAngle(angle);
            // The state just handled is stored as the previous one, not the next state. When
            // opening ends in loading the record holds 1 and 2, so the following pass sees a
            // change.
            record.previousState = state;
            record.state = next;
        }
        DeferredCommandQueue* queue = Queue();
        if (sound != nullptr && NamesSound(*sound) && queue != nullptr) {
            // The sound comes from the aircraft's position unless the door's bone can be found,
            // which then gives the place.
            Vector3d at = GetGameObject()->GetPosition();
            const int32_t bone = BoneOf(door->rotateBone);
            if (bone >= 0 && Engine() != nullptr) {
                (void)Engine()->GetBonePos(GetMeshSequence(0), bone, at);
            }
            // A full queue drops the sound.
            (void)queue->QueueSound(
                SoundRequest(sound->name, 1, at, sound->second, sound->first, kSoundMode));
        }
    }
}

// Ends the tie to the present cargo but leaves both pointers as they are. It must therefore run
// before they are overwritten; the setters below do it in that order. The two are never set
// together by them, so one look is enough.
void ClientFlightVehicle::UnlinkCargo() {
    GameObject* present = mCargoVehicle != nullptr ? mCargoVehicle : mCargoReleased;
    if (present == nullptr) {
        return;
    }
    if (auto* vehicle = As<Vehicle>(present)) {
        vehicle->SetCarriedObject(nullptr);
    }
    FILE_LOCAL::SetInputLocked(present, false);
    if (GameObjectManager* objects = GetGameObject()->GetManager()) {
        // The same two messages that LinkCargo subscribes to; a message added there must be
        // removed here as well.
        objects->RemoveObjectObserver(this, present, GameObject_Deleting);
        objects->RemoveObjectObserver(this, present, GameObject_Destroyed);
    }
}

// The counterpart of UnlinkCargo, called after the pointers have changed. Null means the bay is
// empty: the fixed body is taken down and the carrying flag cleared.
void ClientFlightVehicle::LinkCargo(GameObject* vehicle) {
    if (vehicle == nullptr) {
        DestroyDeployedPhysics();
        mFlightFlags.Clear(kCarryingCargo);
        return;
    }
    if (auto* shared = As<Vehicle>(vehicle)) {
        shared->SetCarriedObject(GetGameObject());
    }
    // Plain pointers to the cargo are kept, so its deletion or destruction has to be reported to
    // this object.
    if (GameObjectManager* objects = GetGameObject()->GetManager()) {
        objects->AddObjectObserver(this, vehicle, GameObject_Deleting);
        objects->AddObjectObserver(this, vehicle, GameObject_Destroyed);
    }
    // The hull's fixed body: the cargo rests on it and the physics keeps
    // every other body out of it (a carrier's fixed parts touch only what
    // it carries).
    CreateDeployedPhysics();
    mFlightFlags.Set(kCarryingCargo);
}

bool ClientFlightVehicle::Carries(PhysicsOwner* object) {
    if (object == nullptr) {
        return false;
    }
    for (GameObject* cargo : {mCargoVehicle, mCargoReleased}) {
        // The cast brings the client object to the same base type as the argument, so that the two
        // addresses can be compared.
        if (cargo != nullptr && static_cast<PhysicsOwner*>(ClientGameObject::Of(cargo)) == object) {
            return true;
        }
    }
    return false;
}

void ClientFlightVehicle::UpdateCargoPhysics() {
    // Moved under the name the parts were made from, so every part finds
    // its own primitive.
    MoveDeployedPhysics();
}

// Makes `vehicle` the cargo coming in or carried, and gives up any released one. Null empties the
// bay.
void ClientFlightVehicle::SetCargoVehicle(GameObject* vehicle) {
    UnlinkCargo();
    mCargoVehicle = vehicle;
    mCargoReleased = nullptr;
    ClientVehicle* other = FILE_LOCAL::ClientOf(vehicle);
    if (Physics_C* own = GetPhysics();
        own != nullptr && other != nullptr && other->GetPhysics() != nullptr) {
        own->DisableCollisionsWith(other->GetPhysics());
    }
    LinkCargo(vehicle);
    if (other != nullptr) {
        // Its own drive is stopped, so it doesn't keep pushing while it is being carried.
        other->SetSpeedFraction(0.0f);
        other->SetThrottle(0.0f);
    }
}

// Makes `vehicle` the cargo being set down. Null ends a setting down: collisions come back and the
// vehicle may be put at its cargo place. That part needs the old pointer, so it comes before the
// unlinking and the assignment.
void ClientFlightVehicle::SetReleasedCargo(GameObject* vehicle) {
    if (vehicle == nullptr && mCargoReleased != nullptr) {
        ClientVehicle* other = FILE_LOCAL::ClientOf(mCargoReleased);
        Physics_C* own = GetPhysics();
        Physics_C* theirs = other != nullptr ? other->GetPhysics() : nullptr;
        if (own != nullptr && theirs != nullptr) {
            // Undoes the DisableCollisionsWith calls made while the vehicle was aboard or leaving.
            own->EnableCollisionsWith(theirs);
        }
        // A vehicle driven on another client is put at the cargo place it
        // leaves from; one driven here goes on from where it is.
        const Vehicle* carrier = GetVehicle();
        const Behavior* behavior = other != nullptr ? other->GetBehavior() : nullptr;
        // A vehicle without a behavior counts as driven elsewhere and is moved too.
        if (theirs != nullptr && carrier != nullptr &&
            (behavior == nullptr || !behavior->IsLocal())) {
            float distance = 0.0f;
            Vector3d place;
            if (carrier->FindNearestCargoMountZone(mCargoReleased->GetPosition(), false, distance,
                                                   &place, true) != nullptr) {
                theirs->WarpToPosition(place, false);
            }
        }
    }
    UnlinkCargo();
    mCargoReleased = vehicle;
    mCargoVehicle = nullptr;
    LinkCargo(vehicle);
}

// Empties the bay whatever state it is in: first the records, then the links.
void ClientFlightVehicle::ResetCargo() {
    if (const Vehicle* vehicle = GetVehicle()) {
        for (size_t i = 0; i < vehicle->GetCargoMountSlotCount(); ++i) {
            VehicleCargoMountPoint* mount = vehicle->GetCargoMount(static_cast<int32_t>(i));
            if (ClientVehicleCargoMountPoint* client = ClientVehicleCargoMountPoint::Of(mount)) {
                ClientMountPoint& record = client->GetSessionRecord();
                record.occupant = nullptr;
                // Keeping the old state makes the next UpdateCargoBay treat closed as newly
                // entered, so the doors shut with their sound. A bay already closed shows no
                // change.
                record.previousState = record.state;
                record.state = 0;
            }
        }
    }
    // Has to come first, because SetCargoVehicle clears mCargoReleased without restoring the
    // collisions of the vehicle being set down.
    SetReleasedCargo(nullptr);
    SetCargoVehicle(nullptr);
}

// Places the cargo anew from the carrier's position and orientation, so no error builds up over a
// flight. It does nothing unless the carrier is in a flying state.
void ClientFlightVehicle::UpdateCarriedObjects() {
    const Vehicle* vehicle = GetVehicle();
    if (vehicle == nullptr || !CanFly() || !IsFlyingStatus(GetFlightStateCode())) {
        return;
    }
    const GameObject& shared = *GetGameObject();
    const std::array<int32_t, 3>& angles = shared.GetOrientation();
    Matrix turn;
    turn.SetRotation(angles[0], angles[1], angles[2]);
    for (size_t i = 0; i < vehicle->GetCargoMountSlotCount(); ++i) {
        VehicleCargoMountPoint* mount = vehicle->GetCargoMount(static_cast<int32_t>(i));
        ClientVehicleCargoMountPoint* client = ClientVehicleCargoMountPoint::Of(mount);
        if (client == nullptr) {
            continue;
        }
        ClientMountPoint& record = client->GetSessionRecord();
        // The shared mount's cargo goes before the client record's occupant, which serves when the
        // shared one is empty.
        GameObject* cargo = mount->mCargo != nullptr ? mount->mCargo : record.occupant;
        // Cargo being loaded or released must move by itself, so only the closing state holds it.
        if (cargo == nullptr || record.state != FILE_LOCAL::kClosing) {
            continue;
        }
        const float* offset =
            mount->GetProperties() != nullptr ? mount->GetProperties()->stopPointOffset : nullptr;
        // The offset is in the carrier's own axes and is turned with it. For an unturned carrier
        // at (100, 200, 50), an offset of (0, 0, -5) puts the cargo at (100, 200, 45); without an
        // offset it sits at the carrier's position.
        const Vector3d local =
            offset != nullptr ? Vector3d(offset[0], offset[1], offset[2]) : Vector3d();
        cargo->SetPosition(shared.GetPosition() + turn.RotateVector(local));
        cargo->SetOrientation(angles[0], angles[1], angles[2]);
    }
}

// The carrier's present position and orientation go into the test, so the answer holds for this
// moment only. Without properties no point is inside.
bool ClientFlightVehicle::IsPointInCargoBox(const Vector3d& point) const {
    const GameObject& shared = *GetGameObject();
    return mProperties != nullptr &&
           mProperties->IsPointInCargoBox(point, shared.GetPosition(), shared.GetOrientation());
}
