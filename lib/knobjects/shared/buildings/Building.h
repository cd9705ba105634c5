#pragma once
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/OwningVector.h"
#include "core/math/Vector3d.h"
#include "knobjects/shared/buildings/MapObject.h"
#include "knobjects/shared/registry/ObserverSmartPtr.h"

class BuildingAvatarMountZone;
class BuildingProperties;
class BuildingResourceSilo;
class CaptureTerminal;

// A building of the map: a facility, tower or other structure.  The hub of
// a base: it links its capture terminal, main terminal, generator, silo and
// spawn tubes as they are added, keeps the base's server-driven state and
// announces every change of it.
class Building : public GameObjectKind<MapObject, ObjectClassId::Building> {
public:
    static constexpr int32_t kNoPropertiesType = 55;
    static constexpr uint32_t kAllModuleTypesMask = 252;
    static constexpr float kForceDomeRadius = 300.0f;

    // Bits of the building flag word.
    enum BuildingFlag : uint32_t {
        kSpawnAllowedBit = 1u << 2,
        kShuttleLandedBit = 1u << 3,
        kVtBuildingBit = 1u << 4,
        kOrbitalBuildingBit = 1u << 5,
        // The entry barrier keeps out soldiers and vehicles of other empires
        // (the server's attribute 67).
        kBarrierBit = 1u << 6,
        kForceDomeBit = 1u << 7,
    };
    // Benefit bits.
    enum Benefit : uint32_t {
        kAmpStationBenefit = 1,
        kDspBenefit = 2,
        kCryoFacilityBenefit = 4,
        kCommStationBenefit = 8,
        kTechPlantBenefit = 16,
    };

    using DeployableSet = std::set<GameObject*, bool (*)(const GameObject*, const GameObject*)>;

    Building(BuildingProperties* properties, uint16_t guid);
    ~Building() override;

    // --- virtual operations -------------------------------------------------
    void NotifyObjectChanged(GameObjectMessage* message) override;
    bool PostCreate() override;
    StringRef TranslateName(StringRef name) const override;
    void ResolveProperties() override;
    void SetPosition(const Vector3d& position) override;
    void SetEmpire(int32_t empire) override;
    void AddChild(GameObject* child, uint32_t slot) override;
    void RemoveChild(GameObject* child) override;

    // --- queries --------------------------------------------------------------
    BuildingProperties* GetBuildingProperties() const { return mBuildingProperties; }
    int32_t GetBuildingType() const;
    static bool IsFacilityType(int32_t type) { return type >= 1 && type <= 5; }
    static bool IsZureFacilityType(int32_t type) { return type == 47 || type == 48 || type == 50; }
    static bool IsTowerType(int32_t type) { return type >= 12 && type <= 14; }
    static bool IsWarpgateType(int32_t type) {
        return type == 8 || type == 49 || type == 51 || type == 52;
    }
    bool IsFacility() const { return IsFacilityType(GetBuildingType()); }
    bool IsZureFacility() const { return IsZureFacilityType(GetBuildingType()); }
    bool IsTower() const { return IsTowerType(GetBuildingType()); }
    float GetSoiRadius() const;
    // Horizontal distance to the point within the sphere-of-influence radius;
    // false without a properties record.
    bool ContainsPoint2D(const Vector3d& point) const;
    float GetBindRunningMultiplier() const;
    bool HasCaptureTerminal() const { return mCaptureTerminal != nullptr; }
    bool IsMainTerminalHackedWith(int32_t value) const;
    bool IsMainTerminalHacked() const;
    // The main terminal carries the virus of that number (3 jams radar).
    bool HasVirus(int32_t virus) const { return IsMainTerminalHackedWith(virus); }
    bool IsBeingCaptured() const;
    int32_t GetCapturingEmpire() const;
    bool HasUsableSpawnTube() const;
    uint32_t GetOwnBenefitBit() const;
    uint32_t GetActiveModuleMask() const;

    bool HasAmpBenefit(int32_t empire, bool checkHack, bool* onlyEmpireWide) const;
    bool HasDspBenefit(int32_t empire, bool checkHack, bool* onlyEmpireWide) const;
    bool HasCryoFacilityBenefit(int32_t empire, bool checkHack, bool* onlyEmpireWide) const;
    bool HasCommBenefit(int32_t empire, bool checkHack, bool* onlyEmpireWide) const;
    bool HasTechPlantBenefit(int32_t empire, bool checkHack, bool* onlyEmpireWide) const;
    bool HasOwnDspBenefit(bool checkHack) const;

    uint32_t GetBuildingFlags() const { return mBuildingFlags; }
    bool IsSpawnAllowed() const { return (mBuildingFlags & kSpawnAllowedBit) != 0; }
    bool IsForceDomeUp() const { return (mBuildingFlags & kForceDomeBit) != 0; }
    uint32_t GetBenefitFlags() const { return mBenefitFlags; }
    int32_t GetLinkGroup() const { return mLinkGroup; }
    void SetLinkGroup(int32_t group) { mLinkGroup = group; }
    CaptureTerminal* GetCaptureTerminal() const { return mCaptureTerminal; }
    GameObject* GetMainTerminal() const { return mMainTerminal; }
    GameObject* GetGeneratorBase() const { return mGeneratorBase; }
    BuildingResourceSilo* GetResourceSilo() const { return mResourceSilo; }
    int32_t GetGeneratorState() const { return mGeneratorState; }
    int32_t GetResourceState() const { return mResourceState; }
    int32_t GetPowerState() const { return mPowerState; }
    const std::vector<int32_t>& GetPathNumbers() const { return mPathNumbers; }
    const std::vector<GameObject*>& GetSpawnTubes() const { return mSpawnTubes; }
    const std::map<int32_t, DeployableSet>& GetDeployables() const { return mDeployables; }
    const std::map<int32_t, int32_t>& GetDeployableLimits() const { return mDeployableLimits; }
    int32_t GetOwnerOutfitId() const { return mOwnerOutfitId; }
    const std::u16string& GetBuildingName() const { return mBuildingName; }
    int32_t GetStatusValue() const { return mStatusValue; }
    int32_t GetOwnerOutfitValue() const { return mOwnerOutfitValue; }
    void SetOwnerOutfitValue(int32_t value) { mOwnerOutfitValue = value; }
    int32_t GetFriendlyDensity(int32_t empire) const;
    int32_t GetEnemyDensity(int32_t empire) const;
    uint32_t GetModuleMask() const { return mModuleMask; }
    uint32_t GetLinkedModuleMask() const { return mLinkedModuleMask; }
    const std::map<int32_t, uint32_t>& GetZureModules() const { return mZureModules; }
    GameObject* GetWeaponModuleTerminal() const { return mWeaponModuleTerminal.Get(); }
    GameObject* GetHealingModuleTerminal() const { return mHealingModuleTerminal.Get(); }
    GameObject* GetForceDome() const { return mForceDome.Get(); }

    // --- setters (each notice only on a change) ---------------------------------
    void SetSpawnAllowed(bool on, bool force);
    void SetGeneratorState(int32_t state);
    void SetResourceState(int32_t state);
    void SetPowerState(int32_t state);
    void SetFriendlyDensity(int32_t empire, int32_t level);
    void SetEnemyDensity(int32_t empire, int32_t level);
    void SetBarrierRaised(bool on);
    void SetOwnerOutfitId(int32_t id);
    void SetStatusValue(int32_t value);
    bool SetForceDomeState(bool on, bool quiet);
    void SetBuildingName(const std::u16string& name);
    void SetBenefitFlags(uint32_t flags);
    void SetModuleMask(uint32_t mask);
    void SetLinkedModuleMask(uint32_t mask);
    // Set and cleared by the orbital shuttle pad as a shuttle lands on it
    // and leaves; no notice.
    void SetShuttleLanded(bool on) {
        mBuildingFlags =
            on ? (mBuildingFlags | kShuttleLandedBit) : (mBuildingFlags & ~kShuttleLandedBit);
    }
    void AddZureModule(int32_t type, uint32_t milliseconds);
    void RemoveZureModule(int32_t type);
    void AppendPathNumbers(const std::vector<int32_t>& numbers);
    // The numbers of the map's paths that are this building's own.
    void SetPathNumbers(std::vector<int32_t> numbers) { mPathNumbers = std::move(numbers); }

    // --- mount zones --------------------------------------------------------------
    // Makes the avatar mount zones of the record through the manager's
    // factory, initialises and registers each; a zone that fails to
    // initialise is dropped with a logged line.
    void BuildMountZones(GameObjectManager& manager);
    // Gives the zone its owner and keeps it; false for a null zone.
    bool AddMountZone(std::unique_ptr<BuildingAvatarMountZone> zone);
    const OwningVector<BuildingAvatarMountZone>& GetMountZones() const { return mMountZones; }

    // --- deployables -------------------------------------------------------------
    // Counts a deployed object against the building when its type has a
    // limit: the building watches it (GameObject_Destroyed and GameObject_Deleting) and announces
    // it (Building_DeployablesChanged).  False when its type has no entry or is already counted.
    bool AddDeployable(GameObject* object);
    int32_t GetDeployableCount(int32_t typeNumber) const;
    // Takes a destroyed or deleted object out of its set and destroys it.
    void ReleaseDeployable(GameObject* object);
    // Destroys every counted deployable; the type entries stay.
    void ReleaseAllDeployables();

protected:
    // Once the map has loaded, the module terminals join the building and
    // the nearest force dome is found.
    void OnMapLoaded() override;

private:
    void BuildDeployableLimits();
    bool CreateModuleTerminals();
    GameObject* CreateModuleTerminal(const char* typeName, uint32_t kindId, bool& failed);
    bool HasBenefit(uint32_t bit, int32_t benefit, int32_t empire, bool checkHack,
                    bool* onlyEmpireWide) const;
    void SetStateValue(int32_t& member, int32_t value, uint32_t code);
    void SendDensity(std::array<int32_t, 3>& levels, int32_t empire, int32_t level, uint32_t code);
    static bool DeployableOrder(const GameObject* a, const GameObject* b);

    uint32_t mBuildingFlags = kSpawnAllowedBit;
    BuildingProperties* mBuildingProperties;
    uint32_t mBenefitFlags = 0;
    int32_t mLinkGroup = 0;
    CaptureTerminal* mCaptureTerminal = nullptr;
    GameObject* mMainTerminal = nullptr;
    GameObject* mGeneratorBase = nullptr;
    BuildingResourceSilo* mResourceSilo = nullptr;
    int32_t mGeneratorState = 0;
    int32_t mResourceState = 0;
    int32_t mPowerState = 0;
    std::vector<int32_t> mPathNumbers;
    std::vector<GameObject*> mSpawnTubes;
    OwningVector<BuildingAvatarMountZone> mMountZones;
    std::map<int32_t, DeployableSet> mDeployables;
    std::map<int32_t, int32_t> mDeployableLimits;
    int32_t mOwnerOutfitId = 0;
    std::u16string mBuildingName;
    int32_t mStatusValue = 0;
    int32_t mOwnerOutfitValue = 0;
    std::array<int32_t, 3> mFriendlyDensity{0, 0, 0};
    std::array<int32_t, 3> mEnemyDensity{0, 0, 0};
    uint32_t mModuleMask = 0;
    uint32_t mLinkedModuleMask = 0;
    std::map<int32_t, uint32_t> mZureModules;
    // Links that let go of their object when it is deleted.
    ObserverSmartPtr<GameObject> mWeaponModuleTerminal;
    ObserverSmartPtr<GameObject> mHealingModuleTerminal;
    ObserverSmartPtr<GameObject> mForceDome;
};
