#pragma once
#include <cstdint>
#include <vector>

#include "core/math/Quaternion.h"
#include "core/math/Vector3d.h"
#include "core/text/StringRef.h"
#include "game_engine/Engine3dForward.h"
#include "game_engine/EngineHandle.h"

namespace engine3d {

// Mesh systems and model instances built, drawn, posed and attached.
// One face of the engine object, which inherits it; it reaches the
// engine's services through the engine it is made with.
class Engine3dMeshes {
public:
    explicit Engine3dMeshes(Engine3d& engine) : engine_(engine) {}
    Engine3dMeshes(const Engine3dMeshes&) = delete;
    Engine3dMeshes& operator=(const Engine3dMeshes&) = delete;

    E3DHandle LoadMeshSystem(StringRef name, bool& loaded);                             // null
    E3DHandle CreateEmptyMeshSystem(StringRef name, bool withPortals);                  // null
    bool ReleaseMeshSystemByName(StringRef name);                                       // false
    bool ReleaseMeshSystem(E3DHandle system);                                           // false
    bool RenderMeshSystem(E3DHandle system, const Matrix* world, const Vector3d& eye);  // false
    bool GetMeshSystemBound(E3DHandle system, Vector3d& low, Vector3d& high);           // false
    bool PerformCallbacks(E3DHandle system, E3D_MeshCallback& callback);                // false
    bool CollectMeshSystem(E3DHandle system);                                           // false
    bool LocateMeshSystemPosition(E3DHandle system, StringRef marker, Vector3d& position,
                                  int32_t angles[3]);              // false
    bool MapFixup(E3DHandle system, float& x, float& y);           // false, 0, 0
    const uint8_t* GetUserData(E3DHandle system, uint32_t& size);  // null, 0
    bool AddQuickTri(E3DHandle system, E3DHandle material, int32_t format,
                     const void* const vertices[3]);  // false
    void RemoveMeshSectionsByMaterial(E3DHandle system, E3DHandle material);
    // The name form: the material is located first.
    void RemoveMeshSectionsByMaterial(E3DHandle system, StringRef material);
    int32_t FindMeshSystemBoneIndex(StringRef system, StringRef bone);  // -1
    void AddKnownMeshName(StringRef name);

    E3DHandle CreateMeshSequence(StringRef name);                                  // null
    bool ReleaseMeshSequence(E3DHandle sequence);                                  // false
    bool RenderMeshSequence(E3DHandle sequence, float dt, const Vector3d& eye);    // false
    bool AttachSequence(E3DHandle child, E3DHandle parent, StringRef parentBone);  // false
    bool AttachSequence(E3DHandle child, E3DHandle parent, StringRef parentBone,
                        StringRef childBone);                 // false
    bool DetachSequence(E3DHandle sequence);                  // false
    bool RenderSkeleton(E3DHandle sequence, StringRef bone);  // false
    bool IsInViewFrustum(const Vector3d& point, const Vector3d& second) const;
    void SetSequenceLevelFloor(int32_t floor, bool drawFlag);
    int32_t GetBoneIndex(E3DHandle sequence, StringRef bone);          // 0
    bool HasBone(E3DHandle sequence, StringRef bone);                  // false
    bool GetBonePos(E3DHandle sequence, int32_t bone, Vector3d& out);  // false
    // The point `offset` of the bone's own frame (turned with the bone, from
    // its position), in world coordinates.
    bool GetBoneOffsetPos(E3DHandle sequence, int32_t bone, const Vector3d& offset,
                          Vector3d& out);                               // false
    bool GetBoneRot(E3DHandle sequence, int32_t bone, int32_t out[3]);  // false
    // The bone's rotation relative to its parent, in the angles SetRot takes
    // (each within half a turn either way).
    bool GetBoneLocalRot(E3DHandle sequence, int32_t bone, int32_t out[3]);       // false
    bool GetBoneQuat(E3DHandle sequence, int32_t bone, Quaternion& out);          // false
    int32_t GetParentOfBone(E3DHandle sequence, int32_t bone);                    // -1
    bool GetSkeletonBonePos(E3DHandle sequence, int32_t bone, Vector3d& out);     // false
    bool GetSkeletonBoneQuat(E3DHandle sequence, int32_t bone, Quaternion& out);  // false
    int32_t GetSkeletonBoneCount(E3DHandle sequence);                             // -1
    bool SetPos(E3DHandle sequence, int32_t bone, const Vector3d& position);      // false
    bool SetPos(E3DHandle sequence, const Vector3d& position);  // attached form; false
    bool SetRot(E3DHandle sequence, int32_t bone, const int32_t angles[3], int32_t mode);  // false
    void SetQuat(E3DHandle sequence, int32_t bone, const Quaternion& q, int32_t mode);
    bool SetPosRot(E3DHandle sequence, int32_t bone, const Vector3d& position,
                   const int32_t angles[3]);                                         // false
    bool SetBoneScale(E3DHandle sequence, int32_t bone, float x, float y, float z);  // false
    bool SetPosRotOffset(E3DHandle sequence, int32_t bone, const Vector3d& position,
                         const int32_t angles[3], const Vector3d& offset);  // false
    bool ResetRootNodeTransform(E3DHandle sequence);                        // false
    void SuppressAnimRot(E3DHandle sequence, int32_t bone);
    // The quaternion of a rotation matrix's upper 3x3.
    static Quaternion MatrixToQuaternion(const Matrix& m);

private:
    Engine3d& engine_;
};

}  // namespace engine3d
