#pragma once

#include <cstdint>
#include <string>

// What the world session's hacking handler stores in a hacking state (state
// kind 8) that it adds to the hacker.
struct HackingStateRecord {
    uint16_t targetGuid = 0;
    float hackerPosition[3] = {0.0f, 0.0f, 0.0f};
    uint32_t hackerOrientation[3] = {0, 0, 0};
    int32_t last = -1;
};

// A game object (its client object and shared object together) as the world
// session's senders and handlers see it.  The object model implements it;
// every operation but the guid defaults to the answer of a plain object.
class PlayObjectInterface {
public:
    // Game-object types the session asks about.
    static constexpr int kTypeAvatar = 7;
    static constexpr int kTypeSpecialHackTool = 53;
    // State kinds of an object's state set.
    static constexpr int kStateHacking = 8;
    static constexpr int kStateHacked = 9;

    virtual ~PlayObjectInterface() = default;

    virtual uint16_t GetGuid() const = 0;
    virtual bool IsKindOf(int typeId) const { return (void)typeId, false; }
    virtual std::string GetName() const { return std::string(); }
    virtual uint32_t GetEmpire() const { return 0; }
    virtual uint32_t GetObjectClassId() const { return 0; }

    // Training: a shooter in training hitting an object of its own empire
    // raises the HUD's training warning unless the object is exempt.
    virtual bool IsTraining() const { return false; }
    virtual bool IsExemptFromTrainingWarning() const { return false; }
    // A projectile's shooter reference; null when it has none.
    virtual PlayObjectInterface* GetShooter() { return nullptr; }

    // Hacking.
    virtual PlayObjectInterface* GetHeldWeapon() { return nullptr; }
    // A held tool's shared weapon reports ready.
    virtual bool IsToolReady() const { return false; }
    virtual bool IsBusyBitSet() const { return false; }
    // The local avatar's hack-request action flag.
    virtual bool IsHackRequestSet() const { return false; }
    virtual void GetPosition(float out[3]) const { out[0] = out[1] = out[2] = 0.0f; }
    virtual void GetOrientation(uint32_t out[3]) const { out[0] = out[1] = out[2] = 0; }
    // Adds a hacking state holding the record, with the target added to it.
    virtual void AddHackingState(const HackingStateRecord& record, PlayObjectInterface& target) {
        (void)record, (void)target;
    }
    virtual void RemoveState(int kind) { (void)kind; }
    virtual void SetHacked(uint32_t resultValue, PlayObjectInterface* hacker, uint32_t value1,
                           uint32_t zero, uint32_t value2) {
        (void)resultValue, (void)hacker, (void)value1, (void)zero, (void)value2;
    }
    virtual void CancelCurrentAction() {}
};
