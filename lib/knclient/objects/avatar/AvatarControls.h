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

// The player's controls: one frame of the key maps, the mouse look and the
// pilot's zoom view, the one-shot actions (jump, jets, stance, fire, use in a
// seat, the drop key, abilities, anchoring, autorun), and the notices, chat
// lines and error sound that answer them.
class AvatarControls {
public:
    using E3DHandle = engine3d::E3DHandle;
    explicit AvatarControls(ClientAvatar& soldier);
    ~AvatarControls();
    AvatarControls(const AvatarControls&) = delete;
    AvatarControls& operator=(const AvatarControls&) = delete;

    // One frame of the key maps' action states; true when the movement flags
    // or the turning bits changed.
    bool HandleKeyInput(KeyMapManager& keys);
    // A one-shot game action of the key maps.
    void HandleObjectAction(int32_t action);
    // The mouse's movement while mouse look holds it (dx the device's
    // rightward movement, dy its downward): yaw -dx and pitch dy grow the
    // local behaviour's mouse inputs, and the mouse-look bit tells whether
    // it moved.  Ignored during an interaction, a seat request or a view
    // turn.  A pilot in the zoom view of a vehicle the mouse may steer
    // looks along it: his view loses its roll and yaw (and its pitch while
    // his aircraft flies), and the movement turns his view no further that
    // way.
    void HandleAxisInput(int32_t dx, float dy);
    // The zoom view's hold on a driving pilot's view; false when it does not
    // apply.
    bool HoldPilotZoomView(float& yaw, float& pitch);
    // Autorun ends for a movement input (not while anchoring or anchored).
    void CancelAutorun();
    // The last refusal shown as "@Busy" (-1: none); a repeat is not shown again.
    int32_t GetLastRefusedAction() const;
    void SetLastRefusedAction(int32_t action);
    // The frame's length the jets' thrust is scaled by (Update stores it).
    void SetFrameSeconds(float seconds);
    // Notice steps (ClientAvatarNotify.cpp).
    void QueueSoundEntry(const SoundEntry& entry, uint32_t flags) const;
    void PrintChatArgument(const char* key, const std::string& argument) const;
    KorvaneComm* WorldSession() const;
    void ShowCenterMessage(const char* key) const;
    // The key's text as the chat's centre notice (shown without a chat line).
    void ShowChatNotice(const char* key) const;
    void PlayErrorSound() const;
    // Key-input steps (ClientAvatarControls.cpp).
    void HandleInteractionKeys(KeyMapManager& keys, Avatar& avatar);
    void CancelCharging(Avatar& avatar);
    void HandleJumpKey(KeyMapManager& keys, Avatar& avatar);
    void HandleJetKey(KeyMapManager& keys, Avatar& avatar, float dt);
    void HandleStanceKeys(KeyMapManager& keys, Avatar& avatar);
    void HandleFireKey(KeyMapManager& keys, Avatar& avatar);
    void HandleSeatedAction(int32_t action);
    // The use key's refusals in a seat: aboard a flying carrier, on a
    // vehicle following its path, in a vehicle deployed that may not be
    // left so.  True (the message shown) when refused.
    bool RefuseSeatExit(const Vehicle* vehicle);
    // The drop key: the carried ball is put down (by the server, or here
    // without one) unless it may not be dropped.
    void DropCarriedBall(Avatar& avatar);
    void HandleAbilityAction(Avatar& avatar);
    void HandleAnchorAction(Avatar& avatar);
    void HandleAutorunAction(Avatar& avatar);

private:
    friend class ClientAvatar;
    ClientAvatar& mSoldier;
};
