#pragma once
#include <array>
#include <cstdint>

#include "core/math/Matrix.h"
#include "core/math/Vector3d.h"
#include "game_engine/render/VertexKinds.h"

namespace engine3d {

class Material;
class MeshSection;
class RenderCore;
struct CustomMaterial;

// The bone palette a mesh instance was posed with.
struct SkinPose {
    const Matrix* palette = nullptr;
    int32_t boneCount = 0;
};

// One skinned instance waiting for a draw.
struct DynamicMeshInstance {
    bool fullSkinning = false;
    const Matrix* palette = nullptr;
    MeshSection* mesh = nullptr;
    int32_t vertexCount = 0;
    CustomMaterial* override = nullptr;
    const SkinPose* pose = nullptr;
};

// An instance deferred to the frame's queue.
struct DynamicMeshItem {
    const Matrix* palette = nullptr;
    MeshSection* mesh = nullptr;
    bool fullSkinning = false;
    CustomMaterial* override = nullptr;
    const SkinPose* pose = nullptr;
};

// The frame's budget of fully skinned vertices: about 2,048 a frame get both
// bones, later instances bone 0 only.
struct SkinningBudget {
    static constexpr int32_t kVertices = 2048;
    bool on = true;
    int32_t vertices = 0;
};
extern SkinningBudget gSkinningBudget;
void ResetSkinningBudget();

class DynamicMeshQueue;

// The small skinned meshes of one material: skinned on the processor into the
// render core's dynamic buffers and drawn many instances per call.
class DynamicMeshUnlitVertex {
public:
    static constexpr int32_t kInstances = 32;
    static constexpr int32_t kPending = 256;
    static constexpr int32_t kDrawVertices = 4096;
    static constexpr int32_t kDrawIndices = 12288;

    DynamicMeshUnlitVertex(uint32_t materialKey, Material* material);

    // Draws the collected instances and empties the list.
    void Flush(RenderCore& core);
    // Writes one instance's vertices (skinned, relative to the origin) and
    // indices (moved by the vertex base); false when the pose does not hold
    // the instance's palette, which appends nothing.
    bool AppendInstance(const DynamicMeshInstance& instance, UnlitVertex* vertices,
                        uint16_t*& indices, int32_t& vertexBase, const Vector3d& origin);
    // Turns the deferred items into instances and draws them.
    void SubmitPending(RenderCore& core);
    // Adds an instance now: drawn when the list reaches 32, and alone when it
    // has an override.
    void AddInstance(RenderCore& core, const DynamicMeshItem& item);
    // Defers an instance to the frame's queue (at most 256 a frame).
    void Defer(DynamicMeshQueue& queue, const DynamicMeshItem& item);
    // Forgets the deferred items undrawn (the layer is switched off).
    void DropPending() { pendingCount_ = 0; }

    uint32_t GetMaterialKey() const { return materialKey_; }
    int32_t GetInstanceCount() const { return instanceCount_; }
    int32_t GetPendingCount() const { return pendingCount_; }

    int32_t frameStamp = -1;
    int32_t queuedMark = -1;

private:
    void Take(RenderCore& core, const DynamicMeshItem& item);
    // Draws instances [first, last) from the current dynamic buffers.
    void DrawGroup(RenderCore& core, int32_t first, int32_t last);

    uint32_t materialKey_;
    Material* material_;
    int32_t instanceCount_ = 0;
    std::array<DynamicMeshInstance, kInstances> instances_{};
    int32_t pendingCount_ = 0;
    std::array<DynamicMeshItem, kPending> pending_{};
    Matrix world_;
};

// The batches deferred this frame, drawn together at the mesh render's late
// stage under a blending render state.
class DynamicMeshQueue {
public:
    static constexpr int32_t kBatches = 256;

    // Queues a batch once a frame; batches beyond 256 are not queued.
    void Push(DynamicMeshUnlitVertex* batch);
    // Submits every queued batch (drawing it unless draw is off) and starts
    // the next frame.
    void FlushAll(RenderCore& core, bool draw = true);

    int32_t GetFrameId() const { return frameId_; }
    int32_t GetCount() const { return count_; }

private:
    int32_t frameId_ = 1;
    int32_t count_ = 0;
    std::array<DynamicMeshUnlitVertex*, kBatches> batches_{};
};

}  // namespace engine3d
