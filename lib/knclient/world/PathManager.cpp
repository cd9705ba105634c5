/*
 * Keeps the owned paths in one vector and reaches them by position, with GetPathAt as the bounds
 * check that removals and end-point reads go through.
 */
#include "knclient/world/PathManager.h"

void PathManager::AddPath(std::unique_ptr<ObjectPath> path) {
    if (path != nullptr) {
        paths_.push_back(std::move(path));
    }
}

ObjectPath* PathManager::GetPathAt(int32_t index) const {
    return index >= 0 && index < GetPathCount() ? paths_[size_t(index)].get() : nullptr;
}

bool PathManager::RemovePath(int32_t index) {
    if (GetPathAt(index) == nullptr) {
        return false;
    }
    // Erasing destroys the path, so a pointer taken earlier from GetPathAt dangles, and a number
    // held elsewhere above this index now names the following path.
    paths_.erase(paths_.begin() + index);
    return true;
}

void PathManager::RemovePoint(int32_t pathIndex, int32_t pointIndex) {
    if (ObjectPath* path = GetPathAt(pathIndex)) {
        path->RemovePoint(pointIndex);
    }
}

void PathManager::DeleteAllPaths() {
    paths_.clear();
}

bool PathManager::GetEndPoint(int32_t index, bool first, Vector3d& position) const {
    const ObjectPath* path = GetPathAt(index);
    if (path == nullptr) {
        return false;
    }
    // A path without points leaves the position as it was.
    first ? path->GetFirstPoint(position) : path->GetLastPoint(position);
    return true;
}
