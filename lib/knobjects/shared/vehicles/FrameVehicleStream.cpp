// A battle frame's component damage and its own section of the object state
// stream, which takes the place of the vehicle section.
#include <cstdint>
#include <memory>
#include <set>

#include "core/BitStream.h"
#include "core/FileLocal.h"
#include "knobjects/shared/weapons/ComponentDamageTable.h"
#include "knobjects/shared/vehicles/FrameVehicle.h"
#include "knobjects/shared/vehicles/FrameVehicleProperties.h"
#include "knobjects/shared/registry/StreamTruncation.h"
#include "knobjects/shared/vehicles/VehicleMessages.h"
#include "knobjects/shared/vehicles/VehicleWeaponMountPoint.h"
#include "knobjects/shared/weapons/Weapon.h"

namespace {
namespace FILE_LOCAL {
using namespace stream_truncation;
}  // namespace FILE_LOCAL
}  // namespace

// --- component damage ----------------------------------------------------------------------

bool FrameVehicle::AcceptsComponentDamage(int32_t component) const {
    // Components 2 and 9 pass for every frame, while 3 and 8, the ends of the range, need the
    // flight pack.
    return component < 3 || component > 8 || TestFrameFlag(kFrameHasFlightPack);
}

// Without a table the call is dropped and no message goes out. With one, the change is announced
// even when the new entry equals the old.
void FrameVehicle::SetComponentDamage(int32_t component, uint16_t value, float modifier,
                                      bool flag) {
    ComponentDamageTable* table = mComponentDamage.GetTable();
    if (table == nullptr) {
        return;
    }
    table->Set(component, value, modifier, flag);
    OnComponentChanged(component);
}

void FrameVehicle::ClearComponentDamage(int32_t component) {
    ComponentDamageTable* table = mComponentDamage.GetTable();
    if (table == nullptr) {
        return;
    }
    // The message follows whether or not the component had an entry to remove.
    table->Remove(component);
    OnComponentChanged(component);
}

void FrameVehicle::OnComponentChanged(int32_t component) {
    // The bit is worked out from the whole table, since clearing one component may leave another
    // flagged. It is set before delivery so that receivers already see the new state.
    AssignFrameFlag(kFrameComponentFlagged, mComponentDamage.AnyFlagged());
    FrameComponentDamageStatusChangedMessage message(this, component);
    Deliver(message);
}

bool FrameVehicle::IsComponentDamaged(int32_t component) const {
    return mComponentDamage.Contains(component);
}

bool FrameVehicle::HasComponentDamage() const {
    return mComponentDamage.HasEntries();
}

bool FrameVehicle::GetComponentDamage(int32_t component, uint16_t& value, float& modifier,
                                      bool& flag) const {
    return mComponentDamage.Get(component, value, modifier, flag);
}

float FrameVehicle::GetModifier(int32_t component) const {
    return mComponentDamage.GetFactor(component);
}

float FrameVehicle::ScaleByComponent(float value, int32_t component) const {
    return mComponentDamage.Scale(value, component);
}

int32_t FrameVehicle::ScaleAndTruncateByComponent(int32_t value, int32_t component) const {
    return mComponentDamage.ScaleInteger(value, component);
}

// Three things ask for repair: missing health, a flagged component of the frame itself, and a
// flagged component of a mounted weapon. Component damage without the flag does not count here.
bool FrameVehicle::NeedsRepair() const {
    if (Vehicle::NeedsRepair() || TestFrameFlag(kFrameComponentFlagged)) {
        return true;
    }
    for (size_t slot = 0; slot < GetWeaponMountSlotCount(); ++slot) {
        const VehicleWeaponMountPoint* mount = GetWeaponMountPoint(static_cast<int32_t>(slot));
        const GameObject* weapon = mount != nullptr ? mount->GetWeapon() : nullptr;
        // The kind check must come before the cast, because a mount hands out its weapon as a
        // plain GameObject.
        if (weapon != nullptr && weapon->IsKindOf(Weapon::kTypeId) &&
            static_cast<const Weapon*>(weapon)->HasFlaggedComponentDamage()) {
            return true;
        }
    }
    return false;
}

// --- state stream ----------------------------------------------------------------------------

void FrameVehicle::WriteStateToStream(BitStream& stream, bool detailed) {
    using namespace FILE_LOCAL;
    GameObject::WriteStateToStream(stream, detailed);
    // A brief state of a frame with a parent carries no health, shield or component damage. The
    // reader decides the same from its hasParent argument, which must agree with the parent seen
    // here or every later field is read from the wrong bits.
    const bool withDamage = detailed || GetParent() == nullptr;
    if (detailed) {
        stream.WriteUInt32(TruncateToBits(GetHealth(), 16), 16);
        // The sign survives the trip: -5 is written as 0xFFFFFFFB, and the reader casts back to
        // int32_t before converting to float.
        stream.WriteUInt32(static_cast<uint32_t>(TruncateToInt32(GetAuxValue())), 32);
        stream.WriteUInt32(mShield, 32);
    } else if (withDamage) {
        const float maxHealth = GetMaxHealth();
        const float maxShield = static_cast<float>(GetMaxShield());
        // A maximum of zero is sent as fraction 0 instead of dividing by it. A shield of 750 out
        // of 1500 gives the fraction 0.5.
        stream.WriteUInt32(FractionToByte(maxHealth > 0.0f ? GetHealth() / maxHealth : 0.0f), 8);
        stream.WriteUInt32(
            FractionToByte(maxShield > 0.0f ? static_cast<float>(mShield) / maxShield : 0.0f), 8);
    }
    if (withDamage) {
        if (const ComponentDamageTable* table = mComponentDamage.GetTable()) {
            table->Write(stream);
        } else {
            // A frame without a table still writes an entry count of zero, because the reader
            // always expects a count at this place.
            stream.WriteUInt32(0, ComponentDamageTable::kCountBits);
        }
    }
    stream.WriteUInt32(TestVehicleFlag(kVehicleFlag1) ? 1u : 0u, 1);
    stream.WriteUInt32(TestVehicleFlag(kVehicleFlag2) ? 1u : 0u, 1);
    for (int32_t kind = kPermissionDriver; kind <= kPermissionTrunk; ++kind) {
        // Two bits hold the values 0 to 3; the mask keeps a larger value from spilling over.
        stream.WriteUInt32(static_cast<uint32_t>(GetPermission(kind)) & 3u, 2);
    }
    stream.WriteUInt32(TestFrameFlag(kFrameReady) ? 1u : 0u, 1);
    stream.WriteUInt32(static_cast<uint32_t>(mAutorunState) & 3u, 2);
    // The two mark bits travel as one number, and mark two wins if both are set.
    stream.WriteUInt32(TestFrameFlag(kFrameMarkTwo) ? 2u : (TestFrameFlag(kFrameMarkOne) ? 1u : 0u),
                       2);
    stream.WriteUInt32(TestFrameFlag(kFrameFlag7) ? 1u : 0u, 1);
    // This last bit exists only for frames with a flight pack. The pack flag itself is not in the
    // stream, so writer and reader must already agree on it.
    if (TestFrameFlag(kFrameHasFlightPack)) {
        stream.WriteUInt32(TestFrameFlag(kFrameFlightPackActive) ? 1u : 0u, 1);
    }
}

void FrameVehicle::ReadStateFromStream(BitStream& stream, bool detailed, bool hasParent) {
    using namespace FILE_LOCAL;
    GameObject::ReadStateFromStream(stream, detailed, hasParent);
    std::set<int32_t> changed;
    // The components damaged before the read are gathered first and the new ones added later, so
    // repaired ones are announced too. With 1 and 4 before and 4 and 6 after, messages go out for
    // 1, 4 and 6, once each.
    mComponentDamage.CollectComponents(changed);
    const bool withDamage = detailed || !hasParent;
    if (detailed) {
        SetHealth(static_cast<float>(stream.ReadUInt32(16)));
        SetAuxValue(static_cast<float>(static_cast<int32_t>(stream.ReadUInt32(32))));
        SetShield(stream.ReadUInt32(32));
    } else if (withDamage) {
        // The byte is a share of the maximum, so the frame's maximum health and shield must be
        // known before a brief state is read.
        SetHealth(GetMaxHealth() * static_cast<float>(stream.ReadUInt32(8)) * kByteToFraction);
        const float shield = static_cast<float>(stream.ReadUInt32(8)) * kByteToFraction *
                             static_cast<float>(GetMaxShield());
        SetShield(TruncateToBits(shield, 32));
    }
    if (withDamage) {
        // The stream lists every damaged component: read into an empty table.
        // A short stream throws before the table is swapped in.
        auto table = std::make_unique<ComponentDamageTable>();
        table->Read(stream);
        table->CollectComponents(changed);
        mComponentDamage.Replace(std::move(table));
        // The flagged bit is brought in line with the new table before the messages below are
        // delivered.
        AssignFrameFlag(kFrameComponentFlagged, mComponentDamage.AnyFlagged());
    }
    for (int32_t component : changed) {
        FrameComponentDamageStatusChangedMessage message(this, component);
        Deliver(message);
    }
    // From here the fields follow the writer's order exactly. The vehicle setters compare first,
    // so reading an unchanged flag or permission sends no message.
    SetFlag1(stream.ReadUInt32(1) != 0);
    SetFlag2(stream.ReadUInt32(1) != 0);
    for (int32_t kind = kPermissionDriver; kind <= kPermissionTrunk; ++kind) {
        SetPermission(static_cast<int32_t>(stream.ReadUInt32(2)), kind);
    }
    SetFrameFlag(stream.ReadUInt32(1) != 0);
    SetAutorunState(static_cast<int32_t>(stream.ReadUInt32(2)));
    const uint32_t mark = stream.ReadUInt32(2);
    // Both bits are assigned every time, so a mark of 0 clears them and the two are never left set
    // together.
    AssignFrameFlag(kFrameMarkOne, mark == 1);
    AssignFrameFlag(kFrameMarkTwo, mark == 2);
    SetFlag7(stream.ReadUInt32(1) != 0);
    if (TestFrameFlag(kFrameHasFlightPack)) {
        SetFlightStatus(stream.ReadUInt32(1) != 0);
    }
}
