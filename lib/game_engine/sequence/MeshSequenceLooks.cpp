// How a model instance looks: its render record's hidden, swapped and
// scrolled materials and its pass, fog and far-distance words.
#include <algorithm>

#include "core/FileLocal.h"
#include "game_engine/Engine3dGlobals.h"
#include "game_engine/PrefetchQueue.h"
#include "game_engine/animation/MeshSequence.h"
#include "game_engine/materials/CustomMaterial.h"
#include "game_engine/materials/Material.h"
#include "game_engine/mesh/MeshRender.h"
#include "game_engine/mesh/MeshSystem.h"
#include "game_engine/sequence/MeshSequenceBase.h"
#include "game_engine/sequence/MeshSequenceFactory.h"

namespace engine3d {

namespace {
namespace FILE_LOCAL {

// Bits of the render record's flag words that these settings own.
constexpr uint32_t kNoFirstPass = CustomMaterial::kNoSecondPass;  // UV-flag word 0x2
// This bit belongs to the record's flags word, while kNoFog below belongs to meshWord; the two
// must not be mixed.
constexpr uint32_t kCustomYon = 0x800;
constexpr uint32_t kNoFog = 0x10;  // the second flag word

}  // namespace FILE_LOCAL
}  // namespace

// Undoes HideMaterial. The flag has to go with the last entry, so that kHasListed is set only
// while the list holds something; the empty list itself is kept for the next hide.
void MeshSequence::ShowMaterial(Material* material) {
    CustomMaterial* record = GetCustomMaterial(true);
    if (record->listed == nullptr) {
        return;
    }
    std::erase(*record->listed, material);
    if (record->listed->empty()) {
        record->flags &= ~CustomMaterial::kHasListed;
    }
}

void MeshSequence::HideMaterial(Material* material) {
    CustomMaterial* record = GetCustomMaterial(true);
    if (record->listed == nullptr) {
        record->listed = std::make_unique<std::vector<Material*>>();
    }
    // A material is listed once however often it is hidden, so one ShowMaterial is enough to bring
    // it back.
    if (std::find(record->listed->begin(), record->listed->end(), material) ==
        record->listed->end()) {
        record->flags |= CustomMaterial::kHasListed;
        record->listed->push_back(material);
    }
}

void MeshSequence::SwapMaterial(StringRef from, StringRef to, StringRef tag) {
    GetCustomMaterial(true)->AddMaterialSwap(from, to, tag);
}

// False means only that the instance has no render record; true does not tell whether a swap with
// this tag was there.
bool MeshSequence::RemoveMaterial(StringRef tag) {
    CustomMaterial* record = GetCustomMaterial(false);
    if (record == nullptr) {
        return false;
    }
    record->RemoveMaterialSwaps(tag);
    return true;
}

// The package is looked up before anything is touched, so an unknown name returns false and leaves
// the current look alone. A known one first drops the swaps made under the same tag, so packages
// with different tags can stand side by side. Materials hidden by an earlier package stay hidden,
// since only swaps are removed here.
bool MeshSequence::SetSwapPackage(StringRef package, StringRef tag) {
    SwapPackageSource* source = factory_ != nullptr ? factory_->GetLinks().swaps : nullptr;
    const std::vector<SwapPackageEntry>* entries =
        source != nullptr ? source->FindSwapPackage(name_, package) : nullptr;
    if (entries == nullptr) {
        return false;
    }
    if (CustomMaterial* record = GetCustomMaterial(false); record != nullptr) {
        record->RemoveMaterialSwaps(tag);
    }
    // The record is asked for with true only inside the branches, so a package with no entries
    // does not create one.
    for (const SwapPackageEntry& e : *entries) {
        // Each kind bit acts on its own: an entry may hide and swap at once.
        if ((e.flags & SwapPackageEntry::kHide) != 0) {
            GetCustomMaterial(true)->AddListedMaterial(e.material);
        }
        if ((e.flags & SwapPackageEntry::kSwap) != 0) {
            GetCustomMaterial(true)->AddMaterialSwap(e.material, e.replacement, tag);
        }
    }
    PrefetchContent();
    return true;
}

// Does nothing unless the new prefetch option is on and the model has a mesh system. The record is
// passed along so that registration can take this instance's hidden and swapped materials into
// account, which is why SetSwapPackage calls this last.
void MeshSequence::PrefetchContent() {
    const MeshSequenceLinks* links = factory_ != nullptr ? &factory_->GetLinks() : nullptr;
    if (links == nullptr || links->options == nullptr ||
        !links->options->IsFlagSet(e3dflag::kNewPrefetch) || base_ == nullptr ||
        base_->meshSystem == nullptr) {
        return;
    }
    base_->meshSystem->RegisterPrefetch(GetCustomMaterial(false));
    PrefetchQueue* queue =
        links->meshRender != nullptr ? links->meshRender->GetPrefetchQueue() : nullptr;
    // Registration may have added nothing, and an empty queue is not flushed.
    if (queue != nullptr && queue->GetSectionCount() + queue->GetMaterialCount() > 0) {
        queue->Flush();
    }
}

void MeshSequence::SetOutside(bool outside) {
    const Engine3dGlobals* options = factory_ != nullptr ? factory_->GetLinks().options : nullptr;
    // With the underground option on, the call changes neither this sequence nor its children, as
    // the return comes before the recursion.
    if (options != nullptr && options->IsFlagSet(e3dflag::kUnderground)) {
        return;
    }
    CustomMaterial* record = GetCustomMaterial(true);
    if (outside) {
        record->flags &= ~CustomMaterial::kForceInterior;
    } else {
        record->flags |= CustomMaterial::kForceInterior;
    }
    for (MeshSequence* child : children_) {
        child->SetOutside(outside);
    }
}

// The stored bit means "no first pass", so turning the pass on clears it. Unlike the fog and yon
// settings, this one reaches the children only when asked to.
void MeshSequence::SetFirstPassState(bool on, bool recurse) {
    CustomMaterial* record = GetCustomMaterial(true);
    if (on) {
        record->uvFlags &= ~FILE_LOCAL::kNoFirstPass;
    } else {
        record->uvFlags |= FILE_LOCAL::kNoFirstPass;
    }
    if (recurse) {
        for (MeshSequence* child : children_) {
            child->SetFirstPassState(on, true);
        }
    }
}

// The distance is stored only when turning the setting on. Turning it off clears the flag and
// leaves the old distance in the colour block, where it has no say until the flag is set again.
void MeshSequence::SetCustomYonState(bool on, float distance) {
    CustomMaterial* record = GetCustomMaterial(true);
    if (on) {
        record->flags |= FILE_LOCAL::kCustomYon;
        record->GetColor()->yon = distance;
    } else {
        record->flags &= ~FILE_LOCAL::kCustomYon;
    }
    for (MeshSequence* child : children_) {
        child->SetCustomYonState(on, distance);
    }
}

// The bit is a negative one here too: fog on clears kNoFog, fog off sets it, for the whole
// subtree.
void MeshSequence::SetFogState(bool on) {
    CustomMaterial* record = GetCustomMaterial(true);
    if (on) {
        record->meshWord &= ~FILE_LOCAL::kNoFog;
    } else {
        record->meshWord |= FILE_LOCAL::kNoFog;
    }
    for (MeshSequence* child : children_) {
        child->SetFogState(on);
    }
}

// A material already in the table gets new speeds but keeps its offsets, so its texture goes on
// from where it is without a jump. A new material starts at offset 0 and sets the override flag.
// Once kEntries materials are listed, a further one is not added, and the result is true all the
// same.
bool MeshSequence::SetSpeedRollUV(Material* material, float u, float v) {
    CustomMaterial* record = GetCustomMaterial(true);
    CustomUV* uv = record->GetUV();
    for (int32_t i = 0; i < uv->scrollCount; ++i) {
        if (uv->scrollMaterial[i] == material) {
            uv->uSpeed[i] = u, uv->vSpeed[i] = v;
            return true;
        }
    }
    if (uv->scrollCount < CustomUV::kEntries) {
        const int32_t i = uv->scrollCount++;
        uv->scrollMaterial[i] = material;
        uv->uSpeed[i] = u, uv->vSpeed[i] = v;
        uv->uOffset[i] = uv->vOffset[i] = 0;
        record->uvFlags |= CustomMaterial::kScrollOverride;
    }
    return true;
}

// Works like SetSpeedRollUV on a separate table: a known material keeps its current angle and
// changes only its speed, and a new one starts at angle 0 while there is room. The two tables fill
// up independently, so one material can both scroll and rotate.
bool MeshSequence::SetSpeedRotateUV(Material* material, float speed) {
    CustomMaterial* record = GetCustomMaterial(true);
    CustomUV* uv = record->GetUV();
    for (int32_t i = 0; i < uv->rotationCount; ++i) {
        if (uv->rotationMaterial[i] == material) {
            uv->rotationSpeed[i] = speed;
            return true;
        }
    }
    if (uv->rotationCount < CustomUV::kEntries) {
        const int32_t i = uv->rotationCount++;
        uv->rotationMaterial[i] = material;
        uv->rotationSpeed[i] = speed;
        uv->angle[i] = 0;
        record->uvFlags |= CustomMaterial::kRotateOverride;
    }
    return true;
}

// False tells the caller that this instance has no shadow to switch; the flag is then left as it
// was. UpdateShadow reads the flag before each update.
bool MeshSequence::SetShadowState(bool on) {
    if (!HasShadow()) {
        return false;
    }
    SetFlag(kDrawShadow, on);
    return true;
}

// The flag sits on the mesh system, which the base shares, so this changes every instance of the
// model and not just this one.
void MeshSequence::CullMeshRaytracing(bool on) {
    if (base_ != nullptr && base_->meshSystem != nullptr) {
        uint32_t& f = base_->meshSystem->flags;
        f = on ? f | msf::MSF_CULL_RAYTRACING : f & ~msf::MSF_CULL_RAYTRACING;
    }
}

// Shared by all instances of the model in the same way as the raytracing flag above.
void MeshSequence::CullMeshRendering(bool on) {
    if (base_ != nullptr && base_->meshSystem != nullptr) {
        uint32_t& f = base_->meshSystem->flags;
        f = on ? f | msf::MSF_CULL_RENDERING : f & ~msf::MSF_CULL_RENDERING;
    }
}

}  // namespace engine3d
