// Queries, state setters, benefit tests and deployables of a building.
#include <algorithm>
#include <vector>

#include "core/GameClock.h"
#include "knobjects/shared/buildings/Building.h"
#include "knobjects/shared/buildings/BuildingMessages.h"
#include "knobjects/shared/buildings/BuildingProperties.h"
#include "knobjects/shared/buildings/BuildingZoneData.h"
#include "knobjects/shared/terminals/CaptureTerminal.h"
#include "knobjects/shared/registry/GameObjectManager.h"

// --- queries -----------------------------------------------------------------

int32_t Building::GetBuildingType() const {
    return mBuildingProperties != nullptr ? mBuildingProperties->baseType : kNoPropertiesType;
}

float Building::GetSoiRadius() const {
    return mBuildingProperties != nullptr ? mBuildingProperties->soiRadius : 0.0f;
}

// Tests a vertical cylinder of the SOI radius around the building; height is ignored. Comparing
// squares avoids a square root, and the rim counts as inside: with radius 10, an offset of 6 and 8
// gives 36 + 64 = 100, which passes.
bool Building::ContainsPoint2D(const Vector3d& point) const {
    if (mBuildingProperties == nullptr) {
        return false;
    }
    const float dx = point.x - GetPosition().x;
    const float dy = point.y - GetPosition().y;
    const float radius = mBuildingProperties->soiRadius;
    return dx * dx + dy * dy <= radius * radius;
}

float Building::GetBindRunningMultiplier() const {
    return mBuildingProperties != nullptr ? mBuildingProperties->zureModuleBindRunningMultiplier
                                          : 0.0f;
}

bool Building::IsMainTerminalHackedWith(int32_t value) const {
    return mMainTerminal != nullptr && mMainTerminal->IsHackedWith(value);
}

bool Building::IsMainTerminalHacked() const {
    // A hack does not count while the power state is 1, so benefit tests that ask for the hack
    // check are not blocked then.
    return mMainTerminal != nullptr && mMainTerminal->IsHackedWith(1) && mPowerState != 1;
}

bool Building::IsBeingCaptured() const {
    return mCaptureTerminal != nullptr && mCaptureTerminal->IsCapturing();
}

int32_t Building::GetCapturingEmpire() const {
    return mCaptureTerminal != nullptr ? mCaptureTerminal->GetCapturingEmpire() : kNeutralEmpire;
}

// False for a building without spawn tubes; otherwise one tube with the flag clear is enough.
bool Building::HasUsableSpawnTube() const {
    return std::any_of(mSpawnTubes.begin(), mSpawnTubes.end(),
                       [](const GameObject* tube) { return !tube->TestFlag(kFlag16); });
}

// The bit follows from the building's own type alone. The benefits that hold here, which may come
// from linked facilities, are in mBenefitFlags.
uint32_t Building::GetOwnBenefitBit() const {
    switch (GetBuildingType()) {
        case 1:
            return kAmpStationBenefit;
        case 2:
            return kCommStationBenefit;
        case 3:
            return kCryoFacilityBenefit;
        case 4:
            return kTechPlantBenefit;
        case 5:
            return kDspBenefit;
        default:
            return 0;
    }
}

uint32_t Building::GetActiveModuleMask() const {
    uint32_t mask = 0;
    // Only presence in the map counts, not the stored time. Types outside 2 to 7 set no bit;
    // modules 2 and 5 give 4 + 32 = 36.
    for (const auto& [type, time] : mZureModules) {
        if (type >= 2 && type <= 7) {
            mask |= 1u << type;
        }
    }
    return mask;
}

int32_t Building::GetFriendlyDensity(int32_t empire) const {
    // The range test guards the three-element array, so an empire outside 0 to 2 reads as level 0.
    return empire >= 0 && empire < 3 ? mFriendlyDensity[static_cast<size_t>(empire)] : 0;
}

int32_t Building::GetEnemyDensity(int32_t empire) const {
    return empire >= 0 && empire < 3 ? mEnemyDensity[static_cast<size_t>(empire)] : 0;
}

// --- benefits ------------------------------------------------------------------------

bool Building::HasBenefit(uint32_t bit, int32_t benefit, int32_t empire, bool checkHack,
                          bool* onlyEmpireWide) const {
    // The hack check can cancel only the building's own flag; a benefit granted by the zone data
    // to the whole empire still holds in a hacked building.
    const bool localOk = (mBenefitFlags & bit) != 0 && !(checkHack && IsMainTerminalHacked());
    bool result = false;
    // A building gives benefits only to the empire that owns it; for another empire the result
    // stays false, even if that empire has the benefit zone-wide.
    if (empire == GetEmpire()) {
        const BuildingZoneData* zoneData = BuildingZoneData::Get();
        // Without zone data only the local flag decides.
        result = localOk || (zoneData != nullptr && zoneData->HasEmpireBenefit(empire, benefit));
    }
    // The output is optional. It tests the raw flag and not localOk, so a hacked building whose
    // flag is set reports false here even when the zone data alone grants the benefit.
    if (onlyEmpireWide != nullptr) {
        *onlyEmpireWide = result && (mBenefitFlags & bit) == 0;
    }
    return result;
}

bool Building::HasAmpBenefit(int32_t empire, bool checkHack, bool* onlyEmpireWide) const {
    return HasBenefit(kAmpStationBenefit, 1, empire, checkHack, onlyEmpireWide);
}

bool Building::HasCommBenefit(int32_t empire, bool checkHack, bool* onlyEmpireWide) const {
    return HasBenefit(kCommStationBenefit, 2, empire, checkHack, onlyEmpireWide);
}

bool Building::HasCryoFacilityBenefit(int32_t empire, bool checkHack, bool* onlyEmpireWide) const {
    return HasBenefit(kCryoFacilityBenefit, 3, empire, checkHack, onlyEmpireWide);
}

bool Building::HasDspBenefit(int32_t empire, bool checkHack, bool* onlyEmpireWide) const {
    return HasBenefit(kDspBenefit, 4, empire, checkHack, onlyEmpireWide);
}

bool Building::HasTechPlantBenefit(int32_t empire, bool checkHack, bool* onlyEmpireWide) const {
    return HasBenefit(kTechPlantBenefit, 5, empire, checkHack, onlyEmpireWide);
}

// Asks on behalf of the current owner, so unlike HasDspBenefit it needs no empire argument and no
// owner comparison.
bool Building::HasOwnDspBenefit(bool checkHack) const {
    if ((mBenefitFlags & kDspBenefit) != 0 && !(checkHack && IsMainTerminalHacked())) {
        return true;
    }
    const BuildingZoneData* zoneData = BuildingZoneData::Get();
    return zoneData != nullptr && zoneData->HasEmpireBenefit(GetEmpire(), 4);
}

// --- setters ---------------------------------------------------------------------------

void Building::SetSpawnAllowed(bool on, bool force) {
    // With force the notice goes out even when the flag already has this value.
    if (!force && IsSpawnAllowed() == on) {
        return;
    }
    mBuildingFlags =
        on ? (mBuildingFlags | kSpawnAllowedBit) : (mBuildingFlags & ~kSpawnAllowedBit);
    SendMessage(Building_SpawnAllowedChanged);
}

// The shared path of the generator, resource and power setters. An unchanged value sends nothing,
// so observers hear of real changes only.
void Building::SetStateValue(int32_t& member, int32_t value, uint32_t code) {
    if (member == value) {
        return;
    }
    // The message must be built before the assignment, because it takes the old value from member.
    // Delivery comes after it, so an observer that queries the building already sees the new
    // state.
    BuildingStateValueMessage message(code, this, member, value);
    member = value;
    Deliver(message);
}

void Building::SetGeneratorState(int32_t state) {
    SetStateValue(mGeneratorState, state, Building_GeneratorStateChanged);
}

void Building::SetResourceState(int32_t state) {
    SetStateValue(mResourceState, state, Building_ResourceStateChanged);
}

void Building::SetPowerState(int32_t state) {
    SetStateValue(mPowerState, state, Building_PowerStateChanged);
}

// The array and the code must belong together; the two density setters below pass matching pairs.
void Building::SendDensity(std::array<int32_t, 3>& levels, int32_t empire, int32_t level,
                           uint32_t code) {
    if (empire < 0 || empire > 2) {
        return;
    }
    int32_t& stored = levels[static_cast<size_t>(empire)];
    if (stored == level) {
        return;
    }
    // As in SetStateValue, the old level is captured first, then stored over, then announced.
    BuildingDensityLevelMessage message(code, this, empire, stored, level);
    stored = level;
    Deliver(message);
}

void Building::SetFriendlyDensity(int32_t empire, int32_t level) {
    SendDensity(mFriendlyDensity, empire, level, Building_FriendlyDensityChanged);
}

void Building::SetEnemyDensity(int32_t empire, int32_t level) {
    SendDensity(mEnemyDensity, empire, level, Building_EnemyDensityChanged);
}

void Building::SetBarrierRaised(bool on) {
    if (((mBuildingFlags & kBarrierBit) != 0) == on) {
        return;
    }
    mBuildingFlags = on ? (mBuildingFlags | kBarrierBit) : (mBuildingFlags & ~kBarrierBit);
    SendMessage(Building_Flag6Changed);
}

void Building::SetOwnerOutfitId(int32_t id) {
    if (id == mOwnerOutfitId) {
        return;
    }
    mOwnerOutfitId = id;
    // Clearing the outfit also clears the value kept with it, before observers are told.
    if (id == 0) {
        mOwnerOutfitValue = 0;
    }
    SendMessage(Building_OwnerOutfitChanged);
}

void Building::SetStatusValue(int32_t value) {
    if (value == mStatusValue) {
        return;
    }
    mStatusValue = value;
    SendMessage(Building_StatusValueChanged);
}

// Returns whether the state changed; a repeated call with the same state gives false and sends
// nothing.
bool Building::SetForceDomeState(bool on, bool quiet) {
    if (IsForceDomeUp() == on) {
        return false;
    }
    mBuildingFlags = on ? (mBuildingFlags | kForceDomeBit) : (mBuildingFlags & ~kForceDomeBit);
    BuildingForceDomeStateMessage message(this, quiet ? 1 : 0);
    Deliver(message);
    return true;
}

void Building::SetBuildingName(const std::u16string& name) {
    if (name == mBuildingName) {
        return;
    }
    mBuildingName = name;
    SendMessage(Building_NameChanged);
}

// Compares the whole mask, so one notice covers any number of bits that change together.
void Building::SetBenefitFlags(uint32_t flags) {
    if (flags == mBenefitFlags) {
        return;
    }
    mBenefitFlags = flags;
    SendMessage(Building_BenefitFlagsChanged);
}

void Building::SetModuleMask(uint32_t mask) {
    if (mask == mModuleMask) {
        return;
    }
    mModuleMask = mask;
    SendMessage(Building_ModuleMaskChanged);
}

void Building::SetLinkedModuleMask(uint32_t mask) {
    if (mask == mLinkedModuleMask) {
        return;
    }
    mLinkedModuleMask = mask;
    SendMessage(Building_LinkedModuleMaskChanged);
}

void Building::AddZureModule(int32_t type, uint32_t milliseconds) {
    // A module type that is already present keeps its old time; to restart it, remove it first.
    if (mZureModules.count(type) != 0) {
        return;
    }
    // Stores a point in clock time, not a duration: at clock 10000, adding 5000 milliseconds
    // stores 15000.
    mZureModules[type] = GameClock::Get()->now + milliseconds;
    SendMessage(Building_ZureModuleAdded);
}

void Building::RemoveZureModule(int32_t type) {
    // erase returns the number of entries removed, so an absent type sends no notice.
    if (mZureModules.erase(type) == 0) {
        return;
    }
    SendMessage(Building_ZureModuleRemoved);
}

// Adds to the end and keeps duplicates; numbers from earlier calls stay.
void Building::AppendPathNumbers(const std::vector<int32_t>& numbers) {
    mPathNumbers.insert(mPathNumbers.end(), numbers.begin(), numbers.end());
}

// --- deployables -------------------------------------------------------------------

bool Building::DeployableOrder(const GameObject* a, const GameObject* b) {
    // The GUID gives an order that does not depend on memory addresses. The address decides only
    // between equal GUIDs, so that two such objects are not taken for the same one.
    if (a->GetGuid() != b->GetGuid()) {
        return a->GetGuid() < b->GetGuid();
    }
    return a < b;
}

bool Building::AddDeployable(GameObject* object) {
    if (object == nullptr || GetManager() == nullptr) {
        return false;
    }
    // Uses find and not operator[], so only class ids that already have an entry in mDeployables
    // are accepted.
    auto it = mDeployables.find(static_cast<int32_t>(object->GetObjectClassId()));
    // insert reports false for an object already held, which keeps it from being observed and
    // announced twice.
    if (it == mDeployables.end() || !it->second.insert(object).second) {
        return false;
    }
    // Both notices are watched so that the building learns when the object goes away by other
    // means; each release path must undo both.
    GetManager()->AddObjectObserver(this, object, GameObject_Destroyed);
    GetManager()->AddObjectObserver(this, object, GameObject_Deleting);
    BuildingDeployableObjectsChangedMessage message(this, object, 1);
    Deliver(message);
    return true;
}

int32_t Building::GetDeployableCount(int32_t typeNumber) const {
    auto it = mDeployables.find(typeNumber);
    return it != mDeployables.end() ? static_cast<int32_t>(it->second.size()) : 0;
}

void Building::ReleaseDeployable(GameObject* object) {
    if (mDeployables.empty() || object == nullptr) {
        return;
    }
    // The class id is read from the object, so the object must still be alive here.
    auto it = mDeployables.find(static_cast<int32_t>(object->GetObjectClassId()));
    if (it == mDeployables.end() || it->second.erase(object) == 0) {
        return;
    }
    // Sent while the object still exists, but after it left the set, so GetDeployableCount already
    // gives the lower number to observers.
    BuildingDeployableObjectsChangedMessage message(this, object, 1);
    Deliver(message);
    if (GetManager() != nullptr) {
        // The building stops watching before it destroys the object, so it does not react to a
        // destruction that it started itself.
        GetManager()->RemoveObjectObserver(this, object, GameObject_Destroyed);
        GetManager()->RemoveObjectObserver(this, object, GameObject_Deleting);
        GetManager()->DestroyGameObject(object, true);
    }
}

void Building::ReleaseAllDeployables() {
    for (auto& [type, objects] : mDeployables) {
        // Works on a copy and empties the set first, because destroying objects and delivering
        // notices can run other code that comes back to this building; the loop over the copy
        // stays valid. The class entries themselves remain, so deployables can be added again
        // later.
        const std::vector<GameObject*> counted(objects.begin(), objects.end());
        objects.clear();
        for (GameObject* object : counted) {
            if (GetManager() != nullptr) {
                GetManager()->RemoveObjectObserver(this, object, GameObject_Destroyed);
                GetManager()->RemoveObjectObserver(this, object, GameObject_Deleting);
                GetManager()->DestroyGameObject(object, true);
            }
            BuildingDeployableObjectsChangedMessage message(this, object, 1);
            Deliver(message);
        }
    }
}
