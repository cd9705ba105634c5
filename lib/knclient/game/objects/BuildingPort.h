#pragma once
#include <cstdint>
#include <map>
#include <string>

#include "core/math/Vector3d.h"

class GameObject;

// What the session asks of a building's client object (a facility, a tower,
// a force dome).  Each client building answers for itself; an object that
// is no building answers these defaults.
class BuildingPort {
public:
    virtual ~BuildingPort() = default;

    // The building's counts of deployed objects by type.
    virtual void SetDeployedCounts(const std::map<uint32_t, uint32_t>& counts) { (void)counts; }
    // A facility's resupply object and its proximity terminal; null without.
    virtual GameObject* GetResupplyObject() { return nullptr; }
    virtual GameObject* GetProximityTerminal() { return nullptr; }
    // Whether the building's record carries a use hint (a mount zone).
    virtual bool HasBuildingHint() { return false; }
    // The building's info type: its building type (1 to 5 the facilities,
    // 55 without a record; a parked vehicle's hint speaks of type 1).
    virtual int32_t GetBuildingInfoKind() { return 0; }
    // The building shows or drops the mark of a carried ball's target;
    // true when the mark changed.
    virtual bool SetTargetMark(bool shown) { return (void)shown, false; }
    // Whether the point lies within the reach outside the force dome: a ray
    // from it toward the dome's facility meets the raised dome within the
    // reach.
    virtual bool IsNearForceDome(const Vector3d& point, float reach) {
        return (void)point, (void)reach, false;
    }
    // An orbital shuttle pad: its value and position number from the
    // server, its mount offset from its origin and mount index (false
    // without a client pad: no offset, index 0), and the docking of the
    // shuttle at its mount index.
    virtual void SetShuttlePad(float value, int32_t position) { (void)value, (void)position; }
    virtual bool GetPadMount(Vector3d& offset, int32_t& index) {
        return (void)offset, (void)index, false;
    }
    virtual void DockShuttle(GameObject& shuttle, int32_t index) { (void)shuttle, (void)index; }
    // The pad keeps its shuttle's times and state: whether it is a pad, the
    // shuttle it keeps docked (null: none), the two times (seconds; its
    // timer flag is set), the shuttle's state, and the countdown's offset
    // (the pad catches up by it).
    virtual bool IsShuttlePad() const { return false; }
    virtual GameObject* GetDockedShuttle() const { return nullptr; }
    virtual void SetPadTimes(float first, float second) { (void)first, (void)second; }
    virtual int32_t GetPadShuttleState() const { return 0; }
    virtual void SetPadShuttleState(int32_t state) { (void)state; }
    virtual void StartPadCountdown(float seconds) { (void)seconds; }

    // The building's display name in the zone's data; false when the
    // building has no label of its own (the session takes its class name).
    virtual bool GetZoneLabel(uint32_t zone, std::string& label) const {
        return (void)zone, (void)label, false;
    }
};
