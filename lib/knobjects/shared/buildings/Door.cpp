/*
 * Runs a door from creation to the answer whether it opens for an object. PostCreate reads the
 * sizes and then waits for the map, because ResolvePortal searches for neighbouring objects and
 * asks the engine for locations. The lock and protected location found there are what CanOpenFor
 * works from; a door that found no lock opens for everyone. The open state itself changes in
 * SetOpen, which both events and the received state go through.
 */
#include "knobjects/shared/buildings/Door.h"

#include <cmath>
#include <map>

#include "core/BitStream.h"
#include "core/FileLocal.h"
#include "core/diagnostics/Log.h"
#include "core/math/Matrix.h"
#include "knobjects/shared/buildings/Building.h"
#include "knobjects/shared/buildings/DoorLock.h"
#include "knobjects/shared/properties/GameObjectProperties.h"
#include "knobjects/shared/properties/Properties.h"
#include "knobjects/shared/registry/GameObjectManager.h"
#include "knobjects/shared/registry/GameObjectMessage.h"
#include "knobjects/shared/registry/MyThunk.h"

namespace {
namespace FILE_LOCAL {
// A raw key of the door's record as a decimal number; false when absent or
// not a number.
bool ReadDoorNumber(const GameObject& door, const char* key, float& value) {
    // The value is left alone when the key is missing, so the caller's default stands.
    StringRef text;
    if (!door.LookupProperty(InternName(key), text) || text.c_str() == nullptr) {
        return false;
    }
    return Properties::ParseFloat(text.c_str(), value);
}
}  // namespace FILE_LOCAL
}  // namespace

// The cast holds because ResolvePortal alone fills mLock, from a search for DoorLock::kTypeId.
DoorLock* Door::GetLock() const {
    return static_cast<DoorLock*>(mLock.Get());
}

bool Door::PostCreate() {
    if (!MapObject::PostCreate()) {
        return false;
    }
    // One variable serves all the reads, as it is used only after a successful one. A key that
    // fails to read keeps the default from the header, such as an open radius of 5.
    float value = 0.0f;
    if (FILE_LOCAL::ReadDoorNumber(*this, "player_open_door_height", value)) {
        mOpenHeight = std::fabs(value);
    }
    if (FILE_LOCAL::ReadDoorNumber(*this, "player_open_door_radius", value)) {
        mOpenRadius = std::fabs(value);
    }
    if (FILE_LOCAL::ReadDoorNumber(*this, "vehicledeconstructiontime", value)) {
        mVehicleDeconstructionTime = std::fabs(value);
    }
    if (FILE_LOCAL::ReadDoorNumber(*this, "door_width", value)) {
        mWidth = value;
    }
    if (FILE_LOCAL::ReadDoorNumber(*this, "door_height", value)) {
        mHeight = value;
    }
    WatchMapLoaded();
    return true;
}

// Turns the door's third angle by the given amount and samples the location one unit along the
// first row of that rotation. Opposite turns therefore sample the two opposite sides of the door.
uint32_t Door::ProbeLocation(int32_t quarterTurn) const {
    const std::array<int32_t, 3>& angles = GetOrientation();
    Matrix rotation;
    rotation.SetRotationAngles(angles[0], angles[1], angles[2] + quarterTurn);
    const Vector3d across = rotation.GetRow(0);
    return GetLocationIdAt(GetPosition() + across);
}

void Door::ResolvePortal() {
    GameObjectManager* manager = GetManager();
    if (manager == nullptr) {
        return;
    }
    // The map is keyed by distance, so its first entry is the nearest lock; farther ones are not
    // tried.
    std::map<float, GameObject*> locks;
    manager->FindObjectsByDistance(GetPosition(), DoorLock::kTypeId, kLockRadius, locks, true,
                                   true);
    if (locks.empty()) {
        return;
    }
    // The search is repeated from the lock so that one lock serves one door. With a lock 2 units
    // from door B and 6 from door A, A finds the lock too, but its nearest door is B, so A stays
    // without one.
    GameObject* lock = locks.begin()->second;
    std::map<float, GameObject*> doors;
    manager->FindObjectsByDistance(lock->GetPosition(), kTypeId, kLockRadius, doors, true, true);
    if (doors.empty() || doors.begin()->second != this) {
        return;
    }
    mLock.Set(lock);
    mLockLocationId = GetLocationIdAt(lock->GetPosition());
    // The protected side is the one the lock is not on: if the first probe lands in the lock's own
    // location, the opposite side is taken.
    mProtectedLocationId = ProbeLocation(4096);
    if (mProtectedLocationId == mLockLocationId) {
        mProtectedLocationId = ProbeLocation(-4096);
    }
    if (mProtectedLocationId == mLockLocationId) {
        klog::Error("Door", "NotifyObjectChanged( Game_MapLoaded )", "%s",
                    "Failed to resolve a valid protected portal ID!");
    }
}

// The tests run from cheap to specific and the first that holds opens the door. A null object
// passes only a door without a lock.
bool Door::CanOpenFor(GameObject* object) const {
    const DoorLock* lock = GetLock();
    if (lock == nullptr) {
        return true;
    }
    if (object == nullptr) {
        return false;
    }
    if (GetEmpire() == kNeutralEmpire || GetEmpire() == object->GetEmpire()) {
        return true;
    }
    if (lock->IsHacked()) {
        return true;
    }
    GameObject* root = const_cast<Door*>(this)->GetRootParent();
    const Building* building =
        root->IsKindOf(Building::kTypeId) ? static_cast<const Building*>(root) : nullptr;
    if (building != nullptr && building->IsBeingCaptured()) {
        return true;
    }
    if (building == nullptr || building->GetPowerState() == 1) {
        return true;
    }
    // Whoever already stands on the protected side can get out, whatever their empire.
    if (GetLocationIdAt(object->GetPosition()) == mProtectedLocationId) {
        return true;
    }
    return building->IsMainTerminalHackedWith(0);
}

// Returns early when nothing changes, so a repeated event or state update sends no second message.
void Door::SetOpen(bool open) {
    if (open == mOpen) {
        return;
    }
    mOpen = open;
    SendMessage(open ? Door_Opened : Door_Closed);
}

void Door::HandleEvent(int32_t kind, int32_t a, int32_t b) {
    MapObject::HandleEvent(kind, a, b);
    if (kind == kOpenEvent) {
        SetOpen(true);
    } else if (kind == kCloseEvent) {
        SetOpen(false);
    }
}

// The reader tests the same flag and reads in the same order; a change here must be made there
// too, or the stream goes out of step.
void Door::WriteAuxState(BitStream& stream) {
    if (!TestFlag(kFlagAuxState)) {
        return;
    }
    MapObject::WriteAuxState(stream);
    stream.WriteUInt32(mOpen ? 1u : 0u, 1);
}

void Door::ReadAuxState(BitStream& stream) {
    if (!TestFlag(kFlagAuxState)) {
        return;
    }
    MapObject::ReadAuxState(stream);
    // Going through SetOpen makes a received change send Door_Opened or Door_Closed as an event
    // would.
    SetOpen(stream.ReadUInt32(1) != 0);
}

uint32_t Door::GetLocationIdAt(const Vector3d& position) const {
    MyThunk* engine = GetEngine();
    return engine != nullptr ? engine->GetLocationId(position) : MyThunk::kNoLocation;
}
