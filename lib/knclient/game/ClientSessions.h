#pragma once
#include <memory>

#include "knclient/ui/KorvaneUI.h"

class KorvaneComm;
class LoginComm;

// The sessions the client UI module owns: the world-server session, the
// login session that hands over to it, and the game session.  The game
// session goes first when they end, so nothing it holds outlives the
// sessions that feed it.
class ClientSessions : public KorvaneUISessions {
public:
    ClientSessions();
    ~ClientSessions() override;

    void Pump(uint32_t milliseconds) override;
    void UpdateGame(float dt) override;
    void RaiseAction(int32_t action) override;
    bool IsWorldConnected() const override;

    KorvaneComm& GetWorld() { return *mWorld; }
    LoginComm& GetLogin() { return *mLogin; }

private:
    std::unique_ptr<KorvaneComm> mWorld;
    std::unique_ptr<LoginComm> mLogin;
};
