/*
 * Builds the paths of buildings in world space, answers nearest-path and group queries on them,
 * and steers a follower along one. BuildBuildingPaths replaces all paths, taking points from named
 * mesh positions or else from the building's properties, and hands each building its path numbers.
 * SelectPath then sets the follow state that each Steer call reads and advances, until the end of
 * the path resets it to -1. A path's number is its position in the list, while its index holds its
 * group, -1 meaning none.
 */
#include "knclient/world/KorvanePathManager.h"
#include "core/math/Angle.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "core/FileLocal.h"
#include "core/Services.h"
#include "core/math/Matrix.h"
#include "knclient/world/HorizontalDistance.h"
#include "knclient/world/WorldDataThunk.h"
#include "knobjects/shared/buildings/Building.h"
#include "knobjects/shared/buildings/BuildingProperties.h"
#include "knobjects/shared/properties/Properties.h"

namespace {
namespace FILE_LOCAL {

// The trace of the last build; opened without following a link planted where
// it is written.
class PathTrace {
public:
    explicit PathTrace(const std::string& folder) {
        const std::string path = (folder.empty() ? std::string(".") : folder) + "/path.txt";
        // O_NOFOLLOW makes the open fail when path.txt is itself a symbolic link. Any failure
        // leaves file_ null, and the build goes on without a trace.
        const int fd =
            ::open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0644);
        if (fd >= 0) {
            file_ = fdopen(fd, "w+");
            // Only a successful fdopen takes over the descriptor, which fclose then closes; after
            // a failure it must be closed here.
            if (file_ == nullptr) {
                ::close(fd);
            }
        }
    }
    ~PathTrace() {
        if (file_ != nullptr) {
            std::fclose(file_);
        }
    }
    // A copy would close the same FILE a second time.
    PathTrace(const PathTrace&) = delete;
    PathTrace& operator=(const PathTrace&) = delete;
    void Write(int32_t path, uint32_t guid) {
        if (file_ != nullptr) {
            std::fprintf(file_, "Path #%3d, bldg #%5u\n", path, guid);
        }
    }

private:
    std::FILE* file_ = nullptr;
};

bool ReadKey(const GameObject& building, const char* key, StringRef& value) {
    return building.LookupProperty(InternName(key), value);
}

// Joins prefix and number without a separator: "path" and 3 read the key "path3". A key longer
// than 63 characters is cut off.
bool ReadNumberedKey(const GameObject& building, const char* prefix, int number, StringRef& value) {
    char key[64];
    std::snprintf(key, sizeof key, "%s%d", prefix, number);
    return ReadKey(building, key, value);
}

}  // namespace FILE_LOCAL
}  // namespace

KorvanePathManager& KorvanePathManager::GetInstance() {
    return Services::Require<KorvanePathManager>();
}

void KorvanePathManager::BuildBuildingPaths(const std::vector<GameObject*>& objects) {
    DeleteAllPaths();
    FILE_LOCAL::PathTrace trace(traceFolder_);
    // Both counters hold the last number given out, so the first path and the first group get 0.
    // They run on across buildings.
    int32_t pathNumber = -1;
    int32_t groupBase = -1;
    WorldDataThunk* engine = WorldDataThunk::Get();
    for (GameObject* object : objects) {
        if (object == nullptr || !object->IsKindOf(ObjectClassId::Building)) {
            continue;
        }
        auto* building = static_cast<Building*>(object);
        const BuildingProperties* record = building->GetBuildingProperties();
        const engine3d::E3DHandle mesh =
            engine != nullptr ? engine->GetObjectMeshSystem(*building) : engine3d::E3DHandle{};
        // A missing engine leaves the mesh handle null, so this test also covers the engine calls
        // further down, which don't check the pointer again.
        if (record == nullptr || mesh.IsNull() || record->numPaths == 0) {
            continue;
        }
        Matrix transform;
        const std::array<int32_t, 3>& angles = building->GetOrientation();
        transform.SetRotationAngles(angles[0], angles[1], angles[2]);
        transform.SetTranslation(building->GetPosition());

        std::vector<int32_t> ownNumbers;
        std::vector<std::vector<int32_t>> groups;
        bool groupsRead = false;
        const StringRef prefix = record->pathSubstring;
        const bool techPlant =
            std::strstr(building->GetClassName().c_str(), "tech_plant") != nullptr;
        for (int32_t i = 1; i <= record->numPaths; ++i) {
            auto path = std::make_unique<ObjectPath>();
            path->SetIndex(-1);
            int32_t meshPoints = 0;
            // Points are numbered from 1 and the first missing name ends the path. Prefix "lane",
            // path 1 and point 3 look for "lane_01_003"; points after a gap are never reached.
            for (int32_t j = 1;; ++j) {
                char name[256];
                std::snprintf(name, sizeof name, "%s_%02d_%03d", prefix.c_str(), i, j);
                Vector3d point;
                if (!engine->LocateMeshSystemPosition(mesh, InternName(name), point)) {
                    break;
                }
                // Mesh positions and property points are both local to the building; the transform
                // places them in the world.
                path->AddPoint(transform.TransformPoint(point));
                ++meshPoints;
            }
            if (meshPoints > 0 && !prefix.IsEmpty()) {
                // Only a tech plant's paths keep their last mesh point.
                if (!techPlant) {
                    path->RemoveLastPoint();
                }
            } else {
                // The group lists are read at most once per building, and only when one of several
                // paths gets no points through the mesh names. Paths built from the mesh keep
                // index -1.
                if (!groupsRead && record->numPaths > 1) {
                    groupsRead = true;
                    StringRef count;
                    int32_t groupCount = 0;
                    if (FILE_LOCAL::ReadKey(*building, "pathnumgroups", count) &&
                        Properties::ParseInteger(count.c_str(), groupCount)) {
                        for (int32_t g = 1; g <= groupCount; ++g) {
                            StringRef members;
                            if (FILE_LOCAL::ReadNumberedKey(*building, "pathgroup", g, members)) {
                                std::vector<int32_t> list;
                                Properties::ParseIntegerVector(members.c_str(), list);
                                // A missing list is skipped without leaving a gap: with only
                                // pathgroup1 and pathgroup3 present, the latter becomes the second
                                // group.
                                groups.push_back(std::move(list));
                            }
                        }
                    }
                }
                for (size_t g = 0; g < groups.size(); ++g) {
                    if (std::find(groups[g].begin(), groups[g].end(), i) != groups[g].end()) {
                        // The first list that names the path wins. If earlier buildings used
                        // groups 0 and 1, groupBase is 1 and this building's first list becomes
                        // group 2.
                        path->SetIndex(groupBase + 1 + static_cast<int32_t>(g));
                        break;
                    }
                }
                StringRef text;
                if (FILE_LOCAL::ReadNumberedKey(*building, "path", i, text)) {
                    std::vector<float> values;
                    Properties::ParseFloatVector(text.c_str(), values);
                    // Values come in x, y, z triples. A list of 7 values is dropped whole, not cut
                    // to two points.
                    if (!values.empty() && values.size() % 3 == 0) {
                        for (size_t k = 0; k < values.size(); k += 3) {
                            path->AddPoint(transform.TransformPoint(
                                Vector3d(values[k], values[k + 1], values[k + 2])));
                        }
                    }
                }
            }
            // A path without points still takes a number and is added, which keeps pathNumber in
            // step with the list.
            ++pathNumber;
            ownNumbers.push_back(pathNumber);
            trace.Write(pathNumber, building->GetGuid());
            AddPath(std::move(path));
        }
        building->SetPathNumbers(std::move(ownNumbers));
        // Moves past this building's groups, so the next building can't share a group number with
        // it.
        groupBase += static_cast<int32_t>(groups.size());
    }
}

int32_t KorvanePathManager::GetPointCount(int32_t index) const {
    const ObjectPath* path = GetPathAt(index);
    return path != nullptr ? path->GetPointCount() : 0;
}

bool KorvanePathManager::GetPathPoint(int32_t pathIndex, int32_t pointIndex,
                                      Vector3d& position) const {
    const ObjectPath* path = GetPathAt(pathIndex);
    return path != nullptr && path->GetPoint(pointIndex, position);
}

// Compares the first or last point of each path by full 3-D distance. On a tie the lower path
// number stays; when no path qualifies, the result is -1 and squaredDistance is FLT_MAX.
int32_t KorvanePathManager::FindNearestPath(bool useFirstPoint, const Vector3d& position,
                                            float& squaredDistance, int32_t excluded) const {
    int32_t best = -1;
    squaredDistance = FLT_MAX;
    for (int32_t i = 0; i < GetPathCount(); ++i) {
        Vector3d point;
        const ObjectPath* path = GetPathAt(i);
        if (i == excluded || path == nullptr ||
            (useFirstPoint ? path->GetFirstPoint(point) : path->GetLastPoint(point)) == nullptr) {
            continue;
        }
        const Vector3d d = point - position;
        const float distance = d.Dot(d);
        if (distance < squaredDistance) {
            squaredDistance = distance;
            best = i;
        }
    }
    return best;
}

// Returns the path number, not the point number. When nothing matches, the result is -1 and point
// keeps the caller's value. Group -1 searches the paths that have no group.
int32_t KorvanePathManager::FindNearestPathPoint(int32_t group, const Vector3d& position,
                                                 Vector3d& point) const {
    int32_t best = -1;
    float bestDistance = FLT_MAX;
    for (int32_t i = 0; i < GetPathCount(); ++i) {
        if (GetGroup(i) != group) {
            continue;
        }
        for (int32_t j = 0; j < GetPointCount(i); ++j) {
            Vector3d candidate;
            if (!GetPathPoint(i, j, candidate)) {
                continue;
            }
            const Vector3d d = candidate - position;
            const float distance = d.Dot(d);
            if (distance < bestDistance) {
                bestDistance = distance;
                best = i;
                point = candidate;
            }
        }
    }
    return best;
}

int32_t KorvanePathManager::GetGroup(int32_t index) const {
    const ObjectPath* path = GetPathAt(index);
    return path != nullptr ? path->GetIndex() : -1;
}

int32_t KorvanePathManager::GetPathsInGroup(int32_t group, std::vector<int32_t>& numbers) const {
    numbers.clear();
    // Index -1 marks a path without a group, so a negative group gives an empty list rather than
    // all ungrouped paths.
    if (group < 0) {
        return 0;
    }
    for (int32_t i = 0; i < GetPathCount(); ++i) {
        if (GetGroup(i) == group) {
            numbers.push_back(i);
        }
    }
    return static_cast<int32_t>(numbers.size());
}

bool KorvanePathManager::SelectPath(int32_t index, bool forward) {
    // A bad index leaves the path being followed as it is.
    if (index < 0 || index >= GetPathCount()) {
        return false;
    }
    currentPath_ = index;
    forward_ = forward;
    const ObjectPath* path = GetPathAt(index);
    if (path == nullptr) {
        return false;
    }
    if (forward) {
        // Going forward, the follower first heads for point 0 and only then for point 1.
        firstPointPending_ = true;
        currentPoint_ = 0;
        nextPoint_ = 1;
    } else {
        firstPointPending_ = false;
        // Going backward there is no such approach: on a path of 5 points it starts with current 4
        // and next 3, and heads straight for point 3.
        currentPoint_ = path->GetPointCount() - 1;
        nextPoint_ = currentPoint_ - 1;
    }
    return true;
}

// Yields the segment's start in a and the point to head for in b. Both points must exist even
// while the first is pending, so a forward path of one point can't be followed.
bool KorvanePathManager::ReadTargets(Vector3d& a, Vector3d& b) const {
    if (!GetPathPoint(currentPath_, currentPoint_, a) ||
        !GetPathPoint(currentPath_, nextPoint_, b)) {
        return false;
    }
    if (firstPointPending_) {
        b = a;
    }
    return true;
}

// Brings a heading difference into the shorter direction, a full turn being 16384 units: 15900
// becomes -484. It corrects once only, so both headings should lie in 0 to 16383.
int32_t KorvanePathManager::WrapTurn(int32_t difference) {
    if (difference > 8192) {
        difference -= 16384;
    } else if (difference < -8192) {
        difference += 16384;
    }
    return difference;
}

// Returns true only in the call that completes the path; false covers steering as well as having
// no usable path. The angles are written only when a heading is computed, so the caller's values
// survive the earlier returns. angles[1] is an absolute pitch, angles[2] a turn relative to the
// present yaw.
bool KorvanePathManager::Steer(const Vector3d& position, const int32_t orientation[3],
                               int32_t maxTurn, float arrivalSquared, int32_t angles[3],
                               float leadDistance) {
    if (currentPath_ == -1 || currentPoint_ == -1 || nextPoint_ == -1) {
        return false;
    }
    Vector3d a, b;
    if (!ReadTargets(a, b)) {
        return false;
    }
    const int32_t lastPoint = GetPointCount(currentPath_) - 1;
    if (forward_ && nextPoint_ == lastPoint) {
        // The target runs on past the last point, so the follower does not
        // slow down as it arrives.
        Vector3d direction = b - a;
        // While the first point of a two-point path is pending, a and b are equal, so the length
        // is 0 and the target isn't moved.
        if (direction.Length() > 0.0f) {
            direction.Normalize();
            b.x += leadDistance * direction.x;
            b.y += leadDistance * direction.y;
        }
    }
    // Height is ignored here, though the heading below does use it. On the last forward segment
    // the distance is taken to the extended target, not to the last point.
    if (HorizontalDistanceSquared(position, b) <= arrivalSquared) {
        bool finished = false;
        if (firstPointPending_) {
            // Reaching the first point only ends the approach; the point numbers stay, and the
            // next target is point 1.
            firstPointPending_ = false;
        } else {
            currentPoint_ = nextPoint_;
            if (forward_) {
                nextPoint_ = nextPoint_ + 1;
                // With 3 points, arriving at point 2 sets current to 2 and next to 3. That next
                // point doesn't exist, so the finished case must be handled before ReadTargets
                // runs again.
                finished = currentPoint_ == lastPoint;
            } else {
                nextPoint_ = nextPoint_ - 1;
                finished = currentPoint_ == 0;
            }
        }
        if (finished) {
            currentPath_ = currentPoint_ = nextPoint_ = -1;
            return true;
        }
        // The follower turns towards the new target in the same call instead of one call later.
        if (!ReadTargets(a, b)) {
            return false;
        }
    }
    Vector3d direction = b - position;
    if (direction.Length() > 0.0f) {
        direction.Normalize();
    } else {
        // A follower exactly on its target gets a zero direction, which gives pitch 0 and yaw 0.
        direction = Vector3d();
    }
    angles[0] = 0;
    // A target above the follower gives a negative pitch.
    angles[1] = static_cast<int32_t>(-std::asin(direction.z) * kAngleUnitsPerRadian);
    // The mask brings negative angles into 0 to 16383: -100 becomes 16284.
    const int32_t yaw =
        static_cast<int32_t>(std::atan2(direction.y, direction.x) * kAngleUnitsPerRadian) & 16383;
    int32_t turn = WrapTurn(yaw - orientation[2]);
    // Limits the turn per call. Yaw 100 against orientation 16300 differs by -16200, which wraps
    // to 184; with maxTurn 150 the result is 150. maxTurn must not be negative.
    turn = turn > maxTurn ? maxTurn : turn < -maxTurn ? -maxTurn : turn;
    angles[2] = turn;
    return false;
}

void KorvanePathManager::GetFollowState(int32_t& path, bool& forward, int32_t& currentPoint,
                                        int32_t& nextPoint) const {
    path = currentPath_;
    forward = forward_;
    currentPoint = currentPoint_;
    nextPoint = nextPoint_;
}

void KorvanePathManager::DrawDebug() const {
    WorldDataThunk* engine = WorldDataThunk::Get();
    if (engine == nullptr) {
        return;
    }
    // Picks the point the follower heads for, by the same rule as ReadTargets.
    const int32_t highlighted = firstPointPending_ ? currentPoint_ : nextPoint_;
    for (int32_t i = 0; i < GetPathCount(); ++i) {
        for (int32_t j = 0; j < GetPointCount(i); ++j) {
            Vector3d point;
            GetPathPoint(i, j, point);
            engine->DrawSphere(point, 0.25f, j == highlighted ? 0xFFFF0000u : 0xFFFFFFFFu, 0.1f);
        }
    }
}
