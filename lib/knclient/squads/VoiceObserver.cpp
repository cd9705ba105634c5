/*
 * Keeps the squad's voice record in step with the server's word on who hosts the voice session. A
 * message without a host tears the session down once; one with a host refreshes the connection
 * details and invites the player when the host changes.
 */
#include "knclient/squads/VoiceObserver.h"

#include "knclient/messages/VoiceHostInfo.h"
#include "knclient/squads/VoiceManager.h"

// The first match wins; the pointer is valid only until the member list changes.
const SquadVoiceRecord::Member* SquadVoiceRecord::FindMember(int32_t id) const {
    for (const Member& member : members) {
        if (static_cast<int32_t>(member.id) == id) {
            return &member;
        }
    }
    return nullptr;
}

void VoiceObserver::UpdateVoiceHost(const VoiceHostInfo& message) {
    SquadVoiceRecord* squad = mHost.FindPlayerSquad();
    if (squad == nullptr) {
        return;
    }
    if (!message.HasHost()) {
        // Repeated messages without a host stop here, so the chat line appears once.
        if (squad->hostId != SquadVoiceRecord::kNoHost) {
            const int32_t formerHost = squad->hostId;
            squad->hostId = SquadVoiceRecord::kNoHost;
            if (mHost.IsVoiceWindowOpen()) {
                mHost.CloseVoiceWindow();
            }
            mHost.VoiceDisconnect();
            mHost.PrintChat("@VoiceHostKilled");
            // Only the client that hosted has a host program to stop; the id was saved because
            // hostId is already reset.
            if (static_cast<int32_t>(mHost.GetPlayerCharacterId()) == formerHost &&
                mVoice != nullptr) {
                (void)mVoice->KillHost();
            }
            for (SquadVoiceRecord::Member& member : squad->members) {
                member.indicator = SquadVoiceRecord::kIndicatorOff;
            }
            mVoiceFlags |= kFlagHostGone;
        }
    } else {
        squad->address = message.GetAddress();
        squad->port = message.GetPort();
        squad->codec = message.GetSetting();
        // A slot that holds no member makes no host: there is nobody to
        // name in the invitation.
        const SquadVoiceRecord::Member* host = squad->FindMember(message.GetHost());
        // The same host again only refreshes address, port and codec.
        if (squad->hostId != message.GetHost() && host != nullptr) {
            squad->hostId = message.GetHost();
            mHost.PrintChat("@VoiceHostStarted");
            if (static_cast<int32_t>(mHost.GetPlayerCharacterId()) != squad->hostId) {
                mHost.ShowVoiceInvitation(host->name);
            }
        }
    }
    mVoiceFlags |= kFlagHostKnown;
}
