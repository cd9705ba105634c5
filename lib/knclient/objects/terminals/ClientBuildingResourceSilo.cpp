/*
 * Keeps a silo's mesh keys and alarm loop in step with the game object. Attributes from the server
 * change the silo's step or the resupply key, while messages reaching Notify drive the fill key
 * and the sound. The sound emitter and the clock registration live and end together:
 * StartLoopSound sets up both, StopLoopSound drops both, and Update moves the sound in between.
 */
#include "knclient/objects/terminals/ClientBuildingResourceSilo.h"

#include <string>

#include "game_engine/Engine3d.h"
#include "knclient/game/objects/ClientGameObjectManager.h"
#include "knclient/sound/SoundEmitter.h"
#include "knobjects/shared/buildings/Building.h"
#include "knobjects/shared/buildings/generators/BuildingResourceSilo.h"
#include "knobjects/shared/registry/GameObjectMessage.h"

namespace {
namespace FILE_LOCAL {

constexpr int32_t kOwnMeshState = 9;
constexpr float kResupplyFade = 1.0f;
// Sounds of facility parts play as 3-D loops.
constexpr uint32_t kLoopPlayFlags = 0;

}  // namespace FILE_LOCAL
}  // namespace

ClientBuildingResourceSilo::ClientBuildingResourceSilo(GameObject* object,
                                                       ClientGameObjectProperties* properties)
    : ClientTerminal(object, properties) {}

// Stops the loop explicitly so that the clock registration goes too; destroying the emitter alone
// would leave it in place.
ClientBuildingResourceSilo::~ClientBuildingResourceSilo() {
    StopLoopSound();
}

BuildingResourceSilo* ClientBuildingResourceSilo::GetSilo() const {
    return As<BuildingResourceSilo>(mGameObject);
}

// Picks out the messages this class needs, then hands every message, null included, to the base
// class.
void ClientBuildingResourceSilo::Notify(GameObjectMessage* message) {
    if (message != nullptr) {
        switch (message->mCode) {
            case GameObject_ParentChanged: {
                GameObject* parent =
                    static_cast<GameObjectParentChangedMessage*>(message)->mNewParent;
                // The building's resource messages arrive only after this subscription, so it is
                // made when the silo is attached to a building. A null parent, meaning the silo
                // was detached, adds nothing.
                if (message->mSubject == mGameObject && parent != nullptr &&
                    parent->IsKindOf(ObjectClassId::Building)) {
                    (void)parent->AddObserver(this, Building_ResourceStateChanged);
                }
                break;
            }
            case Vehicle_ResourceStepChanged:
                if (message->mSubject == mGameObject) {
                    RefreshAppearance();
                }
                break;
            case Building_ResourceStateChanged: {
                // The state is read from the building and not from the message, so the loop
                // follows the building's current state. A silo without a building falls to the
                // stop branch.
                const BuildingResourceSilo* silo = GetSilo();
                const Building* building = silo != nullptr ? silo->GetBuilding() : nullptr;
                if (building != nullptr && building->GetResourceState() == kCriticalResources) {
                    StartLoopSound();
                } else {
                    StopLoopSound();
                }
                break;
            }
            default:
                break;
        }
    }
    ClientTerminal::Notify(message);
}

// Handles two attributes itself and passes the others to the base class.
bool ClientBuildingResourceSilo::SetAttribute(uint32_t id, int32_t value) {
    if (id == kLevelAttribute) {
        // The mesh is not touched here. RefreshAppearance runs when Notify receives
        // Vehicle_ResourceStepChanged for this object.
        if (BuildingResourceSilo* silo = GetSilo()) {
            silo->SetResourceStep(value);
        }
        return true;
    }
    if (id != kResupplyAttribute) {
        return ClientTerminal::SetAttribute(id, value);
    }
    static const StringRef kResupply = InternName("resupply");
    const bool on = value != 0;
    // Any value other than zero means on. A repeated value returns here, so a fade is not started
    // again for an effect already in that state.
    if (on == ((terminalState & kResupplyShown) != 0)) {
        return true;
    }
    // terminalState also carries other flags, so only this one bit is set or cleared. The casts
    // are needed because the bit operations widen to int.
    terminalState = on ? static_cast<uint8_t>(terminalState | kResupplyShown)
                       : static_cast<uint8_t>(terminalState & ~kResupplyShown);
    const E3DHandle state = MeshState();
    engine3d::Engine3d* engine = Engine();
    if (!state.IsNull() && engine != nullptr) {
        (void)(on ? engine->FadeInKey(state, kResupply, FILE_LOCAL::kResupplyFade,
                                      FILE_LOCAL::kOwnMeshState)
                  : engine->FadeOutKey(state, kResupply, FILE_LOCAL::kResupplyFade,
                                       FILE_LOCAL::kOwnMeshState));
    }
    return true;
}

void ClientBuildingResourceSilo::RefreshAppearance() {
    const BuildingResourceSilo* silo = GetSilo();
    const E3DHandle state = MeshState();
    engine3d::Engine3d* engine = Engine();
    if (silo == nullptr || state.IsNull() || engine == nullptr) {
        return;
    }
    const std::string key = LevelKey(silo->GetResourceStep());
    (void)engine->ToggleMeshStateKey(state, InternName(key.c_str()), FILE_LOCAL::kOwnMeshState,
                                     StringRef::NullName());
}

// The step's digits are put before a fixed "0", which multiplies by ten without arithmetic: step 0
// gives "00_percent", with two zeros, and the mesh key must be spelled the same way.
std::string ClientBuildingResourceSilo::LevelKey(int32_t step) {
    return std::to_string(step) + "0_percent";
}

void ClientBuildingResourceSilo::StartLoopSound() {
    const SoundEntry& entry = GetActiveLoopSound();
    if (entry.name.IsNull() || entry.name.IsEmpty()) {
        return;
    }
    ClientGameObjectManager* manager = GetClientManager();
    SoundSystem* sound = manager != nullptr ? manager->GetServices().sound : nullptr;
    if (sound == nullptr) {
        return;
    }
    // Comes after the checks, so a missing sound entry or sound system leaves a running loop
    // alone. It must precede RegisterClockObserver, since stopping also unregisters the clock. A
    // second critical message therefore restarts the loop.
    StopLoopSound();
    loopSound = std::make_unique<SoundEmitter>(*sound);
    Vector3d centre;
    GetCenter(centre);
    (void)loopSound->Start(entry, true, centre, FILE_LOCAL::kLoopPlayFlags);
    RegisterClockObserver();
}

// May be called with no loop running; the clock is unregistered either way.
void ClientBuildingResourceSilo::StopLoopSound() {
    if (loopSound != nullptr) {
        loopSound->Stop();
        loopSound.reset();
    }
    UnregisterClockObserver();
}

bool ClientBuildingResourceSilo::Update(float dt) {
    // The base class runs first and its result is returned unchanged; the sound has no say in it.
    const bool result = ClientTerminal::Update(dt);
    if (loopSound != nullptr) {
        Vector3d centre;
        GetCenter(centre);
        loopSound->Update(centre);
    }
    return result;
}
