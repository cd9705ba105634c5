/*
 * Collects materials and mesh sections in two fixed arrays and works them off separately. Flush
 * primes the whole material list, while ServicePending takes only a few sections per call.
 * Materials are refused until a priming object has been set.
 */
#include "game_engine/PrefetchQueue.h"

#include "game_engine/mesh/MeshSection.h"
#include "game_engine/textures/TextureFactory.h"

namespace engine3d {

void PrefetchQueue::AddMaterial(Material* material) {
    if (material == nullptr || materials_ == nullptr || materials_->IsQueued(material) ||
        materialCount_ >= kCapacity) {
        return;
    }
    materials_->MarkQueued(material);
    (*queued_)[materialCount_++] = material;
}

bool PrefetchQueue::AddSection(MeshSection* section) {
    if (sectionCount_ >= kCapacity) {
        return false;
    }
    (*sections_)[sectionCount_++] = section;
    return true;
}

void PrefetchQueue::Flush() {
    // Priming may queue again (a variant's material); only those listed now
    // are primed in this pass.
    const uint32_t count = materialCount_;
    // Reset before the loop, so that what priming adds counts towards the next Flush; a reset
    // afterwards would drop it.
    materialCount_ = 0;
    for (uint32_t i = 0; i < count; ++i) {
        if (materials_ != nullptr) {
            materials_->PrimeTextures((*queued_)[i]);
        }
    }
    if (textures_ != nullptr) {
        textures_->FlushLowResBatch();
    }
}

void PrefetchQueue::ServicePending() {
    for (uint32_t n = 0; n < kSectionsPerService && sectionCount_ > 0; ++n) {
        // The newest section goes first, and a null entry still uses up one of the ten turns.
        MeshSection* section = (*sections_)[--sectionCount_];
        if (section == nullptr) {
            continue;
        }
        if (geometry_ != nullptr) {
            geometry_->PrimeGeometry(section);
        } else {
            section->PrimeGeometry();
        }
    }
}

}  // namespace engine3d
