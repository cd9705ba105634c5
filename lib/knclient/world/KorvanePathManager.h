#pragma once
// The paths of the map's facilities, built from named points of each
// building's mesh or from its record's keys, numbered and grouped over the
// whole map; and the one follower that drives a vehicle along a path.
// A path's index field (ObjectPath::GetIndex) holds its group number, -1 for
// none.
#include <cstdint>
#include <string>
#include <vector>

#include "knclient/world/PathManager.h"

class GameObject;

class KorvanePathManager : public PathManager {
public:
    static KorvanePathManager& GetInstance();

    // Replaces every path with those of the listed buildings.
    void BuildBuildingPaths(const std::vector<GameObject*>& objects);

    int32_t GetPointCount(int32_t index) const;
    bool GetPathPoint(int32_t pathIndex, int32_t pointIndex, Vector3d& position) const;
    // The path whose first (or last) point is nearest; -1 and the largest
    // float when none.  Ties keep the lower number.
    int32_t FindNearestPath(bool useFirstPoint, const Vector3d& position, float& squaredDistance,
                            int32_t excluded) const;
    // The point of the group's paths nearest to the position: the number of
    // its path (-1 when the group has no point; ties keep the lower path and
    // point) and the point itself.
    int32_t FindNearestPathPoint(int32_t group, const Vector3d& position, Vector3d& point) const;
    int32_t GetGroup(int32_t index) const;
    int32_t GetPathsInGroup(int32_t group, std::vector<int32_t>& numbers) const;

    bool SelectPath(int32_t index, bool forward);
    // One step of following: the angles to steer by (roll 0, pitch, the
    // turn clamped to maxTurn); true when the path is finished.
    bool Steer(const Vector3d& position, const int32_t orientation[3], int32_t maxTurn,
               float arrivalSquared, int32_t angles[3], float leadDistance);
    void GetFollowState(int32_t& path, bool& forward, int32_t& currentPoint,
                        int32_t& nextPoint) const;
    void DrawDebug() const;

    // Where the "path.txt" trace goes; the working folder unless set.
    void SetTraceFolder(std::string folder) { traceFolder_ = std::move(folder); }

    // The turn from a heading to a target heading, brought into one half turn
    // either way (16384 units a turn).
    static int32_t WrapTurn(int32_t difference);

private:
    bool ReadTargets(Vector3d& a, Vector3d& b) const;

    int32_t currentPath_ = -1;
    int32_t currentPoint_ = -1;
    int32_t nextPoint_ = -1;
    bool forward_ = true;
    bool firstPointPending_ = false;
    std::string traceFolder_;
};
