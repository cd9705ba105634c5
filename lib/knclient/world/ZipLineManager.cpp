/*
 * Loads a map's zip lines from a batch file, answers where a soldier can mount and where a ride
 * has got to, and draws the cables. LoadMap runs the file through the command parser, which calls
 * back into HandleCommand to fill paths_; only then are the endpoint indexes and segment lengths
 * computed, since mounting and riding depend on them. startIndex_, endIndex_ and termini_ refer to
 * paths by position in paths_, so whatever adds, removes or clears paths must keep them in step.
 * Cables and terminus handles are made lazily by the first non-debug UpdateVisuals after a load.
 */
#include "knclient/world/ZipLineManager.h"

#include <strings.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <string>

#include "core/Services.h"
#include "core/diagnostics/Log.h"
#include "knclient/world/HorizontalDistance.h"
#include "knclient/world/WorldDataThunk.h"
#include "knobjects/shared/properties/GameProperties.h"
#include "knobjects/shared/properties/PropertiesManager.h"
#include "knobjects/shared/registry/GameObjectManager.h"
#include "knobjects/shared/registry/GameObjectMessage.h"
#include "knobjects/shared/registry/GameObjectMessageCode.h"
#include "knshare/zones/MapName.h"

ZipLineManager& ZipLineManager::GetInstance() {
    return Services::Require<ZipLineManager>();
}

ZipLineManager::ZipLineManager() : extension_(InternName("zpl")) {}

ZipLineManager::~ZipLineManager() {
    ReleaseCables();
}

void ZipLineManager::RegisterCommands() {
    RegisterCommand(InternName("zip_begin_path"), kBeginPath);
    RegisterCommand(InternName("zip_path_point"), kPathPoint);
    RegisterCommand(InternName("zip_is_teleporter"), kIsTeleporter);
    RegisterCommand(InternName("zip_end_path"), kEndPath);
}

// Runs on destruction and at the start of each map load. Nulling the handle also matters to
// UpdateVisuals, which takes a null cableGroup_ as the signal to build the cables again.
void ZipLineManager::ReleaseCables() {
    if (!cableGroup_.IsNull()) {
        if (WorldDataThunk* engine = WorldDataThunk::Get()) {
            engine->ReleaseBoundingVolumeSystem(cableGroup_);
        }
        cableGroup_ = {};
    }
    // Cleared only after the group is released, because BuildCables created the group from raw
    // pointers to these segments.
    segments_.clear();
}

// The steps depend on their order: old cables and paths go first, the batch file fills paths_, and
// indexes and lengths follow. A map name that fails the check, or a missing parser, leaves the
// manager with no paths, yet observers are still told.
void ZipLineManager::LoadMap(StringRef mapName) {
    ReleaseCables();
    GameObjectManager* objects = dynamic_cast<GameObjectManager*>(PropertiesManager::Instance());
    // The pending bit makes the subscription happen once. If the object manager does not exist
    // yet, the bit stays set and the next map load tries again.
    if ((flags_ & kSubscriptionPending) != 0 && objects != nullptr) {
        flags_ &= ~kSubscriptionPending;
        objects->AddCodeObserver(this, Game_ObjectsReset);
    }
    DeleteAllPaths();
    termini_.clear();
    startIndex_.clear();
    endIndex_.clear();
    selectedPath_ = selectedPoint_ = -1;
    // Compares the first three letters without regard to case, so "UGD05" and "ugd05" both set the
    // flag. The else branch is needed because the flag outlives the previous map.
    if (strncasecmp(mapName.c_str(), "ugd", 3) == 0) {
        flags_ |= kUnderground;
    } else {
        flags_ &= ~kUnderground;
    }
    // The map name plus the extension interned in the constructor: "map01" gives "map01.zpl".
    const std::string fileName = std::string(mapName.c_str()) + "." + extension_.c_str();
    // Set before the file runs, because HandleCommand prints it when it drops a path.
    mapName_ = mapName;
    CommandParser* parser = CommandParser::GetGlobal();
    if (parser != nullptr && IsValidMapName(mapName.c_str())) {
        RegisterCommands();
        // Lives to the end of this block, so it must be declared before ExecuteFile to be in force
        // while the file runs.
        CommandParser::OwnerRestriction only(*parser, this);
        ArgList tokens;
        tokens.Add("batch");
        tokens.Add(fileName);
        parser->ExecuteFile(tokens);
    }
    // A path begun in the file but never ended is discarded here, so a stray later command cannot
    // extend it.
    openPath_.reset();
    // HandleCommand appends finished paths without indexing or measuring them, so both are done
    // here in one go. AddPath does the same work for a single path.
    RebuildIndexes();
    for (const auto& path : paths_) {
        path->ComputeLengths(true, 0);
    }
    // Sent last, so that observers who query the manager from their handlers find paths, indexes
    // and lengths complete.
    if (objects != nullptr) {
        GameObjectMessage loaded(Game_BatchRun, nullptr);
        objects->NotifyObjectObservers(&loaded);
        objects->NotifyCodeObservers(&loaded);
    }
}

// A null argument leaves the current settings as they were. New radii take effect at once: the
// endpoint indexes store only x positions, and the radius is applied at search time.
void ZipLineManager::ApplyGameProperties(const GameProperties* properties) {
    if (properties == nullptr) {
        return;
    }
    enterRadius_ = properties->zipLinePlayerEnterRadiusXyM;
    leaveRadius_ = properties->zipLinePlayerLeaveRadiusXyM;
    enterHeight_ = properties->zipLinePlayerEnterHeightM;
    speed_ = properties->zipLineSpeedMps;
    vehicleDamageHealth_ = properties->zipLineVehicleDamageHealth;
    vehicleDamageInterval_ = properties->zipLineVehicleDamageIntervalMs;
    vehicleDamageRadius_ = properties->zipLineVehicleDamageRadiusM;
    terminusDeconstruct_ = {properties->zipLineTerminusDeconstructTime,
                            properties->zipLineTerminusDeconstructWarning1Time,
                            properties->zipLineTerminusDeconstructWarning2Time,
                            properties->zipLineTerminusDeconstructRadius,
                            properties->zipLineTerminusDeconstructHeight};
    const struct {
        uint32_t gameFlag;
        Flag flag;
    } kFlags[] = {
        {GameProperties::kZipLineAvatarCollision, kAvatarCollision},
        {GameProperties::kZipLineTerrainCollision, kTerrainCollision},
        {GameProperties::kZipLineVehicleCollision, kVehicleCollision},
        {GameProperties::kZipLineTeleportersBidirectional, kTeleportersBidirectional},
    };
    // Each flag is cleared as well as set, so a later set of properties can switch off what an
    // earlier one switched on. The other bits in flags_, such as the pending subscription, are
    // left alone.
    for (const auto& entry : kFlags) {
        if (properties->TestGameFlag(entry.gameFlag)) {
            flags_ |= entry.flag;
        } else {
            flags_ &= ~uint32_t(entry.flag);
        }
    }
}

// Returns true for each of the four commands even when its arguments are unusable; false means
// only that the id is unknown. args[0] is the command word, so a point with three coordinates
// arrives as four tokens.
bool ZipLineManager::HandleCommand(int id, const ArgList& args) {
    switch (id) {
        case kBeginPath:
            // Replaces a path that is still open, which is lost unless zip_end_path came first.
            openPath_ = std::make_unique<ObjectPath>();
            return true;
        case kPathPoint:
            if (openPath_ != nullptr && args.size() == 4) {
                // atof yields 0 for text that is not a number, so a malformed coordinate becomes 0
                // and the point is still added.
                openPath_->AddPoint(Vector3d(float(std::atof(args[1].c_str())),
                                             float(std::atof(args[2].c_str())),
                                             float(std::atof(args[3].c_str()))));
            }
            return true;
        case kIsTeleporter:
            if (openPath_ != nullptr && args.size() == 2 &&
                InternName(args[1].c_str()) == InternName("true")) {
                openPath_->SetUserFlag(kTeleporterFlag);
            }
            return true;
        case kEndPath:
            if (openPath_ != nullptr) {
                if (openPath_->GetPointCount() < 2) {
                    // Nothing to ride and no two termini: the path is dropped.
                    klog::Warning("ZipLineManager", "HandleCommand",
                                  "A zip line of %s with %d points dropped", mapName_.c_str(),
                                  openPath_->GetPointCount());
                    openPath_.reset();
                } else {
                    // The move leaves openPath_ null, so points that arrive before the next
                    // zip_begin_path are ignored.
                    paths_.push_back(std::move(openPath_));
                }
            }
            return true;
        default:
            return false;
    }
}

// The indexes and terminus handles go together with the paths, since their entries mean nothing
// without them. Clearing the indexes also drops the borrowed object pointers held in the endpoint
// records.
void ZipLineManager::NotifyObjectChanged(GameObjectMessage* message) {
    if (message != nullptr && message->mCode == Game_ObjectsReset) {
        DeleteAllPaths();
        termini_.clear();
        startIndex_.clear();
        endIndex_.clear();
    }
}

// Adds the point's own offset to its stored position. The endpoint indexes, reach tests and cables
// use this sum.
Vector3d ZipLineManager::WorldPoint(const ObjectPath& path, int32_t index) {
    Vector3d position;
    Vector3d offset;
    path.GetPoint(index, position);
    path.GetPointOffset(index, offset);
    return position + offset;
}

// Builds one start and one end record per path, each list sorted by x so that FindMountPoint can
// search it by bisection. Object pointers set through SetEndpointObject are lost, so owners must
// set them again. Every path needs at least one point here; HandleCommand and AddPath both insist
// on two.
void ZipLineManager::RebuildIndexes() {
    startIndex_.clear();
    endIndex_.clear();
    for (int32_t i = 0; i < GetPathCount(); ++i) {
        const ObjectPath& path = *paths_[size_t(i)];
        startIndex_.push_back({nullptr, WorldPoint(path, 0).x, i});
        endIndex_.push_back({nullptr, WorldPoint(path, path.GetPointCount() - 1).x, i});
    }
    const auto byX = [](const Endpoint& a, const Endpoint& b) { return a.x < b.x; };
    std::stable_sort(startIndex_.begin(), startIndex_.end(), byX);
    std::stable_sort(endIndex_.begin(), endIndex_.end(), byX);
}

// Adds the records of one path without disturbing the others, so their object pointers survive,
// unlike in RebuildIndexes. Inserting at the upper bound puts a record after those of equal x, the
// same order the stable sort gives.
void ZipLineManager::InsertEndpoints(int32_t index) {
    const ObjectPath& path = *paths_[size_t(index)];
    const auto byX = [](const Endpoint& a, const Endpoint& b) { return a.x < b.x; };
    const Endpoint start{nullptr, WorldPoint(path, 0).x, index};
    const Endpoint end{nullptr, WorldPoint(path, path.GetPointCount() - 1).x, index};
    startIndex_.insert(std::upper_bound(startIndex_.begin(), startIndex_.end(), start, byX), start);
    endIndex_.insert(std::upper_bound(endIndex_.begin(), endIndex_.end(), end, byX), end);
}

void ZipLineManager::AddPath(std::unique_ptr<ObjectPath> path) {
    // A path needs two termini to be ridden or mounted.
    if (path == nullptr || path->GetPointCount() < 2) {
        return;
    }
    // MoveAlong divides by the segment lengths, so they must exist before the path can be ridden.
    path->ComputeLengths(true, 0);
    paths_.push_back(std::move(path));
    InsertEndpoints(GetPathCount() - 1);
}

// The base class removes the path itself; the rest brings the data keyed by path index into line.
// Removing path 1 of 0, 1 and 2 erases its two records and renumbers those of path 2 to 1. The x
// values do not change, so both lists stay sorted.
bool ZipLineManager::RemovePath(int32_t index) {
    if (!PathManager::RemovePath(index)) {
        return false;
    }
    // The records of later paths follow their paths down by one.
    for (std::vector<Endpoint>* list : {&startIndex_, &endIndex_}) {
        list->erase(std::remove_if(list->begin(), list->end(),
                                   [index](const Endpoint& e) { return e.pathIndex == index; }),
                    list->end());
        for (Endpoint& e : *list) {
            if (e.pathIndex > index) {
                --e.pathIndex;
            }
        }
    }
    // termini_ is filled only when cables are built, so it can be shorter than the path list.
    if (index < static_cast<int32_t>(termini_.size())) {
        termini_.erase(termini_.begin() + index);
    }
    if (paths_.empty()) {
        selectedPath_ = selectedPoint_ = -1;
    }
    return true;
}

// Looks the pointer up among the manager's own paths and reads the flag only on a match, so a path
// owned by someone else is never reported as a teleporter.
bool ZipLineManager::IsTeleporter(const ObjectPath* path) const {
    if (path == nullptr) {
        return false;
    }
    for (const auto& own : paths_) {
        if (own.get() == path) {
            return (path->GetUserFlag() & kTeleporterFlag) != 0;
        }
    }
    return false;
}

// The reach is an upright cylinder centred on the terminus, limits included. With the default
// radius and height of 0.5, a soldier must be within 0.5 horizontally and 0.25 above or below.
bool ZipLineManager::WithinReach(const Vector3d& terminus, const Vector3d& position) const {
    return HorizontalDistanceSquared(terminus, position) <= enterRadius_ * enterRadius_ &&
           std::fabs(terminus.z - position.z) <= enterHeight_ * 0.5f;
}

// Finds the nearest start and the nearest end in reach and returns the path of the closer one, or
// -1. atStart tells which end it was. On an exact tie the end wins, because the start must be
// strictly closer.
int32_t ZipLineManager::FindMountPoint(const Vector3d& position, bool& atStart) const {
    atStart = false;
    if (paths_.empty()) {
        return -1;
    }
    const auto search = [&](const std::vector<Endpoint>& list, bool first, float& best) {
        int32_t found = -1;
        best = FLT_MAX;
        // Only termini whose x lies within the radius can be in reach. At x 10 with radius 0.5 the
        // walk starts at the first record with x of 9.5 or more and stops past 10.5. This holds
        // only while the list is sorted.
        const auto lower = std::lower_bound(list.begin(), list.end(), position.x - enterRadius_,
                                            [](const Endpoint& e, float x) { return e.x < x; });
        for (auto it = lower; it != list.end() && std::fabs(it->x - position.x) <= enterRadius_;
             ++it) {
            const ObjectPath* path = GetPathAt(it->pathIndex);
            if (path == nullptr) {
                continue;
            }
            // A pad pair can be entered from its last point only when the game properties allow
            // travel both ways.
            if (!first && IsTeleporter(path) && (flags_ & kTeleportersBidirectional) == 0) {
                continue;
            }
            const Vector3d terminus = WorldPoint(*path, first ? 0 : path->GetPointCount() - 1);
            const float distance = HorizontalDistanceSquared(terminus, position);
            if (WithinReach(terminus, position) && distance < best) {
                best = distance;
                found = it->pathIndex;
            }
        }
        return found;
    };
    float startDistance = FLT_MAX;
    float endDistance = FLT_MAX;
    const int32_t start = search(startIndex_, true, startDistance);
    const int32_t end = search(endIndex_, false, endDistance);
    if (start < 0 && end < 0) {
        return -1;
    }
    if (start >= 0 && (end < 0 || startDistance < endDistance)) {
        atStart = true;
        return start;
    }
    return end;
}

// Measures p against the line through each segment and keeps the closest. Going forward it returns
// the segment's lower point index, going backward the upper one, so the result is the point the
// rider is coming from: segment 2 gives 2 or 3. Returns -1 with squaredDistance at FLT_MAX and
// foot untouched when no segment qualifies.
int32_t ZipLineManager::FindNearestSegment(const ObjectPath& path, float radius, bool forward,
                                           const Vector3d& p, float& squaredDistance,
                                           Vector3d& foot) const {
    constexpr float kSideTolerance = 0.001f;
    int32_t best = -1;
    squaredDistance = FLT_MAX;
    for (int32_t d = 0; d + 1 < path.GetPointCount(); ++d) {
        Vector3d a, b;
        path.GetPoint(d, a);
        path.GetPoint(d + 1, b);
        // A cheap box test on each axis. It only discards segments that are surely too far, so the
        // distance returned can still exceed the radius and callers that care must compare it
        // themselves.
        if (std::min(a.x, b.x) > p.x + radius || std::max(a.x, b.x) < p.x - radius ||
            std::min(a.y, b.y) > p.y + radius || std::max(a.y, b.y) < p.y - radius ||
            std::min(a.z, b.z) > p.z + radius || std::max(a.z, b.z) < p.z - radius) {
            continue;
        }
        const Vector3d ab = b - a;
        const float lengthSquared = ab.Dot(ab);
        // Degenerate segments have no line to measure against.
        if (std::sqrt(lengthSquared) <= kSideTolerance) {
            continue;
        }
        // The perpendicular foot of p on the endless line through a and b; it is not clamped to
        // the segment. The length check above keeps the division away from zero.
        const Vector3d f = a + ab * ((p - a).Dot(ab) / lengthSquared);
        // m mirrors p across the line, so p to m is the perpendicular. The signs of c1 and c2 tell
        // on which side of it, seen from above, a and b lie; opposite signs put the foot between
        // them. For a (0,0), b (10,0) and p (3,1), pm is (0,-2), c1 is -6 and c2 is 14, so the
        // segment counts. A p on the line itself makes both zero and passes too.
        const Vector3d m = p + (f - p) * 2.0f;
        const Vector3d pm = m - p;
        const float c1 = pm.x * (a.y - p.y) - pm.y * (a.x - p.x);
        const float c2 = pm.x * (b.y - p.y) - pm.y * (b.x - p.x);
        const bool onSegment = std::fabs(c1) <= kSideTolerance || std::fabs(c2) <= kSideTolerance ||
                               (c1 < 0.0f) != (c2 < 0.0f);
        if (!onSegment) {
            const auto nearEnd = [&](const Vector3d& end) {
                return HorizontalDistanceSquared(p, end) <= enterRadius_ &&
                       std::fabs(p.z - end.z) <= enterHeight_ * 0.5f;
            };
            if (!nearEnd(a) && !nearEnd(b)) {
                continue;
            }
        }
        const Vector3d cross = Vector3d::Cross(ab, p - a);
        // The cross product's squared length over the segment's squared length is the squared
        // distance to the line. In the example above that is 100 / 100 = 1.
        const float distance = cross.Dot(cross) / lengthSquared;
        if (distance < squaredDistance) {
            squaredDistance = distance;
            foot = f;
            best = d;
        }
    }
    if (best < 0) {
        return -1;
    }
    return forward ? best : best + 1;
}

// Two tests: the rider is within reach of the terminus he is heading for, or has overshot it. The
// second matters when a long frame carries him past the reach. It needs the terminus to be his
// nearest point, so on a 10 long last segment a rider 10.7 from its start has arrived.
bool ZipLineManager::HasArrived(int32_t index, const Vector3d& p, bool forward) const {
    const ObjectPath* path = GetPathAt(index);
    if (path == nullptr || path->GetPointCount() < 2) {
        return false;
    }
    const int32_t last = path->GetPointCount() - 1;
    if (WithinReach(WorldPoint(*path, forward ? last : 0), p)) {
        return true;
    }
    float unused = 0.0f;
    const int32_t nearest = path->FindNearestPoint(p, unused);
    int32_t reference = 0;
    float segment = 0.0f;
    if (forward) {
        if (nearest != last) {
            return false;
        }
        reference = last - 1;
        segment = path->GetSegmentLength(reference);
    } else {
        if (nearest != 0) {
            return false;
        }
        reference = 1;
        segment = path->GetSegmentLength(0);
    }
    // Farther from the point before the terminus than the segment is long:
    // the rider has passed the terminus.
    const Vector3d d = p - WorldPoint(*path, reference);
    return d.Dot(d) >= segment * segment;
}

// Advances a rider by one frame and returns true when the ride is over. An unusable path also
// returns true, with position equal to current, so the caller is not left riding nothing. Pad
// pairs skip the motion and land on the far point at once.
bool ZipLineManager::MoveAlong(int32_t index, float dt, bool forward, const Vector3d& current,
                               Vector3d& position) const {
    position = current;
    const ObjectPath* path = GetPathAt(index);
    if (path == nullptr || path->GetPointCount() < 2) {
        return true;
    }
    const int32_t last = path->GetPointCount() - 1;
    if (IsTeleporter(path) || HasArrived(index, current, forward)) {
        path->GetPoint(forward ? last : 0, position);
        return true;
    }
    Vector3d c = current;
    float distance = 0.0f;
    Vector3d foot;
    int32_t s = FindNearestSegment(*path, kRideSearchRadius, forward, c, distance, foot);
    if (s < 0) {
        // Far from every segment: the rider goes on from the nearest point.
        s = path->FindNearestPoint(c, distance);
        // The step then starts from that point and not from the rider's own position, which pulls
        // a stray rider back to the line.
        path->GetPoint(s, c);
    }
    int32_t segment = 0;
    int32_t from = 0;
    int32_t to = 0;
    if (forward) {
        // The nearest point may be the terminus itself, which has no segment beyond it. Stepping
        // back by one, here and in the backward case, keeps both indexes within the path.
        s = s == last ? last - 1 : s;
        from = s;
        to = s + 1;
        segment = s;
    } else {
        s = s == 0 ? 1 : s;
        from = s;
        to = s - 1;
        segment = s - 1;
    }
    Vector3d p, q;
    path->GetPoint(from, p);
    path->GetPoint(to, q);
    const float length = path->GetSegmentLength(segment);
    const float step = dt * speed_;
    // x and y advance by the step's share of the segment from the rider's position, but the height
    // is read off the segment at the new spot, so height errors do not build up. From (0,0,8) to
    // (6,0,0), length 10, a rider at x 3 with a step of 0.5 goes to x 3.3 and height 8 - 8 * 3.3 /
    // 6 = 3.6.
    position.x = c.x + step * (q.x - p.x) / length;
    position.y = c.y + step * (q.y - p.y) / length;
    const float horizontal = path->GetSegmentHorizontalLength(segment);
    if (horizontal > ObjectPath::kSegmentFloor) {
        const float h = std::sqrt(HorizontalDistanceSquared(p, position));
        position.z = p.z + (q.z - p.z) * h / horizontal;
    } else {
        // A plumb segment has no horizontal run to lay the height on: the
        // rider moves straight up or down it.
        position.z = c.z + step * (q.z - p.z) / length;
    }
    // Being near an inner point does not end the ride; only the final segment can. The threshold
    // is squared, so 0.25 means half a unit from the terminus.
    const bool lastSegment = forward ? to == last : to == 0;
    const Vector3d left = q - position;
    return lastSegment && left.Dot(left) <= kArrivalSquared;
}

// A linear scan by full 3D distance; the lowest index wins a tie. Since 0 is also a valid path,
// callers tell an empty result by squared still being FLT_MAX, in which case point is untouched.
int32_t ZipLineManager::FindNearestTerminus(bool first, const Vector3d& position, Vector3d& point,
                                            float& squared) const {
    int32_t best = 0;
    squared = FLT_MAX;
    for (int32_t i = 0; i < GetPathCount(); ++i) {
        Vector3d terminus;
        const ObjectPath& path = *paths_[size_t(i)];
        if ((first ? path.GetFirstPoint(terminus) : path.GetLastPoint(terminus)) == nullptr) {
            continue;
        }
        const Vector3d d = terminus - position;
        if (d.Dot(d) < squared) {
            squared = d.Dot(d);
            best = i;
            point = terminus;
        }
    }
    return best;
}

// The index is a path number, not a place in the list: the lists are sorted by x, so the record is
// found by its pathIndex.
void ZipLineManager::SetEndpointObject(int32_t index, GameObject* object, bool atStart) {
    std::vector<Endpoint>& list = atStart ? startIndex_ : endIndex_;
    if (object == nullptr || index < 0 || index >= static_cast<int32_t>(list.size())) {
        return;
    }
    for (Endpoint& e : list) {
        if (e.pathIndex == index) {
            e.object = object;
            if (atStart) {
                return;
            }
        }
    }
}

// Does nothing until FindTermini has run, and nothing for an end where no mesh was found.
void ZipLineManager::PlayTerminusState(int32_t index, bool atStart) {
    WorldDataThunk* engine = WorldDataThunk::Get();
    if (engine == nullptr || index < 0 || index >= static_cast<int32_t>(termini_.size())) {
        return;
    }
    const engine3d::E3DHandle terminus = termini_[size_t(index)][atStart ? 0 : 1];
    if (!terminus.IsNull()) {
        engine->FadeInKey(terminus, InternName(atStart ? "disappear" : "appear"), 0.0f, 9);
    }
}

// Kind 2 plays nothing. A pad pair animates both of its ends whatever the other kind; an ordinary
// line animates its start for 0 and its end for 1.
void ZipLineManager::OnTeleport(int32_t index, int32_t kind) {
    if (kind == 2) {
        return;
    }
    if (IsTeleporterAt(index)) {
        PlayTerminusState(index, true);
        PlayTerminusState(index, false);
    } else if (kind == 0 || kind == 1) {
        PlayTerminusState(index, kind == 0);
    }
}

void ZipLineManager::FindTermini() {
    // One pair of null handles per path is laid down before the early return, so indexes match
    // paths_ even when no mesh is looked up.
    termini_.assign(paths_.size(), {});
    WorldDataThunk* engine = WorldDataThunk::Get();
    if (engine == nullptr || engine->IsEngineFlagSet(1024)) {
        return;
    }
    const StringRef idle = InternName("idle");
    const StringRef end = InternName("zipline_end");
    for (int32_t i = 0; i < GetPathCount(); ++i) {
        const ObjectPath& path = *paths_[size_t(i)];
        const bool pads = IsTeleporter(&path);
        const StringRef model = InternName(pads ? "stationaryteleportpad" : "zipline");
        for (int side = 0; side < 2; ++side) {
            Vector3d point;
            path.GetPoint(side == 0 ? 0 : path.GetPointCount() - 1, point);
            Vector3d found;
            const engine3d::E3DHandle state = engine->LocateObject(model, point, found);
            const Vector3d d = found - point;
            // The mesh must stand within one unit of the path's end; one further away is taken to
            // belong elsewhere, and the handle stays null.
            if (state.IsNull() || d.Dot(d) > 1.0f) {
                continue;
            }
            termini_[size_t(i)][size_t(side)] = state;
            // The two pads of a pair get opposite states: the first fades in "idle" and out
            // "zipline_end", the second the reverse. Both ends of an ordinary line fade in the
            // state named after the world and fade out "idle".
            const StringRef in = pads ? (side == 0 ? idle : end) : engine->GetWorldName();
            const StringRef out = pads ? (side == 0 ? end : idle) : idle;
            engine->FadeInKey(state, in, 0.0f, 9);
            engine->FadeOutKey(state, out, 0.0f, 9);
        }
    }
}

// Called while cableGroup_ is null, so clearing segments_ here pulls nothing from under a live
// group.
void ZipLineManager::BuildCables() {
    WorldDataThunk* engine = WorldDataThunk::Get();
    if (engine == nullptr) {
        return;
    }
    // The materials are looked up once in the manager's life, not once per map, and a failed
    // lookup is not repeated.
    if (!materialsLooked_) {
        materialsLooked_ = true;
        cableMaterial_ = engine->LocateMaterial(InternName("ef_zipline"));
        jointMaterial_ = engine->LocateMaterial(InternName("ef_zipline_joint"));
    }
    FindTermini();
    segments_.clear();
    for (const auto& path : paths_) {
        if (IsTeleporter(path.get())) {
            continue;
        }
        // Carries the length covered so far, so each segment starts with the value its predecessor
        // ended on. Segments of 100 and 50 get 0 to 2 and 2 to 3 after scaling by 0.02.
        float run = 0.0f;
        const int32_t last = path->GetPointCount() - 1;
        for (int32_t i = 1; i <= last; ++i) {
            const Vector3d earlier = WorldPoint(*path, i - 1);
            const Vector3d later = WorldPoint(*path, i);
            const float next = run + (later - earlier).Length();
            // The last segment gets a null joint handle, since no further segment follows it.
            segments_.push_back(std::make_unique<ZipLineSegment>(
                cableMaterial_, i == last ? engine3d::E3DHandle{} : jointMaterial_, later, earlier,
                0.02f * run, 0.02f * next, cableColour_));
            run = next;
        }
    }
    // These are borrowed pointers; segments_ keeps ownership and must outlive the group made from
    // them.
    std::vector<E3D_BoundingVolume*> volumes;
    for (const auto& segment : segments_) {
        volumes.push_back(segment.get());
    }
    cableGroup_ = engine->CreateBoundingVolumeSystem(InternName("zipline"), volumes);
}

// Relies on UpdateVisuals for a present engine and a valid index, and checks neither. A
// markedPoint of -1 matches no point, so no marker is drawn.
void ZipLineManager::DrawDebugPath(int32_t index, uint32_t colour, int32_t markedPoint) const {
    WorldDataThunk* engine = WorldDataThunk::Get();
    const ObjectPath& path = *paths_[size_t(index)];
    constexpr float kLineWidth = 0.1f;
    for (int32_t j = 0; j < path.GetPointCount(); ++j) {
        const Vector3d point = WorldPoint(path, j);
        engine->DrawBox(
            Vector3d(point.x - enterRadius_, point.y - enterRadius_, point.z),
            Vector3d(point.x + enterRadius_, point.y + enterRadius_, point.z + enterHeight_),
            colour, kLineWidth);
        if (j > 0) {
            engine->DrawLine(WorldPoint(path, j - 1), point, colour, kLineWidth);
        }
        if (j == markedPoint) {
            engine->DrawLine(point, point + Vector3d(0.0f, 0.0f, 2.0f), 0xFFFF0F00u, kLineWidth);
        }
    }
}

// Debug mode draws outlines and returns before the cables, so these are neither built nor drawn
// while it is on.
void ZipLineManager::UpdateVisuals(const Vector3d& position, float radius, bool debug) {
    WorldDataThunk* engine = WorldDataThunk::Get();
    if (engine == nullptr) {
        return;
    }
    if (debug) {
        static constexpr uint32_t kCycle[] = {0xFFFFFFFFu, 0xFF00FF00u, 0xFF0000FFu};
        // The selected path first; the others keep the colour of their
        // place in the cycle.
        if (GetPathAt(selectedPath_) != nullptr) {
            DrawDebugPath(selectedPath_, 0xFFFFFF00u, selectedPoint_);
        }
        for (int32_t i = 0; i < GetPathCount(); ++i) {
            if (i != selectedPath_) {
                DrawDebugPath(i, kCycle[i % 3], -1);
            }
        }
        float best = FLT_MAX;
        Vector3d bestFoot;
        for (const auto& path : paths_) {
            float distance = 0.0f;
            Vector3d foot;
            if (FindNearestSegment(*path, radius, true, position, distance, foot) >= 0 &&
                distance < best) {
                best = distance;
                bestFoot = foot;
            }
        }
        // FindNearestSegment uses the radius only as a box filter, so the true distance is checked
        // here. The FLT_MAX test keeps an unset foot from being drawn when nothing was found.
        if (best < FLT_MAX && radius * radius >= best) {
            engine->DrawLine(bestFoot, position, 0xFF00FFFFu, 0.1f);
        }
        return;
    }
    // Loading a map nulls the handle, so the first normal frame afterwards builds the new cables.
    if (cableGroup_.IsNull()) {
        BuildCables();
    }
    if (!cableGroup_.IsNull()) {
        engine->RenderBoundingVolumeSystem(cableGroup_);
    }
}
