/*
 * Keeps mesh systems in a map by name and makes them on demand, either from a file of their own or
 * from a combined file when the manager has a main one. Before the combined file is loaded, a
 * first request gets a placeholder, which CreateMeshSystem later fills at the same address. Once
 * it is loaded, requests go through DemandLoad and the result is picked up from the map.
 * FixupPortalSystems belongs after a whole load, because portal items may name systems that arrive
 * late.
 */
#include "game_engine/mesh/MeshFactory.h"

#include <algorithm>

#include "core/diagnostics/Output.h"
#include "game_engine/mesh/MeshSystem.h"
#include "game_engine/mesh/UberMesh.h"
#include "game_engine/mesh/UberMeshManager.h"
#include "game_engine/portal/PortalSystem.h"

namespace engine3d {

MeshFactory::MeshFactory(const MeshLinks& links) : links_(links) {
    // The copied links must name this factory whatever the caller passed, since each mesh system
    // made here is given the address of links_.
    links_.factory = this;
}

MeshFactory::~MeshFactory() = default;

MeshSystem* MeshFactory::LocateMeshSystem(StringRef name, bool& loaded) {
    loaded = false;
    if (name.IsNull()) {
        return nullptr;
    }
    auto it = systems_.find(name);
    if (it != systems_.end()) {
        MeshSystem* system = it->second.get();
        if (system == nullptr) {
            return nullptr;
        }
        if (uber_ != nullptr) {
            uber_->MarkUsed(name);
        }
        return system->IsOk() ? system : nullptr;
    }
    if (UberMesh* main = uber_ != nullptr ? uber_->GetMainFile() : nullptr) {
        if (!main->IsLoaded()) {
            // Filled in place once the combined file is read.
            std::unique_ptr<MeshSystem> placeholder =
                MeshSystem::Create(name, &links_, nullptr, MeshLoadMode::Placeholder);
            MeshSystem* result = placeholder.get();
            systems_[name] = std::move(placeholder);
            return result;
        }
        if (!uber_->DemandLoad(name)) {
            return nullptr;
        }
        // The earlier iterator is end(), so the map has to be searched again for what DemandLoad
        // put there.
        it = systems_.find(name);
        loaded = true;
        return it != systems_.end() ? it->second.get() : nullptr;
    }
    // Counted before the read, so failed loads count as well.
    ++fileLoads_;
    // Made apart from the map: a load that ends in a fatal error leaves the
    // other entries as they were.
    std::unique_ptr<MeshSystem> system =
        MeshSystem::Create(name, &links_, nullptr, MeshLoadMode::File);
    loaded = true;
    if (!system->IsOk()) {
        // The unusable system is destroyed on return; the null entry makes the next request stop
        // early instead of reading the file again.
        systems_[name] = nullptr;
        return nullptr;
    }
    MeshSystem* result = system.get();
    systems_[name] = std::move(system);
    return result;
}

MeshSystem* MeshFactory::CreateMeshSystem(StringRef name, UberMesh& file) {
    auto it = systems_.find(name);
    if (it == systems_.end()) {
        std::unique_ptr<MeshSystem> system =
            MeshSystem::Create(name, &links_, &file, MeshLoadMode::Combined);
        if (!system->IsOk()) {
            // A failed entry is stored as null too, so the name exists in the map either way.
            system.reset();
        }
        MeshSystem* result = system.get();
        systems_[name] = std::move(system);
        return result;
    }
    std::unique_ptr<MeshSystem>& slot = it->second;
    if (slot != nullptr && slot->loadMode == MeshLoadMode::Placeholder) {
        // Filled in place: holders of the placeholder see the geometry.
        if (slot->LoadFromUber(file)) {
            slot->flags |= msf::MSF_OK;
            return slot.get();
        }
        // The emptied object stays in the map, so pointers handed out for the placeholder still
        // point at a live object.
        slot->Clear();
        return nullptr;
    }
    if (slot != nullptr) {
        // Made again in the same storage: placements and instances holding
        // the mesh system see the one read now.
        MeshSystem::Recreate(*slot, name, &links_, &file, MeshLoadMode::Combined);
    } else {
        slot = MeshSystem::Create(name, &links_, &file, MeshLoadMode::Combined);
    }
    if (slot->IsOk()) {
        return slot.get();
    }
    // Destroys the system but keeps the name as a failed entry, unlike the placeholder path above,
    // which keeps the object.
    slot.reset();
    EngineLogFile::Printf(
        "MeshFactory::CreateMeshSystem: MeshSystem: Tried to replace MeshSystem %s from Uber Mesh "
        "%s, but it isn't MSF_OK.  This might cause crashes.\n",
        name.c_str(), file.GetName().c_str());
    return nullptr;
}

void MeshFactory::FixupPortalSystems() {
    // Items name mesh systems that may come later in the same load, so they
    // are resolved once every mesh system is present.
    for (auto& [name, system] : systems_) {
        if (system != nullptr && system->portalSystem != nullptr) {
            system->portalSystem->LoadFixup();
        }
    }
}

std::unique_ptr<MeshSystem> MeshFactory::CreateEmptyMeshSystem(StringRef name, bool withPortals) {
    std::unique_ptr<MeshSystem> system =
        MeshSystem::Create(name, &links_, nullptr, MeshLoadMode::Built);
    if (withPortals) {
        system->flags |= msf::MSF_PORTALS;
        // The portal system holds a raw pointer back to its owner; moving the unique_ptr to the
        // caller does not move the object, so that pointer stays right.
        system->portalSystem = std::make_unique<PortalSystem>(system.get());
    }
    return system;
}

bool MeshFactory::ReleaseMeshSystem(std::unique_ptr<MeshSystem> system) {
    if (system != nullptr) {
        if (releaseListener_ != nullptr) {
            // Told before Clear, while the name and contents are still there.
            releaseListener_->OnMeshSystemReleased(system->name);
        }
        system->Clear();
    }
    return true;
}

bool MeshFactory::ReleaseMeshSystemByName(StringRef name) {
    auto it = systems_.find(name);
    if (it == systems_.end()) {
        return false;
    }
    if (releaseListener_ != nullptr) {
        // The listener must not release the same name from inside this call, because the iterator
        // is used again afterwards.
        releaseListener_->OnMeshSystemReleased(name);
    }
    if (it->second != nullptr) {
        it->second->Clear();
    }
    systems_.erase(it);
    return true;
}

void MeshFactory::AddKnownName(StringRef name) {
    // The linear search keeps the names unique and in the order they were first added.
    if (std::find(knownNames_.begin(), knownNames_.end(), name) == knownNames_.end()) {
        knownNames_.push_back(name);
    }
}

}  // namespace engine3d
