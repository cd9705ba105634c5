/*
 * Describes what a mission can do as small command objects: the parameters are stored in the
 * object, and the mission to act on is handed to Execute, so no action keeps a pointer to it.
 * Mission owns the actions through the base class, in the lists of its steps and triggers, and
 * runs them in list order.
 */
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/math/Vector3d.h"
#include "core/text/StringRef.h"

class Mission;

// One thing a mission does when a step is entered or a trigger fires.  The
// runner runs an action only for the empire its filter names (4: every
// empire).
class MissionAction {
public:
    static constexpr int32_t kEveryEmpire = 4;

    MissionAction() = default;
    // Virtual, because the mission's lists delete actions through a base pointer.
    virtual ~MissionAction() = default;
    MissionAction(const MissionAction&) = delete;
    MissionAction& operator=(const MissionAction&) = delete;

    // True when the action was carried out.
    virtual bool Execute(Mission& mission) = 0;

    // Tested by Mission::RunActions, not by Execute, so a direct Execute call bypasses it.
    int32_t mEmpire = kEveryEmpire;
};

// The actions listed after this one still run.
class MissionActionCancel : public MissionAction {
public:
    bool Execute(Mission& mission) override;
};

// Has no effect once the mission is canceled or completed.
class MissionActionComplete : public MissionAction {
public:
    bool Execute(Mission& mission) override;
};

class MissionActionStepBack : public MissionAction {
public:
    bool Execute(Mission& mission) override;
};

class MissionActionGotoStep : public MissionAction {
public:
    explicit MissionActionGotoStep(StringRef step) : mStep(step) {}
    bool Execute(Mission& mission) override;
    // Looked up when the action runs, so an unknown name shows up only then, as a logged error.
    StringRef mStep;
};

// 0 the empire's sanctuary, 1 its shooting range, 2 its driving range.
class MissionActionChangeZone : public MissionAction {
public:
    explicit MissionActionChangeZone(int32_t choice) : mChoice(choice) {}
    bool Execute(Mission& mission) override;
    // Not checked here; a value outside 0 to 2 makes Execute return false.
    int32_t mChoice;
};

class MissionActionChat : public MissionAction {
public:
    MissionActionChat(StringRef text, bool hudMessage) : mText(text), mHudMessage(hudMessage) {}
    bool Execute(Mission& mission) override;
    StringRef mText;
    // The text goes to chat in either case; true shows it on the HUD as well.
    bool mHudMessage;
};

class MissionActionFlashWidget : public MissionAction {
public:
    MissionActionFlashWidget(std::string path, bool start)
        : mPath(std::move(path)), mStart(start) {}
    bool Execute(Mission& mission) override;
    std::string mPath;
    // False stops the pulsing at mPath instead.
    bool mStart;
};

class MissionActionPlayAudio : public MissionAction {
public:
    explicit MissionActionPlayAudio(StringRef sample) : mSample(sample) {}
    bool Execute(Mission& mission) override;
    StringRef mSample;
};

class MissionActionStatusMessage : public MissionAction {
public:
    explicit MissionActionStatusMessage(StringRef key) : mKey(key) {}
    bool Execute(Mission& mission) override;
    StringRef mKey;
};

class MissionActionObjective : public MissionAction {
public:
    enum Operation : int32_t { kAdd = 0, kRemove = 1, kComplete = 2, kSelect = 3 };
    MissionActionObjective(StringRef name, Operation operation, StringRef text)
        : mName(name), mOperation(operation), mText(text) {}
    bool Execute(Mission& mission) override;
    StringRef mName;
    Operation mOperation;
    // Read for kAdd only; the other operations go by name.
    StringRef mText;
};

// Writes a state bit of the mission, not of the step, so the setting carries over when the step
// changes.
class MissionActionBlockRecall : public MissionAction {
public:
    explicit MissionActionBlockRecall(bool unblock) : mUnblock(unblock) {}
    bool Execute(Mission& mission) override;
    bool mUnblock;
};

class MissionActionLockWarpgates : public MissionAction {
public:
    explicit MissionActionLockWarpgates(bool unlock) : mUnlock(unlock) {}
    bool Execute(Mission& mission) override;
    // False locks and true unlocks: the flag is the inverse of the state bit it writes.
    bool mUnlock;
};

// A request to the world server to set the player's health (or armour).
class MissionActionSetHealth : public MissionAction {
public:
    MissionActionSetHealth(float value, bool armor) : mValue(value), mArmor(armor) {}
    bool Execute(Mission& mission) override;
    float mValue;
    bool mArmor;
};

class MissionActionTimedHelp : public MissionAction {
public:
    MissionActionTimedHelp(StringRef help, bool flag) : mHelp(help), mFlag(flag) {}
    bool Execute(Mission& mission) override;
    StringRef mHelp;
    bool mFlag;
};

class MissionActionCreateWaypoint : public MissionAction {
public:
    // The two flags are bits and combine: 3 picks the nearest candidate with height counted in the
    // distance.
    static constexpr uint32_t kThreeD = 1;
    static constexpr uint32_t kNearest = 2;
    MissionActionCreateWaypoint(uint32_t flags, StringRef name, const Vector3d& position,
                                uint32_t colour)
        : mFlags(flags), mName(name), mPosition(position), mColour(colour) {}
    bool Execute(Mission& mission) override;
    uint32_t mFlags;
    StringRef mName;
    // The constructor leaves this empty; it is read only with kNearest.
    std::vector<Vector3d> mCandidates;
    Vector3d mPosition;
    uint32_t mColour;
};

class MissionActionDestroyWaypoint : public MissionAction {
public:
    explicit MissionActionDestroyWaypoint(StringRef name) : mName(name) {}
    bool Execute(Mission& mission) override;
    // Must be the name the waypoint was created with, as both actions pass it on in the same form.
    StringRef mName;
};
