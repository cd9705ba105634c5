// The map's orbital shuttles and the pads that buildings adopt, placed by the
// client itself when no world server sends them.
#include <array>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/FileLocal.h"
#include "knclient/game/objects/BuildingPort.h"
#include "knclient/game/objects/ClientObjectHost.h"
#include "knclient/game/objects/ObjectKind.h"
#include "knclient/game/session/KorvaneGame.h"
#include "knobjects/shared/properties/GameObjectProperties.h"
#include "knobjects/shared/properties/Properties.h"
#include "knobjects/shared/registry/GameObject.h"
#include "knobjects/shared/registry/GameObjectManager.h"
#include "knobjects/shared/registry/ObjectClassId.h"

namespace {
namespace FILE_LOCAL {

// One eighth of a turn in orientation units.
constexpr int32_t kZRotationStep = 45;
// The building record's object flag that lets a building take pads.
constexpr uint32_t kTakesPadsFlag = 0;

// The key's leading decimal number; 0 when the key is absent.
int32_t ReadInteger(const Properties& record, const char* key) {
    // strtol stops at the first character that is not part of the number, so "3x" reads as 3. A
    // text with no leading number reads as 0, which callers can't tell from an absent key.
    std::string text;
    if (!record.GetPropertyText(key, text)) {
        return 0;
    }
    return static_cast<int32_t>(std::strtol(text.c_str(), nullptr, 10));
}

bool IsPad(const GameObject* object) {
    return IsOfClass(object, ObjectClassId::OrbitalShuttlePad) ||
           IsOfClass(object, ObjectClassId::VehicleCreationPad);
}

// Walks the child slots and counts those that hold either pad class. AttachVehiclePads derives the
// number of the next adopted pad from this.
uint32_t CountPads(const GameObject& building) {
    uint32_t count = 0;
    for (uint32_t slot = 0; slot < building.GetSlotCount(); ++slot) {
        if (IsPad(building.GetChildAt(slot))) {
            ++count;
        }
    }
    return count;
}

}  // namespace FILE_LOCAL
}  // namespace

// Finds the map objects named by the record's pad class and makes one shuttle for each, with guids
// counting up from firstGuid. The client object host then docks each accepted shuttle at its pad.
void KorvaneGameMapLoad::CreateOrbitalShuttles(const Properties& parent, uint16_t firstGuid) {
    using namespace FILE_LOCAL;
    // An absent count reads as 0 and returns here, before the state bit below is touched.
    if (mGame.mObjectManager == nullptr || ReadInteger(parent, "num_orbital_shuttles") == 0) {
        return;
    }
    // Set before the pads are looked up, so the bit stays set even when the search finds none.
    mGame.mStateBits.Set(KorvaneGame::kBitSanctuaryLoad);
    std::string shuttleClass;
    std::string padClass;
    (void)parent.GetPropertyText("orbital_shuttle_name", shuttleClass);
    (void)parent.GetPropertyText("orbital_shuttle_parent_name", padClass);
    std::vector<GameObject*> pads;
    if (!mGame.mZones.FindMapObjectsByName(padClass.c_str(), pads)) {
        return;
    }
    // The record counts eighths of a turn: a value of 2 becomes 90 units, which are added to the
    // third angle of the pad's own orientation.
    const int32_t zRotation = ReadInteger(parent, "orbital_shuttle_z_rotation") * kZRotationStep;
    // One shuttle a pad: the count only says that the map has shuttles.
    uint16_t guid = firstGuid;
    for (GameObject* pad : pads) {
        Vector3d offset;
        int32_t mountIndex = 0;
        if (mGame.mClientObjects != nullptr) {
            (void)mGame.mClientObjects->BuildingOf(*pad).GetPadMount(offset, mountIndex);
        }
        const Vector3d position = pad->GetPosition() + offset;
        std::array<int32_t, 3> angles = pad->GetOrientation();
        angles[2] += zRotation;
        // The guid advances even when the shuttle is refused below, so a pad's guid depends only
        // on its place in the list. With firstGuid 100, the third pad's shuttle gets 102 whatever
        // happened to the first two.
        GameObject* shuttle =
            mGame.mObjectManager->CreateGameObject(shuttleClass.c_str(), guid++, 0);
        // Passing this test also proves that mClientObjects is not null, which the docking call
        // below relies on.
        if (shuttle == nullptr || !shuttle->IsKindOf(ObjectClassId::FlightVehicle) ||
            mGame.mClientObjects == nullptr || !mGame.mClientObjects->HasClientObject(*shuttle)) {
            continue;
        }
        shuttle->SetOrientation(angles[0], angles[1], angles[2]);
        shuttle->SetPosition(position);
        mGame.mClientObjects->BuildingOf(*pad).DockShuttle(*shuttle, mountIndex);
    }
}

// Gives each pad without a building parent to the nearest building in range, if that building's
// record takes pads. Orbital shuttle pads are handled first, so they get the lower numbers in a
// building that adopts both kinds.
void KorvaneGameMapLoad::AttachVehiclePads() {
    using namespace FILE_LOCAL;
    if (mGame.mObjectManager == nullptr) {
        return;
    }
    for (uint32_t padClass : {static_cast<uint32_t>(ObjectClassId::OrbitalShuttlePad),
                              static_cast<uint32_t>(ObjectClassId::VehicleCreationPad)}) {
        std::vector<GameObject*> pads;
        mGame.mObjectManager->GetObjectsOfType(padClass, pads);
        for (GameObject* pad : pads) {
            GameObject* owner = pad->GetParent();
            if (IsOfClass(owner, ObjectClassId::Building)) {
                continue;
            }
            GameObject* building = mGame.mObjectManager->FindNearestObject(
                pad->GetPosition(), ObjectClassId::Building, KorvaneGameZones::kPadAdoptionRange);
            const GameObjectProperties* record =
                building != nullptr ? building->GetProperties() : nullptr;
            // The record is null both when no building is in range and when the building has no
            // properties. Either way the pad keeps its present parent.
            if (record == nullptr || !record->TestObjectFlag(kTakesPadsFlag)) {
                continue;
            }
            // The count is taken afresh for each pad, so numbers start at 1 and follow on: a
            // building that already holds two pads receives the next one as 3.
            building->AddChild(pad, CountPads(*building) + 1);
        }
    }
}
