#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/math/Vector3d.h"
#include "knobjects/shared/registry/GameObjectObserver.h"

class Building;
class GameObject;
class GameObjectManager;

// The registry of the buildings of the loaded zone: collects every building
// and warpgate as it is created (until the map has loaded), counts which
// empire holds the facilities, and forms the link groups through which
// linked facilities of one empire share their benefits and zure modules.
class BuildingManager : public GameObjectObserver {
public:
    // Benefit kinds of FindBenefitBuilding.
    enum BenefitKind : int32_t {
        kAmpBenefit = 1,
        kCommBenefit = 2,
        kCryoBenefit = 3,
        kTechPlantBenefit = 4,
        kDspBenefit = 5,
    };

    explicit BuildingManager(GameObjectManager* manager);
    ~BuildingManager() override;

    void NotifyObjectChanged(GameObjectMessage* message) override;
    // Empty lists; true when they exist.
    virtual bool Initialize();
    virtual bool AddBuilding(Building* building);
    virtual void RemoveBuilding(Building* building);
    // Called after every recomputation of the link groups.
    virtual void OnLinkGroupsChanged() {}

    const std::vector<Building*>& GetBuildings() const { return *mBuildings; }
    const std::vector<Building*>& GetFacilities() const { return *mFacilities; }
    const std::vector<Building*>& GetZureFacilities() const { return *mZureFacilities; }
    const std::vector<GameObject*>& GetWarpgates() const { return *mWarpgates; }
    int32_t GetFacilityCount() const { return mFacilityCount; }
    int32_t GetZureFacilityCount() const { return mZureFacilityCount; }
    int32_t GetEmpireFacilityCount(int32_t empire) const;
    int32_t GetControllingEmpire() const { return mControllingEmpire; }
    int32_t GetPreviousControllingEmpire() const { return mPreviousControllingEmpire; }
    int32_t GetNextLinkGroup() const { return mNextLinkGroup; }

    // Nearest by 3-D distance among the buildings that pass (with a silo when
    // needSilo; of the empire unless it is 3 and exactEmpire is false).
    Building* FindNearestBuilding(const Vector3d& point, int32_t empire, bool needSilo,
                                  bool exactEmpire) const;
    // Nearest spawnable building of the empire: kind 6 towers and the
    // redoubt, kind 7 every other building.
    Building* FindNearestSpawnBuilding(float x, float y, float z, int32_t empire,
                                       int32_t kind) const;
    // The building whose benefit reaches the object, whether the object is
    // inside it and whether the benefit of the kind holds there.
    Building* FindBenefitBuilding(GameObject* object, bool& inside, bool& hasBenefit, int32_t kind,
                                  bool* onlyEmpireWide) const;
    // The radar's name for the same search.
    Building* FindSoiBuilding(GameObject* object, bool& inside, bool& hasBenefit, int32_t kind,
                              bool* onlyEmpireWide) const {
        return FindBenefitBuilding(object, inside, hasBenefit, kind, onlyEmpireWide);
    }
    int32_t CountNeutralFacilities(bool includeNeutralCaptures) const;
    // Empties the registry and collects again; the counts and the
    // controlling empires start over too.
    void Reset();

    void RecomputeLinkGroups();
    void UpdateEmpireControl(Building* building, int32_t oldEmpire);

private:
    void WalkLinks(Building* building, std::vector<Building*>& group, uint32_t& benefits,
                   uint32_t& modules);
    void OnMapLoaded();
    void Collect();
    // Takes every entry of the warpgate off the list and stops watching it.
    void RemoveWarpgate(GameObject* warpgate);
    void Subscribe(GameObject* object, uint32_t code);
    void Unsubscribe(GameObject* object, uint32_t code);

    GameObjectManager* mManager;
    std::unique_ptr<std::vector<Building*>> mBuildings;
    std::unique_ptr<std::vector<Building*>> mFacilities;
    std::unique_ptr<std::vector<GameObject*>> mWarpgates;
    std::unique_ptr<std::vector<Building*>> mZureFacilities;
    int32_t mFacilityCount = 0;
    int32_t mZureFacilityCount = 0;
    std::array<int32_t, 3> mEmpireFacilityCounts{0, 0, 0};
    int32_t mControllingEmpire = 3;
    int32_t mPreviousControllingEmpire = 3;
    int32_t mNextLinkGroup = 0;
    bool mCollecting = false;
};
