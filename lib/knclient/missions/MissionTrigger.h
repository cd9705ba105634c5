#pragma once
#include <cstdint>
#include <string>

#include "core/math/Vector3d.h"
#include "core/text/StringRef.h"

class DamageFeedbackMessage;
class Mission;
class NetMessage;

// One watched condition of a mission.  The runner switches it on and off
// with SetActive; when its condition is met while it is on it calls Fire,
// and the mission runs the actions attached to it.  Firing does not switch
// it off.
class MissionTrigger {
public:
    explicit MissionTrigger(Mission* mission) : mMission(mission) {}
    virtual ~MissionTrigger() = default;
    MissionTrigger(const MissionTrigger&) = delete;
    MissionTrigger& operator=(const MissionTrigger&) = delete;

    virtual void Activate() = 0;
    virtual void Deactivate() = 0;
    // After the player has entered a zone, on every trigger that is on.
    virtual void Poll() {}
    virtual bool IsSkipForward() const { return false; }
    virtual bool IsSkipBack() const { return false; }
    virtual void OnSkipButton() {}
    // The arguments in readable form; false (nothing written) without any.
    virtual bool DescribeArgs(std::string& text) const {
        (void)text;
        return false;
    }

    // Activate or Deactivate only when the state changes.
    void SetActive(bool on);
    // The keyword, then ": " and the arguments when there are any.
    void Describe(std::string& text) const;
    void Fire();
    bool IsActive() const { return mActive; }

    StringRef mName = StringRef::EmptyName();
    Mission* const mMission;
    bool mActive = false;
};

// The step's skip buttons of the status window: they fire only while on.
class MissionTriggerSkipForward : public MissionTrigger {
public:
    using MissionTrigger::MissionTrigger;
    void Activate() override {}
    void Deactivate() override {}
    bool IsSkipForward() const override { return true; }
    void OnSkipButton() override;
};

class MissionTriggerSkipBack : public MissionTrigger {
public:
    using MissionTrigger::MissionTrigger;
    void Activate() override {}
    void Deactivate() override {}
    bool IsSkipBack() const override { return true; }
    void OnSkipButton() override;
};

// How the mission reaches a trigger the world server evaluates.
class MissionTriggerServerCallback {
public:
    virtual ~MissionTriggerServerCallback() = default;
    virtual void OnServerTrigger() = 0;

    // The id the mission registered the callback under; 0 when it is not.
    uint32_t mServerId = 0;
};

// A trigger the world server decides: registered with the mission while on,
// its watch request sent on activation and again after each zone entry;
// switching it off tells the server (type 6) once.
class MissionTriggerServerBase : public MissionTrigger, public MissionTriggerServerCallback {
public:
    using MissionTrigger::MissionTrigger;
    void Activate() override;
    void Deactivate() override;
    void Poll() override;
    void OnServerTrigger() override { Fire(); }
    // The request telling the server what to watch; null for none.
    virtual std::unique_ptr<NetMessage> CreateServerMessage() = 0;

private:
    void SendServerMessage();
};

// A trigger that watches the damage feedback the world server sends.
class MissionDamageCallback {
public:
    virtual ~MissionDamageCallback() = default;
    virtual void OnDamageFeedback(const DamageFeedbackMessage& message) = 0;

    // Set while the mission lists the callback; cleared by its removal.
    bool mAlive = false;
};

// Told when a mission waypoint of the watched name is set or removed.
class MissionWaypointObserver {
public:
    virtual ~MissionWaypointObserver() = default;
    virtual void OnWaypointSet(StringRef name, const Vector3d& position) = 0;
    virtual void OnWaypointRemoved(StringRef name) = 0;
};
