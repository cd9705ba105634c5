/*
 * Builds and runs the triggers for kills, loaded favourites, damage dealt and self-healing. Kill
 * and favourite triggers judge nothing here: they parse their line and encode it as a request
 * carrying mServerId. Damage triggers register with the mission while active and test each
 * feedback message locally against the empire, the target type or a percentage. Parse checks names
 * against PropertiesManager, so the properties must be loaded before mission lines are parsed.
 */
#include "knclient/missions/MissionCombatTriggers.h"

#include <cmath>
#include <cstring>
#include <locale>
#include <sstream>

#include "knclient/messages/DamageMessage.h"
#include "knclient/messages/MissionKillTriggerMessage.h"
#include "knclient/messages/TriggerEffectMessage.h"
#include "knclient/missions/Mission.h"
#include "knclient/missions/MissionHost.h"
#include "knclient/missions/MissionManager.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/properties/GameObjectProperties.h"
#include "knobjects/shared/properties/PropertiesManager.h"
#include "knobjects/shared/registry/EmpireNames.h"
#include "knobjects/shared/registry/GameObjectManager.h"

namespace {
namespace FILE_LOCAL {

constexpr int32_t kNeutral = 3;
constexpr uint32_t kHeavySuit = 2;
// Feedback kinds of the player's own hits, and of the player on himself.
constexpr uint32_t kPlayerHitKinds[2] = {4, 5};
constexpr uint32_t kSelfKind = 0;
constexpr uint32_t kDamaged = 0;
constexpr uint32_t kHealed = 1;
constexpr uint32_t kRepaired = 2;
constexpr uint32_t kHealthValue = 0;
constexpr uint32_t kArmorValue = 1;
constexpr uint32_t kTypeNumberMask = 0x7FF;

MissionHost* HostOf(const MissionTrigger& trigger) {
    return trigger.mMission != nullptr ? trigger.mMission->GetHost() : nullptr;
}

// The live avatar's empire comes first, then the one the mission holds, and neutral when there is
// no mission either.
int32_t PlayerEmpire(const MissionTrigger& trigger) {
    MissionHost* host = HostOf(trigger);
    if (Avatar* avatar = host != nullptr ? host->GetPlayerAvatar() : nullptr) {
        return avatar->GetEmpire();
    }
    return trigger.mMission != nullptr ? trigger.mMission->GetPlayerEmpire() : kNeutral;
}

// Without a PropertiesManager or a record for the name the answer is false, and the parsers then
// leave the name out of their lists.
bool IsDamageable(StringRef name) {
    PropertiesManager* properties = PropertiesManager::Instance();
    GameObjectProperties* record =
        properties != nullptr ? properties->GetGameObjectProperties(name) : nullptr;
    return record != nullptr && record->TestObjectFlag(GameObjectProperties::kDamageable);
}

bool IsWeapon(StringRef name) {
    PropertiesManager* properties = PropertiesManager::Instance();
    return properties != nullptr && properties->FindWeaponProperties(name) != nullptr;
}

std::vector<StringRef> ToList(const std::set<StringRef>& names) {
    return std::vector<StringRef>(names.begin(), names.end());
}

// Each name brings its own leading blank, so the result can directly follow a label ending in "=".
// An empty set reads " any", just as an empty list means any in the requests.
std::string NameList(const std::set<StringRef>& names) {
    if (names.empty()) {
        return " any";
    }
    std::string text;
    for (StringRef name : names) {
        text += ' ';
        text += name.c_str();
    }
    return text;
}

}  // namespace FILE_LOCAL
}  // namespace

// --- empire filters -------------------------------------------------------------------

int32_t missionempire::FromWord(const std::string& word) {
    const StringRef name = InternName(word.c_str());
    if (name == InternName("all")) {
        return kAll;
    }
    if (name == InternName("enemy")) {
        return kEnemy;
    }
    if (name == InternName("friendly")) {
        return kFriendly;
    }
    // Any other word is taken as an empire code, so a filter from 0 to 3 names one empire
    // directly.
    return EmpireFromCode(word.c_str());
}

const char* missionempire::ToWord(int32_t filter) {
    switch (filter) {
        case kAll:
            return "all";
        case kEnemy:
            return "enemy";
        case kFriendly:
            return "friendly";
        default: {
            const char* code = EmpireCode(filter);
            // Never null, because the callers assign the result to a std::string.
            return code != nullptr ? code : "";
        }
    }
}

// For a player of empire 1, a neutral target (3) passes kEnemy, since any other empire counts as
// enemy, and fails kFriendly. A filter of 2 passes only targets of empire 2, whatever the player's
// empire is.
bool missionempire::Passes(int32_t filter, int32_t targetEmpire, int32_t playerEmpire) {
    switch (filter) {
        case kAll:
            return true;
        case kEnemy:
            return targetEmpire != playerEmpire;
        case kFriendly:
            return targetEmpire == playerEmpire;
        default:
            return targetEmpire == filter;
    }
}

// --- kills ------------------------------------------------------------------------------

std::unique_ptr<MissionTrigger> MissionTriggerKill::Parse(Mission* mission, StringRef keyword,
                                                          const std::vector<std::string>& args) {
    // The empire word is required; targets and weapons are optional. The keyword then decides how
    // targets are read: suits for "kill_avatar", unchecked names for "kill_type", and damageable
    // types for anything else.
    if (args.empty()) {
        return nullptr;
    }
    const bool byType = keyword == InternName("kill_type");
    const bool byAvatar = keyword == InternName("kill_avatar");
    const int32_t empire = missionempire::FromWord(args[0]);
    std::set<StringRef> targets;
    std::set<StringRef> weapons;
    std::vector<MissionTriggerKillAvatar::Suit> suits;
    bool afterSeparator = false;
    // Starts at 1 because args[0] is the empire. Words go to the targets until the separator and
    // to the weapons after it. Names that fail their check are dropped without failing the line,
    // and a list left empty stands for any.
    for (size_t i = 1; i < args.size(); ++i) {
        // Only the word in capitals separates; "with" is a target name.
        if (!afterSeparator && args[i] == MissionManager::kListSeparator) {
            afterSeparator = true;
            continue;
        }
        const StringRef name = InternName(args[i].c_str());
        if (afterSeparator) {
            if (FILE_LOCAL::IsWeapon(name)) {
                weapons.insert(name);
            }
        } else if (byAvatar) {
            suits.push_back(MissionTriggerKillAvatar::SuitFromWord(args[i]));
        } else if (byType || FILE_LOCAL::IsDamageable(name)) {
            targets.insert(name);
        }
    }
    if (byAvatar) {
        return std::make_unique<MissionTriggerKillAvatar>(mission, empire, std::move(suits),
                                                          std::move(weapons));
    }
    if (byType) {
        return std::make_unique<MissionTriggerKillType>(mission, empire, std::move(targets),
                                                        std::move(weapons));
    }
    return std::make_unique<MissionTriggerKillClass>(mission, empire, std::move(targets),
                                                     std::move(weapons));
}

std::vector<StringRef> MissionTriggerKill::WeaponList() const {
    return FILE_LOCAL::ToList(mWeapons);
}

// Replaces what text held. Filter 5 with the label " class =" and two empty lists gives "enemy
// class = any  weapon = any".
void MissionTriggerKill::Describe(std::string& text, const char* label,
                                  const std::string& targets) const {
    text = missionempire::ToWord(mEmpire);
    text += label;
    text += targets;
    text += "  weapon =";
    text += FILE_LOCAL::NameList(mWeapons);
}

std::unique_ptr<NetMessage> MissionTriggerKillClass::CreateServerMessage() {
    // The last argument tells the two name-based requests apart: false for the targets of "kill",
    // true for those of "kill_type".
    return std::make_unique<MissionKillTriggerMessage>(
        mServerId, mEmpire, FILE_LOCAL::ToList(mTargets), WeaponList(), false);
}

bool MissionTriggerKillClass::DescribeArgs(std::string& text) const {
    Describe(text, " class =", FILE_LOCAL::NameList(mTargets));
    return true;
}

std::unique_ptr<NetMessage> MissionTriggerKillType::CreateServerMessage() {
    return std::make_unique<MissionKillTriggerMessage>(
        mServerId, mEmpire, FILE_LOCAL::ToList(mTargets), WeaponList(), true);
}

bool MissionTriggerKillType::DescribeArgs(std::string& text) const {
    Describe(text, " type =", FILE_LOCAL::NameList(mTargets));
    return true;
}

MissionTriggerKillAvatar::Suit MissionTriggerKillAvatar::SuitFromWord(const std::string& word) {
    const StringRef name = InternName(word.c_str());
    // Runs until ArmorTypeName returns null, so the suit numbers must be without gaps. The name of
    // suit 3 gives (3, 0); a word that matches no suit name is looked up as a heavy-suit variant
    // and gives (2, variant).
    for (uint32_t suit = 0; ArmorTypeName(suit) != nullptr; ++suit) {
        if (InternName(ArmorTypeName(suit)) == name) {
            return {suit, 0};
        }
    }
    return {FILE_LOCAL::kHeavySuit, HeavyArmorSubtypeFromName(word.c_str())};
}

std::unique_ptr<NetMessage> MissionTriggerKillAvatar::CreateServerMessage() {
    std::vector<uint32_t> codes;
    for (const Suit& suit : mSuits) {
        // Suit and variant are packed into one code per target. An empty list is sent as it is and
        // means any suit.
        codes.push_back(MissionKillTriggerMessage::EncodeAvatarKillTarget(suit.first, suit.second));
    }
    return std::make_unique<MissionKillTriggerMessage>(mServerId, mEmpire, codes, WeaponList());
}

bool MissionTriggerKillAvatar::DescribeArgs(std::string& text) const {
    std::string targets;
    for (const Suit& suit : mSuits) {
        const char* word = ArmorTypeName(suit.first);
        targets += ' ';
        targets += word != nullptr ? word : "";
        // Only the heavy suit has a variant to show; in the other pairs the second number is just
        // a 0 filler.
        if (suit.first == FILE_LOCAL::kHeavySuit) {
            const char* variant = HeavyArmorSubtypeName(suit.second);
            targets += variant != nullptr ? variant : "";
        }
    }
    Describe(text, " armor =", mSuits.empty() ? std::string(" any") : targets);
    return true;
}

std::unique_ptr<NetMessage> MissionTriggerLoadFavorite::CreateServerMessage() {
    auto message = std::make_unique<MissionActionMessage>(kWatchFavoriteKind);
    // The favourite request has no filter of its own: it carries only its kind and the trigger's
    // id.
    message->SetIntValue(mServerId);
    return message;
}

// --- damage feedback --------------------------------------------------------------------

MissionDamageTrigger::~MissionDamageTrigger() = default;

void MissionDamageTrigger::Activate() {
    // Set here: a callback switched off stays listed (dead) until the
    // runner's next update, and listing it again would not revive it.
    mAlive = true;
    if (mMission != nullptr) {
        mMission->AddDamageCallback(this);
    }
}

void MissionDamageTrigger::Deactivate() {
    if (mMission != nullptr) {
        mMission->RemoveDamageCallback(this);
    }
    // Cleared even without a mission, so a trigger that was switched off is never left marked
    // alive.
    mAlive = false;
}

std::unique_ptr<MissionTrigger> MissionTriggerInflictDamage::Parse(
    Mission* mission, const std::vector<std::string>& args) {
    if (args.empty()) {
        return nullptr;
    }
    std::set<StringRef> targets;
    for (size_t i = 1; i < args.size(); ++i) {
        const StringRef name = InternName(args[i].c_str());
        // Unlike the kill lines, there is no weapon part: every word after the empire is tried as
        // a target type, and names that are not damageable are left out.
        if (FILE_LOCAL::IsDamageable(name)) {
            targets.insert(name);
        }
    }
    return std::make_unique<MissionTriggerInflictDamage>(mission, missionempire::FromWord(args[0]),
                                                         std::move(targets));
}

void MissionTriggerInflictDamage::OnDamageFeedback(const DamageFeedbackMessage& message) {
    // Accepts only damage dealt by the player. Healing, repairs and feedback of other kinds end
    // here, before any object is looked up.
    if (message.mAction != FILE_LOCAL::kDamaged ||
        (message.mTemplate != FILE_LOCAL::kPlayerHitKinds[0] &&
         message.mTemplate != FILE_LOCAL::kPlayerHitKinds[1])) {
        return;
    }
    MissionHost* host = FILE_LOCAL::HostOf(*this);
    GameObjectManager* objects = host != nullptr ? host->GetObjectManager() : nullptr;
    GameObject* target = nullptr;
    int32_t empire = static_cast<int32_t>(message.mTargetEmpire);
    if (message.mTargetIsObject != 0) {
        target = objects != nullptr ? objects->GetObject(message.mTargetGuid) : nullptr;
        // For an object the empire comes from the object itself, not from the message. One that
        // the manager no longer knows counts as neutral, so it can still pass "all" or a neutral
        // filter.
        empire = target != nullptr ? target->GetEmpire() : FILE_LOCAL::kNeutral;
    }
    if (!missionempire::Passes(mEmpire, empire, FILE_LOCAL::PlayerEmpire(*this))) {
        return;
    }
    // Without listed types the empire test alone decides, so this comes before the name lookup,
    // which may find nothing.
    if (mTargets.empty()) {
        Fire();
        return;
    }
    StringRef name;
    if (message.mTargetIsObject != 0) {
        // An unknown object has no class name to compare, so a trigger with listed types cannot
        // fire for it.
        if (target == nullptr) {
            return;
        }
        name = target->GetClassName();
    } else if (message.mTargetIsText != 0) {
        name = InternName("avatar");
    } else if (PropertiesManager* properties = PropertiesManager::Instance()) {
        // The low 11 bits hold the type number and the higher bits are cut off: 0x1805 & 0x7FF
        // gives 5.
        name = properties->GetTypeNameAt(message.mTargetClassId & FILE_LOCAL::kTypeNumberMask);
    }
    // The name stays null when there is no PropertiesManager, and a null name must not be matched
    // against the list.
    if (!name.IsNull() && mTargets.count(name) != 0) {
        Fire();
    }
}

bool MissionTriggerInflictDamage::DescribeArgs(std::string& text) const {
    text = missionempire::ToWord(mEmpire);
    text += FILE_LOCAL::NameList(mTargets);
    return true;
}

std::unique_ptr<MissionTrigger> MissionTriggerSelfHeal::Parse(Mission* mission,
                                                              const std::vector<std::string>& args,
                                                              bool repair) {
    float threshold = 0.0f;
    // A missing or unreadable threshold gives 0, so this line always yields a trigger. At 0 the
    // done flag is never set, and the trigger can fire on each matching heal.
    if (!args.empty() && !missionargs::ReadFloat(args[0], threshold)) {
        threshold = 0.0f;
    }
    return std::make_unique<MissionTriggerSelfHeal>(mission, repair, threshold);
}

void MissionTriggerSelfHeal::Activate() {
    // Cleared before the base class registers the callback, so feedback arriving from then on is
    // not dropped as already done. kRepair shares the field and must be kept.
    mFlags &= ~kDone;
    MissionDamageTrigger::Activate();
}

void MissionTriggerSelfHeal::OnDamageFeedback(const DamageFeedbackMessage& message) {
    if ((mFlags & kDone) != 0) {
        return;
    }
    MissionHost* host = FILE_LOCAL::HostOf(*this);
    Avatar* avatar = host != nullptr ? host->GetPlayerAvatar() : nullptr;
    // The player must be healing himself, and an avatar is needed because the message only says
    // that something was restored; the level reached is read from the avatar.
    if (avatar == nullptr || message.mTemplate != FILE_LOCAL::kSelfKind) {
        return;
    }
    float value = 0.0f;
    float maximum = 0.0f;
    if ((mFlags & kRepair) == 0) {
        // Heal mode wants the healed action on health, repair mode the repaired action on armor.
        // The message kind and the pair of values read below must belong together.
        if (message.mAction != FILE_LOCAL::kHealed || message.mStat != FILE_LOCAL::kHealthValue) {
            return;
        }
        value = avatar->GetHealth();
        maximum = avatar->GetMaxHealth();
    } else {
        if (message.mAction != FILE_LOCAL::kRepaired || message.mStat != FILE_LOCAL::kArmorValue) {
            return;
        }
        value = avatar->GetArmorIntegrity();
        maximum = avatar->GetMaxArmorIntegrity();
    }
    // Without a maximum there is no percentage: never fires.
    if (!(maximum > 0.0f) || !std::isfinite(maximum)) {
        return;
    }
    // Health 45 of 60 gives 75, which meets a threshold of 75. The test above is written as a
    // negation so that a NaN maximum is turned away as well.
    const float percent = value * 100.0f / maximum;
    if (percent >= mThreshold) {
        if (mThreshold > 0.0f) {
            // Set before Fire, so feedback that arrives while firing is ignored, and an Activate
            // called from there would not have its cleared flag set again afterwards.
            mFlags |= kDone;
        }
        Fire();
    }
}

bool MissionTriggerSelfHeal::DescribeArgs(std::string& text) const {
    std::ostringstream out;
    // The classic locale keeps the decimal point, so 12.5 is written the way ReadFloat reads it.
    out.imbue(std::locale::classic());
    out << "threshold = " << mThreshold;
    text = out.str();
    return true;
}
