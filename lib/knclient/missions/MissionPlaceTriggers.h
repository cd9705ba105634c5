#pragma once
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "core/ClockObserver.h"
#include "core/TimedEvent.h"
#include "knclient/missions/MissionWatchers.h"

class GameObject;

// "location", "location_reverse", "location_waypoint[_reverse]" and
// "location_player_waypoint": the player comes within (or stays beyond) a
// radius of a point, a mission waypoint or his own waypoint.  Checked once
// a second; it fires once per entry into the condition.
class MissionTriggerLocation : public MissionTriggerClockObserver, public MissionWaypointObserver {
public:
    static constexpr uint32_t kReverse = 1;
    static constexpr uint32_t kGroundHeight = 2;
    static constexpr uint32_t kMissionWaypoint = 4;
    static constexpr uint32_t kPersonalWaypoint = 8;
    static constexpr uint32_t kInside = 16;
    static constexpr uint32_t kNoPosition = 32;
    static constexpr uint32_t kCheckInterval = 1000;
    static constexpr float kDefaultRadius = 5.0f;

    MissionTriggerLocation(Mission* mission, uint32_t flags, const Vector3d& point, float radius,
                           StringRef waypoint = StringRef());
    ~MissionTriggerLocation() override;

    // The line of each keyword; null when invalid.
    static std::unique_ptr<MissionTrigger> ParsePoint(Mission* mission,
                                                      const std::vector<std::string>& args,
                                                      bool reverse);
    static std::unique_ptr<MissionTrigger> ParseWaypoint(Mission* mission,
                                                         const std::vector<std::string>& args,
                                                         bool reverse);
    static std::unique_ptr<MissionTrigger> ParsePersonalWaypoint(
        Mission* mission, const std::vector<std::string>& args);

    void Activate() override;
    void Deactivate() override;
    void Check() override;
    bool DescribeArgs(std::string& text) const override;
    void OnWaypointSet(StringRef name, const Vector3d& position) override;
    void OnWaypointRemoved(StringRef name) override;

    uint32_t mFlags;
    Vector3d mPoint;
    float mRadiusSquared;
    StringRef mWaypoint;
};

// "inside" and "outside": the player's object stands indoors or outdoors;
// checked four times a second, fired once per change into the state.
class MissionTriggerOutside : public MissionTriggerClockObserver {
public:
    static constexpr uint32_t kCheckInterval = 250;

    MissionTriggerOutside(Mission* mission, bool outside)
        : MissionTriggerClockObserver(mission, kCheckInterval), mOutside(outside) {}
    void Check() override;

    const bool mOutside;
    bool mLatch = false;
};

// "enter_zone": at activation and after each zone entry, fires when the
// current zone is one of the set.
class MissionTriggerEnterZone : public MissionTrigger {
public:
    MissionTriggerEnterZone(Mission* mission, std::set<int32_t> zones)
        : MissionTrigger(mission), mZones(std::move(zones)) {}
    static std::unique_ptr<MissionTrigger> Parse(Mission* mission,
                                                 const std::vector<std::string>& args);
    void Activate() override { Poll(); }
    void Deactivate() override {}
    void Poll() override;
    bool DescribeArgs(std::string& text) const override;

    const std::set<int32_t> mZones;
};

// "delay": fires once, the given number of game milliseconds after each
// activation.
class MissionTriggerDelay : public MissionTrigger, public TimedEventCallbackInterface {
public:
    MissionTriggerDelay(Mission* mission, uint32_t delay)
        : MissionTrigger(mission), mDelay(delay) {}
    ~MissionTriggerDelay() override;
    void Activate() override;
    void Deactivate() override;
    bool OnTimedEvent(uint32_t now, TimedEvent* event) override;
    const char* GetName() const override { return "MissionTriggerDelay"; }
    bool DescribeArgs(std::string& text) const override;

    const uint32_t mDelay;
    TimedEvent* mPending = nullptr;
};

// "inspect_object": the player looks at an object of one of the classes
// from within range.  Looked at from farther away, the pair is checked
// again at most every 250 ms until the player comes close enough or looks
// elsewhere.
class MissionTriggerInspectObject : public MissionTriggerGlobalObserver, public ClockObserver {
public:
    static constexpr uint32_t kInspectCode = 6;
    static constexpr uint32_t kCheckInterval = 250;

    MissionTriggerInspectObject(Mission* mission, std::set<StringRef> classes, float range)
        : MissionTriggerGlobalObserver(mission, kInspectCode),
          mClasses(std::move(classes)),
          mRangeSquared(range * range) {}
    ~MissionTriggerInspectObject() override;
    static std::unique_ptr<MissionTrigger> Parse(Mission* mission,
                                                 const std::vector<std::string>& args);

    void Deactivate() override;
    bool Matches(GameObjectMessage& message) override;
    void NotifyObjectChanged(GameObjectMessage* message) override;
    void OnClock(GameClock* clock) override;
    bool DescribeArgs(std::string& text) const override;
    bool IsPending() const { return mInspected != nullptr; }

    const std::set<StringRef> mClasses;
    const float mRangeSquared;
    uint32_t mLastCheck = 0;
    GameObject* mInspector = nullptr;
    GameObject* mInspected = nullptr;

private:
    bool InRange(const GameObject& a, const GameObject& b) const;
    void SetInspector(GameObject* object);
    // Forgets the pending pair and leaves the clock.
    void ForgetPending();
};

// "player_waypoint": the player places his own waypoint (anywhere, or
// within a radius of a point on the map).
class MissionTriggerPlayerWaypointCreate : public MissionTriggerGlobalObserver {
public:
    static constexpr uint32_t kCreatedCode = 293;
    static constexpr float kDefaultRadius = 10.0f;

    explicit MissionTriggerPlayerWaypointCreate(Mission* mission)
        : MissionTriggerGlobalObserver(mission, kCreatedCode) {}
    MissionTriggerPlayerWaypointCreate(Mission* mission, float x, float y, float radius)
        : MissionTriggerGlobalObserver(mission, kCreatedCode),
          mX(x),
          mY(y),
          mRadius(radius),
          mHasPosition(true) {}
    static std::unique_ptr<MissionTrigger> Parse(Mission* mission,
                                                 const std::vector<std::string>& args);

    void Activate() override;
    bool Matches(GameObjectMessage& message) override;
    bool DescribeArgs(std::string& text) const override;
    bool Accepts(float x, float y) const;

    const float mX = 0.0f;
    const float mY = 0.0f;
    const float mRadius = kDefaultRadius;
    const bool mHasPosition = false;
};
