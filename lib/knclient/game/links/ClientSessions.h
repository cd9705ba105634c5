#pragma once
#include <memory>

#include "knclient/game/view/GameView.h"
#include "knclient/ui/KorvaneUI.h"

class CameraManager;
class KorvaneComm;
class KorvaneGame;
class LoginComm;
class Settings;

// The sessions the client UI module owns: the world-server session, the
// login session that hands over to it, and the game session.  The game
// session goes first when they end, so nothing it holds outlives the
// sessions that feed it.
class ClientSessions : public KorvaneUISessions {
public:
    ClientSessions* AsClientSessions() override { return this; }
    ClientSessions();
    ~ClientSessions() override;

    void Pump(uint32_t milliseconds) override;
    // The game session's voice manager hands out the control's queued events.
    void DrainVoiceEvents() override;
    // The game reads the key maps: movement, the state report it triggers,
    // push-to-talk.
    void ProcessKeyMap(KeyMapManager& keys) override;
    // The player's avatar takes the map's key set or gives it back.
    void OnOverheadMapToggled(bool open) override;
    bool GetPlayerPosition(float position[3]) const override;
    // The weather's frame from 1.6 above the player's object while there is
    // one, else from the last such point.
    void UpdateWeather(float dt) override;
    // The engine is handed this frame's step before anything steps by it.
    void SetEngineUpdateTime(float seconds) override;
    void AttachFrameObservers(const FrameObservers& observers) override {
        mFrameObservers = &observers;
    }
    // The engine front's turn (a running map load), then the game's frame,
    // which tells the frame's observers of its steps.
    void UpdateGame(float dt) override;
    // The view of the game and the world draw.
    bool DrawWorld(float dt) override;
    void RaiseAction(int32_t action) override;
    bool IsWorldConnected() const override;
    void SendChat(uint32_t chatType, const std::u16string& text) override;
    // The world session's stalled link, its idle reports and the packets a
    // replay delivers.
    bool IsLinkDead() const override;
    void SendGenericAction29() override;
    void SendGenericAction30() override;
    void ReceiveReplayedPacket(const uint8_t* data, size_t length) override;
    bool HasPlayer() const override;
    // A controller's axes reach the vehicle the player drives, read
    // through the user's joystick mapping for that device.
    void ApplyJoystick(const JoystickValueRecord& record) override;
    static void ApplyJoystickToGame(KorvaneGame& game, const JoystickValueRecord& record);
    // A new world session: the session's statistics start over.
    void ResetWorldRecords() override;
    // The game's offline bit: no world server behind it.
    bool IsOfflineGame() const override;
    ControlState GetControlState() const override;
    // The options' joystick profiles for the new control mode.
    void ApplyJoystickMode(int32_t mode) override;
    // The game's mouse and the free camera's keys reach the view's camera
    // manager: in the free mode the camera turns and the first two buttons
    // fly it forward and back, the fixed camera turns, the orbit turns while
    // the second button is held; in any other view (first person, the
    // orbits behind the player) the player's object takes it: mouse look.
    void ApplyMouseLook(int32_t x, int32_t y, uint32_t buttons) override;
    static void ApplyMouseLookToGame(CameraManager& camera, KorvaneGame* game, int32_t x, int32_t y,
                                     uint32_t buttons);
    // The user options' "mouse sensitivity", and "mouse invert" and "mouse
    // smooth" as the flag word's 0x1000000 and 0x2000000 (1.0 and none
    // before the options exist).
    float GetMouseSensitivity() const override;
    uint32_t GetMouseFlags() const override;
    static uint32_t MouseFlagsOf(const Settings& options);
    int32_t OfferCameraKey(int32_t key) override;
    bool OfferCameraCharacter(uint32_t character) override;
    bool IsFreeCamera() const override;
    float GetFrameRate() const override;

    // The key commands' game side (ClientSessionsKeys.cpp).
    EscapeStep PreprocessEscape() override;
    // Escape's steps on the game's player avatar: a module charge or
    // imprint stops, else a terminal use still pending is given up, else
    // the zoom resets.
    static EscapeStep EscapeOnGame(KorvaneGame& game, KorvaneComm& world);
    bool IsPlayerBusy() const override;
    bool HasPlayerAvatar() const override;
    void UseQuickslot(int32_t slot) override;
    void SetShortcutBank(uint32_t bank) override;
    bool IsThirdPersonCamera() const override;
    void ToggleCameraView() override;
    void SwitchOffViewImplant() override;
    // What the UI module's observer of the player follows and sets: the
    // game session's objects and player, the view's camera, the client
    // vehicle's record.
    GameObjectManager* GetObjectManager() const override;
    GameObject* GetPlayerObject() const override;
    void SetCameraMode(int32_t mode) override;
    void SetCameraDistances(float distance) override;
    void RestoreCameraDistances() override;
    bool AllowsExternalView(GameObject& vehicle) const override;

    KorvaneComm& GetWorld() { return *mWorld; }
    GameView& GetView() { return mView; }
    LoginComm& GetLogin() { return *mLogin; }
    // Makes the process's game session, which the sessions own; it is the
    // one KorvaneGame::GetInstance gives until the sessions go.  Once.
    KorvaneGame& MakeGame();
    // The game session made, or null before it is made.
    KorvaneGame* GetGame() const { return mGame.get(); }

private:
    GameView mView;
    std::unique_ptr<KorvaneComm> mWorld;
    std::unique_ptr<LoginComm> mLogin;
    std::unique_ptr<KorvaneGame> mGame;
    const FrameObservers* mFrameObservers = nullptr;
};
