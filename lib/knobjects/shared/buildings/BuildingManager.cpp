/*
 * Keeps the lists of a zone's buildings and warpgates, works out which empire controls the zone,
 * and spreads benefits and modules between linked buildings. Objects are collected from creation
 * notices until the map has loaded; after that the manager works from notices of the listed
 * objects. Changes of empire, hack, power or modules rebuild the link groups, and an empire change
 * also updates the counts behind zone control. Reset empties the lists and starts collecting
 * again. The listed pointers are not owned, and empire 3 stands for neutral throughout.
 */
#include "knobjects/shared/buildings/BuildingManager.h"

#include <algorithm>
#include <limits>

#include "core/FileLocal.h"
#include "knobjects/shared/buildings/Building.h"
#include "knobjects/shared/buildings/BuildingZoneData.h"
#include "knobjects/shared/buildings/generators/BuildingResourceSilo.h"
#include "knobjects/shared/registry/GameObjectManager.h"
#include "knobjects/shared/registry/GameObjectMessage.h"
#include "knobjects/shared/terminals/CaptureTerminal.h"

namespace {
namespace FILE_LOCAL {
constexpr uint32_t kWarpgateTypeId = ObjectClassId::Warpgate;

float SquaredDistance(const Vector3d& a, const Vector3d& b) {
    const Vector3d d = a - b;
    return d.x * d.x + d.y * d.y + d.z * d.z;
}

// The accepted building nearest to the point; the first of equally near ones.
template <class Buildings, class Accept>
Building* Nearest(const Buildings& buildings, const Vector3d& point, Accept accept) {
    Building* best = nullptr;
    float bestDistance = std::numeric_limits<float>::max();
    for (Building* building : buildings) {
        if (!accept(*building)) {
            continue;
        }
        const float distance = SquaredDistance(building->GetPosition(), point);
        // The null test takes the first accepted building whatever its distance, so the result is
        // null only when nothing was accepted.
        if (best == nullptr || distance < bestDistance) {
            best = building;
            bestDistance = distance;
        }
    }
    return best;
}
}  // namespace FILE_LOCAL
}  // namespace

BuildingManager::BuildingManager(GameObjectManager* manager)
    : mManager(manager),
      mBuildings(std::make_unique<std::vector<Building*>>()),
      mFacilities(std::make_unique<std::vector<Building*>>()),
      mWarpgates(std::make_unique<std::vector<GameObject*>>()),
      mZureFacilities(std::make_unique<std::vector<Building*>>()) {
    Collect();
}

BuildingManager::~BuildingManager() {
    if (mManager != nullptr && mCollecting) {
        mManager->RemoveCodeObserver(this, Game_ObjectCreated);
        mManager->RemoveCodeObserver(this, Game_MapLoaded);
    }
}

void BuildingManager::Collect() {
    // The flag keeps the two observers from being added twice, since both the constructor and
    // Reset come through here.
    if (mManager != nullptr && !mCollecting) {
        mManager->AddCodeObserver(this, Game_ObjectCreated);
        mManager->AddCodeObserver(this, Game_MapLoaded);
        mCollecting = true;
    }
}

bool BuildingManager::Initialize() {
    mBuildings = std::make_unique<std::vector<Building*>>();
    mFacilities = std::make_unique<std::vector<Building*>>();
    mZureFacilities = std::make_unique<std::vector<Building*>>();
    mWarpgates = std::make_unique<std::vector<GameObject*>>();
    return mBuildings && mFacilities && mZureFacilities && mWarpgates;
}

void BuildingManager::Subscribe(GameObject* object, uint32_t code) {
    if (mManager != nullptr) {
        mManager->AddObjectObserver(this, object, code);
    }
}

void BuildingManager::Unsubscribe(GameObject* object, uint32_t code) {
    if (mManager != nullptr) {
        mManager->RemoveObjectObserver(this, object, code);
    }
}

int32_t BuildingManager::GetEmpireFacilityCount(int32_t empire) const {
    // Neutral, 3, has no slot in the array, so it gives 0 like every other number out of range.
    return empire >= 0 && empire < 3 ? mEmpireFacilityCounts[static_cast<size_t>(empire)] : 0;
}

// --- notices -------------------------------------------------------------------------

void BuildingManager::OnMapLoaded() {
    // Whether a building has a generator depends on the children added to it, so this waits for
    // the loaded map instead of being done in AddBuilding.
    for (Building* building : *mBuildings) {
        if (building->GetGeneratorBase() != nullptr) {
            Subscribe(building, Building_PowerStateChanged);
        }
        if (building->IsFacility() || building->IsZureFacility()) {
            Subscribe(building, Building_HackStateChanged);
        }
    }
    if (mManager != nullptr) {
        mManager->RemoveCodeObserver(this, Game_ObjectCreated);
        mManager->RemoveCodeObserver(this, Game_MapLoaded);
    }
    // From here new objects go unregistered until Reset calls Collect.
    mCollecting = false;
}

void BuildingManager::NotifyObjectChanged(GameObjectMessage* message) {
    GameObject* subject = message->mSubject;
    switch (message->mCode) {
        case Game_MapLoaded:
            OnMapLoaded();
            break;
        case Game_ObjectCreated:
            if (subject == nullptr) {
                break;
            }
            if (subject->IsKindOf(Building::kTypeId)) {
                // Only real buildings: a stand-in that merely answers the kind
                // is not registered.
                if (auto* building = dynamic_cast<Building*>(subject)) {
                    AddBuilding(building);
                }
            } else if (subject->IsKindOf(FILE_LOCAL::kWarpgateTypeId)) {
                // Watched for its deletion, which takes it off the list.
                mWarpgates->push_back(subject);
                Subscribe(subject, GameObject_Deleting);
            }
            break;
        case GameObject_EmpireChanged:
            if (subject != nullptr && subject->GetClientAttachment() != nullptr) {
                // The building already carries its new empire here: the link walk compares it, and
                // UpdateEmpireControl reads it from the building, taking only the old empire from
                // the message.
                RecomputeLinkGroups();
                if (auto* building = dynamic_cast<Building*>(subject)) {
                    UpdateEmpireControl(
                        building,
                        static_cast<GameObjectEmpireChangedMessage*>(message)->mPreviousEmpire);
                }
                OnLinkGroupsChanged();
            }
            break;
        case GameObject_Deleting:
            // A subject that is no Building is taken for a warpgate; RemoveWarpgate ignores one
            // that is not listed.
            if (auto* building = dynamic_cast<Building*>(subject)) {
                RemoveBuilding(building);
            } else if (subject != nullptr) {
                RemoveWarpgate(subject);
            }
            break;
        case Building_HackStateChanged:
            if (subject != nullptr && subject->GetClientAttachment() != nullptr) {
                RecomputeLinkGroups();
                OnLinkGroupsChanged();
            }
            break;
        case Building_PowerStateChanged:
        case 238:
        case Building_ZureModuleAdded:
        case Building_ZureModuleRemoved:
            // Power matters to the groups because a building with power state 1 shares nothing,
            // and modules because their masks are joined across a group.
            if (subject != nullptr && subject->GetClientAttachment() != nullptr &&
                subject->IsKindOf(Building::kTypeId)) {
                RecomputeLinkGroups();
                OnLinkGroupsChanged();
            }
            break;
        default:
            break;
    }
}

// --- registration -------------------------------------------------------------------

bool BuildingManager::AddBuilding(Building* building) {
    if (building == nullptr) {
        return false;
    }
    Subscribe(building, GameObject_ParentChanged);
    Subscribe(building, GameObject_Deleting);
    Subscribe(building, GameObject_EmpireChanged);
    // These codes are watched for ordinary facilities alone; RemoveBuilding has to undo the same
    // set under the same test.
    if (building->IsFacility()) {
        Subscribe(building, Building_ZureModuleAdded);
        Subscribe(building, Building_ZureModuleRemoved);
        Subscribe(building, 238);
    }
    mBuildings->push_back(building);
    if (building->IsFacility()) {
        mFacilities->push_back(building);
        // UpdateEmpireControl compares against this count and not the list size, so list and count
        // must change together, here and in RemoveBuilding.
        ++mFacilityCount;
    } else if (building->IsZureFacility()) {
        mZureFacilities->push_back(building);
        ++mZureFacilityCount;
    }
    return true;
}

void BuildingManager::RemoveBuilding(Building* building) {
    if (building == nullptr) {
        return;
    }
    Unsubscribe(building, GameObject_ParentChanged);
    Unsubscribe(building, GameObject_Deleting);
    Unsubscribe(building, GameObject_EmpireChanged);
    const bool facility = building->IsFacility();
    const bool zureFacility = building->IsZureFacility();
    if (facility) {
        Unsubscribe(building, Building_ZureModuleAdded);
        Unsubscribe(building, Building_ZureModuleRemoved);
        Unsubscribe(building, 238);
    }
    // This and the generator test below mirror the conditions in OnMapLoaded, where these two
    // subscriptions are made.
    if (facility || zureFacility) {
        Unsubscribe(building, Building_HackStateChanged);
    }
    if (building->GetGeneratorBase() != nullptr) {
        Unsubscribe(building, Building_PowerStateChanged);
    }
    mBuildings->erase(std::remove(mBuildings->begin(), mBuildings->end(), building),
                      mBuildings->end());
    if (facility) {
        auto it = std::find(mFacilities->begin(), mFacilities->end(), building);
        if (it != mFacilities->end()) {
            mFacilities->erase(it);
            --mFacilityCount;
        }
    } else if (zureFacility) {
        auto it = std::find(mZureFacilities->begin(), mZureFacilities->end(), building);
        if (it != mZureFacilities->end()) {
            mZureFacilities->erase(it);
            --mZureFacilityCount;
        }
    }
}

void BuildingManager::RemoveWarpgate(GameObject* warpgate) {
    const auto end = std::remove(mWarpgates->begin(), mWarpgates->end(), warpgate);
    if (end == mWarpgates->end()) {
        return;
    }
    mWarpgates->erase(end, mWarpgates->end());
    Unsubscribe(warpgate, GameObject_Deleting);
}

void BuildingManager::Reset() {
    // Each call erases the building it is given, so the loop ends; it also drops the subscriptions
    // and lowers the facility counts along with the lists.
    while (!mBuildings->empty()) {
        RemoveBuilding(mBuildings->back());
    }
    while (!mWarpgates->empty()) {
        RemoveWarpgate(mWarpgates->back());
    }
    // A new zone starts from its own counts: nobody holds its facilities yet.
    mEmpireFacilityCounts = {0, 0, 0};
    mControllingEmpire = 3;
    mPreviousControllingEmpire = 3;
    // OnMapLoaded stopped the collecting, so it has to be started again before the next map's
    // objects are created.
    Collect();
}

// --- control of the zone ------------------------------------------------------------------

void BuildingManager::UpdateEmpireControl(Building* building, int32_t oldEmpire) {
    if (building == nullptr) {
        return;
    }
    const int32_t empire = building->GetEmpire();
    int32_t total = 0;
    if (building->IsFacility()) {
        total = mFacilityCount;
    } else if (building->IsZureFacility()) {
        total = mZureFacilityCount;
    } else {
        return;
    }
    // Neutral has no count: a facility going from 3 to empire 1 only adds one, and one going from
    // 1 to 3 only takes one away.
    if (empire >= 0 && empire < 3) {
        ++mEmpireFacilityCounts[static_cast<size_t>(empire)];
    }
    if (oldEmpire >= 0 && oldEmpire < 3) {
        --mEmpireFacilityCounts[static_cast<size_t>(oldEmpire)];
    }
    // While an empire controls the zone, a change that passes this test ends that control and does
    // nothing more. With exactly one ordinary facility and a new holder other than neutral the
    // test fails, so control can pass straight on below.
    if (mControllingEmpire != 3 && (mFacilityCount != 1 || empire == 3)) {
        mControllingEmpire = 3;
        if (mManager != nullptr) {
            mManager->BroadcastCode(Game_BuildingsChanged);
        }
        return;
    }
    // The new holder's count has to reach the total for the building's kind: with a total of 3,
    // going from 2 to 3 takes the zone, going from 1 to 2 does not.
    if (empire >= 0 && empire < 3 && mEmpireFacilityCounts[static_cast<size_t>(empire)] == total) {
        mPreviousControllingEmpire = mControllingEmpire;
        mControllingEmpire = empire;
        if (mManager != nullptr) {
            mManager->BroadcastCode(Game_BuildingsChanged);
        }
    }
}

// --- link groups -----------------------------------------------------------------------------

void BuildingManager::RecomputeLinkGroups() {
    // Every building starts outside any group: a tower that joined a group
    // before would otherwise never join one again.
    const std::vector<Building*> working = *mFacilities;
    for (Building* building : *mBuildings) {
        building->SetLinkGroup(0);
    }
    mNextLinkGroup = 1;
    // The loop walks a copy, so notices sent by the setters below cannot disturb it by changing
    // mFacilities. Only ordinary facilities start a group, numbered from 1 because 0 means none;
    // other buildings get in through links.
    for (Building* facility : working) {
        if (facility->GetLinkGroup() != 0) {
            continue;
        }
        std::vector<Building*> group{facility};
        facility->SetLinkGroup(mNextLinkGroup);
        uint32_t benefits = 0;
        uint32_t modules = 0;
        // A facility under capture or with power state 1 forms a group of one with empty masks,
        // and WalkLinks likewise refuses to pull it into another. A neutral one keeps its own
        // benefit and modules but follows no links.
        if (!facility->IsBeingCaptured() && facility->GetPowerState() != 1) {
            benefits = facility->GetOwnBenefitBit();
            modules = facility->GetActiveModuleMask();
            if (facility->GetEmpire() != 3) {
                WalkLinks(facility, group, benefits, modules);
            }
        }
        // Handed out only after the walk, when the masks are complete: if one member gives benefit
        // 1 and another 16, both end up with 17.
        for (Building* member : group) {
            member->SetBenefitFlags(benefits);
            member->SetLinkedModuleMask(modules);
            member->SetModuleMask(modules);
        }
        ++mNextLinkGroup;
    }
}

void BuildingManager::WalkLinks(Building* building, std::vector<Building*>& group,
                                uint32_t& benefits, uint32_t& modules) {
    // Goes depth first through the links and gathers into the caller's group and masks, so all
    // levels of the recursion add to the same result.
    BuildingZoneData* zoneData = BuildingZoneData::Get();
    if (zoneData == nullptr || mManager == nullptr) {
        return;
    }
    const int32_t zone = mManager->GetCurrentZoneNumber();
    const int32_t mapData = zoneData->GetZoneMapDataId(zone);
    const std::vector<LinkedBuildingRecord> links =
        zoneData->GetLinkedBuildings(zone, static_cast<int32_t>(building->GetMapId()));
    for (const LinkedBuildingRecord& record : links) {
        // Only the low six bits are taken as the type: 72 & 63 is 8, a warpgate type, so such a
        // record is passed over.
        if (Building::IsWarpgateType(static_cast<int32_t>(record.buildingType & 0x3Fu))) {
            continue;
        }
        if (zoneData->GetZoneMapDataId(record.zone) != mapData) {
            continue;
        }
        // A linked building in another zone never joins the group and is not walked through; the
        // zone data is told to clear its benefits instead.
        if (record.zone != zone) {
            zoneData->ClearBenefits(record.zone, record.mapId);
            continue;
        }
        GameObject* object = mManager->GetMapObject(record.mapId);
        if (object == nullptr || !object->IsKindOf(Building::kTypeId)) {
            continue;
        }
        auto* other = dynamic_cast<Building*>(object);
        if (other == nullptr) {
            continue;
        }
        // Only a building of the same empire that is able to share may join. The link group test
        // also ends cycles: when B links back to A, A already has a number and is passed over.
        if (other->GetEmpire() != building->GetEmpire() || other->IsBeingCaptured() ||
            other->GetPowerState() == 1 || other->GetLinkGroup() != 0) {
            continue;
        }
        group.push_back(other);
        // Must be set before the recursive call, or two buildings linked to each other would
        // recurse without end.
        other->SetLinkGroup(building->GetLinkGroup());
        benefits |= other->GetOwnBenefitBit();
        modules |= other->GetActiveModuleMask();
        WalkLinks(other, group, benefits, modules);
    }
}

// --- queries -----------------------------------------------------------------------------------

Building* BuildingManager::FindNearestBuilding(const Vector3d& point, int32_t empire, bool needSilo,
                                               bool exactEmpire) const {
    return FILE_LOCAL::Nearest(*mBuildings, point, [&](const Building& building) {
        // Empire 3 means any empire unless exactEmpire is set, when it means neutral buildings
        // only.
        return (!needSilo || building.GetResourceSilo() != nullptr) &&
               ((!exactEmpire && empire == 3) || building.GetEmpire() == empire);
    });
}

Building* BuildingManager::FindNearestSpawnBuilding(float x, float y, float z, int32_t empire,
                                                    int32_t kind) const {
    return FILE_LOCAL::Nearest(*mBuildings, Vector3d{x, y, z}, [&](const Building& building) {
        if (building.GetEmpire() != empire || !building.IsSpawnAllowed() ||
            !building.HasUsableSpawnTube()) {
            return false;
        }
        const int32_t type = building.GetBuildingType();
        // Type 50 counts as a Zure facility elsewhere but is sought with the towers here, so kind
        // 6 finds it and kind 7 does not. Any other kind finds nothing.
        const bool towerLike = Building::IsTowerType(type) || type == 50;
        return (kind == 6 && towerLike) || (kind == 7 && !towerLike);
    });
}

Building* BuildingManager::FindBenefitBuilding(GameObject* object, bool& inside, bool& hasBenefit,
                                               int32_t kind, bool* onlyEmpireWide) const {
    // Both results are set before any return. onlyEmpireWide is merely passed on to the benefit
    // queries, so on the other paths it keeps the caller's value.
    inside = false;
    hasBenefit = false;
    if (object == nullptr) {
        return nullptr;
    }
    const int32_t empire = object->GetEmpire();
    const Vector3d& point = object->GetPosition();
    // The nearest building with a silo is tried first, even if one without a silo is nearer. Only
    // when the point lies outside its radius does the nearest building of any sort answer, and
    // then hasBenefit stays false.
    Building* candidate = FindNearestBuilding(point, empire, true, false);
    if (candidate == nullptr || !candidate->ContainsPoint2D(point)) {
        Building* nearest = FindNearestBuilding(point, empire, false, false);
        inside = nearest != nullptr && nearest->ContainsPoint2D(point);
        return nearest;
    }
    if (empire == 3) {
        return candidate;
    }
    inside = true;
    switch (kind) {
        case kAmpBenefit:
            hasBenefit = candidate->HasAmpBenefit(empire, true, onlyEmpireWide);
            break;
        case kCommBenefit:
            hasBenefit = candidate->HasCommBenefit(empire, true, onlyEmpireWide);
            break;
        case kCryoBenefit:
            hasBenefit = candidate->HasCryoFacilityBenefit(empire, true, onlyEmpireWide);
            break;
        case kTechPlantBenefit:
            hasBenefit = candidate->HasTechPlantBenefit(empire, true, onlyEmpireWide);
            break;
        case kDspBenefit:
            hasBenefit = candidate->HasDspBenefit(empire, true, onlyEmpireWide);
            break;
        default:
            break;
    }
    return candidate;
}

int32_t BuildingManager::CountNeutralFacilities(bool includeNeutralCaptures) const {
    int32_t count = 0;
    for (const auto* list : {mFacilities.get(), mZureFacilities.get()}) {
        for (Building* building : *list) {
            if (building->GetEmpire() == 3) {
                ++count;
            }
            // Adds facilities whose running capture is for empire 3: with 2 neutral ones and 1
            // held one being captured that way, the result is 3 instead of 2.
            if (includeNeutralCaptures && building->GetCaptureTerminal() != nullptr &&
                building->GetCaptureTerminal()->IsCapturing() &&
                building->GetCaptureTerminal()->GetCapturingEmpire() == 3) {
                ++count;
            }
        }
    }
    return count;
}
