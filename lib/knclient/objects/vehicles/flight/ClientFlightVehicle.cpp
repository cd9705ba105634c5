// The aircraft as an object: construction and initialisation, its
// notifications and flight status, the queries the input layer, the HUD and
// the remote prediction read, and the rules for bailing out and leaving a
// seat.
#include "knclient/objects/vehicles/flight/ClientFlightVehicle.h"

#include <algorithm>
#include <cmath>

#include "core/FileLocal.h"
#include "core/GameClock.h"
#include "knclient/engine/DeferredCommandQueue.h"
#include "knclient/game/objects/ClientGameObjectManager.h"
#include "knclient/game/session/SessionFace.h"
#include "knclient/game/view/CameraManager.h"
#include "knclient/objects/avatar/ClientAvatar.h"
#include "knclient/objects/vehicles/flight/DropPodSoundState.h"
#include "knclient/objects/vehicles/flight/OrbitalShuttleInfo.h"
#include "knclient/properties/ClientFlightVehicleProperties.h"
#include "knclient/properties/ClientVehicleAvatarMountPointProperties.h"
#include "knclient/sound/SoundEmitter.h"
#include "knclient/sound/SoundSystem.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/registry/GameObject.h"
#include "knobjects/shared/registry/GameObjectManager.h"
#include "knobjects/shared/registry/GameObjectMessage.h"
#include "knobjects/shared/registry/GameObjectMessageCode.h"
#include "knobjects/shared/vehicles/FlightVehicle.h"
#include "knobjects/shared/vehicles/VehicleAvatarMountPoint.h"
#include "knobjects/shared/vehicles/VehicleMessages.h"
#include "knobjects/shared/vehicles/VehicleProperties.h"

namespace {
namespace FILE_LOCAL {

// The free-fall speed factor: v = sqrt(h × this) × g is the speed of a fall
// from height h at g = 9.81 m/s².
constexpr float kFreeFallFactor = 0.20387359f;
// The one action code HandleAction answers itself; the others go on to ClientVehicle.
constexpr int32_t kBailFailed = 50;
constexpr float kDryFireVolume = 0.5f;
constexpr float kDryFireRange = 30.0f;

// A null name and an empty one both mean that the type has no such sound, so callers test this
// before they make an emitter.
bool NamesSound(const SoundEntry& entry) {
    return !entry.name.IsNull() && !entry.name.IsEmpty();
}

}  // namespace FILE_LOCAL
}  // namespace

bool ClientFlightVehicle::IsFlyingStatus(int32_t status) {
    return status == kFlyingMode5 || status == kFlyingMode6 || status == kFlying ||
           (status >= 11 && status <= 14);
}

// The cast leaves mProperties null when the record is missing or of another type, which is why the
// methods below test it before reading. RefreshProperties can replace it later.
ClientFlightVehicle::ClientFlightVehicle(GameObject* object, ClientGameObjectProperties* properties)
    : ClientVehicle(object, properties),
      mProperties(dynamic_cast<ClientFlightVehicleProperties*>(properties)) {
    if (IsDropPod()) {
        mFlightFlags.Set(kForcedDescent);
        mDropPod = std::make_unique<DropPodSoundState>();
    }
    // A new aircraft counts as standing until OnFlightStatusChanged sets the flag from a real
    // status.
    mFlightFlags.Set(kOnGround);
    const GameClock* clock = GameClock::Get();
    mControlTimeMs = clock != nullptr ? clock->now : 0;
    if (mProperties != nullptr) {
        mDustCreationHeight = mProperties->dustCreationHeight;
        mDustCreationOffset = mProperties->dustCreationOffset;
        mDustEffectName = mProperties->dustEffectName;
        mFlightFlags.Set(kDustNamed, !mDustEffectName.IsNull() && !mDustEffectName.IsEmpty());
        // Scaled by a thousandth, so a duration of 2500 becomes 2.5; a negative one counts as 0.
        mAfterburnerCapacitor =
            std::max(0.0f, mProperties->afterburnerMaxCapacitorDuration * 0.001f);
    }
}

ClientFlightVehicle::~ClientFlightVehicle() {
    // The height check must not fire on a gone aircraft.
    (void)ClientGameObject::CancelTimedEvent(mHeightEvent);
    // WatchAvatar reaches the object manager through the game object, so the game object must
    // still exist when this destructor runs. With no watched avatar the call returns without doing
    // anything.
    WatchAvatar(mWatchedAvatar, false);
    mShuttle.WatchShuttlePad(nullptr);
    mCargoShield.Lower();
    EndRoosterTail();
    ResetAircraftSounds();
    if (mAfterburnerLoop != nullptr) {
        mAfterburnerLoop->Stop();
    }
    mVelocityHistory.clear();
    mMomentumHistory.clear();
    mCollisionNormals.clear();
}

// Fills in what depends on the shared vehicle record: the afterburner flags and loop emitter, the
// top speed and the sample histories. The result of the base call is handed back at the end, and
// the steps between run whether it succeeded or not.
bool ClientFlightVehicle::Initialize() {
    using namespace FILE_LOCAL;
    bool result = ClientVehicle::Initialize();
    const Vehicle* vehicle = GetVehicle();
    const VehicleProperties* shared =
        vehicle != nullptr ? vehicle->GetVehicleProperties() : nullptr;
    if (shared != nullptr && shared->TestVehicleFlag(VehicleProperties::kFlightHasAfterburners)) {
        mFlightFlags.Set(kHasAfterburners);
        const bool named =
            mProperties != nullptr && NamesSound(mProperties->GetAfterburnerLoopSound());
        // Having afterburners and having a sound for them are separate facts: a type without a
        // named loop keeps kHasAfterburners, but its mAfterburnerLoop stays null, so users of the
        // emitter must test the pointer.
        mFlightFlags.Set(kLoopNamed, named);
        if (named) {
            ClientGameObjectManager* manager = GetClientManager();
            SoundSystem* sound = manager != nullptr ? manager->GetServices().sound : nullptr;
            mAfterburnerLoop = sound != nullptr ? std::make_unique<SoundEmitter>(*sound)
                                                : std::make_unique<SoundEmitter>();
            (void)mAfterburnerLoop->Set(mProperties->GetAfterburnerLoopSound(), true, 0);
        }
    }
    if (mProperties != nullptr) {
        if (IsDropPod()) {
            // The speed reached at the end of the drop. At g = 9.81 a drop height of 100 m gives
            // sqrt(100 × 0.2039) × 9.81, about 44.3 m/s. The max keeps a negative height out of
            // the square root.
            mMaxSpeed =
                std::sqrt(std::max(0.0f, mProperties->freeFallDropHeight) * kFreeFallFactor) *
                kGravity;
        } else {
            // The plain flight speed, to which the afterburner adds force divided by mass. With a
            // top of 100 m/s, a force of 20000 and a mass of 1000, mMaxSpeed becomes 20 + 100 =
            // 120.
            const float top = mProperties->flightMaxSpeed * kKmhToMs;
            const float mass = shared != nullptr ? shared->mass : 0.0f;
            // A massless type has no afterburner term (no division by 0).
            mMaxSpeed = mass > 0.0f ? mProperties->afterburnerForce / mass + top : top;
        }
    }
    // Both histories get their full length at once, and the count and the next index go back to 0,
    // so a second Initialize drops the samples gathered before it.
    mVelocityHistory.assign(kVelocitySamples, VelocitySample());
    mVelocityHistoryCount = 0;
    mVelocityHistoryNext = 0;
    mMomentumHistory.assign(kMomentumSteps, Vector3d());
    if (mMomentumHistory.size() != kMomentumSteps) {
        return false;
    }
    // Measured on the first frame near the player, flown here or not.
    mFlightFlags.Set(kRecheckHeight);
    mFlightFlags.Set(kInitialised);
    return result;
}

// Null when the game object is missing or is not a FlightVehicle, so the result has to be tested,
// as the two status methods below do.
FlightVehicle* ClientFlightVehicle::GetFlightVehicle() const {
    return As<FlightVehicle>(GetGameObject());
}

// The base runs first, so the record is read after its refresh. If that record is not a flight
// record, the old pointer stays. This override does not work out again the values copied from the
// record earlier, such as mMaxSpeed and the dust fields.
void ClientFlightVehicle::RefreshProperties() {
    ClientVehicle::RefreshProperties();
    if (auto* record = dynamic_cast<ClientFlightVehicleProperties*>(GetVehicleProperties())) {
        mProperties = record;
    }
}

void ClientFlightVehicle::SetFlightStatus(int32_t status) {
    if (FlightVehicle* flight = GetFlightVehicle()) {
        // Clamped before the cast, because the status is stored through a byte: 300 becomes 255
        // instead of wrapping to 44, and -1 becomes 0. The flags and sounds that follow a status
        // are not touched here; OnFlightStatusChanged handles them when the status message reaches
        // Notify.
        flight->SetFlightStatus(static_cast<uint8_t>(std::clamp(status, 0, 255)));
    }
}

// Without a flight vehicle the code is 0, which a caller cannot tell from a real status of 0.
int32_t ClientFlightVehicle::GetFlightStateCode() const {
    const FlightVehicle* flight = GetFlightVehicle();
    return flight != nullptr ? static_cast<int32_t>(flight->GetFlightStatus()) : 0;
}

ClientVehicle::FlightTurn ClientFlightVehicle::GetFlightTurn() const {
    FlightTurn turn;
    if (mProperties == nullptr) {
        return turn;
    }
    turn.maxFlightSpeed = mProperties->flightMaxSpeed * kKmhToMs;
    // The rates are crossed on purpose: the largest yaw speed belongs to low speed and the
    // smallest to high speed, so the aircraft turns more slowly the faster it flies.
    turn.lowSpeedRate = mProperties->maxYawSpeed * kUnitsPerDegree;
    turn.highSpeedRate = mProperties->minYawSpeed * kUnitsPerDegree;
    turn.pitchFactor = mProperties->maxYawMaxPitchPenaltyPercentage;
    return turn;
}

float ClientFlightVehicle::GetMaxHeight() const {
    return mProperties != nullptr ? mProperties->maxHeight : 0.0f;
}

// In m/s, and 0 without a record, so a caller that divides by it must test it first, as the next
// two methods do.
float ClientFlightVehicle::GetMaxForwardSpeed() const {
    return mProperties != nullptr ? mProperties->flightMaxSpeed * kKmhToMs : 0.0f;
}

// Keeps the sign of mFlightSpeed and is not capped: -10 against a top speed of 50 gives -0.2, and
// 60 gives 1.2. GetSpeedRatio differs in dropping the sign.
float ClientFlightVehicle::GetFlightSpeedFraction() const {
    const float top = GetMaxForwardSpeed();
    return top > 0.0f ? mFlightSpeed / top : 0.0f;
}

float ClientFlightVehicle::GetSpeedRatio() const {
    const Behavior* behavior = GetBehavior();
    const float top = GetMaxForwardSpeed();
    // No one flies it, or it has no top speed (no division by 0).
    if (behavior == nullptr || !(top > 0.0f)) {
        return 1.0f;
    }
    // mFlightSpeed is used only when the behaviour is local; for a remote one the speed is the
    // length of its velocity, which has no direction.
    const float speed = behavior->IsLocal() ? mFlightSpeed : GetRemoteVelocity().Length();
    return std::fabs(speed / top);
}

// An orbital shuttle refuses physics whatever the base class would answer.
bool ClientFlightVehicle::WantsPhysics() const {
    return !IsOrbitalShuttle() && ClientVehicle::WantsPhysics();
}

// The take-off and landing emitters are destroyed, because PlayStatusSound makes a new one for
// each playing. The afterburner emitter is only stopped and kept, since it is made once in
// Initialize.
void ClientFlightVehicle::ResetAircraftSounds() {
    mFlightFlags.Clear(kLoopPlaying);
    for (std::unique_ptr<SoundEmitter>* emitter : {&mTakeoffSound, &mLandingSound}) {
        if (*emitter != nullptr) {
            (*emitter)->Stop();
            emitter->reset();
        }
    }
    StopAfterburnerLoop();
}

void ClientFlightVehicle::StopAfterburnerLoop() {
    if (mAfterburnerLoop != nullptr) {
        mAfterburnerLoop->Stop();
    }
    // The fade times are cleared with the loop, so nothing of an unfinished fade is left behind.
    mAfterburnerFadeInMs = 0;
    mAfterburnerFadeOutMs = 0;
    mFlightFlags.Clear(kLoopPlaying);
}

// Only the afterburner loop is silenced here, before the base class acts on the destroyed state;
// the take-off and landing sounds are left to ResetAircraftSounds.
void ClientFlightVehicle::UpdateDestroyedState() {
    StopAfterburnerLoop();
    ClientVehicle::UpdateDestroyedState();
}

// Adds or removes both observers as a pair, so the two directions cannot drift apart. It does not
// unhook an avatar that is already watched: switch that one off before watching another, or its
// observers stay registered.
void ClientFlightVehicle::WatchAvatar(GameObject* avatar, bool on) {
    GameObjectManager* objects = GetGameObject()->GetManager();
    if (avatar == nullptr || objects == nullptr) {
        return;
    }
    // The lock time is what CheckGriefLock needs; the deletion message lets Notify drop
    // mWatchedAvatar before it dangles.
    for (uint32_t code :
         {uint32_t(Avatar_EquipmentLockTimeChanged), uint32_t(GameObject_Deleting)}) {
        if (on) {
            objects->AddObjectObserver(this, avatar, code);
        } else {
            objects->RemoveObjectObserver(this, avatar, code);
        }
    }
    mWatchedAvatar = on ? avatar : nullptr;
}

// The base class sees the message first. This object also observes others, such as the watched
// avatar and the shuttle pad, so most cases compare the subject before acting. The message code
// decides the concrete type, so each static_cast holds only within its own case.
void ClientFlightVehicle::Notify(GameObjectMessage* message) {
    ClientVehicle::Notify(message);
    if (message == nullptr) {
        return;
    }
    switch (message->mCode) {
        case GameObject_ChildAdded:
            if (message->mSubject == GetGameObject()) {
                OnChildBoarded(static_cast<GameObjectChildAddedMessage*>(message)->mChild);
            }
            break;
        case GameObject_ChildRemoved:
            if (message->mSubject == GetGameObject()) {
                const auto* removed = static_cast<GameObjectChildRemovedMessage*>(message);
                OnChildLeft(removed->mChild, removed->mSlot);
            }
            break;
        case GameObject_Destroyed:
        case GameObject_Deleting:
            if (message->mSubject == GetGameObject()) {
                // The engine and cloak sounds go with the aircraft's own.
                GetEffectsAndSounds().ReleaseSounds();
                ResetAircraftSounds();
            } else if (message->mSubject != nullptr && message->mSubject == mCargoVehicle) {
                // The null test before each comparison matters: with no subject and no cargo, two
                // null pointers would compare equal and the branch would run.
                SetCargoVehicle(nullptr);
            } else if (message->mSubject != nullptr && message->mSubject == mCargoReleased) {
                SetReleasedCargo(nullptr);
            } else if (message->mSubject != nullptr && message->mSubject == mWatchedAvatar) {
                // Only the pointer is dropped, without removing observers. The destructor then
                // passes null to WatchAvatar, which returns at once.
                mWatchedAvatar = nullptr;
            } else if (message->mSubject != nullptr && message->mSubject == mShuttle.GetWatchedPad()) {
                mShuttle.WatchShuttlePad(nullptr);
            }
            break;
        case GameObject_ParentChanged:
            if (message->mSubject == GetGameObject() && IsOrbitalShuttle()) {
                const auto* moved = static_cast<GameObjectParentChangedMessage*>(message);
                mShuttle.OnShuttleParentChanged(moved->mNewParent, moved->mOldParent);
            }
            break;
        case GameObject_EmpireChanged:
            if (message->mSubject != nullptr && message->mSubject == mShuttle.GetWatchedPad()) {
                mShuttle.OnShuttlePadEmpireChanged(mShuttle.GetWatchedPad());
            }
            break;
        case Avatar_EquipmentLockTimeChanged:
            if (message->mSubject != nullptr && message->mSubject == mWatchedAvatar) {
                CheckGriefLock(mWatchedAvatar);
            }
            break;
        case kCodeShuttleLiftoff:
            (void)mShuttle.StartShuttleLiftoff();
            break;
        case kCodeShuttleLanding:
            (void)mShuttle.StartShuttleLanding();
            break;
        case Vehicle_FlightStatusChanged:
            if (message->mSubject == GetGameObject()) {
                const auto* change = static_cast<VehicleFlightStatusChangedMessage*>(message);
                // The new status goes first, then the old one. Both parameters are int32_t, so the
                // compiler would not notice a swap.
                OnFlightStatusChanged(change->mTo, change->mFrom);
            }
            break;
        default:
            break;
    }
}

// The event does not measure the height itself; it raises kRecheckHeight and leaves the measuring
// to later code. Events of other types go to the base class.
bool ClientFlightVehicle::OnTimedEvent(uint32_t now, TimedEvent* event) {
    if (event != nullptr && event->type == kEventHeightCheck) {
        // The fired event is forgotten so that the destructor does not try to cancel it. The
        // comparison keeps a late, older event from clearing the pointer to a newer one.
        if (event == mHeightEvent) {
            mHeightEvent = nullptr;
        }
        mFlightFlags.Set(kRecheckHeight);
        return true;
    }
    return ClientVehicle::OnTimedEvent(now, event);
}

void ClientFlightVehicle::PlayStatusSound(std::unique_ptr<SoundEmitter>& emitter,
                                          const SoundEntry& entry) {
    // An entry without a name leaves the emitter as it was, so the caller must already have
    // cleared the previous sound.
    if (!FILE_LOCAL::NamesSound(entry)) {
        return;
    }
    ClientGameObjectManager* manager = GetClientManager();
    SoundSystem* sound = manager != nullptr ? manager->GetServices().sound : nullptr;
    emitter = sound != nullptr ? std::make_unique<SoundEmitter>(*sound)
                               : std::make_unique<SoundEmitter>();
    (void)emitter->Start(entry, false, GetCenter(), 0);
}

// Runs from Notify for this aircraft's own status messages and turns the change into the ground
// flag, the take-off or landing sound and the end of the bomb view.
void ClientFlightVehicle::OnFlightStatusChanged(int32_t newStatus, int32_t oldStatus) {
    if (newStatus == oldStatus) {
        return;
    }
    mStateBits.Clear(kRefreshPending);
    if (IsOrbitalShuttle()) {
        // A shuttle passes the status to its own sequence, if it has one, and returns: its ground
        // flag, status sounds and bomb view are not handled below.
        if (mShuttle.GetShuttleInfo() != nullptr && mShuttle.GetShuttleInfo()->sequencer != nullptr) {
            mShuttle.OnShuttleStatusChanged(newStatus);
        }
        return;
    }
    // Only kLanded counts as on the ground; during kLanding the flag is still off.
    mFlightFlags.Set(kOnGround, newStatus == kLanded);
    // A take-off needs both ends: kLanding to kFlying, a landing broken off, is none and plays no
    // take-off sound.
    const bool takeOff = newStatus == kFlying && oldStatus == kLanded;
    if (takeOff || newStatus == kLanding) {
        // Both emitters are cleared whichever sound comes next, so a landing soon after a take-off
        // does not play over it.
        for (std::unique_ptr<SoundEmitter>* emitter : {&mTakeoffSound, &mLandingSound}) {
            if (*emitter != nullptr) {
                (*emitter)->Stop();
                emitter->reset();
            }
        }
        if (mProperties != nullptr) {
            if (takeOff) {
                PlayStatusSound(mTakeoffSound, mProperties->GetTakeoffSound());
            } else {
                PlayStatusSound(mLandingSound, mProperties->GetLandingSound());
            }
        }
        if (takeOff) {
            return;
        }
    }
    if ((newStatus == kLanded || newStatus == kLanding) && mVehicleFlags.Test(kBombCamera)) {
        // Setting down ends the bomb view, the camera's too.
        mVehicleFlags.Clear(kBombCamera);
        SessionFace* game = Session();
        if (CameraManager* camera = game != nullptr ? game->GetCameraManager() : nullptr) {
            camera->SetFixedMode(false);
        }
    }
}

// True means only that the request was passed to the player's avatar, not that the bail succeeded;
// a failure comes back later through HandleAction. A refusal for a reason the player can see shows
// a message, while a missing avatar returns false silently.
bool ClientFlightVehicle::RequestBail() {
    SessionFace* game = Session();
    GameObject* player = game != nullptr ? game->GetPlayerAvatar() : nullptr;
    auto* avatar = player != nullptr ? As<ClientAvatar>(Of(player)) : nullptr;
    if (avatar == nullptr) {
        return false;
    }
    // Tested before kCarrierActionsOnly, so that bit does not lift the ban for shuttles.
    if (IsOrbitalShuttle()) {
        ShowCenterMessage("@CannotBailFromShuttle");
        return false;
    }
    // With this bit set, the sanctuary, landed and landing rules are all skipped and the request
    // goes straight to the avatar.
    if (!mStateBits.Test(kCarrierActionsOnly)) {
        const Vehicle* vehicle = GetVehicle();
        const bool driving = vehicle != nullptr && vehicle->IsChildInDriverSeat(player);
        // Only the driver is held back in a sanctuary; a passenger goes on to the status tests.
        // The session pointer needs no test here, because the avatar was obtained through it.
        if (driving && game->TestStateBit(SessionFace::kBitSanctuary)) {
            ShowCenterMessage("@Vehicle_CannotBailInSanctuaries");
            return false;
        }
        const int32_t status = GetFlightStateCode();
        if (status == kLanded) {
            ShowCenterMessage("@Bail_OnGroundSimplyDismount");
            return false;
        }
        if (status == kLanding) {
            ShowCenterMessage("@Bail_LandingCannotBail");
            return false;
        }
    }
    avatar->RequestBail();
    return true;
}

// Answers a failed bail with a click and a message. It returns true for that code even if there is
// no queue to play the sound or no player to tell, so the base class does not see it.
bool ClientFlightVehicle::HandleAction(uint32_t code) {
    using namespace FILE_LOCAL;
    if (code != kBailFailed) {
        return ClientVehicle::HandleAction(code);
    }
    // Static, so the name is interned once, at the first failed bail, and reused afterwards.
    static const StringRef kDryFire = InternName("fp_pulsar_dryfire1.wav");
    if (DeferredCommandQueue* queue = Queue()) {
        // The click is heard in the head, not at the aircraft; a full queue
        // drops it.
        SoundRequest request(kDryFire, 1, Vector3d(), kDryFireRange, kDryFireVolume, 0);
        request.kind = SoundRequest::kTwoD;
        (void)queue->QueueSound(request);
    }
    SessionFace* game = Session();
    GameObject* player = game != nullptr ? game->GetPlayerAvatar() : nullptr;
    if (player != nullptr) {
        const Vehicle* vehicle = GetVehicle();
        // Without a vehicle the player counts as an occupant, so the passenger text is shown.
        const bool driving = vehicle != nullptr && vehicle->IsChildInDriverSeat(player);
        const char* key =
            driving ? "@BailingMechanismFailure_Pilot" : "@BailingMechanismFailure_Occupant";
        // Shown in the centre and kept in the chat.
        ShowCenterMessage(key);
        ShowChatLine(key);
    }
    return true;
}

bool ClientFlightVehicle::IsSeatLowEnoughToLeave(const ClientAvatar& avatar) const {
    const Vehicle* vehicle = GetVehicle();
    const GameObject* object = avatar.GetGameObject();
    // The avatar must be a direct child of this aircraft; otherwise its seat lookup would say
    // nothing about this vehicle.
    if (vehicle == nullptr || object == nullptr || object->GetParent() != GetGameObject()) {
        return false;
    }
    // Only a seat with a delayed dismount lets its occupant step off low.
    const ClientVehicleAvatarMountPointProperties* seat =
        SeatRecord(vehicle->GetMountPointOfChild(object));
    if (seat == nullptr ||
        !seat->TestClientFlag(ClientVehicleAvatarMountPointProperties::kHasDelayedDismount)) {
        return false;
    }
    // Compares the last stored height, not a fresh measurement, and a height exactly at the limit
    // still allows leaving.
    return mHeightAboveGround <= kSeatLeaveHeight;
}

// The two cases use different water flags. With a driver aboard, the aircraft is active unless
// kWaterDisabled is set or it is destroyed, whatever its flight status. With an empty driver seat
// it still counts as active while its status is kFlying and it is not under water.
bool ClientFlightVehicle::HasActiveDriver() const {
    const Vehicle* vehicle = GetVehicle();
    if (vehicle != nullptr && vehicle->GetDriver() != nullptr) {
        return !mFlightFlags.Test(kWaterDisabled) && !GetGameObject()->IsDestroyed();
    }
    return GetFlightStateCode() == kFlying && !mFlightFlags.Test(kUnderWater);
}
