#pragma once
// A store of owned object paths, addressed by their index.
#include <cstdint>
#include <memory>
#include <vector>

#include "core/math/Vector3d.h"
#include "knobjects/shared/registry/ObjectPath.h"

class PathManager {
public:
    PathManager() = default;
    PathManager(const PathManager&) = delete;
    PathManager& operator=(const PathManager&) = delete;
    virtual ~PathManager() = default;

    // A null path is ignored.
    virtual void AddPath(std::unique_ptr<ObjectPath> path);
    // Later paths move down by one; false for an index out of range.
    virtual bool RemovePath(int32_t index);
    // Nothing when either index is out of range.
    virtual void RemovePoint(int32_t pathIndex, int32_t pointIndex);
    void DeleteAllPaths();

    // False for an index out of range; a path without points gives true and
    // leaves the output as it was.
    bool GetFirstPoint(int32_t index, Vector3d& position) const {
        return GetEndPoint(index, true, position);
    }
    bool GetLastPoint(int32_t index, Vector3d& position) const {
        return GetEndPoint(index, false, position);
    }

    int32_t GetPathCount() const { return static_cast<int32_t>(paths_.size()); }
    // The path at the index, null out of range.
    ObjectPath* GetPathAt(int32_t index) const;

protected:
    bool GetEndPoint(int32_t index, bool first, Vector3d& position) const;

    std::vector<std::unique_ptr<ObjectPath>> paths_;
};
