/*
 * Answers which surfaces a decal entry or a whole package takes, and feeds a package's materials
 * to the prefetch queue once.
 */
#include "game_engine/decals/DecalPackage.h"

#include <algorithm>

#include "game_engine/Engine3dGlobals.h"
#include "game_engine/Engine3dLog.h"
#include "game_engine/PrefetchQueue.h"
#include "game_engine/render/RenderGlobals.h"

namespace engine3d {

DecalMaterial::DecalMaterial() {
    (void)frameRate.Parse("30");
    (void)size.Parse("1");
    (void)width.Parse("1");
    (void)height.Parse("1");
}

// With kIncludeList set and an empty list no surface is accepted; without the flag the list is
// ignored, whatever it holds.
bool DecalMaterial::AcceptsSurface(int32_t surfaceType) const {
    return !Has(decalflag::kIncludeList) || std::find(includedTypes.begin(), includedTypes.end(),
                                                      surfaceType) != includedTypes.end();
}

void DecalMaterial::PrefetchMaterials(PrefetchQueue& queue) const {
    for (Material* material : materials) {
        if (material != nullptr) {
            queue.AddMaterial(material);
        }
    }
}

void DecalPackage::Prefetch(const Engine3dGlobals* options, PrefetchQueue* queue) {
    if (options == nullptr || !options->IsFlagSet(e3dflag::kNewPrefetch) || !prefetchPending) {
        return;
    }
    // Cleared before the queue is looked at, so a call with a null queue also uses up the
    // package's one prefetch.
    prefetchPending = false;
    Engine3dLog("DecalPackage::Prefetch: Prefetching DecalPackage(%s) on frame %d\n", name.c_str(),
                int(gRenderFrameCount));
    if (queue == nullptr) {
        return;
    }
    for (const auto& entry : entries) {
        entry->PrefetchMaterials(*queue);
    }
    // The counts are the whole queue's, so anything left in it from before is flushed along with
    // this package's materials.
    if (queue->GetMaterialCount() > 0 || queue->GetSectionCount() > 0) {
        queue->Flush();
    }
}

bool DecalPackage::Excludes(int32_t surfaceType) const {
    return std::find(excludedTypes.begin(), excludedTypes.end(), surfaceType) !=
           excludedTypes.end();
}

}  // namespace engine3d
