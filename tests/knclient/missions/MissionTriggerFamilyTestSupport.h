#pragma once
#include <string>
#include <vector>

#include "MissionTestSupport.h"
#include "core/GameClock.h"
#include "knclient/missions/Mission.h"
#include "knclient/missions/MissionManager.h"
#include "knclient/missions/MissionTrigger.h"

namespace missiontest {

// The session's host with the answers a test sets: the zone, the personal
// waypoint, outdoors, the camera, the help window and the ground.
class FamilyHost : public SessionMissionHost {
public:
    using SessionMissionHost::SessionMissionHost;
    int32_t GetZone() override { return zone; }
    bool GetPersonalWaypoint(Vector3d& position, int32_t& at) override {
        position = waypoint;
        at = waypointZone;
        return hasWaypoint;
    }
    bool GetPlayerOutside(bool& value) override {
        value = outside;
        return GetPlayerObject() != nullptr;
    }
    bool IsThirdPersonCamera() override { return thirdPerson; }
    bool GetHelpWindowVisible(bool& visible) override {
        visible = helpVisible;
        return hasHelp;
    }
    bool GetGroundZ(float x, float y, float& z) override {
        groundAsked.push_back({x, y});
        z = ground;
        return true;
    }
    int32_t zone = 0;
    bool hasWaypoint = false;
    Vector3d waypoint;
    int32_t waypointZone = 0;
    bool outside = false;
    bool thirdPerson = false;
    bool hasHelp = false;
    bool helpVisible = false;
    float ground = 42.0f;
    std::vector<std::pair<float, float>> groundAsked;
};

// A running mission whose start step holds one trigger line (its action a
// chat line); the trigger as the factory made it.
class FamilyFixture : public MissionFixture {
protected:
    FamilyFixture() : familyHost(nullptr, nullptr, game.get()) {
        familyHost.SetStatusDisplay(&status);
        SetMissionHost(&familyHost);
    }
    ~FamilyFixture() override {
        StopActiveMission();
        SetMissionHost(&missionHost);
    }
    MissionTrigger* Watch(const std::string& line) {
        // A new record each time: records are read once.
        const std::string name = "family" + std::to_string(watched++);
        Write(name,
              "mission_step start\nmission_trigger " + line + "\nmission_action chat @fired\n");
        EXPECT_EQ(Start(name), Mission::kStarted);
        Frame();  // the start step switches on
        Mission* mission = GetActiveMission();
        if (mission == nullptr || mission->GetCurrentStep() == nullptr ||
            mission->GetCurrentStep()->mTriggers.size() != 1) {
            ADD_FAILURE() << "no trigger from '" << line << "'";
            return nullptr;
        }
        return mission->GetCurrentStep()->mTriggers.begin()->first;
    }
    int Fired() const { return log.Count("Triggering <"); }
    // A trigger from the factory alone (null when the line is invalid).
    static std::unique_ptr<MissionTrigger> Make(const std::string& keyword,
                                                const std::vector<std::string>& args) {
        return MissionManager::Instance().CreateMissionTrigger(InternName(keyword.c_str()), args,
                                                               nullptr);
    }
    // The frame clock moved on by `ms`.
    void Advance(uint32_t ms) { manualClock.Advance(ms); }
    static GameClock* Clock() { return GameClock::Get(); }

    objtest::ManualClock manualClock;
    int watched = 0;
    FamilyHost familyHost;
};

}  // namespace missiontest
