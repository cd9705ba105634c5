#pragma once
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/math/Vector3d.h"
#include "core/text/StringRef.h"
#include "knclient/engine/DeferredCommandQueue.h"
#include "knclient/game/objects/ClientGameObject.h"
#include "knclient/game/objects/ClientObjectHost.h"
#include "knclient/game/objects/SoldierKitPort.h"
#include "knclient/game/objects/SoldierPort.h"
#include "knclient/input/KeyMapHost.h"
#include "knclient/objects/StateBits.h"
#include "knclient/objects/avatar/PendingVehicleWatch.h"
#include "knclient/objects/weapons/EffectHolder.h"

class Avatar;
class Vehicle;
class VehicleEquipmentMountZone;
class VehicleMountZone;
class ClientVehicle;
class ClientArmorProperties;
class ClientAvatarProperties;
class ClientInventoryObject;
class ClientWeapon;
class CloakHandler;
class CRandom;
class SoundSystem;
class Projectile;
class Weapon;
class JoystickReading;
class KeyMapManager;
class KorvaneComm;
struct SoundEntry;
struct StaticModelRecord;

class ClientAvatar;

// The soldier and his seats: using a vehicle or a terminal, the mount
// request and its readiness wait, the hand-over into and out of a seat, the
// hover vehicle he rides while it sinks, the seat's fade and aim, and the
// mount and cargo cameras.
class AvatarSeat {
public:
    using E3DHandle = engine3d::E3DHandle;
    explicit AvatarSeat(ClientAvatar& soldier);
    ~AvatarSeat();
    AvatarSeat(const AvatarSeat&) = delete;
    AvatarSeat& operator=(const AvatarSeat&) = delete;

    // A use of a terminal the server has not yet ended: the object's guid
    // and the value its cancel carries.
    struct PendingObjectAction {
        uint16_t objectGuid = 0;
        bool pending = false;
        int32_t value = 0;
    };
    // The seat's fade of the soldier: {rate, value, fading out}; null when none.
    struct SeatFade {
        float rate = 0.0f;
        float value = 1.0f;
        bool fadingOut = false;
    };
    // A mount or dismount waiting for its vehicle; null when none.
    struct MountReadiness {
        PendingVehicleWatch vehicle;
        float elapsed = 0.0f;
        bool mounting = false;
    };
    struct PendingMount {
        uint16_t vehicleGuid = 0;
        uint32_t seat = 0;
    };
    struct ExitPose {
        Vector3d position;
        std::array<int32_t, 3> orientation{};
    };
    // The mount and cargo cameras' position: set when a seat animation or a
    // bail placement starts, and by the cargo camera.
    const Vector3d& GetSmoothedPose() const;
    uint16_t GetPoseCount() const;
    uint32_t GetSeatCount() const;
    bool IsUsableSeatIndex(uint32_t slot, const GameObject* object) const;
    const Vector3d& GetSeatEntryPoint() const;
    // Without a server the soldier picks the item up himself: a weapon gets
    // its standard ammunition, and the item goes into the first free holster
    // it fits, else into the backpack.  False when it fits nowhere.
    bool TakeItemLocally(GameObject& item);
    // The vehicle waiting for the held item's put-away (null: none).
    GameObject* GetUseTarget() const;
    // The vehicle of the last mount request, until the seat is taken, the
    // parent changes or the vehicle goes away (null: none).
    GameObject* GetMountRequestVehicle() const;
    // The vehicle of the mount request went away before the seat was given:
    // the soldier stands at the nearest point of the map's mount fallback
    // paths (group 1), facing north, where one exists.
    void OnMountRequestVehicleGone();
    void SetTrainingState(bool on);
    // The local player seated in a building that offers virtual training
    // gets the training selection.
    void OfferTrainingSelect(GameObject* newParent);
    // A mount request the next update hands to KorvaneGame::MountVehicle.
    void RequestMount(uint16_t vehicleGuid, uint32_t seat);
    // Seated with a mount animation: the seat's aim fractions (its gun's
    // yaw and pitch against the seat's reference poses) pose the soldier,
    // the yaw mirrored.
    void QueueSeatAim();
    // The shared avatar holds a hacking state (kind 8).
    bool IsHacking() const;
    const PendingObjectAction& GetPendingAction() const;
    void SetPendingAction(const GameObject& object, int32_t value);
    bool HasPendingMount() const;
    void SetPendingPosition(const Vector3d& position);
    void SetPendingOrientation(const std::array<int32_t, 3>& angles);
    void ReleaseSeatAnimation();
    // True when a dismount request went out (only while one was asked for).
    bool RequestCargoDismount();
    // A finished seat step of the timed events (data 25, 26 and 31).
    void OnSeatStep(int32_t data);
    engine3d::E3DHandle GetMountAnimation() const;
    int32_t GetSeatZoneIndex() const;
    StringRef GetSeatAnimationName() const;
    const Vector3d& GetSeatExitPoint() const;
    void SetSeatEntryPoint(const Vector3d& point);
    const Vector3d& GetPendingPosition() const;
    const std::array<int32_t, 3>& GetPendingOrientation() const;
    const SeatFade* GetSeatFade() const;
    // The parent change of the shared avatar: into a vehicle's seat or out of it.
    void OnParentChanged(GameObject* oldParent, uint32_t oldSlot, GameObject* newParent,
                         uint32_t newSlot);
    ClientGameObject* GetRiddenVehicle() const;
    // The sunk hover vehicle lets its rider through: the seat entry (mount)
    // or the exit now runs as for any other vehicle, and the ride ends.
    void FinishRide(Vehicle* vehicle, int32_t seat, bool mount);
    const MountReadiness* GetMountReadiness() const;
    void StartMountReadiness(GameObject* vehicle, bool mounting);
    // The walking or crouched animation of a move column, in the held
    // item's grip family (row 0 crouched, 1 walking, 2 running; column 0 idle,
    // 1 forward, 2 left, 3 backward, 4 right).
    int32_t GetGripAnimation(int32_t row, int32_t column) const;
    static int32_t GripAnimation(int32_t grip, int32_t row, int32_t column);
    uint16_t GetWatchedGuid() const;
    // The vehicle left by a fall or a bail, for the second after it.
    bool IsRecentlyLeftVehicle(const GameObject* vehicle) const;
    void SetPendingExitPose(const Vector3d& position, const std::array<int32_t, 3>& orientation);
    // The exit point once (state bit 32 cleared), else the soldier's position.
    Vector3d GetPlacementPosition();
    // The height of the world under a point near it (a short ray down from
    // just above it); the point's own height when nothing is there.
    float GroundHeightNear(const Vector3d& point) const;
    int32_t GetSeatNumber() const;
    float GetMountRadius() const;
    float GetMountSector() const;
    // A hover vehicle that sinks for its riders (a two-mesh type with a
    // boarding time) and, for an exit, stands nearly still: the soldier
    // rides it and waits for it; false when it is not such a vehicle.
    bool RideHoverVehicle(Vehicle& vehicle, int32_t seat, bool mounting);
    // UseObject's steps (ClientAvatarMount.cpp).
    bool UseVehicle(Vehicle& vehicle, ClientVehicle& client, Avatar& avatar);
    bool MountThroughZone(Vehicle& vehicle, VehicleMountZone& zone, Avatar& avatar, bool local);
    bool UseEquipmentZone(Vehicle& vehicle, ClientVehicle& client, VehicleEquipmentMountZone& zone,
                          Avatar& avatar, bool local);
    void PrintChatKey(const char* key) const;
    // A terminal used without a server: a bind terminal binds at once, any
    // other opens its screen.
    void UseTerminalLocally(GameObject& terminal);
    // The implant terminal among the vehicle's equipment opens for the
    // player who took a seat in it.
    void OpenVehicleImplantTerminal(const Vehicle& vehicle);
    // World-pose steps (ClientAvatarWorldPose.cpp).
    void AddViewAngles(int32_t mode, std::array<int32_t, 3>& orientation) const;
    bool CargoCameraPose(const GameObject& vehicle, Vector3d& position,
                         std::array<int32_t, 3>& orientation) const;
    bool MountCameraPose(Vector3d& position, std::array<int32_t, 3>& orientation) const;
    void LookAtHead(const Vector3d& from, std::array<int32_t, 3>& orientation) const;

private:
    friend class ClientAvatar;
    ClientAvatar& mSoldier;
};
