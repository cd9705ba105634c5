#pragma once
#include "knclient/missions/MissionWatchers.h"

// "ball_pickup" and "ball_drop": a carried ball of the kind (0: any) comes
// into or leaves the player's slots.  A pickup also fires at activation
// when the player already carries one; a drop needs no pickup before it.
class MissionTriggerBall : public MissionTriggerPlayerObserver {
public:
    // The kind words of the mission language; no word or another one: 0.
    static int32_t KindFromWord(const std::string& word);

    MissionTriggerBall(Mission* mission, int32_t kind, bool drop);
    void Activate() override;
    bool DescribeArgs(std::string& text) const override;

    const int32_t mKind;
    const bool mDrop;

protected:
    void OnWatchedMessage(GameObjectMessage& message) override;

private:
    bool Matches(const GameObject* ball) const;
};
