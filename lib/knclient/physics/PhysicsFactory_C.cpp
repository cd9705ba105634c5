#include "knclient/physics/PhysicsFactory_C.h"

#include <new>
#include <string>

#include "core/Services.h"
#include "core/diagnostics/Log.h"
#include "knclient/engine/ClientCollisionZone.h"
#include "knclient/physics/GeometryShareGroups.h"
#include "knclient/physics/ModelUserData.h"
#include "knclient/physics/PhysicsPools.h"
#include "knclient/physics/PhysicsTrace.h"
#include "knclient/physics/Physics_C.h"
#include "knclient/physics/StaticModelRecord.h"

namespace {

PhysicsFactory_C* gCurrent = nullptr;
float* gIdentity = nullptr;

void KitMessage(const char* text, void*) {
    klog::Warning("physkit", "Universe", "%s", text);
}

}  // namespace

PhysicsFactory_C* PhysicsFactory_C::Instance() {
    if (PhysicsFactory_C* factory = Services::Get<PhysicsFactory_C>()) {
        return factory;
    }
    // The hub owns the factory; it is installed before its construction
    // steps run, so a second Instance during them finds it and runs nothing.
    std::unique_ptr<PhysicsFactory_C> made(new (std::nothrow) PhysicsFactory_C());
    if (!made) {
        return nullptr;
    }
    PhysicsFactory_C* factory = Services::Install(std::move(made));
    factory->Construct();
    return factory;
}

PhysicsFactory_C* PhysicsFactory_C::Current() {
    return gCurrent;
}

const float* PhysicsFactory_C::IdentityTransform() {
    return gIdentity;
}

void PhysicsFactory_C::DestroyInstance() {
    Services::Destroy<PhysicsFactory_C>();
}

PhysicsFactory_C::PhysicsFactory_C() = default;

void PhysicsFactory_C::Construct() {
    // 1. Published as the current factory.
    gCurrent = this;
    // 2. The shared identity transform.
    if (gIdentity == nullptr) {
        gIdentity = physkit::AllocateTransform();
    }
    // 3. Sizes: the kit's defaults, then the game's capacities.
    universeSizes = physkit::UniverseSizes{};
    universeSizes.dynamicBodies = 800;
    universeSizes.constraints = 10000;
    universeSizes.userGeometryTypes = 0;
    universeSizes.collisionModels = 800;
    universeSizes.collisionPairs = 10000;
    universeSizes.geometryInstances = 3000;
    universeSizes.materials = kMaterials;
    // 4. The universe (world, bridge, space and framework in one).
    physkit::SetMessageHandler(&KitMessage, nullptr);
    universe = physkit::Universe::Create(universeSizes);
    if (!universe) {
        // Everything that would create something answers null from now on.
        klog::Error("PhysicsFactory_C", "PhysicsFactory_C",
                    "The physics universe could not be created; physics is off");
    } else {
        // 5. Contact buffer.
        universe->SetContactBufferSize(kContactBuffer);
        // 6. Gravity.
        universe->SetGravity({0, 0, -9.81f});
        // 7. Resting bodies, on squared magnitudes.
        universe->SetAutoDisable(true, 0.15f, 0.075f, 1.5f, 0.1f);
        // 8 and 10. The layer registers the triangle-list and aggregate
        // intersections with every universe and keeps its world-to-collision
        // callbacks after them.
        // 9. Mass ratio.
        universe->SetMassRatioLimit(1000);
        // 11. Default contact parameters.
        physkit::ContactParams* defaults = universe->GetContactParams(0, 0);
        defaults->type = physkit::ContactType::kTwoDirections;
        defaults->SetFriction(0);
        defaults->SetSoftness(0);
        defaults->SetRestitution(0);
        // 12. The contact callback on every pair of materials.
        for (int32_t i = 0; i < kMaterials; ++i) {
            for (int32_t j = i; j < kMaterials; ++j) {
                universe->SetPairCallback(i, j, &PhysicsFactory_C::ContactCallback, this);
            }
        }
        // 13. The framework's default request: the layer always asks for
        // full contact information.
    }
    // 14. The language.
    RegisterCommands();
    // 15. The five batch files, the console restricted to the factory.
    RunBatchFiles();
    // 16. Share groups.
    FillGeometryShareGroups(shareGroups);
    // 17. The trace file.
    OpenPhysicsTraceFile();
    // 18. No shared geometry sets yet.
    geometrySets.clear();
}

PhysicsFactory_C::~PhysicsFactory_C() {
    // Instances first: they give their kit objects, parts and zones back
    // while the universe and the pools are still there.
    deferredReleases.clear();
    activeInstances.clear();
    while (!instances.empty()) {
        std::unique_ptr<Physics_C> last = std::move(instances.back());
        instances.pop_back();
        last.reset();
    }
    // Every fixed model goes back to its pool with its kit model.
    std::vector<StaticModelRecord*> records = staticModels;
    for (StaticModelRecord* record : records) {
        DestroyFixedModel(record, false);
    }
    staticModels.clear();
    Reset();
    // Geometry sets before the universe: they destroy their geometries there.
    geometrySets.clear();
    modelDefs.clear();
    currentModel = nullptr;
    currentPrimitive = nullptr;
    currentMaterialInteraction = nullptr;
    universe.reset();
    physkit::SetMessageHandler(nullptr, nullptr);
    if (gIdentity != nullptr) {
        physkit::FreeTransform(gIdentity);
        gIdentity = nullptr;
    }
    ClosePhysicsTraceFile();
    if (gCurrent == this) {
        gCurrent = nullptr;
    }
}

void PhysicsFactory_C::RegisterCommands() {
    for (const PhysCommandRow& row : kPhysCommands) {
        RegisterCommand(row.name, static_cast<int>(row.id));
    }
}

void PhysicsFactory_C::RunBatchFiles() {
    CommandParser* parser = CommandParser::GetGlobal();
    if (parser == nullptr) {
        klog::Error("PhysicsFactory_C", "PhysicsFactory_C",
                    "No console to run the physics files with; no models are defined");
        return;
    }
    // Only the factory's commands (and the batch commands) run while the
    // files are read; the selection state carries from file to file.
    CommandParser::OwnerRestriction restriction(*parser, this);
    for (const char* file : kBatchFiles) {
        // The line is ours; a file that cannot be read is skipped.
        parser->ExecuteText(std::string("batch ") + file);
    }
}

void PhysicsFactory_C::Reset() {
    if (playerZone != nullptr) {
        ReturnCollisionZone(playerZone);
        playerZone = nullptr;
    }
    if (groundZone != nullptr) {
        ReturnCollisionZone(groundZone);
        groundZone = nullptr;
    }
    watchedVehicle = nullptr;
    PhysicsTrace("\n$$$$ RESET : num models %d, num static models %d *************\n",
                 static_cast<int>(activeInstances.size()), static_cast<int>(staticModels.size()));
}

void PhysicsFactory_C::ClearCollisionZones() {
    for (Physics_C* instance : activeInstances) {
        if (ClientCollisionZone* zone = instance->GetCollisionZone()) {
            zone->Clear();
        }
    }
    if (playerZone != nullptr) {
        playerZone->Clear();
    }
    if (groundZone != nullptr) {
        groundZone->Clear();
    }
}

void PhysicsFactory_C::ForgetObject(const ClientGameObject* object) {
    if (object != nullptr && static_cast<const void*>(watchedVehicle) == object) {
        watchedVehicle = nullptr;
    }
}

void PhysicsFactory_C::DestroyFixedModel(StaticModelRecord* record, bool destroyGeometry) {
    if (record == nullptr) {
        return;
    }
    if (record->model != nullptr && universe) {
        physkit::Model* model = record->model;
        if (auto* data = static_cast<ModelUserData*>(model->GetUserData())) {
            if (watchedVehicle != nullptr &&
                static_cast<const void*>(data->owner) == static_cast<const void*>(watchedVehicle)) {
                watchedVehicle = nullptr;
            }
            delete data;
            model->SetUserData(nullptr);
        }
        physkit::Geometry* geometry = model->GetGeometry();
        universe->Remove(model);
        universe->DestroyModel(model);
        --modelCount;
        SharedGeometrySet* set = FindGeometrySet(record->shareGroup);
        if (destroyGeometry || set == nullptr || !set->Holds(geometry)) {
            // A geometry of no set (the second form's, a triangle list) is
            // the model's own and goes with it.
            if (geometry != nullptr && (set == nullptr || !set->Holds(geometry))) {
                (void)universe->DestroyGeometry(geometry);
            }
        } else {
            set->DropUse();
            if (set->GetUseCount() == 0) {
                (void)DropGeometrySet(record->shareGroup);
            }
        }
    }
    record->model = nullptr;
    record->shareGroup = 0;
    std::erase(staticModels, record);
    ReturnStaticModelRecord(record);
}
