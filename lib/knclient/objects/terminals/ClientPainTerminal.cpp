/*
 * Decides whether the local player is in reach of a hostile pain terminal and which ambient sound
 * he hears from it. Initialize or the map-loaded notice shows the swap package, and the terminal's
 * room is looked up once and kept. IsPlayerAffected tests hostility, building, room and rival
 * terminals; TestPainField narrows its answer by radius, door and implant; GetAmbientSound turns
 * the two resulting flags into a sound.
 */
#include "knclient/objects/terminals/ClientPainTerminal.h"

#include <vector>

#include "game_engine/Engine3d.h"
#include "knclient/game/objects/ClientGameObjectManager.h"
#include "knclient/game/session/SessionFace.h"
#include "knclient/properties/ClientTerminalProperties.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/avatar/Implants.h"
#include "knobjects/shared/buildings/Building.h"
#include "knobjects/shared/buildings/Door.h"
#include "knobjects/shared/properties/GameObjectProperties.h"
#include "knobjects/shared/registry/GameObjectManager.h"
#include "knobjects/shared/registry/GameObjectMessage.h"
#include "knobjects/shared/terminals/PainTerminal.h"
#include "knobjects/shared/terminals/TerminalProperties.h"

namespace {
namespace FILE_LOCAL {

constexpr int32_t kOwnMeshState = 9;
constexpr int32_t kPowerOffline = 1;
// Bit of the building flag word that arms its pain terminals.
constexpr uint32_t kArmedBuildingBit = 1u << 7;

// The distance is left squared, so whatever it is compared with must be squared too.
float DistanceSq(const Vector3d& a, const Vector3d& b) {
    const float x = a.x - b.x, y = a.y - b.y, z = a.z - b.z;
    return x * x + y * y + z * z;
}

}  // namespace FILE_LOCAL
}  // namespace

ClientPainTerminal::~ClientPainTerminal() = default;

bool ClientPainTerminal::Initialize() {
    const bool result = ClientMedicalTerminal::Initialize();
    // After a failed base initialisation the terminal neither shows its swap package nor waits for
    // the map.
    if (!result) {
        return result;
    }
    // The world announces its objects after the map has loaded: such a
    // terminal never hears the map's notice, so its mesh state shows the
    // swap package at once; its position comes after this, so it takes its
    // room when first asked.
    SessionFace* session = Session();
    // Without a session the map counts as not loaded, and the terminal registers for the notice
    // instead.
    if (session != nullptr && session->TestStateBit(SessionFace::kBitMapLoaded)) {
        ShowSwapPackage();
    } else if (ClientGameObjectManager* manager = GetClientManager()) {
        (void)manager->AddCodeObserver(this, Game_MapLoaded);
    }
    return result;
}

void ClientPainTerminal::Notify(GameObjectMessage* message) {
    ClientMedicalTerminal::Notify(message);
    if (message == nullptr || message->mCode != Game_MapLoaded) {
        return;
    }
    ShowSwapPackage();
    // Storing the room here spares GetTerminalLocationId its own lookup. The observer is removed
    // below because the notice is needed only once.
    locationId = LocationAt(mGameObject->GetPosition());
    locationTaken = true;
    if (ClientGameObjectManager* manager = GetClientManager()) {
        manager->RemoveCodeObserver(this, Game_MapLoaded);
    }
}

void ClientPainTerminal::ShowSwapPackage() {
    engine3d::Engine3d* engine = Engine();
    const E3DHandle state = MeshState();
    if (engine != nullptr && !state.IsNull() && terminalProperties != nullptr) {
        (void)engine->ToggleMeshStateKey(state, terminalProperties->painTerminalSwapPackage,
                                         FILE_LOCAL::kOwnMeshState, StringRef::NullName());
    }
}

int32_t ClientPainTerminal::GetTerminalLocationId() const {
    // Until the map is loaded this returns the initial 0 without marking the room as taken, so a
    // later call can still find it. Once taken, the room does not follow the terminal if it moves.
    if (!locationTaken) {
        SessionFace* session = Session();
        if (session != nullptr && session->TestStateBit(SessionFace::kBitMapLoaded)) {
            locationId = LocationAt(mGameObject->GetPosition());
            locationTaken = true;
        }
    }
    return locationId;
}

int32_t ClientPainTerminal::LocationAt(const Vector3d& point) const {
    engine3d::Engine3d* engine = Engine();
    return engine != nullptr ? engine->GetLocationId(point) : 0;
}

// There are two answers. The return value says whether the terminal works at all, while armed says
// whether it does so by the building's rule. With the building bit set and the main terminal not
// hacked, both are true; if it is hacked, a terminal with the low-level flag still returns true
// but leaves armed false.
bool ClientPainTerminal::IsBuildingActive(bool& armed) const {
    armed = false;
    GameObject* root = mGameObject->GetRootParent();
    if (root == nullptr || root == mGameObject || !root->IsKindOf(ObjectClassId::Building)) {
        return false;
    }
    const auto* building = static_cast<const Building*>(root);
    // Lost power outweighs everything below, the low-level flag included.
    if (building->GetPowerState() == FILE_LOCAL::kPowerOffline) {
        return false;
    }
    armed = (building->GetBuildingFlags() & FILE_LOCAL::kArmedBuildingBit) != 0 &&
            !building->IsMainTerminalHacked();
    const auto* terminal = As<const Terminal>(mGameObject);
    const bool lowLevel =
        terminal != nullptr &&
        terminal->HasTerminalFlag(TerminalProperties::kPainTerminalEmitsLowLevelDamage);
    return lowLevel || armed;
}

bool ClientPainTerminal::IsPlayerAffected() const {
    SessionFace* session = Session();
    const GameObject* player = session != nullptr ? session->GetPlayerAvatar() : nullptr;
    if (player == nullptr || !player->IsIntact() ||
        player->TestFlag(GameObject::kFlagTeleporting)) {
        return false;
    }
    const int32_t empire = mGameObject->GetEmpire();
    // A neutral terminal harms nobody, and a terminal never harms players of its own empire.
    if (empire == player->GetEmpire() || empire == GameObject::kNeutralEmpire) {
        return false;
    }
    bool armed = false;
    if (!IsBuildingActive(armed)) {
        return false;
    }
    const auto* terminal = As<const Terminal>(mGameObject);
    const float raise = terminal != nullptr && terminal->GetTerminalProperties() != nullptr
                            ? terminal->GetTerminalProperties()->painTerminalAvatarZOffset
                            : 1.0f;
    Vector3d at = player->GetPosition();
    // The room is looked up at a point above the player's position, by the type's offset or by 1.0
    // when there are no terminal properties.
    at.z += raise;
    const int32_t room = GetTerminalLocationId();
    if (LocationAt(at) != room) {
        return false;
    }
    // Only the nearest pain terminal of a room hurts: the other pain
    // terminals within reach of the player are asked for their rooms.
    const GameObjectManager* objects = mGameObject->GetManager();
    // Without a manager no rivals can be found, so this terminal counts as the nearest.
    if (objects == nullptr) {
        return true;
    }
    std::vector<GameObject*> found;
    std::vector<float> distances;
    (void)objects->FindObjectsInRadius(player->GetPosition(), ObjectClassId::PainTerminal,
                                       kRivalSearchRadius, found, distances);
    const float own = FILE_LOCAL::DistanceSq(mGameObject->GetPosition(), player->GetPosition());
    for (size_t i = 0; i < found.size(); ++i) {
        const auto* rival = As<const ClientPainTerminal>(ClientGameObject::Of(found[i]));
        if (rival == nullptr || rival == this || rival->GetTerminalLocationId() != room) {
            continue;
        }
        // Own is a squared distance and is compared directly with the search result, so the two
        // must stay in the same unit. At own 25, a rival at 16 takes the player over. At 25
        // neither yields, because the test is strict, and both affect him.
        if (distances[i] < own) {
            return false;
        }
    }
    return true;
}

void ClientPainTerminal::TestPainField(bool& inField, bool& inWarning) const {
    inField = inWarning = false;
    if (!IsPlayerAffected()) {
        return;
    }
    // Both flags start true, and the tests below can only clear them.
    inField = inWarning = true;
    const auto* terminal = As<const Terminal>(mGameObject);
    const GameObjectProperties* type = mGameObject->GetProperties();
    // IsPlayerAffected has just returned true, which it does only with a session and a player
    // avatar, so neither needs a null test here.
    const GameObject* player = Session()->GetPlayerAvatar();
    if (terminal != nullptr && type != nullptr &&
        terminal->HasTerminalFlag(TerminalProperties::kDamageRadiusTypePainTerminal)) {
        const float distance =
            FILE_LOCAL::DistanceSq(mGameObject->GetPosition(), player->GetPosition());
        if (distance > type->damageRadius * type->damageRadius) {
            inField = false;
            // Leaving early loses nothing: the door and implant tests could only clear inField,
            // which is already false.
            return;
        }
        if (distance > type->useRadius * type->useRadius) {
            inWarning = false;
        }
    }
    const auto* pain = As<const PainTerminal>(mGameObject);
    if (terminal != nullptr && pain != nullptr &&
        terminal->HasTerminalFlag(TerminalProperties::kHasNearestDoorDependency) &&
        pain->GetNearestDoor() != nullptr && !pain->GetNearestDoor()->IsOpen()) {
        // A closed door stops the harm but leaves the warning as it was. A terminal that has no
        // nearest door is not held back by this rule.
        inField = false;
    }
    // IsPlayerAffected keeps its own armed value to itself, so it is asked for again; the return
    // value is already known to be true.
    bool armed = false;
    (void)IsBuildingActive(armed);
    const auto* avatar = As<const Avatar>(player);
    // The implant helps only against low-level damage. When the building has armed the terminal,
    // an active implant changes nothing; otherwise one in any slot clears inField and leaves the
    // warning.
    if (!armed && avatar != nullptr && avatar->GetImplants() != nullptr) {
        const Implants& implants = *avatar->GetImplants();
        for (uint32_t n = 0; n < Implants::kSlotCount; ++n) {
            if (implants.GetImplantType(n) == kSilentRunImplant && implants.IsActive(n)) {
                inField = false;
            }
        }
    }
}

StringRef ClientPainTerminal::GetAmbientSound() const {
    SessionFace* session = Session();
    if (session == nullptr || session->GetPlayerAvatar() == nullptr) {
        return StringRef::NullName();
    }
    bool inField = false;
    bool inWarning = false;
    TestPainField(inField, inWarning);
    // Damage outranks the warning: when both flags are set, the "damage" entry is played and not
    // the medical terminal's usual sound.
    if (inField) {
        static const StringRef kDamage = InternName("damage");
        return GetSoundEntry(kDamage).name;
    }
    if (inWarning) {
        return ClientMedicalTerminal::GetAmbientSound();
    }
    return StringRef::NullName();
}
