/*
 * Swaps a section's material name through an addendum's pairs and finds addenda by mesh-system
 * name.
 */
#include "game_engine/Addendum.h"

#include "game_engine/MeshSection.h"

namespace engine3d {

bool AddendumMaterial::Apply(const MeshSection& section, StringRef& out) const {
    if (section.materialName != first) {
        return false;
    }
    out = second;
    return true;
}

bool Addendum::SwapSectionMaterial(const MeshSection& section, StringRef& out) const {
    // The section's own name goes in first because Apply leaves out untouched on a mismatch, so a
    // false return still delivers the unswapped name.
    out = section.materialName;
    for (const AddendumMaterial& entry : materials) {
        if (entry.Apply(section, out)) {
            return true;
        }
    }
    return false;
}

Addendum* AddendumFactory::FindAddendum(StringRef name) const {
    const auto it = addenda_.find(name);
    return it != addenda_.end() ? it->second.get() : nullptr;
}

}  // namespace engine3d
