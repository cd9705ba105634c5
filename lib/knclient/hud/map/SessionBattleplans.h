#pragma once
#include <memory>

#include "knclient/game/links/SessionManager.h"
#include "knclient/hud/map/OverheadMapBattleplan.h"
#include "knshare/zones/ClientBattleplanManager.h"

class SessionFace;

// The session's battle plans: the plan manager over the overhead map's
// plans, run every frame and emptied when the world is left; the local
// author is the session's player soldier, and the plans' messages go to
// the world server.  Received battle-plan messages reach the manager
// through the session's progress receiver.
class SessionBattleplans final : public SessionManager, private BattleplanLocalPlayer {
public:
    // With a sender the messages go there instead (tests).
    explicit SessionBattleplans(SessionFace& game, OverheadMapBattleplan::Sender sender = {});
    ~SessionBattleplans() override;

    // Makes the manager (the process-wide one from then on); the one of an
    // earlier session has gone by now.
    [[nodiscard]] bool Start() override;
    void Update(float dt) override;
    void Reset() override;
    // Null before Start.
    ClientBattleplanManager* GetManager() const { return mManager.get(); }

private:
    bool GetLocalPlayer(uint32_t& characterId, int32_t& commandRank,
                        std::u16string& name) const override;
    void Send(BattleplanMessage& message);

    SessionFace& mGame;
    OverheadMapBattleplan::Sender mSender;
    OverheadMapBattleplanFactory mFactory;
    std::unique_ptr<ClientBattleplanManager> mManager;
};
