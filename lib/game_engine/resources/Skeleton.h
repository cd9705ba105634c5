#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "core/math/Matrix.h"
#include "core/math/Quaternion.h"
#include "core/math/Vector3d.h"
#include "core/text/StringRef.h"

class ChunkedData;

namespace engine3d {

class AddendumFactory;
class Mesh;
class UberMesh;

struct SkeletonBone {
    StringRef name;
    int32_t parent = 0;
    int32_t flags = 0;
    Vector3d position;
    Quaternion rotation;
    float basis[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
};

// A skinned mesh bound to the skeleton.
struct SkeletonSkin {
    StringRef name;
    int32_t detail = 0;  // the decimal digits that end the name
    int32_t value = 0;
    Mesh* mesh = nullptr;
};

// What a skeleton reads besides its chunk: the owning mesh system's name and
// skin meshes, and the addenda that add bones.
struct SkeletonLinks {
    StringRef meshSystemName;
    const AddendumFactory* addenda = nullptr;
    // The mesh system's mesh of that name and kind 14, or null.
    std::function<Mesh*(StringRef)> findSkinMesh;
};

// A named bone list with rest poses, its skins and the detail level its name
// ends with.
class Skeleton {
public:
    // Bytes of one bone at the least: a one-character name, the parent, the
    // flags and the pose.
    static constexpr size_t kMinBoneBytes = 1 + 4 + 68;

    Skeleton() = default;

    // Reads one skeleton at the reader's position in the "skeletons" chunk,
    // shifting positions by the origin, then merges the addenda. A short
    // chunk leaves unread fields as they were; the skeleton is kept (true).
    // With a build, what was read is also written to the combined mesh.
    bool Load(ChunkedData& file, bool hasSkins, UberMesh* build, float originX, float originY,
              const SkeletonLinks& links);
    // The same items from an open combined-mesh entry: no origin shift, and
    // the stored basis kept.
    bool LoadFromUber(UberMesh& file, const SkeletonLinks& links);

    // The rest pose of the first bone of that name; false and the outputs
    // unchanged when there is none.
    bool FindBone(StringRef bone, Vector3d& position, Quaternion& rotation) const;
    // The bone's position under parent and its facing as angles (0, pitch,
    // heading); nothing for an index outside the bones.
    void GetBoneTransform(int index, const Matrix& parent, Vector3d& position,
                          int32_t angles[3]) const;
    Mesh* GetFirstSkinMesh() const { return skins.empty() ? nullptr : skins.front().mesh; }
    bool HasEffectBones() const;

    StringRef name;
    int32_t boneCount = 0;
    std::vector<SkeletonBone> bones;
    std::vector<SkeletonSkin> skins;
    int32_t detailLevel = 0;

private:
    void MergeAddenda(const SkeletonLinks& links);
};

}  // namespace engine3d
