#pragma once
#include <memory>
#include <string>
#include <vector>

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

// "change_armor": the player wears the suit (and, for the heavy suit, the
// variant).  Suit 5 ("any") fires on every change but never at activation.
class MissionTriggerArmorChanged : public MissionTriggerPlayerObserver {
public:
    static constexpr uint32_t kAnySuit = 5;
    static constexpr uint32_t kHeavySuit = 2;
    static constexpr uint32_t kAnyVariant = 4;

    // Null for an invalid line: no argument, or the heavy suit without
    // exactly its variant word.
    static std::unique_ptr<MissionTrigger> Parse(Mission* mission,
                                                 const std::vector<std::string>& args);
    MissionTriggerArmorChanged(Mission* mission, uint32_t suit, uint32_t variant);
    void Activate() override;
    bool DescribeArgs(std::string& text) const override;

    const uint32_t mSuit;
    const uint32_t mVariant;

protected:
    void OnWatchedMessage(GameObjectMessage& message) override;

private:
    bool Matches(uint32_t suit, int32_t variant) const;
};
