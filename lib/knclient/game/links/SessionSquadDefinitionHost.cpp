/*
 * Answers the squad-definition manager's needs from the running session: its HUD part, the
 * upstream connection, squad invitations and what is known of an avatar. Each method asks the hub
 * afresh and treats a missing HUD, host or squad handler as nothing to do, with null, false or 0
 * as the answer.
 */
#include "knclient/game/links/SessionSquadDefinitionHost.h"

#include "knclient/game/links/GameHud.h"
#include "knclient/game/links/GameSquadHost.h"
#include "knclient/game/session/KorvaneGameHost.h"
#include "knclient/game/session/SessionFace.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/avatar/Certifications.h"
#include "knobjects/shared/registry/ObjectClassId.h"

SquadDefinitionHud* SessionSquadDefinitionHost::GetHud() {
    const GameHud* hud = mGame.GetHud();
    return hud != nullptr ? hud->squads->GetSquadDefinitionHud() : nullptr;
}

bool SessionSquadDefinitionHost::SendMessage(NetMessage& message) {
    KorvaneGameHost* host = mGame.GetGameHost();
    if (host == nullptr || !host->IsWorldConnected()) {
        return false;
    }
    host->SendUpstream(message);
    return true;
}

void SessionSquadDefinitionHost::RequestInvitation(uint32_t characterId) {
    if (GameSquadHost* squads = mGame.GetSquadHandler()) {
        squads->RequestInvitation(characterId);
    }
}

void SessionSquadDefinitionHost::CancelInvitation(uint32_t characterId) {
    if (GameSquadHost* squads = mGame.GetSquadHandler()) {
        squads->CancelInvitation(characterId);
    }
}

// Fills the record from the avatar and returns the player character id known to the squad handler.
// A 0 can mean two things: the object was no avatar and the record is untouched, or there is no
// squad handler and the record is filled all the same.
uint32_t SessionSquadDefinitionHost::ReadAvatarKnowledge(GameObject& avatar,
                                                         CharacterKnowledge& out) {
    if (!avatar.IsKindOf(ObjectClassId::Avatar)) {
        return 0;
    }
    // The kind check above is what makes this static_cast valid.
    const auto& player = static_cast<const Avatar&>(avatar);
    out.mName = player.GetNameText();
    out.mBattleRank = player.GetBattleRank();
    out.mCommandRank = player.GetCommandRank();
    // An avatar without certifications gets an empty set, so a reused record does not keep those
    // of an earlier avatar.
    out.mCertifications = player.GetCertifications() != nullptr
                              ? player.GetCertifications()->GetSet()
                              : CertificationSet();
    GameSquadHost* squads = mGame.GetSquadHandler();
    return squads != nullptr ? squads->GetPlayerCharacterId() : 0;
}
