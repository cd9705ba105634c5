// The vehicle's timed events, the entry markers it shows a player standing
// beside it, and the permission groups that decide who may use its
// equipment or load it as cargo.
#include <cmath>

#include "core/FileLocal.h"
#include "core/files/Resource.h"
#include "game_engine/Engine3d.h"
#include "knclient/game/session/SessionFace.h"
#include "knclient/objects/avatar/ClientAvatar.h"
#include "knclient/objects/vehicles/ClientVehicle.h"
#include "knclient/objects/vehicles/mounts/ClientVehicleAvatarMountPoint.h"
#include "knclient/objects/vehicles/mounts/ClientVehicleMountZones.h"
#include "knclient/properties/ClientVehicleProperties.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/properties/PropertiesManager.h"
#include "knobjects/shared/registry/GameObject.h"
#include "knobjects/shared/registry/GameObjectManager.h"
#include "knobjects/shared/registry/GameObjectStateAutoTargeting.h"
#include "knobjects/shared/registry/ObjectClassId.h"
#include "knobjects/shared/vehicles/MountZone.h"
#include "knobjects/shared/vehicles/Vehicle.h"
#include "knobjects/shared/vehicles/VehicleAvatarMountPoint.h"

namespace {
namespace FILE_LOCAL {

// Events whose handle the vehicle keeps (the others run on their own).
bool KeepsHandle(int32_t event) {
    // Events missing here that repeat, such as kEventIndicators, still have their handle stored,
    // because StartTimedEvent also keeps it for a nonzero period. For the rest, such as
    // kEventSeatAnimation, StartTimedEvent leaves the slot as it was.
    switch (event) {
        case ClientVehicle::kEventLockOut6:
        case ClientVehicle::kEventDeployAbort:
        case ClientVehicle::kEventTerrainChecks:
        case ClientVehicle::kEventTerrainReport:
        case ClientVehicle::kEventForceField:
        case ClientVehicle::kEventLockOut16:
        case ClientVehicle::kEventPhysicsCreated:
        case ClientVehicle::kEventUnderTerrain:
        case ClientVehicle::kEventDomePush:
        // The horn's event stands for the sounding horn.
        case ClientVehicle::kEventHorn:
            return true;
        default:
            return false;
    }
}

// Repeating events and their period (ms); 0 for one-shot events.
uint32_t RepeatPeriod(int32_t event) {
    // A nonzero period does two things in StartTimedEvent: the event is scheduled with repeat
    // count -1, and its handle is kept so that it can be stopped. An event added here also needs a
    // branch in OnTimedEvent that returns false while it should go on.
    switch (event) {
        case ClientVehicle::kEventSurfaceCheck:
        case ClientVehicle::kEventUnderTerrain:
            return 1000;
        case ClientVehicle::kEventIndicators:
            return 250;
        default:
            return 0;
    }
}

// Raised by SuspendPhysics and lowered again when kEventPhysicsSuspended fires.
constexpr uint32_t kClientPhysicsGone = 29;
}  // namespace FILE_LOCAL
}  // namespace

// Starting an event whose handle is kept replaces the one still pending, since the slot in mEvents
// is cancelled first. An event number outside mEvents is ignored.
void ClientVehicle::StartTimedEvent(int32_t event, float seconds, int32_t data) {
    if (event < 0 || static_cast<size_t>(event) >= mEvents.size()) {
        return;
    }
    // This has to come before the switch below: cancelling clears kAuxEvent12Pending and
    // kForceFieldState20, which the new event then sets again.
    CancelTimedEvent(event);
    // Seconds become whole milliseconds, so 2.5 gives 2500. A negative time counts as 0, which
    // also keeps it out of the unsigned cast.
    const uint32_t delay = static_cast<uint32_t>(std::lround(std::max(seconds, 0.0f) * 1000.0f));
    const uint32_t period = FILE_LOCAL::RepeatPeriod(event);
    // The delay and the period are separate: kEventIndicators started with 1.0 second passes delay
    // 1000, period 250 and count -1, while a one-shot event passes period 0 and count 0.
    TimedEvent* handle = ScheduleTimedEvent(event, delay, period, period != 0 ? -1 : 0, data);
    if (FILE_LOCAL::KeepsHandle(event) || period != 0) {
        mEvents[static_cast<size_t>(event)] = handle;
    }
    // For the terrain report and the force field the flag stands while the event is pending: it is
    // set here and cleared when the event fires or is cancelled. The collision bit works the other
    // way round, off during the delay and on once the event fires.
    switch (event) {
        case kEventTerrainReport:
            mAuxFlags |= kAuxEvent12Pending;
            break;
        case kEventForceField:
            mVehicleFlags.Set(kForceFieldState20);
            break;
        case kEventCollisionArmed:
            mAuxFlags &= ~kAuxCollisionArmed;
            break;
        default:
            break;
    }
}

void ClientVehicle::CancelTimedEvent(int32_t event) {
    if (event < 0 || static_cast<size_t>(event) >= mEvents.size()) {
        return;
    }
    // A reference, so that emptying it below changes the slot in mEvents itself and not a copy.
    TimedEvent*& handle = mEvents[static_cast<size_t>(event)];
    switch (event) {
        case kEventDomePush:
            // Forgotten, not cancelled: the earlier one still fires.
            handle = nullptr;
            return;
        // This bit is set when the event fires, so restarting the checks takes it back until the
        // new delay has run out.
        case kEventTerrainChecks:
            mAuxFlags &= ~kAuxTerrainChecks;
            break;
        case kEventTerrainReport:
            mAuxFlags &= ~kAuxEvent12Pending;
            break;
        case kEventForceField:
            mVehicleFlags.Clear(kForceFieldState20);
            break;
        // StartTimedEvent stores no handle for this event, so just the bit is cleared here. One
        // that is already scheduled still fires and sets the bit again.
        case kEventCollisionArmed:
            mAuxFlags &= ~kAuxCollisionArmed;
            return;
        default:
            break;
    }
    (void)ClientGameObject::CancelTimedEvent(handle);
}

// Answers from the stored handle, so it tells nothing about events StartTimedEvent keeps none for:
// after starting kEventSeatAnimation it still says false, and kSeatAnimationRunning has to be
// asked instead.
bool ClientVehicle::HasPendingEvent(int32_t event) const {
    return event >= 0 && static_cast<size_t>(event) < mEvents.size() &&
           mEvents[static_cast<size_t>(event)] != nullptr;
}

// A branch returns true when the event is over and false when a repeating one is to go on. Types
// not handled here go to the base class.
bool ClientVehicle::OnTimedEvent(uint32_t now, TimedEvent* event) {
    const int32_t type = event->type;
    TimedEvent** handle = type >= 0 && static_cast<size_t>(type) < mEvents.size()
                              ? &mEvents[static_cast<size_t>(type)]
                              : nullptr;
    // A one-shot event is finished once it fired: its handle goes.
    auto forget = [&] {
        // The slot is emptied if it still holds this very event, so a newer one started meanwhile
        // keeps its handle. The dome push is the exception: its earlier events are not cancelled,
        // so the first of two overlapping pushes to fire empties the slot even though it holds the
        // second.
        if (handle != nullptr && (*handle == event || type == kEventDomePush)) {
            *handle = nullptr;
        }
    };
    switch (type) {
        // These five have no work to do when they fire. Their stored handle is the state itself,
        // and HasPendingEvent turns false once it is forgotten.
        case kEventLockOut6:
        case kEventDeployAbort:
        case kEventLockOut16:
        case kEventPhysicsCreated:
        case kEventDomePush:
            forget();
            return true;
        case kEventHorn:
            // The sample has run its length: the horn may sound again.
            mHornSound = 0;
            forget();
            return true;
        case kEventTurretPush:
            mTurretPush.EndTurretPush(event);
            forget();
            return true;
        case kEventBailLanding:
            forget();
            mDropLanding.EndLandingEffect();
            return true;
        case kEventTerrainChecks:
            forget();
            mAuxFlags |= kAuxTerrainChecks;
            // The same flag the repeating kEventSurfaceCheck raises every second, so a check is
            // asked for now instead of at its next turn.
            mVehicleFlags.Set(kSurfaceCheck);
            return true;
        case kEventArm10:
            mAuxFlags |= kAuxEvent10;
            return true;
        case kEventSurfaceCheck:
            mVehicleFlags.Set(kSurfaceCheck);
            return false;
        case kEventTerrainReport:
            forget();
            mAuxFlags &= ~kAuxEvent12Pending;
            return true;
        case kEventForceField:
            forget();
            mVehicleFlags.Clear(kForceFieldState20);
            return true;
        case kEventCollisionArmed:
            mAuxFlags |= kAuxCollisionArmed;
            return true;
        case kEventIndicators: {
            // Returning true ends the repetition, and the slot is emptied first so that no handle
            // to a finished event stays behind.
            if (GetGameObject()->IsDestroyed()) {
                forget();
                return true;
            }
            SessionFace* game = Session();
            auto* player =
                game != nullptr ? As<ClientAvatar>(Of(game->GetPlayerAvatar())) : nullptr;
            if (player != nullptr) {
                mZoneMarkers.UpdateAvatarZoneIndicators(player);
                const Vehicle* vehicle = GetVehicle();
                if (vehicle != nullptr && vehicle->GetCargoZoneCount() > 0) {
                    mZoneMarkers.UpdateCargoZoneIndicators(player);
                }
                if (vehicle != nullptr && vehicle->GetEquipmentZoneCount() > 0) {
                    mZoneMarkers.UpdateEquipmentZoneIndicators(player);
                }
                // Placed after the avatar, cargo and equipment indicators have been brought up to
                // date. Without a player avatar none of this runs and kRefreshPending stays set
                // for a later turn.
                mZoneMarkers.PlaceZoneMarkers();
                mStateBits.Clear(kRefreshPending);
            }
            return false;
        }
        case kEventUnderTerrain:
            if (GetGameObject()->IsDestroyed()) {
                forget();
                return true;
            }
            mImpacts.CheckUnderTerrain();
            return false;
        case kEventSeatAnimation:
            // UpdateEnergyGunBone starts this event when the gun is fully down. With the running
            // bit gone and kEnergyGunLowered still set, its next call begins to swing the gun back
            // up.
            mStateBits.Clear(kSeatAnimationRunning);
            return true;
        case kEventPhysicsSuspended:
            // Just the flag is lowered; the physics object that SuspendPhysics destroyed is not
            // created again here.
            SetFlag(FILE_LOCAL::kClientPhysicsGone, false);
            return true;
        default:
            return ClientGameObject::OnTimedEvent(now, event);
    }
}

// The flag is raised even when there was no physics object to destroy. A time of zero or less
// still goes through the event, with a delay of 0.
void ClientVehicle::SuspendPhysics(float seconds) {
    if (mPhysics != nullptr) {
        DestroyPhysics();
    }
    SetFlag(FILE_LOCAL::kClientPhysicsGone, true);
    StartTimedEvent(kEventPhysicsSuspended, seconds);
}

namespace {
namespace FILE_LOCAL {

// Avatars and vehicles of every empire: what an automatic turret aims at.
constexpr uint32_t kAutofireSearchMask = 0x00000003;

// A time in whole milliseconds, rounded; nothing below 0.
// The record's milliseconds as whole numbers: truncated, as every real to
// integer conversion outside the physics integration.
uint32_t RoundedMs(float value) {
    // The fraction is dropped, so 1500.7 gives 1500 and 0.9 gives 0. The test keeps negative
    // values out of the unsigned cast, where the result would be undefined.
    return value > 0.0f ? static_cast<uint32_t>(value) : 0u;
}

}  // namespace FILE_LOCAL
}  // namespace

// True means that the record, the auto-targeting state and autofire_accuracy were all found. False
// does not mean nothing changed: values read before the failing step have already been applied.
bool ClientVehicle::ReadResourceTuning() {
    using namespace FILE_LOCAL;
    GameObject& shared = *GetGameObject();
    Resource* database = PropertiesManager::GetGameObjectsDatabase();
    const ResourceRecord* record =
        database != nullptr ? database->FindRecord(shared.GetClassName()) : nullptr;
    if (record == nullptr) {
        return false;
    }
    // Shared by all the reads below. Each setter runs only if its own read succeeded, so a
    // property missing from the record leaves the state's value alone.
    float value = 0.0f;
    engine3d::Engine3d* engine = Engine();
    // Done before the state is looked up, so the radius also reaches vehicles without
    // auto-targeting.
    if (record->GetFloatProperty(StringRef("radius"), value) && !GetSpherePack().IsNull() &&
        engine != nullptr) {
        (void)engine->SetSpherePackPosRadius(GetSpherePack(), shared.GetPosition(), value);
    }
    // The cast is unchecked and relies on the state found under kAutoTargeting being of this type.
    auto* state = static_cast<GameObjectStateAutoTargeting*>(
        shared.GetStates().FindState(GameObjectState::kAutoTargeting));
    if (state == nullptr) {
        return false;
    }
    if (record->GetFloatProperty(StringRef("autofire_turnrate"), value)) {
        state->SetTurnRate(value);
    }
    if (record->GetFloatProperty(StringRef("autofire_charge_duration"), value)) {
        state->SetChargeMs(RoundedMs(value));
    }
    if (record->GetFloatProperty(StringRef("autofire_shooting_duration"), value)) {
        state->SetShootingMs(RoundedMs(value));
    }
    if (record->GetFloatProperty(StringRef("autofire_orientation_duration"), value)) {
        state->SetOrientationMs(RoundedMs(value));
    }
    if (record->GetFloatProperty(StringRef("autofire_shooting_rate"), value)) {
        state->SetShotIntervalMs(RoundedMs(value));
    }
    if (record->GetFloatProperty(StringRef("autofire_turnrate_shooting"), value)) {
        state->SetTurnRateShooting(value);
    }
    if (record->GetFloatProperty(StringRef("autofire_damage_duration"), value)) {
        state->SetRestMs(RoundedMs(value));
    }
    if (!record->GetFloatProperty(StringRef("autofire_accuracy"), value)) {
        return false;
    }
    state->SetAccuracy(value);
    return true;
}

// The newest arrival takes over: with target 40, object 57 entering goes to SetAutofireTarget,
// while 40 entering again changes nothing. When the current target leaves, targeting stops without
// a search for another object still in range.
int ClientVehicle::OnSpherePackMessage(int32_t message, int32_t, int32_t guid) {
    GameObject& shared = *GetGameObject();
    const int32_t current = shared.GetAutoTargetGuid();
    if (message == kObjectEntered) {
        // The turret's own sphere pack lies in its range too.
        if (guid != 0 && guid != current && guid != shared.GetGuid()) {
            SetAutofireTarget(guid);
        }
    } else if (message == kObjectLeft) {
        if (guid != 0 && guid == current) {
            shared.StopAutoTargeting();
        }
    }
    return 0;
}

void ClientVehicle::SetAutofireTarget(int32_t guid) {
    GameObject& shared = *GetGameObject();
    GameObjectManager* manager = shared.GetManager();
    // The range test comes before the cast to 16 bits; without it 65537 would turn into 1 and name
    // a different object.
    GameObject* object = manager != nullptr && guid > 0 && guid <= 0xFFFF
                             ? manager->GetObject(static_cast<uint16_t>(guid))
                             : nullptr;
    const ClientGameObject* client = ClientGameObject::Of(object);
    if (client != nullptr && (client->GetForceFieldId() == GetForceFieldId() || IsFlag2Bit5Set())) {
        (void)shared.StartAutoTargeting(static_cast<uint16_t>(guid));
    } else {
        // Reached for an unknown object as well as for one that fails the test above. A refused
        // newcomer therefore ends the targeting of the earlier object too.
        shared.StopAutoTargeting();
    }
}

void ClientVehicle::SetSpherePack(E3DHandle pack) {
    ClientGameObject::SetSpherePack(pack);
    const float range = GetGameObject()->GetRecord().autofireTargetingRange;
    engine3d::Engine3d* engine = Engine();
    // Listening is asked for only with a pack, an engine and a range above 0 in the object's
    // record. The base class is given the pack in every case, a null one included.
    if (!pack.IsNull() && range > 0.0f && engine != nullptr) {
        (void)engine->ListenToRange(pack, FILE_LOCAL::kAutofireSearchMask, range);
    }
}
