/*
 * Decides when a mission condition about place, zone, elapsed time, inspection or the player's own
 * waypoint is met, and calls Fire. The static parsers turn a line's arguments into a trigger or
 * null. Activate then hooks the trigger up to its source, and clock checks, polls, timed events or
 * notices test the condition until Deactivate unhooks it. The player, the zone and the managers
 * are reached through the mission's host, which is looked up anew on each use and may be null.
 */
#include "knclient/missions/MissionPlaceTriggers.h"

#include <cmath>
#include <locale>
#include <sstream>

#include "core/GameClock.h"
#include "knclient/game/links/InspectedObjectMessage.h"
#include "knclient/game/links/PersonalWaypointMessage.h"
#include "knclient/game/objects/ClientGameObjectManager.h"
#include "knclient/missions/Mission.h"
#include "knclient/missions/MissionHost.h"
#include "knclient/missions/MissionManager.h"
#include "knobjects/shared/properties/PropertiesManager.h"
#include "knobjects/shared/registry/GameObject.h"
#include "knobjects/shared/registry/GameObjectManager.h"
#include "knobjects/shared/registry/GameObjectMessage.h"
#include "knshare/zones/ZoneTable.h"

namespace {
namespace FILE_LOCAL {

// Null for a trigger without a mission as well as for a mission without a host, so callers test
// this one result for both.
MissionHost* HostOf(const MissionTrigger& trigger) {
    return trigger.mMission != nullptr ? trigger.mMission->GetHost() : nullptr;
}

// Numbers as the default stream writes them (6 significant digits), in
// every locale.
std::ostringstream Stream() {
    std::ostringstream out;
    out.imbue(std::locale::classic());
    return out;
}

// Height counts here as much as x and y. The result stays squared and is compared with a squared
// radius, which saves a square root on each check.
float DistanceSquared(const Vector3d& a, const Vector3d& b) {
    const float dx = a.x - b.x;
    const float dy = a.y - b.y;
    const float dz = a.z - b.z;
    return dx * dx + dy * dy + dz * dz;
}

}  // namespace FILE_LOCAL
}  // namespace

// --- location ------------------------------------------------------------------

MissionTriggerLocation::MissionTriggerLocation(Mission* mission, uint32_t flags,
                                               const Vector3d& point, float radius,
                                               StringRef waypoint)
    : MissionTriggerClockObserver(mission, kCheckInterval),
      mFlags(flags),
      mPoint(point),
      mRadiusSquared(radius * radius),
      mWaypoint(waypoint) {}

MissionTriggerLocation::~MissionTriggerLocation() {
    // Deleted while on (a mission torn down without switching off): the
    // mission must not call a dead observer.
    if (mActive && (mFlags & kMissionWaypoint) != 0 && mMission != nullptr) {
        mMission->RemoveWaypointObserver(this, mWaypoint);
    }
}

// Three arguments are x, y and radius, with the height taken from the ground at activation; four
// are x, y, z and radius. So "10 20 5" means radius 5 at ground height, and "10 20 3 5" means
// height 3 and radius 5. Only fewer than three arguments give null: with five or more just x and y
// are read, and the default radius and ground height stay.
std::unique_ptr<MissionTrigger> MissionTriggerLocation::ParsePoint(
    Mission* mission, const std::vector<std::string>& args, bool reverse) {
    if (args.size() < 3) {
        return nullptr;
    }
    Vector3d point(0.0f, 0.0f, 0.0f);
    float radius = kDefaultRadius;
    uint32_t flags = kGroundHeight | (reverse ? kReverse : 0u);
    // What reads is kept; a number that does not read ends the reading.
    if (missionargs::ReadFloat(args[0], point.x) && missionargs::ReadFloat(args[1], point.y)) {
        if (args.size() == 3) {
            (void)missionargs::ReadFloat(args[2], radius);
        } else if (args.size() == 4 && missionargs::ReadFloat(args[2], point.z)) {
            // Cleared only once z has been read; otherwise Activate would replace the given height
            // with the ground's.
            flags &= ~kGroundHeight;
            (void)missionargs::ReadFloat(args[3], radius);
        }
    }
    return std::make_unique<MissionTriggerLocation>(mission, flags, point, radius);
}

// Stricter than ParsePoint: exactly a name and a readable radius, or null. The zero point is a
// placeholder until OnWaypointSet delivers the real one.
std::unique_ptr<MissionTrigger> MissionTriggerLocation::ParseWaypoint(
    Mission* mission, const std::vector<std::string>& args, bool reverse) {
    float radius = 0.0f;
    if (args.size() != 2 || !missionargs::ReadFloat(args[1], radius)) {
        return nullptr;
    }
    return std::make_unique<MissionTriggerLocation>(
        mission, kMissionWaypoint | (reverse ? kReverse : 0u), Vector3d(0.0f, 0.0f, 0.0f), radius,
        InternName(args[0].c_str()));
}

// Never null: without a readable argument the trigger is still made. Its point is filled in by
// Activate.
std::unique_ptr<MissionTrigger> MissionTriggerLocation::ParsePersonalWaypoint(
    Mission* mission, const std::vector<std::string>& args) {
    float radius = kDefaultRadius;
    if (!args.empty()) {
        (void)missionargs::ReadFloat(args[0], radius);
    }
    return std::make_unique<MissionTriggerLocation>(mission, kPersonalWaypoint,
                                                    Vector3d(0.0f, 0.0f, 0.0f), radius);
}

// The base class is switched on first because the personal waypoint branch may take that back with
// the base class's Deactivate.
void MissionTriggerLocation::Activate() {
    MissionTriggerClockObserver::Activate();
    if ((mFlags & kMissionWaypoint) != 0) {
        // Silent until the mission says where the waypoint stands; it says
        // so at once when the waypoint exists.
        mFlags |= kNoPosition;
        // The flag must be up before this call, since OnWaypointSet can run inside it and clear
        // the flag. Raised afterwards, it would silence a waypoint that already exists.
        if (mMission != nullptr) {
            mMission->AddWaypointObserver(this, mWaypoint);
        }
        // A mission waypoint brings its own height, so the ground lookup below is skipped.
        return;
    }
    MissionHost* host = FILE_LOCAL::HostOf(*this);
    if ((mFlags & kPersonalWaypoint) != 0) {
        Vector3d waypoint;
        int32_t zone = 0;
        // Coordinates alone could match in a different zone, so the zone must agree too. The
        // waypoint is read only here: if the player moves it later, mPoint keeps the old place
        // until the next activation.
        if (host == nullptr || !host->GetPersonalWaypoint(waypoint, zone) ||
            zone != host->GetZone()) {
            // Nothing to watch in this activation; the trigger stays on.
            MissionTriggerClockObserver::Deactivate();
            return;
        }
        mPoint.x = waypoint.x;
        mPoint.y = waypoint.y;
    }
    // When the host finds no ground at the point, mPoint.z keeps the value it had.
    if ((mFlags & (kPersonalWaypoint | kGroundHeight)) != 0 && host != nullptr) {
        float ground = Mission::kNoGroundHeight;
        if (host->GetGroundZ(mPoint.x, mPoint.y, ground)) {
            mPoint.z = ground;
        }
    }
}

void MissionTriggerLocation::Deactivate() {
    MissionTriggerClockObserver::Deactivate();
    if ((mFlags & kMissionWaypoint) != 0 && mMission != nullptr) {
        mMission->RemoveWaypointObserver(this, mWaypoint);
    }
}

// Also serves a waypoint that moves: the next Check measures against the new position, height
// included.
void MissionTriggerLocation::OnWaypointSet(StringRef name, const Vector3d& position) {
    (void)name;
    mPoint = position;
    mFlags &= ~kNoPosition;
}

// The zeroed point is not measured against, because Check returns early while kNoPosition is set.
// That early return also leaves kInside as it was.
void MissionTriggerLocation::OnWaypointRemoved(StringRef name) {
    (void)name;
    mPoint = Vector3d(0.0f, 0.0f, 0.0f);
    mFlags |= kNoPosition;
}

// Fires on the change from not holding to holding, not on each check. With radius 5 (stored as 25)
// and successive distances 7, 4, 3, 6, 4, the plain form fires at the first 4 and the last 4, and
// the reverse form at 7 and 6.
void MissionTriggerLocation::Check() {
    if ((mFlags & kNoPosition) != 0) {
        return;
    }
    MissionHost* host = FILE_LOCAL::HostOf(*this);
    GameObject* player = host != nullptr ? host->GetPlayerObject() : nullptr;
    if (player == nullptr) {
        // Losing the player's object counts as leaving, so the trigger can fire again when the
        // object is back and the condition holds.
        mFlags &= ~kInside;
        return;
    }
    const float d2 = FILE_LOCAL::DistanceSquared(player->GetPosition(), mPoint);
    // On the radius itself neither form holds.
    const bool holds = (mFlags & kReverse) != 0 ? d2 > mRadiusSquared : d2 < mRadiusSquared;
    if (!holds) {
        mFlags &= ~kInside;
        return;
    }
    // kInside means that the condition holds, so for the reverse form it is set while the player
    // is beyond the radius. It is raised before Fire so that anything Fire sets off already sees
    // the entry as counted.
    if ((mFlags & kInside) == 0) {
        mFlags |= kInside;
        Fire();
    }
}

// Only the square of the radius is stored, hence the root: point 10, 20, 3 with radius 5 gives "10
// 20 3  range = 5".
bool MissionTriggerLocation::DescribeArgs(std::string& text) const {
    std::ostringstream out = FILE_LOCAL::Stream();
    out << mPoint.x << ' ' << mPoint.y << ' ' << mPoint.z
        << "  range = " << std::sqrt(mRadiusSquared);
    text = out.str();
    return true;
}

// --- indoors and outdoors ------------------------------------------------------

void MissionTriggerOutside::Check() {
    MissionHost* host = FILE_LOCAL::HostOf(*this);
    bool outside = false;
    // A state the host cannot tell counts as not being in the wanted one and clears the latch. An
    // "outside" trigger that sees outside, outside, unknown, outside therefore fires on the first
    // and the last check.
    if (host == nullptr || !host->GetPlayerOutside(outside) || outside != mOutside) {
        mLatch = false;
        return;
    }
    if (!mLatch) {
        mLatch = true;
        Fire();
    }
}

// --- zones ------------------------------------------------------------------------

std::unique_ptr<MissionTrigger> MissionTriggerEnterZone::Parse(
    Mission* mission, const std::vector<std::string>& args) {
    // Codes that name no zone in the table are dropped and duplicates merge. Null is returned only
    // when nothing is left, since an empty set could never match.
    std::set<int32_t> zones;
    for (const std::string& code : args) {
        const int32_t zone = GetZoneNumberByCode(code.c_str());
        if (IsZoneNumberInTable(zone)) {
            zones.insert(zone);
        }
    }
    if (zones.empty()) {
        return nullptr;
    }
    return std::make_unique<MissionTriggerEnterZone>(mission, std::move(zones));
}

// There is no latch: each call made while the zone is in the set fires, so how often it fires
// depends on how often it is polled.
void MissionTriggerEnterZone::Poll() {
    MissionHost* host = FILE_LOCAL::HostOf(*this);
    if (host != nullptr && mZones.count(host->GetZone()) != 0) {
        Fire();
    }
}

bool MissionTriggerEnterZone::DescribeArgs(std::string& text) const {
    text.clear();
    // The set is walked in ascending zone number, so the codes may come out in a different order
    // from the mission line.
    for (int32_t zone : mZones) {
        const char* code = GetZoneCode(zone);
        if (!text.empty()) {
            text += ' ';
        }
        text += code != nullptr ? code : "";
    }
    return true;
}

// --- delay ------------------------------------------------------------------------

MissionTriggerDelay::~MissionTriggerDelay() = default;

// Without a host or its timed events nothing is scheduled, and this activation does not fire.
void MissionTriggerDelay::Activate() {
    MissionHost* host = FILE_LOCAL::HostOf(*this);
    if (TimedEventManager* events = host != nullptr ? host->GetTimedEvents() : nullptr) {
        mPending = events->AddTimedEvent(0, mDelay, 0, 0, 0, this);
    }
}

void MissionTriggerDelay::Deactivate() {
    // Detached without its manager: the manager may already be another
    // session's.
    ClearTimedEvents();
    mPending = nullptr;
}

bool MissionTriggerDelay::OnTimedEvent(uint32_t now, TimedEvent* event) {
    (void)now, (void)event;
    // Cleared before Fire, because Fire may lead to a new Activate that stores a new event here;
    // clearing afterwards would lose it.
    mPending = nullptr;
    Fire();
    return true;
}

bool MissionTriggerDelay::DescribeArgs(std::string& text) const {
    text = std::to_string(mDelay) + "ms";
    return true;
}

// --- inspection -------------------------------------------------------------------

MissionTriggerInspectObject::~MissionTriggerInspectObject() {
    // Keeps the object manager and the clock from holding a pointer to a deleted trigger. It goes
    // through mMission to the host, so a mission that is set must still be alive here.
    ForgetPending();
}

std::unique_ptr<MissionTrigger> MissionTriggerInspectObject::Parse(
    Mission* mission, const std::vector<std::string>& args) {
    // The range comes first and is required; the remaining arguments are class names. Names the
    // properties do not know are skipped, and without a PropertiesManager that is all of them,
    // which gives null.
    float range = 0.0f;
    if (args.empty() || !missionargs::ReadFloat(args[0], range)) {
        return nullptr;
    }
    std::set<StringRef> classes;
    PropertiesManager* properties = PropertiesManager::Instance();
    for (size_t i = 1; i < args.size(); ++i) {
        const StringRef name = InternName(args[i].c_str());
        if (properties != nullptr && properties->HasType(name)) {
            classes.insert(name);
        }
    }
    if (classes.empty()) {
        return nullptr;
    }
    return std::make_unique<MissionTriggerInspectObject>(mission, std::move(classes), range);
}

// Strictly less: with range 3 (stored as 9), a distance of exactly 3 is still too far.
bool MissionTriggerInspectObject::InRange(const GameObject& a, const GameObject& b) const {
    return FILE_LOCAL::DistanceSquared(a.GetPosition(), b.GetPosition()) < mRangeSquared;
}

// Inspector and inspected can be the same object. It is then observed once, on behalf of
// mInspected, so the inspector's registration is added and removed only when the two differ. For
// this comparison to work, mInspected must be set before the call.
void MissionTriggerInspectObject::SetInspector(GameObject* object) {
    if (object == mInspector) {
        return;
    }
    MissionHost* host = FILE_LOCAL::HostOf(*this);
    GameObjectManager* objects = host != nullptr ? host->GetObjectManager() : nullptr;
    if (mInspector != nullptr && mInspector != mInspected && objects != nullptr) {
        objects->RemoveObjectObserver(this, mInspector, GameObject_Deleting);
    }
    mInspector = object;
    if (mInspector != nullptr && mInspector != mInspected && objects != nullptr) {
        objects->AddObjectObserver(this, mInspector, GameObject_Deleting);
    }
}

// Undoes what Matches and SetInspector registered, while the pointers still say which objects were
// observed. It also runs with nothing pending, and then only leaves the clock.
void MissionTriggerInspectObject::ForgetPending() {
    MissionHost* host = FILE_LOCAL::HostOf(*this);
    GameObjectManager* objects = host != nullptr ? host->GetObjectManager() : nullptr;
    if (objects != nullptr) {
        if (mInspected != nullptr) {
            objects->RemoveObjectObserver(this, mInspected, GameObject_Deleting);
        }
        if (mInspector != nullptr && mInspector != mInspected) {
            objects->RemoveObjectObserver(this, mInspector, GameObject_Deleting);
        }
    }
    mInspected = nullptr;
    mInspector = nullptr;
    if (ClientGameObjectManager* clock =
            host != nullptr ? host->GetClientObjectManager() : nullptr) {
        clock->RemoveClockObserver(this);
    }
}

// True means the look counts at once. A look at nothing, or at an object of a class not in the
// set, ends a pending pair. A matching object in range counts even while a different one is
// pending.
bool MissionTriggerInspectObject::Matches(GameObjectMessage& message) {
    // A notice of the code without the inspected object (a bare broadcast)
    // counts as looking at nothing.
    const auto* notice = dynamic_cast<const InspectedObjectMessage*>(&message);
    GameObject* inspected = notice != nullptr ? notice->mInspected : nullptr;
    GameObject* inspector = message.mSubject;
    if (inspected == nullptr || inspector == nullptr ||
        mClasses.count(inspected->GetClassName()) == 0) {
        ForgetPending();
        return false;
    }
    if (InRange(*inspector, *inspected)) {
        // The pair is dropped here too, or OnClock could fire a second time for an earlier look.
        ForgetPending();
        return true;
    }
    // Too far: watched until the player comes close or looks elsewhere.  A
    // pending object stays; the inspector is the latest.
    MissionHost* host = FILE_LOCAL::HostOf(*this);
    // The deletion observer and the clock are joined only when a pair begins, so repeated looks
    // from afar add no second registration.
    if (mInspected == nullptr) {
        mInspected = inspected;
        if (GameObjectManager* objects = host != nullptr ? host->GetObjectManager() : nullptr) {
            objects->AddObjectObserver(this, mInspected, GameObject_Deleting);
        }
        if (ClientGameObjectManager* clock =
                host != nullptr ? host->GetClientObjectManager() : nullptr) {
            clock->AddClockObserver(this, MissionTriggerClockObserver::kClockCategory);
        }
    }
    SetInspector(inspector);
    return false;
}

// The pair is held by raw pointers, so it must be dropped before either object is measured again.
// That message ends here, while others, including deletions of unrelated objects, go on to the
// base class.
void MissionTriggerInspectObject::NotifyObjectChanged(GameObjectMessage* message) {
    if (message != nullptr && message->mCode == GameObject_Deleting &&
        message->mSubject != nullptr &&
        (message->mSubject == mInspected || message->mSubject == mInspector)) {
        // Either end of the pair going away ends the inspection.
        ForgetPending();
        return;
    }
    MissionTriggerGlobalObserver::NotifyObjectChanged(message);
}

void MissionTriggerInspectObject::OnClock(GameClock* clock) {
    if (clock == nullptr || mInspected == nullptr || mInspector == nullptr) {
        return;
    }
    // The interval must be exceeded, not just reached: after a check at 1000, a call at 1250 is
    // skipped and one at 1251 measures.
    if (clock->now - mLastCheck <= kCheckInterval) {
        return;
    }
    mLastCheck = clock->now;
    if (InRange(*mInspector, *mInspected)) {
        // Forgotten before Fire, so whatever Fire sets off finds no pair pending.
        ForgetPending();
        Fire();
    }
}

void MissionTriggerInspectObject::Deactivate() {
    MissionTriggerGlobalObserver::Deactivate();
    // OnClock looks only at the pair, not at whether the trigger is on, so a pair left here would
    // go on being measured.
    ForgetPending();
}

bool MissionTriggerInspectObject::DescribeArgs(std::string& text) const {
    std::ostringstream out = FILE_LOCAL::Stream();
    out << "range = " << std::sqrt(mRangeSquared);
    for (StringRef name : mClasses) {
        out << ' ' << name.c_str();
    }
    text = out.str();
    return true;
}

// --- the personal waypoint --------------------------------------------------------

std::unique_ptr<MissionTrigger> MissionTriggerPlayerWaypointCreate::Parse(
    Mission* mission, const std::vector<std::string>& args) {
    if (args.empty()) {
        return std::make_unique<MissionTriggerPlayerWaypointCreate>(mission);
    }
    float values[3] = {0.0f, 0.0f, 0.0f};
    // Either no arguments (any place) or exactly x, y and radius. Unlike a location line, one
    // unreadable number rejects the whole line.
    if (args.size() != 3) {
        return nullptr;
    }
    for (size_t i = 0; i < 3; ++i) {
        if (!missionargs::ReadFloat(args[i], values[i])) {
            return nullptr;
        }
    }
    return std::make_unique<MissionTriggerPlayerWaypointCreate>(mission, values[0], values[1],
                                                                values[2]);
}

// Height is ignored and the edge is excluded. With radius 10 around 0, 0, a waypoint at 6, 7 gives
// 85 and is accepted, while 6, 8 gives 100 and is not.
bool MissionTriggerPlayerWaypointCreate::Accepts(float x, float y) const {
    if (!mHasPosition) {
        return true;
    }
    const float dx = x - mX;
    const float dy = y - mY;
    return mRadius * mRadius > dx * dx + dy * dy;
}

// A waypoint placed before activation sends no new notice, so it is tested here. The base class
// goes first; switched on after Fire, it could undo a Deactivate that Fire had caused.
void MissionTriggerPlayerWaypointCreate::Activate() {
    MissionTriggerGlobalObserver::Activate();
    MissionHost* host = FILE_LOCAL::HostOf(*this);
    Vector3d waypoint;
    int32_t zone = 0;
    // Its zone is not compared: a waypoint placed anywhere counts.
    if (host != nullptr && host->GetPersonalWaypoint(waypoint, zone) &&
        Accepts(waypoint.x, waypoint.y)) {
        Fire();
    }
}

bool MissionTriggerPlayerWaypointCreate::Matches(GameObjectMessage& message) {
    // Without the waypoint's place (a bare broadcast) only a trigger without
    // a position accepts it.
    const auto* created = dynamic_cast<const PersonalWaypointCreatedMessage*>(&message);
    if (created == nullptr) {
        return !mHasPosition;
    }
    return Accepts(created->mX, created->mY);
}

bool MissionTriggerPlayerWaypointCreate::DescribeArgs(std::string& text) const {
    if (!mHasPosition) {
        // With no position there is nothing to describe, and text is left untouched.
        return false;
    }
    std::ostringstream out = FILE_LOCAL::Stream();
    out << mX << ' ' << mY << "  range = " << mRadius;
    text = out.str();
    return true;
}
