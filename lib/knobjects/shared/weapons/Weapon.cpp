// The weapon object: construction, record values, events and notices, and
// the use check.
#include "knobjects/shared/weapons/Weapon.h"

#include "core/FileLocal.h"
#include "core/GameClock.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/items/InventoryGrid.h"
#include "knobjects/shared/properties/PropertiesManager.h"
#include "knobjects/shared/registry/GameObjectManager.h"
#include "knobjects/shared/registry/GameObjectPool.h"
#include "knobjects/shared/registry/GameObjectState.h"
#include "knobjects/shared/registry/StreamTruncation.h"
#include "knobjects/shared/weapons/Ammunition.h"
#include "knobjects/shared/weapons/ComponentDamageTable.h"
#include "knobjects/shared/weapons/ProjectileProperties.h"
#include "knobjects/shared/weapons/WeaponFireMode.h"
#include "knobjects/shared/weapons/WeaponProperties.h"

bool gCreateStandardAmmo = true;

// Stops the build when a weapon no longer fits its pool storage; adding a field to Weapon can
// trigger it.
static_assert(GameObjectPool::Fits<Weapon>(), "weapons outgrow their storage");

namespace {
namespace FILE_LOCAL {

// A new weapon counts its ammunition and is enabled: bits 1 and 3 give 2 + 8 = 10.
constexpr uint32_t kInitialState = (1u << Weapon::kStateCountsAmmo) | (1u << Weapon::kStateEnabled);
constexpr uint32_t kHandGrenadeTypeId = 37;
constexpr uint32_t kMeleeHolster = 4;
// Inclusive bounds that match the lowest and highest values of Weapon::Component. A component
// numbered above 35 is refused by AcceptsComponentDamage until the upper bound moves with it.
constexpr int32_t kFirstWeaponComponent = 26;
constexpr int32_t kLastWeaponComponent = 35;
constexpr int32_t kAutolockedTargetingValue = 3;

}  // namespace FILE_LOCAL
}  // namespace

// The table holds no weapon of its own: each operation takes the object it acts on and casts it
// unchecked, so the caller must pass a live Weapon.
AvatarWeaponOps MakeAvatarWeaponOps() {
    AvatarWeaponOps ops;
    ops.stopFiring = [](GameObject* weapon) { static_cast<Weapon*>(weapon)->StopFiring(); };
    ops.selectFireModeInGroup = [](GameObject* weapon, bool anchored, bool capacitor) {
        static_cast<Weapon*>(weapon)->SelectFireModeInGroup(anchored, capacitor);
    };
    ops.getAmmoCount = [](GameObject* weapon) {
        // The -1 passed in selects the current fire mode; a -1 coming back means infinite
        // ammunition, not an error.
        return static_cast<Weapon*>(weapon)->GetAmmoCount(-1);
    };
    ops.getReloadTime = [](GameObject* weapon) {
        return static_cast<Weapon*>(weapon)->GetReloadTime();
    };
    ops.validateForOwner = [](GameObject* weapon, int32_t checkAmmo) {
        static_cast<Weapon*>(weapon)->ValidateForOwner(checkAmmo != 0);
    };
    ops.getConeValues = [](GameObject* object, AvatarWeaponOps::ConeValues& out) {
        // Maximum, standing and recovery arrive already scaled by component damage. Crouched and
        // the two turn penalties are plain record values, and current is the live cone that
        // setConeOfFire changes.
        const Weapon* weapon = static_cast<Weapon*>(object);
        out.maximum = weapon->GetMaxCof();
        out.standing = weapon->GetDefaultCof();
        out.crouched = weapon->GetCrouchCof();
        out.recovery = weapon->GetCofRecovery();
        out.turnPenalty = weapon->GetTurnCofPenalty();
        out.turnPenaltyMax = weapon->GetTurnCofPenaltyMax();
        out.current = weapon->GetConeOfFire();
        return true;
    };
    ops.setConeOfFire = [](GameObject* weapon, float cone) {
        static_cast<Weapon*>(weapon)->SetConeOfFire(cone);
    };
    return ops;
}

// The record pointer is kept a second time with its full type. It may be null, in which case the
// record getters below answer fallbacks. No observers are registered here; PostCreate does that.
Weapon::Weapon(WeaponProperties* properties, uint16_t guid)
    : GameObjectKind(properties, guid),
      mState(FILE_LOCAL::kInitialState),
      mProperties(properties) {}

Weapon::~Weapon() = default;

// --- small helpers -------------------------------------------------------------

uint32_t Weapon::Now() const {
    return GameClock::Get()->now;
}

void Weapon::AssignState(uint32_t bit, bool on) {
    // Shifting a 32-bit value by 32 or more is undefined, so bits outside the state leave before
    // the shift. TestState answers false for the same bits.
    if (bit >= kStateBits) {
        return;
    }
    if (on) {
        mState |= 1u << bit;
    } else {
        mState &= ~(1u << bit);
    }
}

bool Weapon::TestWeaponFlag(uint32_t bit) const {
    return mProperties != nullptr && mProperties->TestWeaponFlag(bit);
}

const WeaponFireMode* Weapon::FireModeOf(int32_t mode) const {
    return mProperties != nullptr ? mProperties->GetFireMode(ResolveMode(mode)) : nullptr;
}

const WeaponFireMode& Weapon::FireModeOrDefault(int32_t mode) const {
    const WeaponFireMode* fireMode = FireModeOf(mode);
    if (fireMode != nullptr) {
        return *fireMode;
    }
    // A reference is returned, so the fallback has to outlive the call; one default-constructed
    // mode serves all weapons.
    static const WeaponFireMode defaults;
    return defaults;
}

bool Weapon::FireModeFlag(int32_t mode, uint32_t bit) const {
    const WeaponFireMode* fireMode = FireModeOf(mode);
    // Without a fire mode each flag reads as off, whatever a default-constructed mode would hold.
    // This differs from the value getters, which go through FireModeOrDefault.
    return fireMode != nullptr && bit < WeaponFireMode::kFlagCount && fireMode->flags.test(bit);
}

GameObjectManager* Weapon::GetObjectManager() const {
    return GetManager() != nullptr ? GetManager() : gGameObjectManager;
}

bool Weapon::ControllerMayFight(const GameObject& controller) const {
    GameObjectManager* manager = GetObjectManager();
    return !controller.TestFlag(kFlag12) && (manager == nullptr || manager->IsCombatAllowed());
}

Avatar* Weapon::GetParentAvatar() const {
    GameObject* parent = GetParent();
    // The kind test guards the cast: a weapon whose parent is, say, a vehicle has no parent
    // avatar.
    return parent != nullptr && parent->IsKindOf(Avatar::kTypeId) ? static_cast<Avatar*>(parent)
                                                                  : nullptr;
}

// --- object operations -----------------------------------------------------------

void Weapon::ResolveProperties() {
    InventoryObject::ResolveProperties();
    PropertiesManager* manager = GetPropertiesManager();
    if (manager != nullptr) {
        // A class name with no record keeps the current pointer instead of clearing it, so the
        // getters go on answering from the last record found.
        if (WeaponProperties* record = manager->FindWeaponProperties(GetClassName())) {
            mProperties = record;
        }
    }
}

bool Weapon::PostCreate() {
    if (UsesFireModeStates()) {
        // One selection per fire mode, each at entry 0. The length is fixed from the record's mode
        // count at this moment, so the record must be in place before this runs.
        mDeployableSelection.assign(GetFireModeCount(), 0);
        AddObserver(this, Weapon_FiringChanged);
    }
    // The weapon observes itself; NotifyObjectChanged answers these codes in its branch for
    // messages whose subject is this weapon.
    AddObserver(this, Weapon_FireModeChanged);
    AddObserver(this, GameObject_ParentChanged);
    return InventoryObject::PostCreate();
}

// Sorts messages by subject first: the weapon's own changes, then those of a child or of the
// linked projectile. No branch returns early, so the base class sees each message, handled or not.
void Weapon::NotifyObjectChanged(GameObjectMessage* message) {
    GameObject* subject = message->mSubject;
    const uint32_t code = message->mCode;
    if (subject == this) {
        if (code == Weapon_FiringChanged || code == Weapon_FireModeChanged) {
            RecomputeRange();
        } else if (code == GameObject_ParentChanged) {
            // Firing must not carry over to a new parent, so a change of parent ends it.
            StopFiringWithNotice();
        }
    } else if (subject != nullptr) {
        // A quantity change in a child is passed on as the weapon's own notice, so observers of
        // the weapon need not watch its boxes.
        if (code == InventoryObject_QuantityChanged && subject->GetParent() == this) {
            SendMessage(Weapon_AmmunitionChanged);
        } else if (subject == mGuidedProjectile) {
            // Deletion drops the link without further tests, because the raw pointer would
            // otherwise dangle. Destruction and detonation drop it only while the link bit is set
            // and the object is a projectile.
            if (code == GameObject_Deleting ||
                ((code == GameObject_Destroyed || code == Projectile_Detonated) &&
                 TestState(kStateGuidedLinked) && subject->IsKindOf(ObjectClassId::Projectile))) {
                DropGuidedProjectile();
            }
        }
    }
    InventoryObject::NotifyObjectChanged(message);
}

// Kinds handled here return without reaching the base class; only the default case forwards. Of
// the two arguments, only a is read here, and only for a shot.
void Weapon::HandleEvent(int32_t kind, int32_t a, int32_t b) {
    switch (kind) {
        case kEventPutAway:
        case kEventHolstered:
            StopFiringWithNotice();
            SendMessage(Weapon_PutAway);
            return;
        case kEventFired: {
            const uint32_t chargeTime = GetChargeTime();
            float charge = 1.0f;
            // For a shot, a is the charge reached so far. With a charge time of 1000, an a of 250
            // gives 0.25. An a of 1000 or more, a negative a, or a mode without a charge time
            // leaves the full charge of 1.
            if (chargeTime > 0 && a >= 0 && static_cast<uint32_t>(a) < chargeTime) {
                charge = static_cast<float>(a) / static_cast<float>(chargeTime);
            }
            FireMessage message(this, charge);
            Deliver(message);
            return;
        }
        case kEventOutOfAmmo:
            SendMessage(Weapon_OutOfAmmunition);
            // Running dry gives up the rest of an automatic burst; the cannot-fire case below does
            // the same.
            mBurstRemaining = 0;
            return;
        case kEventCannotFire:
            SendMessage(Weapon_CannotFire);
            mBurstRemaining = 0;
            return;
        case kEventFireModeChanged:
            // The event does not carry the mode before the change, so observers are told 0
            // whichever mode was active.
            SendFireModeChanged(0);
            return;
        default:
            InventoryObject::HandleEvent(kind, a, b);
    }
}

bool Weapon::CanBeInFavorites() const {
    return !IsKnife() && InventoryObject::CanBeInFavorites();
}

bool Weapon::IsAncientTechnology() const {
    return TestWeaponFlag(WeaponProperties::kAncientWeapon);
}

bool Weapon::CanBePickedUp() const {
    return InventoryObject::CanBePickedUp() && !TestState(kStateNoPickup);
}

// The order of the tests matters. The melee holster is decided by the melee flag alone, so a hand
// grenade without that flag is refused there. Hand grenades otherwise fit kinds 0 and 1 only, and
// the rest follow the general inventory rule, including melee weapons offered another holster.
bool Weapon::FitsHolster(uint32_t holsterKind) const {
    if (holsterKind == FILE_LOCAL::kMeleeHolster) {
        return IsMelee();
    }
    if (IsKindOf(FILE_LOCAL::kHandGrenadeTypeId)) {
        return holsterKind <= 1;
    }
    return InventoryObject::FitsHolster(holsterKind);
}

bool Weapon::AcceptsComponentDamage(int32_t component) const {
    // Both ends count: 26 and 35 are accepted, 25 and 36 are not. Numbers inside the range that
    // have no name in Component, such as 29, are accepted too.
    return component >= FILE_LOCAL::kFirstWeaponComponent &&
           component <= FILE_LOCAL::kLastWeaponComponent;
}

bool Weapon::IsStoredInVehicle() const {
    GameObject* parent = GetParent();
    // Having a vehicle as parent is not enough: the slot must also lie in the vehicle's inventory
    // grid, so a weapon in another of its slots answers false.
    if (parent == nullptr || !parent->IsKindOf(ObjectClassId::Vehicle)) {
        return false;
    }
    const InventoryGrid* grid = parent->GetInventoryGrid();
    if (grid == nullptr) {
        return false;
    }
    // The slot just past the cells still counts as the grid's.
    return GetSlotIndex() >= grid->GetFirstSlot() && GetSlotIndex() <= grid->GetEndSlot();
}

// Runs from the weapon's own condition outwards: enabled, undamaged, controlled, allowed to fight,
// locked on. A disabled weapon, a missing controller and a missing lock are refused without adding
// a key, so callers must go by the result and not by whether the reason is empty.
bool Weapon::CanUse(GameObject* user, std::string& reason) const {
    (void)user;
    if (!TestState(kStateEnabled)) {
        return false;
    }
    // Both damage tests run before the refusal, so a weapon that is destroyed and offline adds
    // "@nouse_weapondestroyed@nouse_weaponoffline". Keys are appended to what the string already
    // holds.
    bool broken = false;
    if (IsComponentDamaged(kComponentDestroyed)) {
        reason += "@nouse_weapondestroyed";
        broken = true;
    }
    if (IsComponentDamaged(kComponentOffline)) {
        reason += "@nouse_weaponoffline";
        broken = true;
    }
    if (broken) {
        return false;
    }
    GameObject* controller = const_cast<Weapon*>(this)->GetRootController();
    if (controller == nullptr) {
        return false;
    }
    // A weapon that works without combat passes even when its controller may not fight; the lock
    // rule below still applies to it.
    if (ControllerMayFight(*controller) || WorksNoPvp()) {
        const ProjectileProperties* projectile = GetProjectileProperties();
        // The lock decides only when both flags are set. Without an ammunition box there is no
        // projectile record, the rule is skipped and the answer is true, so this check says
        // nothing about having rounds to fire.
        if (projectile != nullptr &&
            projectile->TestProjectileFlag(ProjectileProperties::kAutolock) &&
            projectile->TestProjectileFlag(ProjectileProperties::kAutolockFireAfterLock)) {
            // An absent targeting state counts as not locked.
            const GameObjectState* targeting = GetStates().FindState(GameObjectState::kTargeting);
            return targeting != nullptr &&
                   targeting->GetSubState() == FILE_LOCAL::kAutolockedTargetingValue;
        }
        return true;
    }
    reason += "@nouse_nopvp";
    return false;
}

// --- weapon-wide record values ---------------------------------------------------------

bool Weapon::IsMelee() const {
    // Like the flag getters after it, this goes through TestWeaponFlag, so a weapon without a
    // record answers false.
    return TestWeaponFlag(WeaponProperties::kMelee);
}

bool Weapon::IsKnife() const {
    return TestWeaponFlag(WeaponProperties::kIsAKnife);
}

bool Weapon::HasInfiniteReserveAmmo() const {
    return TestWeaponFlag(WeaponProperties::kHasInfiniteReserveAmmo);
}

bool Weapon::IsDeployableActive() const {
    return TestWeaponFlag(WeaponProperties::kDeployableIsActive);
}

bool Weapon::IsNoGrief() const {
    return TestWeaponFlag(WeaponProperties::kNoGrief);
}

bool Weapon::HasUniqueChangeFireMode() const {
    return TestWeaponFlag(WeaponProperties::kUniqueChangeFireMode);
}

bool Weapon::IsOICW() const {
    return TestWeaponFlag(WeaponProperties::kIsOicw);
}

bool Weapon::IsAdvancedAce() const {
    return TestWeaponFlag(WeaponProperties::kAdvancedAce);
}

bool Weapon::HasAlternateWeaponType() const {
    return TestWeaponFlag(WeaponProperties::kAlternateWeaponType);
}

bool Weapon::UsesFireModeStates() const {
    return TestWeaponFlag(WeaponProperties::kUsesFireModeStates);
}

bool Weapon::HasComponentDamageTable() const {
    return TestWeaponFlag(WeaponProperties::kHasComponentDamageTable);
}

int32_t Weapon::GetAnimationType() const {
    return mProperties != nullptr ? mProperties->animationType : 0;
}

float Weapon::GetChangeFireModeTime() const {
    return mProperties != nullptr ? mProperties->changeFireModeTime : 0.0f;
}

float Weapon::GetTurnCofPenalty() const {
    return mProperties != nullptr ? mProperties->turnCofPenalty : 0.0f;
}

float Weapon::GetTurnCofPenaltyMax() const {
    return mProperties != nullptr ? mProperties->turnCofPenaltyMax : 0.0f;
}

uint32_t Weapon::GetSpecialGroupSize() const {
    // The fallback is 1 where the neighbouring getters use 0, so a missing record still means
    // groups of one mode.
    return mProperties != nullptr ? mProperties->specialGroupSize : 1;
}

// --- fire-mode record values -------------------------------------------------------------

uint32_t Weapon::GetFireModeCount() const {
    return mProperties != nullptr ? mProperties->GetFireModeCount() : 0;
}

uint32_t Weapon::GetShotsPerRound() const {
    // The fallback here is the value of a default-constructed fire mode, which need not be 0,
    // unlike the weapon-wide getters above.
    return FireModeOrDefault(-1).shotsPerRound;
}

float Weapon::GetCrouchCof() const {
    return FireModeOrDefault(-1).crouchCof;
}

float Weapon::GetAddVelocity() const {
    return FireModeOrDefault(-1).addVelocity;
}

uint32_t Weapon::GetFireDelay() const {
    return FireModeOrDefault(-1).fireDelay;
}

uint32_t Weapon::GetChargeTime() const {
    return FireModeOrDefault(-1).chargeTime;
}

float Weapon::GetRefireTime(int32_t mode) const {
    return FireModeOrDefault(mode).refireTime;
}

uint32_t Weapon::GetRefireDelay(int32_t mode) const {
    using stream_truncation::TruncateToBits;
    // Truncating before and after the multiplication changes the result: a refire time of 250.7
    // with a multiplier of 1.5 becomes 250, then 375, whereas a single truncation at the end would
    // give 376. Code that predicts shot times has to use the same two steps.
    const uint32_t whole = TruncateToBits(GetRefireTime(mode), 32);
    return TruncateToBits(static_cast<float>(whole) * mRefireMultiplier, 32);
}

int32_t Weapon::GetAmmoPerShot(int32_t mode) const {
    return FireModeOrDefault(mode).ammoPerShot;
}

uint32_t Weapon::GetProjectileIndex(int32_t mode) const {
    return FireModeOrDefault(mode).projectileIndex;
}

int32_t Weapon::GetStaminaRequired(int32_t mode) const {
    return FireModeOrDefault(mode).staminaRequired;
}

float Weapon::GetReloadTime() const {
    // The modifier is a factor on the record's time: 2 seconds with a modifier of 1.5 become 3.
    return FireModeOrDefault(-1).reloadTime * GetModifier(kComponentReload);
}

float Weapon::GetDefaultCof() const {
    // GetMaxCof scales by the same component, so damage widens or narrows both limits in
    // proportion; recovery has a component of its own.
    return FireModeOrDefault(-1).defaultCof * GetModifier(kComponentCof);
}

float Weapon::GetMaxCof() const {
    return FireModeOrDefault(-1).maxCof * GetModifier(kComponentCof);
}

float Weapon::GetCofRecovery() const {
    return FireModeOrDefault(-1).cofRecovery * GetModifier(kComponentCofRecovery);
}

bool Weapon::IsSpecialFireMode(int32_t mode) const {
    // The sign is tested first because FireModeFlag would take a negative index as the current
    // mode.
    return mode >= 0 && FireModeFlag(mode, WeaponFireMode::kIsSpecial);
}

bool Weapon::IsUniqueFireMode(int32_t mode) const {
    return FireModeFlag(mode, WeaponFireMode::kUnique);
}

bool Weapon::HasInfiniteAmmo(int32_t mode) const {
    return FireModeFlag(mode, WeaponFireMode::kHasInfiniteAmmo);
}

bool Weapon::IsContinuousUse(int32_t mode) const {
    return FireModeFlag(mode, WeaponFireMode::kContinuousUse);
}

bool Weapon::UsesCommonAmmo(int32_t mode) const {
    return FireModeFlag(mode, WeaponFireMode::kUseCommonAmmo);
}

bool Weapon::UsesEffectRaytrace(int32_t mode) const {
    return FireModeFlag(mode, WeaponFireMode::kUseEffectRaytrace);
}

bool Weapon::HasFireDelaySpinup(int32_t mode) const {
    return FireModeFlag(mode, WeaponFireMode::kFireDelaySpinup);
}

uint32_t Weapon::GetAmmoTypeCount(int32_t mode) const {
    return mProperties != nullptr ? mProperties->GetAmmoTypeCount(ResolveMode(mode)) : 0;
}

bool Weapon::GetAmmoType(int32_t mode, uint32_t i, StringRef& name) const {
    return mProperties != nullptr && mProperties->GetAmmoType(name, i, ResolveMode(mode));
}

bool Weapon::GetStandardAmmoType(int32_t mode, StringRef& name) const {
    return mProperties != nullptr && mProperties->GetStandardAmmoType(name, ResolveMode(mode));
}

const std::vector<StringRef>& Weapon::GetAmmoTypes(int32_t mode) const {
    // The mode is resolved once so that the flag test and the lookup refer to the same one. If
    // mode 2 uses common ammunition, the list returned is that of mode 0; otherwise it is mode 2's
    // own.
    const uint32_t resolved = ResolveMode(mode);
    const WeaponFireMode* fireMode = FireModeOf(
        UsesCommonAmmo(static_cast<int32_t>(resolved)) ? 0 : static_cast<int32_t>(resolved));
    if (fireMode != nullptr) {
        return fireMode->ammoTypes;
    }
    // Callers receive a reference, so the empty list must outlive the call.
    static const std::vector<StringRef> none;
    return none;
}

const std::vector<PurchaseRequirement>& Weapon::GetRequirements(int32_t mode) const {
    // Requirements are not shared the way ammunition is: a common-ammunition mode still answers
    // its own list.
    const WeaponFireMode* fireMode = FireModeOf(mode);
    if (fireMode != nullptr) {
        return fireMode->requirements;
    }
    static const std::vector<PurchaseRequirement> none;
    return none;
}

// --- projectile of the current mode ---------------------------------------------------------

StringRef Weapon::GetProjectileType() const {
    // The type depends on two things: the box loaded for the current mode, and that mode's index
    // into the box's projectile types. Changing either the box or the mode can change the
    // projectile.
    const Ammunition* box = GetAmmoBox(-1);
    if (box == nullptr) {
        return StringRef::EmptyName();
    }
    return box->GetProjectileType(GetProjectileIndex(-1));
}

ProjectileProperties* Weapon::GetProjectileProperties() const {
    // Nothing is cached, so each call reflects the box and mode of that moment, at the cost of a
    // fresh lookup by name.
    return FindProjectileRecord(GetProjectileType());
}

ProjectileProperties* Weapon::FindProjectileRecord(StringRef type) const {
    static const StringRef none = InternName("none");
    // The word "none" is a valid entry meaning no projectile, so it is filtered out with null and
    // empty names before the manager is asked. The interned copy is made once, at the first call.
    if (type == none || type.IsNull() || type.IsEmpty()) {
        return nullptr;
    }
    PropertiesManager* manager = GetPropertiesManager();
    return manager != nullptr ? manager->FindProjectileProperties(type) : nullptr;
}

float Weapon::GetProjectileInitialVelocity() const {
    const ProjectileProperties* record = GetProjectileProperties();
    // A result of 0 can mean a missing box, a missing record or a record that holds 0; callers
    // that need to tell these apart should test GetProjectileProperties for null. The same goes
    // for gravity below.
    return record != nullptr ? record->initialVelocity : 0.0f;
}

float Weapon::GetProjectileGravity() const {
    const ProjectileProperties* record = GetProjectileProperties();
    return record != nullptr ? record->gravity : 0.0f;
}
