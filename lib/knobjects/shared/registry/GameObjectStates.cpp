/*
 * Gives the states their rules for starting, advancing and ending. The hacked, detected and bot
 * states end by returning false from Update, while lock-on is stepped by calls to Track. The timed
 * rules read the elapsed time, and apart from the resets in lock-on nothing here changes it.
 * Guiding reaches into a second object's state set, so what it adds on joining it has to take back
 * on destruction.
 */
#include "knobjects/shared/registry/GameObjectStates.h"

#include "knobjects/shared/avatar/AvatarBot.h"
#include "knobjects/shared/registry/GameObject.h"

GameObjectStateGuiding::GameObjectStateGuiding(GameObject* guided)
    : GameObjectState(kGuiding, "GOS_IsGuiding"), mGuided(guided) {}

GameObjectStateGuiding::~GameObjectStateGuiding() {
    // Without an owner the state never joined, so it put no mark on the guided object.
    if (mGuided != nullptr && GetOwner() != nullptr) {
        mGuided->GetStates().RemoveState(kGuided);
    }
}

void GameObjectStateGuiding::OnAdded() {
    if (mGuided != nullptr) {
        // Watching ends this state when the guided object goes away, which matters because the
        // destructor still calls into that object.
        AddTarget(mGuided);
        mGuided->GetStates().AddDummyState(kGuided);
    }
}

GameObjectStateTargeting::GameObjectStateTargeting(GameObject* firstTarget)
    : GameObjectState(kTargeting, "GOS_IsTargeting") {
    SetTarget(firstTarget);
}

void GameObjectStateTargeting::OnAdded() {
    SetSubState(kAcquiring);
}

void GameObjectStateTargeting::Retarget(GameObject* object) {
    SetElapsed(0.0f);
    SetTarget(object);
    AddTarget(object);
}

// Each call makes at most one step, in the order kAcquiring, kLocked, kHolding, kHoldingOn;
// kLocked lasts for one call.
void GameObjectStateTargeting::Track(GameObject* object, float lockTime, float loseTime) {
    switch (GetSubState()) {
        case kAcquiring:
            if (object != nullptr && object == GetTarget()) {
                if (GetElapsed() > lockTime) {
                    SetElapsed(0.0f);
                    SetSubState(kLocked);
                }
            } else {
                // Aiming at something else, or at nothing, restarts the lock time with that as the
                // new target.
                Retarget(object);
            }
            break;
        case kLocked:
            SetElapsed(0.0f);
            SetSubState(kHolding);
            break;
        case kHolding:
        case kHoldingOn:
            SetSubState(kHoldingOn);
            // While holding, the elapsed time counts from the last call with the target under the
            // aim. With a lose time of 2, looking away for 1.5 s keeps the lock; after 2.1 s the
            // search starts again with whatever is under the aim.
            if (object == GetTarget()) {
                SetElapsed(0.0f);
            } else if (GetElapsed() > loseTime) {
                Retarget(object);
                SetSubState(kAcquiring);
            }
            break;
        default:
            SetSubState(kAcquiring);
            SetElapsed(0.0f);
            break;
    }
}

GameObjectStateHacking::GameObjectStateHacking()
    : GameObjectState(kHacking, "GameObjectState::GOS_IsHacking") {}

GameObjectStateHacked::GameObjectStateHacked(GameObject* object, int32_t empire, float duration,
                                             int32_t a, uint8_t value)
    : GameObjectState(kHacked, "GameObjectState::GOS_IsHacked"),
      mEmpire(empire),
      mA(a),
      mDuration(duration),
      mValue(value) {
    SetTarget(object);
}

bool GameObjectStateHacked::Update(float seconds) {
    (void)seconds;
    // A negative duration never runs out; a duration of 0 ends at the first update.
    return mDuration < 0.0f || mDuration > GetElapsed();
}

float GameObjectStateHacked::GetRemaining() const {
    if (mDuration < 0.0f) {
        return -1.0f;
    }
    const float left = mDuration - GetElapsed();
    // Held at 0 so that an expired hack can't be taken for one without a limit.
    return left > 0.0f ? left : 0.0f;
}

GameObjectStateDetected::GameObjectStateDetected(uint16_t detectorGuid, int32_t duration)
    : GameObjectState(kDetected, "GameObjectState::GOS_IsDetected"),
      mDetector(detectorGuid),
      mDuration(duration) {}

bool GameObjectStateDetected::Update(float seconds) {
    (void)seconds;
    if (mDuration == -1) {
        return true;
    }
    // With a duration of 20, 5 s give 25, 19.9 s give 99, and 20 s give 100, which ends the state.
    // A duration of 0 counts as complete and avoids the division.
    const int32_t progress =
        mDuration == 0
            ? 100
            : static_cast<int32_t>(GetElapsed() * 100.0f / static_cast<float>(mDuration));
    SetSubState(progress);
    return GetSubState() < 100;
}

GameObjectStateAutoHolstering::GameObjectStateAutoHolstering()
    : GameObjectState(kAutoHolstering, "GameObjectState::GOS_IsAutoHolstering") {}

GameObjectStateBotAI::GameObjectStateBotAI()
    : GameObjectState(kBotAI, "GameObjectState::GOS_HasBotAI") {}

bool GameObjectStateBotAI::Update(float seconds) {
    (void)seconds;
    GameObject* owner = GetOwner();
    if (owner == nullptr || owner->IsDestroyed()) {
        return false;
    }
    // SetSubState announces even an unchanged value, so listeners hear a 0 before the reset and a
    // 1 after it on each update, for owners that aren't bots too.
    SetSubState(0);
    if (owner->IsKindOf(AvatarBot::kTypeId)) {
        static_cast<AvatarBot*>(owner)->ResetAi();
    }
    SetSubState(1);
    return true;
}

GameObjectStateTraining::GameObjectStateTraining() : GameObjectState(kTraining, "GOS_IsTraining") {}
