#pragma once
// The zip lines and fixed teleport pad pairs of the current map, loaded from
// the map's "<map>.zpl" batch file: which line a soldier can mount, where a
// rider is after a frame, whether he has arrived, the terminus objects and
// the drawn cables.  A path's user flag marks a pad pair.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/math/Vector3d.h"
#include "core/text/CommandParser.h"
#include "core/text/StringRef.h"
#include "game_engine/EngineHandle.h"
#include "knclient/world/PathManager.h"
#include "knclient/world/ZipLineSegment.h"
#include "knobjects/shared/registry/GameObjectObserver.h"

class GameObject;
class GameProperties;

class ZipLineManager : public PathManager,
                       public CommandParserInterface,
                       public GameObjectObserver {
public:
    enum Command { kBeginPath = 0, kPathPoint = 1, kIsTeleporter = 2, kEndPath = 3 };
    enum Flag : uint32_t {
        kUnderground = 1u << 0,
        kSubscriptionPending = 1u << 1,
        kAvatarCollision = 1u << 2,
        kTerrainCollision = 1u << 3,
        kVehicleCollision = 1u << 4,
        kTeleportersBidirectional = 1u << 5,
    };
    static constexpr uint32_t kTeleporterFlag = 1;
    static constexpr float kRideSearchRadius = 5.0f;
    static constexpr float kArrivalSquared = 0.25f;

    struct Endpoint {
        GameObject* object = nullptr;  // not owned
        float x = 0.0f;
        int32_t pathIndex = 0;
    };

    static ZipLineManager& GetInstance();

    ZipLineManager();
    ~ZipLineManager() override;

    void LoadMap(StringRef mapName);
    void ApplyGameProperties(const GameProperties* properties);

    int32_t FindMountPoint(const Vector3d& position, bool& atStart) const;
    bool MoveAlong(int32_t index, float dt, bool forward, const Vector3d& current,
                   Vector3d& position) const;
    bool HasArrived(int32_t index, const Vector3d& position, bool forward) const;
    int32_t FindNearestSegment(const ObjectPath& path, float radius, bool forward,
                               const Vector3d& position, float& squaredDistance,
                               Vector3d& foot) const;
    ObjectPath* GetPath(int32_t index) const { return GetPathAt(index); }
    bool IsTeleporter(const ObjectPath* path) const;
    bool IsTeleporterAt(int32_t index) const { return IsTeleporter(GetPathAt(index)); }
    int32_t FindNearestStart(const Vector3d& position, Vector3d& point, float& squared) const {
        return FindNearestTerminus(true, position, point, squared);
    }
    int32_t FindNearestEnd(const Vector3d& position, Vector3d& point, float& squared) const {
        return FindNearestTerminus(false, position, point, squared);
    }
    void SetEndpointObject(int32_t index, GameObject* object, bool atStart);
    void PlayTerminusState(int32_t index, bool atStart);
    void OnTeleport(int32_t index, int32_t kind);
    void UpdateVisuals(const Vector3d& position, float radius, bool debug);

    void AddPath(std::unique_ptr<ObjectPath> path) override;
    bool RemovePath(int32_t index) override;
    bool HandleCommand(int id, const ArgList& args) override;
    // Manager resets drop every path.
    void NotifyObjectChanged(GameObjectMessage* message) override;

    uint32_t GetFlags() const { return flags_; }
    float GetEnterRadius() const { return enterRadius_; }
    // How far a soldier who just asked to attach must walk before he may
    // ask again: the players' leave radius, the distance that takes a
    // soldier off a terminus.
    float GetAttachCooldownDistance() const { return leaveRadius_; }
    // Within this squared distance of an end a soldier counts as at it.
    float GetEndThresholdSquared() const { return enterRadius_ * enterRadius_; }
    float GetEnterHeight() const { return enterHeight_; }
    float GetSpeed() const { return speed_; }
    void SetCableColour(uint32_t colour) { cableColour_ = colour; }
    void SetSelection(int32_t path, int32_t point) {
        selectedPath_ = path;
        selectedPoint_ = point;
    }
    const std::vector<Endpoint>& GetStartIndex() const { return startIndex_; }
    const std::vector<Endpoint>& GetEndIndex() const { return endIndex_; }
    const std::vector<std::unique_ptr<ZipLineSegment>>& GetCableSegments() const {
        return segments_;
    }
    bool HasCables() const { return !cableGroup_.IsNull(); }

private:
    void RegisterCommands();
    void RebuildIndexes();
    void InsertEndpoints(int32_t index);
    void ReleaseCables();
    void BuildCables();
    void FindTermini();
    void DrawDebugPath(int32_t index, uint32_t colour, int32_t markedPoint) const;
    bool WithinReach(const Vector3d& terminus, const Vector3d& position) const;
    // The path whose first (or last) point, offset not added, is nearest;
    // 0 and the largest float without paths.
    int32_t FindNearestTerminus(bool first, const Vector3d& position, Vector3d& point,
                                float& squared) const;
    static Vector3d WorldPoint(const ObjectPath& path, int32_t index);

    int32_t selectedPath_ = -1;
    int32_t selectedPoint_ = -1;
    StringRef mapName_;
    StringRef extension_;
    uint32_t flags_ = kSubscriptionPending;
    float enterRadius_ = 0.5f;
    float leaveRadius_ = 0.5f;
    float enterHeight_ = 0.5f;
    float speed_ = 5.0f;
    float vehicleDamageHealth_ = 10.0f;
    float vehicleDamageInterval_ = 250.0f;
    float vehicleDamageRadius_ = 5.0f;
    std::array<float, 5> terminusDeconstruct_{30.0f, 10.0f, 20.0f, 3.0f, 3.0f};
    std::vector<Endpoint> startIndex_;
    std::vector<Endpoint> endIndex_;
    uint32_t cableColour_ = 0xFFFFFFFF;
    engine3d::E3DHandle cableGroup_;
    std::vector<std::unique_ptr<ZipLineSegment>> segments_;
    engine3d::E3DHandle cableMaterial_;
    engine3d::E3DHandle jointMaterial_;
    bool materialsLooked_ = false;
    // The terminus mesh found at each end of each path (first, last).
    std::vector<std::array<engine3d::E3DHandle, 2>> termini_;
    std::unique_ptr<ObjectPath> openPath_;
};
