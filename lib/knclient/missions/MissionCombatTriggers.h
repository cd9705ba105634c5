#pragma once
#include <cstdint>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "knclient/missions/MissionTrigger.h"

// Empire filters of the combat lines: 0 to 3 one empire, then these.
namespace missionempire {
constexpr int32_t kAll = 4;
constexpr int32_t kEnemy = 5;
constexpr int32_t kFriendly = 6;
// "all", "enemy", "friendly", else the empire code ("AU", "OL", "ZU";
// anything else neutral, 3).
int32_t FromWord(const std::string& word);
const char* ToWord(int32_t filter);
// Whether a target of that empire passes the filter for a player of
// `playerEmpire`.
bool Passes(int32_t filter, int32_t targetEmpire, int32_t playerEmpire);
}  // namespace missionempire

// The kill triggers: the world server decides the kills and reports the
// trigger's id; the request names the empire filter, the targets and the
// weapons (an empty list: any).
class MissionTriggerKill : public MissionTriggerServerBase {
public:
    MissionTriggerKill(Mission* mission, int32_t empire, std::set<StringRef> weapons)
        : MissionTriggerServerBase(mission), mEmpire(empire), mWeapons(std::move(weapons)) {}
    // The line of "kill", "kill_type" or "kill_avatar"; null when invalid.
    static std::unique_ptr<MissionTrigger> Parse(Mission* mission, StringRef keyword,
                                                 const std::vector<std::string>& args);

    const int32_t mEmpire;
    const std::set<StringRef> mWeapons;

protected:
    std::vector<StringRef> WeaponList() const;
    // The filter word, the label and the targets, then the weapons.
    void Describe(std::string& text, const char* label, const std::string& targets) const;
};

// "kill": targets by object type.
class MissionTriggerKillClass : public MissionTriggerKill {
public:
    MissionTriggerKillClass(Mission* mission, int32_t empire, std::set<StringRef> targets,
                            std::set<StringRef> weapons)
        : MissionTriggerKill(mission, empire, std::move(weapons)), mTargets(std::move(targets)) {}
    std::unique_ptr<NetMessage> CreateServerMessage() override;
    bool DescribeArgs(std::string& text) const override;
    const std::set<StringRef> mTargets;
};

// "kill_type": targets by class.
class MissionTriggerKillType : public MissionTriggerKill {
public:
    MissionTriggerKillType(Mission* mission, int32_t empire, std::set<StringRef> targets,
                           std::set<StringRef> weapons)
        : MissionTriggerKill(mission, empire, std::move(weapons)), mTargets(std::move(targets)) {}
    std::unique_ptr<NetMessage> CreateServerMessage() override;
    bool DescribeArgs(std::string& text) const override;
    const std::set<StringRef> mTargets;
};

// "kill_avatar": targets by suit (suit type 0-4, heavy-suit variant 0-3).
class MissionTriggerKillAvatar : public MissionTriggerKill {
public:
    using Suit = std::pair<uint32_t, uint32_t>;
    MissionTriggerKillAvatar(Mission* mission, int32_t empire, std::vector<Suit> suits,
                             std::set<StringRef> weapons)
        : MissionTriggerKill(mission, empire, std::move(weapons)), mSuits(std::move(suits)) {}
    // A suit word gives (suit, 0); any other word the heavy suit with the
    // word's variant.
    static Suit SuitFromWord(const std::string& word);
    std::unique_ptr<NetMessage> CreateServerMessage() override;
    bool DescribeArgs(std::string& text) const override;
    const std::vector<Suit> mSuits;
};

// "load_inventory_favorite": the server reports the player loading a
// favourite.
class MissionTriggerLoadFavorite : public MissionTriggerServerBase {
public:
    static constexpr uint32_t kWatchFavoriteKind = 7;
    using MissionTriggerServerBase::MissionTriggerServerBase;
    std::unique_ptr<NetMessage> CreateServerMessage() override;
};

// A trigger fed with the server's damage feedback while on.
class MissionDamageTrigger : public MissionTrigger, public MissionDamageCallback {
public:
    using MissionTrigger::MissionTrigger;
    ~MissionDamageTrigger() override;
    void Activate() override;
    void Deactivate() override;
};

// "inflict_damage": the player hits a target of the filter's empire (and
// of one of the types, when listed).
class MissionTriggerInflictDamage : public MissionDamageTrigger {
public:
    MissionTriggerInflictDamage(Mission* mission, int32_t empire, std::set<StringRef> targets)
        : MissionDamageTrigger(mission), mEmpire(empire), mTargets(std::move(targets)) {}
    static std::unique_ptr<MissionTrigger> Parse(Mission* mission,
                                                 const std::vector<std::string>& args);
    void OnDamageFeedback(const DamageFeedbackMessage& message) override;
    bool DescribeArgs(std::string& text) const override;

    const int32_t mEmpire;
    const std::set<StringRef> mTargets;
};

// "self_heal" and "self_repair": the player heals (repairs) himself to at
// least the threshold percent; with a threshold above 0 once per
// activation.
class MissionTriggerSelfHeal : public MissionDamageTrigger {
public:
    static constexpr uint32_t kRepair = 1;
    static constexpr uint32_t kDone = 2;
    MissionTriggerSelfHeal(Mission* mission, bool repair, float threshold)
        : MissionDamageTrigger(mission), mFlags(repair ? kRepair : 0u), mThreshold(threshold) {}
    static std::unique_ptr<MissionTrigger> Parse(Mission* mission,
                                                 const std::vector<std::string>& args, bool repair);
    void Activate() override;
    void OnDamageFeedback(const DamageFeedbackMessage& message) override;
    bool DescribeArgs(std::string& text) const override;

    uint32_t mFlags;
    const float mThreshold;
};
