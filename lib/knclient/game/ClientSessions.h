#pragma once
#include <memory>

#include "knclient/game/GameView.h"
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
    // The game reads the key maps: movement, the state report it triggers,
    // push-to-talk.
    void ProcessKeyMap(KeyMapManager& keys) override;
    // The engine front's turn (a running map load), then the game's frame.
    void UpdateGame(float dt) override;
    // The view of the game and the world draw.
    void DrawWorld(float dt) override;
    void RaiseAction(int32_t action) override;
    bool IsWorldConnected() const override;
    // The world session's stalled link, its idle reports and the packets a
    // replay delivers.
    bool IsLinkDead() const override;
    void SendGenericAction29() override;
    void SendGenericAction30() override;
    void ReceiveReplayedPacket(const uint8_t* data, size_t length) override;
    bool HasPlayer() const override;
    ControlState GetControlState() const override;
    // The options' joystick profiles for the new control mode.
    void ApplyJoystickMode(int32_t mode) override;

    KorvaneComm& GetWorld() { return *mWorld; }
    GameView& GetView() { return mView; }
    LoginComm& GetLogin() { return *mLogin; }

private:
    GameView mView;
    std::unique_ptr<KorvaneComm> mWorld;
    std::unique_ptr<LoginComm> mLogin;
};
