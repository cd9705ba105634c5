/*
 * Keeps mesh systems loaded from files under their names and makes built ones outside that cache.
 * A name is loaded on its first request and the outcome kept, failure included, until it is
 * released by name. Built systems belong to the caller, who hands them back to be cleared.
 */
#include "game_engine/MeshFactory.h"

#include <algorithm>

#include "game_engine/MeshSystem.h"

namespace engine3d {

MeshFactory::MeshFactory(const MeshLinks& links) : links_(links) {
    // links_ is a copy, so the caller's links keep their own factory pointer.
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
        // A null entry is a remembered failure, answered without another load.
        return system != nullptr && system->IsOk() ? system : nullptr;
    }
    ++fileLoads_;
    // Made apart from the map: a load that ends in a fatal error leaves the
    // other entries as they were.
    std::unique_ptr<MeshSystem> system =
        MeshSystem::Create(name, &links_, nullptr, MeshLoadMode::File);
    // Tells that a load was run, not that it succeeded.
    loaded = true;
    if (!system->IsOk()) {
        systems_[name] = nullptr;
        return nullptr;
    }
    // Taken before the move empties the owning pointer.
    MeshSystem* result = system.get();
    systems_[name] = std::move(system);
    return result;
}

std::unique_ptr<MeshSystem> MeshFactory::CreateEmptyMeshSystem(StringRef name, bool withPortals) {
    std::unique_ptr<MeshSystem> system =
        MeshSystem::Create(name, &links_, nullptr, MeshLoadMode::Built);
    if (withPortals) {
        system->flags |= msf::MSF_PORTALS;
    }
    return system;
}

// Takes ownership: the system is cleared, then destroyed on return.
bool MeshFactory::ReleaseMeshSystem(std::unique_ptr<MeshSystem> system) {
    if (system != nullptr) {
        system->Clear();
    }
    return true;
}

bool MeshFactory::ReleaseMeshSystemByName(StringRef name) {
    auto it = systems_.find(name);
    if (it == systems_.end()) {
        return false;
    }
    if (it->second != nullptr) {
        it->second->Clear();
    }
    // Ends the life of pointers LocateMeshSystem gave out for this name; erasing a failed entry
    // lets the next request load again.
    systems_.erase(it);
    return true;
}

void MeshFactory::AddKnownName(StringRef name) {
    if (std::find(knownNames_.begin(), knownNames_.end(), name) == knownNames_.end()) {
        knownNames_.push_back(name);
    }
}

}  // namespace engine3d
