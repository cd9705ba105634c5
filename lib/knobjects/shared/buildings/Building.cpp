/*
 * Runs a building from creation on: it reads the limits for deployables, makes a facility's module
 * terminals, builds mount zones and keeps track of the children that matter to it. PostCreate
 * starts the work, and the parts that need other map objects wait for OnMapLoaded. AddChild and
 * RemoveChild keep the direct pointers to the capture terminal, generator, silo, main terminal and
 * spawn tubes in step with the object tree. Changes of empire and position are passed on to the
 * objects attached here, and notices from the capture terminal are relayed as the building's own.
 */
#include "knobjects/shared/buildings/Building.h"

#include <strings.h>

#include <algorithm>

#include <cstdio>
#include <cstring>

#include "core/GameClock.h"
#include "core/LocalGuidFactory.h"
#include "core/diagnostics/Log.h"
#include "knobjects/shared/buildings/BuildingMessages.h"
#include "knobjects/shared/buildings/BuildingProperties.h"
#include "knobjects/shared/buildings/BuildingZoneData.h"
#include "knobjects/shared/buildings/generators/BuildingResourceSilo.h"
#include "knobjects/shared/registry/GameObjectManager.h"
#include "knobjects/shared/terminals/AncientWeaponRechargeTerminal.h"
#include "knobjects/shared/terminals/CaptureTerminal.h"
#include "knobjects/shared/terminals/MedicalTerminal.h"
#include "knobjects/shared/vehicles/MountZone.h"

Building::Building(BuildingProperties* properties, uint16_t guid)
    : GameObjectKind(properties, guid), mBuildingProperties(properties) {}

Building::~Building() {
    mPathNumbers.clear();
    mMountZones.clear();
    mForceDome.Set(nullptr);
    mZureModules.clear();
    mDeployables.clear();
    mDeployableLimits.clear();
}

StringRef Building::TranslateName(StringRef name) const {
    // Without a record the name comes back unchanged.
    return mBuildingProperties != nullptr ? mBuildingProperties->GetChildRemap(name) : name;
}

void Building::ResolveProperties() {
    if (GetManager() != nullptr) {
        mBuildingProperties = GetManager()->FindBuildingProperties(GetClassName());
    }
}

// --- creation ------------------------------------------------------------------

bool Building::PostCreate() {
    // The result is kept, not acted on at once: the limits and name flags below are set even when
    // the base step fails, and only the module terminals depend on it.
    const bool created = GameObject::PostCreate();
    BuildDeployableLimits();
    const char* name = GetClassName().c_str();
    // Compares the prefix only and ignores case, so a class named VT_Building_2 also gets the
    // flag.
    if (strncasecmp(name, "vt_building", std::strlen("vt_building")) == 0) {
        mBuildingFlags |= kVtBuildingBit;
    } else if (strncasecmp(name, "orbital_building", std::strlen("orbital_building")) == 0) {
        mBuildingFlags |= kOrbitalBuildingBit;
    }
    if (created && IsFacility()) {
        // A facility whose module terminals cannot be made still stands: it
        // only goes without them and without the map-loaded step.
        CreateModuleTerminals();
    }
    return created;
}

void Building::BuildDeployableLimits() {
    if (mBuildingProperties == nullptr || GetManager() == nullptr) {
        return;
    }
    // Tries 33 key pairs: first the bare names, then those ending in 0 to 31. A gap in the
    // numbering is skipped, not taken as the end.
    for (int32_t suffix = -1; suffix < 32; ++suffix) {
        char typeKey[48];
        char countKey[48];
        if (suffix < 0) {
            std::snprintf(typeKey, sizeof(typeKey), "%s", "max_deployable_type");
            std::snprintf(countKey, sizeof(countKey), "%s", "max_deployable_count");
        } else {
            std::snprintf(typeKey, sizeof(typeKey), "%s%d", "max_deployable_type",
                          static_cast<int>(suffix));
            std::snprintf(countKey, sizeof(countKey), "%s%d", "max_deployable_count",
                          static_cast<int>(suffix));
        }
        StringRef typeName;
        if (!LookupProperty(InternName(typeKey), typeName)) {
            continue;
        }
        // The limit is 10 when the count key is missing, and also when its text is 0 or does not
        // begin with a digit.
        int32_t count = 10;
        StringRef countText;
        if (LookupProperty(InternName(countKey), countText)) {
            int64_t value = 0;
            // Reads leading digits only: "25x" gives 25. The 64-bit value is capped as soon as it
            // passes INT32_MAX, so the next multiplication cannot overflow.
            for (const char* c = countText.c_str(); *c >= '0' && *c <= '9'; ++c) {
                value = value * 10 + (*c - '0');
                if (value > INT32_MAX) {
                    value = INT32_MAX;
                    break;
                }
            }
            count = value == 0 ? 10 : static_cast<int32_t>(value);
        }
        const auto typeNumber = static_cast<int32_t>(GetManager()->GetTypeIndex(typeName));
        // emplace keeps the first entry, so a type named under two suffixes keeps the limit of the
        // earlier one. Both maps get the same keys.
        mDeployableLimits.emplace(typeNumber, count);
        mDeployables.emplace(typeNumber, DeployableSet(&Building::DeployableOrder));
    }
}

// Makes one terminal and tells two failures apart. Without an identifier factory or a free
// identifier it returns null and leaves failed alone, so the building simply lacks that terminal;
// failed is set only when no object could be made or it is of the wrong kind. The manager must not
// be null, which CreateModuleTerminals checks beforehand.
GameObject* Building::CreateModuleTerminal(const char* typeName, uint32_t kindId, bool& failed) {
    LocalGuidFactoryInterface* guids = GetManager()->GetLocalGuidFactory();
    uint16_t guid = 0;
    if (guids == nullptr || !guids->TryAllocate(guid)) {
        return nullptr;
    }
    GameObject* object = GetManager()->CreateGameObject(InternName(typeName), guid, 0);
    if (object == nullptr || !object->IsKindOf(kindId)) {
        failed = true;
        return nullptr;
    }
    object->AssignFlag(kFlagAuxState, true);
    // The terminal serves the base as a whole: the building is its owner.
    if (auto* recharge = dynamic_cast<AncientWeaponRechargeTerminal*>(object)) {
        recharge->SetAggregateOwner(this);
    } else if (auto* medical = dynamic_cast<MedicalTerminal*>(object)) {
        medical->SetAggregateOwner(this);
    }
    return object;
}

bool Building::CreateModuleTerminals() {
    if (GetManager() == nullptr) {
        return false;
    }
    // A wrong weapon module only marks the step failed; a wrong healing
    // module ends it.  Either way the map-loaded step is left out.
    bool weaponFailed = false;
    mWeaponModuleTerminal.Set(
        CreateModuleTerminal("recharge_terminal_weapon_module", 3, weaponFailed));
    bool healingFailed = false;
    mHealingModuleTerminal.Set(
        CreateModuleTerminal("medical_terminal_healing_module", 48, healingFailed));
    if (weaponFailed || healingFailed) {
        return false;
    }
    // Also reached when a terminal is null for want of an identifier, so such a facility still
    // looks for its force dome.
    WatchMapLoaded();
    return true;
}

void Building::OnMapLoaded() {
    for (GameObject* terminal : {mWeaponModuleTerminal.Get(), mHealingModuleTerminal.Get()}) {
        // A terminal that is already a child is left in its slot. The slot count is read anew for
        // each one, so the second goes behind the first.
        if (terminal != nullptr && terminal->GetParent() != this) {
            AddChild(terminal, GetSlotCount());
        }
    }
    if (GetManager() != nullptr) {
        std::vector<GameObject*> domes;
        GetManager()->GetObjectsOfType(30, domes);
        // Only domes within kForceDomeRadius are considered, and the nearest is taken.
        mForceDome.Set(FindNearestTo(domes, kForceDomeRadius));
    }
}

// --- notices ---------------------------------------------------------------------

void Building::NotifyObjectChanged(GameObjectMessage* message) {
    switch (message->mCode) {
        case GameObject_Destroyed:
        case GameObject_Deleting:
            // The building's own end is no deployable's, so it is left out. Every other subject is
            // passed on without checking here whether it is one of the deployables.
            if (message->mSubject != nullptr && message->mSubject != this) {
                ReleaseDeployable(message->mSubject);
            }
            break;
        case CaptureTerminal_CapturingEmpireChanged:
            // The cast below relies on the message code alone, and the subject must be the current
            // capture terminal, so a notice from a replaced one is not relayed.
            if (message->mSubject != nullptr &&
                message->mSubject == static_cast<GameObject*>(mCaptureTerminal)) {
                const auto* changed =
                    static_cast<CaptureTerminalCapturingEmpireChangedMessage*>(message);
                BuildingHackStateMessage relay(this, changed->mOldEmpire, changed->mNewEmpire);
                Deliver(relay);
            }
            break;
        default:
            break;
    }
    // Runs for every code, including those handled above, so the base sees each notice.
    MapObject::NotifyObjectChanged(message);
}

// --- overrides of the tree and place ---------------------------------------------

void Building::SetPosition(const Vector3d& position) {
    MapObject::SetPosition(position);
    // Module terminals sit at the building's own position. They are moved by pointer because they
    // are not children until OnMapLoaded attaches them.
    for (GameObject* terminal : {mWeaponModuleTerminal.Get(), mHealingModuleTerminal.Get()}) {
        if (terminal != nullptr) {
            terminal->SetPosition(position);
        }
    }
}

void Building::SetEmpire(int32_t empire) {
    // Only a real change releases the deployables, and it happens while the building still has its
    // old empire.
    if (empire != GetEmpire()) {
        ReleaseAllDeployables();
    }
    MapObject::SetEmpire(empire);
    // Children are set even when the empire is unchanged, which brings any child that differs back
    // in line. Empty slots are skipped.
    for (uint32_t slot = 0; slot < GetSlotCount(); ++slot) {
        if (GameObject* child = GetChildAt(slot)) {
            child->SetEmpire(empire);
        }
    }
}

void Building::AddChild(GameObject* child, uint32_t slot) {
    MapObject::AddChild(child, slot);
    // The base step may leave the child without this parent; then nothing about it is recorded.
    if (child == nullptr || child->GetParent() != this) {
        return;
    }
    if (child->IsKindOf(CaptureTerminal::kTypeId)) {
        auto* terminal = static_cast<CaptureTerminal*>(child);
        if (!IsFacility()) {
            terminal->SetOutsideFacility(true);
        }
        // The watch moves with the pointer: the old terminal is dropped before the new one is
        // watched, and adding the same terminal again does not register a second time.
        if (mCaptureTerminal != terminal && GetManager() != nullptr) {
            if (mCaptureTerminal != nullptr) {
                GetManager()->RemoveObjectObserver(this, mCaptureTerminal,
                                                   CaptureTerminal_CapturingEmpireChanged);
            }
            GetManager()->AddObjectObserver(this, terminal, CaptureTerminal_CapturingEmpireChanged);
        }
        mCaptureTerminal = terminal;
        // Leaves before the SetEmpire call below, so a capture terminal keeps its own empire when
        // attached; a later Building::SetEmpire does reach it.
        return;
    }
    child->SetEmpire(GetEmpire());
    if (child->IsKindOf(ObjectClassId::GeneratorBase)) {
        mGeneratorBase = child;
    } else if (child->IsKindOf(ObjectClassId::SpawnTube)) {
        // Keeps each tube once, which is why RemoveChild needs to erase only one entry.
        if (std::find(mSpawnTubes.begin(), mSpawnTubes.end(), child) == mSpawnTubes.end()) {
            mSpawnTubes.push_back(child);
        }
    } else if (child->IsKindOf(BuildingResourceSilo::kTypeId)) {
        // The silo has learnt its building (and filled up) in its own
        // SetParent, which the base step called.
        mResourceSilo = static_cast<BuildingResourceSilo*>(child);
    } else if (child->IsKindOf(ObjectClassId::MainTerminal)) {
        mMainTerminal = child;
    }
}

void Building::RemoveChild(GameObject* child) {
    MapObject::RemoveChild(child);
    // A child that still has this parent was not removed, so the pointers to it must stay.
    if (child == nullptr || child->GetParent() == this) {
        return;
    }
    // These are plain pointers that would dangle once the child is deleted, so each is cleared
    // here. For the capture terminal the watch set up by AddChild has to end as well.
    if (child == static_cast<GameObject*>(mCaptureTerminal)) {
        if (GetManager() != nullptr) {
            GetManager()->RemoveObjectObserver(this, child, CaptureTerminal_CapturingEmpireChanged);
        }
        mCaptureTerminal = nullptr;
    } else if (child == mGeneratorBase) {
        mGeneratorBase = nullptr;
    } else if (child == static_cast<GameObject*>(mResourceSilo)) {
        mResourceSilo = nullptr;
    } else if (child == mMainTerminal) {
        mMainTerminal = nullptr;
    } else {
        auto it = std::find(mSpawnTubes.begin(), mSpawnTubes.end(), child);
        if (it != mSpawnTubes.end()) {
            mSpawnTubes.erase(it);
        }
    }
}

// --- mount zones ---------------------------------------------------------------------

void Building::BuildMountZones(GameObjectManager& manager) {
    if (mBuildingProperties == nullptr) {
        return;
    }
    int32_t position = 0;
    for (const auto& record : mBuildingProperties->mountZones) {
        // A null record, or one for which the manager makes no zone, is passed over without a log
        // line. A zone that fails Initialize is never added and is destroyed at the end of this
        // turn.
        auto zone =
            record != nullptr ? manager.CreateBuildingAvatarMountZone(record.get()) : nullptr;
        if (zone != nullptr && (!zone->Initialize() || !AddMountZone(std::move(zone)))) {
            klog::Error("GameObjectManager", "CreateBuilding",
                        "Mount zone %d failed to initialize for Building of class '%s'", position,
                        GetClassName().c_str());
        }
        // Counts every record, skipped ones too, so the logged number is the index in the record's
        // list: if record 0 is null and record 1 fails, the log says 1.
        ++position;
    }
}

bool Building::AddMountZone(std::unique_ptr<BuildingAvatarMountZone> zone) {
    if (zone == nullptr) {
        return false;
    }
    // The zone gets a plain pointer back to the building, while the building's list owns the zone.
    zone->SetOwner(this);
    mMountZones.push_back(std::move(zone));
    return true;
}
