/*
 * Fills a skeleton either from a chunk or from a combined-mesh entry, then extends it with
 * addenda. Load can write what it reads to an UberMesh, and LoadFromUber reads the items back in
 * that same order, so the two must change together. Both work out detailLevel before MergeAddenda,
 * which builds suffixed bone names from it. Lookups stop at boneCount rather than at bones.size(),
 * since the merge may leave unused slots at the end.
 */
#include "game_engine/resources/Skeleton.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>

#include "core/FileLocal.h"
#include "core/diagnostics/Log.h"
#include "core/files/ChunkedData.h"
#include "core/math/Rotation.h"
#include "game_engine/mesh/UberMesh.h"
#include "game_engine/resources/AddendumFactory.h"

namespace engine3d {

namespace {
namespace FILE_LOCAL {

constexpr size_t kMinSkinBytes = 1 + 4;

// Gives back current when the read fails, so a short chunk keeps the name already held. The cast
// to unsigned char is needed because std::tolower is undefined for negative char values.
StringRef ReadLowerName(ChunkedData& file, StringRef current) {
    std::string text;
    if (!file.ReadString(text)) {
        return current;
    }
    for (char& c : text) {
        c = char(std::tolower(static_cast<unsigned char>(c)));
    }
    return InternName(text.c_str());
}

// The value of the decimal digits that end the name; the first character
// never counts, and names of two characters or fewer give 0.
int32_t TrailingNumber(const char* text) {
    const size_t length = std::strlen(text);
    if (length <= 2) {
        return 0;
    }
    size_t start = length;
    // Stopping at index 1 keeps the first character out: "arm12" gives 12, while "123" gives 23.
    while (start > 1 && std::isdigit(static_cast<unsigned char>(text[start - 1]))) {
        --start;
    }
    uint32_t value = 0;
    for (size_t i = start; i < length; ++i) {
        value = value * 10 + uint32_t(text[i] - '0');
    }
    return int32_t(value);
}

// The last two characters when both are digits.
int32_t DetailOf(const char* text) {
    const size_t length = std::strlen(text);
    if (length < 2 || !std::isdigit(static_cast<unsigned char>(text[length - 2])) ||
        !std::isdigit(static_cast<unsigned char>(text[length - 1]))) {
        return 0;
    }
    return (text[length - 2] - '0') * 10 + (text[length - 1] - '0');
}

StringRef Suffixed(StringRef name, int32_t detail) {
    if (detail == 0) {
        return name;
    }
    char text[300];
    std::snprintf(text, sizeof text, "%s%02d", name.c_str(), detail);
    return InternName(text);
}

}  // namespace FILE_LOCAL
}  // namespace

bool Skeleton::Load(ChunkedData& file, bool hasSkins, UberMesh* build, float originX, float originY,
                    const SkeletonLinks& links) {
    bones.clear();
    boneCount = 0;
    name = FILE_LOCAL::ReadLowerName(file, name);
    if (build != nullptr) {
        build->WriteString(name.c_str());
    }
    uint32_t count = 0;
    file.ReadBytes(&count, 4);
    // No more bones than the chunk's remaining bytes can hold.
    const size_t fit = file.Reader().GetBytesLeft() / kMinBoneBytes;
    // At 73 bytes a bone, 730 bytes left admit 10 bones, so a count of 12 is cut to 10 before it
    // sizes the vector.
    if (count > fit) {
        klog::Warning("Skeleton", "Load", "%s: %u bones do not fit the \"skeletons\" chunk",
                      name.c_str(), count);
        count = uint32_t(fit);
    }
    if (build != nullptr) {
        build->WriteU32(count);
    }
    bones.resize(count);
    boneCount = int32_t(count);
    for (SkeletonBone& bone : bones) {
        bone.name = FILE_LOCAL::ReadLowerName(file, bone.name);
        file.ReadBytes(&bone.parent, 4);
        file.ReadBytes(&bone.flags, 4);
        float pose[7] = {bone.position.x, bone.position.y, bone.position.z, bone.rotation.x,
                         bone.rotation.y, bone.rotation.z, bone.rotation.w};
        // The origin moves x and y but not z, and only when a pose was read; a failed read must
        // not shift the default position.
        if (file.ReadBytes(pose, sizeof pose)) {
            bone.position = {pose[0] - originX, pose[1] - originY, pose[2]};
            bone.rotation = {pose[3], pose[4], pose[5], pose[6]};
        }
        float basis[9] = {bone.basis[0][0], bone.basis[0][1], bone.basis[0][2],
                          bone.basis[1][0], bone.basis[1][1], bone.basis[1][2],
                          bone.basis[2][0], bone.basis[2][1], bone.basis[2][2]};
        file.ReadBytes(basis, sizeof basis);
        if (build != nullptr) {
            build->WriteString(bone.name.c_str());
            build->WriteU32(uint32_t(bone.parent));
            // The shifted position goes out, which is why LoadFromUber applies no origin. Flags,
            // pose and basis make 4 + 28 + 36 = 68 bytes, the block read there in one piece.
            const float stored[7] = {bone.position.x, bone.position.y, bone.position.z,
                                     bone.rotation.x, bone.rotation.y, bone.rotation.z,
                                     bone.rotation.w};
            build->WriteBytes(&bone.flags, 4);
            build->WriteBytes(stored, sizeof stored);
            build->WriteBytes(basis, sizeof basis);
        }
        // Directly loaded bones take the identity basis whatever was stored.
        for (int r = 0; r < 3; ++r) {
            for (int c = 0; c < 3; ++c) {
                bone.basis[r][c] = r == c ? 1.0f : 0.0f;
            }
        }
    }
    if (build != nullptr) {
        build->WriteU32(hasSkins ? 1 : 0);
    }
    if (hasSkins) {
        uint32_t skinCount = 0;
        file.ReadBytes(&skinCount, 4);
        if (build != nullptr) {
            build->WriteU32(skinCount);
        }
        const size_t skinFit = file.Reader().GetBytesLeft() / FILE_LOCAL::kMinSkinBytes;
        if (skinCount > skinFit) {
            klog::Warning("Skeleton", "Load", "%s: %u skins do not fit the \"skeletons\" chunk",
                          name.c_str(), skinCount);
            skinCount = uint32_t(skinFit);
        }
        for (uint32_t i = 0; i < skinCount; ++i) {
            SkeletonSkin skin;
            skin.name = FILE_LOCAL::ReadLowerName(file, skin.name);
            skin.mesh = links.findSkinMesh ? links.findSkinMesh(skin.name) : nullptr;
            file.ReadBytes(&skin.value, 4);
            if (build != nullptr) {
                build->WriteString(skin.name.c_str());
                build->WriteU32(uint32_t(skin.value));
            }
            skin.detail = FILE_LOCAL::TrailingNumber(skin.name.c_str());
            skins.push_back(skin);
        }
    }
    // MergeAddenda suffixes names with detailLevel, so this has to come first. The merge runs
    // after the build is written, so the entry holds no addendum bones and LoadFromUber can add
    // them without doubling.
    detailLevel = FILE_LOCAL::DetailOf(name.c_str());
    MergeAddenda(links);
    return true;
}

bool Skeleton::LoadFromUber(UberMesh& file, const SkeletonLinks& links) {
    bones.clear();
    boneCount = 0;
    std::string text;
    if (file.ReadString(text)) {
        name = InternName(text.c_str());
    }
    uint32_t count = 0;
    file.ReadU32(count);
    // Grown bone by bone: a count from the entry never sizes an allocation,
    // and a used-up entry ends the list.
    for (uint32_t i = 0; i < count && !file.IsEntryExhausted(); ++i) {
        SkeletonBone bone;
        if (file.ReadString(text)) {
            bone.name = InternName(text.c_str());
        }
        file.ReadU32(reinterpret_cast<uint32_t&>(bone.parent));
        uint8_t stored[68];
        if (file.ReadBytes(stored, sizeof stored)) {
            float f[16];
            std::memcpy(&bone.flags, stored, 4);
            // Sixteen floats follow the flags: f[0] to f[6] are the pose, f[7] to f[15] the basis
            // row by row. For k = 5, f[12] lands in basis[1][2].
            std::memcpy(f, stored + 4, 64);
            bone.position = {f[0], f[1], f[2]};
            bone.rotation = {f[3], f[4], f[5], f[6]};
            for (int k = 0; k < 9; ++k) {
                bone.basis[k / 3][k % 3] = f[7 + k];
            }
        }
        bones.push_back(bone);
    }
    boneCount = int32_t(bones.size());
    uint32_t hasSkins = 0;
    file.ReadU32(hasSkins);
    if (hasSkins != 0) {
        uint32_t skinCount = 0;
        file.ReadU32(skinCount);
        for (uint32_t i = 0; i < skinCount && !file.IsEntryExhausted(); ++i) {
            SkeletonSkin skin;
            if (file.ReadString(text)) {
                skin.name = InternName(text.c_str());
            }
            skin.mesh = links.findSkinMesh ? links.findSkinMesh(skin.name) : nullptr;
            file.ReadU32(reinterpret_cast<uint32_t&>(skin.value));
            skin.detail = FILE_LOCAL::TrailingNumber(skin.name.c_str());
            skins.push_back(skin);
        }
    }
    detailLevel = FILE_LOCAL::DetailOf(name.c_str());
    MergeAddenda(links);
    return true;
}

// Adds bones from two addenda: the one under the skeleton's name supplies effect bones, the one
// under the mesh system's name supplies extra bones and new poses for existing ones. Either may be
// absent.
void Skeleton::MergeAddenda(const SkeletonLinks& links) {
    if (links.addenda == nullptr) {
        return;
    }
    const Addendum* effects = links.addenda->FindAddendum(name);
    const Addendum* extra = links.addenda->FindAddendum(links.meshSystemName);
    const size_t effectCount = effects != nullptr ? effects->embeddedEffects.size() : 0;
    const size_t boneAdds = extra != nullptr ? extra->bones.size() : 0;
    // The slots are made up front because the loops below write through bones[boneCount++]. With
    // 30 bones, 2 effects and 3 extra bones the vector grows to 35; if one extra bone finds no
    // parent, boneCount ends at 34.
    if (effectCount + boneAdds > 0) {
        // Reserved slots of skipped bones stay default bones past the count.
        bones.resize(size_t(boneCount) + effectCount + boneAdds);
    }
    if (effects != nullptr) {
        // The running number keeps names distinct when an effect repeats: two "spark" entries
        // become "ef_spark_500" and "ef_spark_501". HasEffectBones looks for the same prefix.
        int32_t n = 500;
        for (const AddendumEmbeddedEffect& e : effects->embeddedEffects) {
            char text[300];
            std::snprintf(text, sizeof text, "ef_%s_%d", e.effect.c_str(), n++);
            SkeletonBone& bone = bones[size_t(boneCount++)];
            bone.name = InternName(text);
            bone.parent = 0;
            bone.flags = 0;
            bone.position = {e.x, e.y, e.z};
            EulerToQuaternion(e.angles, bone.rotation);
        }
    }
    if (extra == nullptr) {
        return;
    }
    for (const AddendumBone& b : extra->bones) {
        // An addendum names bones without the level suffix: at detail 2 the parent "hand" is
        // sought as "hand02".
        const StringRef parent = FILE_LOCAL::Suffixed(b.parent, detailLevel);
        int32_t found = -1;
        // The search covers the bones appended so far, so an extra bone can hang on an earlier
        // one. The parent's index stays below the child's, as MeshSequenceBase::AddSkeleton
        // requires of a parent.
        for (int32_t i = 0; i < boneCount; ++i) {
            if (bones[size_t(i)].name == parent) {
                found = i;
                break;
            }
        }
        // boneCount has not moved yet, so the next bone takes this slot.
        if (found < 0) {
            continue;
        }
        SkeletonBone& bone = bones[size_t(boneCount++)];
        bone.name = FILE_LOCAL::Suffixed(b.bone, detailLevel);
        bone.parent = found;
        bone.flags = 0;
        bone.position = {b.x, b.y, b.z};
        EulerToQuaternion(b.angles, bone.rotation);
    }
    // Runs last so that it can also repose bones added above. The name is compared without adding
    // a suffix, and the first match ends the search.
    for (const AddendumBoneReprogram& r : extra->boneReprograms) {
        for (int32_t i = 0; i < boneCount; ++i) {
            SkeletonBone& bone = bones[size_t(i)];
            if (bone.name == r.bone) {
                bone.position = {r.x, r.y, r.z};
                bone.rotation = r.rotation;
                break;
            }
        }
    }
}

bool Skeleton::FindBone(StringRef bone, Vector3d& position, Quaternion& rotation) const {
    for (int32_t i = 0; i < boneCount; ++i) {
        if (bones[size_t(i)].name == bone) {
            position = bones[size_t(i)].position;
            rotation = bones[size_t(i)].rotation;
            return true;
        }
    }
    return false;
}

// Applies the bone's own local pose first and parent second. The bone's parent chain is not
// walked, so parent has to carry it already.
void Skeleton::GetBoneTransform(int index, const Matrix& parent, Vector3d& position,
                                int32_t angles[3]) const {
    if (index < 0 || index >= boneCount) {
        return;
    }
    const SkeletonBone& bone = bones[size_t(index)];
    Matrix local;
    bone.rotation.ToMatrix(local);
    local.SetTranslation(bone.position);
    const Matrix world = Matrix::Multiply(local, parent);
    position = world.GetTranslation();
    // A point one unit along the bone's x axis, minus the bone's position, gives its facing. An
    // unrotated bone at (5, 0, 0) under an identity parent gives (6, 0, 0) and so the direction
    // (1, 0, 0).
    const Vector3d ahead = world.TransformPoint(Vector3d(1, 0, 0));
    DirectionToAngles(ahead.x - position.x, ahead.y - position.y, ahead.z - position.z, angles);
}

// True for an effect bone from MergeAddenda and also for a bone loaded under such a name.
bool Skeleton::HasEffectBones() const {
    for (int32_t i = 0; i < boneCount; ++i) {
        if (std::strncmp(bones[size_t(i)].name.c_str(), "ef_", 3) == 0) {
            return true;
        }
    }
    return false;
}

}  // namespace engine3d
