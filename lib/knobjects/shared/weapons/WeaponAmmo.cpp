// The weapon's ammunition: one box per fire mode (or one shared box) in its
// child slots, capacities, reloading and the standard boxes of a new weapon.
#include <algorithm>
#include <limits>

#include "core/FileLocal.h"
#include "core/diagnostics/Log.h"
#include "knobjects/shared/items/InventoryGrid.h"
#include "knobjects/shared/registry/GameObjectManager.h"
#include "knobjects/shared/weapons/Ammunition.h"
#include "knobjects/shared/weapons/Weapon.h"
#include "knobjects/shared/weapons/WeaponFireMode.h"
#include "knobjects/shared/weapons/WeaponProperties.h"

namespace {
namespace FILE_LOCAL {

// Guards the downcasts to Ammunition here: a child counts as a box only if IsKindOf accepts this
// id.
constexpr uint32_t kAmmunitionTypeId = ObjectClassId::Ammunition;
// Highest slot whose box the weapon observes. AddChild and RemoveChild must use the same limit, or
// an observer would stay registered on a box that has left.
constexpr uint32_t kLastAmmoNoticeSlot = 1;

StringRef NoneName() {
    static const StringRef none = InternName("none");
    return none;
}

}  // namespace FILE_LOCAL
}  // namespace

// Modes that share ammunition all map to slot 0; otherwise the slot number is the resolved mode
// number.
uint32_t Weapon::GetAmmoSlot(int32_t mode) const {
    return UsesCommonAmmo(mode) ? 0u : ResolveMode(mode);
}

// Null means either an empty slot or a child of another kind, so callers need one test for both.
Ammunition* Weapon::GetAmmoBox(int32_t mode) const {
    GameObject* child = GetChildAt(GetAmmoSlot(mode));
    if (child == nullptr || !child->IsKindOf(FILE_LOCAL::kAmmunitionTypeId)) {
        return nullptr;
    }
    return static_cast<Ammunition*>(child);
}

// Infinite ammunition is answered before the box is looked at, so callers can receive
// kInfiniteAmmo in place of a real quantity. A missing box counts as 0.
int32_t Weapon::GetAmmoCount(int32_t mode) const {
    if (HasInfiniteAmmo(-1)) {
        return kInfiniteAmmo;
    }
    const Ammunition* box = GetAmmoBox(mode);
    return box != nullptr ? box->GetQuantity() : 0;
}

// Without a box in the slot the count is dropped silently; no box is created here.
void Weapon::SetAmmoCount(int32_t count, int32_t mode) {
    if (Ammunition* box = GetAmmoBox(mode)) {
        box->SetQuantity(count);
    }
}

// Index 0 is the standard type, so callers read a result above 0 as alternate ammunition and -1 as
// a type the mode does not list.
int32_t Weapon::FindAmmoTypeIndex(int32_t mode, StringRef type) const {
    const std::vector<StringRef>& types = GetAmmoTypes(mode);
    const auto it = std::find(types.begin(), types.end(), type);
    return it == types.end() ? -1 : static_cast<int32_t>(it - types.begin());
}

// The capacity depends on what is loaded. With ammoMax 10 and alternateAmmoMax 5, a box of the
// type at index 1 gives 5, while index 0, an unlisted type or no box gives 10. An alternateAmmoMax
// of 0 means no separate limit, so ammoMax applies to alternates too.
uint32_t Weapon::GetMaxAmmo(int32_t mode) const {
    const uint32_t resolved = ResolveMode(mode);
    // A mode on common ammunition takes its capacity and type list from mode 0, matching the slot
    // 0 box that GetAmmoBox returns for it.
    const int32_t recordMode =
        UsesCommonAmmo(static_cast<int32_t>(resolved)) ? 0 : static_cast<int32_t>(resolved);
    const WeaponFireMode& fireMode = FireModeOrDefault(recordMode);
    const Ammunition* box = GetAmmoBox(static_cast<int32_t>(resolved));
    const StringRef loaded = box != nullptr ? box->GetClassName() : StringRef::NullName();
    const int32_t position = FindAmmoTypeIndex(recordMode, loaded);
    if (position > 0 && fireMode.alternateAmmoMax != 0) {
        return fireMode.alternateAmmoMax;
    }
    return fireMode.ammoMax;
}

bool Weapon::IsStandardAmmoLoaded() const {
    const Ammunition* box = GetAmmoBox(-1);
    const StringRef loaded = box != nullptr ? box->GetClassName() : StringRef::NullName();
    StringRef standard;
    return GetStandardAmmoType(-1, standard) && standard == loaded;
}

// Unless kStateCountsAmmo is set, the box is ignored and kStateEmpty alone decides. Otherwise the
// box must cover a whole shot: 3 rounds at 4 per shot is not enough.
bool Weapon::HasAmmoToFire() const {
    if (HasInfiniteAmmo(-1) || IsDeployableActive()) {
        return true;
    }
    if (!TestState(kStateCountsAmmo)) {
        return !TestState(kStateEmpty);
    }
    const Ammunition* box = GetAmmoBox(-1);
    return box != nullptr && box->GetQuantity() >= GetAmmoPerShot(-1);
}

void Weapon::ConsumeAmmo() {
    if (HasInfiniteAmmo(-1) || IsDeployableActive()) {
        return;
    }
    Ammunition* box = GetAmmoBox(-1);
    const int32_t perShot = GetAmmoPerShot(-1);
    // A box whose first projectile type is "none" is not used up by firing.
    if (box == nullptr || perShot == 0 || box->GetProjectileType(0) == FILE_LOCAL::NoneName()) {
        return;
    }
    // A box never goes below empty.
    box->SetQuantity(std::max(0, box->GetQuantity() - perShot));
}

// Looks in the parent's grid for the smallest non-empty box of a suitable type. The caller must
// pass box as null and rounds as the upper limit, since only quantities below rounds are accepted.
// Boxes of 30, 12 and 20 give 30, then 12, and 20 is passed over.
bool Weapon::FindReloadAmmo(int32_t kind, Ammunition*& box, uint32_t& rounds) const {
    const Ammunition* loadedBox = GetAmmoBox(-1);
    GameObject* parent = GetParent();
    if (loadedBox == nullptr || parent == nullptr) {
        return false;
    }
    // With an infinite reserve the result is true but box is left untouched, so a caller must not
    // take true to mean that box is set.
    if (HasInfiniteReserveAmmo()) {
        rounds = std::numeric_limits<uint32_t>::max();
        return true;
    }
    const InventoryGrid* grid = parent->GetInventoryGrid();
    if (grid == nullptr) {
        return false;
    }
    const uint64_t first = grid->GetFirstSlot();
    const uint64_t last = grid->GetEndSlot();
    const std::vector<StringRef>& types = GetAmmoTypes(-1);
    const StringRef loaded = loadedBox->GetClassName();
    int32_t position = FindAmmoTypeIndex(-1, loaded);
    // An unlisted loaded type is placed at the last index so that the first step below wraps round
    // to index 0, the standard type.
    if (position < 0) {
        position = static_cast<int32_t>(types.size()) - 1;
    }

    const auto search = [&](StringRef wanted) {
        bool found = false;
        // The grid's cells lie past a soldier's holsters, which are all his
        // own slot count reports: bound the walk by the children actually
        // stored, and stop before the grid's end slot (which is not a cell).
        const uint64_t end = std::min<uint64_t>(last, parent->GameObject::GetSlotCount());
        for (uint64_t slot = first; slot < end; ++slot) {
            GameObject* child = parent->GetChildAt(static_cast<uint32_t>(slot));
            if (child == nullptr || !child->IsKindOf(FILE_LOCAL::kAmmunitionTypeId) ||
                child->GetClassName() != wanted) {
                continue;
            }
            const int32_t quantity = child->GetQuantity();
            // The sign is tested first because a negative quantity would turn into a huge unsigned
            // number. The strict comparison lets the earlier slot win between equal boxes.
            if (quantity <= 0 || static_cast<uint32_t>(quantity) >= rounds) {
                continue;
            }
            box = static_cast<Ammunition*>(child);
            rounds = static_cast<uint32_t>(quantity);
            found = true;
        }
        return found;
    };

    if (kind == kReloadSameType) {
        return search(loaded);
    }
    // The other types are tried in list order after the loaded one, wrapping at the end: with
    // three types and index 1 loaded, that is 2, then 0. The first type with a usable box wins,
    // even if a later type has a smaller one.
    if (kind == kReloadOtherType && types.size() > 1 && box == nullptr) {
        const size_t count = types.size();
        for (size_t step = 1; step < count; ++step) {
            if (search(types[(static_cast<size_t>(position) + step) % count])) {
                return true;
            }
        }
    }
    return false;
}

// Runs the real search with the starting values it needs and discards what it finds, so this
// answer agrees with an actual reload search.
bool Weapon::CanReload(int32_t kind) const {
    Ammunition* box = nullptr;
    uint32_t rounds = std::numeric_limits<uint32_t>::max();
    return FindReloadAmmo(kind, box, rounds);
}

bool Weapon::RequiresCertification(StringRef name) const {
    const uint32_t count = GetFireModeCount();
    static const StringRef advanced = InternName("ce_advanced");
    // This name is matched against mode 0 only, and three different certificates there satisfy it.
    // Other names need an exact match in some mode.
    if (name == advanced) {
        if (count == 0) {
            return false;
        }
        static const StringRef offense = InternName("ce_offense");
        static const StringRef defense = InternName("ce_defense");
        const StringRef cert = FireModeOrDefault(0).changeAmmoCert;
        return cert == advanced || cert == offense || cert == defense;
    }
    for (uint32_t mode = 0; mode < count; ++mode) {
        const WeaponFireMode* fireMode = FireModeOf(static_cast<int32_t>(mode));
        if (fireMode != nullptr && fireMode->changeAmmoCert == name) {
            return true;
        }
    }
    return false;
}

void Weapon::RefillAmmunition(bool deep) {
    (void)deep;
    if (IsDeployableActive()) {
        return;
    }
    const uint32_t count = GetFireModeCount();
    for (uint32_t mode = 0; mode < count; ++mode) {
        // Modes sharing ammunition reach the slot 0 box repeatedly, but GetMaxAmmo reads mode 0's
        // record for them, so each pass sets the same figure.
        if (Ammunition* box = GetAmmoBox(static_cast<int32_t>(mode))) {
            box->SetQuantity(static_cast<int32_t>(GetMaxAmmo(static_cast<int32_t>(mode))));
        }
    }
}

bool Weapon::GetStandardAmmoTypeLogged(int32_t mode, StringRef& type) const {
    if (GetStandardAmmoType(mode, type)) {
        return true;
    }
    klog::Error("Weapon", "Initialize", "Weapon %s did not have a standard ammo type defined",
                GetClassName().c_str());
    return false;
}

// The new box has no slot in the weapon yet; the caller must pass it to AddChild. A weapon with a
// nonzero guid creates the box at its own position and orientation.
GameObject* Weapon::CreateAmmoBox(StringRef type) {
    GameObjectManager* manager = GetObjectManager();
    if (manager == nullptr) {
        return nullptr;
    }
    if (GetGuid() != 0) {
        const auto& angles = GetOrientation();
        return manager->CreateGameObjectAt(type, GetPosition(), angles[0], angles[1], angles[2]);
    }
    return manager->CreateGameObject(type, 0, 0);
}

void Weapon::CreateStandardBoxes(bool skipOccupied, bool unlimited) {
    const uint32_t count = GetFireModeCount();
    const bool startEmpty = TestWeaponFlag(WeaponProperties::kStartAmmoEmpty);
    for (uint32_t mode = 0; mode < count; ++mode) {
        const int32_t m = static_cast<int32_t>(mode);
        StringRef type;
        if (!GetStandardAmmoTypeLogged(m, type)) {
            continue;
        }
        // Mode 0 has already supplied the shared box.
        if (mode > 0 && UsesCommonAmmo(m)) {
            continue;
        }
        if (skipOccupied && GetChildAt(GetAmmoSlot(m)) != nullptr) {
            continue;
        }
        GameObject* box = CreateAmmoBox(type);
        if (box == nullptr) {
            continue;
        }
        int32_t rounds = 0;
        // kStartAmmoEmpty takes precedence over unlimited: such a weapon gets 0 rounds either way.
        if (!startEmpty) {
            rounds = unlimited ? static_cast<int32_t>(kUnlimitedRounds)
                               : static_cast<int32_t>(GetMaxAmmo(m));
        }
        // Filled before AddChild registers the observer, so the first fill does not reach the
        // weapon as a quantity change.
        box->SetQuantity(rounds);
        AddChild(box, mode);
    }
}

void Weapon::Initialize() {
    InventoryObject::Initialize();
    if (gCreateStandardAmmo && !IsDeployableActive()) {
        CreateStandardBoxes(false, false);
    }
}

// Fills only the gaps: slots that already hold a child keep it, whatever its quantity.
void Weapon::CreateStandardAmmo(bool unlimited) {
    CreateStandardBoxes(true, unlimited);
}

void Weapon::AddChild(GameObject* child, uint32_t slot) {
    if (child != nullptr && slot <= FILE_LOCAL::kLastAmmoNoticeSlot) {
        child->AddObserver(this, InventoryObject_QuantityChanged);
        SendMessage(Weapon_AmmunitionChanged);
    }
    InventoryObject::AddChild(child, slot);
    RecomputeRange();
}

void Weapon::RemoveChild(GameObject* child) {
    // Parent and slot are read before the base class removes the child, while they still describe
    // its place in this weapon.
    if (child != nullptr && child->GetParent() == this &&
        child->GetSlotIndex() <= FILE_LOCAL::kLastAmmoNoticeSlot) {
        child->RemoveObserver(this, InventoryObject_QuantityChanged);
        SendMessage(Weapon_AmmunitionChanged);
    }
    InventoryObject::RemoveChild(child);
}
