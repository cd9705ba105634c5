/*
 * Draws a mesh system and keeps the materials it needs queued for prefetch. The draw methods
 * settle on one override set, the caller's or else the system's own, and hand it to each mesh;
 * with a level-of-detail cache a single mesh can stand for the whole system. Work on sections,
 * such as prefetching, swapping skins or hiding, goes through one shared walk over the mesh map.
 * Applying a swap package edits the system's own override set and then registers the prefetch
 * again in the same frame.
 */
#include <strings.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "core/Services.h"
#include "core/math/Matrix.h"
#include "game_engine/Engine3dGlobals.h"
#include "game_engine/PrefetchQueue.h"
#include "game_engine/SwapPackage.h"
#include "game_engine/effectpackages/EffectPackageRecord.h"
#include "game_engine/materials/CustomMaterial.h"
#include "game_engine/materials/Material.h"
#include "game_engine/mesh/MeshRender.h"
#include "game_engine/mesh/MeshSystem.h"
#include "game_engine/render/RenderCore.h"
#include "game_engine/render/RenderGlobals.h"
#include "game_engine/resources/LODCurve.h"

// Drawing a whole mesh system: level of detail, override sets and swap
// packages, prefetch registration and hiding by material.
namespace engine3d {

namespace {

// A null context means drawing at the identity. RenderLOD reads the translation out of the result,
// so this has to run before any use of the matrix.
const Matrix* OrIdentity(const Matrix* context) {
    return context != nullptr ? context : &IdentityMatrix();
}

// Empty slots are passed over: a combined load leaves a slot null when no section claims its
// index. The visitor gets a mutable section even from const methods, because the map holds
// pointers.
template <class Visit>
void ForEachSection(const std::map<StringRef, std::unique_ptr<Mesh>>& meshes, Visit visit) {
    for (const auto& [meshName, mesh] : meshes) {
        for (size_t i = 0; i < mesh->sections.size(); ++i) {
            if (MeshSection* section = mesh->sections.at_or_null(i)) {
                visit(*section);
            }
        }
    }
}

// The first matching swap wins and its target is not looked up again: with A to B and B to C in
// the set, A gives B.
Material* SwappedThrough(Material* material, const CustomMaterial* set) {
    if (set == nullptr || (set->flags & CustomMaterial::kHasSwaps) == 0) {
        return material;
    }
    for (const MaterialSwap& swap : set->Swaps()) {
        if (swap.from == material) {
            return swap.to;
        }
    }
    return material;
}

}  // namespace

void MeshSystem::Render(const Matrix* context, CustomMaterial* override) {
    context = OrIdentity(context);
    // The caller's set takes the place of the system's own set; the two are not merged.
    CustomMaterial* set = override != nullptr ? override : materialOverrides;
    for (const auto& [meshName, mesh] : meshes) {
        mesh->Draw(context, set);
    }
}

// Passes no override set, so the system's own materialOverrides have no effect on this draw.
void MeshSystem::RenderAll(const Matrix* context) {
    context = OrIdentity(context);
    for (const auto& [meshName, mesh] : meshes) {
        mesh->Draw(context, nullptr);
    }
}

// Draws the one mesh chosen by distance when there are both a cache and a curve; without either it
// draws all meshes, as Render does.
void MeshSystem::RenderLOD(const Matrix* context, CustomMaterial* override, LODCache* cache) {
    context = OrIdentity(context);
    CustomMaterial* set = override != nullptr ? override : materialOverrides;
    if (cache != nullptr && lodCurve != nullptr) {
        // The level is worked out once per view change and then reused, even if the context moves
        // in between. Each placed copy therefore needs its own cache, or it would draw at the
        // level of another copy.
        if (cache->epoch != gRenderViewChangeCount) {
            MeshRender* render = Services::Get<MeshRender>();
            const RenderCore* core = render != nullptr ? render->GetRenderCore() : nullptr;
            const Vector3d eye = core != nullptr ? core->GetEye() : gRenderEye;
            // Row 3 of the matrix holds the translation, so the distance runs from the eye to the
            // system's origin and not to the centre of its bounds.
            const float dx = context->m[3][0] - eye.x;
            const float dy = context->m[3][1] - eye.y;
            const float dz = context->m[3][2] - eye.z;
            const float distance = std::sqrt(dx * dx + dy * dy + dz * dz);
            // The scale bends the curve for one object: at distance 100 a distanceScale of 0.5
            // looks up the level for 50.
            cache->level = lodCurve->Lookup(distance * cache->distanceScale);
            cache->epoch = gRenderViewChangeCount;
        }
        const int32_t level = cache->level;
        // The range test comes before the index, so a level outside the table counts as a level
        // without a mesh.
        Mesh* atLevel = level >= 0 && level < kLodSlots ? lodMeshes[size_t(level)] : nullptr;
        if (atLevel != nullptr) {
            atLevel->Draw(context, set);
            return;
        }
        // A level without a mesh draws nothing as long as the base slot is filled. If the base
        // slot is empty too, control falls through and all meshes are drawn.
        if (lodMeshes[0] != nullptr) {
            return;
        }
    }
    for (const auto& [meshName, mesh] : meshes) {
        mesh->Draw(context, set);
    }
}

// Without an override this does its work at most once per frame count. A call with an override
// neither reads nor sets that mark.
void MeshSystem::RegisterPrefetch(CustomMaterial* override) {
    if (override == nullptr) {
        if (prefetchFrame == gRenderFrameCount) {
            return;
        }
        prefetchFrame = gRenderFrameCount;
    }
    MeshRender* render = Services::Get<MeshRender>();
    PrefetchQueue* queue = render != nullptr ? render->GetPrefetchQueue() : nullptr;
    if (queue == nullptr || (render->GetOptionFlags() & e3dflag::kNewTexture) == 0) {
        return;
    }
    ForEachSection(meshes, [&](MeshSection& section) {
        Material* material = SwappedThrough(section.material, override);
        // The flag is set only once the queue has taken the section, so a refused section is
        // offered again on the next call.
        if ((section.flags & sectionflag::kPrefetched) == 0 && queue->AddSection(&section)) {
            section.flags |= sectionflag::kPrefetched;
        }
        // The queue itself skips a material already queued (flag 0x1000000)
        // and stops at 8,000.
        queue->AddMaterial(material);
    });
}

// Needs non-null links, which are read here without a test; FinishLoad gets its package through
// them. Names that LocateMaterial can't find are skipped.
void MeshSystem::PrefetchSwapMaterials(const EffectPackageRecord& package) {
    MeshRender* render = Services::Get<MeshRender>();
    PrefetchQueue* queue = render != nullptr ? render->GetPrefetchQueue() : nullptr;
    if (queue == nullptr || links->materials == nullptr) {
        return;
    }
    std::vector<const StringRef*> replacements;
    ForEachSection(meshes, [&](MeshSection& section) {
        // One vector serves all sections, so it is emptied first to keep the names of one section
        // from carrying over to the next.
        replacements.clear();
        package.GatherSwapMaterials(section.materialName, replacements);
        for (const StringRef* material : replacements) {
            if (Material* located = links->materials->LocateMaterial(*material)) {
                queue->AddMaterial(located);
            }
        }
    });
}

bool MeshSystem::SetSwapPackage(StringRef packageName, StringRef mode) {
    if (materialOverrides == nullptr || links == nullptr || links->swapPackages == nullptr) {
        return false;
    }
    const std::vector<SwapPackageEntry>* package =
        links->swapPackages->FindSwapPackage(name, packageName);
    if (package == nullptr) {
        return false;
    }
    CustomMaterial& set = *materialOverrides;
    // The old swaps of this mode go only after the package has been found, so an unknown package
    // name leaves the current look untouched.
    set.RemoveMaterialSwaps(mode);
    for (const SwapPackageEntry& entry : *package) {
        // The two bits are tested separately: one entry can both list its material and add a swap.
        if ((entry.flags & SwapPackageEntry::kHide) != 0) {
            set.AddListedMaterial(entry.material);
            set.flags |= CustomMaterial::kHasListed;
        }
        if ((entry.flags & SwapPackageEntry::kSwap) != 0) {
            set.AddMaterialSwap(entry.material, entry.replacement, mode);
        }
    }
    // Registered again whatever the frame: the materials changed.
    prefetchFrame = ~0u;
    RegisterPrefetch(nullptr);
    return true;
}

// The pattern is matched with case, and only against the part of the name before '+': for
// "skin_a+red", "skin" matches and "red" does not. A null pattern matches nothing and an empty one
// matches every section.
bool MeshSystem::SwapSkin(CustomMaterial& set, StringRef replacement, const char* pattern,
                          StringRef mode) {
    bool any = false;
    ForEachSection(meshes, [&](MeshSection& section) {
        const char* text = section.materialName.c_str();
        const char* plus = std::strchr(text, '+');
        const std::string cut(text, plus != nullptr ? size_t(plus - text) : std::strlen(text));
        if (pattern != nullptr && cut.find(pattern) != std::string::npos) {
            set.AddMaterialSwap(section.materialName, replacement, mode);
            any = true;
        }
    });
    return any;
}

bool MeshSystem::UsesMaterial(StringRef materialName) const {
    for (const auto& [meshName, mesh] : meshes) {
        if (mesh->UsesMaterial(materialName)) {
            return true;
        }
    }
    return false;
}

// Appends in pairs, so names[i] belongs to swapNames[i] if both lists come in with equal length. A
// name already listed on entry is not added again, which lets a caller pass the same lists over
// several systems.
bool MeshSystem::CollectSwapNames(StringRef materialName, const char* suffix,
                                  std::vector<StringRef>& names,
                                  std::vector<StringRef>& swapNames) const {
    bool any = false;
    const auto listed = [&names](StringRef n) {
        return std::find(names.begin(), names.end(), n) != names.end();
    };
    ForEachSection(meshes, [&](MeshSection& section) {
        const Material* m = section.material;
        // A material with an alternate name is judged by that name alone, ignoring case; the
        // return below keeps it from being tried under the section's stored name.
        if (m != nullptr && m->HasAlternateName()) {
            if (strcasecmp(m->GetAlternateName().c_str(), materialName.c_str()) == 0 &&
                !listed(m->name)) {
                names.push_back(m->name);
                // With suffix "x" and second name "b" the swap name is "x+b"; a null suffix gives
                // "+b".
                const std::string swap =
                    std::string(suffix != nullptr ? suffix : "") + "+" + m->GetSecondName().c_str();
                swapNames.push_back(InternName(swap.c_str()));
                any = true;
            }
            return;
        }
        if (section.materialName == materialName && !listed(materialName)) {
            names.push_back(materialName);
            swapNames.push_back(InternName(suffix));
            any = true;
        }
    });
    return any;
}

bool MeshSystem::AnyMeshInPackage(const std::function<bool(Mesh&)>& appliesTo) const {
    for (const auto& [meshName, mesh] : meshes) {
        if (appliesTo(*mesh)) {
            return true;
        }
    }
    return false;
}

// Hides the sections and leaves them in their arrays. Materials are compared by name, so a section
// holding another object of the same name is hidden too, while the flag goes on the material
// passed in.
void MeshSystem::RemoveMeshSectionsByMaterial(Material* material) {
    if (material == nullptr) {
        return;
    }
    ForEachSection(meshes, [&](MeshSection& section) {
        if (section.material != nullptr && section.material->name == material->name) {
            section.SetVisible(false);
            material->flags |= matflag::kListed;
        }
    });
}

}  // namespace engine3d
