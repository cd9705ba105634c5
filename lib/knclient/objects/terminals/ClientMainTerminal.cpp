/*
 * Runs the client side of a main terminal: its mesh keys, its virus actions and its monolith
 * alert. Initialize turns on the "active" key and hands the shared terminal its zone data before
 * the base class initialises. HandleAction takes the virus actions, shows their notices and can
 * set the shared terminal's virus flag, which Notify clears once the hack state is gone.
 * SetMonolithAlert fades a key along one of two routes, depending on whether the object has a map
 * mesh state.
 */
#include "knclient/objects/terminals/ClientMainTerminal.h"

#include "game_engine/Engine3d.h"
#include "knclient/game/links/GameHud.h"
#include "knclient/game/objects/ClientGameObjectManager.h"
#include "knclient/game/session/SessionFace.h"
#include "knclient/map/ClientZoneDataManager.h"
#include "knclient/properties/ClientTerminalProperties.h"
#include "knobjects/shared/registry/GameObject.h"
#include "knobjects/shared/registry/GameObjectMessage.h"
#include "knobjects/shared/registry/GameObjectState.h"
#include "knobjects/shared/terminals/MainTerminal.h"

namespace {
namespace FILE_LOCAL {

constexpr int32_t kOwnMeshState = 9;
constexpr float kAlertFade = 0.5f;

}  // namespace FILE_LOCAL
}  // namespace

// The dynamic_cast gives null when the properties are of another type, so mainTerminalProperties
// may be null.
ClientMainTerminal::ClientMainTerminal(GameObject* object, ClientGameObjectProperties* properties)
    : ClientTerminal(object, properties),
      mainTerminalProperties(dynamic_cast<ClientMainTerminalProperties*>(properties)) {}

ClientMainTerminal::~ClientMainTerminal() = default;

MainTerminal* ClientMainTerminal::GetMainTerminal() const {
    return As<MainTerminal>(mGameObject);
}

bool ClientMainTerminal::Initialize() {
    OnMeshStateReady(MeshState());
    if (MainTerminal* terminal = GetMainTerminal()) {
        terminal->SetZoneData(ClientZoneDataManager::Instance());
    }
    // The result is kept instead of being returned at once, so the effect packages below are set
    // up even when the base reports failure.
    const bool result = ClientTerminal::Initialize();
    // One the world made has no map mesh state: its alert shows through its
    // own mesh's effect package.
    if (MeshState().IsNull()) {
        InitializeEffectPackages();
    }
    return result;
}

// A null handle is accepted and ignored, which lets Initialize pass MeshState() without testing it
// first.
void ClientMainTerminal::OnMeshStateReady(E3DHandle meshState) {
    static const StringRef kActive = InternName("active");
    engine3d::Engine3d* engine = Engine();
    if (!meshState.IsNull() && engine != nullptr) {
        (void)engine->ToggleMeshStateKey(meshState, kActive, FILE_LOCAL::kOwnMeshState,
                                         StringRef::NullName());
    }
}

void ClientMainTerminal::RefreshProperties() {
    ClientTerminal::RefreshProperties();
    if (ClientGameObjectManager* manager = GetClientManager()) {
        // The pointer is a private member of this class, so the base refresh cannot update it and
        // it has to be looked up again by class name. Without a manager the old pointer stays.
        mainTerminalProperties =
            manager->GetClientMainTerminalProperties(mGameObject->GetClassName());
    }
}

void ClientMainTerminal::Notify(GameObjectMessage* message) {
    ClientTerminal::Notify(message);
    // Only a state change of this very object gets past this test, and the code check is what
    // makes the static_cast below valid.
    if (message == nullptr || message->mSubject != mGameObject ||
        message->mCode != GameObject_StateChanged) {
        return;
    }
    const auto* change = static_cast<GameObjectStateChangedMessage*>(message);
    // The message tells that the hack state changed, not in which direction. If the object still
    // has the state, the hack holds and nothing is done; if it no longer has it, the virus flag is
    // cleared.
    if (change->mKind != kHackState || mGameObject->GetStates().Has(kHackState)) {
        return;
    }
    if (MainTerminal* terminal = GetMainTerminal()) {
        terminal->SetVirusActive(false);
    }
}

bool ClientMainTerminal::IsPlayerInBuilding() const {
    const GameObject* building = GetParentBuilding();
    SessionFace* game = Session();
    const GameObject* player = game != nullptr ? game->GetPlayerObject() : nullptr;
    if (building == nullptr || player == nullptr) {
        return false;
    }
    // The building counts as a circle, and height is ignored, so a player far above or below it is
    // still inside. With radius 50, an offset of x 30 and y 40 gives 900 + 1600 = 2500, which
    // equals 50 * 50 and counts as inside.
    const Vector3d offset = player->GetPosition() - building->GetPosition();
    const float radius = building->GetRadius();
    return offset.x * offset.x + offset.y * offset.y <= radius * radius;
}

bool ClientMainTerminal::HandleAction(uint32_t code) {
    // The range test needs the four virus codes to stay contiguous: 58 to 61 are handled here,
    // while 57 and 62 go to the base class.
    if (code < kVirusDetected || code > kVirusTimer) {
        return ClientTerminal::HandleAction(code);
    }
    MainTerminal* terminal = GetMainTerminal();
    // The timer comes before the building test, so it starts wherever the player is.
    if (code == kVirusTimer) {
        if (terminal != nullptr) {
            terminal->StartVirusTimer();
        }
        return true;
    }
    // Players outside the facility hear nothing of it; the action is still
    // taken.
    if (!IsPlayerInBuilding()) {
        return true;
    }
    const char* key = code == kVirusDetected    ? "@MainTerminalVirusDetected"
                      : code == kVirusInstalled ? "@MainTerminalVirusInstalled"
                                                : "@MainTerminalVirusPurged";
    // Session() needs no null test here, because IsPlayerInBuilding returns true only when there
    // is a session with a player object.
    if (const GameHud* hud = Session()->GetHud()) {
        hud->notices->ShowLocalizedMessage(key, true, kVirusMessageSeconds);
    }
    if (code == kVirusDetected && terminal != nullptr) {
        terminal->SetVirusActive(true);
    }
    return true;
}

void ClientMainTerminal::SetMonolithAlert(bool on) {
    // A repeated call with the same value must not start the fade again.
    if (on == monolithAlert) {
        return;
    }
    // The flag is stored before the engine is looked up, so GetMonolithAlert returns the requested
    // value even when no fade could be started.
    monolithAlert = on;
    static const StringRef kAlert = InternName("monolith_alert");
    const E3DHandle state = MeshState();
    if (state.IsNull()) {
        // One the world made draws its own mesh: the key is in that mesh's
        // effect package.
        (void)(on ? FadeInEffectKey(kAlert, FILE_LOCAL::kAlertFade)
                  : FadeOutEffectKey(kAlert, FILE_LOCAL::kAlertFade));
        return;
    }
    engine3d::Engine3d* engine = Engine();
    if (engine == nullptr) {
        return;
    }
    (void)(on ? engine->FadeInKey(state, kAlert, FILE_LOCAL::kAlertFade, FILE_LOCAL::kOwnMeshState)
              : engine->FadeOutKey(state, kAlert, FILE_LOCAL::kAlertFade,
                                   FILE_LOCAL::kOwnMeshState));
}
