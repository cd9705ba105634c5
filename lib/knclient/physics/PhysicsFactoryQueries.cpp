// The factory's read-only queries on its model definitions, the share
// groups, and the copy and rebuild of definitions.
#include <algorithm>

#include "knclient/physics/PhysicsFactory_C.h"

namespace {

// Looks up named model definitions in modelDefs through FindModelDef, which adds nothing on a
// miss, so an unknown model answers false, zero or null. CopyModelDef and RebuildModelDef are the
// writers: they create a missing definition, fill it with fresh primitive copies and clear
// currentPrimitive before the primitive it points at is replaced. FindGeometrySet and
// DropGeometrySet search geometrySets by share group; DestroyFixedModel uses both to give up a set
// after its last use.
enum class WheelSwitch { kSteers, kDrives, kBrakes };

// An unknown model or primitive is no wheel and answers false. Only a car wheel has separate
// switches; a prismatic or spring wheel answers true to all three questions.
bool FactoryWheelFlag(PhysicsFactory_C& factory, StringRef model, StringRef primitive,
                      WheelSwitch which) {
    PhysicsModelDef* def = factory.FindModelDef(model);
    PhysicsPrimitiveDef* p = def != nullptr ? def->FindPrimitive(primitive) : nullptr;
    if (p == nullptr) {
        return false;
    }
    if (p->carWheel) {
        switch (which) {
            case WheelSwitch::kSteers:
                return p->carWheel->steers != 0;
            case WheelSwitch::kDrives:
                return p->carWheel->drives != 0;
            case WheelSwitch::kBrakes:
                return p->carWheel->brakes != 0;
        }
    }
    return p->prismaticWheel != nullptr || p->springWheel != nullptr;
}

}  // namespace

bool PhysicsFactory_C::WheelSteers(StringRef model, StringRef primitive) {
    return FactoryWheelFlag(*this, model, primitive, WheelSwitch::kSteers);
}
bool PhysicsFactory_C::WheelDrives(StringRef model, StringRef primitive) {
    return FactoryWheelFlag(*this, model, primitive, WheelSwitch::kDrives);
}
bool PhysicsFactory_C::WheelBrakes(StringRef model, StringRef primitive) {
    return FactoryWheelFlag(*this, model, primitive, WheelSwitch::kBrakes);
}

float PhysicsFactory_C::GetRaytraceBoundForModel(StringRef modelName, Vector3d& minimum,
                                                 Vector3d& maximum) {
    PhysicsModelDef* def = FindModelDef(modelName);
    if (def == nullptr) {
        // Both outputs are written on a miss too, so the caller never reads stale corners.
        minimum = maximum = {};
        return 0.0f;
    }
    PhysVec3 lo, hi;
    const float radius = def->GetBounds(lo, hi);
    minimum = {lo.x, lo.y, lo.z};
    maximum = {hi.x, hi.y, hi.z};
    return radius;
}

int32_t PhysicsFactory_C::GetModelNames(std::vector<StringRef>& out) {
    out.clear();
    for (const auto& entry : modelDefs) {
        out.push_back(entry.first);
    }
    return static_cast<int32_t>(out.size());
}

int32_t PhysicsFactory_C::GetMaterialNames(std::vector<StringRef>& out) {
    out.clear();
    for (const auto& entry : materialIndices) {
        out.push_back(entry.first);
    }
    return static_cast<int32_t>(out.size());
}

int32_t PhysicsFactory_C::GetGeometryShareGroup(StringRef modelName) {
    auto it = shareGroups.find(modelName);
    return it == shareGroups.end() ? -1 : it->second;
}

// The pointer is borrowed: modelDefs owns the definition, and adding other names does not move it,
// because the map holds it through a unique_ptr.
PhysicsModelDef* PhysicsFactory_C::FindModelDef(StringRef modelName) {
    auto it = modelDefs.find(modelName);
    return it == modelDefs.end() ? nullptr : it->second.get();
}

int32_t PhysicsFactory_C::FindMaterialIndex(StringRef name) const {
    // The name "default" is index 0 without consulting the map. An unknown name gives -1, which
    // must be tested before it is used as an index.
    if (name == InternName("default")) {
        return 0;
    }
    auto it = materialIndices.find(name);
    return it == materialIndices.end() ? -1 : it->second;
}

float PhysicsFactory_C::GetModelMass(StringRef modelName) {
    PhysicsModelDef* def = FindModelDef(modelName);
    if (def == nullptr) {
        return 0.0f;
    }
    float mass = 0;
    for (const auto& entry : def->Primitives()) {
        mass += entry.second->mass;
    }
    return mass;
}

bool PhysicsFactory_C::CopyModelDef(StringRef newName, StringRef sourceName) {
    PhysicsModelDef* source = FindModelDef(sourceName);
    if (source == nullptr) {
        return false;
    }
    // An existing definition of the new name is kept and gains the copies.
    std::unique_ptr<PhysicsModelDef>& target = modelDefs[newName];
    if (!target) {
        target = std::make_unique<PhysicsModelDef>();
    }
    // Copying a definition onto itself succeeds without work; the loop below would otherwise add
    // to the very container it is walking.
    if (target.get() == source) {
        return true;
    }
    for (const auto& entry : source->Primitives()) {
        // The selection is dropped when it points at the target's primitive of this name, since a
        // new object is about to be added under that name.
        if (currentPrimitive == target->FindPrimitive(entry.first)) {
            currentPrimitive = nullptr;
        }
        target->AddPrimitive(entry.first, std::make_unique<PhysicsPrimitiveDef>(*entry.second));
    }
    return true;
}

bool PhysicsFactory_C::RebuildModelDef(StringRef modelName,
                                       const std::vector<const PhysicsPrimitiveDef*>& records,
                                       const NamePairs& pairs) {
    // An unknown name gets a new definition, stored under it.
    std::unique_ptr<PhysicsModelDef>& def = modelDefs[modelName];
    if (!def) {
        def = std::make_unique<PhysicsModelDef>();
    }
    // The selection must not keep a primitive that goes now.
    for (const auto& entry : def->Primitives()) {
        if (currentPrimitive == entry.second.get()) {
            currentPrimitive = nullptr;
        }
    }
    // Copies first, so a record that is one of the old primitives is read
    // before it goes.
    std::vector<std::unique_ptr<PhysicsPrimitiveDef>> copies;
    // Null records are skipped, so there may be fewer copies than records.
    for (const PhysicsPrimitiveDef* record : records) {
        if (record != nullptr) {
            copies.push_back(std::make_unique<PhysicsPrimitiveDef>(*record));
        }
    }
    def->ClearPrimitives();
    // The finished definition's bounds: each shape's corners (a body
    // without shape counts with its position).
    PhysVec3 lo{3.4028235e38f, 3.4028235e38f, 3.4028235e38f};
    // The extremes start inverted, so the first widen replaces both corners with real values.
    PhysVec3 hi{-3.4028235e38f, -3.4028235e38f, -3.4028235e38f};
    auto widen = [&lo, &hi](const PhysVec3& a, const PhysVec3& b) {
        lo = {std::min(lo.x, a.x), std::min(lo.y, a.y), std::min(lo.z, a.z)};
        hi = {std::max(hi.x, b.x), std::max(hi.y, b.y), std::max(hi.z, b.z)};
    };
    for (auto& copy : copies) {
        const PhysicsPrimitiveDef& p = *copy;
        // The first shape present decides, in the order box, sphere, cylinder; the primitive's
        // position counts only when it has none of them.
        if (p.box) {
            widen(p.box->minimum, p.box->maximum);
        } else if (p.sphere) {
            const float r = p.sphere->radius;
            const PhysVec3& c = p.sphere->centre;
            widen({c.x - r, c.y - r, c.z - r}, {c.x + r, c.y + r, c.z + r});
        } else if (p.cylinder) {
            // The cylinder stands along z, so half the height goes each way: radius 1 and height 4
            // about the origin give (-1, -1, -2) to (1, 1, 2).
            const float r = p.cylinder->radius, h = p.cylinder->height / 2;
            const PhysVec3& c = p.cylinder->centre;
            widen({c.x - r, c.y - r, c.z - h}, {c.x + r, c.y + r, c.z + h});
        } else {
            widen(p.position, p.position);
        }
        // The name is taken out first because copy is null once it has been moved into the call.
        const StringRef name = copy->name;
        def->AddPrimitive(name, std::move(copy));
    }
    // Moving the copies out leaves null entries behind, so the vector still tells whether there
    // was a record. Without one, the inverted extremes must not be stored as bounds.
    if (!copies.empty()) {
        def->SetBounds(lo, hi);
    }
    def->ClearEnabledCollisionPairs();
    for (const auto& pair : pairs) {
        def->AddEnabledCollisionPair(pair.first, pair.second);
    }
    return true;
}

SharedGeometrySet* PhysicsFactory_C::FindGeometrySet(int32_t shareGroup) {
    for (const auto& set : geometrySets) {
        if (set->GetGroup() == shareGroup) {
            return set.get();
        }
    }
    return nullptr;
}

// A set still in use stays and the answer is false. The return straight after the erase matters,
// as the iterator is no longer valid then.
bool PhysicsFactory_C::DropGeometrySet(int32_t shareGroup) {
    for (auto it = geometrySets.begin(); it != geometrySets.end(); ++it) {
        if ((*it)->GetGroup() == shareGroup && (*it)->GetUseCount() == 0) {
            geometrySets.erase(it);
            return true;
        }
    }
    return false;
}
