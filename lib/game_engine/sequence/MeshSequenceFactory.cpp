/*
 * Creates model instances by name, shares one base among the instances of a model, and frees
 * instances in two stages. Create locates the mesh system, finds or builds the base, enters the
 * instance in live_ and then gives it its first swap package. Releasing moves an instance from
 * live_ to released_, and EndFrame destroys it there, so pointers to it hold until the frame ends.
 * When a mesh system goes, its base is moved aside and not destroyed, because live instances still
 * refer to it.
 */
#include "game_engine/sequence/MeshSequenceFactory.h"

#include <cstdio>

#include "game_engine/Engine3dGlobals.h"
#include "game_engine/animation/MeshSequence.h"
#include "game_engine/mesh/MeshFactory.h"
#include "game_engine/mesh/MeshSystem.h"

namespace engine3d {

MeshSequenceFactory::MeshSequenceFactory(const MeshSequenceLinks& links) : links_(links) {
    if (links_.meshes != nullptr) {
        links_.meshes->SetReleaseListener(this);
    }
}

MeshSequenceFactory::~MeshSequenceFactory() {
    // Another listener may have been set since construction, and that one must stay registered.
    if (links_.meshes != nullptr && links_.meshes->GetReleaseListener() == this) {
        links_.meshes->SetReleaseListener(nullptr);
    }
    // Children lose their parents and parents their children as each goes;
    // the pool outlives them all.
    released_.clear();
    live_.clear();
}

MeshSequence* MeshSequenceFactory::CreateMeshSequence(StringRef name) {
    return Create(0, name);
}

MeshSequenceBase* MeshSequenceFactory::FindOrBuildBase(StringRef name, MeshSystem* system) {
    auto it = bases_.find(name);
    if (it != bases_.end()) {
        return it->second.get();
    }
    // A failed build is not stored, so the next request for the name tries again.
    std::unique_ptr<MeshSequenceBase> base = MeshSequenceBase::Build(name, system, links_.curves);
    if (base == nullptr) {
        return nullptr;
    }
    return bases_.emplace(name, std::move(base)).first->second.get();
}

void MeshSequenceFactory::OnMeshSystemReleased(StringRef name) {
    auto it = bases_.find(name);
    if (it == bases_.end()) {
        return;
    }
    retiredBases_.push_back(std::move(it->second));
    bases_.erase(it);
}

const MeshSequenceBase* MeshSequenceFactory::FindBase(StringRef name) const {
    auto it = bases_.find(name);
    return it != bases_.end() ? it->second.get() : nullptr;
}

MeshSequence* MeshSequenceFactory::Create(int32_t guid, StringRef name) {
    MeshSystem* system = links_.meshes != nullptr ? links_.meshes->LocateMeshSystem(name) : nullptr;
    if (system == nullptr) {
        return nullptr;
    }
    MeshSequenceBase* base = FindOrBuildBase(name, system);
    if (base == nullptr) {
        return nullptr;
    }
    // Pre-decrement from 0 makes the first engine guid -1, then -2.
    if (guid == 0) {
        guid = --nextGuid_;
    }
    if (live_.count(guid) != 0) {
        return nullptr;
    }
    auto owned = std::make_unique<MeshSequence>(*this, *base, guid);
    MeshSequence* sequence = owned.get();
    live_.emplace(guid, std::move(owned));
    // The second package is tried only when the model has no entry for the first.
    if (!sequence->SetSwapPackage(InternName("default"), StringRef())) {
        (void)sequence->SetSwapPackage(InternName("swap00"), StringRef());
    }
    sequence->FinishCreation();
    return sequence;
}

void MeshSequenceFactory::ReleaseMeshSequence(MeshSequence* sequence) {
    if (sequence == nullptr) {
        return;
    }
    auto it = live_.find(sequence->GetGuid());
    // A released guid can be taken again at once, so the pointer must match too; releasing an
    // instance twice does nothing.
    if (it == live_.end() || it->second.get() != sequence) {
        return;
    }
    released_.push_back(std::move(it->second));
    live_.erase(it);
}

void MeshSequenceFactory::EndFrame() {
    released_.clear();
    // Starts the far count afresh, and the new frame number lets each sequence draw again.
    farAnimated = 0;
    ++frameCounter;
}

MeshSequence* MeshSequenceFactory::Find(int32_t guid) const {
    auto it = live_.find(guid);
    return it != live_.end() ? it->second.get() : nullptr;
}

std::string MeshSequenceFactory::DebugListing() const {
    std::string out;
    for (const auto& [guid, sequence] : live_) {
        // The longest line, "-2147483648\n", needs 13 bytes with its terminator.
        char line[16];
        std::snprintf(line, sizeof line, "%d\n", guid);
        out += line;
    }
    return out;
}

}  // namespace engine3d
