/*
 * Keeps a facility's force dome in step with the building it stands over. When the map has loaded,
 * the dome finds and observes its building and makes the generator. From then on the building's
 * notices lead to UpdateDomeState, which does both the raising and the lowering. Raising makes a
 * barrier object and runs timed phases whose pending events are kept as members, so that lowering
 * can cancel them. mBuilding and mGenerator are plain pointers, cleared when their object's
 * deleting notice arrives. The hum is made by the active phase and then placed from the listener's
 * position.
 */
#include "knclient/objects/buildings/ClientForceDome.h"

#include <cctype>
#include <cmath>

#include "core/FileLocal.h"
#include "core/math/Matrix.h"
#include "game_engine/Engine3d.h"
#include "knclient/engine/DeferredCommandQueue.h"
#include "knclient/game/objects/ClientGameObjectManager.h"
#include "knclient/game/session/SessionFace.h"
#include "knclient/objects/ContentName.h"
#include "knclient/objects/buildings/ClientBarrier.h"
#include "knclient/objects/buildings/ClientForceDomeGenerator.h"
#include "knclient/properties/ClientFacilityProperties.h"
#include "knclient/sound/SoundEmitter.h"
#include "knclient/sound/SoundRequest.h"
#include "knclient/sound/SoundSystem.h"
#include "knobjects/shared/buildings/Building.h"
#include "knobjects/shared/buildings/BuildingManager.h"
#include "knobjects/shared/buildings/BuildingMessages.h"
#include "knobjects/shared/registry/GameObjectManager.h"
#include "knobjects/shared/registry/GameObjectMessage.h"
#include "knobjects/shared/registry/MyThunk.h"

namespace {
namespace FILE_LOCAL {
// WatchBuilding adds and removes these codes as one set, so a code added here also needs a case in
// the second switch of Notify.
constexpr uint32_t kBuildingCodes[] = {Building_ForceDomeChanged, GameObject_EmpireChanged,
                                       GameObject_Deleting};
// The order follows building types 1 to 5. KindName and CreateGenerator build their own arrays in
// the same order, so all three must change together.
constexpr const char* kKinds[] = {"amp", "comm", "cryo", "tech", "dsp"};
}  // namespace FILE_LOCAL
}  // namespace

ClientForceDome::ClientForceDome(GameObject* object, ClientGameObjectProperties* properties)
    : ClientMapObject(object, properties), mEffect(Engine()) {
    // The record is looked up by class name and can stay null, for instance without a client
    // manager. The methods that read mDomeProperties test it first.
    if (ClientGameObjectManager* manager = GetClientManager()) {
        mDomeProperties = manager->GetClientForceDomeProperties(object->GetClassName());
    }
}

ClientForceDome::~ClientForceDome() {
    if (GameObjectManager* manager = mGameObject->GetManager()) {
        if (mWatchingMap) {
            manager->RemoveCodeObserver(this, Game_MapLoaded);
        }
        if (mWatchingPlayer) {
            manager->RemoveCodeObserver(this, Game_PlayerAvatarChanged);
        }
    }
    // Passing null takes this object off the building's observer lists. Without it the building
    // would keep a pointer to a destroyed dome.
    WatchBuilding(nullptr);
    if (mGenerator != nullptr) {
        // Only the observation ends here; the generator object itself is not destroyed with the
        // dome.
        mGenerator->RemoveObserver(this, GameObject_Deleting);
    }
    RemoveBarrier();
    StopHum();
    mEffect.Terminate();
    // A pending event would otherwise fire on an object that no longer exists, so each of the four
    // handles is cancelled.
    CancelTimedEvent(mActivateEvent);
    CancelTimedEvent(mActiveEvent);
    CancelTimedEvent(mBarrierEvent);
    CancelTimedEvent(mRetractEvent);
}

bool ClientForceDome::Initialize() {
    const bool result = ClientMapObject::Initialize();
    // The flag keeps a second Initialize from registering again. The result returned is the base's
    // alone, whatever the registration answers.
    if (GameObjectManager* manager = mGameObject->GetManager();
        manager != nullptr && !mWatchingMap) {
        mWatchingMap = manager->AddCodeObserver(this, Game_MapLoaded);
        (void)manager->AddCodeObserver(this, Game_PlayerAvatarChanged);
    }
    return result;
}

void ClientForceDome::RefreshProperties() {
    ClientMapObject::RefreshProperties();
    // The record is fetched again, so that the cached pointer follows the refreshed properties
    // instead of the set read in the constructor.
    if (ClientGameObjectManager* manager = GetClientManager()) {
        mDomeProperties = manager->GetClientForceDomeProperties(mGameObject->GetClassName());
    }
}

ClientForceDomeGenerator* ClientForceDome::GetGenerator() const {
    return As<ClientForceDomeGenerator>(Of(mGenerator));
}

bool ClientForceDome::IsUp() const {
    return mBuilding != nullptr && mBuilding->IsForceDomeUp();
}

bool ClientForceDome::IsEventPending(int32_t type) const {
    switch (type) {
        case kEventActivate:
            return mActivateEvent != nullptr;
        case kEventActive:
            return mActiveEvent != nullptr;
        case kEventBarrier:
            return mBarrierEvent != nullptr;
        default:
            return false;
    }
}

// --- the building ----------------------------------------------------------------------------

void ClientForceDome::WatchBuilding(Building* building) {
    // Watching the same building again changes nothing, so the observers are never added twice.
    // Otherwise the old building is released before the new one is taken, and null means to watch
    // none.
    if (building == mBuilding) {
        return;
    }
    if (mBuilding != nullptr) {
        for (uint32_t code : FILE_LOCAL::kBuildingCodes) {
            mBuilding->RemoveObserver(this, code);
        }
    }
    mBuilding = building;
    if (mBuilding != nullptr) {
        for (uint32_t code : FILE_LOCAL::kBuildingCodes) {
            (void)mBuilding->AddObserver(this, code);
        }
    }
}

// Asks the building manager first and falls back to a plain object search within 300 units. When
// neither finds a building, the dome ends up watching none; without an object manager the current
// building is kept.
void ClientForceDome::FindBuilding() {
    GameObjectManager* manager = mGameObject->GetManager();
    if (manager == nullptr) {
        return;
    }
    const Vector3d& at = mGameObject->GetPosition();
    Building* found = nullptr;
    if (BuildingManager* buildings = manager->GetBuildingManager()) {
        found = buildings->FindNearestBuilding(at, GameObject::kNeutralEmpire, true, false);
    }
    if (found == nullptr) {
        GameObject* near =
            manager->FindNearestObject(at, ObjectClassId::Building, kBuildingSearchRadius);
        // The search goes by class id, so the kind is tested before the cast to Building.
        if (near != nullptr && near->IsKindOf(Building::kTypeId)) {
            found = static_cast<Building*>(near);
        }
    }
    WatchBuilding(found);
}

// Hostile is the default: the bit is cleared only when there is a player object and the building
// is neutral or of the player's empire. With no player or no building the dome counts as hostile.
// It must run again whenever the player, the building or its empire changes.
void ClientForceDome::UpdateHostility() {
    SessionFace* game = Session();
    const bool player = game != nullptr && game->GetPlayerObject() != nullptr;
    const bool friendly = player && mBuilding != nullptr &&
                          (mBuilding->GetEmpire() == GameObject::kNeutralEmpire ||
                           mBuilding->GetEmpire() == game->GetPlayerEmpire());
    mStateBits = friendly ? (mStateBits & ~kHostile) : (mStateBits | kHostile);
}

std::string ClientForceDome::KindName() const {
    if (mBuilding == nullptr || mDomeProperties == nullptr) {
        return {};
    }
    const ClientForceDomeProperties& record = *mDomeProperties;
    const StringRef names[] = {record.ampName, record.commName, record.cryoName, record.techName,
                               record.dspName};
    const int32_t type = mBuilding->GetBuildingType();
    // Types start at 1 and the array at 0, so type 2 reads names[1], the comm name. The range is
    // tested first, because the index would otherwise leave the array.
    if (type < 1 || type > 5 || !contentname::IsGiven(names[type - 1])) {
        return {};
    }
    return names[type - 1].c_str();
}

const char* ClientForceDome::FacilityKind(int32_t buildingType) {
    return buildingType >= 1 && buildingType <= 5 ? FILE_LOCAL::kKinds[buildingType - 1] : "";
}

// Joins the parts in a fixed order and leaves out those not given. With a prefix "dome_", a kind
// "amp", a suffix "_on" and an empire code "AB", the name is "dome_amp_on_ab". Without a property
// record the name is empty, which StartPhase tests before it makes a one-shot effect.
std::string ClientForceDome::EffectName(Phase phase) const {
    if (mDomeProperties == nullptr) {
        return {};
    }
    const ClientForceDomeProperties& record = *mDomeProperties;
    StringRef suffix = record.activeSuffix;
    if (phase == Phase::kActivate) {
        suffix = record.activateSuffix;
    } else if (phase == Phase::kDeactivate) {
        suffix = record.deactivateSuffix;
    }
    std::string name = contentname::IsGiven(record.effectPrefix) ? record.effectPrefix.c_str() : "";
    name += KindName();
    if (contentname::IsGiven(suffix)) {
        name += suffix.c_str();
    }
    const char* code = mBuilding != nullptr ? mBuilding->GetEmpireCode() : nullptr;
    if (code != nullptr && code[0] != '\0') {
        name += '_';
        for (const char* c = code; *c != '\0'; ++c) {
            // The cast to unsigned char matters because std::tolower is undefined for negative
            // values other than EOF, which a plain char can hold.
            name += static_cast<char>(std::tolower(static_cast<unsigned char>(*c)));
        }
    }
    return name;
}

// --- notices ---------------------------------------------------------------------------------

void ClientForceDome::Notify(GameObjectMessage* message) {
    if (message == nullptr) {
        return;
    }
    // These two notices concern the whole game rather than one object, so they are handled before
    // the subject is looked at.
    switch (message->mCode) {
        case Game_PlayerAvatarChanged:
            UpdateHostility();
            return;
        case Game_MapLoaded:
            OnMapObjectsLoaded();
            return;
        default:
            break;
    }
    if (message->mSubject == nullptr) {
        return;
    }
    // The generator is going, so the pointer is dropped. Sounds queued for it are then skipped,
    // and CreateGenerator could make another.
    if (message->mSubject == mGenerator && message->mCode == GameObject_Deleting) {
        mGenerator = nullptr;
        return;
    }
    if (message->mSubject != mBuilding) {
        return;
    }
    switch (message->mCode) {
        case GameObject_EmpireChanged:
            // The effect's name contains the empire code, so a raised dome restarts its active
            // effect at once under the new empire's name.
            UpdateDomeState(true);
            UpdateHostility();
            break;
        case Building_ForceDomeChanged:
            // A quiet change skips the timed phases and shows the final state directly.
            UpdateDomeState(static_cast<const BuildingForceDomeStateMessage*>(message)->mQuiet !=
                            0);
            break;
        case GameObject_Deleting:
            WatchBuilding(nullptr);
            break;
        default:
            break;
    }
}

void ClientForceDome::OnMapObjectsLoaded() {
    // The observation ends with the first load notice, so this setup runs once for each
    // registration. Clearing the flag also keeps the destructor from removing the observer a
    // second time.
    if (mWatchingMap) {
        if (GameObjectManager* manager = mGameObject->GetManager()) {
            manager->RemoveCodeObserver(this, Game_MapLoaded);
        }
        mWatchingMap = false;
    }
    FindBuilding();
    // The dome starts out lowered: rays pass through it and its mesh is not drawn. UpdateDomeState
    // later lifts the ray culling but leaves the drawing one, so what is seen of a raised dome
    // comes from its effects.
    if (!mSpherePack.IsNull()) {
        if (engine3d::Engine3d* engine = Engine()) {
            (void)engine->SetSpherePackRaytrace(mSpherePack, false);
            if (!mMeshSequences.empty()) {
                engine->CullMeshRaytracing(mMeshSequences.front(), true);
                engine->CullMeshRendering(mMeshSequences.front(), true);
            }
        }
    }
    if (mBuilding == nullptr) {
        return;
    }
    // The building must be found by now, since its type chooses the generator's offset.
    CreateGenerator();
    UpdateHostility();
    // A facility whose dome is already up shows it at once.
    if (mBuilding->IsForceDomeUp()) {
        UpdateDomeState(true);
    }
}

void ClientForceDome::CreateGenerator() {
    GameObjectManager* manager = mGameObject->GetManager();
    // One dome holds at most one generator, so a further call while it exists does nothing.
    if (manager == nullptr || mGenerator != nullptr) {
        return;
    }
    GameObject* generator = manager->CreateGameObject(InternName("force_dome_generator"), 0, 0);
    if (generator == nullptr) {
        return;
    }
    Vector3d offset;
    if (mDomeProperties != nullptr && mBuilding != nullptr) {
        const ClientForceDomeProperties& record = *mDomeProperties;
        const float* offsets[] = {record.ampGeneratorOffset, record.commGeneratorOffset,
                                  record.cryoGeneratorOffset, record.techGeneratorOffset,
                                  record.dspGeneratorOffset};
        const int32_t type = mBuilding->GetBuildingType();
        // Type 3 takes offsets[2], the cryo offset. Any other type than 1 to 5 keeps the default
        // offset.
        if (type >= 1 && type <= 5) {
            offset = Vector3d(offsets[type - 1][0], offsets[type - 1][1], offsets[type - 1][2]);
        }
    }
    const std::array<int32_t, 3>& angles = mGameObject->GetOrientation();
    Matrix rotation;
    rotation.SetRotation(angles.data());
    // The offset is given in the dome's own axes, so it is turned by the dome's orientation before
    // it is added to the position.
    generator->SetPosition(mGameObject->GetPosition() + rotation.RotateVector(offset));
    generator->SetOrientation(angles[0], angles[1], angles[2]);
    mGenerator = generator;
    (void)mGenerator->AddObserver(this, GameObject_Deleting);
    // SetUp comes last because the generator searches for its building from its own position and
    // places its barriers relative to it.
    if (ClientForceDomeGenerator* client = GetGenerator()) {
        client->SetUp();
    }
}

// --- raising and lowering ----------------------------------------------------------------

void ClientForceDome::UpdateDomeState(bool immediate) {
    engine3d::Engine3d* engine = Engine();
    if (mBuilding == nullptr || mSpherePack.IsNull() || engine == nullptr) {
        return;
    }
    const E3DHandle mesh = mMeshSequences.empty() ? E3DHandle() : mMeshSequences.front();
    if (IsUp()) {
        // A repeated raise, such as the one after an empire change, keeps the barrier it has.
        if (mBarrier == nullptr) {
            GameObjectManager* manager = mGameObject->GetManager();
            GameObject* object = manager != nullptr
                                     ? manager->CreateGameObject(InternName("barrier"), 0, 0)
                                     : nullptr;
            if (object != nullptr) {
                const std::array<int32_t, 3>& angles = mGameObject->GetOrientation();
                object->SetPosition(mGameObject->GetPosition());
                object->SetOrientation(angles[0], angles[1], angles[2]);
                mBarrier = As<ClientBarrier>(Of(object));
                if (mBarrier != nullptr) {
                    // Type 4 gives "force_dome_tech". The dome passes itself as the source of
                    // triangles, so the barrier gets its shape from GetTriangles, and both objects
                    // must share one pose.
                    const std::string model =
                        "force_dome_" + std::string(FacilityKind(mBuilding->GetBuildingType()));
                    mBarrier->SetUpBarrier(InternName(model.c_str()), -1.0f, this);
                    CancelTimedEvent(mBarrierEvent);
                    mBarrierEvent = ScheduleTimedEvent(kEventBarrier, kBarrierDelay, 0, 0, 0);
                } else {
                    // The object turned out to have no ClientBarrier, so it is destroyed here
                    // instead of staying in the world unowned.
                    manager->DestroyGameObject(object, true);
                }
            }
        }
        (void)engine->SetSpherePackRaytrace(mSpherePack, true);
        (void)engine->SetSpherePackPortalState(mSpherePack, false);
        if (!mesh.IsNull()) {
            engine->CullMeshRaytracing(mesh, false);
        }
        if (immediate) {
            StartPhase(Phase::kActive);
        } else {
            // Cancelling first leaves at most one activate event pending when raise notices follow
            // each other quickly.
            CancelTimedEvent(mActivateEvent);
            mActivateEvent = ScheduleTimedEvent(kEventActivate, kPhaseDelay, 0, 0, 0);
            if (mDomeProperties != nullptr) {
                QueueGeneratorSound(mDomeProperties->GetExtendSound());
            }
        }
        return;
    }
    if (immediate) {
        mEffect.Terminate();
    } else {
        // Only the active phase starts mEffect, so a dome lowered before that phase plays no
        // deactivate effect. The test has to come before StartPhase, which ends the held effect.
        if (mEffect.IsRunning()) {
            StartPhase(Phase::kDeactivate);
        }
        if (mGenerator != nullptr) {
            // The deactivate sound is queued now and the retract sound follows 2000 ms later, when
            // the event fires. Both are heard at the generator, so without one neither is set up.
            CancelTimedEvent(mRetractEvent);
            mRetractEvent = ScheduleTimedEvent(kEventRetract, kPhaseDelay, 0, 0, 0);
            if (mDomeProperties != nullptr) {
                QueueGeneratorSound(mDomeProperties->GetDeactivateSound());
            }
        }
    }
    // A lowered dome stops its pending phases, so it cannot rise again on
    // a late event.
    CancelTimedEvent(mActivateEvent);
    CancelTimedEvent(mActiveEvent);
    UnregisterClockObserver();
    StopHum();
    (void)engine->SetSpherePackRaytrace(mSpherePack, false);
    RemoveBarrier();
    if (!mesh.IsNull()) {
        engine->CullMeshRaytracing(mesh, true);
    }
}

void ClientForceDome::RemoveBarrier() {
    if (mBarrier == nullptr) {
        return;
    }
    if (GameObjectManager* manager = mGameObject->GetManager()) {
        // The game object is read through mBarrier, so the pointer is cleared only after the
        // destroy call.
        manager->DestroyGameObject(mBarrier->GetGameObject(), true);
    }
    mBarrier = nullptr;
    // The bit belongs to the barrier just removed; the next one has to start without it.
    mStateBits &= ~kShellHandedOut;
}

// Ends the held effect and starts the one for the phase. Activate and deactivate effects are
// created and let go, while the active effect stays in mEffect until a later phase or a lowering
// ends it. The name is built anew each time, so it reflects the building's current type and
// empire.
void ClientForceDome::StartPhase(Phase phase) {
    engine3d::Engine3d* engine = Engine();
    mEffect.Terminate();
    mLastEffectName = EffectName(phase);
    const StringRef name = InternName(mLastEffectName.c_str());
    const std::array<int32_t, 3>& angles = mGameObject->GetOrientation();
    const Vector3d& at = mGameObject->GetPosition();
    switch (phase) {
        case Phase::kActivate:
        case Phase::kDeactivate:
            // One-shot effects the dome does not hold.
            if (engine != nullptr && contentname::IsGiven(name)) {
                (void)engine->CreateEffect(name, &at, angles.data(), E3DHandle(), 0, 1);
            }
            if (phase == Phase::kActivate) {
                CancelTimedEvent(mActiveEvent);
                // The activate phase leads on to the active one by itself. Deactivate schedules
                // nothing, as it is the last phase.
                mActiveEvent = ScheduleTimedEvent(kEventActive, kPhaseDelay, 0, 0, 0);
                if (mDomeProperties != nullptr) {
                    QueueGeneratorSound(mDomeProperties->GetActivateSound());
                }
            }
            break;
        case Phase::kActive: {
            (void)mEffect.Start(name, at, angles, 2);
            StopHum();
            ClientGameObjectManager* manager = GetClientManager();
            SoundSystem* sound = manager != nullptr ? manager->GetServices().sound : nullptr;
            if (mDomeProperties == nullptr || sound == nullptr) {
                break;
            }
            const SoundEntry& hum = mDomeProperties->GetAmbientHumSound();
            if (!contentname::IsSet(hum.name)) {
                break;
            }
            // The emitter is made anew after StopHum, so two hums never overlap. It is kept only
            // if it accepts the sound; otherwise mHum stays null and PlaceHum returns at once.
            mHum = std::make_unique<SoundEmitter>(*sound);
            if (mHum->Set(hum, true, 0)) {
                RegisterClockObserver();
            } else {
                mHum.reset();
            }
            break;
        }
    }
}

void ClientForceDome::QueueGeneratorSound(const SoundEntry& entry) {
    DeferredCommandQueue* queue = Queue();
    // A missing generator, queue or sound name makes this a silent no-op, so callers need to test
    // only the property record they read the entry from.
    if (mGenerator == nullptr || queue == nullptr || !contentname::IsSet(entry.name)) {
        return;
    }
    Vector3d at = mGenerator->GetPosition();
    at.z += mDomeProperties != nullptr ? mDomeProperties->soundZOffset : 0.0f;
    (void)queue->QueueSound(
        SoundRequest(entry.name, 1, at, entry.second, entry.first, kSoundFlags));
}

bool ClientForceDome::OnTimedEvent(uint32_t now, TimedEvent* event) {
    switch (event->type) {
        case kEventActivate:
            // The handle is cleared before the phase starts, because the event has fired and a
            // later cancel must not act on it.
            mActivateEvent = nullptr;
            StartPhase(Phase::kActivate);
            return true;
        case kEventActive:
            mActiveEvent = nullptr;
            StartPhase(Phase::kActive);
            return true;
        case kEventBarrier:
            // Nothing else happens here: the event only marks, through IsEventPending, the 250 ms
            // after the barrier is made.
            mBarrierEvent = nullptr;
            return true;
        case kEventRetract:
            mRetractEvent = nullptr;
            if (mDomeProperties != nullptr) {
                QueueGeneratorSound(mDomeProperties->GetRetractSound());
            }
            return true;
        default:
            return ClientMapObject::OnTimedEvent(now, event);
    }
}

// --- the hum and rays ---------------------------------------------------------------------

void ClientForceDome::StopHum() {
    if (mHum != nullptr) {
        mHum->Stop();
        mHum.reset();
    }
}

void ClientForceDome::UpdateStatusSounds(float elapsed, const Vector3d& listener) {
    ClientMapObject::UpdateStatusSounds(elapsed, listener);
    PlaceHum(listener);
}

void ClientForceDome::PlaceHum(const Vector3d& listener) {
    if (mHum == nullptr || mBuilding == nullptr || mDomeProperties == nullptr) {
        return;
    }
    const Vector3d toBuilding = mBuilding->GetPosition() - listener;
    const float squared = SquaredLength(toBuilding);
    GameObjectManager* manager = mGameObject->GetManager();
    MyThunk* world = manager != nullptr ? manager->GetEngine() : nullptr;
    // Squared distances are compared to avoid a root: 100 units gives 10000 and is inside the
    // ring, 20 units gives 400 and is too near. The lower bound also keeps the division below away
    // from zero, and the negated form rejects a NaN distance.
    if (!(squared > kHumNearSquared && squared < kHumFarSquared) || world == nullptr) {
        mHum->Stop();
        return;
    }
    const Vector3d direction = toBuilding * (1.0f / std::sqrt(squared));
    const float range = mDomeProperties->GetAmbientHumSound().second;
    RayTraceHit hit;
    // The first ray runs toward the building and can meet the dome in front of a listener outside.
    // If it misses, the second runs the opposite way, where a listener inside has the near wall at
    // their back.
    bool found =
        world->RayTrace(listener, listener + direction * range, 0, kRayFlags, nullptr, hit);
    if (!found) {
        // The hit record is reset so that nothing from the failed trace carries into the second.
        hit = RayTraceHit();
        found = world->RayTrace(listener, listener - direction * range, 0, kRayFlags, nullptr, hit);
    }
    if (found) {
        mHum->Update(hit.hitPosition);
    } else {
        // Without a surface to place it on the hum falls silent, but the emitter is kept, so a
        // later call can place it again.
        mHum->Stop();
    }
}

bool ClientForceDome::RayHitsTowardBuilding(const Vector3d& point, float length) const {
    GameObjectManager* manager = mGameObject->GetManager();
    MyThunk* world = manager != nullptr ? manager->GetEngine() : nullptr;
    if (mBuilding == nullptr || world == nullptr) {
        return false;
    }
    Vector3d direction = mBuilding->GetPosition() - point;
    const float distance = direction.Length();
    // A point exactly at the building's position has no direction, and dividing by its zero
    // distance is avoided.
    if (distance <= 0.0f) {
        return false;
    }
    direction = direction * (1.0f / distance);
    RayTraceHit hit;
    // The ray is as long as the caller asks, not as long as the way to the building. With length
    // 10 and the building 50 away, only the first 10 units are tested.
    return world->RayTrace(point, point + direction * length, 0, kRayFlags, nullptr, hit);
}
