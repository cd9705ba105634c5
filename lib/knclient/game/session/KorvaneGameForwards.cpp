// Messages the hub only hands on to the component that owns their data, and
// the small helpers other subsystems call.
#include <array>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "core/FileLocal.h"
#include "core/diagnostics/Log.h"
#include "knclient/engine/ClientSettings.h"
#include "knclient/game/links/GameHud.h"
#include "knclient/game/links/GameWorldHost.h"
#include "knclient/game/links/SessionSquadDefinitionHost.h"
#include "knclient/game/objects/ClientObjectHost.h"
#include "knclient/game/objects/ObjectKind.h"
#include "knclient/game/objects/TerminalPort.h"
#include "knclient/game/session/KorvaneGame.h"
#include "knclient/game/session/KorvaneGameHost.h"
#include "knclient/game/view/ViewForward.h"
#include "knclient/messages/ObjectCreateMessage.h"
#include "knclient/messages/SquadMemberEvent.h"
#include "knclient/messages/TriggerEffectMessage.h"
#include "knclient/messages/UseItemMessage.h"
#include "knclient/messages/VehicleStateMessage.h"
#include "knclient/messages/ZoneInfoMessage.h"
#include "knclient/session/KorvaneComm.h"
#include "knclient/squads/ClientSquadDefinitionManager.h"
#include "knclient/squads/TacticsLayer.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/buildings/Building.h"
#include "knobjects/shared/buildings/Door.h"
#include "knobjects/shared/properties/PropertiesManager.h"
#include "knobjects/shared/registry/GameObject.h"
#include "knobjects/shared/registry/GameObjectManager.h"
#include "knobjects/shared/registry/ObjectClassId.h"
#include "knobjects/shared/vehicles/Vehicle.h"
#include "knobjects/shared/weapons/Projectile.h"
#include "knobjects/shared/weapons/ProjectileProperties.h"
#include "knshare/zones/EmpireIncentives.h"

namespace {
namespace FILE_LOCAL {

// Hands server messages on to the part of the session that keeps their data: squad messages to the
// squad definition manager and the tactics layer, window values and terminal results to the HUD,
// mission actions to the world and the player's avatar. CreateSquadManagers makes the two squad
// parts, so until it has run with an object manager, squad messages are dropped or refused.
// Handlers that take a bit stream tell their caller by the return value whether the stream was
// passed on for reading. The helpers answer questions about objects or send small requests
// upstream through the host or its world session, and they do nothing while the link they need is
// not set.
constexpr uint32_t kMissionCompleted = 1;
constexpr uint32_t kGameVarKindWindow = 1;
constexpr uint32_t kGameVarTypeName = 4;
// The hint key is built with two digits, so this is also the highest number that keeps its length.
constexpr int32_t kMonolithHintLast = 99;
// The two squad actions whose message also carries a building and a zone.
constexpr uint32_t kSquadActionNearestA = 1;
constexpr uint32_t kSquadActionNearestB = 5;
constexpr int32_t kSpawnVehicleType = 0;

// The 3-D nearest object of the type (kind test) that passes the filter.
template <class Accept>
GameObject* FindNearest(GameObjectManager& objects, uint32_t typeId, const Vector3d& from,
                        Accept accept) {
    std::vector<GameObject*> candidates;
    objects.GetObjectsOfType(typeId, candidates);
    GameObject* nearest = nullptr;
    float best = 0.0f;
    for (GameObject* candidate : candidates) {
        if (!accept(*candidate)) {
            continue;
        }
        // The squared distance orders candidates just as the distance would and saves the root:
        // offsets (3, 4, 0) and (0, 0, 6) give 25 and 36, so the first one wins.
        const Vector3d d = candidate->GetPosition() - from;
        const float distance = d.x * d.x + d.y * d.y + d.z * d.z;
        // The null test takes the first accepted candidate at whatever distance, so the starting 0
        // of best is not compared. The strict comparison keeps the earlier of two equally distant
        // objects.
        if (nearest == nullptr || distance < best) {
            nearest = candidate;
            best = distance;
        }
    }
    // Null when no object of the type passes the filter, so callers have to test the result.
    return nearest;
}

}  // namespace FILE_LOCAL
}  // namespace

// --- squads and tactics ----------------------------------------------------------------------

void KorvaneGameManagers::CreateSquadManagers() {
    // Both old managers go before the check, so a call without an object manager leaves the
    // session with neither, and the message handlers below then see null.
    mGame.mSquadDefinitions.reset();
    mGame.mTactics.reset();
    if (mGame.mObjectManager == nullptr) {
        return;
    }
    // The host is made once and kept for later calls. It has to exist before the definition
    // manager, which is handed a reference to it.
    if (mGame.mSquadDefinitionHost == nullptr) {
        mGame.mSquadDefinitionHost = std::make_unique<SessionSquadDefinitionHost>(*(&mGame));
    }
    mGame.mTactics = std::make_unique<TacticsLayer>(*mGame.mObjectManager);
    mGame.mSquadDefinitions = std::make_unique<ClientSquadDefinitionManager>(
        *mGame.mObjectManager, *mGame.mSquadDefinitionHost);
}

// Two searches share the answer: the squad finder's carries the position it
// asked candidates for, the player pane's the guid of the searching avatar.
// While the finder waits for its position the answer is the finder's; every
// other answer goes on to the pane, which keeps only its own.
void GameMessageReceiver::OnAvatarSearchResponse(const AvatarSearchResponse& message) {
    bool finders = false;
    if (mGame.mSquadDefinitions != nullptr) {
        // Whose answer it is gets settled before the manager handles the message, so whatever that
        // call does to the finding flag or the position cannot change the routing below.
        finders = mGame.mSquadDefinitions->TestFlag(ClientSquadDefinitionManager::kFlagFinding) &&
                  message.GetSearchId() == mGame.mSquadDefinitions->GetFindPosition();
        mGame.mSquadDefinitions->HandleAvatarSearchResponse(message);
    }
    if (!finders && mGame.mHud != nullptr) {
        // A search that found nobody still reaches the pane, as an empty list.
        std::vector<uint32_t> characters;
        characters.reserve(message.GetCount());
        for (uint32_t i = 0; i < message.GetCount(); ++i) {
            characters.push_back(message.GetResult(i));
        }
        mGame.mHud->squads->ShowAvatarSearchAnswer(message.GetSearchId(), characters);
    }
}

// False means there was no manager and the stream is unread. True means the manager was given the
// stream, whatever it made of it.
bool GameMessageReceiver::OnReplicationStream(const ReplicationStreamMessage& message,
                                              BitStream& stream) {
    if (mGame.mSquadDefinitions == nullptr) {
        return false;
    }
    mGame.mSquadDefinitions->HandleReplicationStream(message, stream);
    return true;
}

// Without a manager the action is dropped, and the caller is not told: unlike the handlers with a
// stream, nothing is left unread that it would have to deal with.
void GameMessageReceiver::OnSquadDefinitionAction(const SquadDefinitionActionMessage& message) {
    if (mGame.mSquadDefinitions != nullptr) {
        mGame.mSquadDefinitions->HandleAction(message);
    }
}

bool GameMessageReceiver::OnSquadDetailDefinitionUpdate(
    const SquadDetailDefinitionUpdateMessage& message, BitStream& stream) {
    if (mGame.mSquadDefinitions == nullptr) {
        return false;
    }
    mGame.mSquadDefinitions->HandleDetailUpdate(message, stream);
    return true;
}

// Answers as OnReplicationStream does, but depends on the tactics layer instead of the definition
// manager.
bool GameMessageReceiver::OnTactics(const TacticsMessage& message, BitStream& stream) {
    if (mGame.mTactics == nullptr) {
        return false;
    }
    mGame.mTactics->HandleTacticsMessage(message, stream);
    return true;
}

void GameMessageReceiver::OnSquadInvitationRequest(const SquadInvitationRequestMessage& message) {
    if (mGame.mSquadDefinitions != nullptr) {
        mGame.mSquadDefinitions->HandleInvitationRequest(message);
    }
}

void GameMessageReceiver::OnCharacterKnowledge(const CharacterKnowledgeMessage& message) {
    if (mGame.mSquadDefinitions != nullptr) {
        mGame.mSquadDefinitions->HandleCharacterKnowledge(message);
    }
}

// --- game state, missions and game variables ---------------------------------------------------

void GameMessageReceiver::OnReceive(const PropertyOverrideMessage& message) {
    if (mGame.mGameState != nullptr) {
        (void)mGame.mGameState->HandleMessage(message);
    }
}

void GameMessageReceiver::OnMissionAction(const MissionActionMessage& message) {
    if (mGame.mWorld != nullptr) {
        mGame.mWorld->PassMissionAction(message);
    }
    // The world gets mission actions of every kind, while the avatar notes completed ones only.
    // The two are independent: a completion is recorded without a world too, but needs a player
    // avatar.
    if (message.GetKind() == FILE_LOCAL::kMissionCompleted) {
        if (auto* avatar = mGame.PlayerAvatar()) {
            avatar->AddCompletedMission(StringRef(message.GetName().c_str()));
        }
    }
}

void GameMessageReceiver::OnGameVarUpdate(const GameVarUpdate& message) {
    using namespace FILE_LOCAL;
    // Other targets are ignored, and so is an update that comes while the HUD has no window for
    // it: the value is not kept for later.
    if (message.mTarget != kGameVarKindWindow || mGame.mHud == nullptr ||
        !mGame.mHud->windows->HasGameVarWindow()) {
        return;
    }
    std::string value;
    switch (message.mVariable) {
        // The cast reads the value as signed 32 bits, so the bits 0xFFFFFFFF print as -1. Variable
        // 3 is printed in the field's own type.
        case 1:
        case 2:
            value = std::to_string(static_cast<int32_t>(message.mIntValue));
            break;
        case 3:
            value = std::to_string(message.mIntValue);
            break;
        case kGameVarTypeName: {
            // Type 0 skips the lookup and sends the window an empty text. A type that has no name
            // returns early instead, so the window keeps what it showed.
            if (message.mIntValue != 0) {
                const PropertiesManager* properties = mGame.mObjectManager;
                StringRef name;
                if (properties == nullptr || !properties->FindTypeName(message.mIntValue, name)) {
                    return;
                }
                value = name.c_str();
            }
            break;
        }
        default:
            return;
    }
    mGame.mHud->windows->SetGameVariable(message.mVariable, message.mIndex, value);
}

// The value is the version of the game state. Since 0 also stands for having no game state, a
// caller cannot tell that from version 0.
int32_t KorvaneGame::GetGameStateValue() const {
    return mGameState != nullptr ? static_cast<int32_t>(mGameState->GetVersion()) : 0;
}

// --- terminals -------------------------------------------------------------------------------

void GameMessageReceiver::OnReceive(const ItemTransactionResultMessage& message) {
    GameObject* terminal = mGame.FindObjectByGuid(message.mTerminalGuid);
    if (IsOfClass(terminal, ObjectClassId::Terminal) && mGame.mHud != nullptr) {
        mGame.mHud->windows->ShowTransactionResult(*terminal, message.mTransactionType,
                                                   message.mSuccess != 0, message.mErrorCode);
    }
}

// Both refusals come before anything is read, so with kRefused the object's state is still in the
// stream and the caller has to deal with it. Only kRead means that the object took its part.
GameMessageReceiver::StateBlockResult GameMessageReceiver::OnReceive(
    const MapObjectStateBlockMessage& message, BitStream& stream) {
    GameObject* object = mGame.FindObjectByGuid(message.mObjectGuid);
    if (object == nullptr) {
        KorvaneGame::LogError("Network", "Map object state block for unknown object %u dropped",
                              static_cast<unsigned>(message.mObjectGuid));
        return StateBlockResult::kRefused;
    }
    // The flag decides, not the class: an object without it is never asked to read the stream.
    if (!object->TestFlag(GameObject::kFlagAuxState)) {
        KorvaneGame::LogError(
            "Network", "Map object state block for object %u (%s), not a map object, dropped",
            static_cast<unsigned>(message.mObjectGuid), object->GetClassName().c_str());
        return StateBlockResult::kRefused;
    }
    object->ReadAuxState(stream);
    return StateBlockResult::kRead;
}

void GameMessageReceiver::OnReceive(const ProximityTerminalUseMessage& message) {
    GameObject* terminal = mGame.FindObjectByGuid(message.mTerminalGuid);
    if (IsOfClass(terminal, ObjectClassId::Terminal) && mGame.mClientObjects != nullptr) {
        mGame.mClientObjects->TerminalOf(*terminal).SetProximityUse(message.mFlag);
    }
}

// --- helpers -------------------------------------------------------------------------------

void KorvaneGame::ShowMonolithHint(int32_t n) {
    // 0 is passed over in silence as no hint, while a negative number or one above 99 is logged as
    // an error.
    if (n == 0 || mHost == nullptr) {
        return;
    }
    if (n < 0 || n > FILE_LOCAL::kMonolithHintLast) {
        LogError("Monolith", "Monolith hint %d dropped: hints run 1 to %d", static_cast<int>(n),
                 FILE_LOCAL::kMonolithHintLast);
        return;
    }
    // Hint 7 becomes @Monolith_Hint07 and 42 becomes @Monolith_Hint42. After the range check the
    // key has 16 characters, which leaves room in the buffer. The key itself is then the argument
    // of the message text.
    char hint[32];
    std::snprintf(hint, sizeof hint, "@Monolith_Hint%02d", static_cast<int>(n));
    mHost->ShowMessageDialogText(KeyWithArguments("@Monolith_HintMessage", {hint}));
}

bool KorvaneGame::IsAhead(const GameObject* from, const GameObject* to) {
    if (from == nullptr || to == nullptr) {
        return false;
    }
    // An avatar looks along its view; other objects along their own heading.
    const std::array<int32_t, 3>& angles =
        from->IsKindOf(ObjectClassId::Avatar) ? from->GetAimAngles() : from->GetOrientation();
    // The sign of the dot product tells the half space, so the offset needs no normalizing.
    // Looking along +x, an offset of (2, 5, 0) gives 2 and is ahead, (-1, 5, 0) gives -1 and is
    // not. Exactly sideways, or at the same spot, the result is 0 and counts as ahead.
    return (to->GetPosition() - from->GetPosition()).Dot(ViewForward(angles)) >= 0.0f;
}

bool KorvaneGame::IsOpenDoor(const GameObject* object) {
    // The class test has to come first, because the cast to Door is valid for a door only.
    return IsOfClass(object, ObjectClassId::Door) && static_cast<const Door*>(object)->IsOpen();
}

bool KorvaneGame::AssetExists(const char* name) const {
    // Without a world the answer is false as well, so false alone does not prove that the asset is
    // missing.
    return name != nullptr && mWorld != nullptr && mWorld->AssetExists(name);
}

void KorvaneGameFrame::UpdateZipLineProximity() {
    if (mGame.mPlayerObject == nullptr || mGame.mWorld == nullptr) {
        return;
    }
    // The state word's bit; bit 15 of the display word is the DXT1 switch.
    const bool flag = (ClientSettings::Get().stateFlags & ClientSettings::kStateZipLine) != 0;
    // A player carried by another object is measured by the outermost one, with its sphere centre
    // and radius, so the size of the whole carrier counts and not that of the player.
    if (mGame.mPlayerObject->GetParent() != nullptr) {
        GameObject* root = mGame.mPlayerObject->GetRootParent();
        mGame.mWorld->SetZipLineProximity(root->GetSphereCenter(), root->GetRadius(), flag);
        return;
    }
    const auto* avatar = mGame.PlayerAvatar();
    // Lifts the centre above the object's position, less for a crouching avatar: at height 10 it
    // lies at 10.8 standing and 10.4 crouched. A player object that is no avatar gets the standing
    // value.
    const float raise =
        avatar != nullptr && avatar->TestAvatarFlag(Avatar::kCrouched) ? 0.4f : 0.8f;
    Vector3d center = mGame.mPlayerObject->GetPosition();
    center.z += raise;
    mGame.mWorld->SetZipLineProximity(center, mGame.mPlayerObject->GetRadius(), flag);
}

void KorvaneGameFrame::UpdateNameDisplay() {
    if (mGame.mHud != nullptr) {
        mGame.mHud->combat->UpdateNameDisplay();
    }
}

bool KorvaneGameManagers::IsInPlayerGroup(const GameObject* object) const {
    const auto* avatar = mGame.PlayerAvatar();
    switch (mGroupNameOption) {
        // Option 0 asks for the same empire only, and a missing avatar or object counts as a
        // match. Option 1 answers false in that case.
        case 0:
            return avatar == nullptr || object == nullptr ||
                   object->GetEmpire() == avatar->GetEmpire();
        case 1: {
            if (avatar == nullptr || object == nullptr ||
                object->GetEmpire() != avatar->GetEmpire() ||
                !object->IsKindOf(ObjectClassId::Avatar)) {
                return false;
            }
            const auto* other = static_cast<const Avatar*>(object);
            // One shared id of the three is enough. The player's own id is tested first, so two
            // avatars that both carry 0 do not match by it: squads 0 and 0 fail, 7 and 7 succeed.
            return (avatar->GetSquadId() > 0 && other->GetSquadId() == avatar->GetSquadId()) ||
                   (avatar->GetPlatoonId() > 0 &&
                    other->GetPlatoonId() == avatar->GetPlatoonId()) ||
                   (avatar->GetOutfitId() != 0 && other->GetOutfitId() == avatar->GetOutfitId());
        }
        default:
            return false;
    }
}

// Without a host or a world session the action is dropped, and the caller is not told.
void KorvaneGame::SendMissionAction(const std::string& name) {
    KorvaneComm* session = mHost != nullptr ? mHost->GetWorldSession() : nullptr;
    if (session != nullptr) {
        session->SendMissionAction(name);
    }
}

// True means the message was handed to the host, not that the server agreed. The player must have
// an avatar with a squad id above 0.
bool KorvaneGameManagers::SendSquadMainTerminal(uint32_t action) {
    using namespace FILE_LOCAL;
    const auto* avatar = mGame.PlayerAvatar();
    if (avatar == nullptr || avatar->GetSquadId() <= 0 || mGame.mHost == nullptr) {
        return false;
    }
    SquadMainTerminalMessage message;
    message.mCommand = action;
    // Only actions 1 and 5 search for a facility. For the others the building and zone fields stay
    // as the message was constructed.
    if ((action == kSquadActionNearestA || action == kSquadActionNearestB) &&
        mGame.mObjectManager != nullptr) {
        GameObject* facility = FindNearest(
            *mGame.mObjectManager, ObjectClassId::Building, avatar->GetPosition(),
            [](GameObject& building) { return static_cast<Building&>(building).IsFacility(); });
        // With no facility on the map the request still goes out, with building 0 and the current
        // zone.
        message.mBuilding = facility != nullptr ? facility->GetMapId() : 0;
        message.mZone = static_cast<uint32_t>(mGame.mZone);
    }
    mGame.mHost->SendUpstream(message);
    return true;
}

bool KorvaneGame::RequestRespawnAMSInfo(uint8_t flag, uint32_t count) {
    KorvaneComm* session = mHost != nullptr ? mHost->GetWorldSession() : nullptr;
    if (mPlayerObject == nullptr || mObjectManager == nullptr || session == nullptr) {
        return false;
    }
    // Vehicles of other types are passed over however near they are. The distance counts from the
    // player object, which need not be an avatar here.
    GameObject* vehicle =
        FILE_LOCAL::FindNearest(*mObjectManager, ObjectClassId::Vehicle,
                                mPlayerObject->GetPosition(), [](GameObject& candidate) {
                                    return static_cast<Vehicle&>(candidate).GetVehicleType() ==
                                           FILE_LOCAL::kSpawnVehicleType;
                                });
    // False covers both a missing link and a map without such a vehicle. In either case nothing
    // was sent.
    if (vehicle == nullptr) {
        return false;
    }
    session->SendRespawnAMSInfo(vehicle->GetGuid(), flag, count);
    return true;
}

void KorvaneGameShots::ReleaseSteeredProjectiles() {
    if (mGame.GetPlayerAvatar() == nullptr) {
        return;
    }
    // Lock-following shots of the player fly on by themselves: they stop
    // hearing their target's state changes and home on it instead.
    for (const OwnProjectile& own : mOwnProjectiles) {
        if (!own.object->IsKindOf(ObjectClassId::Projectile)) {
            continue;
        }
        auto* projectile = static_cast<Projectile*>(own.object);
        const ProjectileProperties* record = projectile->GetProjectileProperties();
        // Only shots that follow a lock and are not already marked fire-and-forget are changed. A
        // projectile without a record is left alone.
        if (record == nullptr || !record->TestProjectileFlag(ProjectileProperties::kAutolock) ||
            record->TestProjectileFlag(ProjectileProperties::kAutolockFireAndForgetProjectile)) {
            continue;
        }
        GameObject* target = projectile->GetTarget();
        // Only a present target has observers to remove. The homing call below runs either way and
        // is handed null when the shot has no target.
        if (target != nullptr) {
            target->RemoveObserver(projectile, GameObject_SubStateChanged);
            target->RemoveObserver(projectile, GameObject_StateChanged);
        }
        KorvaneGameFire::SetHomingTarget(*projectile, target);
    }
}
