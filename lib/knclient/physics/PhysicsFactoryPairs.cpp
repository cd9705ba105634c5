// Instances that start inside each other: temporary pairs, pairs held apart
// until their spheres separate, isolated instances and the battle frames'
// shields.
#include <algorithm>

#include "knclient/physics/ModelPart.h"
#include "knclient/physics/PhysicsFactory_C.h"
#include "knclient/physics/PhysicsOwner.h"
#include "knclient/physics/Physics_C.h"

namespace {

// An instance without an owner counts as a sphere of radius 5, so the overlap test also works for
// instances whose owner was cleared on a deferred release.
float OwnerRadius(Physics_C* instance) {
    PhysicsOwner* owner = instance->GetOwner();
    return owner != nullptr ? owner->GetPhysicsRadius() : 5.0f;
}

// Order does not matter: (a, b) and (b, a) are the same pair, which keeps the pair lists free of
// mirrored entries.
bool SamePair(Physics_C* a, Physics_C* b, Physics_C* x, Physics_C* y) {
    return (a == x && b == y) || (a == y && b == x);
}

bool IsFrame(Physics_C* instance) {
    PhysicsOwner* owner = instance->GetOwner();
    return owner != nullptr && owner->GetPhysicsOwnerKind() == PhysicsOwner::Kind::kBattleFrame;
}

// Null both when there is no part of that name and when the part has no model, so callers need
// only one test.
physkit::Model* ShieldModel(Physics_C* instance) {
    ModelPart* shield = instance->FindPartByName(InternName("frame_shield"));
    return shield != nullptr ? shield->model : nullptr;
}

}  // namespace

// Compares squares and so needs no square root. With two radii of 5 and an offset of (6, 8, 0), 10
// * 10 equals 36 + 64, and the touching spheres count as overlapping.
bool PhysicsFactory_C::InstancesOverlap(Physics_C* a, Physics_C* b) {
    Vector3d pa;
    Vector3d pb;
    a->GetPosition(pa);
    b->GetPosition(pb);
    const float r = OwnerRadius(a) + OwnerRadius(b);
    const float dx = pa.x - pb.x;
    const float dy = pa.y - pb.y;
    const float dz = pa.z - pb.z;
    return r * r >= dx * dx + dy * dy + dz * dz;
}

void PhysicsFactory_C::CheckHeldApartPairs() {
    // The index advances only when a pair is kept; an erased pair lets the next one slide into the
    // same position.
    for (size_t i = 0; i < heldApartPairs.size();) {
        auto [a, b] = heldApartPairs[i];
        // A pair with a disabled or isolated member stays listed however far apart the two are,
        // and is tried again on a later call.
        if (!a->IsEnabled() || !b->IsEnabled() || IsIsolated(a) || IsIsolated(b) ||
            InstancesOverlap(a, b)) {
            ++i;
            continue;
        }
        a->EnableCollisionsWith(b);
        // Must follow the enabling, which could otherwise switch the shield models' collisions
        // back on.
        ExcludeFrameShields(a);
        ExcludeFrameShields(b);
        universe->UpdateSpace();
        heldApartPairs.erase(heldApartPairs.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

void PhysicsFactory_C::HoldApartUntilSeparated(Physics_C* a, Physics_C* b) {
    if (a == nullptr || b == nullptr) {
        return;
    }
    // Looks in both orders so that a pair is listed once. Collisions are disabled below even for a
    // known pair, in case they were enabled meanwhile.
    const bool known =
        std::any_of(heldApartPairs.begin(), heldApartPairs.end(),
                    [&](const auto& p) { return SamePair(a, b, p.first, p.second); });
    if (!known) {
        heldApartPairs.emplace_back(a, b);
    }
    a->DisableCollisionsWith(b);
}

// Puts one hold on each member per pair. RemoveTemporaryPairAt and DestroyInstanceNow give the
// holds back, so a pair must not leave the list any other way.
void PhysicsFactory_C::AddTemporaryPair(Physics_C* a, Physics_C* b) {
    if (a == nullptr || b == nullptr || IsTemporaryPair(a, b)) {
        return;
    }
    auto pair = std::make_unique<TemporaryPair>();
    pair->a = a;
    pair->b = b;
    temporaryPairs.push_back(std::move(pair));
    (void)a->Hold(true);
    (void)b->Hold(true);
}

void PhysicsFactory_C::MarkTemporaryPair(Physics_C* a, Physics_C* b) {
    for (auto& pair : temporaryPairs) {
        if (SamePair(a, b, pair->a, pair->b)) {
            // Only sets a flag; AgeTemporaryPairs acts on it at its next call. Marking two
            // instances that form no pair does nothing.
            pair->marked = true;
        }
    }
}

bool PhysicsFactory_C::IsTemporaryPairMarked(Physics_C* a, Physics_C* b) {
    return std::any_of(temporaryPairs.begin(), temporaryPairs.end(), [&](const auto& pair) {
        return pair->marked && SamePair(a, b, pair->a, pair->b);
    });
}

bool PhysicsFactory_C::IsTemporaryPair(Physics_C* a, Physics_C* b) {
    return std::any_of(temporaryPairs.begin(), temporaryPairs.end(),
                       [&](const auto& pair) { return SamePair(a, b, pair->a, pair->b); });
}

void PhysicsFactory_C::RemoveTemporaryPairAt(size_t index) {
    // The reference dies with the erase, so both holds are released first.
    TemporaryPair& pair = *temporaryPairs[index];
    (void)pair.a->Hold(false);
    (void)pair.b->Hold(false);
    temporaryPairs.erase(temporaryPairs.begin() + static_cast<std::ptrdiff_t>(index));
}

void PhysicsFactory_C::AgeTemporaryPairs(int32_t subSteps) {
    for (size_t i = 0; i < temporaryPairs.size();) {
        TemporaryPair& pair = *temporaryPairs[i];
        pair.age += subSteps;
        // A marked pair moves to the held-apart list whatever its age. An unmarked one is dropped
        // once its age reaches 3: at age 1, two more sub-steps end it.
        if (pair.marked) {
            // Has to come before the removal, which destroys the pair whose members are read here.
            HoldApartUntilSeparated(pair.a, pair.b);
            RemoveTemporaryPairAt(i);
        } else if (pair.age >= 3) {
            RemoveTemporaryPairAt(i);
        } else {
            ++i;
        }
    }
}

void PhysicsFactory_C::IsolateInstance(Physics_C* instance) {
    if (instance == nullptr) {
        return;
    }
    // Only an enabled instance, or a dormant one, which is activated first.
    if (!instance->canActivate) {
        return;
    }
    if (!instance->IsActive()) {
        instance->ActivateModel();
        instance->EnableAll();
    }
    if (IsIsolated(instance)) {
        return;
    }
    isolatedInstances.push_back(instance);
    // Covers the instances active now; DisableIsolatedCollisions applies the same rule to a given
    // instance against all isolated ones.
    for (Physics_C* other : activeInstances) {
        if (other != instance) {
            instance->DisableCollisionsWith(other);
        }
    }
}

void PhysicsFactory_C::EndIsolation(Physics_C* instance) {
    if (instance == nullptr) {
        return;
    }
    // Only an enabled instance, or a dormant one, which is activated first.
    if (!instance->canActivate) {
        return;
    }
    if (!instance->IsActive()) {
        instance->ActivateModel();
    }
    auto it = std::find(isolatedInstances.begin(), isolatedInstances.end(), instance);
    if (it == isolatedInstances.end()) {
        return;
    }
    // Removed before the loop, and also when the instance is not enabled, in which case no
    // collisions are restored here.
    isolatedInstances.erase(it);
    if (!instance->IsEnabled()) {
        return;
    }
    // Works on a copy, so the loop stays valid if a call inside it changes the active list.
    const std::vector<Physics_C*> active = activeInstances;
    for (Physics_C* other : active) {
        // Another instance that is still isolated keeps its collisions off until its own isolation
        // ends.
        if (other == instance || IsIsolated(other)) {
            continue;
        }
        if (!InstancesOverlap(instance, other)) {
            instance->EnableCollisionsWith(other);
            if (IsFrame(instance)) {
                ExcludeFrameShields(instance);
            }
            if (IsFrame(other)) {
                ExcludeFrameShields(other);
            }
        } else {
            // Enabling collisions while the spheres overlap would make the two collide inside each
            // other, so CheckHeldApartPairs does it once they have separated.
            HoldApartUntilSeparated(other, instance);
        }
    }
}

bool PhysicsFactory_C::IsIsolated(const Physics_C* instance) {
    return std::find(isolatedInstances.begin(), isolatedInstances.end(), instance) !=
           isolatedInstances.end();
}

void PhysicsFactory_C::DisableIsolatedCollisions(Physics_C* instance) {
    if (instance == nullptr) {
        return;
    }
    for (Physics_C* isolated : isolatedInstances) {
        if (isolated != instance) {
            isolated->DisableCollisionsWith(instance);
        }
    }
}

void PhysicsFactory_C::PairWithOverlappingInstances(Physics_C* instance) {
    if (instance == nullptr) {
        return;
    }
    const std::vector<Physics_C*> active = activeInstances;
    for (Physics_C* other : active) {
        // Isolated instances are passed over. AddTemporaryPair ignores a pair that already exists,
        // so repeated calls add no second hold.
        if (other != instance && !IsIsolated(other) && InstancesOverlap(other, instance)) {
            AddTemporaryPair(other, instance);
        }
    }
}

void PhysicsFactory_C::ExcludeFrameShields(Physics_C* instance) {
    if (instance == nullptr) {
        return;
    }
    if (IsFrame(instance)) {
        // A frame with a shield model is finished after this branch. Other instances, and frames
        // without such a model, go on to the loop below, which turns off their collisions with the
        // shields of active frames.
        if (physkit::Model* shield = ShieldModel(instance)) {
            for (Physics_C* other : activeInstances) {
                if (other != instance) {
                    other->DisableCollisionsWithModel(shield, false);
                }
            }
            return;
        }
    }
    for (Physics_C* other : activeInstances) {
        if (other != instance && IsFrame(other)) {
            if (physkit::Model* shield = ShieldModel(other)) {
                instance->DisableCollisionsWithModel(shield, false);
            }
        }
    }
}
