// What the server's reports about a vehicle's health, power and states do to
// its client: damage stages with their flickering damage effects, control
// taken from (and given back to) the local driver, the force-field hit
// effect, the power warnings to the driver and the hacked controls.
#include <algorithm>
#include <cmath>
#include <string>

#include "core/FileLocal.h"
#include "game_engine/Engine3d.h"
#include "knclient/engine/ClientCollisionZone.h"
#include "knclient/engine/DeferredCommandQueue.h"
#include "knclient/game/session/SessionFace.h"
#include "knclient/objects/avatar/ClientAvatar.h"
#include "knclient/objects/vehicles/ClientVehicle.h"
#include "knclient/objects/vehicles/effects/VehicleDeployPart.h"
#include "knclient/physics/PhysicsFactory.h"
#include "knclient/physics/Physics_C.h"
#include "knclient/properties/ClientVehicleProperties.h"
#include "knclient/sound/VehicleEngineSound.h"
#include "knobjects/shared/properties/GameObjectProperties.h"
#include "knobjects/shared/registry/GameObjectState.h"
#include "knobjects/shared/vehicles/Vehicle.h"
#include "knobjects/shared/vehicles/VehicleProperties.h"
#include "knobjects/shared/vehicles/VehicleTypes.h"

namespace {
namespace FILE_LOCAL {

// The random damage effects' timing when the type's lists are short.
constexpr float kDefaultPeriod = 3.0f;
// A hit's damage effect flags, and the flash of a type's hit highlight.
constexpr uint32_t kPlainHitFlags = 8;
// Also the mark by which OnDamaged recognises a type that has a highlight material.
constexpr uint32_t kHighlightedHitFlags = 12;
constexpr uint32_t kHitHighlightColour = 0x80FFFFFFu;
constexpr float kHitHighlightSeconds = 0.2f;
// The deploy states in which the vehicle stands on its fixed body.
constexpr int32_t kDeployingState = 2;
constexpr int32_t kDeployedState = 3;
constexpr float kDefaultVariance = 1.0f;
// The ids of the damage effect set: three flickering, one steady.
constexpr int32_t kEffectLight = 1;
// Each id is a bit of its own, so a stage's effects can be joined into one mask and picked out
// again one by one.
constexpr int32_t kEffectMedium = 2;
constexpr int32_t kEffectHeavy = 4;
constexpr int32_t kEffectSteady = 8;
// mStateBits while control is taken from the driver.
constexpr uint32_t kControlLost = 24;
// Set and cleared together with kControlLost.
constexpr uint32_t kNoLocalDriveSound = 28;
// The collision zone state of a vehicle whose power is lost.
constexpr uint32_t kPowerLostZoneState = 199;
// The targeted warning.
constexpr float kTargetedRange = 45.0f;
constexpr float kTargetedVolume = 0.7f;
// Effects that run until the vehicle ends them.
constexpr uint32_t kInfiniteEffectLoops = 2;
// The hit indicator stays lit for the set's default.
constexpr float kHitIndicatorSeconds = 1.0f;
// Sides run from 0 to 3 and each has its own bit in mHitSides.
constexpr int32_t kHitSides = 4;
// The vehicle repairs its wreck look from half its health on.
constexpr float kRepairedFraction = 0.5f;
constexpr float kIndicatorDelay = 0.25f;

// Reads a tuning list that may be shorter than the stages; an empty list gives the fallback for
// every index.
float ListEntry(const std::vector<float>& list, size_t i, float fallback) {
    return list.size() > i ? list[i] : fallback;
}

// The critical stage starts and ends the vehicle's floating (and with it
// the water its zone gathers): the zone takes the region the vehicle gives
// now.
void RefreshZoneRegion(Physics_C* physics) {
    if (physics != nullptr) {
        physics->RefreshCollisionZoneRegion();
    }
}

}  // namespace FILE_LOCAL
}  // namespace

// Turns the size of a hit into how long the force field shows, on a straight line between the two
// bounds. With times 1 to 3 and hit points 10 to 50, a hit of 30 gives 1 - (-20 * -2) / -40, which
// is 2.
float ClientVehicle::ForceFieldEffectTime(float hitPoints, float minTime, float maxTime,
                                          float minHitPoints, float maxHitPoints) {
    // Equal hit-point bounds leave no line to follow: the minimum time.
    if (minHitPoints == maxHitPoints) {
        return minTime;
    }
    float d = hitPoints;
    // A hit under one point counts as the smallest, and one beyond the upper bound as the largest,
    // so a huge hit cannot hold the effect longer than maxTime.
    if (d < 1.0f) {
        d = minHitPoints;
    } else if (d > maxHitPoints) {
        d = maxHitPoints;
    }
    return minTime - (minHitPoints - d) * (minTime - maxTime) / (minHitPoints - maxHitPoints);
}

// The player must sit in the driver's seat; riding in another seat is not enough. Without a
// session or an avatar the answer is false.
bool ClientVehicle::IsDrivenByPlayer() const {
    const Vehicle* vehicle = GetVehicle();
    SessionFace* game = Session();
    const GameObject* player = game != nullptr ? game->GetPlayerAvatar() : nullptr;
    return vehicle != nullptr && player != nullptr && vehicle->IsChildInDriverSeat(player);
}

// Used when the vehicle turns critical and when its power is lost. UpdateDamageState clears both
// bits again once health climbs out of the critical stage.
void ClientVehicle::TakeControlFromDriver() {
    mStateBits.Set(FILE_LOCAL::kControlLost);
    DropLocalBehavior();
    mStateBits.Set(FILE_LOCAL::kNoLocalDriveSound);
}

// Starts the flickers named in the mask, timed by the type's lists with the stage as index. A list
// with no entry for the stage falls back to a period of 3 and a variance of 1.
void ClientVehicle::StartDamageFlicker(int32_t stage, int32_t effects) {
    if (mDamageEffects == nullptr) {
        return;
    }
    const auto index = static_cast<size_t>(stage);
    // A named empty list, so that the two references below have something to bind to that lives as
    // long as they do.
    const std::vector<float> none;
    const std::vector<float>& periods =
        mVehicleProperties != nullptr ? mVehicleProperties->criticalHealthRandomPeriods : none;
    const std::vector<float>& variances =
        mVehicleProperties != nullptr ? mVehicleProperties->criticalHealthRandomVariances : none;
    const float period = FILE_LOCAL::ListEntry(periods, index, FILE_LOCAL::kDefaultPeriod);
    const float variance = FILE_LOCAL::ListEntry(variances, index, FILE_LOCAL::kDefaultVariance);
    for (int32_t id :
         {FILE_LOCAL::kEffectLight, FILE_LOCAL::kEffectMedium, FILE_LOCAL::kEffectHeavy}) {
        if ((effects & id) != 0) {
            mDamageEffects->StartFlicker(id, period, variance);
        }
    }
}

// Sorts health into stages 0 (sound) to 4 (critical) and starts or stops what belongs to them. A
// loss can only set a stage by crossing a threshold; a gain, or no change, works the stage out
// anew, but only above the critical limit. At or below that limit a gain leaves the stage as it
// is.
void ClientVehicle::UpdateDamageState(float previousHealth) {
    using namespace FILE_LOCAL;
    const GameObject& shared = *GetGameObject();
    const Vehicle* vehicle = GetVehicle();
    const VehicleProperties* limits =
        vehicle != nullptr ? vehicle->GetVehicleProperties() : nullptr;
    if (limits == nullptr) {
        return;
    }
    const float health = shared.GetHealth();
    // Used as a plain factor: 0.1 with a maximum of 1000 makes 100 the critical limit. The other
    // three thresholds are health values and are compared as they stand.
    const float last = limits->criticalHealthLastPercentage * shared.GetMaxHealth();
    // Kept because the stage is overwritten below, while leaving the critical stage needs steps of
    // its own both before and after that.
    const int32_t old = mDamageState;
    if (health < previousHealth) {
        // The lowest threshold is tested first, so one heavy hit that crosses several of them
        // lands in the worst stage. With limits 100, 200, 400 and 600, a fall from 700 to 150 goes
        // straight to stage 3.
        if (health <= last) {
            // The stage must be set before the zone is refreshed, because the region is read from
            // the vehicle as it is at that moment.
            mDamageState = 4;
            RefreshZoneRegion(mPhysics);
            // The critical stage has no timing of its own and shares index 3 with stage 3.
            StartDamageFlicker(3, kEffectLight | kEffectMedium | kEffectHeavy);
            if (mDamageEffects != nullptr) {
                mDamageEffects->TurnOnLatched(kEffectSteady, 0);
            }
            // The inputs are set to zero as well, or the last steering and throttle would stay in
            // force with nobody able to change them.
            if (IsDrivenByPlayer()) {
                TakeControlFromDriver();
                SetSteerInput(0.0f);
                SetThrottle(0.0f);
                mSpeedFraction = 0.0f;
            }
        } else if (health <= limits->criticalHealthValue3) {
            mDamageState = 3;
            StartDamageFlicker(3, kEffectLight | kEffectMedium | kEffectHeavy);
        } else if (health <= limits->criticalHealthValue2) {
            mDamageState = 2;
            StartDamageFlicker(2, kEffectLight | kEffectMedium);
        } else if (health <= limits->criticalHealthValue1) {
            mDamageState = 1;
            StartDamageFlicker(1, kEffectLight);
        }
    } else if (health > last) {
        // Above the critical limit but not above the third threshold: still the worst stage short
        // of critical. With limits 100, 200, 400 and 600, a health of 500 gives stage 1 and 150
        // keeps this 3.
        int32_t state = 3;
        if (health > limits->criticalHealthValue1) {
            state = 0;
        } else if (health > limits->criticalHealthValue2) {
            state = 1;
        } else if (health > limits->criticalHealthValue3) {
            state = 2;
        }
        // Each flicker stops when health rises above the threshold at which it starts, so a large
        // repair can end all three at once.
        if (mDamageEffects != nullptr) {
            if (health > limits->criticalHealthValue3) {
                mDamageEffects->StopFlicker(kEffectHeavy);
            }
            if (health > limits->criticalHealthValue2) {
                mDamageEffects->StopFlicker(kEffectMedium);
            }
            if (health > limits->criticalHealthValue1) {
                mDamageEffects->StopFlicker(kEffectLight);
            }
        }
        // Leaving the critical stage undoes what entering it did: the steady effect, the two
        // control bits and, for the local driver, the lost control.
        if (old == 4) {
            if (mDamageEffects != nullptr) {
                mDamageEffects->TurnOff(kEffectSteady, 0);
            }
            mStateBits.Clear(kControlLost);
            mStateBits.Clear(kNoLocalDriveSound);
            if (IsDrivenByPlayer()) {
                // Local control returns, counting the vehicle's state
                // reports afresh.
                SetSequence(0);
                DropNetworkBehavior();
            }
        }
        mDamageState = state;
        // After the new stage is stored, for the same reason as when the critical stage begins.
        if (old == 4) {
            RefreshZoneRegion(mPhysics);
        }
    }
    ShowForceFieldHit(std::fabs(health - previousHealth));
}

// Shows the force field for a vehicle that has it raised and whose type names an effect. The
// effect is made once and kept; later hits reuse it and only set the time at which it ends.
void ClientVehicle::ShowForceFieldHit(float hitPoints) {
    if (!mVehicleFlags.Test(kForceFieldState19) || mVehicleProperties == nullptr) {
        return;
    }
    const ClientVehicleProperties& p = *mVehicleProperties;
    if (p.forceFieldDamageEffect.IsNull() || p.forceFieldDamageEffect.IsEmpty()) {
        return;
    }
    engine3d::Engine3d* engine = Engine();
    // The handle doubles as the mark that the effect is already running; a second effect made over
    // it would leave the first with no handle to end it by.
    if (mForceFieldEffect.IsNull() && engine != nullptr) {
        const GameObject& shared = *GetGameObject();
        const Vector3d at = shared.GetPosition();
        const std::array<int32_t, 3> angles = shared.GetOrientation();
        mForceFieldEffect = engine->CreateEffect(p.forceFieldDamageEffect, &at, angles.data(),
                                                 E3DHandle(), 0, FILE_LOCAL::kInfiniteEffectLoops);
        UpdateAmsSphereEffect();
    }
    StartTimedEvent(
        kEventForceField,
        ForceFieldEffectTime(hitPoints, p.forceFieldDamageMinTime, p.forceFieldDamageMaxTime,
                             p.forceFieldDamageMinHitPoints, p.forceFieldDamageMaxHitPoints));
}

// Entry for each health report. Zero health skips the damage stages altogether and only ends the
// force field and the engine sound; otherwise the stage is updated first and the wreck look after
// it.
void ClientVehicle::OnHealthChanged(float previousHealth) {
    GameObject& shared = *GetGameObject();
    const float health = shared.GetHealth();
    if (health <= 0.0f) {
        EndForceFieldHit();
        // With the sound gone, IsEngineRunning answers false at once, even with a driver still
        // aboard.
        mEngineSound.reset();
        return;
    }
    UpdateDamageState(previousHealth);
    const GameObjectProperties* properties = shared.GetProperties();
    const float maxHealth = shared.GetMaxHealth();
    // From here on only a self-repairing type that still shows its wreck look is of interest. The
    // test of the maximum also keeps the division below from dividing by zero.
    if (properties == nullptr || maxHealth <= 0.0f ||
        !properties->TestObjectFlag(GameObjectProperties::kHasAutoRepair) ||
        !mStateBits.Test(kWreckVisuals)) {
        return;
    }
    const float fraction = health / maxHealth;
    // A turret standing on its building's mesh clears its smoke stage by
    // stage; its package stays the building's.
    const bool onMeshState = !MeshState().IsNull();
    if (onMeshState) {
        UpdateRepairStages(fraction);
    }
    // Exactly half is enough: 450 of 900 gives 0.5. Clearing the bit makes the early return above
    // catch later reports, so the rebuild happens once.
    if (fraction >= FILE_LOCAL::kRepairedFraction) {
        mStateBits.Clear(kWreckVisuals);
        if (!onMeshState) {
            RebuildEffectPackages();
        }
        StartTimedEvent(kEventIndicators, FILE_LOCAL::kIndicatorDelay);
    }
}

// Ends the effect and its timer together, so the timer cannot fire later for an effect that is
// already gone. Death, destruction and removal of the vehicle all come through here.
void ClientVehicle::EndForceFieldHit() {
    mVehicleFlags.Clear(kForceFieldEffectShown);
    EndForceFieldEffect();
    CancelTimedEvent(kEventForceField);
    SetAmsVisibilitySphere(false);
}

// Told about other objects as well as the vehicle itself, so the carrier is checked before
// anything else returns. A remembered guid of 0 means there is no carrier.
void ClientVehicle::OnWatchedObjectDestroyed(GameObject* object) {
    if (object != nullptr && mCargoMount.GetRememberedCarrier() != 0 &&
        object->GetGuid() == mCargoMount.GetRememberedCarrier()) {
        mCargoMount.ForgetCarrier();
    }
    if (object != GetGameObject()) {
        return;
    }
    EndForceFieldHit();
    // A wreck moves no parts.
    mMovingParts.Clear();
    // The set is emptied but not removed: OnClockTick chooses by this pointer whether bone turns
    // are gathered or sent to the engine directly.
    if (mBoneRotationAccumulator != nullptr) {
        *mBoneRotationAccumulator = VehicleBoneOverrides();
    }
}

void ClientVehicle::OnWatchedObjectGoingAway(GameObject* object) {
    if (object != nullptr && mCargoMount.GetRememberedCarrier() != 0 &&
        object->GetGuid() == mCargoMount.GetRememberedCarrier()) {
        mCargoMount.ForgetCarrier();
    }
    // The aim keeps a plain pointer to the occupant, which must be dropped before its object
    // disappears.
    if (mTurretAim.GetAligningOccupant() != nullptr &&
        object == mTurretAim.GetAligningOccupant()->GetGameObject()) {
        mTurretAim.SetAligningOccupant(nullptr);
    }
    if (object == GetGameObject()) {
        EndForceFieldHit();
    }
}

// The level picks one of the four messages, so it is checked against 0 to 3 before the table is
// read. Levels 0 to 2 only inform; level 3 also takes control away.
void ClientVehicle::OnPowerStateChanged(int32_t level) {
    static const char* const kKeys[] = {"@VehiclePowerNormal", "@VehiclePowerReducing",
                                        "@VehiclePowerCritical", "@VehiclePowerIsLost"};
    // Only the player at the wheel hears of the power.
    if (!IsDrivenByPlayer() || level < 0 || level > 3) {
        return;
    }
    ShowChatLine(kKeys[level]);
    if (level != 3) {
        return;
    }
    TakeControlFromDriver();
    // The zone's state is changed only if body, zone and engine all exist; the loss of control
    // above does not depend on them.
    ClientCollisionZone* zone = mPhysics != nullptr ? mPhysics->GetCollisionZone() : nullptr;
    engine3d::Engine3d* engine = Engine();
    if (zone != nullptr && zone->HasZone() && engine != nullptr) {
        (void)engine->SetCollisionZoneState(zone->GetHandle(), FILE_LOCAL::kPowerLostZoneState);
    }
}

// Acts on two states and ignores the others: automatic targeting, which warns by sound, and
// hacking, which may scramble the controls.
void ClientVehicle::OnObjectStateChanged(int32_t kind, bool added) {
    using namespace FILE_LOCAL;
    GameObject& shared = *GetGameObject();
    if (kind == GameObjectState::kAutoTargeting) {
        // Each new target's state takes the type's autofire tuning.
        if (added) {
            (void)ReadResourceTuning();
        }
        if (DeferredCommandQueue* queue = Queue(); queue != nullptr && added) {
            static const StringRef kTargeted = InternName("is_targeted.wav");
            (void)queue->QueueSoundRequest(kTargeted, 1, shared.GetPosition(), kTargetedRange,
                                           kTargetedVolume, 0);
        }
        return;
    }
    if (kind != GameObjectState::kHacked) {
        return;
    }
    // Set both when the hack begins and when it ends.
    mStateBits.Set(kRefreshPending);
    engine3d::Engine3d* engine = Engine();
    // The state is gone by the time its end is told, so the vehicle keeps
    // whether it slowed itself for the virus and undoes exactly that.
    if (added && IsControlVirusActive() && !mControlVirus) {
        // The remembered flag keeps a second report from halving the speed again. A cruise speed
        // of 20 drops to 10, stays there however often the state is added, and returns to 20 when
        // it ends.
        mControlVirus = true;
        // A forced throttle has its cruise speed left alone.
        if (!mStateBits.Test(kThrottleForced)) {
            mCruiseSpeed *= 0.5f;
        }
        if (mJammerEffect.IsNull() && engine != nullptr) {
            static const StringRef kJammer = InternName("emit_trek_jammer");
            const Vector3d at = shared.GetPosition();
            const std::array<int32_t, 3> angles = shared.GetOrientation();
            mJammerEffect = engine->CreateEffect(kJammer, &at, angles.data(), E3DHandle(), 0,
                                                 kInfiniteEffectLoops);
        }
        if (IsPlayerVehicle()) {
            ShowCenterMessage("@ControlsScrambled");
            ShowChatLine("@ControlsScrambled");
        }
    } else if (!added && mControlVirus) {
        mControlVirus = false;
        if (!mStateBits.Test(kThrottleForced)) {
            mCruiseSpeed *= 2.0f;
        }
        if (!mJammerEffect.IsNull() && engine != nullptr) {
            (void)engine->TerminateEffect(mJammerEffect);
        }
        // Cleared even when there was no engine to end the effect, so the next virus can make a
        // new one.
        mJammerEffect = E3DHandle();
    }
}

// Lights the indicator for the side that was hit, with more effects the worse the damage stage.
// Side 2 sets bit 4 in mHitSides; a side outside 0 to 3 is dropped before the shift.
void ClientVehicle::ShowHitIndicator(int32_t side) {
    using namespace FILE_LOCAL;
    if (mDamageEffects == nullptr || side < 0 || side >= kHitSides) {
        return;
    }
    mHitSides |= 1u << side;
    int32_t effects = 0;
    switch (mDamageState) {
        case 0:
        case 1:
            effects = kEffectLight;
            break;
        case 2:
            effects = kEffectLight | kEffectMedium;
            break;
        case 3:
        case 4:
            effects = kEffectLight | kEffectMedium | kEffectHeavy | kEffectSteady;
            break;
        default:
            break;
    }
    // The steady effect is lit here for a limited time on one side, unlike the latched one of the
    // critical stage.
    for (int32_t id : {kEffectLight, kEffectMedium, kEffectHeavy, kEffectSteady}) {
        if ((effects & id) != 0) {
            mDamageEffects->TurnOn(id, side, kHitIndicatorSeconds);
        }
    }
}

// --- hits and the box that splash damage aims at ----------------------------------------

void ClientVehicle::OnDamaged() {
    // The highlighted flags are returned only when the type's properties exist and name a
    // material, which is why the properties are used below without another check.
    if (GetDamageEffectFlags() != FILE_LOCAL::kHighlightedHitFlags) {
        return;
    }
    StartSurfaceEffect(mVehicleProperties->hitHighlightMaterial, FILE_LOCAL::kHitHighlightColour,
                       FILE_LOCAL::kHitHighlightSeconds, FILE_LOCAL::kHitHighlightSeconds,
                       FILE_LOCAL::kHitHighlightSeconds, 1);
}

uint32_t ClientVehicle::GetDamageEffectFlags() const {
    const bool highlighted = mVehicleProperties != nullptr &&
                             !mVehicleProperties->hitHighlightMaterial.IsNull() &&
                             !mVehicleProperties->hitHighlightMaterial.IsEmpty();
    return highlighted ? FILE_LOCAL::kHighlightedHitFlags : FILE_LOCAL::kPlainHitFlags;
}

// Two kinds swap to a deployed body while deploying or deployed, provided their type names one;
// otherwise the general choice of the base class holds.
StringRef ClientVehicle::GetPhysicsModelName() const {
    const Vehicle* vehicle = GetVehicle();
    const int32_t state = vehicle != nullptr ? vehicle->GetDeployState() : 0;
    if ((mKind == kVehicleAnt || mKind == kVehicleFlail) &&
        (state == FILE_LOCAL::kDeployingState || state == FILE_LOCAL::kDeployedState) &&
        mVehicleProperties != nullptr && !mVehicleProperties->physicsDeployed.IsNull() &&
        !mVehicleProperties->physicsDeployed.IsEmpty()) {
        return mVehicleProperties->physicsDeployed;
    }
    return ClientGameObject::GetPhysicsModelName();
}

// The two kinds with a deployed body get it from GetPhysicsModelName. For the rest the name is
// built from the type's own: a type called "x" uses "x_fixed".
StringRef ClientVehicle::GetFixedPhysicsModelName() const {
    if (mKind == kVehicleAnt || mKind == kVehicleFlail) {
        return GetPhysicsModelName();
    }
    const GameObjectProperties* properties = GetGameObject()->GetProperties();
    if (properties == nullptr) {
        return StringRef::NullName();
    }
    const std::string name = std::string(properties->GetName().c_str()) + "_fixed";
    return InternName(name.c_str());
}

// Gives the box of the body the vehicle stands on at present: the fixed one while deploying or
// deployed, the driving one otherwise.
void ClientVehicle::GetCollisionBounds(Vector3d& boxMin, Vector3d& boxMax) const {
    const Vehicle* vehicle = GetVehicle();
    const int32_t state = vehicle != nullptr ? vehicle->GetDeployState() : 0;
    const bool fixed = state == FILE_LOCAL::kDeployingState || state == FILE_LOCAL::kDeployedState;
    const StringRef model = fixed ? GetFixedPhysicsModelName() : GetPhysicsModelName();
    PhysicsFactory* physics = Physics();
    // The box counts only if the lookup returns more than 0; on any other result both corners are
    // reset below.
    if (physics != nullptr && !model.IsNull() &&
        physics->GetRaytraceBoundForModel(model, boxMin, boxMax) > 0.0f) {
        return;
    }
    // No physics model, no box: an empty one at the vehicle's centre.
    boxMin = Vector3d();
    boxMax = Vector3d();
}

// Returns true only for the call that disables the vehicle, so the message appears once.
// UpdateEngineEffects reads the same bit to stop the exhaust.
bool ClientVehicle::DisableForWater() {
    if (mStateBits.Test(kDisabledByWater)) {
        return false;
    }
    mStateBits.Set(kDisabledByWater);
    ShowCenterMessage("@VehicleIsDisabledDueToWater");
    return true;
}
