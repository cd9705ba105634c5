#pragma once
#include "knclient/missions/MissionWatchers.h"

class Avatar;

// Triggers on one state of the player's avatar: a notice code and the state
// it must show.  At activation they fire when the state already holds
// (except "player_died"); on each notice when the state now holds, so a
// notice that arrives after the state flipped back does not fire.
class MissionTriggerPlayerState : public MissionTriggerPlayerObserver {
public:
    void Activate() override;

protected:
    MissionTriggerPlayerState(Mission* mission, uint32_t code, bool checkAtActivation);
    // Whether the avatar shows the wanted state.
    virtual bool Holds(const Avatar& avatar) const = 0;
    // The notice itself is the event (a death, the jets starting).
    virtual bool FiresOnEveryNotice() const { return false; }
    void OnWatchedMessage(GameObjectMessage& message) override;

private:
    const bool mCheckAtActivation;
    const Avatar* PlayerAvatar() const;
};

// "player_died": every destruction of the avatar (44).
class MissionTriggerPlayerDied : public MissionTriggerPlayerState {
public:
    explicit MissionTriggerPlayerDied(Mission* mission);

protected:
    bool Holds(const Avatar& avatar) const override;
    bool FiresOnEveryNotice() const override { return true; }
};

// "player_cloak": the avatar is cloaked (29).
class MissionTriggerPlayerCloak : public MissionTriggerPlayerState {
public:
    explicit MissionTriggerPlayerCloak(Mission* mission);

protected:
    bool Holds(const Avatar& avatar) const override;
};

// "player_jumpjet": the jump jets are on (97).
class MissionTriggerPlayerJumpJet : public MissionTriggerPlayerState {
public:
    explicit MissionTriggerPlayerJumpJet(Mission* mission);

protected:
    bool Holds(const Avatar& avatar) const override;
    bool FiresOnEveryNotice() const override { return true; }
};

// "player_shield_on" / "player_shield_off": the personal shield (103).
class MissionTriggerPlayerShield : public MissionTriggerPlayerState {
public:
    MissionTriggerPlayerShield(Mission* mission, bool on);
    const bool mOn;

protected:
    bool Holds(const Avatar& avatar) const override;
};

// "player_max_autorun_on" / "_off": the heavy suit's autorun (136).
class MissionTriggerPlayerMAXAutorun : public MissionTriggerPlayerState {
public:
    MissionTriggerPlayerMAXAutorun(Mission* mission, bool on);
    const bool mOn;

protected:
    bool Holds(const Avatar& avatar) const override;
};

// "player_anchor" / "player_unanchor": the heavy suit's anchoring (177).
class MissionTriggerPlayerAnchor : public MissionTriggerPlayerState {
public:
    MissionTriggerPlayerAnchor(Mission* mission, bool unanchor);
    const bool mUnanchor;

protected:
    bool Holds(const Avatar& avatar) const override;
};
