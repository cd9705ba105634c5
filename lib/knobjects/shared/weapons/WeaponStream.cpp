// The weapon's section of the object state stream, its damaged components
// and the guided-projectile link.
#include <set>

#include "core/BitStream.h"
#include "knobjects/shared/weapons/ComponentDamageTable.h"
#include "knobjects/shared/weapons/Weapon.h"

// --- damaged components --------------------------------------------------------------

float Weapon::GetModifier(int32_t component) const {
    return mComponentDamage.GetFactor(component);
}

bool Weapon::IsComponentDamaged(int32_t component) const {
    return mComponentDamage.Contains(component);
}

bool Weapon::HasComponentDamage() const {
    return mComponentDamage.HasEntries();
}

bool Weapon::HasFlaggedComponentDamage() const {
    return mComponentDamage.AnyFlagged();
}

bool Weapon::GetComponentDamage(int32_t component, uint16_t& value, float& modifier,
                                bool& flag) const {
    return mComponentDamage.Get(component, value, modifier, flag);
}

int32_t Weapon::ScaleAndTruncateByComponent(int32_t value, int32_t component) const {
    return mComponentDamage.ScaleInteger(value, component);
}

// Runs after the damage table has changed, because the values derived from it are read back
// through GetModifier. The message goes last, so its receivers find the range and refire
// multiplier already updated.
void Weapon::OnComponentChanged(int32_t component) {
    if (component == kComponentLifespan || component == kComponentReach) {
        RecomputeRange();
    }
    if (component == kComponentRefire) {
        // A stored copy of the modifier, which has to be refreshed here whenever the component
        // changes; AddShotToConeOfFire works from it.
        mRefireMultiplier = GetModifier(kComponentRefire);
    }
    ComponentDamageStatusChangedMessage message(this, component);
    Deliver(message);
}

void Weapon::SetComponentDamage(int32_t component, uint16_t value, float modifier, bool flag) {
    // Ensure provides the table for the first damaged component; until then a weapon can do
    // without one.
    mComponentDamage.Ensure().Set(component, value, modifier, flag);
    OnComponentChanged(component);
}

void Weapon::ClearComponentDamage(int32_t component) {
    // No table means no damage, so nothing changes and no message is sent. With a table, the
    // message goes out whether or not the component was listed.
    if (!mComponentDamage.Exists()) {
        return;
    }
    mComponentDamage.GetTable()->Remove(component);
    OnComponentChanged(component);
}

// --- state stream -----------------------------------------------------------------------

void Weapon::WriteStateToStream(BitStream& stream, bool detailed) {
    // Order and bit widths must match ReadStateFromStream field by field, starting with the base
    // part. The stream has no markers, so one field out of step shifts everything after it.
    InventoryObject::WriteStateToStream(stream, detailed);
    stream.WriteUInt32(mFireMode, kFireModeBits);
    stream.WriteUInt32(TestState(kStateEmpty) ? 1u : 0u, 1);
    if (detailed) {
        stream.WriteUInt32(TestState(kStateEnabled) ? 1u : 0u, 1);
    }
    // The damage section exists only for weapons with a damage table in their properties. Nothing
    // in the stream says so, hence writer and reader must come to the same answer. Inside it, a
    // single bit tells whether entries follow.
    if (HasComponentDamageTable()) {
        if (HasComponentDamage()) {
            stream.WriteUInt32(1, 1);
            mComponentDamage.GetTable()->Write(stream);
        } else {
            stream.WriteUInt32(0, 1);
        }
    }
}

void Weapon::ReadStateFromStream(BitStream& stream, bool detailed, bool hasParent) {
    InventoryObject::ReadStateFromStream(stream, detailed, hasParent);
    ChangeFireMode(stream.ReadUInt32(kFireModeBits), "ReadStateFromStream");
    AssignState(kStateEmpty, stream.ReadUInt32(1) != 0);
    // The bit is present only in a detailed stream; otherwise the weapon is taken as enabled.
    const bool enabled = detailed ? stream.ReadUInt32(1) != 0 : true;
    // Passing through SetEnabled stops firing if the weapon turns out disabled, and tells
    // observers only on a real change.
    SetEnabled(enabled, true);
    if (!HasComponentDamageTable()) {
        return;
    }
    // Collects the components damaged before the update and, further down, those damaged after it.
    // With 1 and 2 before and 2 and 3 after, all three are notified: 1 because it was repaired, 3
    // because it is new.
    std::set<int32_t> components;
    mComponentDamage.CollectComponents(components);
    if (stream.ReadUInt32(1) != 0) {
        // The stream carries the whole set: read it into a fresh table, so that
        // repaired components leave and a short stream changes nothing.
        auto table = std::make_unique<ComponentDamageTable>();
        table->Read(stream);
        mComponentDamage.Replace(std::move(table));
    } else {
        mComponentDamage.Drop();
    }
    mComponentDamage.CollectComponents(components);
    // Notified only once the new table is in place, so that each recomputation reads the new
    // modifiers. A component in both sets is announced even if its values are equal.
    for (int32_t component : components) {
        OnComponentChanged(component);
    }
}

void Weapon::WriteStateAfterChildren(BitStream& stream, bool detailed) {
    InventoryObject::WriteStateAfterChildren(stream, detailed);
    stream.WriteUInt32(TestState(kStateFiring) ? 1u : 0u, 1);
}

void Weapon::ReadStateAfterChildren(BitStream& stream, bool detailed, bool hasParent) {
    InventoryObject::ReadStateAfterChildren(stream, detailed, hasParent);
    // The bit only leaves a mark in kStateStreamFiring; kStateFiring and the shot timers are not
    // touched here. A 0 leaves an earlier mark standing.
    if (stream.ReadUInt32(1) != 0) {
        AssignState(kStateStreamFiring, true);
    }
}

// --- guided projectile ------------------------------------------------------------------

void Weapon::LinkGuidedProjectile(GameObject* projectile) {
    if (projectile == nullptr) {
        return;
    }
    // Switching to another projectile first ends the subscriptions on the old one, which could
    // otherwise still send its notices to this weapon.
    if (mGuidedProjectile != nullptr && mGuidedProjectile != projectile) {
        DropGuidedProjectile();
    }
    mGuidedProjectile = projectile;
    // While this bit is set, UpdateFiring fires nothing.
    AssignState(kStateGuidedLinked, true);
    projectile->AddObserver(this, Projectile_Detonated);
    projectile->AddObserver(this, GameObject_Destroyed);
    // The link is a pointer: drop it at the latest when the projectile's
    // memory goes.
    projectile->AddObserver(this, GameObject_Deleting);
}

void Weapon::DropGuidedProjectile() {
    GameObject* projectile = mGuidedProjectile;
    // The link is cleared before the observers are removed, so anything that looks at the weapon
    // meanwhile finds no projectile. Calling this without a link is harmless and just clears the
    // bit.
    mGuidedProjectile = nullptr;
    AssignState(kStateGuidedLinked, false);
    if (projectile != nullptr) {
        // These three must mirror the subscriptions made in LinkGuidedProjectile.
        projectile->RemoveObserver(this, Projectile_Detonated);
        projectile->RemoveObserver(this, GameObject_Destroyed);
        projectile->RemoveObserver(this, GameObject_Deleting);
    }
}

void Weapon::DetonateGuidedProjectile() {
    // Copied first because dropping the link clears the member. With no link the copy is null,
    // which DetonateProjectile ignores.
    GameObject* projectile = mGuidedProjectile;
    // The detonation notice drops the link; dropping it here as well keeps
    // no pointer or subscription behind when the projectile stays quiet.
    DropGuidedProjectile();
    DetonateProjectile(projectile);
}
