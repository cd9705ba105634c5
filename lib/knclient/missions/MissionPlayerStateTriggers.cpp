/*
 * Fires when the player's avatar is in a given state, such as dead, cloaked, shielded or anchored.
 * Each trigger names one message code to watch and answers Holds; the shared base class asks Holds
 * when the notice arrives and, if wanted, once at activation. Nothing is latched, so each notice
 * that finds the state holding fires again.
 */
#include "knclient/missions/MissionPlayerStateTriggers.h"

#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/registry/GameObjectMessageCode.h"
#include "knobjects/shared/registry/ObjectClassId.h"

MissionTriggerPlayerState::MissionTriggerPlayerState(Mission* mission, uint32_t code,
                                                     bool checkAtActivation)
    : MissionTriggerPlayerObserver(mission), mCheckAtActivation(checkAtActivation) {
    AddWatchedCode(code);
}

// The player's object need not be an Avatar, so its kind is tested before the cast. On null both
// callers do nothing.
const Avatar* MissionTriggerPlayerState::PlayerAvatar() const {
    return mAvatar != nullptr && mAvatar->IsKindOf(ObjectClassId::Avatar)
               ? static_cast<const Avatar*>(mAvatar)
               : nullptr;
}

void MissionTriggerPlayerState::Activate() {
    MissionTriggerPlayerObserver::Activate();
    const Avatar* avatar = PlayerAvatar();
    // A state that already holds sends no change notice, so it would be missed without this test.
    if (mCheckAtActivation && avatar != nullptr && Holds(*avatar)) {
        Fire();
    }
}

// The notice only says when to look. The state is read from the avatar, which must already have
// changed when the notice is sent.
void MissionTriggerPlayerState::OnWatchedMessage(GameObjectMessage& message) {
    (void)message;
    const Avatar* avatar = PlayerAvatar();
    if (avatar != nullptr && (FiresOnEveryNotice() || Holds(*avatar))) {
        Fire();
    }
}

// The activation check must be off: Holds is true for any avatar, so the trigger would fire at
// once for a living player.
MissionTriggerPlayerDied::MissionTriggerPlayerDied(Mission* mission)
    : MissionTriggerPlayerState(mission, GameObject_Destroyed, false) {}

bool MissionTriggerPlayerDied::Holds(const Avatar& avatar) const {
    (void)avatar;
    return true;
}

MissionTriggerPlayerCloak::MissionTriggerPlayerCloak(Mission* mission)
    : MissionTriggerPlayerState(mission, GameObject_CloakChanged, true) {}

bool MissionTriggerPlayerCloak::Holds(const Avatar& avatar) const {
    return avatar.IsCloaked();
}

// Only the start of the thrust is watched; its end causes no test.
MissionTriggerPlayerJumpJet::MissionTriggerPlayerJumpJet(Mission* mission)
    : MissionTriggerPlayerState(mission, Avatar_JumpThrustStarted, true) {}

bool MissionTriggerPlayerJumpJet::Holds(const Avatar& avatar) const {
    return avatar.TestAvatarFlag(Avatar::kJumpThrust);
}

MissionTriggerPlayerShield::MissionTriggerPlayerShield(Mission* mission, bool on)
    : MissionTriggerPlayerState(mission, Avatar_CapacitorEngagedChanged, true), mOn(on) {}

// With mOn false a clear flag holds (false == false), so an "off" trigger fires at activation if
// the shield is already off.
bool MissionTriggerPlayerShield::Holds(const Avatar& avatar) const {
    return avatar.TestAvatarFlag(Avatar::kCapacitorEngaged) == mOn;
}

MissionTriggerPlayerMAXAutorun::MissionTriggerPlayerMAXAutorun(Mission* mission, bool on)
    : MissionTriggerPlayerState(mission, Avatar_AutorunChanged, true), mOn(on) {}

bool MissionTriggerPlayerMAXAutorun::Holds(const Avatar& avatar) const {
    return avatar.TestAvatarFlag(Avatar::kAutorun) == mOn;
}

MissionTriggerPlayerAnchor::MissionTriggerPlayerAnchor(Mission* mission, bool unanchor)
    : MissionTriggerPlayerState(mission, Avatar_AnchoredChanged, true), mUnanchor(unanchor) {}

// The sense is inverted: with mUnanchor false a set flag holds, with mUnanchor true a clear one
// does.
bool MissionTriggerPlayerAnchor::Holds(const Avatar& avatar) const {
    return avatar.TestAvatarFlag(Avatar::kAnchored) != mUnanchor;
}
