// The factory's side of the physics instances: creating them from their
// model definitions, releasing them, the model budget and the filtering of
// each instance's terrain model against the others.
#include <algorithm>

#include "knclient/physics/ModelPart.h"
#include "knclient/physics/PhysicsFactory_C.h"
#include "knclient/physics/PhysicsTrace.h"
#include "knclient/physics/Physics_C.h"
#include "knclient/physics/StaticModelRecord.h"

namespace {

// The kit collision models an instance of the definition makes: one per
// aggregate, one per plain primitive that is no joint, and its terrain model.
int32_t ModelsNeeded(const PhysicsModelDef& definition) {
    // Holds the aggregate ids already counted, so primitives sharing a nonzero id add one model
    // between them. For example, two primitives with id 4, one plain primitive and one hinge with
    // id 0 give 1 + 1 + 0, and the terrain model makes it 3.
    std::vector<int32_t> aggregates;
    int32_t count = 0;
    for (const auto& [name, primitive] : definition.Primitives()) {
        (void)name;
        if (primitive->aggregateId != 0) {
            if (std::find(aggregates.begin(), aggregates.end(), primitive->aggregateId) ==
                aggregates.end()) {
                aggregates.push_back(primitive->aggregateId);
                ++count;
            }
            continue;
        }
        // Reached only with aggregate id 0. A joint primitive that carries a nonzero id was
        // already counted with its aggregate above.
        const bool joint = primitive->carWheel || primitive->rpro || primitive->prismaticWheel ||
                           primitive->springWheel || primitive->ballSocket ||
                           primitive->coneLimit || primitive->hinge || primitive->skeletal;
        if (!joint) {
            ++count;
        }
    }
    return count + 1;
}

// Exclusive bound: CreatePhysics refuses as soon as the sum reaches 799, so 798 is the highest
// total that passes.
constexpr int32_t kModelBudget = 799;

}  // namespace

// Returns a pointer that the factory's instances list owns, so callers hand it back through
// ReleasePhysics and never delete it. Null means the model is unknown, there is no universe, the
// share group is -1 or the budget is spent.
Physics_C* PhysicsFactory_C::CreatePhysics(engine3d::E3DHandle meshSequence, StringRef modelName) {
    const int32_t group = GetGeometryShareGroup(modelName);
    PhysicsModelDef* definition = FindModelDef(modelName);
    if (definition == nullptr) {
        PhysicsTrace(
            "PhysicsFactory_C::CreatePhysics('%s'): The desired physics model does not exist.\n",
            modelName.c_str());
        return nullptr;
    }
    // This figure serves the budget check only; what is added to modelCount further down is a
    // separate 1 or 3.
    int32_t needed = ModelsNeeded(*definition);
    if (group == 0) {
        needed += 2;
    }
    // With modelCount at 793 and 5 models needed the sum is 798 and creation goes on; at 794 it is
    // 799 and is refused. Nothing has been changed by this point, so a refusal needs no undoing.
    if (!universe || modelCount + needed >= kModelBudget || group == -1) {
        PhysicsTrace(
            "PhysicsFactory_C::CreatePhysics('%s'): Could not create physics model as we are out "
            "of models (this would crash Karma).\n",
            modelName.c_str());
        return nullptr;
    }
    instances.push_back(std::make_unique<Physics_C>());
    Physics_C* instance = instances.back().get();
    (void)UseGeometrySet(group);
    (void)instance->Create(universe.get(), meshSequence, definition, modelName);
    // The terrain model the instance makes when it becomes active is counted
    // now, and group 0 holds two more.
    modelCount += group == 0 ? 3 : 1;
    return instance;
}

// Destroys at once outside a step and queues the instance during one, so callers must treat the
// pointer as gone either way.
void PhysicsFactory_C::ReleasePhysics(Physics_C* instance) {
    if (instance == nullptr) {
        return;
    }
    if (stepping != 0) {
        // The step still reads the instance; it goes when the step ends.  Its
        // owner may not outlive the release, so it answers to no one now.
        if (std::find(deferredReleases.begin(), deferredReleases.end(), instance) ==
            deferredReleases.end()) {
            // The search keeps a second release within the same step from queueing the instance
            // again.
            deferredReleases.push_back(instance);
        }
        instance->SetOwner(nullptr);
        return;
    }
    DestroyInstanceNow(instance);
}

void PhysicsFactory_C::FlushDeferredReleases() {
    std::vector<Physics_C*> pending;
    // The swap empties the member list before anything is destroyed. DestroyInstanceNow erases
    // from deferredReleases, which would upset the loop if it ran over that list directly.
    pending.swap(deferredReleases);
    for (Physics_C* instance : pending) {
        DestroyInstanceNow(instance);
    }
}

// Takes the instance out of every list the factory keeps here before its destructor runs, so later
// loops over those lists cannot meet a dead pointer.
void PhysicsFactory_C::DestroyInstanceNow(Physics_C* instance) {
    auto it =
        std::find_if(instances.begin(), instances.end(),
                     [&](const std::unique_ptr<Physics_C>& p) { return p.get() == instance; });
    if (it == instances.end()) {
        // Released twice, or never ours: nothing to destroy.
        return;
    }
    // Ownership moves to a local first, because erasing the list entry would otherwise destroy the
    // instance while the pairs below still name it.
    std::unique_ptr<Physics_C> owned = std::move(*it);
    instances.erase(it);
    std::erase(activeInstances, instance);
    std::erase(isolatedInstances, instance);
    std::erase(deferredReleases, instance);
    // Pairs never outlive either instance.
    std::erase_if(heldApartPairs, [&](const auto& pair) {
        return pair.first == instance || pair.second == instance;
    });
    // AddTemporaryPair put a hold on both members. The surviving partner gets its hold released
    // here, or it would stay held with no pair left to end it.
    std::erase_if(temporaryPairs, [&](const std::unique_ptr<TemporaryPair>& pair) {
        if (pair->a != instance && pair->b != instance) {
            return false;
        }
        (void)(pair->a == instance ? pair->b : pair->a)->Hold(false);
        return true;
    });
    owned.reset();
}

// Returns true when more models were forgotten than counted, that is, once the count falls below
// zero.
bool PhysicsFactory_C::ForgetModel() {
    --modelCount;
    return modelCount < 0;
}

void PhysicsFactory_C::AddActiveInstance(Physics_C* instance) {
    // Keeps the list free of duplicates, so loops over the active instances visit each one once.
    if (std::find(activeInstances.begin(), activeInstances.end(), instance) ==
        activeInstances.end()) {
        activeInstances.push_back(instance);
    }
}

void PhysicsFactory_C::RemoveActiveInstance(Physics_C* instance) {
    std::erase(activeInstances, instance);
}

// Switches off three kinds of pairs against each other active instance: own parts with its terrain
// model, its parts with the own terrain model, and the two terrain models. Part against part is
// left as it is.
void PhysicsFactory_C::DisableCollisionsWithOthers(Physics_C* instance) {
    if (instance == nullptr || !universe) {
        return;
    }
    physkit::Model* terrain = instance->GetTerrainModel();
    auto partModels = [](const Physics_C& of) {
        std::vector<physkit::Model*> models;
        // A part may have no model, and those are left out so that DisablePair gets no null from
        // here.
        for (const ModelPart* part : of.GetParts()) {
            if (part->model != nullptr) {
                models.push_back(part->model);
            }
        }
        return models;
    };
    const std::vector<physkit::Model*> own = partModels(*instance);
    for (Physics_C* other : activeInstances) {
        if (other == instance) {
            continue;
        }
        physkit::Model* otherTerrain = other->GetTerrainModel();
        if (otherTerrain != nullptr) {
            for (physkit::Model* model : own) {
                (void)universe->DisablePair(model, otherTerrain);
            }
        }
        if (terrain != nullptr) {
            for (physkit::Model* model : partModels(*other)) {
                (void)universe->DisablePair(model, terrain);
            }
        }
        if (terrain != nullptr && otherTerrain != nullptr) {
            (void)universe->DisablePair(terrain, otherTerrain);
        }
    }
    // The static models are paired off with the terrain model only; the instance's own parts keep
    // their setting towards them.
    if (terrain != nullptr) {
        for (StaticModelRecord* record : staticModels) {
            if (record->model != nullptr) {
                (void)universe->DisablePair(terrain, record->model);
            }
        }
    }
}

// Searches the name table backwards by value, so the cost grows with the number of materials. An
// id that is not found reads as "default".
StringRef PhysicsFactory_C::FindMaterialName(int32_t id) const {
    for (const auto& [name, index] : materialIndices) {
        if (index == id) {
            return name;
        }
    }
    return InternName("default");
}
