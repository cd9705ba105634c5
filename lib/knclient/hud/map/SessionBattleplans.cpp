/*
 * Owns the session's battleplan manager, feeds it the local player's identity and carries its
 * factory's messages out through Send. Start must come first; until then Update and Reset do
 * nothing.
 */
#include "knclient/hud/map/SessionBattleplans.h"

#include "knclient/game/session/KorvaneGameHost.h"
#include "knclient/game/session/SessionFace.h"
#include "knclient/session/KorvaneComm.h"
#include "knobjects/shared/avatar/Avatar.h"

SessionBattleplans::SessionBattleplans(SessionFace& game, OverheadMapBattleplan::Sender sender)
    : mGame(game),
      mSender(std::move(sender)),
      mFactory([this](BattleplanMessage& message) { Send(message); }) {}

SessionBattleplans::~SessionBattleplans() {
    // The player source is cleared only if Start had set it, and only after the manager is gone.
    if (mManager != nullptr) {
        mManager.reset();
        ClientBattleplanManager::SetLocalPlayerSource(nullptr);
    }
}

bool SessionBattleplans::Start() {
    if (mManager == nullptr) {
        mManager = std::make_unique<ClientBattleplanManager>(&mFactory);
        ClientBattleplanManager::SetLocalPlayerSource(this);
    }
    // False when another manager is the global instance. Repeated calls keep the manager already
    // made.
    return ClientBattleplanManager::GetInstance() == mManager.get();
}

void SessionBattleplans::Update(float dt) {
    if (mManager != nullptr) {
        mManager->UpdatePlans(dt);
    }
}

void SessionBattleplans::Reset() {
    if (mManager != nullptr) {
        mManager->Reset();
    }
}

// Without an avatar the outputs are left untouched.
bool SessionBattleplans::GetLocalPlayer(uint32_t& characterId, int32_t& commandRank,
                                        std::u16string& name) const {
    const Avatar* avatar = mGame.PlayerAvatar();
    if (avatar == nullptr) {
        return false;
    }
    characterId = avatar->GetDatabaseId();
    commandRank = static_cast<int32_t>(avatar->GetCommandRank());
    name = avatar->GetNameText();
    return true;
}

void SessionBattleplans::Send(BattleplanMessage& message) {
    // A supplied sender takes every message.
    if (mSender) {
        mSender(message);
        return;
    }
    KorvaneGameHost* host = mGame.GetGameHost();
    KorvaneComm* world = host != nullptr ? host->GetWorldSession() : nullptr;
    // A world session that is not connected falls back to the host's upstream; without a host the
    // message is dropped.
    if (world != nullptr && world->IsConnected()) {
        (void)world->SendMessage(message);
    } else if (host != nullptr) {
        host->SendUpstream(message);
    }
}
