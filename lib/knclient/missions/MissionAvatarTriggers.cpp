#include "knclient/missions/MissionAvatarTriggers.h"

#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/buildings/Ball.h"
#include "knobjects/shared/registry/GameObjectMessage.h"
#include "knobjects/shared/registry/ObjectClassId.h"

namespace {
namespace FILE_LOCAL {

constexpr const char* kKindWords[] = {"capture_flag", "monolith_unit", "zure_module", "rabbit"};

}  // namespace FILE_LOCAL
}  // namespace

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
    MissionTriggerPlayerObserver::Activate();
    if (mDrop || mAvatar == nullptr || !mAvatar->IsKindOf(ObjectClassId::Avatar)) {
        return;
    }
    if (Matches(static_cast<Avatar*>(mAvatar)->GetCarriedBall())) {
        Fire();
    }
}

void MissionTriggerBall::OnWatchedMessage(GameObjectMessage& message) {
    const GameObject* child = message.mCode == GameObject_ChildAdded
                                  ? static_cast<GameObjectChildAddedMessage&>(message).mChild
                                  : static_cast<GameObjectChildRemovedMessage&>(message).mChild;
    if (Matches(child)) {
        Fire();
    }
}

bool MissionTriggerBall::DescribeArgs(std::string& text) const {
    text += mKind == 0 ? "any" : FILE_LOCAL::kKindWords[mKind - 1];
    return true;
}
