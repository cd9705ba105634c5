#pragma once
#include <cstdint>
#include <set>

#include "core/math/Vector3d.h"
#include "core/text/StringRef.h"
#include "knobjects/shared/buildings/MapObject.h"

class WarpgateProperties;

// A warp gate between zones: whether an object may warp through it (the
// gate's activity, empires, refused object types and its warp zone) and
// whether a point lies inside its barrier sphere.
class Warpgate : public GameObjectKind<MapObject, ObjectClassId::Warpgate> {
public:
    // The highest number of the numbered "no_warp_type" keys.
    static constexpr int32_t kLastNoWarpKey = 31;

    // Answers of CanWarp.
    enum WarpResult : int32_t {
        kWarpAllowed = 0,
        kWarpWrongEmpire = 1,
        kWarpNotController = 2,
        kWarpOutsideZone = 3,
        kWarpRefusedType = 4,
        kWarpRefusedCargo = 5,
        kWarpCarryingFlag = 10,
        kWarpCarryingMonolithUnit = 11,
        kWarpInactive = 12,
    };

    Warpgate(WarpgateProperties* properties, uint16_t guid);
    ~Warpgate() override;
    // Reads the refused types ("no_warp_type", "no_warp_type0" ..
    // "no_warp_type31"), then the base creation.
    bool PostCreate() override;

    // The first failing rule, 0 when the object may warp.
    int32_t CanWarp(GameObject* object, float margin) const;
    // Inside the barrier sphere (strictly); an inactive gate answers false
    // unless forced.
    bool IsInBarrier(const Vector3d& point, float margin, bool force) const;
    // The object's position, or for a mounted object its root's sphere.
    bool IsObjectInBarrier(GameObject* object, float margin, bool force) const;

    bool IsWarpActive() const { return mWarpActive; }
    // A change is announced (Warpgate_WarpActiveChanged).
    void SetWarpActive(bool active);
    bool IsNoWarpType(StringRef className) const { return mNoWarpTypes.count(className) != 0; }
    const std::set<StringRef>& GetNoWarpTypes() const { return mNoWarpTypes; }

    WarpgateProperties* GetWarpgateProperties() const { return mWarpgateProperties; }
    float GetBarrierAspect() const;
    float GetBarrierRadius() const;
    Vector3d GetBarrierOffset() const;
    StringRef GetBarrierPhysics() const;
    StringRef GetSquareBarrierPhysics() const;
    float GetWarpZoneRadius() const;
    float GetWarpZoneHeight() const;

private:
    WarpgateProperties* mWarpgateProperties;
    int32_t mValue = 3;
    std::set<StringRef> mNoWarpTypes;
    bool mWarpActive = false;
};
