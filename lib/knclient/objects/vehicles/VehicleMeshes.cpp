// The meshes the vehicle hangs on its own: the extra meshes and their child
// meshes on mesh 0, the animation systems of all of them, their release
// through the frame's queue, and the paint packages swapped on them.
#include <algorithm>
#include <cstdio>
#include <vector>

#include "core/FileLocal.h"
#include "game_engine/Engine3d.h"
#include "knclient/engine/ClientSettings.h"
#include "knclient/engine/DeferredCommandQueue.h"
#include "knclient/objects/ContentName.h"
#include "knclient/objects/vehicles/ClientVehicle.h"
#include "knclient/objects/vehicles/VehicleMeshes.h"
#include "knclient/properties/ClientVehicleProperties.h"
#include "knobjects/shared/registry/GameObject.h"

namespace {
namespace FILE_LOCAL {

// "%s_low" of a name, bounded like every name the vehicle builds.
StringRef LowResName(StringRef name) {
    // The buffer leaves room for a name of 251 characters plus the suffix and the terminator.
    // snprintf cuts a longer result at 255 characters and still terminates it, so such a name
    // loses part or all of "_low".
    char text[256];
    std::snprintf(text, sizeof text, "%s_low", name.c_str());
    return InternName(text);
}

}  // namespace FILE_LOCAL
}  // namespace

// The option bit stands for full detail, so the low forms are wanted when it is clear. This is the
// player's choice alone; UsesLowResolutionForms also asks whether the type allows it.
bool VehicleMeshes::UsesLowResolution() {
    return (ClientSettings::Get().optionFlags & ClientSettings::kOptionDdsVehicles) == 0;
}

// Works only while no extra mesh exists, so a rebuild needs ReleaseExtraMeshes first. It has to
// run before CreateAnimationSystems, which makes systems just for the extra meshes already in the
// list.
void VehicleMeshes::CreateExtraMeshes() {
    engine3d::Engine3d* engine = mVehicle.Engine();
    const ClientVehicleProperties* record = mVehicle.mVehicleProperties;
    const E3DHandle main = mVehicle.GetMeshSequence(0);
    if (!mExtraSequences.empty() || engine == nullptr || record == nullptr || main.IsNull() ||
        record->attachSequenceMeshNames.empty() || mVehicle.GetGameObject()->IsDestroyed()) {
        return;
    }
    const bool low = UsesLowResolutionForms();
    // Runs parallel to mExtraSequences: a mesh that is skipped or cannot be made enters neither
    // list, so an index found here is also the index of the handle. With "a", "b" and "c" wanted
    // and "b" failing, "c" is entry 1 in both.
    std::vector<StringRef> names;
    for (size_t i = 0; i < record->attachSequenceMeshNames.size(); ++i) {
        const auto index = static_cast<int32_t>(i);
        StringRef name = record->GetAttachSequenceMeshName(index);
        if (!contentname::IsGiven(name)) {
            continue;
        }
        E3DHandle extra;
        StringRef made = name;
        if (low) {
            made = FILE_LOCAL::LowResName(name);
            extra = engine->CreateMeshSequence(made);
        }
        // A mesh without its low form is drawn in full.
        if (extra.IsNull()) {
            made = name;
            extra = engine->CreateMeshSequence(name);
        }
        if (extra.IsNull()) {
            continue;
        }
        const StringRef parentBone = record->GetAttachSequenceMyBoneName(index);
        const StringRef childBone = record->GetAttachSequenceChildBoneName(index);
        if (contentname::IsGiven(childBone)) {
            (void)engine->AttachSequence(extra, main, parentBone, childBone);
        } else {
            (void)engine->AttachSequence(extra, main, parentBone);
        }
        mExtraSequences.push_back(extra);
        // The record's full name is kept even when the low form was made, because child entries
        // are matched against it: a child of "turret" still finds its parent when "turret_low"
        // hangs there.
        names.push_back(record->GetAttachSequenceMeshName(index));
        // This takes the name really made, which the deploy entries are compared with in both
        // forms.
        mVehicle.mMovingParts.AddAttachedMeshDeployRecords(made, extra);
    }
    // Child meshes hang from the extra mesh their parent name matches.
    for (size_t i = 0; i < record->childAttachSequenceMeshNames.size(); ++i) {
        const auto index = static_cast<int32_t>(i);
        const StringRef name = record->GetChildAttachSequenceMeshName(index);
        const StringRef parent = record->GetChildAttachSequenceParentMeshName(index);
        // Only meshes made so far can be found. Children join the list too, so a child can hang
        // from an earlier child, while one listed ahead of its parent is skipped. Of two equal
        // names the first is the host.
        const auto found = std::find(names.begin(), names.end(), parent);
        if (!contentname::IsGiven(name) || found == names.end()) {
            continue;
        }
        // Child meshes are made under their full name; no low form is tried for them.
        const E3DHandle child = engine->CreateMeshSequence(name);
        if (child.IsNull()) {
            continue;
        }
        const E3DHandle host = mExtraSequences[static_cast<size_t>(found - names.begin())];
        const StringRef childBone = record->GetChildAttachSequenceChildBoneName(index);
        const StringRef parentBone = record->GetChildAttachSequenceParentBoneName(index);
        if (contentname::IsGiven(childBone)) {
            (void)engine->AttachSequence(child, host, parentBone, childBone);
        } else {
            (void)engine->AttachSequence(child, host, parentBone);
        }
        mExtraSequences.push_back(child);
        names.push_back(name);
        mVehicle.mMovingParts.AddAttachedMeshDeployRecords(name, child);
    }
}

void VehicleMeshes::CreateAnimationSystems() {
    engine3d::Engine3d* engine = mVehicle.Engine();
    const E3DHandle main = mVehicle.GetMeshSequence(0);
    // An existing system of mesh 0 stops the whole method, the extra meshes' systems included.
    if (engine == nullptr || main.IsNull() || !mVehicle.mAnimationSystem.IsNull() ||
        (mVehicle.mVehicleProperties != nullptr &&
         mVehicle.mVehicleProperties->TestVehicleFlag(ClientVehicleProperties::kNoAnims))) {
        return;
    }
    const StringRef package = mVehicle.GetAnimationPackageName();
    mVehicle.mAnimationSystem = engine->CreateAnimationSystem(main, package);
    mExtraAnimationSystems.clear();
    for (const E3DHandle& extra : mExtraSequences) {
        const E3DHandle system = engine->CreateAnimationSystem(extra, package);
        // Null handles are left out, so this list can be shorter than mExtraSequences and the two
        // must not be matched by index.
        if (!system.IsNull()) {
            mExtraAnimationSystems.push_back(system);
        }
    }
}

void VehicleMeshes::SetAnimationSystem(E3DHandle system) {
    // Both fields have to agree: a record used again under a new generation is a different system.
    // Handing in the handle already held must not queue its release, or the vehicle would go on
    // using a system about to be freed.
    const bool same = mVehicle.mAnimationSystem.record == system.record &&
                      mVehicle.mAnimationSystem.generation == system.generation;
    if (!mVehicle.mAnimationSystem.IsNull() && !same) {
        ReleaseRequest release;
        release.kind = ReleaseRequest::kAnimationSystem;
        release.system = mVehicle.mAnimationSystem;
        DeferredCommandQueue* queue = mVehicle.Queue();
        engine3d::Engine3d* engine = mVehicle.Engine();
        (void)DeferredCommandQueue::QueueOrRelease(queue, engine, release);
    }
    mVehicle.mAnimationSystem = system;
}

// Gives up the vehicle's own animation system along with the extra meshes and theirs, but leaves
// mesh 0 itself in place.
void VehicleMeshes::ReleaseExtraMeshes() {
    DeferredCommandQueue* queue = mVehicle.Queue();
    engine3d::Engine3d* engine = mVehicle.Engine();
    // A full queue has a release performed at once.
    auto release = [queue, engine](ReleaseRequest request) {
        if (queue != nullptr) {
            (void)DeferredCommandQueue::QueueOrRelease(queue, engine, request);
        }
    };
    if (!mVehicle.mAnimationSystem.IsNull()) {
        ReleaseRequest request;
        request.kind = ReleaseRequest::kAnimationSystem;
        request.system = mVehicle.mAnimationSystem;
        release(request);
        mVehicle.mAnimationSystem = E3DHandle();
    }
    for (const E3DHandle& system : mExtraAnimationSystems) {
        ReleaseRequest request;
        request.kind = ReleaseRequest::kAnimationSystem;
        request.system = system;
        release(request);
    }
    for (const E3DHandle& sequence : mExtraSequences) {
        // The detaching is done at once, while the release of the sequence may wait in the queue.
        if (engine != nullptr) {
            (void)engine->DetachSequence(sequence);
        }
        ReleaseRequest request;
        request.kind = ReleaseRequest::kMeshSequence;
        request.sequence = sequence;
        release(request);
    }
    mExtraAnimationSystems.clear();
    // The empty list is what lets CreateExtraMeshes run again.
    mExtraSequences.clear();
    // The deploy parts of these meshes hold their handles, so they must go as well; otherwise
    // ApplyDeployParts would keep posing bones on released meshes.
    mVehicle.mMovingParts.RemoveAttachedMeshDeployRecords();
}

bool VehicleMeshes::UsesLowResolutionForms() const {
    return mVehicle.mVehicleProperties != nullptr &&
           mVehicle.mVehicleProperties->TestVehicleFlag(
               ClientVehicleProperties::kUseLowResSwapPackage) &&
           UsesLowResolution();
}

// A mesh that refuses the package does not stop the loop, so the others still get it and only the
// result turns false. Without an engine the result is false; with an engine and no meshes it is
// true.
bool VehicleMeshes::ApplySwapPackageToMeshes(StringRef package) {
    engine3d::Engine3d* engine = mVehicle.Engine();
    bool all = engine != nullptr;
    for (size_t i = 0; engine != nullptr && i < mVehicle.GetMeshSequenceCount(); ++i) {
        if (engine->SetSwapPackage(mVehicle.GetMeshSequence(i), package, StringRef()) == 0) {
            all = false;
        }
    }
    return all;
}

void VehicleMeshes::ApplySwapPackageToExtraMeshes(StringRef package) {
    engine3d::Engine3d* engine = mVehicle.Engine();
    for (const E3DHandle& extra : mExtraSequences) {
        if (engine != nullptr) {
            (void)engine->SetSwapPackage(extra, package, StringRef());
        }
    }
}
