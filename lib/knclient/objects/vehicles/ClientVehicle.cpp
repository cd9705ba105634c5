/*
 * Runs the client's half of a vehicle on top of the shared Vehicle, which keeps the braking flag,
 * mount zones and deploy state. The constructor picks the records, the kind and the engine sound;
 * Initialize then derives collision limits, starts timers, attaches the zones and makes sure a
 * behaviour exists. That behaviour, local or network, decides whether the remote flag setters have
 * any effect. The physics body may be missing, so the methods that use it test for it and give a
 * neutral answer. The destructor ends timers, sounds and effects before the members go.
 */
#include "knclient/objects/vehicles/ClientVehicle.h"

#include <cmath>
#include <string>

#include "core/FileLocal.h"
#include "core/GameClock.h"
#include "core/diagnostics/Log.h"
#include "game_engine/Engine3d.h"
#include "knclient/game/objects/ClientGameObjectManager.h"
#include "knclient/game/session/KorvaneGameHost.h"
#include "knclient/game/session/SessionFace.h"
#include "knclient/objects/CloakHandler.h"
#include "knclient/objects/ContentName.h"
#include "knclient/objects/vehicles/behavior/LocalVehicleBehavior.h"
#include "knclient/objects/vehicles/behavior/NetworkVehicleBehavior.h"
#include "knclient/objects/vehicles/effects/VehicleDeployPart.h"
#include "knclient/objects/vehicles/effects/VehicleSlidingModel.h"
#include "knclient/objects/vehicles/mounts/ClientVehicleMountZones.h"
#include "knclient/physics/Physics_C.h"
#include "knclient/properties/ClientVehicleProperties.h"
#include "knclient/sound/SoundEmitter.h"
#include "knclient/sound/SoundSystem.h"
#include "knclient/sound/VehicleEngineSound.h"
#include "knobjects/shared/registry/GameObjectManager.h"
#include "knobjects/shared/registry/GameObjectMessageCode.h"
#include "knobjects/shared/registry/ObjectClassId.h"
#include "knobjects/shared/vehicles/Vehicle.h"
#include "knobjects/shared/vehicles/VehicleTypes.h"

namespace {
namespace FILE_LOCAL {

// 60 x mass x the speed of a fall: sqrt(2 g h) = sqrt(h x 2 x 9.81), written
// as the square root of (h / (2 x 9.81)) times 2 x 9.81 x 60 / 2.
constexpr float kFallFactor = 0.20387359f;
// The factor is 4 / 19.62 and the scale is 19.62 x 30. The 4 leaves the root as 2, so together
// they give 60 x sqrt(19.62 x h).
constexpr float kFallScale = 588.60004f;

bool NamesSound(StringRef name) {
    return !name.IsNull() && !name.IsEmpty();
}

// A vehicle whose behaviour is not local replays another driver's keys.
bool MovedFromAfar(const ClientGameObject& vehicle) {
    // A vehicle with no behaviour at all is neither remote here nor local in IsControlledLocally;
    // both answer false.
    const Behavior* behavior = vehicle.GetBehavior();
    return behavior != nullptr && !behavior->IsLocal();
}

}  // namespace FILE_LOCAL
}  // namespace

// The cast leaves mVehicleProperties null when the record is missing or of another type, which is
// why its readers test it first.
ClientVehicle::ClientVehicle(GameObject* object, ClientGameObjectProperties* properties)
    : ClientGameObject(object, properties),
      mVehicleProperties(dynamic_cast<ClientVehicleProperties*>(properties)) {
    SetVehicleFlag(true);
    mKind = KindOf(object != nullptr ? object->GetClassName() : StringRef::NullName());
    ClientGameObjectManager* manager = GetClientManager();
    if (mVehicleProperties != nullptr) {
        const ClientVehicleProperties& p = *mVehicleProperties;
        SoundSystem* sound = manager != nullptr ? manager->GetServices().sound : nullptr;
        // One named engine sound is enough to build the emitter; with none named, mEngineSound
        // stays null.
        if (sound != nullptr && (FILE_LOCAL::NamesSound(p.engineIdleName) ||
                                 FILE_LOCAL::NamesSound(p.engineLoRpmName) ||
                                 FILE_LOCAL::NamesSound(p.engineHiRpmName))) {
            EngineSoundProperties keys;
            keys.ReadFrom(p);
            // The clock is passed as a function, so the sound reads the current time at each call
            // instead of the time of construction.
            mEngineSound = std::make_unique<VehicleEngineSound>(
                keys, *sound, [] { return GameClock::Get()->now; });
        }
    }
    if (Vehicle* vehicle = GetVehicle(); vehicle != nullptr && vehicle->GetVehicleProperties()) {
        mUnderwaterTimeLeft = vehicle->GetVehicleProperties()->underwaterLifespan;
    }
    mImpacts.GetGroundImpactRecord().Reset();
    mVehicleFlags.Set(kConstructed12);
    mVehicleFlags.Set(kConstructed30);
    mStateBits.Set(kConstructed13);
    mStateBits.Set(kRefreshPending);
    if (object != nullptr && manager != nullptr) {
        // The wreck's record is found by name: a class called "x" looks up "x_destroyed".
        const std::string wreck = std::string(object->GetClassName().c_str()) + "_destroyed";
        mDestroyedProperties = manager->GetClientVehicleProperties(InternName(wreck.c_str()));
    }
}

ClientVehicle::~ClientVehicle() {
    // The observer base leaves every list this object is in (the owner's
    // too, which may be gone by now).
    mWatchedOwner = nullptr;
    mMeshes.ReleaseExtraMeshes();
    for (TimedEvent*& event : mEvents) {
        (void)ClientGameObject::CancelTimedEvent(event);
    }
    mEffectsAndSounds.ReleaseSounds();
    // Cleared before the effect is ended, so the flag does not outlive what it stands for.
    mVehicleFlags.Clear(kForceFieldEffectShown);
    EndForceFieldEffect();
    // The field leaves the engine's list with the vehicle.
    SetAmsVisibilitySphere(false);
    mDeploy.ShowDeployedEffect(false);
    mDropLanding.EndBailoutEffects();
    mEffectsAndSounds.EndBallCarrierEffect();
    mEffectsAndSounds.ReleaseEffectControllers();
    // The handler was given a raw pointer to this vehicle, so it goes while the vehicle is still
    // whole.
    mCloakHandler.reset();
    // Without deployed parts there is only an index to forget; otherwise DestroyDeployedPhysics
    // does the work.
    if (mPhysicsParts.empty()) {
        mPhysicsBodyIndex = -1;
    } else {
        DestroyDeployedPhysics();
    }
}

// A missing record permits the toggle, unlike HasCockpitView and its neighbours, which then answer
// false.
bool ClientVehicle::AllowsThirdPersonToggle() const {
    return mVehicleProperties == nullptr ||
           mVehicleProperties->TestVehicleFlag(
               ClientVehicleProperties::kAllowsTogglingOfThirdPerson);
}

Vehicle* ClientVehicle::GetVehicle() const {
    return As<Vehicle>(GetGameObject());
}

// Gives a number from 0 up to, but not including, kUnknownKind. A null, empty or unrecognised name
// gives kUnknownKind, so callers never see a negative kind.
int32_t ClientVehicle::KindOf(StringRef typeName) {
    if (typeName.IsNull() || typeName.IsEmpty()) {
        return kUnknownKind;
    }
    const int32_t kind = VehicleTypeFromName(typeName);
    return kind >= 0 && kind < kUnknownKind ? kind : kUnknownKind;
}

float ClientVehicle::CollisionHeightThreshold(float height, float mass) {
    // A missing entry reads as -1: its square root would be NaN, which no
    // comparison would ever pass or fail consistently.
    if (!(height >= 0.0f)) {
        // No finite value exceeds infinity, so the entry is switched off. The negated test above
        // catches NaN as well as negative heights.
        return std::numeric_limits<float>::infinity();
    }
    // Height 5 and mass 1 give sqrt(5 x 0.2039), about 1.01, times 588.6: roughly 594. The result
    // grows in step with the mass but only with the root of the height.
    return std::sqrt(height * FILE_LOCAL::kFallFactor) * mass * FILE_LOCAL::kFallScale;
}

// Prepares the vehicle in dependent steps: limits from the shared record, timers, effect names,
// cloak, zones, moving parts and last the behaviour. The parts' records must exist before they can
// be snapped to a pose.
bool ClientVehicle::Initialize() {
    const bool based = ClientGameObject::Initialize();
    // The base's answer is what the caller gets; the steps below run even when it is false.
    bool result = based;
    Vehicle* vehicle = GetVehicle();
    const VehicleProperties* shared =
        vehicle != nullptr ? vehicle->GetVehicleProperties() : nullptr;
    // Without a shared record the four collision tables keep the values they had.
    if (shared != nullptr) {
        const float mass = shared->mass;
        const float vmax = GetMaxForwardSpeed();
        for (size_t i = 0; i < mCollisionHeightSpeed.size(); ++i) {
            mCollisionHeightSpeed[i] = CollisionHeightThreshold(shared->collisionZHeight[i], mass);
            mCollisionHeightDamage[i] = shared->collisionZHitPoints[i];
            // A throttle fraction turned into the same mass x speed x 60 measure as the height
            // limits: 0.5 of a top speed of 20 at mass 10 gives 0.5 x 20 x 10 x 60 = 6000.
            mCollisionThrottleSpeed[i] = shared->collisionXyThrottle[i] * vmax * mass * 60.0f;
            mCollisionThrottleDamage[i] = shared->collisionXyHitPoints[i];
        }
    }
    // Other kinds leave the accumulator null, so its users must test it.
    if (mKind == kVehicleFlail || mKind == kVehicleRouter || mKind == kVehicleSwitchblade) {
        mBoneRotationAccumulator = std::make_unique<VehicleBoneOverrides>();
    }
    StartTimedEvent(kEventArm10, 2.1f);
    StartTimedEvent(kEventIndicators, 0.25f);
    if (mVehicleProperties != nullptr &&
        mVehicleProperties->TestVehicleFlag(ClientVehicleProperties::kCheckInvalidTerrain)) {
        StartTimedEvent(kEventSurfaceCheck, 1.0f);
    }
    switch (mKind) {
        case kVehicleMannedTurret:
        case kVehicleSpitfireTurret:
        case kVehicleImplantTerminal:
        case kVehicleZureSentryTurret:
        case kVehiclePortableMannedTurret:
        case kVehicleSpitfireAa:
        case kVehicleSpitfireCloaked:
        case kVehicleTankTraps:
            // The eight kinds above share this line on purpose: they are the ones that stay where
            // they stand.
            mStateBits.Set(kImmobile);
            break;
        default:
            break;
    }
    mDropLanding.ResolveEffectNames(mVehicleProperties);
    mVehicleFlags.Set(kBailoutIdleResolved);
    mVehicleFlags.Set(kBailoutLandingResolved);
    // Vehicles that use the avatar's cloaking get no handler here, so mCloakHandler can be null
    // even on a vehicle that cloaks.
    if (vehicle != nullptr && vehicle->CanCloak() && !vehicle->UsesAvatarCloaking()) {
        mCloakHandler = std::make_unique<CloakHandler>(this);
        // The cloaked turret cloaks on its first animation event.
        if (mKind != kVehicleSpitfireCloaked) {
            mCloakHandler->SetEnabled(true);
        }
    }
    AttachMountZones();
    // A vehicle linked to an object the map has yet to make waits for the
    // manager's objects to be complete (code 18).
    if (vehicle != nullptr && vehicle->GetLinkedObject() != nullptr) {
        if (GameObjectManager* objects = vehicle->GetManager()) {
            (void)objects->AddCodeObserver(this, Game_MapLoaded);
        }
    }
    // A vehicle announced already active sees no change of its active
    // state: its bones, extra meshes and seat animations are bound now.
    SwitchDeployState();
    // The moving parts, shown in the pose of the state it arrives in.
    mMovingParts.BuildDeployRecords();
    RegisterOverrideBones();
    if (vehicle != nullptr && vehicle->GetDeployState() == Vehicle::kDeployed) {
        // Relies on the records built above. A vehicle that arrives deployed goes straight to its
        // end pose instead of playing the way there.
        mMovingParts.SnapDeployPartsToTarget();
    }
    // Every vehicle starts out moved by the server's state messages; the
    // session swaps in the local behaviour when this client takes control.
    if (GetBehavior() == nullptr) {
        // Installed only when there is none, so a behaviour set before Initialize is kept.
        SetBehavior(std::make_unique<NetworkVehicleBehavior>());
    }
    return result;
}

// Gives the vehicle's zones their owner and lets the client ones find their effects. SetOwner
// comes first, because that search goes through the owner. Empty slots are skipped.
void ClientVehicle::AttachMountZones() {
    Vehicle* vehicle = GetVehicle();
    if (vehicle == nullptr) {
        return;
    }
    // Handed again once the client object exists: the client zones resolve
    // their marker effects in the vehicle's effect package through it.
    for (size_t i = 0; i < vehicle->GetMountZoneCount(); ++i) {
        if (VehicleMountZone* zone = vehicle->GetMountZone(static_cast<int32_t>(i))) {
            zone->SetOwner(vehicle);
            if (auto* client = ClientZoneOf(zone)) {
                client->ResolveEffects();
            }
        }
    }
    for (size_t i = 0; i < vehicle->GetCargoZoneCount(); ++i) {
        if (VehicleCargoMountZone* zone = vehicle->GetCargoZone(static_cast<int32_t>(i))) {
            zone->SetOwner(vehicle);
            if (auto* client = ClientZoneOf(zone)) {
                client->ResolveEffects();
            }
        }
    }
    // These zones get an owner only; there is no effect step for them here.
    for (size_t i = 0; i < vehicle->GetEquipmentZoneCount(); ++i) {
        if (VehicleEquipmentMountZone* zone = vehicle->GetEquipmentZone(static_cast<int32_t>(i))) {
            zone->SetOwner(vehicle);
        }
    }
}

// Looks the client record up again by class name. When the manager or the record is missing the
// old pointer stays. The engine sound and the collision tables, built from earlier values, are not
// rebuilt here.
void ClientVehicle::RefreshProperties() {
    ClientGameObject::RefreshProperties();
    if (ClientGameObjectManager* manager = GetClientManager()) {
        if (auto* record = manager->GetClientVehicleProperties(GetGameObject()->GetClassName())) {
            mVehicleProperties = record;
        }
    }
}

// May be called repeatedly: the handle is reset after the first call, also when there is no engine
// left to tell, and a null handle returns at once.
void ClientVehicle::EndForceFieldEffect() {
    if (mForceFieldEffect.IsNull()) {
        return;
    }
    if (engine3d::Engine3d* engine = Engine()) {
        (void)engine->TerminateEffect(mForceFieldEffect);
    }
    mForceFieldEffect = E3DHandle();
}

// WakeVehicleBody asks this before it creates a body, so a vehicle refused here stays without one
// on that path.
bool ClientVehicle::WantsPhysics() const {
    return !GetGameObject()->IsKindOf(ObjectClassId::MapObject) && !IsVehicleKind9();
}

void ClientVehicle::DropLocalBehavior() {
    ClientGameObject::DropLocalBehavior();
    Behavior* left = GetBehavior();
    // The base may leave no behaviour, or a local one; either is replaced. A network behaviour
    // already in place is kept together with its state.
    if (left == nullptr || left->IsLocal()) {
        SetBehavior(std::make_unique<NetworkVehicleBehavior>());
    }
}

// The mirror of DropLocalBehavior. Once the local behaviour is in, SetRemoteFlag and
// ClearRemoteFlag stop having an effect.
void ClientVehicle::DropNetworkBehavior() {
    ClientGameObject::DropNetworkBehavior();
    Behavior* left = GetBehavior();
    if (left == nullptr || !left->IsLocal()) {
        SetBehavior(std::make_unique<LocalVehicleBehavior>());
    }
}

void ClientVehicle::OnAnimationEvent(int32_t slot) {
    (void)slot;
    // The handler learns of the cloak on its next step; the shared flag
    // keeps a second event of the same frame from cloaking (and sounding)
    // again.
    if (!IsVehicleKind38() || mCloakHandler == nullptr || mCloakHandler->IsCloaked() ||
        GetGameObject()->IsCloaked()) {
        return;
    }
    // The shared flag set next is what the guard above reads on a second event, before the handler
    // itself reports the cloak.
    mCloakHandler->SetEnabled(true);
    GetGameObject()->SetCloakFlag();
    // Interned once, on the first cloak, and reused afterwards by every vehicle.
    static const StringRef kCloak = InternName("cloak");
    mEffectsAndSounds.QueueCloakSound(kCloak);
}

// Without a client record this and the three queries after it answer false.
bool ClientVehicle::HasCockpitView() const {
    return mVehicleProperties != nullptr &&
           mVehicleProperties->TestVehicleFlag(ClientVehicleProperties::kCockpitView);
}

bool ClientVehicle::IsTreaded() const {
    return mVehicleProperties != nullptr &&
           mVehicleProperties->TestVehicleFlag(ClientVehicleProperties::kIsTreaded);
}

bool ClientVehicle::CanFly() const {
    return mVehicleProperties != nullptr &&
           mVehicleProperties->TestVehicleFlag(ClientVehicleProperties::kCanFly);
}

bool ClientVehicle::UsesRaytraceForHacking() const {
    return mVehicleProperties != nullptr &&
           mVehicleProperties->TestVehicleFlag(ClientVehicleProperties::kUseRaytraceForHacking);
}

bool ClientVehicle::IsTypeAllowed() const {
    // The record's "allowed" flag (on unless the record clears it); the
    // flag table consumes the key, so it is read from the flag word.
    return mVehicleProperties == nullptr ||
           mVehicleProperties->TestItemFlag(ItemProperties::kAllowed);
}

// Two independent reasons: the type's record says fixed, or this vehicle's own bit is set.
// Clearing kPhysicsFrozen therefore does not free a vehicle whose type is fixed.
bool ClientVehicle::IsPhysicsFrozen() const {
    const Vehicle* vehicle = GetVehicle();
    const bool fixed = vehicle != nullptr && vehicle->TestPropertyFlag(VehicleProperties::kFixed);
    return fixed || mVehicleFlags.Test(kPhysicsFrozen);
}

// Keeps the last two inputs: 0.2 followed by 0.5 leaves 0.2 as the previous one. Calling it twice
// with the same value makes both equal and hides the change.
void ClientVehicle::SetSteerInput(float steer) {
    mPreviousSteerInput = mSteerInput;
    mSteerInput = steer;
}

bool ClientVehicle::IsOnVehicleCreationPad() const {
    const GameObject* parent = GetGameObject()->GetParent();
    return parent != nullptr && parent->IsKindOf(ObjectClassId::VehicleCreationPad);
}

bool ClientVehicle::IsControlledLocally() const {
    const Behavior* behavior = GetBehavior();
    return behavior != nullptr && behavior->IsLocal();
}

bool ClientVehicle::HasLinkedObject() const {
    return GetGameObject()->GetLinkedObject() != nullptr;
}

bool ClientVehicle::IsCloakedOrHidden() const {
    return GetGameObject()->IsCloaked() || TestFlag(Flag::kTreatAsCloaked);
}

float ClientVehicle::GetMaxForwardSpeed() const {
    const Vehicle* vehicle = GetVehicle();
    return vehicle != nullptr ? vehicle->GetMaxForwardSpeed() : 0.0f;
}

// --- the behaviours' side --------------------------------------------------------

void ClientVehicle::SetMotionBit(uint32_t bit, bool on) {
    // Both paths go through the remote guard, so a call on a locally driven vehicle, or one
    // without a behaviour, changes nothing.
    if (on) {
        SetRemoteFlag(bit);
    } else {
        ClearRemoteFlag(bit);
    }
}

// The guard keeps reports about the vehicle from overwriting the keys of a driver on this client.
void ClientVehicle::SetRemoteFlag(uint32_t bit) {
    if (FILE_LOCAL::MovedFromAfar(*this)) {
        mVehicleFlags.Set(bit);
    }
}

void ClientVehicle::ClearRemoteFlag(uint32_t bit) {
    if (FILE_LOCAL::MovedFromAfar(*this)) {
        mVehicleFlags.Clear(bit);
    }
}

// On a local vehicle this is false even when the bit is set in mVehicleFlags.
bool ClientVehicle::TestRemoteFlag(uint32_t bit) const {
    return FILE_LOCAL::MovedFromAfar(*this) && mVehicleFlags.Test(bit);
}

// --- the physics instance's lookups ----------------------------------------------

void ClientVehicle::EnsurePhysicsBodyIndex() {
    // A negative index means not yet known. Once filled it is not looked up again here, so whoever
    // replaces the body has to set it back to -1.
    if (Physics_C* physics = GetPhysics(); mPhysicsBodyIndex < 0 && physics != nullptr) {
        mPhysicsBodyIndex = physics->GetBodyIndex();
    }
}

ModelPart* ClientVehicle::FindPhysicsJoint(StringRef name) const {
    Physics_C* physics = GetPhysics();
    return physics != nullptr && contentname::IsGiven(name) ? physics->FindPartByName(name)
                                                            : nullptr;
}

// With no body or no name the answer is 0, not -1 as for mPhysicsBodyIndex, so a test for a
// negative value will not catch this case.
int32_t ClientVehicle::FindPhysicsJointIndex(StringRef name) const {
    Physics_C* physics = GetPhysics();
    return physics != nullptr && contentname::IsGiven(name)
               ? physics->GetJointIndex(physics->FindPartByName(name))
               : 0;
}

bool ClientVehicle::TestVehicleFlag(uint32_t bit) const {
    return TestFlag(bit);
}

// Clears the bits directly instead of through ClearRemoteFlag, so it works on local vehicles too.
// The strafe keys and the steering input are left as they are.
void ClientVehicle::ResetMotion() {
    for (uint32_t bit : {kSteerPlusKey, kSteerMinusKey, kDriveForward, kDriveReverse}) {
        mVehicleFlags.Clear(bit);
    }
    mThrottle = 0.0f;
    mForwardSpeed = 0.0f;
}

// Bit 0 of a state report is the shared vehicle's brake flag and lives only
// there; the client word keeps the other bits.
bool ClientVehicle::TestStateBit(uint32_t bit) const {
    if (bit == 0) {
        return IsBraking();
    }
    // The shift binds tighter than the mask: a word of 8 and bit 3 give 8 >> 3 = 1, hence true.
    // The range test comes first because shifting a 32-bit word by 32 or more is undefined.
    return bit < 32 && (mSharedState >> bit & 1u);
}

void ClientVehicle::SetStateBit(uint32_t bit, bool on) {
    if (bit == 0) {
        SetBraking(on);
        return;
    }
    if (bit < 32) {
        // With bit 3, a word of 1 becomes 9 when switched on and 1 again when switched off.
        mSharedState = on ? (mSharedState | (1u << bit)) : (mSharedState & ~(1u << bit));
    }
}

// Without a shared vehicle this reads false and SetBraking drops the change, so bit 0 has no copy
// on the client.
bool ClientVehicle::IsBraking() const {
    const Vehicle* vehicle = GetVehicle();
    return vehicle != nullptr && vehicle->IsBraking();
}

void ClientVehicle::SetBraking(bool on) {
    if (Vehicle* vehicle = GetVehicle()) {
        vehicle->SetBraking(on);
    }
}

// --- the session's driven-vehicle list -------------------------------------------

bool ClientVehicle::WakeVehicleBody() {
    if (mPhysics == nullptr && WantsPhysics()) {
        CreatePhysics();
    }
    // Tested again because a body may have been refused, or its creation may have left none; the
    // caller then gets false.
    if (mPhysics == nullptr) {
        return false;
    }
    // The reset comes before EnableAll, so the bodies are matched to the object before they start
    // to move.
    ResetPhysicsToObject();
    mPhysics->EnableAll();
    return true;
}

// A live body's mass wins over the record's. With neither the result is 0, so check before
// dividing by it.
float ClientVehicle::GetVehicleMass() const {
    if (mPhysics != nullptr) {
        return mPhysics->GetMass();
    }
    const Vehicle* vehicle = GetVehicle();
    return vehicle != nullptr && vehicle->GetVehicleProperties() != nullptr
               ? vehicle->GetVehicleProperties()->mass
               : 0.0f;
}

void ClientVehicle::ApplyVehicleForce(const Vector3d& force) {
    // Without a body the force is lost, not kept for later.
    if (mPhysics != nullptr) {
        mPhysics->AddForce(force);
    }
}

// True only for a body that exists, is enabled and has come to rest. False therefore does not mean
// the vehicle is moving: it may have no body, or a disabled one.
bool ClientVehicle::IsVehicleBodyAtRest() const {
    return mPhysics != nullptr && mPhysics->IsPrimaryBodyEnabled() && mPhysics->IsAtRest();
}

void ClientVehicle::FreezeVehicleBody() {
    if (mPhysics != nullptr) {
        mPhysics->FreezeModels();
    }
}

// Reading empties the mask: after contacts worth 5 the first call returns 5 and the next 0. Two
// readers would take contacts from each other.
uint32_t ClientVehicle::TakeContactMask() {
    const uint32_t mask = mContactMask;
    mContactMask = 0;
    return mask;
}

// Null as soon as one link of the chain is missing, so callers must test the result.
KorvaneComm* ClientVehicle::WorldSession() const {
    SessionFace* game = Session();
    KorvaneGameHost* host = game != nullptr ? game->GetGameHost() : nullptr;
    return host != nullptr ? host->GetWorldSession() : nullptr;
}

void ClientVehicle::ShowCenterMessage(const char* key) const {
    // Without a session the message is dropped.
    if (SessionFace* game = Session()) {
        game->ShowHUDMessage(key);
    }
}

// Looks at the avatar's direct parent only; an avatar attached to something that itself rides on
// the vehicle does not count.
bool ClientVehicle::IsPlayerVehicle() const {
    SessionFace* game = Session();
    const GameObject* avatar = game != nullptr ? game->GetPlayerAvatar() : nullptr;
    return avatar != nullptr && avatar->GetParent() == GetGameObject();
}
