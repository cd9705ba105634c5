// Who comes aboard and who leaves: mounted weapons kept in the list, the
// driver's timers, the change of container and the player's request to get
// out (the chat lines, seat mounts and released controls are
// VehicleOccupants', the release out of a carrier VehicleCargoMount's).
#include <algorithm>
#include <cmath>
#include <string>

#include "core/FileLocal.h"
#include "game_engine/Engine3d.h"
#include "knclient/game/links/GameHud.h"
#include "knclient/game/links/OxygenMeter.h"
#include "knclient/game/objects/ClientObjectFlags.h"
#include "knclient/game/objects/ClientObjectHost.h"
#include "knclient/game/session/SessionFace.h"
#include "knclient/game/view/CameraManager.h"
#include "knclient/objects/ContentName.h"
#include "knclient/objects/avatar/ClientAvatar.h"
#include "knclient/objects/vehicles/ClientVehicle.h"
#include "knclient/objects/vehicles/flight/ClientFlightVehicle.h"
#include "knclient/objects/vehicles/mounts/ClientVehicleCargoMountPoint.h"
#include "knclient/objects/weapons/ClientWeapon.h"
#include "knclient/properties/ClientVehicleAvatarMountPointProperties.h"
#include "knclient/properties/ClientVehicleMountPointProperties.h"
#include "knclient/properties/ClientVehicleProperties.h"
#include "knclient/properties/ClientWeaponProperties.h"
#include "knclient/session/KorvaneComm.h"
#include "knclient/ui/KorvaneUI.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/items/ArmorProperties.h"
#include "knobjects/shared/registry/GameObject.h"
#include "knobjects/shared/registry/GameObjectManager.h"
#include "knobjects/shared/registry/GameObjectMessageCode.h"
#include "knobjects/shared/registry/ObjectClassId.h"
#include "knobjects/shared/vehicles/Vehicle.h"
#include "knobjects/shared/vehicles/VehicleAvatarMountPoint.h"
#include "knobjects/shared/vehicles/VehicleProperties.h"
#include "knobjects/shared/vehicles/VehicleTypes.h"
#include "knobjects/shared/vehicles/VehicleWeaponMountPoint.h"

namespace {
namespace FILE_LOCAL {

// mStateBits: the local driver's gravity boost.
constexpr uint32_t kGravityBoost = 23;
// Client state bit 11 (no surface effects) ends with a change of container;
// a creation pad's client bit 3 shows the vehicle on it.
constexpr uint32_t kClientNoSurfaceEffects = 11;
constexpr uint32_t kPadShowsVehicle = 3;
// The driver's timers: collisions count after 3 s, the terrain checks
// start after 2.5 s, the player's own under-terrain check after 1 s.
constexpr float kCollisionDelay = 3.0f;
constexpr float kTerrainDelay = 2.5f;
constexpr float kUnderTerrainDelay = 1.0f;
// The cargo mount of a carrier is ready to let go; the carrier flies.
constexpr int32_t kCargoMounted = 3;
constexpr uint32_t kOpaqueAlpha = 255;
// True for codes 5 to 7 and 11 to 14. Code 7 lets cargo bail, while 8 and 10 fall in the gap and
// refuse it, as does 0, which OnParentChanged treats as landed.
bool CarrierFlies(int32_t code) {
    return (code >= 5 && code <= 7) || (code >= 11 && code <= 14);
}

}  // namespace FILE_LOCAL
}  // namespace

// Takes in a new child by its class: weapon, avatar, cargo vehicle or other equipment. Much of
// what is set up here is undone in OnChildRemoved, so a new registration or list entry needs its
// counterpart there.
void ClientVehicle::OnChildAdded(GameObject* child, uint32_t slot) {
    using namespace FILE_LOCAL;
    ClientGameObject::OnChildAdded(child, slot);
    Vehicle* vehicle = GetVehicle();
    GameObject& shared = *GetGameObject();
    // Checked before the child is resolved, so the engine effects are switched on even when the
    // child turns out to be missing.
    if (vehicle != nullptr && vehicle->HasDriver()) {
        mStateBits.Set(kEngineEffects);
    }
    if (child == nullptr) {
        // The caller may pass only the slot. If nothing sits there either, the method stops below
        // and the position is not set again.
        child = shared.GetChildAt(slot);
    }
    ClientGameObject* client = child != nullptr ? Of(child) : nullptr;
    if (child == nullptr) {
        return;
    }
    SessionFace* game = Session();
    GameObjectManager* objects = shared.GetManager();
    if (child->IsKindOf(ObjectClassId::Weapon)) {
        // The list holds plain pointers and owns nothing; OnChildRemoved must erase the entry when
        // the weapon goes.
        mWeaponChildren.push_back(child);
        if (client != nullptr) {
            // A weapon put on one of the mounts hangs on the mount's bones.
            (void)OnWeaponAttached(*client);
        }
        // Bones are bound again with each weapon, but only on an active vehicle.
        if (shared.TestFlag(GameObject::kFlagActive)) {
            BindTurretBones();
            BindSeatViewBones();
        }
        if (client != nullptr) {
            // The gun whose ballistic aim the driver sees leads the vehicle.
            auto* weapon = As<ClientWeapon>(client);
            const ClientWeaponProperties* record =
                weapon != nullptr ? weapon->GetWeaponRecord() : nullptr;
            if (record != nullptr && record->TestWeaponClientFlag(
                                         ClientWeaponProperties::kDriverViewedBallisticTargeting)) {
                // With several such guns the one added last wins. OnChildRemoved clears the
                // pointer when that gun leaves and does not pick another.
                mPrimaryWeapon = child;
            }
            mMovingParts.AddChildDeployRecords(*client);
        }
    } else if (child->IsKindOf(ObjectClassId::Avatar)) {
        const GameObject* player = game != nullptr ? game->GetPlayerAvatar() : nullptr;
        // Without a player avatar nobody counts as local, not even a driver who later proves to be
        // the player; that case is caught by the observer registered below.
        const bool local = player != nullptr && child == player;
        const bool driver = vehicle != nullptr && vehicle->IsChildInDriverSeat(child);
        if (local && objects != nullptr) {
            (void)objects->AddCodeObserver(this, Game_CameraModeChanged);
        }
        // Passengers get their chase distances here. A local driver is left out because
        // OnLocalPlayerEntered applies them for him further down.
        if (local && !driver && vehicle != nullptr && vehicle->IsChildInUsableSeat(child)) {
            mOccupants.ApplyChaseDistances();
        }
        mStateBits.Set(kRefreshPending);
        mOccupants.AnnounceOccupant(*child, slot, "@vehicle_enter_avatar",
                                    "@vehicle_enter_avatar_self");
        if (driver) {
            // For the player as driver three timers now run: the under-terrain check comes due at
            // 1 s, the terrain checks at 2.5 s and collisions at 3 s.
            StartTimedEvent(kEventCollisionArmed, kCollisionDelay);
            // A new driver starts the ground-impact record and the impact
            // tracking afresh.
            mImpacts.ResetTracking();
            // Idle and running are separate bits that describe one state, so both are written
            // together and exactly one of them stays set.
            mVehicleFlags.Clear(kImpactRunning);
            mVehicleFlags.Set(kImpactIdle);
            if (local) {
                // The player's own entry is handled at once. When another avatar drives and the
                // player already exists, neither branch applies.
                OnLocalPlayerEntered();
            } else if (game != nullptr && player == nullptr && objects != nullptr) {
                // The player's body may yet arrive in this seat.
                (void)objects->AddCodeObserver(this, Game_PlayerAvatarChanged);
            }
            if (vehicle->UsesAvatarCloaking() && shared.CanCloak()) {
                // A vehicle that cloaks with its driver is cloaked only
                // under a cloaked stealth suit.
                const auto* rider = As<const Avatar>(child);
                // Both conditions are needed. A rider in the stealth suit who is not cloaked
                // uncloaks the vehicle, and so does a child that cannot be read as an avatar.
                if (rider != nullptr && rider->GetArmorType() == ArmorProperties::kStealthArmor &&
                    rider->IsCloaked()) {
                    shared.SetCloakFlag();
                } else {
                    shared.Uncloak();
                }
            }
            StartTimedEvent(kEventTerrainChecks, kTerrainDelay);
        }
        mOccupants.PoseSeatMounts(*child, slot, local);
        // Boarding resets the mark; OnDriverSeated sets it again for the player's own avatar.
        mStateBits.Clear(kLocalDriverSeated);
        if (client != nullptr && TestFlag(ClientObjectFlags::kTranslucent)) {
            // Seen through with the vehicle he boards.
            client->SetTranslucent(true);
        }
        if (local && driver) {
            StartTimedEvent(kEventUnderTerrain, kUnderTerrainDelay);
        }
    } else if (child->IsKindOf(ObjectClassId::Vehicle)) {
        mOccupants.AnnounceCargoVehicle(*child, "@vehicle_enter_vehicle",
                                        "@vehicle_enter_vehicle_self");
    } else if (client != nullptr && vehicle != nullptr) {
        // Whatever is neither weapon, avatar nor vehicle is treated as mounted equipment and needs
        // both its client object and the vehicle.
        mOccupants.AttachMountedEquipment(*client, slot);
    }
    // Attached children follow the vehicle's position.
    shared.SetPosition(shared.GetPosition());
}

// Called directly when the player boards as driver, and again from Notify when his avatar arrives
// late. The parent check makes the second path harmless if he sits elsewhere or nowhere.
void ClientVehicle::OnLocalPlayerEntered() {
    SessionFace* game = Session();
    const GameObject* player = game != nullptr ? game->GetPlayerAvatar() : nullptr;
    const GameObject& shared = *GetGameObject();
    if (player == nullptr || player->GetParent() != &shared) {
        return;
    }
    const Vehicle* vehicle = GetVehicle();
    const VehicleProperties* limits =
        vehicle != nullptr ? vehicle->GetVehicleProperties() : nullptr;
    // The limit is used as a fraction of full health and is inclusive. With 0.1 and a maximum of
    // 2000, a vehicle at 200 takes control from the driver and one at 201 does not.
    if (limits != nullptr &&
        shared.GetHealth() <= shared.GetMaxHealth() * limits->criticalHealthLastPercentage) {
        TakeControlFromDriver();
    }
    (void)mAutoDrive.StartDriveOutOfPad();
    // Applied even when control was just taken away, since the player still sits here and looks
    // through the chase camera.
    mOccupants.ApplyChaseDistances();
}

// Undoes what OnChildAdded set up. Unlike there, a missing child is not looked up by slot; the
// method just ends after the base class has been told.
void ClientVehicle::OnChildRemoved(GameObject* child, uint32_t slot) {
    using namespace FILE_LOCAL;
    ClientGameObject::OnChildRemoved(child, slot);
    if (child == nullptr) {
        return;
    }
    TouchTimestamp();
    Vehicle* vehicle = GetVehicle();
    GameObject& shared = *GetGameObject();
    SessionFace* game = Session();
    if (child->IsKindOf(ObjectClassId::Avatar)) {
        // The aim keeps the occupant as a client object, so it is compared through its shared
        // object.
        if (mTurretAim.GetAligningOccupant() != nullptr &&
            mTurretAim.GetAligningOccupant()->GetGameObject() == child) {
            // He is out: nobody waits for the turret any more.
            mTurretAim.SetAligningOccupant(nullptr);
        }
        const GameObject* player = game != nullptr ? game->GetPlayerAvatar() : nullptr;
        const bool local = player != nullptr && child == player;
        // The seat is found from the slot, because the avatar no longer sits here and asking the
        // vehicle for his seat would not find him.
        const VehicleAvatarMountPoint* seat =
            vehicle != nullptr ? vehicle->GetMountPoint(static_cast<int32_t>(slot)) : nullptr;
        const bool driver = seat != nullptr && seat->IsDriverSeat();
        if (local) {
            if (GameObjectManager* objects = shared.GetManager()) {
                // Pairs with the registration in OnChildAdded, which is made for the player in any
                // seat, not only the driver's.
                objects->RemoveCodeObserver(this, Game_CameraModeChanged);
            }
            // His vehicle is drawn at its distance's detail again.
            SetFullDetail(false);
            mVehicleFlags.Clear(kLooksOutFromInside);
            mVehicleFlags.Clear(kBombCamera);
            if (game != nullptr && game->GetCameraManager() != nullptr) {
                game->GetCameraManager()->ResetZoom();
            }
        }
        // Takes back the translucency he was given on boarding. It is done for every occupant,
        // whether or not the vehicle was translucent.
        if (ClientGameObject* occupant = Of(child)) {
            occupant->SetTranslucent(false);
        }
        // An avatar that was destroyed did not step out, so no exit message is announced for him.
        if (!child->TestFlag(GameObject::kFlagDestroyed)) {
            mOccupants.AnnounceOccupant(*child, slot, "@vehicle_exit_avatar",
                                        "@vehicle_exit_avatar_self");
        }
        if (driver) {
            mOccupants.ReleaseDriverControls();
        }
        if (local && mStateBits.Test(kUnderwaterGauge)) {
            // The player left: the vehicle's gauge hides (he no longer sits
            // here, so this is not the gauge's own step).
            const GameHud* hud = game != nullptr ? game->GetHud() : nullptr;
            if (OxygenDisplay* gauge = hud != nullptr
                                           ? hud->player->GetOxygenDisplay(OxygenOwner::kVehicle)
                                           : nullptr) {
                gauge->Show(false);
            }
            // Cleared even when no gauge was found, so the bit does not outlive the player's stay.
            mStateBits.Clear(kUnderwaterGauge);
        }
        mOccupants.RestSeatMounts(slot);
        mStateBits.Set(kRefreshPending);
        const GameObject* container = shared.GetParent();
        const auto* soldier = As<const ClientAvatar>(Of(child));
        std::string seatName;
        // The order of the tests matters: the soldier must be known before his method is called,
        // and that call comes last because it fills seatName as a side effect.
        if (container != nullptr && container->IsKindOf(ObjectClassId::Building) &&
            child->TestFlag(GameObject::kFlagDestroyed) && soldier != nullptr &&
            soldier->BuildSeatAnimationName(*this, seatName)) {
            // Killed at a building's turret: he falls out of the seat.
            (void)PlayDismountAnimation(InternName(seatName.c_str()), static_cast<int32_t>(slot),
                                        false, false, false);
        }
        if (local && driver) {
            // Only the player's own driving started this timer, so only his leaving cancels it.
            // The collision and terrain timers are not touched here.
            CancelTimedEvent(kEventUnderTerrain);
        }
        // The cloak's fade is taken up again where the occupant left it.
        if (shared.IsCloaked() && GetAlpha() != 0) {
            SetAlpha(0, 0, 2, 1, true, 0);
        } else if (!shared.IsCloaked() && GetAlpha() < kOpaqueAlpha) {
            SetAlpha(kOpaqueAlpha, 0, 2, 1, true, 0);
        }
    } else if (child->IsKindOf(ObjectClassId::Vehicle)) {
        mOccupants.AnnounceCargoVehicle(*child, "@vehicle_exit_vehicle",
                                        "@vehicle_exit_vehicle_self");
    } else if (child->IsKindOf(ObjectClassId::Weapon)) {
        const auto found = std::find(mWeaponChildren.begin(), mWeaponChildren.end(), child);
        if (found != mWeaponChildren.end()) {
            mWeaponChildren.erase(found);
        }
        if (mPrimaryWeapon == child) {
            mPrimaryWeapon = nullptr;
        }
    }
    // Runs for children of every class and goes by GUID, the counterpart of AddChildDeployRecords
    // for weapons.
    mMovingParts.RemoveChildDeployRecords(child->GetGuid());
}

// Tries to get the player out, by a rule that depends on what the vehicle is in. False means no
// request was made or the dismount was declined; true means only that a request went out, not that
// he has left. Cases that no branch settles, such as a carrier without a cargo mount for this
// vehicle, reach the plain bail at the end.
bool ClientVehicle::RequestBail() {
    using namespace FILE_LOCAL;
    SessionFace* game = Session();
    GameObject* player = game != nullptr ? game->GetPlayerAvatar() : nullptr;
    auto* avatar = player != nullptr ? As<ClientAvatar>(Of(player)) : nullptr;
    if (avatar == nullptr) {
        return false;
    }
    GameObject& shared = *GetGameObject();
    const Vehicle* vehicle = GetVehicle();
    GameObject* container = shared.GetParent();
    if (container != nullptr && container->IsKindOf(ObjectClassId::FlightVehicle)) {
        auto* carrier = As<ClientFlightVehicle>(Of(container));
        const ClientMountPoint* cargo =
            carrier != nullptr ? carrier->GetMountPointOf(shared) : nullptr;
        if (cargo != nullptr) {
            // The mount is checked before the flight state, so while the cargo is still being
            // fastened or released the player is told to wait, even if the carrier flies.
            if (cargo->state != kCargoMounted) {
                ShowCenterMessage("@CargoWaitUntilMountDismountFinishes");
                return false;
            }
            if (!CarrierFlies(carrier->GetFlightStateCode())) {
                ShowCenterMessage("@CargoCannotBailUnlessFlying");
                return false;
            }
            KorvaneComm* comm = WorldSession();
            if (comm == nullptr) {
                return false;
            }
            // The driver sends 0 in the fourth argument and any passenger 1. An absent vehicle
            // counts as not driving.
            const bool driving = vehicle != nullptr && vehicle->IsChildInDriverSeat(player);
            comm->SendDismountVehicleCargo(player->GetGuid(), shared.GetGuid(), 1, driving ? 0 : 1,
                                           0);
            return true;
        }
    } else if (container != nullptr && container->IsKindOf(ObjectClassId::Building)) {
        if (game != nullptr) {
            game->ShowHUDMessage(SessionFace::KeyWithArguments(
                "@CannotBailFromObject", {std::string(shared.GetClassName().c_str())}));
        }
        // Refused in a building at any speed and for any seat; a missing session only drops the
        // message.
        return false;
    } else if (container == nullptr && vehicle != nullptr) {
        const bool driving = vehicle->IsChildInDriverSeat(player);
        // A driver is refused only if neither exception holds. This comes before the speed test,
        // so he is refused even when standing still, while passengers go straight on.
        if (driving && !mStateBits.Test(kCarrierActionsOnly) &&
            !vehicle->TestPropertyFlag(VehicleProperties::kDriverCanBailFromThisGroundVehicle)) {
            ShowCenterMessage("@Bail_DriversCannotBail");
            return false;
        }
        // Slow vehicles, and those without a driver, are left by the ordinary dismount. The
        // absolute value makes reversing count too: only faster than kBailSpeed in either
        // direction leads to the bail.
        if (!vehicle->HasDriver() || std::fabs(GetSpeed()) <= kBailSpeed) {
            return avatar->RequestDismount();
        }
    }
    avatar->RequestBail();
    return true;
}

// Other players' avatars are ignored, so both bits concern only the player on this client.
void ClientVehicle::OnDriverSeated(ClientAvatar& avatar) {
    if (avatar.GetFlags().Test(ClientObjectFlags::kPlayerObject)) {
        mStateBits.Set(kLocalDriverSeated);
        mStateBits.Set(FILE_LOCAL::kGravityBoost);
    }
}

// Without a seat record nothing happens, neither the view refresh nor the attachment.
void ClientVehicle::OnOccupantSeated(ClientAvatar& avatar) {
    const Vehicle* vehicle = GetVehicle();
    const VehicleAvatarMountPoint* seat =
        vehicle != nullptr ? vehicle->GetMountPointOfChild(avatar.GetGameObject()) : nullptr;
    const ClientVehicleAvatarMountPointProperties* record = SeatRecord(seat);
    if (record == nullptr) {
        return;
    }
    SessionFace* game = Session();
    // The inside view depends on where the player sits, so another occupant taking a seat does not
    // refresh it.
    if (game != nullptr && game->GetPlayerAvatar() == avatar.GetGameObject()) {
        mOccupants.RefreshInsideView();
    }
    AttachOccupantToSeat(avatar, *record);
}

void ClientVehicle::AttachOccupantToSeat(ClientAvatar& avatar,
                                         const ClientVehicleAvatarMountPointProperties& seat) {
    // Reattaching is optional per seat; if no bone is named the occupant stays as he was mounted.
    if (!contentname::IsGiven(seat.reattachAvatarAfterMountToBone)) {
        return;
    }
    // Hooks the soldier's own bip01 bone to the bone named by the seat, so he follows that part of
    // the vehicle.
    AttachChildObject(avatar.GetGameObject(), seat.reattachAvatarAfterMountToBone,
                      InternName("bip01"), 0);
    // Hanging from the seat, the soldier's own animation must not turn his
    // root away from it.
    if (engine3d::Engine3d* engine = Engine()) {
        engine->SuppressAnimRot(avatar.GetMeshSequence(0), 0);
    }
    avatar.ResetSeatAnimation();
}

// Leaving is handled first and ends the method, so the part for a new parent runs only for a
// vehicle that had none. Since both being null is turned away at the start, newParent can be used
// there without a check.
void ClientVehicle::OnParentChanged(GameObject* oldParent, GameObject* newParent,
                                    uint32_t oldSlot) {
    using namespace FILE_LOCAL;
    if (oldParent == nullptr && newParent == nullptr) {
        return;
    }
    GameObject& shared = *GetGameObject();
    SetFlag(kClientNoSurfaceEffects, false);
    // Inputs from before the change must not keep driving the vehicle in its new surroundings.
    SetThrottle(0.0f);
    mSpeedFraction = 0.0f;
    SetSteerInput(0.0f);
    if (oldParent != nullptr) {
        if (oldParent->IsKindOf(ObjectClassId::FlightVehicle)) {
            // Out of a carrier aircraft's bay.
            auto* carrier = As<ClientVehicle>(Of(oldParent));
            // A landed carrier is remembered until both bodies exist and
            // are kept apart (the next physics step's start).
            const auto* aircraft = As<const ClientFlightVehicle>(carrier);
            // Only flight state 0 is remembered; a vehicle dropped in the air starts without this
            // link to its carrier.
            if (aircraft != nullptr && aircraft->GetFlightStateCode() == 0) {
                mCargoMount.RememberCarrier(*oldParent);
            }
            const Vehicle* carrierVehicle = carrier != nullptr ? carrier->GetVehicle() : nullptr;
            const ClientVehicleCargoMountPoint* mount =
                carrierVehicle != nullptr
                    ? ClientVehicleCargoMountPoint::Of(
                          carrierVehicle->GetCargoMount(static_cast<int32_t>(oldSlot)))
                    : nullptr;
            // Called even when the carrier's client object or the mount could not be found;
            // ReleaseFromCarrier then receives null for whichever is missing.
            mCargoMount.ReleaseFromCarrier(carrier,
                                           mount != nullptr ? &mount->GetSessionRecord() : nullptr);
            const Vehicle* vehicle = GetVehicle();
            const GameObject* driver = vehicle != nullptr ? vehicle->GetDriver() : nullptr;
            if (driver != nullptr && driver->TestFlag(GameObject::kFlagPlayerObject)) {
                // The player drives out of the bay: his chase camera keeps
                // this vehicle's distances.
                mOccupants.ApplyChaseDistances();
            }
        } else if (oldParent->IsKindOf(ObjectClassId::VehicleCreationPad)) {
            // The pad lets the new vehicle go: it shows where it stands, and
            // its driver has it.
            TouchTimestamp();
            if (engine3d::Engine3d* engine = Engine();
                engine != nullptr && !GetMeshSequence(0).IsNull()) {
                (void)engine->SetPos(GetMeshSequence(0), 0, shared.GetPosition());
            }
            const Vehicle* vehicle = GetVehicle();
            GameObject* driver = vehicle != nullptr ? vehicle->GetDriver() : nullptr;
            // The controller is written only if it differs, so a driver already in control is not
            // set again.
            if (driver != nullptr && shared.GetController() != driver) {
                shared.SetController(driver);
            }
            // Undoes the zero scale the vehicle may have been given when it was put on the pad;
            // without this it would stay invisible after driving off.
            SetAlphaScale(1.0f);
            const Behavior* behavior = GetBehavior();
            KorvaneUI* ui = KorvaneUI::GetInstance();
            // The view is changed only where this client runs the vehicle's behavior, so another
            // player's new vehicle does not switch the camera here.
            if (behavior != nullptr && behavior->IsLocal() && ui != nullptr) {
                // Driven off here: seen from behind unless the wheel has a gun.
                ui->SetThirdPersonView(!mOccupants.DriverSeatCarriesWeapon());
            }
            mOccupants.OpenPadDoor(*oldParent);
        } else if (oldParent->IsKindOf(ObjectClassId::Building)) {
            // Removed for every kind of vehicle, although the branch below adds them for two kinds
            // only, because Game_MapLoaded in Notify registers any vehicle it finds in a building.
            oldParent->RemoveObserver(this, Building_PowerStateChanged);
            oldParent->RemoveObserver(this, Building_HackStateChanged);
        }
        return;
    }
    if (newParent->IsKindOf(ObjectClassId::FlightVehicle)) {
        // Loaded as cargo: the carrier's body carries it.
        if (mPhysics != nullptr) {
            DestroyPhysics();
        }
        mWheelDrive.ResetWheelScroll();
        StopAllWeapons();
    } else if (newParent->IsKindOf(ObjectClassId::Building) &&
               (mKind == kVehicleMannedTurret || mKind == kVehicleImplantTerminal)) {
        (void)newParent->AddObserver(this, Building_PowerStateChanged);
        (void)newParent->AddObserver(this, Building_HackStateChanged);
    } else if (newParent->IsKindOf(ObjectClassId::VehicleCreationPad)) {
        // Kept as a GUID and not as a pointer, so it cannot dangle if the pad goes away first.
        mCreationPadGuid = newParent->GetGuid();
        const ClientGameObject* pad = Of(newParent);
        const bool padShows = pad != nullptr && pad->TestFlag(kPadShowsVehicle);
        // Hidden only if the pad does not show it. A cloaked vehicle is left out, so its alpha
        // scale stays untouched.
        if (!padShows && !shared.IsCloaked()) {
            SetAlphaScale(0.0f);
        }
        mWheelDrive.ResetWheelScroll();
    }
}

// Walks all child slots and hides the avatars whose seat record asks for it. It only ever hides:
// occupants of open seats are left as they are, not shown again.
void ClientVehicle::HideEnclosedOccupants() {
    const Vehicle* vehicle = GetVehicle();
    if (vehicle == nullptr) {
        return;
    }
    for (uint32_t slot = 0; slot < vehicle->GetChildCount(); ++slot) {
        GameObject* child = vehicle->GetChildAt(slot);
        // Slots can be empty, and other slots hold weapons or equipment, so both are passed over.
        if (child == nullptr || !child->IsKindOf(ObjectClassId::Avatar)) {
            continue;
        }
        const ClientVehicleAvatarMountPointProperties* record =
            SeatRecord(vehicle->GetMountPointOfChild(child));
        ClientGameObject* occupant = Of(child);
        // An enclosed seat keeps its occupant out of sight.
        if (record != nullptr && occupant != nullptr &&
            record->TestClientFlag(ClientVehicleAvatarMountPointProperties::kHideAvatar)) {
            // The flag records the reason and SetShown applies it at once.
            occupant->SetFlag(ClientObjectFlags::kHiddenInContainer, true);
            occupant->SetShown(false);
        }
    }
}

// Writes the position of the seat's nearest mount zone to out and returns whether one was found.
// If the seat does not exist, it returns false and leaves out unchanged.
bool ClientVehicle::FindSeatZonePosition(const Vector3d& position, int32_t seat,
                                         Vector3d& out) const {
    const Vehicle* vehicle = GetVehicle();
    const VehicleAvatarMountPoint* point =
        vehicle != nullptr ? vehicle->GetMountPoint(seat) : nullptr;
    if (point == nullptr) {
        return false;
    }
    // Any zone of the seat counts, taken or not, however far.
    float distance = 0.0f;
    // The vehicle needs no check of its own, since a mount point can only have come from one. The
    // distance is required by the call but not used afterwards.
    return vehicle->FindNearestMountZoneFor(position, false, point->GetId(), distance, &out,
                                            true) != nullptr;
}
