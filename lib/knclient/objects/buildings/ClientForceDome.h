#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/math/Vector3d.h"
#include "knclient/game/objects/BuildingPort.h"
#include "knclient/objects/buildings/ClientMapObject.h"
#include "knclient/objects/weapons/EffectHolder.h"
#include "knclient/physics/Physics_C.h"

class Building;
class ClientBarrier;
class ClientForceDomeGenerator;
class ClientForceDomeProperties;
class PhysicsModelDef;
class SoundEmitter;
struct SoundEntry;

// The force dome a facility raises over itself.  It follows the facility's
// dome flag: up, the dome mesh becomes solid for rays, a barrier object
// carries the dome's physics (a double-sided shell of triangles the dome
// hands the physics kit), the activate and active effects play and a hum
// follows the listener along the dome's surface; down, the deactivate
// effect plays and the barrier goes.  The dome also makes its generator.
class ClientForceDome : public ClientMapObject, public BarrierTriangleSource, public BuildingPort {
public:
    // The session's port: the dome answers whether a point is near it
    // (ClientBuildingPort.cpp).
    BuildingPort* GetBuildingPort() override { return this; }
    bool IsNearForceDome(const Vector3d& point, float reach) override;
    // As<ClientForceDome> finds this class and those derived from it.
    static constexpr ClientFamily kFamily = ClientFamily::kForceDome;
    bool IsOfFamily(ClientFamily family) const override {
        return family == kFamily || ClientMapObject::IsOfFamily(family);
    }
    // Timed events: the activate phase, the active phase, the barrier's
    // settling and the generator's retract sound.
    static constexpr int32_t kEventActivate = 6, kEventActive = 7, kEventBarrier = 8,
                             kEventRetract = 9;
    static constexpr uint32_t kPhaseDelay = 2000, kBarrierDelay = 250;
    // Flags of the shell records in the kit's triangle list.
    static constexpr int32_t kShellFlags = 29;
    static constexpr float kInnerScale = 0.995f, kOuterScale = 1.005f;
    // The building searches.
    static constexpr float kBuildingSearchRadius = 300.0f;
    // The hum plays only between 25 and 250 units from the building.
    static constexpr float kHumNearSquared = 625.0f, kHumFarSquared = 62500.0f;
    static constexpr uint32_t kRayFlags = 0x200000;
    static constexpr uint32_t kSoundFlags = 98;
    // State bits.
    static constexpr uint32_t kShellHandedOut = 0x1, kHostile = 0x2;

    enum class Phase { kActivate, kActive, kDeactivate };

    ClientForceDome(GameObject* object, ClientGameObjectProperties* properties);
    // Frees the shell, removes the barrier, stops the hum and the effect.
    ~ClientForceDome() override;

    // The base, then watches the map's load (18) and the player (0).
    [[nodiscard]] bool Initialize() override;
    // Only the map's load, the player change, and the building's empire
    // (47) and dome flag (249); the base sees none.
    void Notify(GameObjectMessage* message) override;
    bool OnTimedEvent(uint32_t now, TimedEvent* event) override;
    void RefreshProperties() override;
    bool HasMeshNames() const override { return true; }
    // The base, then the hum follows the listener.
    void UpdateStatusSounds(float elapsed, const Vector3d& listener) override;

    // The shell, built on first use: twice the model's triangles, or none
    // without a mesh, a building or a model with triangles.
    int32_t GetTriangleCount() override;
    const physkit::Triangle* GetTriangles() override;
    // The normal of shell record i (inward for the inner, outward for the
    // outer record); zero past the end.
    Vector3d GetShellNormal(int32_t index) const;

    // Builds the shell of the last part of the model that holds triangles
    // at the pose given; answers the number of records.
    static int32_t BuildShell(const PhysicsModelDef& model, const Vector3d& position,
                              const std::array<int32_t, 3>& angles,
                              std::vector<physkit::Triangle>& records,
                              std::vector<Vector3d>& normals);

    bool IsUp() const;
    // An engine ray from the point toward the building, of the length,
    // hits something.
    bool RayHitsTowardBuilding(const Vector3d& point, float length) const;
    // Follows the building's dome flag; `immediate` skips the activate phase.
    void UpdateDomeState(bool immediate);
    // Places the hum where a ray from the listener meets the dome; stops it
    // outside the hum's ring or without a hit.
    void PlaceHum(const Vector3d& listener);

    // "amp", "comm", "cryo", "tech", "dsp" for the building's info types 1
    // to 5; empty for any other.
    static const char* FacilityKind(int32_t buildingType);
    // The effect of the phase: prefix, the kind's name, the suffix, and "_"
    // with the building's empire code in lower case when it has one.
    std::string EffectName(Phase phase) const;

    Building* GetBuilding() const { return mBuilding; }
    ClientForceDomeGenerator* GetGenerator() const;
    ClientBarrier* GetBarrier() const { return mBarrier; }
    bool IsHostile() const { return (mStateBits & kHostile) != 0; }
    const std::string& GetLastEffectName() const { return mLastEffectName; }
    SoundEmitter* GetHum() const { return mHum.get(); }
    bool IsEventPending(int32_t type) const;

private:
    // Finds the building, hides the dome's mesh from rays and drawing and
    // makes the generator; a dome already up is shown at once.
    void OnMapObjectsLoaded();
    void FindBuilding();
    void WatchBuilding(Building* building);
    void CreateGenerator();
    void UpdateHostility();
    void StartPhase(Phase phase);
    void QueueGeneratorSound(const SoundEntry& entry);
    void StopHum();
    void RemoveBarrier();
    std::string KindName() const;

    uint32_t mStateBits = 0;
    ClientForceDomeProperties* mDomeProperties = nullptr;
    EffectHolder mEffect;
    std::string mLastEffectName;
    TimedEvent* mActiveEvent = nullptr;
    TimedEvent* mActivateEvent = nullptr;
    TimedEvent* mBarrierEvent = nullptr;
    TimedEvent* mRetractEvent = nullptr;
    std::vector<physkit::Triangle> mShell;
    std::vector<Vector3d> mShellNormals;
    bool mShellBuilt = false;
    ClientBarrier* mBarrier = nullptr;
    GameObject* mGenerator = nullptr;
    Building* mBuilding = nullptr;
    bool mWatchingMap = false;
    bool mWatchingPlayer = false;
    std::unique_ptr<SoundEmitter> mHum;
};
