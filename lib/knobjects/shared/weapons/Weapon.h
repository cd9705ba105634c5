#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/text/StringRef.h"
#include "knobjects/shared/items/InventoryObject.h"
#include "knobjects/shared/registry/GameObjectMessage.h"
#include "knobjects/shared/weapons/ComponentDamageTable.h"

class Ammunition;
class Avatar;
class ProjectileProperties;
class WeaponFireMode;
class WeaponProperties;
struct PurchaseRequirement;
struct AvatarWeaponOps;

// The weapon operations an avatar drives on the weapons it holds (the
// avatar's default ones; tests may set others with Avatar::SetWeaponOps).
AvatarWeaponOps MakeAvatarWeaponOps();

// While on (the start), weapons create their standard ammunition boxes when
// they are initialised; the game session turns it off so that only the
// server's object streams supply boxes.
extern bool gCreateStandardAmmo;

// Weapon_ComponentDamageChanged: a component of a weapon was damaged or repaired.
struct ComponentDamageStatusChangedPayload {
    int32_t mComponent;
};
using ComponentDamageStatusChangedMessage =
    GameObjectNotice<Weapon_ComponentDamageChanged, ComponentDamageStatusChangedPayload>;

// Every hand-held or mounted weapon and tool: the fire modes of its record,
// one ammunition box per fire mode (or one shared box) in its child slots,
// the firing state machine with refire, charge, automatic bursts, spin-up and
// the cone of fire, the deployable selection, a guided-projectile link, its
// damaged components and its section of the object state stream.
//
// Times are game-clock milliseconds (GameClock::Get()->now).  Fire-mode
// arguments below 0 mean the current fire mode; a mode outside the list (or
// an empty entry) answers the defaults of a new fire mode.
class Weapon : public GameObjectKind<InventoryObject, ObjectClassId::Weapon> {
public:
    // Bits of mState.
    enum StateBit : uint32_t {
        kStateFiring = 0,
        kStateCountsAmmo = 1,
        kStateEmpty = 2,
        kStateEnabled = 3,
        kStateOutOfAmmoReported = 4,
        kStateCannotFireReported = 5,
        kStateGuidedLinked = 6,
        kStateStreamFiring = 8,
        kStateCharged = 9,
        kStateNoPickup = 11,
        kStateAlternateSwitch = 12,
        kStateSpinUpPending = 13,
    };
    static constexpr uint32_t kStateBits = 14;

    // Event kinds the weapon answers.
    enum EventKind : int32_t {
        kEventPutAway = 5,
        kEventFired = 11,
        kEventOutOfAmmo = 12,
        kEventCannotFire = 13,
        kEventFireModeChanged = 14,
        kEventHolstered = 15,
    };

    // Components of a weapon.
    enum Component : int32_t {
        kComponentCofRecovery = 26,
        kComponentCof = 27,
        kComponentDestroyed = 28,
        kComponentOffline = 30,
        kComponentLifespan = 31,
        kComponentReach = 32,
        kComponentRefire = 34,
        kComponentReload = 35,
    };

    // Kinds of FindReloadAmmo.
    enum ReloadKind : int32_t {
        kReloadOtherType = 0,
        kReloadSameType = 1,
    };

    static constexpr int kFireModeBits = 8;
    static constexpr uint32_t kUnlimitedRounds = 65535;
    static constexpr int32_t kInfiniteAmmo = -1;

    // Weapon_FireModeChanged: carries the fire mode before the change.
    class FireModeChangedMessage : public GameObjectMessage {
    public:
        FireModeChangedMessage(GameObject* subject, int32_t previous)
            : GameObjectMessage(Weapon_FireModeChanged, subject), mPreviousFireMode(previous) {}
        int32_t mPreviousFireMode;
    };

    // Weapon_Fired: a shot, with its charge fraction (0 to 1).
    class FireMessage : public GameObjectMessage {
    public:
        FireMessage(GameObject* subject, float charge)
            : GameObjectMessage(Weapon_Fired, subject), mCharge(charge) {}
        float mCharge;
    };

    Weapon(WeaponProperties* properties, uint16_t guid);
    ~Weapon() override;

    // --- object operations ------------------------------------------------------
    void NotifyObjectChanged(GameObjectMessage* message) override;
    bool PostCreate() override;
    void ResolveProperties() override;
    void Initialize() override;
    bool CanBeInFavorites() const override;
    void HandleEvent(int32_t kind, int32_t a, int32_t b) override;
    void AddChild(GameObject* child, uint32_t slot) override;
    void RemoveChild(GameObject* child) override;
    void SetComponentDamage(int32_t component, uint16_t value, float modifier, bool flag) override;
    void ClearComponentDamage(int32_t component) override;
    bool AcceptsComponentDamage(int32_t component) const override;
    bool IsAncientTechnology() const override;
    bool CanBePickedUp() const override;
    void WriteStateToStream(BitStream& stream, bool detailed) override;
    void ReadStateFromStream(BitStream& stream, bool detailed, bool hasParent) override;
    void WriteStateAfterChildren(BitStream& stream, bool detailed) override;
    void ReadStateAfterChildren(BitStream& stream, bool detailed, bool hasParent) override;
    bool FitsHolster(uint32_t holsterKind) const override;
    // Every fire mode's box to its capacity (`deep` is not used by weapons).
    void RefillAmmunition(bool deep) override;
    bool IsReadyToFire() const override;

    // --- operations that weapon kinds refine --------------------------------------
    virtual bool IsSpecialMode() const { return false; }
    virtual bool IsSpecialTarget(GameObject* object) const {
        (void)object;
        return false;
    }
    // Whether the weapon may be used now; a refusal may append a "@" key.
    virtual bool CanUse(GameObject* user, std::string& reason) const;
    virtual int32_t GetAmmoPerShot(int32_t mode = -1) const;
    virtual bool NextFireMode();
    virtual void LinkGuidedProjectile(GameObject* projectile);
    virtual void DetonateGuidedProjectile();
    virtual bool HasGuidedProjectile() const { return TestState(kStateGuidedLinked); }

    // --- state ------------------------------------------------------------------
    bool TestState(uint32_t bit) const { return bit < kStateBits && (mState >> bit) & 1u; }
    void AssignState(uint32_t bit, bool on);
    uint32_t GetState() const { return mState; }
    WeaponProperties* GetWeaponProperties() const { return mProperties; }
    uint32_t GetFireMode() const { return mFireMode; }
    uint32_t GetBurstRemaining() const { return mBurstRemaining; }
    uint32_t GetBurstShots() const { return mBurstShots; }
    float GetRefireMultiplier() const { return mRefireMultiplier; }
    float GetRange() const { return mRange; }
    float GetConeOfFire() const { return mConeOfFire; }
    uint32_t GetLastShotTime() const { return mLastShotTime; }
    uint32_t GetNextShotTime() const { return mNextShotTime; }
    uint32_t GetTriggerTime() const { return mTriggerTime; }
    uint32_t GetPreviousShotTime() const { return mPreviousShotTime; }
    GameObject* GetGuidedProjectile() const { return mGuidedProjectile; }
    const ComponentDamageTable* GetComponentDamageTable() const {
        return mComponentDamage.GetTable();
    }
    bool IsFiring() const { return TestState(kStateFiring); }
    // A reload holds the trigger like a refire and leaves the weapon where it is.
    bool CanBeMoved() const override { return !IsFiring(); }
    bool IsEnabled() const { return TestState(kStateEnabled); }

    // --- weapon-wide record values ------------------------------------------------
    bool IsMelee() const;
    bool IsKnife() const;
    bool HasInfiniteReserveAmmo() const;
    bool IsDeployableActive() const;
    bool IsNoGrief() const;
    bool HasUniqueChangeFireMode() const;
    bool IsOICW() const;
    bool IsAdvancedAce() const;
    bool HasAlternateWeaponType() const;
    bool UsesFireModeStates() const;
    bool HasComponentDamageTable() const;
    int32_t GetAnimationType() const;
    float GetChangeFireModeTime() const;
    float GetTurnCofPenalty() const;
    float GetTurnCofPenaltyMax() const;
    uint32_t GetSpecialGroupSize() const;

    // --- fire-mode record values ----------------------------------------------------
    uint32_t GetFireModeCount() const;
    uint32_t GetShotsPerRound() const;
    float GetCrouchCof() const;
    float GetAddVelocity() const;
    uint32_t GetFireDelay() const;
    uint32_t GetChargeTime() const;
    float GetRefireTime(int32_t mode = -1) const;
    // The refire time in whole milliseconds times the refire multiplier,
    // truncated again.
    uint32_t GetRefireDelay(int32_t mode = -1) const;
    uint32_t GetProjectileIndex(int32_t mode = -1) const;
    int32_t GetStaminaRequired(int32_t mode = -1) const;
    // Seconds, through the reload-time component.
    float GetReloadTime() const;
    float GetDefaultCof() const;
    float GetMaxCof() const;
    float GetCofRecovery() const;
    // The index is taken as given (no current-mode shorthand).
    bool IsSpecialFireMode(int32_t mode) const;
    bool IsUniqueFireMode(int32_t mode = -1) const;
    bool HasInfiniteAmmo(int32_t mode = -1) const;
    bool IsContinuousUse(int32_t mode = -1) const;
    bool UsesCommonAmmo(int32_t mode = -1) const;
    bool UsesEffectRaytrace(int32_t mode = -1) const;
    bool HasFireDelaySpinup(int32_t mode = -1) const;
    // The ammunition lists (a common-ammunition mode reads mode 0's).
    uint32_t GetAmmoTypeCount(int32_t mode = -1) const;
    bool GetAmmoType(int32_t mode, uint32_t i, StringRef& name) const;
    bool GetStandardAmmoType(int32_t mode, StringRef& name) const;
    // The mode's own lists; an empty list for a mode outside the list.
    const std::vector<StringRef>& GetAmmoTypes(int32_t mode = -1) const;
    const std::vector<PurchaseRequirement>& GetRequirements(int32_t mode = -1) const;

    // --- damaged components ----------------------------------------------------------
    float GetModifier(int32_t component) const;
    bool IsComponentDamaged(int32_t component) const;
    bool HasComponentDamage() const;
    bool HasFlaggedComponentDamage() const;
    bool GetComponentDamage(int32_t component, uint16_t& value, float& modifier, bool& flag) const;
    int32_t ScaleAndTruncateByComponent(int32_t value, int32_t component) const;

    // --- projectile of the current mode -------------------------------------------
    ProjectileProperties* GetProjectileProperties() const;
    float GetProjectileInitialVelocity() const;
    float GetProjectileGravity() const;
    StringRef GetProjectileType() const;

    // --- ammunition ---------------------------------------------------------------
    // The child slot of a fire mode's box: 0 for a common-ammunition mode,
    // else the mode's index.
    uint32_t GetAmmoSlot(int32_t mode = -1) const;
    Ammunition* GetAmmoBox(int32_t mode = -1) const;
    // -1 while the current fire mode has infinite ammunition; else the box's
    // rounds, 0 without a box.
    int32_t GetAmmoCount(int32_t mode = -1) const;
    void SetAmmoCount(int32_t count, int32_t mode = -1);
    uint32_t GetMaxAmmo(int32_t mode = -1) const;
    bool IsStandardAmmoLoaded() const;
    bool HasAmmoToFire() const;
    void ConsumeAmmo();
    // Among the non-empty boxes of the wanted type in the parent's inventory
    // grid, the one with the fewest rounds below `rounds` (kind 1: the loaded
    // type; kind 0: the next listed type that has one).  With infinite
    // reserve ammunition `rounds` becomes 0xFFFFFFFF (unlimited) and the
    // search succeeds.
    bool FindReloadAmmo(int32_t kind, Ammunition*& box, uint32_t& rounds) const;
    bool CanReload(int32_t kind) const;
    bool RequiresCertification(StringRef name) const;
    // Creates the standard box of every fire mode whose slot is empty.
    void CreateStandardAmmo(bool unlimited);

    // --- fire modes and deployables -----------------------------------------------------
    void SetFireMode(uint32_t index);
    void SelectFireModeInGroup(bool first, bool second);
    bool SelectUsableFireMode();
    bool IsFireModeUsable(int32_t mode) const;
    void ValidateForOwner(bool checkAmmo);
    StringRef GetCurrentAmmoType(int32_t mode = -1) const;
    void NextDeployableType(int32_t mode = -1);
    bool SetDeployableSelection(int32_t mode, uint32_t index);
    uint32_t GetDeployableSelection(int32_t mode) const;

    // --- firing -----------------------------------------------------------------------
    void StartFiring();
    // A holder that starts or stops its weapons starts or stops this one.
    void SetWeaponsFiring(bool firing) override {
        if (firing) {
            StartFiring();
        } else {
            StopFiring();
        }
    }
    void StopFiring();
    // Once per frame while the weapon is in use; true when it fired or
    // advanced a charge.
    bool UpdateFiring();
    void Fire(uint32_t time);
    void ReleaseCharge();
    void FinishSpinUp();
    void ResetRefire();
    void DelayForReload();
    bool HasStaminaToFire() const;
    void AddShotToConeOfFire();
    void SetConeOfFire(float value);
    // Deflect an orientation (16384 units a turn) by the cone of fire or by
    // the current mode's shot spread.
    void ApplyConeOfFire(std::array<int32_t, 3>& orientation) const;
    void ApplyShotSpread(std::array<int32_t, 3>& orientation) const;
    // Deflects v by a random point of the disc of the cone's opening angle
    // (degrees) at v's tip.
    static void DeflectInCone(float degrees, Vector3d& v);
    void RecomputeRange();
    void SetEnabled(bool on, bool announce);

    // --- other ------------------------------------------------------------------------
    bool IsStoredInVehicle() const;
    // The gun's heat (its record's heat_* values bound it).
    float GetHeat() const { return mHeat; }
    void SetHeat(float heat) { mHeat = heat; }

protected:
    // The weapon's object manager, or the process-wide one while the weapon
    // is not registered.
    GameObjectManager* GetObjectManager() const;
    // Whether the controlling object may fight here: it is not marked with
    // flag 12 and the manager allows combat (no manager: it does).
    bool ControllerMayFight(const GameObject& controller) const;

private:
    // The record's fire mode of an argument (negative: current); null outside
    // the list or for an empty entry.
    const WeaponFireMode* FireModeOf(int32_t mode) const;
    // The fire mode's values, or those of a new fire mode.
    const WeaponFireMode& FireModeOrDefault(int32_t mode) const;
    uint32_t ResolveMode(int32_t mode) const {
        return mode < 0 ? mFireMode : static_cast<uint32_t>(mode);
    }
    bool TestWeaponFlag(uint32_t bit) const;
    bool FireModeFlag(int32_t mode, uint32_t bit) const;
    uint32_t Now() const;
    void SendFireModeChanged(int32_t previous);
    // Moves to the fire mode: firing stops and the previous mode is
    // announced.  A mode past the list is logged under `function` and the
    // mode stays.
    void ChangeFireMode(uint32_t index, const char* function);
    void StopFiringWithNotice();
    // Moves the next shot out to the time (never earlier), the last shot a
    // refire and a fire delay before it.
    void HoldFireUntil(uint32_t time);
    // The position of the type in a mode's ammunition list, -1 when absent.
    int32_t FindAmmoTypeIndex(int32_t mode, StringRef type) const;
    // The mode's standard ammunition type; a weapon without one is logged.
    bool GetStandardAmmoTypeLogged(int32_t mode, StringRef& type) const;
    // Creates a box of the type (null when creation fails).
    GameObject* CreateAmmoBox(StringRef type);
    // The standard box of every fire mode (one for the common-ammunition
    // modes); optionally only into empty slots, optionally full to 65535.
    void CreateStandardBoxes(bool skipOccupied, bool unlimited);
    // The record of a projectile type; null for "none", an empty or null
    // name and an unknown type.
    ProjectileProperties* FindProjectileRecord(StringRef type) const;
    // Answers a component change: range, refire multiplier, Weapon_ComponentDamageChanged.
    void OnComponentChanged(int32_t component);
    // Whether the owner meets a fire mode's requirements (only avatars are
    // checked).
    bool OwnerMeetsRequirements(int32_t mode) const;
    Avatar* GetParentAvatar() const;
    void DropGuidedProjectile();
    // Detonates the object when it is a projectile; anything else (or null)
    // is left alone.
    static void DetonateProjectile(GameObject* projectile);

    uint32_t mState;
    WeaponProperties* mProperties;
    std::vector<uint32_t> mDeployableSelection;
    uint32_t mLastShotTime = 0;
    uint32_t mNextShotTime = 0;
    uint32_t mTriggerTime = 0;
    float mConeOfFire = 0.0f;
    uint32_t mFireMode = 0;
    uint32_t mBurstRemaining = 0;
    float mRefireMultiplier = 1.0f;
    float mRange = 20.0f;
    GameObject* mGuidedProjectile = nullptr;
    uint32_t mBurstShots = 0;
    uint32_t mPreviousShotTime = 0;
    float mHeat = 0.0f;
    OptionalComponentDamage mComponentDamage;
};
