#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "core/math/Vector3d.h"
#include "core/text/StringRef.h"
#include "game_engine/EngineHandle.h"
#include "knclient/game/objects/BuildingPort.h"
#include "knclient/objects/buildings/ClientMapObject.h"

class Building;
class ClientBuildingProperties;
class TimedEvent;

// The client object of a facility, tower or other structure.  It turns the
// shared building's state into what the player sees and reads: interior
// lighting and indicator keys, the generator's power animation, the silo's
// warning effect, the capture core, the owner's flag, and the chat lines
// about power, resources and the force dome.  It makes the building's
// barriers once the map's objects are loaded and keeps the server's count
// table of objects deployed at the building.
class ClientBuilding : public ClientMapObject, public BuildingPort {
public:
    // The session's port (ClientBuildingPort.cpp).
    BuildingPort* GetBuildingPort() override { return this; }
    // A facility's resupply object is its weapon-module recharge terminal,
    // its proximity terminal the healing-module medical terminal.
    GameObject* GetResupplyObject() override;
    GameObject* GetProximityTerminal() override;
    bool HasBuildingHint() override { return HasUseHint(); }
    // The shared building's type (1 to 5 the facilities, 55 without a record).
    int32_t GetBuildingInfoKind() override;
    // As<ClientBuilding> finds this class and those derived from it.
    static constexpr ClientFamily kFamily = ClientFamily::kBuilding;
    bool IsOfFamily(ClientFamily family) const override {
        return family == kFamily || ClientMapObject::IsOfFamily(family);
    }
    // Timed events: the dome-pending slot and the flag's phase.
    static constexpr int32_t kEventDomePending = 6;
    static constexpr int32_t kEventFlagPhase = 7;
    static constexpr uint32_t kDomePendingDelay = 250;
    static constexpr uint32_t kFlagPhaseInterval = 1500;
    // Lighting modes.
    enum class Lighting : int32_t { kNone = 0, kNormal = 1, kHacked = 2, kOffline = 3, kVirus = 4 };
    // Force-dome actions.
    static constexpr uint32_t kActionDomeOn = 11, kActionDomeOff = 12, kActionDomeOnSilent = 13;

    ClientBuilding(GameObject* object, ClientGameObjectProperties* properties);
    ~ClientBuilding() override;

    [[nodiscard]] bool Initialize() override;
    void Notify(GameObjectMessage* message) override;
    // Ticked only when the type lists barriers.
    bool IsAlwaysTicked() const override;
    bool SetAttribute(uint32_t id, int32_t value) override;
    bool HandleAction(uint32_t code) override;
    void RefreshProperties() override;
    bool OnTimedEvent(uint32_t now, TimedEvent* event) override;
    // Children attached to a building are shown.
    bool ShowsChildInSlot(const GameObject* child, uint32_t slot) const override {
        (void)child, (void)slot;
        return true;
    }

    // The server's count table of objects deployed at the building; handed
    // its own table, nothing changes.
    void SetDeployedCounts(const std::map<uint32_t, uint32_t>& counts) override;
    const std::map<uint32_t, uint32_t>& GetDeployedCounts() const { return mDeployedCounts; }

    // Makes the type's barriers around the building (once the map's objects
    // are loaded); a barrier excluded for the current zone or whose object
    // cannot be made is skipped.
    void CreateBarriers();
    // The barrier nearest the point: its position, orientation and physics
    // model name; false (outputs untouched) without barriers.
    bool FindNearestBarrier(const Vector3d& point, Vector3d& position, int32_t angles[3],
                            StringRef& physicsName) const;
    const std::vector<ClientGameObject*>& GetBarriers() const { return mBarriers; }

    // The lighting and indicator keys for the building's state; a forced
    // mode of 1..4 replaces the worked-out one.  Returns the mode applied
    // (kNone when the building has no mesh state).
    Lighting UpdateInteriorLighting(bool suppressVirus = false, Lighting forced = Lighting::kNone);
    // The flag's key: the owner outfit's flag decal in one phase, the
    // empire's code in the other, nothing for a neutral building.
    void UpdateFlagKey(bool toggle);
    StringRef GetFlagKey() const { return mFlagKey; }
    bool GetFlagPhase() const { return mFlagPhase; }
    engine3d::E3DHandle GetResourceWarningEffect() const { return mResourceWarningEffect; }
    ClientGameObject* GetCaptureCore() const { return mCaptureCore; }
    bool IsDomePending() const { return mDomePending != nullptr; }
    ClientBuildingProperties* GetBuildingProperties() const { return mBuildingProperties; }
    // How the owner-change notices name the building: its display name and,
    // after a blank, its name in the zone's data (when that has one).
    std::string GetLabel(uint32_t zone) const;
    bool GetZoneLabel(uint32_t zone, std::string& label) const override {
        label = GetLabel(zone);
        return true;
    }
    // Whether the type's record carries a use hint: an avatar mount zone
    // through which soldiers mount the building.
    bool HasUseHint() const;
    // The mark of a carried ball's target: shown while the player carries
    // the ball that is to be brought here.  False when unchanged.
    bool SetTargetMark(bool shown) override;
    bool IsTargetMarked() const { return mTargetMarked; }

    // The texture name of an outfit's logo: "flag"/"oi" + "_decal" + the
    // number in at least two digits, with "_" and the empire's code when the
    // engine has that material, else the plain name when it has that; the
    // null name for logo 0 or when neither exists.
    static StringRef GetDecalName(uint32_t decal, int32_t empire, bool flag);
    // The building with barriers nearest to the object, the only kind a
    // barrier contact can have touched; null when its manager has none.
    static GameObject* FindNearestWithBarriers(const GameObject& from);

private:
    Building* SharedBuilding() const;
    void OnPowerStateChanged();
    void OnGeneratorStateChanged();
    void OnResourceStateChanged();
    void OnMapObjectsLoaded();
    void OnActivated();
    void RestartDomePending();
    void WatchMainTerminal(bool on);
    // A power, generator or resource line: only with no map load pending and
    // the player's avatar inside the building's radius.
    void PrintBuildingLine(const char* key, const std::string& second) const;
    std::string ZoneBuildingName() const;
    engine3d::E3DHandle LightingMeshState() const;

    ClientBuildingProperties* mBuildingProperties = nullptr;
    std::vector<ClientGameObject*> mBarriers;
    std::map<uint32_t, uint32_t> mDeployedCounts;
    ClientGameObject* mCaptureCore = nullptr;
    engine3d::E3DHandle mResourceWarningEffect;
    engine3d::E3DHandle mMeshSystem;
    TimedEvent* mDomePending = nullptr;
    StringRef mFlagKey = StringRef::NullName();
    bool mFlagPhase = false;
    bool mWatchingMapLoaded = false;
    bool mTargetMarked = false;
    GameObject* mWatchedTerminal = nullptr;
};
