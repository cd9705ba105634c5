/*
 * Turns the skeletons of a mesh system into per-level tables for animation: rest poses, inverse
 * bind matrices, attached meshes, bone maps and masks. Build runs three passes whose order
 * matters. AddSkeleton fills the levels in whatever order the system holds them, MapToLevel0 then
 * relates their bones to level 0, and MakeBoneMasks marks level 0 bones for the levels that have a
 * skin mesh.
 */
#include "game_engine/sequence/MeshSequenceBase.h"

#include <strings.h>
#include <cctype>
#include <cstring>

#include "core/FileLocal.h"
#include "game_engine/mesh/Mesh.h"
#include "game_engine/mesh/MeshSystem.h"
#include "game_engine/resources/LODCurveFactory.h"
#include "game_engine/resources/Skeleton.h"

namespace engine3d {

namespace {
namespace FILE_LOCAL {

Matrix RestMatrix(const MeshTransform& t) {
    Matrix m;
    t.rotation.ToMatrix(m);
    m.SetTranslation(t.position);
    return m;
}

}  // namespace FILE_LOCAL
}  // namespace

int32_t MeshSkeleton::LevelOfName(const char* name) {
    if (strcasecmp(name, "Bip01") == 0) {
        return 0;
    }
    // The leading digits of the last two characters, as a number (0 without).
    const size_t n = std::strlen(name);
    // Shorter names are read from their start. "Bip02" gives 2 and "arm1x" gives 1, but "hand_3"
    // gives 0 because the scan starts at the underscore.
    const char* tail = name + (n >= 2 ? n - 2 : 0);
    int32_t level = 0;
    for (; *tail != 0 && std::isdigit(static_cast<unsigned char>(*tail)); ++tail) {
        level = level * 10 + (*tail - '0');
    }
    return level;
}

int32_t MeshSkeleton::FindBone(StringRef bone) const {
    for (size_t i = 0; i < boneNames.size(); ++i) {
        if (boneNames[i] == bone) {
            return int32_t(i);
        }
    }
    return -1;
}

std::unique_ptr<MeshSequenceBase> MeshSequenceBase::Build(StringRef name, MeshSystem* system,
                                                          LODCurveFactory* curves) {
    auto base = std::make_unique<MeshSequenceBase>();
    base->name = name;
    if (curves != nullptr) {
        base->curve = curves->LocateCurve(name, false);
    }
    if (system == nullptr) {
        return nullptr;
    }
    base->meshSystem = system;
    system->flags |= msf::MSF_SEQUENCE_BASE;
    if ((system->flags & msf::MSF_SKELETONS) != 0) {
        base->skeletonDriven = true;
        for (const auto& [skeletonName, skeleton] : system->skeletons) {
            if (skeleton != nullptr) {
                base->AddSkeleton(*skeleton);
            }
        }
        base->MapToLevel0();
        base->MakeBoneMasks();
    }
    return base;
}

void MeshSequenceBase::AddSkeleton(const Skeleton& source) {
    const int32_t level = MeshSkeleton::LevelOfName(source.name.c_str());
    // Discarded skeletons count towards the level count too.
    if (level >= 0 && level + 1 > levelCount) {
        levelCount = level + 1;
    }
    // The first skeleton of a level wins; later ones are ignored.
    if (level < 0 || level >= kLevels || skeletons[size_t(level)] != nullptr) {
        return;
    }
    auto skeleton = std::make_unique<MeshSkeleton>();
    skeleton->name = source.name;
    skeleton->level = level;
    skeleton->boneCount = int32_t(source.bones.size());
    std::vector<Matrix> model(source.bones.size());
    for (size_t i = 0; i < source.bones.size(); ++i) {
        const SkeletonBone& b = source.bones[i];
        // A parent that is not an earlier bone makes this one a root.
        const int32_t parent = b.parent >= 0 && size_t(b.parent) < i ? b.parent : -1;
        // Parents come before their children in the list, so model[parent] is ready below and a
        // walk up the parents ends at -1. Bone 0 with parent 0 fails the test 0 < 0 and becomes a
        // root.
        skeleton->parents.push_back(parent);
        skeleton->boneNames.push_back(b.name);
        MeshTransform rest;
        rest.position = b.position;
        rest.rotation = b.rotation;
        skeleton->rest.push_back(rest);
        const Matrix local = FILE_LOCAL::RestMatrix(rest);
        // The product applies the bone's pose first, then its parent's, and so leads from bone to
        // model space at rest. Its inverse takes a model-space point back to the bone.
        model[i] = parent < 0 ? local : local * model[size_t(parent)];
        skeleton->inverseBind.push_back(Matrix::InverseRigid(model[i]));
        skeleton->slots.push_back(int32_t(i));
    }
    if (lods[size_t(level)] == nullptr) {
        lods[size_t(level)] = std::make_unique<MeshSequenceLOD>();
    }
    // A borrowed pointer: skeletons owns the object, and the move at the end of this function
    // leaves its address unchanged.
    lods[size_t(level)]->skeleton = skeleton.get();
    for (const SkeletonSkin& skin : source.skins) {
        if (skin.mesh == nullptr) {
            continue;
        }
        if (skin.value < 0) {
            // A mesh bound to no bone draws with every matrix at its own level.
            const int32_t own = skin.detail;
            // The level comes from the mesh name, not from this skeleton: "body02" listed by the
            // level 0 skeleton fills skinMeshes[2]. A second such mesh for that level becomes an
            // entry without a bone.
            if (own < 0 || own >= kLevels) {
                continue;
            }
            if (skinMeshes[size_t(own)] == nullptr) {
                skinMeshes[size_t(own)] = skin.mesh;
                skinned = true;
            } else {
                lods[size_t(level)]->entries.push_back({-1, -1, skin.mesh});
            }
        } else if (skin.value < skeleton->boneCount) {
            lods[size_t(level)]->entries.push_back({skin.value, skin.value, skin.mesh});
        }
    }
    if (level == 0) {
        boneCount = skeleton->boneCount;
    }
    skeletons[size_t(level)] = std::move(skeleton);
}

// Fills two opposite tables per skeleton: slots takes a bone to its level 0 index, fromLevel0
// takes a level 0 index back to a bone, or to -1 where there is none.
void MeshSequenceBase::MapToLevel0() {
    MeshSkeleton* zero = Level0();
    for (auto& skeleton : skeletons) {
        if (skeleton == nullptr) {
            continue;
        }
        if (skeleton->level == 0 || zero == nullptr) {
            skeleton->fromLevel0.assign(size_t(boneCount), -1);
            for (int32_t i = 0; i < skeleton->boneCount; ++i) {
                skeleton->slots[size_t(i)] = i;
                if (i < boneCount) {
                    skeleton->fromLevel0[size_t(i)] = i;
                }
            }
            continue;
        }
        skeleton->fromLevel0.assign(size_t(boneCount), -1);
        for (int32_t i = 0; i < skeleton->boneCount; ++i) {
            const char* boneName = skeleton->boneNames[size_t(i)].c_str();
            if (strcasecmp(boneName, "null") == 0) {
                skeleton->slots[size_t(i)] = -1;
                continue;
            }
            // Drops a two-character level suffix: "hand02" is compared on 4 characters and matches
            // "hand", but not "hands", whose length differs.
            size_t length = std::strlen(boneName);
            if (length >= 2 && std::isdigit(static_cast<unsigned char>(boneName[length - 2]))) {
                length -= 2;
            }
            // Without a match the bone keeps its own index. That may lie past level 0's bones,
            // such as 25 where there are 20, hence the range test before fromLevel0 is written.
            // The first bone to claim a slot keeps it.
            int32_t slot = i;
            for (int32_t j = 0; j < zero->boneCount; ++j) {
                const char* candidate = zero->boneNames[size_t(j)].c_str();
                if (std::strlen(candidate) == length &&
                    strncasecmp(candidate, boneName, length) == 0) {
                    slot = j;
                    break;
                }
            }
            skeleton->slots[size_t(i)] = slot;
            if (slot >= 0 && slot < boneCount && skeleton->fromLevel0[size_t(slot)] < 0) {
                skeleton->fromLevel0[size_t(slot)] = i;
            }
        }
    }
    for (auto& lod : lods) {
        if (lod == nullptr || lod->skeleton == nullptr) {
            continue;
        }
        // Until here slot held the bone's index in its own skeleton. Entries with bone -1 hang on
        // no bone and stay as they are.
        for (MeshSequenceEntry& e : lod->entries) {
            if (e.bone >= 0) {
                e.slot = lod->skeleton->slots[size_t(e.bone)];
            }
        }
    }
}

void MeshSequenceBase::MakeBoneMasks() {
    MeshSkeleton* zero = Level0();
    if (!skinned || zero == nullptr || zero->parents.empty()) {
        return;
    }
    for (int level = 0; level < kLevels; ++level) {
        if (skinMeshes[size_t(level)] == nullptr) {
            continue;
        }
        std::vector<uint8_t> mask(size_t(boneCount), 0);
        int32_t marked = 0;
        // Up to level 2, a bone outside the "bip01_" group is marked together with its ancestors,
        // even "bip01_" ones. Higher levels start from an empty mask.
        if (level <= 2) {
            for (int32_t i = 0; i < boneCount; ++i) {
                if (std::strncmp(zero->boneNames[size_t(i)].c_str(), "bip01_", 6) == 0) {
                    continue;
                }
                // Stops at a marked bone, whose ancestors are marked already, so no bone is
                // counted twice. With the chain 0, 1, 2 unmarked, i = 2 marks all three.
                for (int32_t b = i; b >= 0 && b < boneCount && mask[size_t(b)] == 0;
                     b = zero->parents[size_t(b)]) {
                    mask[size_t(b)] = 1;
                    ++marked;
                }
            }
        }
        // The bones the level's skin hangs on are animated at that level too.
        marked +=
            skinMeshes[size_t(level)]->MarkUsedBones(mask.data(), zero->parents.data(), boneCount);
        boneMasks[size_t(level)] = std::move(mask);
        markedBones[size_t(level)] = marked;
    }
}

}  // namespace engine3d
