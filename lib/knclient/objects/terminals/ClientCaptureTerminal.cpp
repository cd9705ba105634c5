/*
 * Passes the server's hack state to the shared CaptureTerminal and reacts to the messages that
 * report changes. SetAttribute and HandleAction only write to that object; Notify later picks up
 * the empire or capturing-empire change, updates the colour and may show a notice. The pending
 * mark set by HandleAction lasts until one of those two messages clears it. Hack time comes from a
 * properties record that RefreshProperties looks up again.
 */
#include "knclient/objects/terminals/ClientCaptureTerminal.h"

#include <string>

#include "core/text/Utf8.h"
#include "game_engine/Engine3d.h"
#include "knclient/game/links/GameHud.h"
#include "knclient/game/objects/ClientGameObjectManager.h"
#include "knclient/game/session/SessionFace.h"
#include "knclient/map/ClientZoneDataManager.h"
#include "knclient/properties/ClientTerminalProperties.h"
#include "knobjects/shared/buildings/BuildingMessages.h"
#include "knobjects/shared/registry/GameObject.h"
#include "knobjects/shared/terminals/CaptureTerminal.h"

namespace {
namespace FILE_LOCAL {

constexpr int32_t kOwnMeshState = 9;
constexpr float kColourFade = 0.001f;

// The array index is the empire number, so the order of the names matters: 0 is au, 1 is ol, 2 is
// zu and 3 is no empire. Other numbers give the null name instead of reading past the array.
StringRef ColourKey(int32_t empire) {
    static const StringRef keys[4] = {InternName("empire_au"), InternName("empire_ol"),
                                      InternName("empire_zu"), InternName("empire_none")};
    return empire >= 0 && empire <= 3 ? keys[empire] : StringRef::NullName();
}

}  // namespace FILE_LOCAL
}  // namespace

// The cast gives null when the record is of another kind, and GetHackSeconds allows for that. The
// pointer is not owned here.
ClientCaptureTerminal::ClientCaptureTerminal(GameObject* object,
                                             ClientGameObjectProperties* properties)
    : ClientTerminal(object, properties),
      captureProperties(dynamic_cast<ClientCaptureTerminalProperties*>(properties)) {}

ClientCaptureTerminal::~ClientCaptureTerminal() = default;

CaptureTerminal* ClientCaptureTerminal::GetCaptureTerminal() const {
    return As<CaptureTerminal>(mGameObject);
}

bool ClientCaptureTerminal::Initialize() {
    // This kind's mesh-state hook does nothing; it is called for the order.
    OnMeshStateReady(MeshState());
    return ClientTerminal::Initialize();
}

// Looks the record up by class name again, so that the pointer does not stay on the old one.
// Without a manager the previous pointer is kept.
void ClientCaptureTerminal::RefreshProperties() {
    ClientTerminal::RefreshProperties();
    if (ClientGameObjectManager* manager = GetClientManager()) {
        captureProperties =
            manager->GetClientCaptureTerminalProperties(mGameObject->GetClassName());
    }
}

// Without a record, the time is the default of a freshly built CaptureTerminalProperties.
float ClientCaptureTerminal::GetHackSeconds() const {
    return captureProperties != nullptr ? captureProperties->captureTimeSeconds
                                        : CaptureTerminalProperties().captureTimeSeconds;
}

bool ClientCaptureTerminal::SetAttribute(uint32_t id, int32_t value) {
    if (id != kHackStateAttribute) {
        return ClientTerminal::SetAttribute(id, value);
    }
    // The attribute counts as handled even if the object is no CaptureTerminal, so it never
    // reaches the base class.
    if (CaptureTerminal* terminal = GetCaptureTerminal()) {
        terminal->SetCapturingEmpireFromAttribute(static_cast<uint32_t>(value));
    }
    return true;
}

// Marks a hack as requested but not yet confirmed.
bool ClientCaptureTerminal::HandleAction(uint32_t code) {
    if (code != kHackPendingAction) {
        return ClientTerminal::HandleAction(code);
    }
    if (CaptureTerminal* terminal = GetCaptureTerminal()) {
        terminal->SetCapturePending(true);
    }
    return true;
}

void ClientCaptureTerminal::Notify(GameObjectMessage* message) {
    ClientTerminal::Notify(message);
    // The base class has already seen the message; from here on only messages about this very
    // object matter.
    if (message == nullptr || message->mSubject != mGameObject) {
        return;
    }
    // A new owner settles any pending hack, so the mark is cleared before the colour changes.
    if (message->mCode == GameObject_EmpireChanged) {
        if (CaptureTerminal* terminal = GetCaptureTerminal()) {
            terminal->SetCapturePending(false);
        }
        ShowEmpireColour();
    } else if (message->mCode == CaptureTerminal_CapturingEmpireChanged) {
        const auto* change = static_cast<CaptureTerminalCapturingEmpireChangedMessage*>(message);
        OnCapturingEmpireChanged(change->mOldEmpire, change->mNewEmpire, change->mValue != 0,
                                 change->mNeutralFlag);
    }
}

void ClientCaptureTerminal::ShowEmpireColour() {
    const E3DHandle state = MeshState();
    engine3d::Engine3d* engine = Engine();
    if (state.IsNull() || engine == nullptr) {
        return;
    }
    (void)engine->FadeInKey(state, FILE_LOCAL::ColourKey(mGameObject->GetEmpire()),
                            FILE_LOCAL::kColourFade, FILE_LOCAL::kOwnMeshState);
}

bool ClientCaptureTerminal::IsPlayerInside(const GameObject& building) const {
    SessionFace* game = Session();
    const GameObject* player = game != nullptr ? game->GetPlayerObject() : nullptr;
    if (player == nullptr) {
        return false;
    }
    // Compares squared lengths, which avoids a square root, and leaves out height. With radius 50
    // and an offset of 30 and 40, 900 + 1600 = 2500 equals 50 * 50, so the edge counts as inside,
    // on any floor.
    const Vector3d offset = player->GetPosition() - building.GetPosition();
    const float radius = building.GetRadius();
    return offset.x * offset.x + offset.y * offset.y <= radius * radius;
}

// Clears the pending mark, then decides whether the local player is told. The mark is cleared
// ahead of the early returns because those concern only the notice.
void ClientCaptureTerminal::OnCapturingEmpireChanged(int32_t previous, int32_t next, bool flagA,
                                                     bool flagB) {
    CaptureTerminal* terminal = GetCaptureTerminal();
    if (terminal != nullptr) {
        terminal->SetCapturePending(false);
    }
    // A terminal with no hack time, or one that is not active, changes without a notice.
    if (GetHackSeconds() <= 0.0f || !mGameObject->TestFlag(GameObject::kFlagActive)) {
        return;
    }
    const GameObject* building = GetParentBuilding();
    if (building == nullptr || !building->TestFlag(GameObject::kFlagActive) ||
        !IsPlayerInside(*building)) {
        return;
    }
    SessionFace* game = Session();
    const GameHud* hud = game != nullptr ? game->GetHud() : nullptr;
    if (hud == nullptr) {
        return;
    }
    // The names come from the zone data and the building's record: they are
    // only ever arguments of our own texts.
    std::string zoneName;
    // Without zone data the name stays empty and the notice is still shown.
    if (ClientZoneDataManager* zones = ClientZoneDataManager::Instance()) {
        zoneName = WideToUtf8(zones->GetBuildingName(zones->GetCurrentZone(), building->GetGuid()));
    }
    const ClientGameObject* client = ClientGameObject::Of(building);
    const std::string displayName = client != nullptr ? client->GetDisplayName() : std::string();
    // Three outcomes. A real capturing empire, or a neutral one with flagB set, is shown as a hack
    // by next. Otherwise flagA with a previous empire other than the owner is shown as secured:
    // previous 2, next neutral and owner 0 gives the notice with empire 0. In the remaining cases
    // nothing is shown.
    if (next != GameObject::kNeutralEmpire || flagB) {
        hud->notices->ShowCaptureTerminalChange(true, zoneName, displayName, next);
    } else if (flagA && previous != mGameObject->GetEmpire()) {
        hud->notices->ShowCaptureTerminalChange(false, zoneName, displayName,
                                                mGameObject->GetEmpire());
    }
}
