/*
 * Carries a shared building's notices, server attributes and timers into client-side lighting,
 * flag, animation, chat and barriers. The constructor waits for the map-loaded notice, and only
 * then does OnMapObjectsLoaded create the barriers; the main terminal is watched from activation
 * on. Notify first deals with notices from the map and the terminal, then with those whose subject
 * is this building. Timed events drive the flag's phase and close the dome-pending window. The two
 * searches at the end read the barrier lists that CreateBarriers filled.
 */
#include "knclient/objects/buildings/ClientBuilding.h"

#include <strings.h>

#include <limits>

#include "core/TimedEvent.h"
#include "core/diagnostics/Log.h"
#include "core/math/Matrix.h"
#include "game_engine/Engine3d.h"
#include "knclient/engine/DeferredCommandQueue.h"
#include "knclient/game/links/GameHud.h"
#include "knclient/game/session/SessionFace.h"
#include "knclient/map/ClientZoneDataManager.h"
#include "knclient/objects/buildings/ClientBarrier.h"
#include "knclient/properties/ClientBuildingProperties.h"
#include "knobjects/shared/buildings/Building.h"
#include "knobjects/shared/buildings/BuildingMessages.h"
#include "knobjects/shared/buildings/generators/BuildingResourceSilo.h"
#include "knobjects/shared/registry/GameObject.h"
#include "knobjects/shared/registry/GameObjectManager.h"
#include "knobjects/shared/registry/GameObjectMessage.h"
#include "knshare/zones/ZoneBuildingInfo.h"

namespace {

// The main terminal's notices the building listens to.
constexpr uint32_t kTerminalCodes[] = {GameObject_StateChanged, MainTerminal_VirusActivated};
// The state kind of a hack on a terminal.
constexpr int32_t kHackedStateKind = 9;

}  // namespace

ClientBuilding::ClientBuilding(GameObject* object, ClientGameObjectProperties* properties)
    : ClientMapObject(object, properties),
      mBuildingProperties(dynamic_cast<ClientBuildingProperties*>(properties)) {
    // The result of the subscription is kept, so that the destructor and OnMapObjectsLoaded
    // unsubscribe only when there is something to remove.
    if (GameObjectManager* manager = object->GetManager()) {
        mWatchingMapLoaded = manager->AddCodeObserver(this, Game_MapLoaded);
    }
    (void)ScheduleTimedEvent(kEventFlagPhase, kFlagPhaseInterval, 0, 0, 0);
}

ClientBuilding::~ClientBuilding() {
    // A pending event must not fire for a destroyed building.
    CancelTimedEvent(mDomePending);
    if (mWatchingMapLoaded) {
        if (GameObjectManager* manager = mGameObject->GetManager()) {
            manager->RemoveCodeObserver(this, Game_MapLoaded);
        }
    }
    WatchMainTerminal(false);
    mDeployedCounts.clear();
    // The barrier objects belong to the object model; only the list goes.
    mBarriers.clear();
}

Building* ClientBuilding::SharedBuilding() const {
    return As<Building>(mGameObject);
}

bool ClientBuilding::Initialize() {
    // The mesh system is loaded whatever the base returns, and the outcome of that load does not
    // change this method's result.
    const bool result = ClientMapObject::Initialize();
    if (engine3d::Engine3d* engine = Engine()) {
        bool loaded = false;
        mMeshSystem = engine->LoadMeshSystem(mGameObject->GetClassName(), loaded);
    }
    return result;
}

bool ClientBuilding::IsAlwaysTicked() const {
    // Asks the type's record, not mBarriers, so the answer is already true before the barriers
    // have been made.
    return mBuildingProperties != nullptr && !mBuildingProperties->barrierPositions.empty();
}

void ClientBuilding::RefreshProperties() {
    ClientMapObject::RefreshProperties();
    // A record of another type leaves the earlier building record in place.
    if (auto* record = dynamic_cast<ClientBuildingProperties*>(mProperties)) {
        mBuildingProperties = record;
    }
}

void ClientBuilding::RestartDomePending() {
    // Cancelling first keeps a single event in flight and restarts the full delay: a second call
    // 100 into the 250 moves the end to 350 after the first. IsDomePending stays true throughout.
    CancelTimedEvent(mDomePending);
    mDomePending = ScheduleTimedEvent(kEventDomePending, kDomePendingDelay, 0, 0, 0);
}

void ClientBuilding::WatchMainTerminal(bool on) {
    // Unsubscribes from the remembered terminal, not from the building's present one, as the two
    // may differ by now. A repeated call with true therefore does not subscribe twice.
    if (mWatchedTerminal != nullptr) {
        for (uint32_t code : kTerminalCodes) {
            mWatchedTerminal->RemoveObserver(this, code);
        }
        mWatchedTerminal = nullptr;
    }
    Building* building = SharedBuilding();
    GameObject* terminal = building != nullptr ? building->GetMainTerminal() : nullptr;
    if (!on || terminal == nullptr) {
        return;
    }
    for (uint32_t code : kTerminalCodes) {
        (void)terminal->AddObserver(this, code);
    }
    mWatchedTerminal = terminal;
}

// --- attributes and actions ----------------------------------------------------------

bool ClientBuilding::SetAttribute(uint32_t id, int32_t value) {
    Building* building = SharedBuilding();
    if (building == nullptr) {
        return ClientMapObject::SetAttribute(id, value);
    }
    // The packed cases below take bit fields out of the value, and the unsigned copy keeps a
    // negative value's sign out of the shift.
    const auto word = static_cast<uint32_t>(value);
    switch (id) {
        // Bit 0 is the first argument and bit 1 the second: 1 gives (true, false), 2 gives (false,
        // true) and 3 sets both.
        case 38:
            building->SetSpawnAllowed((word & 1u) != 0, (word & 2u) != 0);
            return true;
        case 45:
            // Without a silo the value is dropped, yet the attribute still counts as handled and
            // does not reach the base.
            if (BuildingResourceSilo* silo = building->GetResourceSilo()) {
                silo->SetResourceStep(value);
            }
            return true;
        case 46:
            building->SetGeneratorState(value);
            return true;
        case 47:
            building->SetResourceState(value);
            return true;
        case 48:
            building->SetPowerState(value);
            return true;
        case 65:
        case 66: {
            // The empire index sits in bits 16 and 17 and the level in the low 16 bits. 0x00010014
            // gives index 1 and level 20.
            const auto index = static_cast<int32_t>((word >> 16) & 3u);
            const auto level = static_cast<int32_t>(word & 0xFFFFu);
            // The shared setters take empires 0..2 only, so index 3 is dropped.
            if (id == 65) {
                building->SetFriendlyDensity(index, level);
            } else {
                building->SetEnemyDensity(index, level);
            }
            return true;
        }
        case 67: {
            // Must be read before SetBarrierRaised changes the state. The pending window then
            // starts only when the barrier goes from down to up, not when a raised one is reported
            // again.
            const bool wasSet = (building->GetBuildingFlags() & Building::kBarrierBit) != 0;
            building->SetBarrierRaised(value != 0);
            if (value != 0 && !wasSet) {
                RestartDomePending();
            }
            return true;
        }
        case 71:
            building->SetOwnerOutfitId(value);
            return true;
        case 72:
            building->SetStatusValue(value);
            return true;
        default:
            return ClientMapObject::SetAttribute(id, value);
    }
}

// Code 11 passes (true, false) to the shared building, 12 passes (false, false) and 13 passes
// (true, true). The action counts as handled even if the shared call reports otherwise.
bool ClientBuilding::HandleAction(uint32_t code) {
    Building* building = SharedBuilding();
    if (building == nullptr ||
        (code != kActionDomeOn && code != kActionDomeOff && code != kActionDomeOnSilent)) {
        return ClientMapObject::HandleAction(code);
    }
    (void)building->SetForceDomeState(code != kActionDomeOff, code == kActionDomeOnSilent);
    return true;
}

void ClientBuilding::SetDeployedCounts(const std::map<uint32_t, uint32_t>& counts) {
    if (&counts == &mDeployedCounts) {
        return;
    }
    mDeployedCounts = counts;
}

// --- notices ---------------------------------------------------------------------------

void ClientBuilding::Notify(GameObjectMessage* message) {
    // The base sees each notice first, before the checks on the message and the shared building
    // below.
    ClientMapObject::Notify(message);
    Building* building = SharedBuilding();
    if (message == nullptr || building == nullptr) {
        return;
    }
    // These codes reach the building from the manager or the main terminal, so they must be
    // handled before the test below that drops notices about other subjects.
    switch (message->mCode) {
        case Game_MapLoaded:
            OnMapObjectsLoaded();
            return;
        case MainTerminal_VirusActivated:
            if (message->mSubject == building->GetMainTerminal()) {
                (void)UpdateInteriorLighting();
            }
            return;
        case GameObject_StateChanged: {
            const auto* state = static_cast<const GameObjectStateChangedMessage*>(message);
            // Reacts when the hack is taken off the main terminal: the kind must match and mAdded
            // must be 0. The lighting is then worked out with the virus suppressed.
            if (message->mSubject == building->GetMainTerminal() &&
                state->mKind == kHackedStateKind && state->mAdded == 0) {
                (void)UpdateInteriorLighting(true);
            }
            return;
        }
        default:
            break;
    }
    if (message->mSubject != mGameObject) {
        return;
    }
    switch (message->mCode) {
        case GameObject_ActiveChanged:
            // The notice comes for both directions; going inactive does nothing here.
            if (mGameObject->TestFlag(GameObject::kFlagActive)) {
                OnActivated();
            }
            break;
        case GameObject_ChildAdded: {
            const auto* added = static_cast<const GameObjectChildAddedMessage*>(message);
            GameObject* child = added->mChild;
            if (child != nullptr &&
                strcasecmp(child->GetClassName().c_str(), "capture_core_fx") == 0) {
                // The core is kept only if it already has a mesh state, since the open and close
                // animations are addressed to that state. A matching child without one clears the
                // pointer.
                ClientGameObject* core = Of(child);
                mCaptureCore =
                    core != nullptr && !core->GetMapMeshState().IsNull() ? core : nullptr;
            }
            break;
        }
        case GameObject_EmpireChanged:
            if (ClientZoneDataManager* zones = ClientZoneDataManager::Instance()) {
                // Copies the new empire into the zone's own record of this building, which is
                // found by the current zone and the object's GUID.
                if (ZoneBuildingInfo* info =
                        zones->FindBuildingInfo(zones->GetCurrentZone(), mGameObject->GetGuid())) {
                    info->SetEmpire(mGameObject->GetEmpire());
                }
            }
            // The false argument marks a refresh outside the phase timer, which is the caller that
            // passes true.
            UpdateFlagKey(false);
            // A change of empire with the barrier raised opens the pending window afresh, just as
            // raising it does.
            if ((building->GetBuildingFlags() & Building::kBarrierBit) != 0) {
                RestartDomePending();
            }
            break;
        case Building_HackStateChanged:
            // The shared state has already changed, so IsBeingCaptured picks the animation: "open"
            // during a capture, "close" once it is over. Without a capture core only the lighting
            // follows.
            if (mCaptureCore != nullptr) {
                AnimationRequest request;
                request.meshState = mCaptureCore->GetMapMeshState();
                request.name = InternName(building->IsBeingCaptured() ? "open" : "close");
                request.playMode = 9;
                if (DeferredCommandQueue* queue = Queue()) {
                    (void)queue->QueueAnimationRequest(request);
                }
            }
            (void)UpdateInteriorLighting();
            break;
        case Building_PowerStateChanged:
            OnPowerStateChanged();
            break;
        case Building_GeneratorStateChanged:
            OnGeneratorStateChanged();
            break;
        case Building_ResourceStateChanged:
            OnResourceStateChanged();
            break;
        case Building_StatusValueChanged:
            UpdateFlagKey(false);
            break;
        case Building_ForceDomeChanged: {
            const auto* dome = static_cast<const BuildingForceDomeStateMessage*>(message);
            SessionFace* game = Session();
            const GameHud* hud = game != nullptr ? game->GetHud() : nullptr;
            // A quiet change prints no chat line, and neither does one that arrives before there
            // is a HUD.
            if (dome->mQuiet == 0 && hud != nullptr) {
                hud->chat->PrintChatLocalized(
                    building->IsForceDomeUp() ? "@ForceDome_Activated" : "@ForceDome_Deactivated",
                    {ZoneBuildingName()});
            }
            break;
        }
        default:
            break;
    }
}

void ClientBuilding::OnMapObjectsLoaded() {
    // Works once: the observer is removed and the flag cleared, so a later map-loaded notice does
    // not make a second set of barriers and the destructor does not unsubscribe again.
    if (mWatchingMapLoaded) {
        if (GameObjectManager* manager = mGameObject->GetManager()) {
            manager->RemoveCodeObserver(this, Game_MapLoaded);
        }
        mWatchingMapLoaded = false;
    }
    // Runs before the zone lookup, because the return below would otherwise leave buildings in
    // capture-the-flag zones, or without a zone record, with no barriers.
    CreateBarriers();
    ClientZoneDataManager* zones = ClientZoneDataManager::Instance();
    const ZoneBuildingInfo* info =
        zones != nullptr ? zones->FindBuildingInfo(zones->GetCurrentZone(), mGameObject->GetGuid())
                         : nullptr;
    // Without a zone record the mode is unknown, and the sockets are left as they are.
    if (info == nullptr || (info->GetFlags() & ZoneBuildingInfo::kFlagCaptureTheFlag) != 0) {
        return;
    }
    // Without the capture-the-flag mode the flag sockets stay out of sight.
    engine3d::Engine3d* engine = Engine();
    for (uint32_t i = 0; i < mGameObject->GetChildCount() && engine != nullptr; ++i) {
        GameObject* child = mGameObject->GetChildAt(i);
        const ClientGameObject* client = Of(child);
        if (child != nullptr && child->GetTypeId() == ObjectClassId::CaptureFlagSocket &&
            client != nullptr && !client->GetMapMeshState().IsNull()) {
            (void)engine->HideMeshState(client->GetMapMeshState());
        }
    }
}

void ClientBuilding::OnActivated() {
    (void)UpdateInteriorLighting();
    // Needs no null check here, as Notify returns early without a shared building and this is
    // called from there.
    Building* building = SharedBuilding();
    engine3d::Engine3d* engine = Engine();
    if (engine != nullptr) {
        // Takes both module terminals' sphere packs out of ray traces; a terminal with no client
        // object or no sphere pack is passed over.
        for (GameObject* terminal :
             {building->GetWeaponModuleTerminal(), building->GetHealingModuleTerminal()}) {
            const ClientGameObject* client = Of(terminal);
            if (client != nullptr && !client->GetSpherePack().IsNull()) {
                (void)engine->SetSpherePackRaytrace(client->GetSpherePack(), false);
            }
        }
    }
    // Looks the terminal up at activation, and a later activation replaces the one watched before.
    WatchMainTerminal(true);
}

bool ClientBuilding::OnTimedEvent(uint32_t now, TimedEvent* event) {
    switch (event->type) {
        case kEventDomePending:
            // The event has fired, so the pointer is dropped. This ends the pending state, and a
            // later restart does not cancel a finished event.
            mDomePending = nullptr;
            return true;
        case kEventFlagPhase:
            // The event fires once per scheduling, so it is set again after the update. The phase
            // turns after 1500 and is back where it began after 3000.
            UpdateFlagKey(true);
            (void)ScheduleTimedEvent(kEventFlagPhase, kFlagPhaseInterval, 0, 0, 0);
            return true;
        default:
            return ClientMapObject::OnTimedEvent(now, event);
    }
}

// --- barriers -------------------------------------------------------------------------------

void ClientBuilding::CreateBarriers() {
    GameObjectManager* manager = mGameObject->GetManager();
    if (manager == nullptr || mBuildingProperties == nullptr) {
        return;
    }
    const ClientBuildingProperties& record = *mBuildingProperties;
    Matrix rotation;
    rotation.SetRotation(mGameObject->GetOrientation().data());
    const Vector3d origin = mGameObject->GetPosition();
    // The record's zone lists name zones by the manager's zone numbers.
    const int32_t zoneIndex = manager->GetCurrentZoneNumber() - 1;
    for (size_t i = 0; i < record.barrierPositions.size(); ++i) {
        // The record counts barriers from 1, so list index 0 is asked about as number 1, whereas
        // the zone goes in counted from 0.
        const auto number = static_cast<int32_t>(i + 1);
        if (!record.IsPhysicsBarrierValidForZone(number, zoneIndex)) {
            continue;
        }
        const auto& offset = record.barrierPositions[i];
        // Offsets are in the building's own space. For an unrotated building at (100, 200, 0), an
        // offset of (10, 0, 0) puts the barrier at (110, 200, 0); a turned building carries its
        // barriers round with it.
        const Vector3d position =
            origin + rotation.RotateVector(Vector3d(offset[0], offset[1], offset[2]));
        std::array<int32_t, 3> angles = mGameObject->GetOrientation();
        // The record's angle is added to the third component alone; without an entry the barrier
        // takes the building's orientation as it is.
        if (i < record.barrierAngles.size()) {
            angles[2] += record.barrierAngles[i];
        }
        StringRef type =
            i < record.barrierNames.size() ? record.barrierNames[i] : StringRef::NullName();
        // A missing or null type name falls back to the plain barrier type.
        if (type.IsNull()) {
            type = InternName("barrier");
        }
        GameObject* object = manager->CreateGameObject(type, 0, 0);
        if (object == nullptr) {
            continue;
        }
        // Position and orientation must be set before SetUpBarrier, which reads both from the
        // shared object to place the fixed models.
        object->SetPosition(position);
        object->SetOrientation(angles[0], angles[1], angles[2]);
        auto* barrier = As<ClientBarrier>(Of(object));
        // A type name from the record may make some other kind of object; it is logged and kept
        // out of mBarriers.
        if (barrier == nullptr) {
            klog::Warning("ClientBuilding", "CreateBarriers",
                          "barrier %d of %s is no barrier object", number,
                          mGameObject->GetClassName().c_str());
            continue;
        }
        const StringRef physics = i < record.physicsBarrierNames.size()
                                      ? record.physicsBarrierNames[i]
                                      : StringRef::NullName();
        barrier->SetUpBarrier(physics, -1.0f, nullptr);
        mBarriers.push_back(barrier);
        // strcasecmp must not be given a null pointer, so a null name is compared as empty text
        // and matches neither special name.
        const char* name = physics.IsNull() ? "" : physics.c_str();
        if (strcasecmp(name, ClientBarrier::kForceFieldModel) == 0 ||
            strcasecmp(name, "dome") == 0) {
            Vector3d second;
            if (i < record.barrierMeshPositions.size()) {
                const auto& point = record.barrierMeshPositions[i];
                second = Vector3d(point[0], point[1], point[2]);
            }
            // Rotation plus translation takes a local point into the world in one step, the same
            // mapping as used for the barrier's position above.
            Matrix placed = rotation;
            placed.SetTranslation(origin);
            // Set before the owner, because from then on a notice can raise the field, and the
            // effect and mesh are placed at this point.
            barrier->SetForceFieldPosition(placed.TransformPoint(second));
            // A "dome" barrier follows the building's empire through this too, but
            // ClientBarrier::UpdateForceField returns at once for it because its model name is not
            // the force-field one.
            barrier->SetOwner(mGameObject);
        }
    }
}

bool ClientBuilding::FindNearestBarrier(const Vector3d& point, Vector3d& position,
                                        int32_t angles[3], StringRef& physicsName) const {
    const ClientGameObject* nearest = nullptr;
    float best = std::numeric_limits<float>::max();
    for (const ClientGameObject* barrier : mBarriers) {
        const Vector3d offset = barrier->GetGameObject()->GetPosition() - point;
        // Squared distances order the barriers just as true distances do, without a square root:
        // an offset of (3, 4, 0) counts as 25. With equal distances the barrier listed first wins.
        const float distance = offset.x * offset.x + offset.y * offset.y + offset.z * offset.z;
        if (distance < best) {
            best = distance;
            nearest = barrier;
        }
    }
    if (nearest == nullptr) {
        return false;
    }
    position = nearest->GetGameObject()->GetPosition();
    const std::array<int32_t, 3>& orientation = nearest->GetGameObject()->GetOrientation();
    for (size_t i = 0; i < 3; ++i) {
        angles[i] = orientation[i];
    }
    // The name is the one given to SetUpBarrier, so it is null for a barrier whose record has no
    // physics name.
    physicsName = nearest->GetPhysicsModelName();
    return true;
}

GameObject* ClientBuilding::FindNearestWithBarriers(const GameObject& from) {
    GameObjectManager* objects = from.GetManager();
    if (objects == nullptr) {
        return nullptr;
    }
    std::vector<GameObject*> buildings;
    objects->GetObjectsOfType(static_cast<uint32_t>(ObjectClassId::Building), buildings);
    GameObject* nearest = nullptr;
    float best = 0.0f;
    for (GameObject* building : buildings) {
        const auto* client = As<const ClientBuilding>(Of(building));
        // A building without barriers is passed over even if it is the closest, for instance one
        // whose map-loaded notice has not come yet.
        if (client == nullptr || client->GetBarriers().empty()) {
            continue;
        }
        // Measured to the building's own position, not to its barriers, so the result is the
        // nearest building and not necessarily the owner of the nearest barrier.
        const Vector3d offset = building->GetPosition() - from.GetPosition();
        const float squared = offset.Dot(offset);
        // The null test admits the first candidate, so the starting 0.0 in best is never compared
        // with a real distance.
        if (nearest == nullptr || squared < best) {
            nearest = building;
            best = squared;
        }
    }
    return nearest;
}
