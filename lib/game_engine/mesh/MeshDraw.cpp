#include <strings.h>

#include <algorithm>

#include "core/Services.h"
#include "game_engine/materials/CustomMaterial.h"
#include "game_engine/materials/Material.h"
#include "game_engine/mesh/Mesh.h"
#include "game_engine/mesh/MeshRender.h"
#include "game_engine/render/RenderBucket.h"
#include "game_engine/render/RenderCore.h"

// Handing mesh sections to the mesh renderer: material choice under an
// override set, the kinds the render mode skips, the renderer's queues and
// the material render buckets.
namespace engine3d {

namespace {

// Surface kinds drawn only in the higher render modes, and never drawn.
constexpr int32_t kDetailKind = 39, kNeverDrawnKindA = 45, kNeverDrawnKindB = 46;

bool IsLowRenderMode(int mode) {
    return mode == 0 || mode == 3 || mode == 6;
}

bool IsListed(const CustomMaterial& set, const Material* material) {
    const auto& listed = set.Listed();
    return std::find(listed.begin(), listed.end(), material) != listed.end();
}

// The material drawn under the override set; null when the set hides it.
// A set that holds only swaps is used up here (set to null).
Material* ChooseMaterial(Material* own, CustomMaterial*& set) {
    if (set == nullptr) {
        return own;
    }
    // The set's listed materials are its hidden ones: sequences and swap
    // packages hide a material by listing it.
    if ((set->flags & CustomMaterial::kHasListed) != 0 && IsListed(*set, own)) {
        return nullptr;
    }
    if ((set->flags & ~CustomMaterial::kHasListed) == CustomMaterial::kHasSwaps) {
        for (const MaterialSwap& swap : set->Swaps()) {
            if (swap.from == own) {
                own = swap.to;
                break;
            }
        }
        set = nullptr;
    }
    return own;
}

void Submit(MeshSection& section, const Matrix* context, const SkinPose* pose,
            CustomMaterial* set) {
    if (!section.IsVisible()) {
        return;
    }
    MeshRender* render = Services::Get<MeshRender>();
    if (render == nullptr) {
        return;
    }
    RenderCore* core = render->GetRenderCore();
    Material* material = core != nullptr ? core->GetForcedMaterial() : nullptr;
    if (material == nullptr) {
        material = ChooseMaterial(section.material, set);
    }
    if (material == nullptr) {
        return;
    }
    const int32_t kind = material->GetKind();
    if (kind == kNeverDrawnKindA || kind == kNeverDrawnKindB ||
        (kind == kDetailKind && IsLowRenderMode(render->GetRenderMode()))) {
        return;
    }
    if ((section.flags & sectionflag::kBucket) == 0) {
        render->QueueSection(&section, context, material, set, pose);
        return;
    }
    if (!render->IsBucketDrawingOn()) {
        return;
    }
    RenderBucket& bucket = material->GetRenderBucket();
    const RenderBucketEntry entry{context, &section, set, pose};
    // The section's own material decides the order; a posed section asks its
    // alternate material when it has one.
    Material* sortTest = section.material != nullptr ? section.material : material;
    if (pose != nullptr && sortTest->variant != nullptr) {
        sortTest = sortTest->variant;
    }
    if (sortTest->SortsBackToFront(set)) {
        render->AddToLateList(bucket);
        // Beyond 256 sorted entries in a frame the bucket drops them.
        (void)bucket.AddSorted(entry);
    } else {
        if (set != nullptr) {
            render->FlushBucket(bucket);
        }
        const int32_t count = render->AddToBucketBatch(bucket, entry);
        if (count >= RenderBucket::kBatchEntries || set != nullptr) {
            render->FlushBucket(bucket);
        }
    }
    render->TouchBucket(bucket);
}

}  // namespace

void MeshSection::Draw(const Matrix* context, CustomMaterial* override) {
    Submit(*this, context, nullptr, override);
}

void MeshSection::DrawPosed(const Matrix* context, const SkinPose* pose, CustomMaterial* override) {
    Submit(*this, context, pose, override);
}

void Mesh::Draw(const Matrix* context, CustomMaterial* override) {
    for (size_t i = 0; i < sections.size(); ++i) {
        if (MeshSection* section = sections.at_or_null(i)) {
            section->Draw(context, override);
        }
    }
}

void Mesh::DrawPosed(const Matrix* context, const SkinPose* pose, CustomMaterial* override) {
    for (size_t i = 0; i < sections.size(); ++i) {
        if (MeshSection* section = sections.at_or_null(i)) {
            section->DrawPosed(context, pose, override);
        }
    }
}

void Mesh::DrawImmediate(const RenderState* state, Material* material) {
    MeshRender* render = Services::Get<MeshRender>();
    RenderCore* core = render != nullptr ? render->GetRenderCore() : nullptr;
    if (core == nullptr) {
        return;
    }
    if (state != nullptr) {
        core->ApplyRenderState(*state);
    }
    for (size_t i = 0; i < sections.size(); ++i) {
        MeshSection* section = sections.at_or_null(i);
        if (section == nullptr || !section->IsVisible()) {
            continue;
        }
        Material* drawn = material != nullptr ? material : section->material;
        if (drawn != nullptr) {
            core->DrawMeshSection(core->GetWorldTransform(), core->GetInteriorLight(), drawn,
                                  nullptr, section->PrepareDraw());
        }
    }
}

bool Mesh::UsesMaterial(StringRef materialName) const {
    for (size_t i = 0; i < sections.size(); ++i) {
        const MeshSection* section = sections.at_or_null(i);
        if (section == nullptr) {
            continue;
        }
        if (section->materialName == materialName) {
            return true;
        }
        const Material* m = section->material;
        if (m != nullptr && m->HasAlternateName() &&
            strcasecmp(m->GetAlternateName().c_str(), materialName.c_str()) == 0) {
            return true;
        }
    }
    return false;
}

}  // namespace engine3d
