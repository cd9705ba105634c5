// The seat hand-over: the shared avatar's parent change into or out of a
// vehicle seat starts the seating, and around it the readiness wait, the
// seat names, the camera modes offered, the grip animations and the vehicle
// a fall left behind.
#include <algorithm>
#include <cmath>
#include <string>

#include "core/FileLocal.h"
#include "core/math/Matrix.h"
#include "knclient/engine/ClientSettings.h"
#include "knclient/game/links/GameHud.h"
#include "knclient/game/parts/KorvaneGameActions.h"
#include "knclient/game/session/SessionFace.h"
#include "knclient/objects/avatar/ClientAvatar.h"
#include "knclient/objects/vehicles/ClientVehicle.h"
#include "knclient/objects/vehicles/flight/FlightStates.h"
#include "knclient/objects/vehicles/ground/ClientHoverVehicle.h"
#include "knclient/physics/Physics_C.h"
#include "knclient/properties/ClientVehicleAvatarMountPointProperties.h"
#include "knclient/properties/ClientVehicleProperties.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/registry/GameObjectManager.h"
#include "knobjects/shared/registry/GameObjectMessage.h"
#include "knobjects/shared/registry/MyThunk.h"
#include "knobjects/shared/registry/ObjectClassId.h"
#include "knobjects/shared/vehicles/FrameVehicle.h"
#include "knobjects/shared/vehicles/MountZone.h"
#include "knobjects/shared/vehicles/Vehicle.h"
#include "knobjects/shared/vehicles/VehicleAvatarMountPoint.h"

namespace {
namespace FILE_LOCAL {

// Length of the wait UpdateMountReadiness counts, and the divisor that turns elapsed time into a
// percentage for the progress bar.
constexpr float kReadinessSeconds = 2.0f;
constexpr int32_t kReadinessBar = 1;
// Delay of the kEventLeftVehicle event that LeaveSeat schedules when the soldier falls out.
constexpr uint32_t kLeftVehicleMs = 1000;
// Added to the height of the exit point on a fall, after that height has been lifted to the
// ground.
constexpr float kFallRaise = 1.5f;
// A hover vehicle lets its rider out by sinking only while it moves at no
// more than this share of its top speed.
constexpr float kRideExitSpeed = 0.1f;
constexpr int32_t kShuttleKind = 12;
constexpr int32_t kDropshipKind = 4;
// 16384 angle units a turn: acos in radians x 16384 / 2π.
constexpr float kRadiansToAngle = 2607.5945f;
// 2048 of 16384 units is an eighth of a turn, so a vehicle counts as tilted over beyond 45
// degrees.
constexpr float kTiltLimit = 2048.0f;
// The ground under a seat's exit: terrain and structures a little above and
// below it.
constexpr float kGroundProbeAbove = 2.0f;
// Together with the probe above, the ray spans 22 units: for a point at height 50 it runs from 52
// down to 30.
constexpr float kGroundProbeBelow = 20.0f;
constexpr uint32_t kGroundMask = 3;

// Gives null both for a missing seat and for a seat whose properties are of another type, so
// callers must test the result before reading it.
const ClientVehicleAvatarMountPointProperties* SeatRecord(const VehicleAvatarMountPoint* seat) {
    return seat != nullptr
               ? dynamic_cast<const ClientVehicleAvatarMountPointProperties*>(seat->GetProperties())
               : nullptr;
}

// Indexes 0 to 2 pick a code from the table; negative or larger values give the fallback instead
// of reading past its end.
const char* EmpireCode(int32_t empire) {
    static const char* const kCodes[] = {"AU", "OL", "ZU"};
    return empire >= 0 && empire <= 2 ? kCodes[empire] : "NE";
}

}  // namespace FILE_LOCAL
}  // namespace

// Handles the arrival first and the departure second. The two halves are independent: a move
// straight from one vehicle to another runs both, while a first mount or a plain dismount runs one
// of them.
void AvatarSeat::OnParentChanged(GameObject* oldParent, uint32_t oldSlot, GameObject* newParent,
                                 uint32_t newSlot) {
    Avatar& avatar = *mSoldier.GetAvatar();
    mSoldier.mStateBits.Clear(ClientAvatar::kBitCargoDismountWanted);
    mSoldier.mStateBits.Clear(ClientAvatar::kBitCargoDismountSent);
    // Whatever seat or place the server gave, the mount waits are over.
    mSoldier.mMountRequestVehicle.SetObject(nullptr);
    mSoldier.ClearUseTarget();
    // A new change of place ends any ride the last one began.
    mSoldier.SetRiddenVehicle(nullptr);
    // With this flag set the seat change starts the timed readiness wait and seats or unseats him
    // directly; without it a hover vehicle may first carry out the ride itself.
    const bool help = ClientSettings::Get().IsFlagSet(ClientAvatar::kUseHelpFlag);
    if (newParent != nullptr) {
        // Any new parent, vehicle or not, ends standing on the ground object and a running
        // fade-out.
        mSoldier.mGroundObject = nullptr;
        mSoldier.mStateBits.Clear(ClientAvatar::kBitFadingOut);
        if (auto* vehicle = As<Vehicle>(newParent)) {
            // The carried ball's effect waits outside the vehicle.
            (void)mSoldier.HideKeyedEffect(0);
            // A soldier sits upright and stops running on his own.
            mSoldier.mStateBits.Clear(ClientAvatar::kBitCrouchLatch);
            avatar.AssignAvatarFlag(Avatar::kCrouched, false);
            mSoldier.mVerticalOffset = 0.0f;
            // An anchored or anchoring soldier keeps his autorun bit through the seating.
            if (mSoldier.mStateBits.Test(ClientAvatar::kBitAutorun) &&
                !avatar.TestAvatarFlag(Avatar::kAnchored) &&
                !avatar.TestAvatarFlag(Avatar::kAnchoring)) {
                // In the heavy exosuit the bit goes only if StopAutorun agrees, so it keeps
                // matching what that call reports; in other suits it is simply cleared.
                if (avatar.GetExosuitType() == ClientAvatar::kHeavyExosuit) {
                    if (mSoldier.StopAutorun(true)) {
                        mSoldier.mStateBits.Clear(ClientAvatar::kBitAutorun);
                    }
                } else {
                    mSoldier.mStateBits.Clear(ClientAvatar::kBitAutorun);
                }
            }
            // Drops the observer on a vehicle he left earlier; the departure half below may set a
            // new one.
            mSoldier.SetWatchedObject(0);
            if (help) {
                StartMountReadiness(vehicle, true);
                mSoldier.mStateBits.Set(ClientAvatar::kBitExitPointKnown);
                mSoldier.EnterSeat(vehicle, static_cast<int32_t>(newSlot));
            } else if (!RideHoverVehicle(*vehicle, static_cast<int32_t>(newSlot), true)) {
                mSoldier.EnterSeat(vehicle, static_cast<int32_t>(newSlot));
            }
        }
    }
    // An old parent that is missing or is no vehicle has no seat to leave, and the change is
    // complete.
    auto* left = As<Vehicle>(oldParent);
    if (left == nullptr) {
        return;
    }
    // From now on the soldier observes the vehicle he left, until the next call of
    // SetWatchedObject replaces it.
    mSoldier.SetWatchedObject(left->GetGuid());
    mSoldier.mStateBits.Clear(ClientAvatar::kBitSeated);
    if (help) {
        StartMountReadiness(left, false);
        mSoldier.LeaveSeat(left, static_cast<int32_t>(oldSlot));
    } else if (!RideHoverVehicle(*left, static_cast<int32_t>(oldSlot), false)) {
        mSoldier.LeaveSeat(left, static_cast<int32_t>(oldSlot));
    }
    // Read from the old vehicle with the old slot, because the soldier's own seat fields may
    // already have been rewritten by LeaveSeat.
    const ClientVehicleAvatarMountPointProperties* record =
        FILE_LOCAL::SeatRecord(left->GetMountPoint(static_cast<int32_t>(oldSlot)));
    if (mSoldier.IsLocalPlayer() && record != nullptr &&
        record->TestClientFlag(ClientVehicleAvatarMountPointProperties::kBallgun)) {
        mSoldier.Motion().SetInBallgunSeat(false);
    }
    (void)mSoldier.ShowKeyedEffect(0);
}

// Lets a hover vehicle perform the mount or dismount. False means nothing was started and the
// caller must call EnterSeat or LeaveSeat itself; true means this path does so, now or when the
// ride ends.
bool AvatarSeat::RideHoverVehicle(Vehicle& vehicle, int32_t seat, bool mounting) {
    auto* hover = As<ClientHoverVehicle>(mSoldier.Of(&vehicle));
    const ClientVehicleProperties* type =
        hover != nullptr ? hover->GetVehicleProperties() : nullptr;
    // The ride needs both the flag and a positive offset time; a vehicle that is no hover vehicle
    // has no type here and is turned away by the same test.
    if (type == nullptr ||
        !type->TestVehicleFlag(ClientVehicleProperties::kHoverRequiresMultMeshSeq) ||
        !(type->hoverAnimZOffsetTime > 0.0f)) {
        return false;
    }
    // A hover still moving throws its rider off like any other vehicle.
    if (!mounting &&
        hover->GetCurrentSpeed() > FILE_LOCAL::kRideExitSpeed * hover->GetReferenceSpeed()) {
        // At a reference speed of 20 the limit is 2: a rider leaving at 3 is sent back to
        // LeaveSeat, which applies the same tenth when it decides whether he falls.
        return false;
    }
    // Recorded before the hover vehicle is asked, so that FinishRide, which clears it, has the
    // last word when there is no wait.
    mSoldier.SetRiddenVehicle(hover);
    if (const ClientVehicleAvatarMountPointProperties* record =
            FILE_LOCAL::SeatRecord(vehicle.GetMountPoint(seat))) {
        mSoldier.mMountSector = record->PickMountDismountSector();
        mSoldier.mMountRadius = record->mountDismountRadius;
    }
    // Mounting also hands over where the soldier stands; a dismount needs just the soldier and his
    // seat.
    const bool waiting = mounting ? hover->AddPendingMount(mSoldier.mGameObject, seat,
                                                           mSoldier.mGameObject->GetPosition())
                                  : hover->AddPendingDismount(mSoldier.mGameObject, seat);
    // The hover vehicle has nothing to wait for, so the seat change completes within this call.
    // The result is still true, which keeps the caller from doing it again.
    if (!waiting) {
        FinishRide(&vehicle, seat, mounting);
    }
    return true;
}

// Ends a ride and performs the seat change it delayed. The ride is cleared even when the vehicle
// is null, so the soldier does not stay bound to one that is gone.
void AvatarSeat::FinishRide(Vehicle* vehicle, int32_t seat, bool mount) {
    mSoldier.SetRiddenVehicle(nullptr);
    if (vehicle == nullptr) {
        return;
    }
    if (!mount) {
        // During the ride his parent may have changed; he is seated only if this vehicle still
        // holds him. A dismount has no such check, since he has already left it as his parent.
        mSoldier.LeaveSeat(vehicle, seat);
    } else if (mSoldier.mGameObject->GetParent() == vehicle) {
        mSoldier.EnterSeat(vehicle, seat);
    }
}

// Null ends the ride; a vehicle replaces whatever was watched before.
void ClientAvatar::SetRiddenVehicle(ClientGameObject* vehicle) {
    mRidingVehicle.Watch(vehicle);
}

// There is one wait per soldier: a second call reuses the object, overwrites vehicle and
// direction, and starts the time again from zero.
void AvatarSeat::StartMountReadiness(GameObject* vehicle, bool mounting) {
    if (mSoldier.mMountReadiness == nullptr) {
        mSoldier.mMountReadiness = std::make_unique<MountReadiness>();
    }
    // A vehicle without a client object is watched all the same.
    ClientGameObject* client = mSoldier.Of(vehicle);
    if (client != nullptr) {
        mSoldier.mMountReadiness->vehicle.Watch(client);
    } else {
        mSoldier.mMountReadiness->vehicle.SetObject(vehicle);
    }
    mSoldier.mMountReadiness->elapsed = 0.0f;
    mSoldier.mMountReadiness->mounting = mounting;
    // UpdateMountReadiness clears this bit when the wait ends, or when it finds no wait object.
    mSoldier.mStateBits.Set(ClientAvatar::kBitMountReadiness);
}

// Gathers what the entry needs (seat number, sector, radius, entry point, the vehicle's pose) and
// then hands over to StartSeatEntry, which must therefore come last.
void ClientAvatar::EnterSeat(Vehicle* vehicle, int32_t seat) {
    if (vehicle == nullptr) {
        return;
    }
    mSeat.ReleaseSeatAnimation();
    // Stored one higher than the index: seat 0 becomes 1. LeaveSeat uses the same form.
    mSeatNumber = seat + 1;
    VehicleAvatarMountPoint* point = vehicle->GetMountPoint(seat);
    // Without a seat record the previous sector, radius and entry point stay as they were.
    if (const ClientVehicleAvatarMountPointProperties* record = FILE_LOCAL::SeatRecord(point)) {
        mMountSector = record->PickMountDismountSector();
        mMountRadius = record->mountDismountRadius;
        Behavior* behavior = GetBehavior();
        // A soldier driven by a local behavior gets no entry point here.
        if (behavior == nullptr || !behavior->IsLocal()) {
            // The entry is seen from the zone nearest to where he stood.
            const auto* client = As<const ClientVehicle>(Of(vehicle));
            Vector3d zone;
            // Falls back to his own position when the vehicle has no client object or no zone is
            // found for the seat.
            mSeatEntryPoint = client != nullptr && client->FindSeatZonePosition(
                                                       mGameObject->GetPosition(), seat, zone)
                                  ? zone
                                  : mGameObject->GetPosition();
        }
    }
    CreateSeatAnimations();
    mSeatVehiclePosition = vehicle->GetPosition();
    mSeatVehicleOrientation = vehicle->GetOrientation();
    // A vehicle without a client object counts as upright.
    StartSeatEntry(*vehicle, seat, IsTiltedOver(Of(vehicle)));
}

// Decides two things separately: fall, whether he drops out of a moving or flying vehicle, and
// carryOn, whether StartSeatExit and the fade still follow. The vehicle and seat may be exchanged
// for the carrier's partway, so the code after the branches must use the current variables and not
// the values passed in.
void ClientAvatar::LeaveSeat(Vehicle* vehicle, int32_t seat) {
    using namespace FILE_LOCAL;
    if (vehicle == nullptr) {
        return;
    }
    ClientGameObject* client = Of(vehicle);
    auto* clientVehicle = As<ClientVehicle>(client);
    Avatar& avatar = *GetAvatar();
    // The physics body is moved along with the object, so both start the exit from the same place.
    if (mPhysics != nullptr) {
        mPhysics->WarpToPosition(vehicle->GetPosition(), false);
    }
    avatar.SetPosition(vehicle->GetPosition());
    bool fall = false;
    bool carryOn = true;
    if (avatar.GetHealth() > 0.0f) {
        GameObject* carrier = vehicle->GetParent();
        auto* carrierClient = carrier != nullptr ? As<ClientVehicle>(Of(carrier)) : nullptr;
        if (vehicle->IsKindOf(ObjectClassId::FlightVehicle)) {
            // Without a client object there is no flight state to ask, and he does not count as
            // falling.
            fall = clientVehicle != nullptr && IsFlyingState(clientVehicle->GetFlightState());
            // This kind finishes the exit at once, so StartSeatExit is skipped, yet the exit point
            // below is still worked out.
            if (clientVehicle != nullptr && clientVehicle->GetKind() == kShuttleKind) {
                FinishSeatExit();
                carryOn = false;
            }
        } else if (carrier != nullptr && carrier->IsKindOf(ObjectClassId::FlightVehicle) &&
                   client != nullptr) {
            // A carried vehicle's soldiers walk out of a dropship standing
            // or hovering low through its hold; out of any other carrier,
            // or in flight, they fall free at its cargo exit.
            const int32_t state = carrierClient != nullptr ? carrierClient->GetFlightState() : 0;
            // The 0 used for a missing carrier client decides nothing, because the test for the
            // client itself then sends him to the bail branch.
            if (!IsBailingState(state) && carrierClient != nullptr &&
                carrierClient->GetKind() == kDropshipKind) {
                CreateCarrierExitAnimation(*carrierClient);
                mSeatZoneIndex = kCarrierExitZone;
                // From here the carrier stands in for the vehicle: the pose, zone, seat record and
                // exit below all come from it. The cast relies on the FlightVehicle test above.
                vehicle = static_cast<Vehicle*>(carrier);
                client = carrierClient;
                clientVehicle = carrierClient;
                avatar.SetPosition(vehicle->GetPosition());
                seat = kCarrierExitSeat;
            } else {
                fall = true;
                // PlaceAtBailPoint must cope with a null carrier client, since this branch is also
                // reached without one.
                PlaceAtBailPoint(*client, carrierClient);
                carryOn = false;
            }
        } else if (const auto* frame = As<FrameVehicle>(vehicle)) {
            // A frame lets him down only crouched and on its feet.
            fall = !frame->TestFrameFlag(FrameVehicle::kFrameReady) ||
                   frame->TestFrameFlag(FrameVehicle::kFrameFlightPackActive);
        } else if (clientVehicle != nullptr) {
            // With a reference speed of 30 the limit is 3, so leaving at 4 is a fall. A reference
            // speed of zero gives a limit of zero, and he then steps out normally at any speed.
            const float limit = 0.1f * clientVehicle->GetReferenceSpeed();
            fall = clientVehicle->GetCurrentSpeed() > limit && limit > 0.0f;
        }
        // A vehicle on its way out plays no exit.
        if (vehicle->TestFlag(GameObject::kFlagBeingDestroyed)) {
            // Only the animated exit is dropped; a fall found above still marks the vehicle and
            // raises the exit point.
            carryOn = false;
        }
    } else {
        // Dead in the seat, he lies where he left it.
        mBody.PlayDeath(true);
        carryOn = false;
    }
    // Taken after the branches, so an exit through a dropship records the carrier's seat and pose.
    mSeatNumber = seat + 1;
    mSeatVehiclePosition = vehicle->GetPosition();
    mSeatVehicleOrientation = vehicle->GetOrientation();
    if (fall) {
        mLeftVehicleGuid = vehicle->GetGuid();
        (void)CancelTimedEvent(mLeftVehicleEvent);
        // An earlier event is cancelled first, so it cannot fire while this newer departure is
        // being timed.
        mLeftVehicleEvent = ScheduleTimedEvent(kEventLeftVehicle, kLeftVehicleMs, 0, 0, 0);
    }
    const ClientVehicleAvatarMountPointProperties* record =
        SeatRecord(vehicle->GetMountPoint(seat));
    if (record != nullptr) {
        mMountSector = record->PickMountDismountSector();
        mMountRadius = record->mountDismountRadius;
    }
    Vector3d exit;
    // A zone index of -1 means no exit zone. Then, or when the lookup fails, the known bit is
    // cleared and GetPlacementPosition answers with the soldier's own position.
    if (mSeatZoneIndex != -1 && vehicle->GetMountZonePosition(mSeatZoneIndex, exit, false)) {
        const GameObject* holder = vehicle->GetParent();
        if (holder == nullptr || !holder->IsKindOf(ObjectClassId::Building)) {
            // The ground can only raise the exit: a zone at 10 over ground at 12 gives 12, over
            // ground at 8 it stays 10. Vehicles held by a building keep the zone height unchanged.
            exit.z = std::max(exit.z, mSeat.GroundHeightNear(exit));
        }
        if (fall) {
            // Comes after the ground test, so the raise is added to the higher value: 12 becomes
            // 13.5.
            exit.z += kFallRaise;
        }
        mSeatExitPoint = exit;
        mStateBits.Set(kBitExitPointKnown);
    } else {
        mStateBits.Clear(kBitExitPointKnown);
    }
    TouchTimestamp();
    // Done before the early return, so a soldier without an animated exit is made visible too.
    SetFlag(Flag::kDrawn, true);
    SetShown(true);
    if (!carryOn) {
        return;
    }
    StartSeatExit(vehicle, seat, fall);
    // A seat that fades only when cloaked does so just while its vehicle is cloaked; otherwise the
    // branch below restores him if he is still faded.
    if (record != nullptr &&
        record->TestClientFlag(ClientVehicleAvatarMountPointProperties::kFadeDismounterIn) &&
        (!record->TestClientFlag(ClientVehicleAvatarMountPointProperties::kFadeOnCloakOnly) ||
         vehicle->IsCloaked())) {
        mSeatFade = std::make_unique<SeatFade>(SeatFade{record->fadeRate, 0.0f, false});
    } else if (GetAlphaScale2() < 1.0f) {
        // Faded out by the seat he entered, he leaves through one that does
        // not fade him in: he is whole again at once, never left invisible.
        mSeatFade.reset();
        SetAlphaScale2(1.0f);
    }
}

// Advances the readiness wait by dt and ends it on timeout or when the vehicle is gone. The wait
// runs for any soldier; the text and bar appear just for the local player.
void ClientAvatar::UpdateMountReadiness(float dt) {
    if (mMountReadiness == nullptr) {
        mStateBits.Clear(kBitMountReadiness);
        return;
    }
    // Kept in a local and stored further down only if the wait goes on.
    const float t = mMountReadiness->elapsed + dt;
    // The watch lets go of a vehicle that has gone away.
    GameObject* vehicle = mMountReadiness->vehicle.GetObject();
    const bool gone = vehicle == nullptr || vehicle->IsDestroyed();
    SessionFace* game = Session();
    const GameHud* hud = game != nullptr && IsLocalPlayer() ? game->GetHud() : nullptr;
    if (t >= FILE_LOCAL::kReadinessSeconds || gone) {
        mStateBits.Clear(kBitMountReadiness);
        mStateBits.Clear(kBitInteraction);
        // A dismount, or a vehicle lost during the wait, ends without opening a terminal or
        // telling the vehicle about a driver.
        if (mMountReadiness->mounting && !gone) {
            // The vehicle's implant terminal opens for the soldier seated.
            for (uint32_t i = 0; i < vehicle->GetSlotCount(); ++i) {
                GameObject* child = vehicle->GetChildAt(i);
                if (child != nullptr && child->IsKindOf(ObjectClassId::ImplantTerminalInterface)) {
                    if (game != nullptr) {
                        (void)game->Actions().OpenObjectView(mGameObject->GetGuid(), 0,
                                                             child->GetGuid());
                    }
                    // The first terminal found is enough, even when there is no session to open
                    // it.
                    break;
                }
            }
            if (auto* client = As<ClientVehicle>(mMountReadiness->vehicle.GetClientObject())) {
                client->OnDriverSeated(*this);
            }
        }
        if (hud != nullptr) {
            hud->player->ShowActionProgressBar(false, FILE_LOCAL::kReadinessBar);
        }
        // Must follow the code above, which still reads the direction and the watched vehicle from
        // this object.
        mMountReadiness.reset();
        return;
    }
    mStateBits.Set(kBitInteraction);
    mMountReadiness->elapsed = t;
    if (hud != nullptr) {
        hud->player->ShowActionText(mMountReadiness->mounting
                                        ? "@VehicleMountAwaitingReadiness"
                                        : "@VehicleDismountAwaitingReadiness");
        hud->player->ShowActionProgressBar(true, FILE_LOCAL::kReadinessBar);
        // Half a second of the two gives 25, and 1.25 seconds gives 62.5, rounded to 63.
        hud->player->SetActionProgressValue(
            static_cast<int32_t>(std::lround(t * 100.0f / FILE_LOCAL::kReadinessSeconds)));
    }
}

// Builds the animation name from the seat's name. The heavy exosuit adds an underscore, the empire
// code and the vehicle's own string: seat "a", empire 1 and string "b" give "a_OLb". Other suits
// get at most a prefix.
bool ClientAvatar::BuildSeatAnimationName(const ClientGameObject& vehicle, std::string& out) const {
    const Avatar& avatar = *GetAvatar();
    const auto* record = dynamic_cast<const ClientVehicleProperties*>(vehicle.GetProperties());
    // A null name counts as empty, so the result can consist of the added parts alone.
    const std::string seat = mSeatAnimationName.IsNull() ? "" : mSeatAnimationName.c_str();
    if (avatar.GetExosuitType() == kHeavyExosuit) {
        out = seat + "_" + FILE_LOCAL::EmpireCode(avatar.GetEmpire()) +
              (record != nullptr && !record->heavyMountString.IsNull()
                   ? record->heavyMountString.c_str()
                   : "");
        return true;
    }
    const bool unisex =
        record != nullptr && record->TestVehicleFlag(ClientVehicleProperties::kUnisexAnims);
    out = (avatar.GetSex() == 2 && !unisex ? "z_" : "") + seat;
    return true;
}

// Turns the object's up axis by its orientation; the z that remains is the cosine of the tilt. A
// tilt of 60 degrees comes to about 2731 units and is over the limit, 30 degrees to about 1365 and
// is not.
bool ClientAvatar::IsTiltedOver(const ClientGameObject* object) {
    if (object == nullptr) {
        return false;
    }
    Matrix rotation;
    rotation.SetRotation(object->GetGameObject()->GetOrientation().data());
    // Rounding can push z slightly past 1, where acos would return NaN and the comparison would be
    // false, so it is clamped first.
    const float z = std::clamp(rotation.RotateVector(Vector3d(0.0f, 0.0f, 1.0f)).z, -1.0f, 1.0f);
    return std::acos(z) * FILE_LOCAL::kRadiansToAngle > FILE_LOCAL::kTiltLimit;
}

// Looks up a base animation and lets MapToGrip adapt it to the grip. Out-of-range arguments are
// clamped: row 5 and column -1 read row 2, column 0, which is 117.
int32_t AvatarSeat::GripAnimation(int32_t grip, int32_t row, int32_t column) {
    static constexpr int32_t kTable[3][5] = {
        {118, 132, 138, 135, 139}, {117, 119, 140, 126, 141}, {117, 122, 142, 129, 143}};
    // This grip uses column 3 whatever was asked for: row 1 gives 126.
    if (grip == 2) {
        column = 3;
    }
    row = std::clamp(row, 0, 2);
    column = std::clamp(column, 0, 4);
    return AvatarBody::MapToGrip(kTable[row][column], grip);
}

int32_t AvatarSeat::GetGripAnimation(int32_t row, int32_t column) const {
    return GripAnimation(mSoldier.Body().GetHeldGripClass(), row, column);
}

// Keeps at most one observed object, with 0 for none. Asking for the same guid again returns
// early, so the observer is not added twice.
void ClientAvatar::SetWatchedObject(uint16_t guid) {
    if (guid == mTrackedGuid) {
        return;
    }
    GameObjectManager* objects = mGameObject->GetManager();
    // The old object is looked up again by guid because it may have left the manager; then there
    // is nothing to unregister from.
    if (GameObject* old =
            objects != nullptr && mTrackedGuid != 0 ? objects->GetObject(mTrackedGuid) : nullptr) {
        old->RemoveObserver(this, ClientObject_Notice318);
    }
    if (GameObject* watched =
            objects != nullptr && guid != 0 ? objects->GetObject(guid) : nullptr) {
        (void)watched->AddObserver(this, ClientObject_Notice318);
    }
    // Recorded even if no object was found under that guid.
    mTrackedGuid = guid;
}

// A stored guid of 0 means no vehicle was marked, so it must not match a vehicle whose guid is 0.
bool AvatarSeat::IsRecentlyLeftVehicle(const GameObject* vehicle) const {
    return vehicle != nullptr && mSoldier.mLeftVehicleGuid != 0 &&
           vehicle->GetGuid() == mSoldier.mLeftVehicleGuid;
}

// Replaces any pose still pending.
void AvatarSeat::SetPendingExitPose(const Vector3d& position,
                                    const std::array<int32_t, 3>& orientation) {
    mSoldier.mPendingExitPose = std::make_unique<ExitPose>(ExitPose{position, orientation});
}

// The stored exit point is handed out once: reading it clears the bit, and the next call returns
// the soldier's current position until LeaveSeat or a mount sets the bit again.
Vector3d AvatarSeat::GetPlacementPosition() {
    if (mSoldier.mStateBits.Test(ClientAvatar::kBitExitPointKnown)) {
        mSoldier.mStateBits.Clear(ClientAvatar::kBitExitPointKnown);
        return mSoldier.mSeatExitPoint;
    }
    return mSoldier.mGameObject->GetPosition();
}

// Without an engine or a hit it returns the point's own height, so the maximum taken in LeaveSeat
// leaves the exit where it was.
float AvatarSeat::GroundHeightNear(const Vector3d& point) const {
    GameObjectManager* objects = mSoldier.mGameObject->GetManager();
    MyThunk* world = objects != nullptr ? objects->GetEngine() : nullptr;
    RayTraceHit hit;
    if (world != nullptr &&
        world->RayTrace(point + Vector3d(0.0f, 0.0f, FILE_LOCAL::kGroundProbeAbove),
                        point - Vector3d(0.0f, 0.0f, FILE_LOCAL::kGroundProbeBelow), 0,
                        FILE_LOCAL::kGroundMask, nullptr, hit) &&
        hit.hit) {
        return hit.hitPosition.z;
    }
    return point.z;
}

// The seat state lives in the soldier; this object keeps a reference to him and must not be used
// after he is gone.
AvatarSeat::AvatarSeat(ClientAvatar& soldier) : mSoldier(soldier) {}

AvatarSeat::~AvatarSeat() = default;

const Vector3d& AvatarSeat::GetSmoothedPose() const {
    return mSoldier.mSmoothedPose;
}

uint16_t AvatarSeat::GetPoseCount() const {
    return mSoldier.mPoseCount;
}

const Vector3d& AvatarSeat::GetSeatEntryPoint() const {
    return mSoldier.mSeatEntryPoint;
}

void AvatarSeat::SetTrainingState(bool on) {
    mSoldier.SetInTrainingZone(on);
}

const AvatarSeat::PendingObjectAction& AvatarSeat::GetPendingAction() const {
    return mSoldier.mPendingAction;
}

bool AvatarSeat::HasPendingMount() const {
    return mSoldier.mPendingMount != nullptr;
}

engine3d::E3DHandle AvatarSeat::GetMountAnimation() const {
    return mSoldier.mMountAnimation;
}

int32_t AvatarSeat::GetSeatZoneIndex() const {
    return mSoldier.mSeatZoneIndex;
}

StringRef AvatarSeat::GetSeatAnimationName() const {
    return mSoldier.mSeatAnimationName;
}

// Returns the last stored point without touching the known bit, unlike GetPlacementPosition.
const Vector3d& AvatarSeat::GetSeatExitPoint() const {
    return mSoldier.mSeatExitPoint;
}

void AvatarSeat::SetSeatEntryPoint(const Vector3d& point) {
    mSoldier.mSeatEntryPoint = point;
}

const Vector3d& AvatarSeat::GetPendingPosition() const {
    return mSoldier.mPendingPosition;
}

const std::array<int32_t, 3>& AvatarSeat::GetPendingOrientation() const {
    return mSoldier.mPendingOrientation;
}

// Null when no fade is set; the pointer becomes invalid once LeaveSeat replaces or resets the
// fade.
const AvatarSeat::SeatFade* AvatarSeat::GetSeatFade() const {
    return mSoldier.mSeatFade.get();
}

ClientGameObject* AvatarSeat::GetRiddenVehicle() const {
    return mSoldier.mRidingVehicle.GetClientObject();
}

// Null outside a wait. Do not keep the pointer, since UpdateMountReadiness destroys the object
// when the wait ends.
const AvatarSeat::MountReadiness* AvatarSeat::GetMountReadiness() const {
    return mSoldier.mMountReadiness.get();
}

uint16_t AvatarSeat::GetWatchedGuid() const {
    return mSoldier.mTrackedGuid;
}

// One more than the seat index, so subtract one before passing it to GetMountPoint.
int32_t AvatarSeat::GetSeatNumber() const {
    return mSoldier.mSeatNumber;
}

float AvatarSeat::GetMountRadius() const {
    return mSoldier.mMountRadius;
}

float AvatarSeat::GetMountSector() const {
    return mSoldier.mMountSector;
}
