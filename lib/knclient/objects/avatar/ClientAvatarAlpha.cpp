// The soldier's alpha reaches all of him: the body, the head, the pieces
// hung on him and the items he carries (a cloaked soldier's items show a
// quarter of his alpha).
#include <cmath>

#include "game_engine/Engine3d.h"
#include "knclient/objects/avatar/ClientAvatar.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/registry/ObjectClassId.h"

namespace {
namespace FILE_LOCAL {
// Example: an applied alpha of 200 gives cloaked items 50, and 255 gives 64, since 63.75 is
// rounded to the nearest whole number.
constexpr float kCloakedItemShare = 0.25f;
// Used only for a gradual change; an immediate one takes no duration.
constexpr float kFadeSeconds = 2.0f;
}  // namespace FILE_LOCAL
}  // namespace

// The base class runs first and the applied alpha is then read back, so the head, the attached
// pieces and the items follow that value and not the raw argument.
void ClientAvatar::SetAlpha(uint32_t alpha, int32_t fadeA, int32_t fadeB, int32_t fadeC,
                            bool immediate, int32_t spare) {
    ClientGameObject::SetAlpha(alpha, fadeA, fadeB, fadeC, immediate, spare);
    const int32_t applied = GetAppliedAlpha();
    // At full alpha the first two fade arguments are zeroed for the pieces and items below; the
    // base class has already received them unchanged.
    if (applied >= 255) {
        fadeA = 0;
        fadeB = 0;
    }
    if (engine3d::Engine3d* engine = Engine()) {
        std::vector<E3DHandle> meshes;
        meshes.push_back(mHeadMesh);
        for (const AttachedMesh& attached : mAttachedMeshes) {
            meshes.push_back(attached.sequence);
        }
        for (E3DHandle mesh : meshes) {
            if (mesh.IsNull()) {
                continue;
            }
            if (immediate) {
                (void)engine->SetAlpha(mesh, applied, fadeA, fadeB, fadeC != 0);
            } else {
                (void)engine->SurfaceEffectAlphaChange(mesh, applied, FILE_LOCAL::kFadeSeconds,
                                                       fadeA, fadeB, fadeC != 0);
            }
        }
    }
    const uint32_t itemAlpha =
        mGameObject->IsCloaked() ? static_cast<uint32_t>(std::lround(static_cast<float>(applied) *
                                                                     FILE_LOCAL::kCloakedItemShare))
                                 : static_cast<uint32_t>(applied);
    // Items are updated even when there is no engine, because each one makes its own SetAlpha
    // call. Children of other kinds are skipped.
    for (uint32_t slot = 0; slot < mGameObject->GetSlotCount(); ++slot) {
        GameObject* child = mGameObject->GetChildAt(slot);
        ClientGameObject* item = Of(child);
        if (item != nullptr && child->IsKindOf(ObjectClassId::InventoryObject)) {
            item->SetAlpha(itemAlpha, fadeA, fadeB, fadeC, immediate);
        }
    }
}

void ClientAvatar::StartSurfaceEffect(StringRef material, uint32_t colour, float a, float b,
                                      float c, int32_t spare) {
    // The test precedes the base call, so while this flag is set neither the body nor the pieces
    // receive the new effect.
    if (mFlags.Test(Flag::kVrEffectOn)) {
        return;
    }
    ClientGameObject::StartSurfaceEffect(material, colour, a, b, c, spare);
    engine3d::Engine3d* engine = Engine();
    if (engine == nullptr) {
        return;
    }
    std::vector<E3DHandle> meshes{mHeadMesh};
    for (const AttachedMesh& attached : mAttachedMeshes) {
        meshes.push_back(attached.sequence);
    }
    // The shield mesh takes part here, although SetAlpha leaves it out of its own list.
    meshes.push_back(mLooks.GetShieldMesh());
    for (E3DHandle mesh : meshes) {
        if (!mesh.IsNull()) {
            (void)engine->SurfaceEffectSecondPassChange(mesh, material, colour, a, b, c, true);
        }
    }
}
