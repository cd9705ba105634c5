/*
 * Joins the UI module to the running game by passing its calls to the world session, the game
 * session, the view's camera or the engine. The world and login sessions live as long as the
 * object, while the game exists only after MakeGame, so methods that need it test for null and
 * then do nothing or answer with a default. UpdateGame and ProcessKeyMap each hold the world
 * connection's outgoing packets while the game works, and release them at the end. Mouse and
 * joystick input ends at the player's soldier port, unless the camera's mode takes the mouse
 * itself.
 */
#include "knclient/game/links/ClientSessions.h"

#include "game_engine/Engine3d.h"
#include "knclient/engine/ClientSettings.h"
#include "knclient/engine/KorvaneEngine.h"
#include "knclient/engine/weather/Weather.h"
#include "knclient/game/links/ClientStatisticsHandler.h"
#include "knclient/game/objects/ClientObjectHost.h"
#include "knclient/game/objects/SoldierPort.h"
#include "knclient/game/session/KorvaneGame.h"
#include "knclient/input/Joystick.h"
#include "knclient/options/MappedJoystickReading.h"
#include "knclient/options/Settings.h"
#include "knclient/session/KorvaneComm.h"
#include "knclient/session/LoginComm.h"
#include "knclient/session/ServerConnection.h"
#include "knclient/squads/VoiceManager.h"
#include "knobjects/shared/registry/GameObject.h"
#include "udp/UdpManager.h"

namespace {

// What the game sends to the world server in one frame step leaves together
// at the step's end, in one system call, instead of one call per message;
// nothing waits past the step.  The manager is held by reference, so a
// connection replaced inside the step still ends its hold.
class StepSends {
public:
    // Without a connection, or with one that has no manager, mManager stays null and both the hold
    // and the release are skipped.
    explicit StepSends(KorvaneComm& world) {
        if (ServerConnection* connection = world.GetConnection()) {
            mManager = RefPtr<UdpManager>(connection->GetManager());
        }
        if (mManager) {
            mManager->HoldSends();
        }
    }
    // Runs on every way out of the scope, an early return included, so a hold is not left standing
    // on the manager.
    ~StepSends() {
        if (mManager) {
            mManager->ReleaseSends();
        }
    }
    // A copy would release the same hold a second time when it is destroyed.
    StepSends(const StepSends&) = delete;
    StepSends& operator=(const StepSends&) = delete;

private:
    RefPtr<UdpManager> mManager;
};

}  // namespace

// The login session is handed the world's pointer, so mWorld has to be built first. Members are
// initialised in the order the class declares them, not the order written here, so mWorld must
// stay declared before mLogin.
ClientSessions::ClientSessions()
    : mWorld(std::make_unique<KorvaneComm>()), mLogin(std::make_unique<LoginComm>(mWorld.get())) {}

ClientSessions::~ClientSessions() {
    // The camera watches the game's objects: it lets go first.
    mView.Release(mGame.get());
    // The login session was built on the world's raw pointer and so ends before it. mView is
    // declared first and is destroyed after all three, which is why it had to give up the game
    // above.
    mGame.reset();
    mLogin.reset();
    mWorld.reset();
}

// A second call finds mGame set and returns the same game, so the registration runs once.
KorvaneGame& ClientSessions::MakeGame() {
    if (!mGame) {
        mGame = std::make_unique<KorvaneGame>();
        KorvaneGame::Register(mGame.get());
    }
    return *mGame;
}

void ClientSessions::Pump(uint32_t milliseconds) {
    // The login session is the login page's to pump, from its clock.
    mWorld->Update(milliseconds);
}

void ClientSessions::DrainVoiceEvents() {
    if (VoiceManager* voice = GetVoiceManager()) {
        voice->DrainEvents();
    }
}

void ClientSessions::ProcessKeyMap(KeyMapManager& keys) {
    // The hold needs a named variable: an unnamed temporary would be destroyed at the end of its
    // own statement and release before the keys are read.
    const StepSends sends(*mWorld);
    if (KorvaneGame* game = mGame.get()) {
        game->ProcessKeyMap(keys);
    }
}

void ClientSessions::OnOverheadMapToggled(bool open) {
    if (KorvaneGame* game = mGame.get()) {
        game->OnOverheadMapToggled(open);
    }
}

// On false the three floats are left untouched, so the caller must test the result before reading
// them.
bool ClientSessions::GetPlayerPosition(float position[3]) const {
    const KorvaneGame* game = mGame.get();
    const GameObject* player = game != nullptr ? game->GetPlayerObject() : nullptr;
    if (player == nullptr) {
        return false;
    }
    const Vector3d at = player->GetPosition();
    position[0] = at.x;
    position[1] = at.y;
    position[2] = at.z;
    return true;
}

void ClientSessions::UpdateWeather(float dt) {
    ClientSettings& settings = ClientSettings::Get();
    float position[3];
    if (GetPlayerPosition(position)) {
        settings.weatherViewpoint[0] = position[0];
        settings.weatherViewpoint[1] = position[1];
        // The third component is the height: a player at z = 10 puts the viewpoint at 11.6.
        // Storing it in the settings is what keeps the last point for frames without a player.
        settings.weatherViewpoint[2] = position[2] + 1.6f;
    }
    const float* at = settings.weatherViewpoint;
    Weather::GetInstance().Update(Vector3d(at[0], at[1], at[2]), dt);
}

void ClientSessions::SetEngineUpdateTime(float seconds) {
    if (engine3d::Engine3d* engine = engine3d::Engine3d::Instance()) {
        engine->SetUpdateTime(seconds);
    }
}

void ClientSessions::UpdateGame(float dt) {
    const StepSends sends(*mWorld);
    if (KorvaneEngine* front = KorvaneEngine::Instance()) {
        front->Update();
    }
    if (KorvaneGame* game = mGame.get()) {
        // Handed over anew each frame, so observers attached between frames count from the next
        // one. Only their address is kept, so they must outlive its use here; it is null until
        // AttachFrameObservers is called.
        game->SetFrameObservers(mFrameObservers);
        game->Update(dt);
    }
}

bool ClientSessions::DrawWorld(float dt) {
    return mView.Draw(dt, mGame.get());
}

void ClientSessions::RaiseAction(int32_t action) {
    if (KorvaneGame* game = mGame.get()) {
        (void)game->Actions().DoAction(action);
    }
}

bool ClientSessions::IsWorldConnected() const {
    return mWorld->IsConnected();
}

// Text sent while the world is not connected is dropped, not queued.
void ClientSessions::SendChat(uint32_t chatType, const std::u16string& text) {
    if (mWorld->IsConnected()) {
        mWorld->SendChat(chatType, text);
    }
}

bool ClientSessions::IsLinkDead() const {
    return mWorld->IsLinkStalled();
}

void ClientSessions::SendGenericAction29() {
    mWorld->SendGenericAction29();
}

void ClientSessions::SendGenericAction30() {
    mWorld->SendGenericAction30();
}

void ClientSessions::ReceiveReplayedPacket(const uint8_t* data, size_t length) {
    // OnReceive takes a 32-bit length, so a longer buffer is refused, not cut: 0x100000005 bytes
    // would otherwise arrive as 5.
    if (data != nullptr && length <= UINT32_MAX) {
        mWorld->OnReceive(data, static_cast<uint32_t>(length));
    }
}

bool ClientSessions::HasPlayer() const {
    const KorvaneGame* game = mGame.get();
    return game != nullptr && game->GetPlayerObject() != nullptr;
}

void ClientSessions::ApplyJoystick(const JoystickValueRecord& record) {
    if (KorvaneGame* game = mGame.get()) {
        ApplyJoystickToGame(*game, record);
    }
}

// The game, its player, the options' mapping and the joystick are all needed for a reading; when
// one is absent the record is dropped and the vehicle keeps its last steering.
void ClientSessions::ApplyJoystickToGame(KorvaneGame& game, const JoystickValueRecord& record) {
    ClientObjectHost* objects = game.GetClientObjects();
    GameObject* player = game.GetPlayerAvatar();
    const Settings* options = game.GetOptions();
    const DirectInputJoystick* joystick = DirectInputJoystick::PeekInstance();
    if (objects == nullptr || player == nullptr || options == nullptr || joystick == nullptr) {
        return;
    }
    // Only the device is taken from the record; the reading is built from the joystick object and
    // the options.
    const MappedJoystickReading reading(*options, *joystick, record.device);
    (void)objects->SoldierOf(*player).SteerSeatByJoystick(reading);
}

void ClientSessions::ResetWorldRecords() {
    if (ClientStatisticsHandler* statistics = ClientStatisticsHandler::Instance()) {
        // Clears the values in place; the handler stays bound to its avatar and keeps observing.
        statistics->Reset();
    }
}

// False is also the answer before a game exists, so it does not prove that a world server is
// there.
bool ClientSessions::IsOfflineGame() const {
    const KorvaneGame* game = mGame.get();
    return game != nullptr && game->TestStateBit(KorvaneGame::kBitOffline);
}

KorvaneUISessions::ControlState ClientSessions::GetControlState() const {
    ControlState state;
    state.hasPlayer = HasPlayer();
    // Steering a shot, the stick's guided-missile axes are the ones read.
    const KorvaneGame* game = mGame.get();
    const GameObject* player = game != nullptr ? game->GetPlayerObject() : nullptr;
    // Uses the same player object as HasPlayer, so guidedMissile is not set while hasPlayer is
    // false.
    state.guidedMissile = player != nullptr && player->GetGuidedObject() != nullptr;
    return state;
}

void ClientSessions::ApplyJoystickMode(int32_t mode) {
    (void)mode;
    if (Settings* settings = Settings::PeekInstance()) {
        settings->ApplyJoystickMode();
    }
}

void ClientSessions::ApplyMouseLook(int32_t x, int32_t y, uint32_t buttons) {
    ApplyMouseLookToGame(mView.GetCamera(), mGame.get(), x, y, buttons);
}

void ClientSessions::ApplyMouseLookToGame(CameraManager& camera, KorvaneGame* game, int32_t x,
                                          int32_t y, uint32_t buttons) {
    switch (camera.GetMode()) {
        // The buttons are tested separately, so with both held (buttons = 3) the camera gets the
        // forward key and then the back key in one call.
        case CameraManager::kFree:
            camera.OnMouseMove(x, y);
            if ((buttons & 0x1) != 0) {
                (void)camera.HandleFreeCameraKey(CameraManager::kKeyForward);
            }
            if ((buttons & 0x2) != 0) {
                (void)camera.HandleFreeCameraKey(CameraManager::kKeyBack);
            }
            break;
        case CameraManager::kFixed:
            camera.OnMouseMove(x, y);
            break;
        case CameraManager::kOrbit:
            // With the second button held, y is negated: a move of (5, 3) reaches the camera as
            // (5, -3). With it up, the case falls through and the move goes to the player.
            if ((buttons & 0x2) != 0) {
                camera.OnMouseMove(x, -y);
                break;
            }
            [[fallthrough]];
        default: {
            // The player's object: a guided shot or a piloted vehicle steers
            // by the mouse, anyone else looks with it.
            ClientObjectHost* objects = game != nullptr ? game->GetClientObjects() : nullptr;
            GameObject* player = game != nullptr ? game->GetPlayerAvatar() : nullptr;
            // A call without movement, such as one for a button change alone, does not reach the
            // seat.
            if (objects != nullptr && player != nullptr && (x != 0 || y != 0)) {
                (void)objects->SoldierOf(*player).SteerSeatByMouse(x, y);
            }
            break;
        }
    }
}

float ClientSessions::GetMouseSensitivity() const {
    const Settings* options = Settings::PeekInstance();
    return options != nullptr ? options->GetMouseSensitivity() : 1.0f;
}

uint32_t ClientSessions::GetMouseFlags() const {
    const Settings* options = Settings::PeekInstance();
    return options != nullptr ? MouseFlagsOf(*options) : 0;
}

// The flags are separate bits and combine: with both options on the word is 0x3000000.
uint32_t ClientSessions::MouseFlagsOf(const Settings& options) {
    uint32_t flags = 0;
    if (options.GetBool("mouse invert")) {
        flags |= kMouseInvertFlag;
    }
    if (options.GetBool("mouse smooth")) {
        flags |= kMouseSmoothFlag;
    }
    return flags;
}

int32_t ClientSessions::OfferCameraKey(int32_t key) {
    return mView.GetCamera().HandleFreeCameraKey(key);
}

// Here the camera's 0 becomes true, while OfferCameraKey returns the number unchanged, so the two
// results read in opposite ways. A character above 0x7F, such as 0xE9, is turned down before the
// camera is asked.
bool ClientSessions::OfferCameraCharacter(uint32_t character) {
    if (character > 0x7F || !IsFreeCamera()) {
        return false;
    }
    return mView.GetCamera().HandleFreeCameraKey(static_cast<int32_t>(character)) == 0;
}

bool ClientSessions::IsFreeCamera() const {
    return mView.GetCamera().GetMode() == CameraManager::kFree;
}

// Gives 0 before the engine exists, so a caller that divides by the rate must allow for it.
float ClientSessions::GetFrameRate() const {
    const engine3d::Engine3d* engine = engine3d::Engine3d::Instance();
    return engine != nullptr ? engine->GetFrameRate() : 0.0f;
}
