/*
 * Runs the client side of a shield generator: the shield sphere, its effect keys, the ray test
 * against the dome, the solid barrier and the equipment list. Server attributes go into the shared
 * ShieldGenerator, and messages reaching Notify bring the visible state into line. The sphere
 * follows shieldState, while the barrier follows shield health and the charge flags, so one can
 * stand without the other. The first Update raises the shield and lifts soldiers clear before the
 * fixed physics models appear. A hit hides the sphere for a time that depends on the damage, and a
 * timed event brings it back.
 */
#include "knclient/objects/terminals/ClientShieldGenerator.h"

#include <array>
#include <cmath>
#include <vector>

#include "game_engine/Engine3d.h"
#include "game_engine/Engine3dAliases.h"
#include "game_engine/world/RayTraceTask.h"
#include "game_engine/world/SpherePack.h"
#include "knclient/engine/DeferredCommandQueue.h"
#include "knclient/objects/buildings/ClientBarrier.h"
#include "knclient/objects/vehicles/ClientVehicle.h"
#include "knclient/physics/PhysicsFactory.h"
#include "knclient/properties/ClientTerminalProperties.h"
#include "knclient/sound/SoundRequest.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/buildings/generators/ShieldGenerator.h"
#include "knobjects/shared/registry/GameObjectManager.h"
#include "knobjects/shared/registry/GameObjectMessage.h"
#include "knobjects/shared/registry/ObjectClassId.h"
#include "knobjects/shared/vehicles/Vehicle.h"
#include "knobjects/shared/vehicles/VehicleProperties.h"

namespace {
namespace FILE_LOCAL {

// Attribute ids the server sets.
constexpr uint32_t kIgnoredAttribute = 108;
constexpr uint32_t kShieldHealthAttribute = 109;
constexpr uint32_t kAmmoChargeAttribute = 110;
constexpr uint32_t kRadarChargeAttribute = 111;
// A hit below one hit point counts as the smallest hit.
constexpr float kSmallestHit = 1.0f;
constexpr uint32_t kUpgradedPlayFlags = 65;
// The vehicle search reaches this far past the shield; type mask 2 finds
// vehicles.
constexpr float kPushReach = 1.0f;
constexpr uint32_t kVehicleSearchMask = 2;
// Added to a vehicle's own deconstruction time when its physics is suspended, so the suspension
// outlasts that time by a second.
constexpr float kSuspendExtraSeconds = 1.0f;

// The generator's effect keys.
constexpr float kCloakFadeIn = 1.5f;
// Type mask 1 finds soldiers; class 7 is the soldier's.
constexpr uint32_t kAvatarSearchMask = 1;
constexpr uint32_t kAvatarClass = 7;

// Gives null when the object is not a ShieldGenerator, which is why callers test the result before
// they use it.
ShieldGenerator* Shared(GameObject* object) {
    return As<ShieldGenerator>(object);
}

// This and the next two names are interned on first use and then reused, so looking up an effect
// key costs nothing more per call.
StringRef KeyDefault() {
    static const StringRef key = InternName("default");
    return key;
}
StringRef KeyCloak() {
    static const StringRef key = InternName("cloak");
    return key;
}
StringRef KeyHit() {
    static const StringRef key = InternName("hit");
    return key;
}

// Wider than IsDestroyed alone: an object that is not intact counts too. The shield, the dome and
// the ambient sound use this wider test.
bool Destroyed(const GameObject& object) {
    return object.IsDestroyed() || !object.IsIntact();
}

}  // namespace FILE_LOCAL
}  // namespace

// The cast leaves shieldProperties null when the properties are of another type; OnHit then shows
// no hit effect, since it has no timing values to work with.
ClientShieldGenerator::ClientShieldGenerator(GameObject* object,
                                             ClientGameObjectProperties* properties)
    : ClientTerminal(object, properties),
      shieldProperties(dynamic_cast<ClientShieldGeneratorProperties*>(properties)) {}

ClientShieldGenerator::~ClientShieldGenerator() {
    (void)CancelTimedEvent(shieldDown);
    // Named with its class because a virtual call in a destructor does not reach further derived
    // classes; the fixed models have to be released while this part still exists.
    ClientShieldGenerator::DestroyPhysics();
    DeleteShieldBarrier();
    // Also takes the ray test off the sphere pack, which outlives this part.
    if ((shieldState & kShieldActive) != 0) {
        // By now the barrier and the models are gone. This call removes the engine's shield sphere
        // and clears the callback that points at this object.
        SetShieldActive(false);
    }
}

// Maps damage to seconds on a straight line through (minHitPoints, minTime) and (maxHitPoints,
// maxTime). With times 1 and 5 and hit points 10 and 110, damage 60 gives 1 - (-50 * -4) / -100 =
// 3 seconds. Damage 0.5 is taken as 10 and gives 1 second; damage 200 is cut to 110 and gives 5.
float ClientShieldGenerator::ShieldDownSeconds(float minTime, float maxTime, float minHitPoints,
                                               float maxHitPoints, float damage) {
    float d = damage;
    if (d < FILE_LOCAL::kSmallestHit) {
        d = minHitPoints;
    } else if (d > maxHitPoints) {
        d = maxHitPoints;
    }
    // Equal limits would make the division below divide by zero, so they act as a threshold. With
    // both at 50, damage 30 gives minTime, and damage 80 is cut to 50 and gives maxTime.
    if (minHitPoints == maxHitPoints) {
        return d < minHitPoints ? minTime : maxTime;
    }
    return minTime - (minHitPoints - d) * (minTime - maxTime) / (minHitPoints - maxHitPoints);
}

bool ClientShieldGenerator::Initialize() {
    const bool result = ClientTerminal::Initialize();
    // The effect packages are set up whatever the base class returned; its result is passed on
    // unchanged.
    InitializeEffectPackages();
    return result;
}

bool ClientShieldGenerator::GetNameTagOffset(Vector3d& offset) const {
    offset = Vector3d(0.0f, 0.0f, 3.1f);
    return true;
}

bool ClientShieldGenerator::IsNameVisible() const {
    return !mGameObject->IsDestroyed() && ClientTerminal::IsNameVisible();
}

void ClientShieldGenerator::CreatePhysics() {
    // While kFirstUpdate is set no models are made. Update clears the bit and lifts soldiers out
    // first, so the solid models do not appear around someone standing there.
    if (!mGameObject->IsIntact() || (shieldState & kFirstUpdate) != 0) {
        return;
    }
    // A destroyed generator uses the ordinary terminal physics; the fixed models are for the
    // standing one.
    if (mGameObject->IsDestroyed()) {
        ClientTerminal::CreatePhysics();
        return;
    }
    PhysicsFactory* physics = Physics();
    // Update may call this every frame, so a filled list means the work is done. Without this test
    // each call would add another set of models.
    if (physics == nullptr || !fixedModels.empty()) {
        return;
    }
    (void)physics->CreateFixedPhysics(GetPhysicsModelName(), mGameObject->GetPosition(),
                                      mGameObject->GetOrientation().data(), this, fixedModels);
}

// Each record leaves the list before it is released, so the list never holds a released one. The
// list is emptied even without a physics factory, which lets CreatePhysics build again later.
void ClientShieldGenerator::DestroyPhysics() {
    PhysicsFactory* physics = Physics();
    while (!fixedModels.empty()) {
        StaticModelRecord* record = fixedModels.back();
        fixedModels.pop_back();
        if (physics != nullptr) {
            physics->ReleaseFixedModel(record, true);
        }
    }
    ClientTerminal::DestroyPhysics();
}

void ClientShieldGenerator::OnDestroyedWithModel() {
    ClientTerminal::OnDestroyedWithModel();
    // The order matters: the effects belong to the old mesh, so they go first, then the mesh
    // sequence is set up again, and then new effects are made for it. The explosion can only be
    // played after that.
    DestroyEffectPackages();
    (void)InitializeMeshSequence();
    InitializeEffectPackages();
    if (!GetEffectPackage(0).IsNull()) {
        static const StringRef kExplosion = InternName("explosion");
        (void)PlayEffectKey(kExplosion);
    }
    // Takes away the models of the standing generator, so that a later CreatePhysics is free to
    // choose the form for the destroyed one.
    DestroyPhysics();
}

// A known id is reported as handled even when there is no shared generator to store it. Other ids
// go straight to ClientGameObject, past ClientTerminal.
bool ClientShieldGenerator::SetAttribute(uint32_t id, int32_t value) {
    ShieldGenerator* shared = FILE_LOCAL::Shared(mGameObject);
    // The conversion wraps negative numbers: -1 becomes 4294967295.
    const auto unsignedValue = static_cast<uint32_t>(value);
    switch (id) {
        case FILE_LOCAL::kIgnoredAttribute:
            return true;
        case FILE_LOCAL::kShieldHealthAttribute:
            if (shared != nullptr) {
                shared->SetShieldHealth(unsignedValue);
            }
            return true;
        case FILE_LOCAL::kAmmoChargeAttribute:
            if (shared != nullptr) {
                shared->SetAmmoCharge(unsignedValue);
            }
            return true;
        case FILE_LOCAL::kRadarChargeAttribute:
            if (shared != nullptr) {
                shared->SetRadarCharge(unsignedValue);
            }
            return true;
        default:
            return ClientGameObject::SetAttribute(id, value);
    }
}

// Switches the sphere, the ray test and the effect keys together. A request to switch on a
// destroyed generator falls through to the part that switches off, so callers need not check for
// that.
void ClientShieldGenerator::SetShieldActive(bool on) {
    engine3d::Engine3d* engine = Engine();
    // The guid names this shield in the engine. Adding, enabling and removing must all use the
    // same key, here as well as in OnHit and OnTimedEvent.
    const uint32_t key = mGameObject->GetGuid();
    const ShieldGenerator* shared = FILE_LOCAL::Shared(mGameObject);
    const bool destroyed = FILE_LOCAL::Destroyed(*mGameObject);
    const Vector3d& centre = mGameObject->GetPosition();
    const E3DHandle pack = GetSpherePack();
    if (on && !destroyed) {
        if ((shieldState & kShieldActive) != 0) {
            return;
        }
        shieldState |= kShieldActive;
        const float radius = shared != nullptr ? shared->GetShieldRadius() : 0.0f;
        // More shields than the engine lists leave this one without its
        // sphere; the ray test and the barrier still work.
        if (engine != nullptr) {
            (void)engine->AddShieldSphere(centre, radius, key, 1);
        }
        // The sphere pack grows to the shield radius, because a ray that meets the dome may pass
        // far outside the generator's own sphere. The callback then sends such rays to RayTrace.
        if (engine != nullptr && !pack.IsNull()) {
            (void)engine->SetSpherePackPosRadius(pack, centre, radius);
            (void)engine->SetSpherePackRaytraceCallback(pack, this);
            (void)FadeOutEffectKey(FILE_LOCAL::KeyDefault(), 0.0f);
            (void)engine3d::aliases::SetShieldSphereEnabled(*engine, key, true);
            (void)FadeOutEffectKey(FILE_LOCAL::KeyCloak(), 0.0f);
        }
        return;
    }
    // Switching off twice is skipped for a standing generator. For a destroyed one the clean-up
    // runs even with the bit clear, so its sphere and callback are taken away in any case.
    if ((shieldState & kShieldActive) == 0 && !destroyed) {
        return;
    }
    shieldState &= ~kShieldActive;
    if (engine != nullptr) {
        (void)engine->RemoveShieldSphere(key);
    }
    // Undoes the changes to the pack: it shrinks back to the object's own radius and loses the
    // callback.
    if (engine != nullptr && !pack.IsNull()) {
        (void)engine->SetSpherePackPosRadius(pack, centre, mGameObject->GetRadius());
        (void)engine->SetSpherePackRaytraceCallback(pack, nullptr);
        (void)FadeInEffectKey(FILE_LOCAL::KeyDefault(), 0.0f);
        (void)FadeInEffectKey(FILE_LOCAL::KeyCloak(), FILE_LOCAL::kCloakFadeIn);
    }
}

// Intersects the ray with the shield sphere. With the centre at the origin, radius 10, a start at
// (-30, 0, 0) and direction (1, 0, 0), a is 1, b is -30, c is 800 and the discriminant is 100. So
// t is 20, the hit is (-10, 0, 0), and it counts if length is at least 20.
bool ClientShieldGenerator::RayTrace(engine3d::RayTraceTask& request, const Vector3d& start,
                                     const Vector3d& direction, float length, uint32_t /*valueA*/,
                                     uint32_t /*valueB*/, bool& bareSphere) {
    bareSphere = true;
    const ShieldGenerator* shared = FILE_LOCAL::Shared(mGameObject);
    // The dome stops a ray only if the trace asks for shields and the shield is fully charged. In
    // the other cases bareSphere stays true and nothing is recorded.
    if (GetMeshSequenceCount() == 0 || (request.traceFlags & kShieldRayFlag) == 0 ||
        shared == nullptr || (shared->GetChargeFlags() & ShieldGenerator::kShieldFullBit) == 0) {
        return false;
    }
    const float radius = shared->GetShieldRadius();
    const Vector3d& centre = mGameObject->GetPosition();
    const Vector3d fromCentre = start - centre;
    const bool inside = radius > fromCentre.Length();
    bareSphere = inside;
    // The first point where start + t * direction meets the sphere.
    const float a = direction.Dot(direction);
    // A zero direction would lead to a division by zero. Written as a negation, the test also
    // turns away a direction that is not a number.
    if (!(a > 0.0f)) {
        return false;
    }
    // b is half the usual linear term, so the formulas below need neither the 4 nor the 2 of the
    // textbook form.
    const float b = fromCentre.Dot(direction);
    const float c = fromCentre.Dot(fromCentre) - radius * radius;
    const float discriminant = b * b - a * c;
    if (discriminant < 0.0f) {
        return false;
    }
    // The smaller root is the point where the ray enters. From inside it lies behind the start:
    // starting at (-5, 0, 0) in the example above, t is -5, and the next test drops it. Rays from
    // within therefore leave the dome freely.
    const float t = (-b - std::sqrt(discriminant)) / a;
    const Vector3d hit = start + direction * t;
    const Vector3d along = hit - start;
    const float distanceSquared = along.Dot(along);
    // Distances are compared as squares, which saves a root, and they are measured from the hit
    // itself, so direction need not have unit length.
    if (along.Dot(direction) < 0.0f || distanceSquared > length * length) {
        return false;
    }
    request.RecordHit(hit, distanceSquared);
    return true;
}

bool ClientShieldGenerator::IsDomeUp() const {
    // Nothing ever blocks the dome: it stands whenever the shield is up.
    return (shieldState & kShieldActive) != 0 && !FILE_LOCAL::Destroyed(*mGameObject);
}

// A destroyed generator gives the empty name in place of the terminal's ambient sound.
StringRef ClientShieldGenerator::GetAmbientSound() const {
    if (FILE_LOCAL::Destroyed(*mGameObject)) {
        return StringRef::EmptyName();
    }
    return ClientTerminal::GetAmbientSound();
}

void ClientShieldGenerator::Notify(GameObjectMessage* message) {
    // The terminal's own notices are not the generator's.
    ClientGameObject::Notify(message);
    if (message == nullptr || message->mSubject != mGameObject) {
        return;
    }
    const ShieldGenerator* shared = FILE_LOCAL::Shared(mGameObject);
    switch (message->mCode) {
        // Both messages take down the sphere and the barrier. Each call copes with being repeated,
        // so it does no harm if both messages come for one event.
        case GameObject_DeconstructChanged:
        case GameObject_Destroyed:
            SetShieldActive(false);
            DeleteShieldBarrier();
            return;
        case GameObject_Flag21Changed:
            // Not while the deploy's build-up effect still runs.
            if (!TestFlag(ClientObjectFlags::kBuildingUp)) {
                SetShieldActive(true);
            }
            return;
        case GameObject_HealthChanged:
            // The cast relies on the message code: a health change arrives as this message type,
            // which carries the old health. OnHit works out the damage from it.
            OnHit(static_cast<GameObjectHealthChangedMessage*>(message)->mPreviousHealth);
            OnShieldHealthChanged();
            return;
        case ShieldGenerator_ShieldHealthChanged:
            OnShieldHealthChanged();
            return;
        case ShieldGenerator_AmmoChargeChanged:
            if (shared != nullptr) {
                OnChargeChanged(shared->GetAmmoCharge(), shared->GetMaxAmmoCharge(), kAmmoFull);
            }
            return;
        case ShieldGenerator_RadarChargeChanged:
            if (shared != nullptr) {
                OnChargeChanged(shared->GetRadarCharge(), shared->GetMaxRadarCharge(), kRadarFull);
            }
            return;
        default:
            return;
    }
}

// Acts on falling health only; a repair changes nothing here. It fades out the hit key, hides the
// sphere and fades in the cloak key, and OnTimedEvent reverses all three when the wait is over.
void ClientShieldGenerator::OnHit(float previousHealth) {
    const float health = mGameObject->GetHealth();
    if (health >= previousHealth || shieldProperties == nullptr) {
        return;
    }
    (void)FadeOutEffectKey(FILE_LOCAL::KeyHit(), 0.0f);
    if (engine3d::Engine3d* engine = Engine()) {
        (void)engine3d::aliases::SetShieldSphereEnabled(*engine, mGameObject->GetGuid(), false);
    }
    (void)FadeInEffectKey(FILE_LOCAL::KeyCloak(), FILE_LOCAL::kCloakFadeIn);
    const ClientShieldGeneratorProperties& p = *shieldProperties;
    const float seconds = ShieldDownSeconds(
        p.forceFieldDamageMinTime, p.forceFieldDamageMaxTime, p.forceFieldDamageMinHitPoints,
        p.forceFieldDamageMaxHitPoints, previousHealth - health);
    // A second hit restarts the wait.
    (void)CancelTimedEvent(shieldDown);
    // Seconds become whole milliseconds with the fraction cut off, so 2.5 seconds gives 2500.
    shieldDown =
        ScheduleTimedEvent(kShieldDownEvent, static_cast<uint32_t>(seconds * 1000.0f), 0, 0, 0);
}

// The bit remembers that full charge was announced and is cleared only at zero. With a maximum of
// 100, the charges 100, 60, 100 play the sound once; after a 0, the next 100 plays it again.
void ClientShieldGenerator::OnChargeChanged(uint32_t charge, uint32_t maximum, uint32_t bit) {
    if ((shieldState & bit) == 0 && charge == maximum) {
        shieldState |= bit;
        PlayUpgraded();
    } else if (charge == 0) {
        shieldState &= ~bit;
    }
}

// The sound goes through the deferred command queue with the generator's position. A type without
// an "upgraded" entry stays silent.
void ClientShieldGenerator::PlayUpgraded() {
    static const StringRef kUpgraded = InternName("upgraded");
    const SoundEntry& entry = GetSoundEntry(kUpgraded);
    DeferredCommandQueue* queue = Queue();
    if (queue == nullptr || entry.name.IsNull() || entry.name.IsEmpty()) {
        return;
    }
    (void)queue->QueueSound(SoundRequest(entry.name, 1, mGameObject->GetPosition(), entry.second,
                                         entry.first, FILE_LOCAL::kUpgradedPlayFlags));
}

bool ClientShieldGenerator::OnTimedEvent(uint32_t now, TimedEvent* event) {
    if (event != nullptr && event->type == kShieldDownEvent) {
        if (engine3d::Engine3d* engine = Engine()) {
            (void)engine3d::aliases::SetShieldSphereEnabled(*engine, mGameObject->GetGuid(), true);
        }
        (void)FadeOutEffectKey(FILE_LOCAL::KeyCloak(), 0.0f);
        (void)FadeInEffectKey(FILE_LOCAL::KeyHit(), 0.0f);
        // The event has fired, so the pointer is dropped; a later hit or the destructor must not
        // try to cancel it.
        shieldDown = nullptr;
        return true;
    }
    return ClientTerminal::OnTimedEvent(now, event);
}

bool ClientShieldGenerator::Update(float dt) {
    // Runs once, since the bit is cleared at the start. A generator still building up does not
    // raise its shield here; the flag 21 message does that once the build-up is over.
    if ((shieldState & kFirstUpdate) != 0) {
        shieldState &= ~kFirstUpdate;
        if (!TestFlag(ClientObjectFlags::kBuildingUp)) {
            SetShieldActive(true);
        }
        LiftAvatarsOut();
    }
    // Repeated each frame; with its fixed models in place it does nothing.
    if (GetPhysics() == nullptr) {
        CreatePhysics();
    }
    const ShieldGenerator* shared = FILE_LOCAL::Shared(mGameObject);
    // This covers a generator that is already fully charged when it appears. CreateShieldBarrier
    // returns at once if a barrier stands, so calling it each frame makes no second one.
    if (shared != nullptr && (shared->GetChargeFlags() & ShieldGenerator::kShieldFullBit) != 0) {
        CreateShieldBarrier();
    }
    return ClientTerminal::Update(dt);
}

void ClientShieldGenerator::LiftAvatarsOut() {
    engine3d::Engine3d* engine = Engine();
    if (engine == nullptr) {
        return;
    }
    const Vector3d& centre = mGameObject->GetPosition();
    int32_t count = 0;
    const engine3d::SpherePackInfo* found = engine->FindSpherePacksInRadius(
        centre, kLiftReach, FILE_LOCAL::kAvatarSearchMask, count, false);
    // Moving a soldier may search again and reuse the engine's buffer.
    std::vector<GameObject*> standing;
    // Finding nothing may leave the array null, so the pointer is tested along with the count.
    for (int32_t i = 0; found != nullptr && i < count; ++i) {
        auto* client = static_cast<ClientGameObject*>(found[i].userObject);
        GameObject* object = client != nullptr ? client->GetGameObject() : nullptr;
        if (object != nullptr && object->IsKindOf(FILE_LOCAL::kAvatarClass)) {
            standing.push_back(object);
        }
    }
    for (GameObject* object : standing) {
        const Vector3d& at = object->GetPosition();
        // The height is measured from the generator, not from the soldier, so everyone found ends
        // up on the same level and keeps x and y.
        object->SetPosition(Vector3d(at.x, at.y, centre.z + kLiftHeight));
    }
}

// The barrier goes up at full health and comes down at zero, with no change in between. With a
// maximum of 1000, it stands through 1000 and 400, falls at 0, stays down at 600 and returns at
// 1000.
void ClientShieldGenerator::OnShieldHealthChanged() {
    const ShieldGenerator* shared = FILE_LOCAL::Shared(mGameObject);
    if (shared == nullptr) {
        return;
    }
    if (barrier != nullptr) {
        if (shared->GetShieldHealth() == 0) {
            DeleteShieldBarrier();
        }
        return;
    }
    if (shared->GetShieldHealth() == shared->GetShieldMaxHealth()) {
        // Enemy vehicles are dealt with before the barrier exists, so that it does not close
        // around vehicles whose physics is still running.
        PushEnemyVehiclesOut();
        CreateShieldBarrier();
        PlayUpgraded();
    }
}

void ClientShieldGenerator::CreateShieldBarrier() {
    const ShieldGenerator* shared = FILE_LOCAL::Shared(mGameObject);
    GameObjectManager* manager = mGameObject->GetManager();
    // An existing barrier ends the call, so there is at most one per generator and callers can ask
    // freely. A generator that is destroyed or not intact gets none.
    if (barrier != nullptr || shared == nullptr || mGameObject->IsDestroyed() ||
        !mGameObject->IsIntact() || manager == nullptr) {
        return;
    }
    static const StringRef kBarrierType = InternName("barrier");
    GameObject* object = manager->CreateGameObject(kBarrierType, 0, 0);
    if (object == nullptr) {
        return;
    }
    const std::array<int32_t, 3>& angles = mGameObject->GetOrientation();
    // The barrier is placed and turned before SetUpBarrier gives it its model and radius.
    object->SetPosition(mGameObject->GetPosition());
    object->SetOrientation(angles[0], angles[1], angles[2]);
    barrier = As<ClientBarrier>(Of(object));
    if (barrier == nullptr) {
        // Not a barrier after all: it must not stay in the world unowned.
        manager->DestroyGameObject(object, true);
        return;
    }
    static const StringRef kModel = InternName(kBarrierModel);
    barrier->SetUpBarrier(kModel, shared->GetShieldRadius(), nullptr);
}

// Clears the pointer even when there is no manager left to destroy the object, so later calls see
// no barrier and a second delete does nothing.
void ClientShieldGenerator::DeleteShieldBarrier() {
    if (barrier == nullptr) {
        return;
    }
    if (GameObjectManager* manager = mGameObject->GetManager()) {
        manager->DestroyGameObject(barrier->GetGameObject(), true);
    }
    barrier = nullptr;
}

void ClientShieldGenerator::PushEnemyVehiclesOut() {
    const ShieldGenerator* shared = FILE_LOCAL::Shared(mGameObject);
    engine3d::Engine3d* engine = Engine();
    if (shared == nullptr || engine == nullptr) {
        return;
    }
    const float radius = shared->GetShieldRadius();
    const Vector3d& centre = mGameObject->GetPosition();
    int32_t count = 0;
    const engine3d::SpherePackInfo* found = engine->FindSpherePacksInRadius(
        centre, radius + FILE_LOCAL::kPushReach, FILE_LOCAL::kVehicleSearchMask, count, false);
    // The engine's result buffer is reused by the next search: take the
    // vehicles out first.
    std::vector<ClientVehicle*> caught;
    for (int32_t i = 0; found != nullptr && i < count; ++i) {
        auto* client = static_cast<ClientGameObject*>(found[i].userObject);
        auto* vehicle = As<ClientVehicle>(client);
        const auto* object =
            vehicle != nullptr ? As<const Vehicle>(vehicle->GetGameObject()) : nullptr;
        // Skips whatever is not a vehicle, and vehicles of the generator's own empire.
        if (object == nullptr || object->GetEmpire() == mGameObject->GetEmpire()) {
            continue;
        }
        bool unpushed = false;
        for (const int32_t kind : kUnpushedKinds) {
            unpushed = unpushed || object->GetVehicleType() == kind;
        }
        // This is the distance to the vehicle's near edge. With a shield radius of 20 and a
        // vehicle radius of 4, a vehicle at distance 23 reaches 19 and is caught, while one at 25
        // reaches 21 and is left alone.
        const float reach = (object->GetPosition() - centre).Length() - object->GetRadius();
        if (!unpushed && reach < radius) {
            caught.push_back(vehicle);
        }
    }
    for (ClientVehicle* vehicle : caught) {
        // The plain cast holds because the list takes only vehicles whose object passed the
        // checked cast above.
        const auto* object = static_cast<const Vehicle*>(vehicle->GetGameObject());
        const VehicleProperties* record = object->GetVehicleProperties();
        // The record's time is in milliseconds: 5000 gives 5 + 1 = 6 seconds. Without a record
        // only the extra second remains.
        const float seconds =
            (record != nullptr ? static_cast<float>(record->deconstructionTime) / 1000.0f : 0.0f) +
            FILE_LOCAL::kSuspendExtraSeconds;
        vehicle->SuspendPhysics(seconds);
    }
}

void ClientShieldGenerator::RefreshItemList(Avatar* user) {
    ClientTerminal::RefreshItemList(user);
    // The list is emptied before the user is tested, so a null user leaves no rows from the
    // previous one.
    equipmentItems.clear();
    if (user == nullptr) {
        return;
    }
    static const StringRef kEquipment = InternName("equipment");
    // The items come from the user's empire, not the generator's.
    for (TerminalItem* item : GetEmpireItems(user->GetEmpire())) {
        if (item->orderType == kEquipment) {
            equipmentItems.push_back(item);
        }
    }
}

// The steps build on each other: refresh the list, clear the old rows, add exempt items, filter,
// mark, sort, and then split.
void ClientShieldGenerator::GetTerminalItems(Avatar* user) {
    RefreshItemList(user);
    ClearWorkingLists();
    static const StringRef kEquipment = InternName("equipment");
    AddExemptItems(user, equipmentItems, kEquipment);
    FilterPurchasable(user, equipmentItems);
    MarkUsableItems(user, equipmentItems);
    // Sorting before the split leaves both the available and the locked rows in name order, so
    // neither needs a sort of its own.
    SortRowsByName(equipmentItems);
    for (TerminalItem* row : equipmentItems) {
        (row->Test(TerminalItem::kAvailable) ? availableRows : lockedRows).push_back(row);
    }
    JoinResultRows();
}
