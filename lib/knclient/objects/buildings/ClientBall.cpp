/*
 * Turns a loose ball a little at each render and runs repeating checks while the local player
 * carries it. Parent changes drive the state: the ball's own tell who holds it, and the watched
 * carrier's tell when that player boards or leaves a vehicle. They schedule or cancel three timed
 * events that test for a sphere of influence, deep water under a vehicle and a submerged carrier.
 * A check that finds trouble shows a warning and asks for a beep, with one alarm clock shared by
 * all three. The event handler schedules a check again after running it, so it repeats until
 * cancelled.
 */
#include "knclient/objects/buildings/ClientBall.h"

#include <array>
#include <cmath>
#include <vector>

#include "game_engine/Engine3d.h"
#include "knclient/engine/DeferredCommandQueue.h"
#include "knclient/game/links/GameHud.h"
#include "knclient/game/objects/ClientGameObjectManager.h"
#include "knclient/game/session/KorvaneGameHost.h"
#include "knclient/game/session/SessionFace.h"
#include "knclient/properties/ClientBallProperties.h"
#include "knclient/session/KorvaneComm.h"
#include "knclient/sound/SoundSystem.h"
#include "knclient/world/WaterMap.h"
#include "knobjects/shared/buildings/Ball.h"
#include "knobjects/shared/buildings/BallProperties.h"
#include "knobjects/shared/buildings/Building.h"
#include "knobjects/shared/registry/GameObjectManager.h"
#include "knobjects/shared/registry/GameObjectMessage.h"
#include "knobjects/shared/registry/ObjectClassId.h"
#include "knobjects/shared/vehicles/Vehicle.h"
#include "knobjects/shared/vehicles/VehicleTypes.h"

namespace {

constexpr int32_t kZureModuleBallType = 3;
// Angles count 16384 units to a turn, so 4096 is a quarter turn. Being a power of two lets Spin
// wrap angles with a mask.
constexpr uint32_t kFullTurn = 16384;
// Flag bit 12 of a soldier: it stands inside a warpgate.
constexpr uint32_t kBallInWarpgateFlag = GameObject::kFlag12;
// A carrier whose head is this far under the surface is under water.
constexpr float kUnderwaterDepth = 1.5f;
// A vehicle this close to the surface floats on it.
constexpr float kOnSurfaceTolerance = 2.0f;

// The vehicles in which a carried ball may cross deep water only with a
// warning: hover craft, and the kinds that float.
bool IsWaterCheckedVehicle(const GameObject* object) {
    if (object == nullptr) {
        return false;
    }
    if (object->IsKindOf(ObjectClassId::HoverVehicle)) {
        return true;
    }
    // The cast below is valid only after this kind test.
    if (!object->IsKindOf(ObjectClassId::Vehicle)) {
        return false;
    }
    switch (static_cast<const Vehicle*>(object)->GetVehicleType()) {
        case kVehicleMediumTransport:
        case kVehicleAurora:
        case kVehicleBattlewagon:
        case kVehicleThunderer:
            return true;
        default:
            return false;
    }
}

}  // namespace

// The cast gives null for a record of another class, so the methods that read mBallProperties test
// it first.
ClientBall::ClientBall(GameObject* object, ClientGameObjectProperties* properties)
    : ClientGameObject(object, properties),
      mBallProperties(dynamic_cast<ClientBallProperties*>(properties)) {}

// The carrier's observer list and the pending events refer to this object, so both are undone
// before it goes.
ClientBall::~ClientBall() {
    WatchCarrier(nullptr);
    Cancel(kEventSoiCheck);
    Cancel(kEventWaterCheck);
    Cancel(kEventUnderwaterCheck);
}

Ball* ClientBall::GetBall() const {
    return mGameObject != nullptr && mGameObject->IsKindOf(ObjectClassId::Ball)
               ? static_cast<Ball*>(mGameObject)
               : nullptr;
}

const BallProperties* ClientBall::GetBallRecord() const {
    const Ball* ball = GetBall();
    return ball != nullptr ? ball->GetBallProperties() : nullptr;
}

bool ClientBall::Initialize() {
    const bool ready = ClientGameObject::Initialize();
    if (ready) {
        InitializeEffectPackages();
        // Spinning needs a nonzero period and at least one axis; the answer is kept for Spin to
        // test at each frame.
        const ClientBallProperties* record = mBallProperties;
        mSpins = record != nullptr && record->rotatePeriod != 0 &&
                 (record->RotatesAbout(ClientBallProperties::kRotateX) ||
                  record->RotatesAbout(ClientBallProperties::kRotateY) ||
                  record->RotatesAbout(ClientBallProperties::kRotateZ));
    }
    return ready;
}

void ClientBall::RefreshProperties() {
    ClientGameObject::RefreshProperties();
    if (ClientGameObjectManager* manager = GetClientManager()) {
        mBallProperties = manager->GetClientBallProperties(mGameObject->GetClassName());
    }
}

StringRef ClientBall::GetCarrierEffectName() const {
    return mBallProperties != nullptr ? mBallProperties->carrierEffect : StringRef::EmptyName();
}

StringRef ClientBall::GetPickupMessage() const {
    return mBallProperties != nullptr ? mBallProperties->pickupMessage : StringRef::EmptyName();
}

GameObject* ClientBall::LocalPlayer() const {
    SessionFace* game = Session();
    return game != nullptr ? game->GetPlayerObject() : nullptr;
}

// --- the spin ---------------------------------------------------------------------------

void ClientBall::Render(const ClientRenderContext& context) {
    Spin(NowMilliseconds());
    ClientGameObject::Render(context);
}

void ClientBall::Spin(uint32_t now) {
    // A carried ball returns before mLastSpinTime moves, so the first frame after a drop measures
    // from the last loose frame.
    if (mGameObject->GetParent() != nullptr || !mSpins || mBallProperties == nullptr) {
        return;
    }
    const uint32_t period = mBallProperties->rotatePeriod;
    // Unsigned subtraction gives the right gap even when the clock wraps. A period of 0 cannot
    // reach the division, since no unsigned gap is below it.
    const uint32_t elapsed = now - mLastSpinTime;
    // With a period of 4000 ms and a gap of 16 ms the step is 16 * 16384 / 4000 = 65 units,
    // rounded down. The 64-bit product cannot overflow.
    if (elapsed < period) {
        // A frame whose gap reaches a whole period turns nothing: the ball
        // would stand where it was anyway.
        const auto step = static_cast<int32_t>(static_cast<uint64_t>(elapsed) * kFullTurn / period);
        std::array<int32_t, 3> angles = mGameObject->GetOrientation();
        for (uint32_t axis = 0; axis < 3; ++axis) {
            // An angle of 16350 plus a step of 65 wraps to 31. The mask also brings a negative
            // angle into 0..16383.
            if (mBallProperties->RotatesAbout(axis)) {
                // Kept within one turn so that a ball lying for days never
                // overflows its angle.
                angles[axis] = static_cast<int32_t>(
                    (static_cast<uint32_t>(angles[axis]) + static_cast<uint32_t>(step)) &
                    (kFullTurn - 1));
            }
        }
        mGameObject->SetOrientation(angles[0], angles[1], angles[2]);
    }
    // Also set after a gap too long to turn the ball, so the next frame starts from a fresh time.
    mLastSpinTime = now;
}

// --- notices ----------------------------------------------------------------------------

void ClientBall::Notify(GameObjectMessage* message) {
    ClientGameObject::Notify(message);
    if (message == nullptr) {
        return;
    }
    static const StringRef kPulse = InternName("pulse");
    // The ball's own messages end in this branch; below it only the carrier's parent change
    // matters.
    if (message->mSubject == mGameObject) {
        switch (message->mCode) {
            case GameObject_ActiveChanged:
                FadeEffect(kPulse, 0, true, 0);
                break;
            case GameObject_DeleteAnnounced:
                FadeEffect(kPulse, 0, false, 0);
                mGameObject->SetDestroyedSubState(true);
                break;
            case GameObject_ParentChanged:
                OnOwnParentChanged(
                    static_cast<GameObjectParentChangedMessage*>(message)->mNewParent);
                break;
            default:
                break;
        }
        return;
    }
    // The notice counts only while its subject still holds the ball and is the local player, so
    // one that comes after a drop starts no check.
    if (message->mCode == GameObject_ParentChanged && message->mSubject != nullptr &&
        message->mSubject == mGameObject->GetParent() && message->mSubject == LocalPlayer()) {
        OnCarrierParentChanged(static_cast<GameObjectParentChangedMessage*>(message)->mNewParent);
    }
}

// Takes the ball's new parent, or null when it was let go. The flags of the shared record, not the
// client one, decide which checks run.
void ClientBall::OnOwnParentChanged(GameObject* carrier) {
    const BallProperties* record = GetBallRecord();
    if (record == nullptr) {
        return;
    }
    const bool vehicleCheck = record->TestBallFlag(BallProperties::kDoVehicleWaterCheck);
    const bool underwaterCheck = record->TestBallFlag(BallProperties::kDoCarrierUnderwaterCheck);
    if (carrier == nullptr) {
        if (vehicleCheck || underwaterCheck) {
            WatchCarrier(nullptr);
            Cancel(kEventWaterCheck);
            Cancel(kEventUnderwaterCheck);
        }
        // The rules follow the carrier only.
        Cancel(kEventSoiCheck);
        return;
    }
    const bool local = carrier == LocalPlayer();
    if (record->ballType != kZureModuleBallType && local &&
        carrier->TestFlag(kBallInWarpgateFlag)) {
        // Picked up inside a warpgate: the server is told at once.
        SessionFace* game = Session();
        KorvaneGameHost* host = game != nullptr ? game->GetGameHost() : nullptr;
        if (KorvaneComm* comm = host != nullptr ? host->GetWorldSession() : nullptr) {
            comm->SendGenericObjectAction49(mGameObject->GetGuid());
        }
    }
    if (record->TestBallFlag(BallProperties::kCantEnterSoi)) {
        // Warnings concern the local player only, so a ball that passes to someone else ends this
        // check.
        if (local) {
            Schedule(kEventSoiCheck);
        } else {
            Cancel(kEventSoiCheck);
        }
    }
    if ((vehicleCheck || underwaterCheck) && local) {
        WatchCarrier(carrier);
        // A carrier already inside a vehicle starts without this check; OnCarrierParentChanged
        // schedules it when the player gets out.
        if (underwaterCheck && carrier->GetParent() == nullptr) {
            Schedule(kEventUnderwaterCheck);
        }
    }
}

// Takes the carrier's new parent, null meaning on foot. Boarding ends the underwater check and
// leaving ends the vehicle check, each only if the record has its flag.
void ClientBall::OnCarrierParentChanged(GameObject* vehicle) {
    const BallProperties* record = GetBallRecord();
    if (record == nullptr) {
        return;
    }
    if (record->TestBallFlag(BallProperties::kDoVehicleWaterCheck)) {
        if (vehicle == nullptr) {
            Cancel(kEventWaterCheck);
        } else if (IsWaterCheckedVehicle(vehicle)) {
            Schedule(kEventWaterCheck);
        }
    }
    if (record->TestBallFlag(BallProperties::kDoCarrierUnderwaterCheck)) {
        if (vehicle != nullptr) {
            Cancel(kEventUnderwaterCheck);
        } else {
            Schedule(kEventUnderwaterCheck);
        }
    }
}

// The same carrier returns early, which avoids a second registration. Otherwise the old one is
// unregistered before the pointer to it is replaced.
void ClientBall::WatchCarrier(GameObject* carrier) {
    GameObject* old = mWatchedCarrier.Get();
    if (old == carrier) {
        return;
    }
    if (old != nullptr) {
        old->RemoveObserver(this, GameObject_ParentChanged);
    }
    mWatchedCarrier.Set(carrier);
    if (carrier != nullptr) {
        (void)carrier->AddObserver(this, GameObject_ParentChanged);
    }
}

// --- the checks ---------------------------------------------------------------------------

TimedEvent*& ClientBall::Slot(BallEvent event) {
    // The slot is returned by reference so that callers can replace or clear the stored pointer
    // itself.
    switch (event) {
        case kEventSoiCheck:
            return mSoiEvent;
        case kEventWaterCheck:
            return mWaterEvent;
        default:
            return mUnderwaterEvent;
    }
}

bool ClientBall::IsCheckScheduled(BallEvent event) const {
    return const_cast<ClientBall*>(this)->Slot(event) != nullptr;
}

// Cancelling first leaves one pending event per check, so a repeated notice restarts the 250 ms
// wait instead of adding a timer.
void ClientBall::Schedule(BallEvent event) {
    TimedEvent*& slot = Slot(event);
    (void)CancelTimedEvent(slot);
    slot = ScheduleTimedEvent(event, kCheckIntervalMs, 0, 0, 0);
}

void ClientBall::Cancel(BallEvent event) {
    (void)CancelTimedEvent(Slot(event));
}

bool ClientBall::OnTimedEvent(uint32_t now, TimedEvent* event) {
    const auto type = static_cast<BallEvent>(event->type);
    if (type != kEventSoiCheck && type != kEventWaterCheck && type != kEventUnderwaterCheck) {
        return ClientGameObject::OnTimedEvent(now, event);
    }
    // This event has already fired; clearing its slot keeps Schedule below from cancelling it.
    Slot(type) = nullptr;
    switch (type) {
        case kEventSoiCheck:
            CheckSphereOfInfluence(now);
            break;
        case kEventWaterCheck:
            CheckVehicleOverWater(now);
            break;
        default:
            CheckCarrierUnderwater(now);
            break;
    }
    // Scheduled again whatever the check found, so a pass without a warning does not end the
    // series.
    Schedule(type);
    return true;
}

std::string ClientBall::WarningText(const char* key) const {
    return std::string(key) + mGameObject->GetClassName().c_str() + "~";
}

void ClientBall::Warn(const char* key) {
    SessionFace* game = Session();
    // The text lasts 250 ms, the same as the gap between checks, so it is renewed while the
    // trouble lasts and goes soon after.
    if (const GameHud* hud = game != nullptr ? game->GetHud() : nullptr) {
        hud->notices->ShowTransientMessage(WarningText(key),
                                           static_cast<int32_t>(kCheckIntervalMs));
    }
}

void ClientBall::CheckSphereOfInfluence(uint32_t now) {
    GameObjectManager* manager = mGameObject->GetManager();
    if (manager == nullptr) {
        return;
    }
    // The root parent's position is used, so a ball whose carrier sits in a vehicle is tested
    // where the vehicle is.
    const Vector3d at = mGameObject->GetRootParent()->GetPosition();
    std::vector<GameObject*> buildings;
    manager->GetObjectsOfType(ObjectClassId::Building, buildings);
    for (GameObject* object : buildings) {
        const auto* building = static_cast<const Building*>(object);
        // The first match ends the search, so overlapping buildings give one warning per pass.
        if ((building->IsFacility() || building->IsTower()) && building->ContainsPoint2D(at)) {
            Warn("@BallWarning_SOI^@");
            (void)PlayAlarm(now);
            return;
        }
    }
}

void ClientBall::CheckVehicleOverWater(uint32_t now) {
    SessionFace* game = Session();
    const BallProperties* record = GetBallRecord();
    if (game == nullptr || game->GetHud() == nullptr || record == nullptr) {
        return;
    }
    const Vector3d at = mGameObject->GetRootParent()->GetPosition();
    float level = 0.0f;
    bool secondLayer = false;
    // Only a craft near the surface goes on: with water at 50, one at 51.5 is checked and one at
    // 52 is not.
    if (!WaterMap::Get().GetWaterLevel(at, level, secondLayer) ||
        std::abs(at.z - level) >= kOnSurfaceTolerance) {
        return;
    }
    float ground = 0.0f;
    Vector3d normal;
    if (engine3d::Engine3d* engine = Engine();
        engine == nullptr || !engine->GetWorldGroundZ(at, ground, normal)) {
        ground = 0.0f;
    }
    // Water at 50 over ground at 30 is 20 deep and warns if the record's minimum is below 20.
    // Without a ground reading, depth counts from height 0.
    if (level - ground > record->vehicleWaterCheckMinDepth) {
        Warn("@BallWarning_OverWater^@");
        (void)PlayAlarm(now);
    }
}

void ClientBall::CheckCarrierUnderwater(uint32_t now) {
    GameObject* carrier = mGameObject->GetParent();
    if (carrier == nullptr) {
        return;
    }
    const Vector3d at = carrier->GetPosition();
    float level = 0.0f;
    bool secondLayer = false;
    // With the surface at 50, a carrier at 48 is 2 under and warns, while one at 48.5 is exactly
    // 1.5 under and does not.
    if (WaterMap::Get().GetWaterLevel(at, level, secondLayer) && !secondLayer &&
        level - at.z > kUnderwaterDepth) {
        Warn("@BallWarning_CarrierUnderwater^@");
        (void)PlayAlarm(now);
    }
}

// Checks that fire together share one beep. The gap is inclusive: after a beep at 1000, calls at
// 1250, 1500 and 1750 are dropped and one at 2000 passes.
bool ClientBall::PlayAlarm(uint32_t now) {
    // The first alarm always sounds, also within 750 ms of the clock's start.
    if (mAlarmSounded && now - mLastAlarmTime <= kAlarmGapMs) {
        return false;
    }
    mAlarmSounded = true;
    mLastAlarmTime = now;
    DeferredCommandQueue* queue = Queue();
    ClientGameObjectManager* manager = GetClientManager();
    SoundSystem* sound = manager != nullptr ? manager->GetServices().sound : nullptr;
    if (queue == nullptr) {
        return false;
    }
    static const StringRef kBeep = InternName("module_alarm_beep.wav");
    // The beep is placed at the listener, not at the ball; without a sound system a default
    // position is sent.
    const Vector3d at = sound != nullptr ? sound->GetListenerPosition() : Vector3d();
    return queue->QueueSoundRequest(kBeep, 1, at, 40.0f, 0.8f, 44);
}
