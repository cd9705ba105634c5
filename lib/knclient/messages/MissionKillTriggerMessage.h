#pragma once
#include <cstdint>
#include <vector>

#include "core/text/StringRef.h"
#include "knclient/net/NetMessage.h"

// Registers a mission's kill trigger with the world server, which decides the
// kills: targets are object type numbers (kind 0), class ids (kind 1) or
// avatar target codes (kind 2); weapons, when listed, are type numbers.
class MissionKillTriggerMessage : public NetMessageOf<229, kStartsValid> {
public:
    enum TargetKind : int32_t { kTypeTargets = 0, kClassTargets = 1, kAvatarTargets = 2 };

    MissionKillTriggerMessage() = default;
    // Kinds 0 and 1: targets named by type (unknown types skipped) or by class
    // (an unknown class kept as 0).  Unknown weapon types are skipped.
    MissionKillTriggerMessage(uint32_t triggerId, int32_t empireFilter,
                              const std::vector<StringRef>& targets,
                              const std::vector<StringRef>& weapons, bool classTargets);
    // Kind 2: avatar target codes as they are.
    MissionKillTriggerMessage(uint32_t triggerId, int32_t empireFilter,
                              const std::vector<uint32_t>& avatarTargets,
                              const std::vector<StringRef>& weapons);

    // The avatar target kind, with the heavy-armor sub-kind in the high half
    // when the kind is 2.
    static uint32_t EncodeAvatarKillTarget(uint32_t kind, uint32_t subValue);
    // An armor type word gives its type; any other word kind 2 with the
    // heavy-armor sub-kind of the word.
    static uint32_t EncodeAvatarKillTarget(const char* word);

    int32_t GetTargetKind() const { return mTargetKind; }
    uint32_t GetTriggerId() const { return mTriggerId; }
    int32_t GetEmpireFilter() const { return mEmpireFilter; }
    const std::vector<uint32_t>& GetTargets() const { return mTargets; }
    const std::vector<uint32_t>& GetWeapons() const { return mWeapons; }

    void TransferFields(NetMessageFields& fields) override;

private:
    void AddWeapons(const std::vector<StringRef>& weapons);
    static int TargetBits(int32_t kind);

    int32_t mTargetKind = kTypeTargets;
    uint32_t mTriggerId = 0;
    int32_t mEmpireFilter = 0;
    std::vector<uint32_t> mTargets;
    std::vector<uint32_t> mWeapons;
};
