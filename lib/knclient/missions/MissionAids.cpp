/*
 * Keeps a running mission's objectives and waypoints in its own maps and passes each change on to
 * the status window, the host and the observers. The maps are the record: the status window may be
 * absent, and then only the display step is skipped. Waypoints are stored and handed to the host
 * under a prefixed key, while observers register under the plain name, so both forms are built
 * wherever a waypoint is set or removed. Status messages and sounds are passed on without keeping
 * any state.
 */
#include <cstdio>

#include "knclient/missions/Mission.h"
#include "knclient/missions/MissionHost.h"
#include "knclient/missions/MissionLog.h"
#include "knclient/missions/MissionTrigger.h"

// Objectives, waypoints, status messages and samples of a running mission.

bool Mission::AddObjective(StringRef name, StringRef text) {
    if (mObjectives.count(name) != 0) {
        LogMissionError("AddObjective", "Objective \"%s\" already exists!", name.c_str());
        return false;
    }
    // New objectives start uncompleted. The count check above matters because this assignment
    // would otherwise overwrite an existing entry and reset its completed flag.
    mObjectives[name] = Objective{text, false};
    if (MissionStatusDisplay* status = StatusWindow()) {
        status->AddObjective(name, text);
    }
    return true;
}

// The selection is not stored in the mission: without a status window a valid call has no effect.
void Mission::SelectObjective(StringRef name) {
    if (mObjectives.count(name) == 0) {
        LogMissionError("SelectObjective", "Objective \"%s\" not found!", name.c_str());
        return;
    }
    if (MissionStatusDisplay* status = StatusWindow()) {
        status->SelectObjective(name);
    }
}

bool Mission::RemoveObjective(StringRef name) {
    if (mObjectives.erase(name) == 0) {
        LogMissionError("RemoveObjective", "Objective \"%s\" not found!", name.c_str());
        return false;
    }
    if (MissionStatusDisplay* status = StatusWindow()) {
        status->RemoveObjective(name);
    }
    return true;
}

bool Mission::CompleteObjective(StringRef name) {
    auto it = mObjectives.find(name);
    if (it == mObjectives.end()) {
        LogMissionError("CompleteObjective", "Objective \"%s\" not found!", name.c_str());
        return false;
    }
    // Completing twice returns false like an unknown name does, but logs nothing, so true means
    // that this call made the change.
    if (it->second.completed) {
        return false;
    }
    it->second.completed = true;
    if (MissionStatusDisplay* status = StatusWindow()) {
        status->CompleteObjective(name);
    }
    return true;
}

// The prefix keeps the mission's entries apart from other names in the host's marker list. Every
// lookup in mWaypoints has to go through this key.
StringRef Mission::WaypointKey(const std::string& name) {
    return InternName((std::string(kWaypointPrefix) + name).c_str());
}

bool Mission::AddWaypoint(const std::string& name, const Vector3d& position, uint32_t colour,
                          bool keepHeight) {
    const StringRef key = WaypointKey(name);
    // The name must be free both here and among the host's markers. A duplicate is refused without
    // a log line, and the existing waypoint keeps its position.
    if (mWaypoints.count(key) != 0 || mHost->HasMarker(key)) {
        return false;
    }
    Vector3d placed = position;
    // 0x10000: the marker takes the given colour; 0x20: the given height.
    uint32_t flags = 0x10000;
    if (keepHeight) {
        flags |= 0x20;
    } else {
        float ground = 0.0f;
        // Only x and y of the given position count here: z becomes the ground height, or
        // kNoGroundHeight when the host finds no ground. With keepHeight, z stays as given and the
        // flags become 0x10020.
        placed.z = mHost->GetGroundZ(placed.x, placed.y, ground) ? ground : kNoGroundHeight;
    }
    LogMissionDebug("AddWaypoint", "Waypoint '%s' added at (%.2f, %.2f, %.2f)", name.c_str(),
                    static_cast<double>(placed.x), static_cast<double>(placed.y),
                    static_cast<double>(placed.z));
    // Stored before the observers are told, so one that calls GetWaypointPosition from
    // OnWaypointSet already finds the new position.
    mWaypoints[key] = Waypoint{placed};
    mHost->AddMarker(key, placed, flags, colour);
    mHost->AddMapWaypoint(key, placed, colour);
    const StringRef watched = InternName(name.c_str());
    auto observers = mWaypointObservers.find(watched);
    if (observers != mWaypointObservers.end()) {
        // A copy: an observer may stop watching while it is told.
        const std::set<MissionWaypointObserver*> told = observers->second;
        for (MissionWaypointObserver* observer : told) {
            observer->OnWaypointSet(watched, placed);
        }
    }
    return true;
}

void Mission::RemoveWaypoint(const std::string& name) {
    const StringRef key = WaypointKey(name);
    auto it = mWaypoints.find(key);
    if (it == mWaypoints.end()) {
        LogMissionError("RemoveWaypoint", "Waypoint '%s' not found!", name.c_str());
        return;
    }
    // Erased before the observers are told, so a query from OnWaypointRemoved no longer finds the
    // waypoint.
    mWaypoints.erase(it);
    mHost->RemoveMapWaypoint(key);
    if (mHost->HasMarker(key)) {
        mHost->RemoveMarker(key);
    }
    const StringRef watched = InternName(name.c_str());
    auto observers = mWaypointObservers.find(watched);
    if (observers != mWaypointObservers.end()) {
        // Copied for the same reason as in AddWaypoint: RemoveWaypointObserver changes this set
        // and erases it once empty, which would break the loop.
        const std::set<MissionWaypointObserver*> told = observers->second;
        for (MissionWaypointObserver* observer : told) {
            observer->OnWaypointRemoved(watched);
        }
    }
    LogMissionDebug("RemoveWaypoint", "Waypoint '%s' removed.", name.c_str());
}

bool Mission::GetWaypointPosition(const std::string& name, Vector3d& position) {
    auto it = mWaypoints.find(WaypointKey(name));
    if (it == mWaypoints.end()) {
        LogMissionError("GetWaypointPosition", "Waypoint '%s' not found!", name.c_str());
        return false;
    }
    position = it->second.position;
    LogMissionDebug("GetWaypointPosition", "Waypoint '%s' position queried - (%.2f, %.2f, %.2f)",
                    name.c_str(), static_cast<double>(position.x), static_cast<double>(position.y),
                    static_cast<double>(position.z));
    return true;
}

// Registers first, then reports a waypoint that already exists at once, so the caller need not
// care which came first. If there is none yet, the lookup logs an error and the observer hears of
// it from AddWaypoint. The pointer is not owned: the observer must unregister before it is
// destroyed.
void Mission::AddWaypointObserver(MissionWaypointObserver* observer, StringRef name) {
    mWaypointObservers[name].insert(observer);
    Vector3d position;
    if (GetWaypointPosition(name.c_str(), position)) {
        observer->OnWaypointSet(name, position);
    }
}

void Mission::RemoveWaypointObserver(MissionWaypointObserver* observer, StringRef name) {
    auto it = mWaypointObservers.find(name);
    if (it == mWaypointObservers.end()) {
        return;
    }
    it->second.erase(observer);
    // Dropping an emptied set leaves only names in the map that someone still watches.
    if (it->second.empty()) {
        mWaypointObservers.erase(it);
    }
}

void Mission::ShowStatusMessage(const std::vector<std::string>& arguments) {
    MissionStatusDisplay* status = StatusWindow();
    if (status != nullptr && !arguments.empty()) {
        status->ShowStatusMessage(InternName(arguments[0].c_str()));
    }
}

void Mission::PlayAudio(StringRef name) {
    mHost->PlaySound(name.c_str());
}
