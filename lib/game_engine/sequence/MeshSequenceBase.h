#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/math/Matrix.h"
#include "core/math/Quaternion.h"
#include "core/math/Vector3d.h"
#include "core/text/StringRef.h"

namespace engine3d {

class LODCurve;
class LODCurveFactory;
class Mesh;
class MeshSystem;
class Skeleton;

// A bone's rest transform, and the form animation samples reach a pose in.
struct MeshTransform {
    int32_t value = 0;
    Vector3d position;
    Quaternion rotation;
    float stretch[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
};

// One level of detail's skeleton, with each bone's slot in the per-bone
// arrays of a sequence (the level-0 bone of the same name).
struct MeshSkeleton {
    StringRef name;
    int32_t level = 0;
    int32_t boneCount = 0;
    std::vector<int32_t> parents;
    std::vector<StringRef> boneNames;
    std::vector<MeshTransform> rest;
    std::vector<Matrix> inverseBind;
    std::vector<int32_t> slots;
    // Level-0 bone -> this skeleton's bone, -1 where it has none.
    std::vector<int32_t> fromLevel0;

    // Level 0 for "Bip01" (any case), else the number the last two characters
    // begin with (0 when they begin with no digit).
    static int32_t LevelOfName(const char* name);
    int32_t FindBone(StringRef name) const;
};

// A mesh drawn at one level: skinned (bone slot -1, all matrices) or rigid
// (its bone's matrix).
struct MeshSequenceEntry {
    int32_t slot = -1;
    int32_t bone = -1;
    Mesh* mesh = nullptr;
};

struct MeshSequenceLOD {
    MeshSkeleton* skeleton = nullptr;
    std::vector<MeshSequenceEntry> entries;
};

// What every sequence of one model shares: the mesh system, its skeletons
// by level, the levels' meshes and bone masks, and the level curve.
class MeshSequenceBase {
public:
    static constexpr int kLevels = 10;

    // Null when the mesh system is missing.
    static std::unique_ptr<MeshSequenceBase> Build(StringRef name, MeshSystem* system,
                                                   LODCurveFactory* curves);

    StringRef name;
    MeshSystem* meshSystem = nullptr;
    int32_t levelCount = 0;
    int32_t boneCount = 0;
    std::array<std::unique_ptr<MeshSequenceLOD>, kLevels> lods;
    std::array<std::unique_ptr<MeshSkeleton>, kLevels> skeletons;
    std::array<Mesh*, kLevels> skinMeshes{};
    std::array<std::vector<uint8_t>, kLevels> boneMasks;
    std::array<int32_t, kLevels> markedBones{};
    bool skinned = false;
    bool skeletonDriven = false;
    LODCurve* curve = nullptr;

    MeshSkeleton* Level0() const { return skeletons[0].get(); }

private:
    void AddSkeleton(const Skeleton& source);
    void MapToLevel0();
    void MakeBoneMasks();
};

}  // namespace engine3d
