#pragma once
#include <cstdint>
#include <vector>

#include "core/math/Quaternion.h"
#include "core/text/StringRef.h"

namespace engine3d {

class MeshSection;

// An effect placed on a model: the skeleton gains a bone "ef_<effect>_<n>"
// for it.
struct AddendumEmbeddedEffect {
    StringRef effect;
    float x = 0, y = 0, z = 0;
    int32_t angles[3] = {0, 0, 0};  // 16,384 units a turn
};

// A bone hung under an existing bone of the skeleton.
struct AddendumBone {
    StringRef bone;
    StringRef parent;
    float x = 0, y = 0, z = 0;
    int32_t angles[3] = {0, 0, 0};
};

// A new rest pose for a bone of the skeleton.
struct AddendumBoneReprogram {
    StringRef bone;
    float x = 0, y = 0, z = 0;
    Quaternion rotation;
};

// A material pair of an addendum: sections of the first material load with
// the second.
struct AddendumMaterial {
    StringRef first;
    StringRef second;

    // The second name when the section's material is the first.
    bool Apply(const MeshSection& section, StringRef& out) const;
};

// What the addendum script adds to one mesh system without changing its file.
class Addendum {
public:
    explicit Addendum(StringRef meshSystem) : name(meshSystem) {}

    // Writes the section's material name, or the second name of the first
    // material pair whose first name it is (then true).
    bool SwapSectionMaterial(const MeshSection& section, StringRef& out) const;

    StringRef name;
    std::vector<AddendumEmbeddedEffect> embeddedEffects;
    std::vector<AddendumBone> bones;
    std::vector<AddendumBoneReprogram> boneReprograms;
    float outlineValue = 0;
    int32_t outlineCount = 0;
    int32_t outlineWritten = 0;
    std::vector<float> outlinePoints;  // outlineCount x 3 floats, or empty
    std::vector<AddendumMaterial> materials;
};

}  // namespace engine3d
