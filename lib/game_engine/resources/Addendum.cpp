/*
 * Picks the material name a mesh section loads with, trying an addendum's material pairs in list
 * order.
 */
#include "game_engine/resources/Addendum.h"

#include "game_engine/mesh/MeshSection.h"

namespace engine3d {

bool AddendumMaterial::Apply(const MeshSection& section, StringRef& out) const {
    if (section.materialName != first) {
        return false;
    }
    out = second;
    return true;
}

bool Addendum::SwapSectionMaterial(const MeshSection& section, StringRef& out) const {
    // Set first, so out holds the section's own name when no pair matches.
    out = section.materialName;
    for (const AddendumMaterial& entry : materials) {
        if (entry.Apply(section, out)) {
            return true;
        }
    }
    return false;
}

}  // namespace engine3d
