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

// The soldier's weapons and tools: the holsters and the held item, reloads
// and ammunition changes, the body's shots and the knife's swing, the zoom and
// fire-mode keys, planting a deployable and steering a guided shot.
class AvatarArms {
public:
    using E3DHandle = engine3d::E3DHandle;
    explicit AvatarArms(ClientAvatar& soldier);
    ~AvatarArms();
    AvatarArms(const AvatarArms&) = delete;
    AvatarArms& operator=(const AvatarArms&) = delete;

    // The inputs of the fire animation's choice and the choice itself (-1:
    // none), for the table tests.
    struct FireAnimationInput {
        bool heavy = false;
        bool anchored = false;
        bool crouched = false;
        bool moving = false;  // movement keys or airborne
        int32_t grip = 0;
        bool knife = false;
        bool grenade = false;
        bool knifeSecondMode = false;
        uint32_t shots = 0;
        // The heavy suit's arm weapon: 1 comet, 2 quasar, 3 starfire, 0 other.
        int32_t heavyArm = 0;
    };
    struct FireAnimationChoice {
        int32_t index = -1;
        bool armsOnly = false;
        bool usesFireRate = false;  // the sword's swings run at the suit's rate
    };
    // The steering of the shot he guides (yaw leftwards positive); false
    // when he guides none.
    bool SteerGuidedShot(float yaw, float pitch);
    float GetZoomFactor() const;
    void SetZoom(float zoom) { mZoom = zoom; }
    void SetTargetZoom(float zoom);
    // With smooth zoom the zoom moves 0.25 a frame toward its target;
    // without, it takes the target at once.
    void UpdateZoom();
    // A seat whose keys step the zoom: a driver's seat or one with weapons,
    // never a seat of a vehicle carried in an aircraft's cargo bay.
    bool SeatAllowsZoom() const;
    // The pending weapon action (a reload or an ammunition change) and its
    // end: the shared weapon's own reload has begun.
    void SetWeaponActionEvent(TimedEvent* event);
    TimedEvent* GetWeaponActionEvent() const;
    // The seat's weapon, else the held one (null when neither is a weapon).
    ClientWeapon* GetZoomWeapon() const;
    // The planting ends: a held deployable (advanced_ace) is set down from
    // the hand and sinks to the soldier's feet; the interaction ends.
    void PutDownDeployable();
    // The planting of a held deployable begins: its animation, watched.
    void StartPlanting();
    // The server's planting action: at once when crouched, else after a crouch.
    void OnPlantAction();
    bool IsPlantingWatched() const;
    void ReplayPendingHolster();
    int32_t GetPendingHolster() const;
    // The draw and put-away animations of a slot's item: a hand grenade its
    // own, else the worn armour's table for the item's grip, crouched forms
    // of the knife and sword.
    int32_t GetWeaponAnimationIndex(int32_t slot, const GameObject* item) const;
    int32_t GetPutAwayAnimationIndex(int32_t slot, const GameObject* item) const;
    // The held object changed (code 137): the draw or put-away, timed to the
    // item's equip or holster time, or at once for a soldier nobody sees.
    void OnHeldObjectChanged(GameObject* now, GameObject* old);
    // The item of a holster slot hangs from the armour's bone for it;
    // grenades, the knife and other items hang unseen.
    void HangItemOnHolster(int32_t slot);
    // The held item goes into the right hand; the heavy suit's onto its arms.
    void AttachHeldItemToHand();
    // A holster step of the timed events (data 1..24).
    void OnHolsterStep(int32_t data);
    GameObject* GetHolsterItem(int32_t slot) const;
    uint32_t GetHeldKindBits() const;
    // A weapon action (a seat weapon's reload) holds further ones for the
    // seconds; a pending one is cancelled first, a destroyed soldier gets
    // none.
    void StartWeaponActionEvent(float seconds);
    // Offline: the next kind of ammunition the soldier carries goes into the
    // weapon and the loaded box takes its place in the pack; false when no
    // other kind is carried.
    static bool SwapToNextAmmunition(Weapon& weapon);
    // The server's reload (code 158, and 87 for an ammunition change): the
    // weapon's avatar reload animation on the arms, the magazine's steps
    // and the busy time, then the weapon's own reload.  A soldier nobody
    // sees only reloads the weapon.
    void PlayReloadAnimation();
    // Offline: the clip takes rounds from the carried boxes of its type
    // (the fullest last) up to its size; false when none moved.
    static bool LoadSpareRounds(Weapon& weapon);
    // A weapon step of the timed events (data 27..30).
    void OnWeaponStep(int32_t data);
    // The player steers the shot: the soldier takes control of it and hears
    // when it hits, detonates or goes away.
    void BeginGuiding(GameObject& shot);
    // The guiding ends: the soldier lets go of the shot (detonating it when
    // asked) and the view returns to him.
    void EndGuiding(bool detonate);
    // A notice of the guided shot: an impact, a detonation or its going
    // away ends the guiding.  False when the notice is not the shot's.
    bool OnGuidedShotNotice(const GameObjectMessage& message);
    // Moves the watch of the held weapon's shots (198) and fire-mode
    // changes (201) from the old held object to the new one.
    void WatchHeldWeapon(GameObject* now, GameObject* old);
    // A notice of the watched held weapon: a shot shows the fire animation,
    // a fire-mode change the knife's swing.
    void OnHeldWeaponNotice(GameObjectMessage& message);
    // The body's animation for a shot of the held weapon, adapted to the
    // suit, the stance, the grip and the shot count; nothing while the
    // soldier cannot show one (charging, anchoring, dead, nothing loaded, or
    // a gun while moving, airborne or jetting).
    void PlayWeaponFireAnimation();
    // The knife's swing (code 201 of the held knife): client flag 30 follows
    // the knife's second mode; the swing keeps the soldier busy.
    void PlayKnifeAnimation();
    // A grenade thrown: the next one is readied by the draw animation, or,
    // for the player with none left, once rounds come (code 202).
    void OnGrenadeReady();
    void PlayReadyAnimation(const GameObject& weapon);
    static FireAnimationChoice ChooseFireAnimation(const FireAnimationInput& input);
    // The worn armour's rate factor for the held weapon's current mode (1.0
    // when it names none).
    float GetFireRateFactor(const Weapon& weapon) const;
    // The slot items (and, in a seat that hides him, the soldier) shown or
    // hidden for where he is: dead, seated or on foot.
    void RefreshHolsterVisibility();
    // Slot 4 (the knife) is never touched; showing brings back only what
    // hiding hid, so items kept unseen for other reasons stay unseen.
    void SetHolsterItemVisible(int32_t slot, bool visible);
    // A child changed slots: a draw from the slot it left is dropped, and
    // the held item, moved, is put away for its holster time; any use or
    // action under way ends.
    void OnChildMoved(GameObject* child, uint32_t oldSlot);
    // The player used an object: a medkit's use sound, heard by him alone.
    void PlayMedkitSound(const GameObject* object);
    uint32_t GetFireLockoutUntil() const;
    // The beam colour of a held remote electronics kit (ARGB): its alternate
    // kind's, else its selected hack effect's; 0 without such a tool.
    uint32_t GetHackToolColor() const;
    // The holster to draw when the soldier turns active (-1: none).
    void SetDesiredHeldWeaponHolster(int32_t holster) { mDesiredHeldWeaponHolster = holster; }
    int32_t GetDesiredHeldWeaponHolster() const { return mDesiredHeldWeaponHolster; }
    int32_t GetHeldHolster() const;
    void ApplyHolsterRequest();
    void ResetImplantZoom();
    // The zoom weapon when it has the scope's optics (is_oicw).
    ClientWeapon* GetOpticsWeapon() const;
    bool HasUsableZoomImplant() const;
    // The soldier's own zoom to 2.0 (in) or 1.0, with its sound when it moves.
    void StepPlainZoom(bool in);
    // The zoom implant's levels: 1.0 and the implant's three values.  `step`
    // 0 cycles through them, +1 and -1 step one way without wrapping.
    void StepImplantZoom(int32_t step);
    void RefuseEmptyHolster(int32_t index);
    // The base animation starts anew at the selector's next chance.
    void RestartBaseAnimation();
    // True when the animation runs and its end is timed to the item's time.
    bool PlayHolsterAnimation(int32_t index, float seconds, int32_t instantData,
                              int32_t animatedData);
    // The held item went away: a waiting mount is retried at the put-away's end.
    void OnHeldItemPutAway(GameObject* item);
    void OnPutAwayDone();

private:
    friend class ClientAvatar;
    ClientAvatar& mSoldier;
    // Holster slots whose items a seat (or death) hid (RefreshHolsterVisibility).
    uint32_t mSeatHiddenSlots = 0;
    float mZoom = 1.0f;
    int32_t mDesiredHeldWeaponHolster = -1;
};
