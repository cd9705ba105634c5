// The state records an object carries: hack, detection, auto-targeting,
// bot logic and training.
#include <cmath>
#include <memory>

#include "knobjects/shared/registry/GameObject.h"
#include "knobjects/shared/registry/GameObjectManager.h"
#include "knobjects/shared/registry/GameObjectMessage.h"
#include "knobjects/shared/registry/GameObjectStateAutoTargeting.h"
#include "knobjects/shared/registry/GameObjectStates.h"

bool GameObject::IsAutoTargeting() const {
    return mStates.Has(GameObjectState::kAutoTargeting);
}

bool GameObject::IsHacked() const {
    return mStates.Has(GameObjectState::kHacked);
}

bool GameObject::IsDetected() const {
    return mStates.Has(GameObjectState::kDetected);
}

bool GameObject::IsTraining() const {
    return mStates.Has(GameObjectState::kTraining);
}

// An unknown identifier, or an object without a manager, also ends targeting that is already
// running, and the caller gets null. A known one replaces the running state, so its cycle begins
// again at kStart.
GameObjectStateAutoTargeting* GameObject::StartAutoTargeting(uint16_t guid) {
    if (mManager == nullptr || mManager->GetObject(guid) == nullptr) {
        mStates.RemoveState(GameObjectState::kAutoTargeting);
        return nullptr;
    }
    return static_cast<GameObjectStateAutoTargeting*>(
        mStates.AddState(std::make_unique<GameObjectStateAutoTargeting>(guid)));
}

void GameObject::StopAutoTargeting() {
    mStates.RemoveState(GameObjectState::kAutoTargeting);
}

// The cast goes by kind and not by a type check, so a state of another class stored under this
// kind would break it; the same holds for the other lookups here. 0 stands for no state as well as
// for a state without a target.
uint16_t GameObject::GetAutoTargetGuid() const {
    const auto* state = static_cast<const GameObjectStateAutoTargeting*>(
        mStates.FindState(GameObjectState::kAutoTargeting));
    return state != nullptr && state->GetTarget() != nullptr ? state->GetTarget()->GetGuid() : 0;
}

// Detecting an object again only restarts the time. If detector 5 reports 10 s and detector 7 then
// reports 30 s, the state keeps detector 5 and 10 s, counted from 0.
GameObjectStateDetected* GameObject::SetDetected(uint16_t detectorGuid, float duration) {
    auto* state =
        static_cast<GameObjectStateDetected*>(mStates.FindState(GameObjectState::kDetected));
    if (state == nullptr) {
        state = static_cast<GameObjectStateDetected*>(
            mStates.AddState(std::make_unique<GameObjectStateDetected>(
                detectorGuid, static_cast<int32_t>(std::trunc(duration)))));
    }
    if (state != nullptr) {
        state->SetElapsed(0.0f);
    }
    return state;
}

bool GameObject::IsDetectedByHackedSensor() const {
    const auto* state =
        static_cast<const GameObjectStateDetected*>(mStates.FindState(GameObjectState::kDetected));
    // The detector is held in 32 bits; the range check keeps the narrowing below from naming a
    // different object.
    if (state == nullptr || mManager == nullptr || state->GetDetector() > 0xFFFFu) {
        return false;
    }
    GameObject* detector = mManager->GetObject(static_cast<uint16_t>(state->GetDetector()));
    // The detector may have gone since it reported, and then the answer is false.
    if (detector == nullptr || !detector->IsKindOf(ObjectClassId::MotionSensor)) {
        return false;
    }
    const auto* hacked = static_cast<const GameObjectStateHacked*>(
        detector->mStates.FindState(GameObjectState::kHacked));
    return hacked != nullptr && hacked->GetValue() == 5;
}

GameObjectState* GameObject::AddBotAiState() {
    return mStates.AddState(std::make_unique<GameObjectStateBotAI>());
}

void GameObject::SetTraining(bool on) {
    if (!on) {
        mStates.RemoveState(GameObjectState::kTraining);
    } else if (!mStates.Has(GameObjectState::kTraining)) {
        mStates.AddState(std::make_unique<GameObjectStateTraining>());
    }
}

void GameObject::SetHacked(int32_t empire, GameObject* hacker, float duration, int32_t a,
                           uint8_t value) {
    // A capture terminal is refused even if it is hackable, and a vehicle is accepted without
    // asking IsHackable. A refusal leaves the states untouched and sends no message.
    const bool canCarryHack = !IsKindOf(ObjectClassId::CaptureTerminal) &&
                              (IsKindOf(ObjectClassId::Vehicle) || IsHackable());
    if (!canCarryHack) {
        return;
    }
    mStates.RemoveState(GameObjectState::kHacked);
    mStates.AddState(std::make_unique<GameObjectStateHacked>(this, empire, duration, a, value));
    // Sent once the new state is in place, so a receiver that asks for the hacking empire gets the
    // new one. The hacker may be null, as when the hack is read from a stream.
    GameObjectHackedMessage message(this, hacker);
    Deliver(message);
}

int32_t GameObject::GetHackingEmpire() const {
    const auto* hacked =
        static_cast<const GameObjectStateHacked*>(mStates.FindState(GameObjectState::kHacked));
    return hacked != nullptr ? hacked->GetEmpire() : kNeutralEmpire;
}

bool GameObject::IsHackedWith(int32_t value) const {
    const auto* hacked =
        static_cast<const GameObjectStateHacked*>(mStates.FindState(GameObjectState::kHacked));
    if (hacked == nullptr) {
        return false;
    }
    // 8 asks for a hack with any other value. A hack of value 5 matches 5 and 8 but not 3, and a
    // hack of value 8 matches nothing.
    return value == 8 ? hacked->GetValue() != 8 : hacked->GetValue() == value;
}

GameObject* GameObject::GetGuidedObject() const {
    const auto* guiding =
        static_cast<const GameObjectStateGuiding*>(mStates.FindState(GameObjectState::kGuiding));
    return guiding != nullptr ? guiding->GetGuided() : nullptr;
}
