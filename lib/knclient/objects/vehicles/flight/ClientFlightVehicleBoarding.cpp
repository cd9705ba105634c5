// Who comes aboard an aircraft and who leaves it: a soldier boarding a drop
// pod starts its fall, the local player aboard is marked and his grief lock
// watched, a new pilot starts the engine; a vehicle loaded into a cargo bay
// is held there (a lodestar raises its cargo shield round it), and a
// ball-gun seat inside the cargo gives up its light while carried.  The
// seats' leaving animations.
#include <string>

#include "game_engine/Engine3d.h"
#include "knclient/game/parts/KorvaneGameLights.h"
#include "knclient/game/session/SessionFace.h"
#include "knclient/objects/avatar/ClientAvatar.h"
#include "knclient/objects/vehicles/effects/VehicleEffectSet.h"
#include "knclient/objects/vehicles/flight/ClientFlightVehicle.h"
#include "knclient/objects/vehicles/mounts/ClientVehicleAvatarMountPoint.h"
#include "knclient/objects/vehicles/mounts/ClientVehicleCargoMountPoint.h"
#include "knclient/properties/ClientVehicleAvatarMountPointProperties.h"
#include "knobjects/shared/registry/GameObject.h"
#include "knobjects/shared/registry/ObjectClassId.h"
#include "knobjects/shared/vehicles/Vehicle.h"
#include "knobjects/shared/vehicles/VehicleAvatarMountPoint.h"
#include "knobjects/shared/vehicles/VehicleCargoMountPoint.h"
#include "knobjects/shared/vehicles/VehicleProperties.h"

namespace {
namespace FILE_LOCAL {

// Used both to start and to stop the warm-up effect.
constexpr float kEngineStartFade = 0.2f;
// States of a cargo mount's session record. They must keep the same numbers as kClosing, kOpening
// and kReleased in the cargo code, because UpdateCargoBay acts on the same field.
constexpr int32_t kBayHolding = 3, kBayOpening = 1, kBayReleased = 5;
// Pod status handling: a boarded pod's animations jump to their end.
constexpr float kPodSettleSeconds = 60.0f;
// Animation names are kept within the engine's 255-character names.
constexpr size_t kMaxAnimationName = 255;

// The local player's client soldier when he sits in `vehicle`.
ClientAvatar* PlayerInside(SessionFace* game, const GameObject* vehicle) {
    GameObject* player = game != nullptr ? game->GetPlayerAvatar() : nullptr;
    // Only a direct child counts: a player seated in a vehicle that is itself carried in `vehicle`
    // isn't found.
    if (player == nullptr || vehicle == nullptr || player->GetParent() != vehicle) {
        return nullptr;
    }
    return As<ClientAvatar>(ClientGameObject::Of(player));
}

// The player's implant vision again after his seat's light changed: both
// lights left, then entered as the seat now asks.
void ReapplyShadowsight(SessionFace& game, ClientAvatar& avatar) {
    game.Lights().EndBallGunLight();
    game.Lights().EndNightVision();
    avatar.Condition().EnterImplantVision();
}

}  // namespace FILE_LOCAL
}  // namespace

// Handles two kinds of children. A soldier is dealt with in the first part, which returns; a
// vehicle goes on to the cargo part, and anything else is ignored.
void ClientFlightVehicle::OnChildBoarded(GameObject* child) {
    using namespace FILE_LOCAL;
    if (child == nullptr) {
        return;
    }
    SessionFace* game = Session();
    GameObject* player = game != nullptr ? game->GetPlayerAvatar() : nullptr;
    const Vehicle* vehicle = GetVehicle();
    if (child->IsKindOf(ObjectClassId::Avatar)) {
        // A wrecked pod keeps its state; any other pod begins to fall as soon as a soldier is in
        // it, whoever he is.
        if (IsDropPod() && GetFlightStateCode() != kWrecked) {
            SetFlightStatus(kPodFalling);
            if (Engine() != nullptr && !GetMeshSequence(0).IsNull()) {
                (void)Engine()->ProcessAnims(GetMeshSequence(0), kPodSettleSeconds);
            }
        }
        if (child == player) {
            mShuttle.ShuttleFlags().Set(kShuttlePlayerAboard);
            // The avatar watched before is let go first, so the watch moves to the present player.
            WatchAvatar(mWatchedAvatar, false);
            WatchAvatar(player, true);
            // Tested here as well, since he may come aboard with grief time already running.
            CheckGriefLock(player);
        }
        // Only the driver's seat starts the engine effect, and a cloaked aircraft doesn't show it.
        if (vehicle != nullptr && vehicle->IsChildInDriverSeat(child) &&
            mVehicleEffects != nullptr && !GetGameObject()->TestFlag(GameObject::kFlagCloaked)) {
            mVehicleEffects->StartEffect(VehicleEffectSet::kWarmup, kEngineStartFade);
        }
        return;
    }
    if (!child->IsKindOf(ObjectClassId::Vehicle) || vehicle == nullptr) {
        return;
    }
    if (ClientVehicleCargoMountPoint* bay =
            ClientVehicleCargoMountPoint::Of(vehicle->GetCargoMountOfChild(child))) {
        child->SetController(GetGameObject());
        ClientMountPoint& record = bay->GetSessionRecord();
        // The old state is kept so that UpdateCargoBay sees a change on its next pass, plays the
        // closing sound and shuts the doors. A bay that was loading (2) now has 2 as its previous
        // state and 3 as its state.
        record.previousState = record.state;
        record.state = kBayHolding;
        // Told only to the local player, and only when he drives this carrier.
        if (GetGameObject()->TestFlag(GameObject::kFlagActive) && player != nullptr &&
            vehicle->GetDriver() == player) {
            ShowCenterMessage("@CargoIsMountingMessage");
        }
    }
    // Done for a vehicle child even when no cargo mount was found for it.
    if (IsLodestar()) {
        mCargoShield.Raise();
    }
    if (ClientAvatar* inside = PlayerInside(game, child);
        inside != nullptr && inside->Motion().IsInBallgunSeat()) {
        // The flag is changed before the vision is entered again, since the new vision has to
        // follow the seat's new condition. OnChildLeft sets it back when the cargo is put down.
        inside->Motion().SetInBallgunSeat(false);
        if (inside->Condition().IsInImplantVision()) {
            ReapplyShadowsight(*game, *inside);
        }
    }
}

// Undoes what OnChildBoarded did. The slot is read by the kind of child: a seat number for a
// soldier, a cargo mount number for a vehicle.
void ClientFlightVehicle::OnChildLeft(GameObject* child, uint32_t slot) {
    using namespace FILE_LOCAL;
    if (child == nullptr) {
        return;
    }
    SessionFace* game = Session();
    GameObject* player = game != nullptr ? game->GetPlayerAvatar() : nullptr;
    const Vehicle* vehicle = GetVehicle();
    const VehicleProperties* record =
        vehicle != nullptr ? vehicle->GetVehicleProperties() : nullptr;
    // The slot it left tells whether it flew (it is no longer seated).
    if (child->IsKindOf(ObjectClassId::Avatar) && record != nullptr &&
        record->IsDriverSeat(static_cast<int32_t>(slot))) {
        // The departed pilot's strafe and lift inputs would otherwise stay set with nobody at the
        // controls.
        for (uint32_t bit : {kStrafePlus, kStrafeMinus, kElevate, kLower}) {
            mVehicleFlags.Clear(bit);
        }
        if (mVehicleEffects != nullptr) {
            (void)mVehicleEffects->StopEffect(VehicleEffectSet::kWarmup, kEngineStartFade);
        }
        // Stops the aircraft only when it has landed; one left in the air keeps its velocity.
        if (GetFlightStateCode() == kLanded && GetPhysics() != nullptr) {
            SetVelocityVector(Vector3d());
        }
    }
    if (child->IsKindOf(ObjectClassId::Vehicle) && vehicle != nullptr) {
        const ClientVehicleCargoMountPoint* bay =
            ClientVehicleCargoMountPoint::Of(vehicle->GetCargoMount(static_cast<int32_t>(slot)));
        const VehicleAvatarMountPoint* pilotSeat = vehicle->FindMountPointByName("Driver");
        // An ordinary unloading passes through opening and released, so no message is shown in
        // those states. It appears when the cargo goes in another state, for instance while the
        // bay still holds it, and only to the player in the pilot's seat.
        if (bay != nullptr && bay->GetSessionRecord().state != kBayReleased &&
            bay->GetSessionRecord().state != kBayOpening && pilotSeat != nullptr &&
            player != nullptr && pilotSeat->GetOccupant() == player) {
            ShowCenterMessage("@CargoIsDismountedMessage");
        }
        if (IsLodestar()) {
            mCargoShield.Lower();
        }
        // A player riding in the cargo gets his ball-gun seat back. Whether he sits in one is read
        // from the seat's properties, because the flag was cleared when the vehicle was loaded.
        if (ClientAvatar* inside = PlayerInside(game, child)) {
            const auto* carried = As<const Vehicle>(child);
            const VehicleAvatarMountPoint* seat =
                carried != nullptr ? carried->GetMountPointOfChild(player) : nullptr;
            const auto* seatRecord =
                seat != nullptr ? dynamic_cast<const ClientVehicleAvatarMountPointProperties*>(
                                      seat->GetProperties())
                                : nullptr;
            // The cast gives null for a seat without client properties, and his flag then stays as
            // it is.
            if (seatRecord != nullptr &&
                seatRecord->TestClientFlag(ClientVehicleAvatarMountPointProperties::kBallgun)) {
                inside->Motion().SetInBallgunSeat(true);
                if (inside->Condition().IsInImplantVision()) {
                    ReapplyShadowsight(*game, *inside);
                }
            }
        }
        return;
    }
    // Reached when the player himself leaves this aircraft, not when he rides out inside a carried
    // vehicle, since that case has returned above.
    if (child == player) {
        mShuttle.ShuttleFlags().Clear(kShuttlePlayerAboard);
        WatchAvatar(player, false);
        mFlightFlags.Clear(kGriefShown);
    }
}

// Builds the name of the leaving animation. Death goes before bailing out, and the landed pod's
// own animation is used only when neither applies.
std::string ClientFlightVehicle::DismountAnimationName(const std::string& seat, bool death,
                                                       bool bail, bool landedDropPod,
                                                       int32_t letter) {
    std::string name;
    if (death) {
        name = seat + "_death";
    } else if (bail) {
        name = seat + "_bail";
    } else {
        // A pod on the ground opens to let its rider out.
        name = landedDropPod ? std::string("deploy") : seat + "_dismount";
    }
    // Variants 1 to 26 become the letters a to z; any other number adds nothing. Seat "Gunner"
    // bailing out with variant 2 gives "Gunner_bailb".
    if (letter > 0 && letter <= 26) {
        name += static_cast<char>('a' + letter - 1);
    }
    return name.size() > FILE_LOCAL::kMaxAnimationName
               ? name.substr(0, FILE_LOCAL::kMaxAnimationName)
               : name;
}

// Returns whether the engine started the animation. Without an animation system or an engine
// nothing is done and the answer is false.
bool ClientFlightVehicle::PlayDismountAnimation(StringRef seatName, int32_t seat, bool death,
                                                bool skip, bool bail) {
    engine3d::Engine3d* engine = Engine();
    if (mAnimationSystem.IsNull() || engine == nullptr) {
        return false;
    }
    const Vehicle* vehicle = GetVehicle();
    VehicleAvatarMountPoint* shared = vehicle != nullptr ? vehicle->GetMountPoint(seat) : nullptr;
    ClientVehicleAvatarMountPoint* client = ClientVehicleAvatarMountPoint::Of(shared);
    // A vehicle with no health left uses the death animation even if the caller didn't ask for it.
    const bool dead = death || GetGameObject()->GetHealth() <= 0.0f;
    const bool landedPod = IsDropPod() && GetFlightStateCode() == kLanded;
    // A null seat name is replaced by an empty one, because a std::string can't be made from a
    // null pointer.
    const StringRef name = InternName(
        DismountAnimationName(seatName.IsNull() ? "" : seatName.c_str(), dead, bail, landedPod,
                              client != nullptr ? client->GetDismountVariant() : 0)
            .c_str());
    int32_t second = 0;
    const bool played = engine->TriggerAnimation(mAnimationSystem, name, 1.0f, E3DHandle(), second);
    // With skip the animation is run ahead by a minute, so no timer is needed. Otherwise the
    // seat's mount point is given a timer as long as the animation.
    if (played && skip) {
        // Jumped to its end at once.
        (void)engine->ProcessAnims(GetMeshSequence(0), FILE_LOCAL::kPodSettleSeconds);
    } else if (client != nullptr) {
        client->StartDismountTimer(engine->GetAnimationDuration(mAnimationSystem, name));
    }
    return played;
}
