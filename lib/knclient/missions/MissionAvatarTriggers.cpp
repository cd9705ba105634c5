/*
 * Fires mission triggers when the player's carried ball or worn armor matches what the mission
 * line asked for. Both triggers register their message code in the constructor, test the avatar's
 * present state in Activate and test later changes in OnWatchedMessage. Matches is shared by the
 * two paths, so a state that is already true and one that comes later are judged alike.
 */
#include "knclient/missions/MissionAvatarTriggers.h"

#include <strings.h>

#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/avatar/AvatarMessages.h"
#include "knobjects/shared/buildings/Ball.h"
#include "knobjects/shared/items/Armor.h"
#include "knobjects/shared/registry/EmpireNames.h"
#include "knobjects/shared/registry/GameObjectMessage.h"
#include "knobjects/shared/registry/ObjectClassId.h"

namespace {
namespace FILE_LOCAL {

// The position plus one is the ball kind, so the order must stay in step with Ball::GetBallType,
// and the count with the loop in KindFromWord.
constexpr const char* kKindWords[] = {"capture_flag", "monolith_unit", "zure_module", "rabbit"};

}  // namespace FILE_LOCAL
}  // namespace

// Exact match, so case counts: "monolith_unit" is at index 1 and gives 2, "Rabbit" gives 0 and so
// means any ball.
int32_t MissionTriggerBall::KindFromWord(const std::string& word) {
    for (int32_t i = 0; i < 4; ++i) {
        if (word == FILE_LOCAL::kKindWords[i]) {
            return i + 1;
        }
    }
    return 0;
}

MissionTriggerBall::MissionTriggerBall(Mission* mission, int32_t kind, bool drop)
    : MissionTriggerPlayerObserver(mission), mKind(kind), mDrop(drop) {
    AddWatchedCode(drop ? GameObject_ChildRemoved : GameObject_ChildAdded);
}

bool MissionTriggerBall::Matches(const GameObject* ball) const {
    if (ball == nullptr || !ball->IsKindOf(ObjectClassId::Ball)) {
        return false;
    }
    return mKind == 0 || static_cast<const Ball*>(ball)->GetBallType() == mKind;
}

void MissionTriggerBall::Activate() {
    // The base class runs first because the test below relies on mAvatar.
    MissionTriggerPlayerObserver::Activate();
    if (mDrop || mAvatar == nullptr || !mAvatar->IsKindOf(ObjectClassId::Avatar)) {
        return;
    }
    if (Matches(static_cast<Avatar*>(mAvatar)->GetCarriedBall())) {
        Fire();
    }
}

void MissionTriggerBall::OnWatchedMessage(GameObjectMessage& message) {
    // Only one of the two codes is watched, chosen by mDrop, so anything but ChildAdded must be
    // ChildRemoved. Watching a further code here would make the second cast wrong.
    const GameObject* child = message.mCode == GameObject_ChildAdded
                                  ? static_cast<GameObjectChildAddedMessage&>(message).mChild
                                  : static_cast<GameObjectChildRemovedMessage&>(message).mChild;
    if (Matches(child)) {
        Fire();
    }
}

bool MissionTriggerBall::DescribeArgs(std::string& text) const {
    // mKind must be 0 to 4, as KindFromWord gives it; 4 reads the last word at index 3.
    text += mKind == 0 ? "any" : FILE_LOCAL::kKindWords[mKind - 1];
    return true;
}

// --- change_armor ---------------------------------------------------------------

std::unique_ptr<MissionTrigger> MissionTriggerArmorChanged::Parse(
    Mission* mission, const std::vector<std::string>& args) {
    if (args.empty()) {
        return nullptr;
    }
    if (strcasecmp(args[0].c_str(), "any") == 0) {
        return std::make_unique<MissionTriggerArmorChanged>(mission, kAnySuit, kAnyVariant);
    }
    const uint32_t suit = ArmorTypeFromName(args[0].c_str());
    // Only the heavy suit needs a second word. For the other suits further words are ignored and
    // the variant is never compared.
    if (suit != kHeavySuit) {
        return std::make_unique<MissionTriggerArmorChanged>(mission, suit, kAnyVariant);
    }
    if (args.size() != 2) {
        return nullptr;
    }
    return std::make_unique<MissionTriggerArmorChanged>(mission, suit,
                                                        HeavyArmorSubtypeFromName(args[1].c_str()));
}

MissionTriggerArmorChanged::MissionTriggerArmorChanged(Mission* mission, uint32_t suit,
                                                       uint32_t variant)
    : MissionTriggerPlayerObserver(mission), mSuit(suit), mVariant(variant) {
    AddWatchedCode(Avatar_ArmorChanged);
}

// With mSuit 2 and mVariant 1, a heavy suit of variant 3 fails; with mSuit 0 the variant plays no
// part. kAnySuit is not handled here, so both callers deal with it first.
bool MissionTriggerArmorChanged::Matches(uint32_t suit, int32_t variant) const {
    return suit == mSuit && (mSuit != kHeavySuit || variant == static_cast<int32_t>(mVariant));
}

void MissionTriggerArmorChanged::Activate() {
    MissionTriggerPlayerObserver::Activate();
    // For "any" the event is the change itself, so the suit already worn does not count.
    if (mSuit == kAnySuit || mAvatar == nullptr || !mAvatar->IsKindOf(ObjectClassId::Avatar)) {
        return;
    }
    const auto* avatar = static_cast<const Avatar*>(mAvatar);
    if (Matches(static_cast<uint32_t>(avatar->GetArmorType()), avatar->GetWeaponLoadoutId())) {
        Fire();
    }
}

void MissionTriggerArmorChanged::OnWatchedMessage(GameObjectMessage& message) {
    if (mSuit == kAnySuit) {
        Fire();
        return;
    }
    const Armor* armor = static_cast<AvatarArmorChangedMessage&>(message).GetValue();
    // The message may carry no armor; then a trigger for a given suit stays quiet.
    if (armor != nullptr && Matches(armor->GetArmortype(), armor->GetWeaponloadoutid())) {
        Fire();
    }
}

bool MissionTriggerArmorChanged::DescribeArgs(std::string& text) const {
    const char* suit = ArmorTypeName(mSuit);
    // A suit number without a name is written as "any", since appending a null pointer to a string
    // is undefined.
    text += suit != nullptr ? suit : "any";
    if (mSuit == kHeavySuit) {
        const char* variant = HeavyArmorSubtypeName(mVariant);
        text += ' ';
        text += variant != nullptr ? variant : "any";
    }
    return true;
}
