/*
 * Collects skinned mesh instances that share a material, skins their vertices on the CPU into the
 * render core's dynamic buffers, and joins them into as few draws as the size limits allow.
 * AddInstance goes through Take, which calls Flush when the array is full or an override appears;
 * Flush cuts the instances into groups, and DrawGroup has AppendInstance write each one. Deferred
 * items wait in their batch until DynamicMeshQueue::FlushAll submits or drops them. The skinning
 * budget is global, so all batches draw on it together.
 */
#include "game_engine/mesh/DynamicMeshBatch.h"

#include <cstring>
#include <type_traits>
#include <variant>

#include "game_engine/mesh/MeshSection.h"
#include "game_engine/render/IndexBuffer.h"
#include "game_engine/render/RenderCore.h"
#include "game_engine/render/VertexBuffer.h"

namespace engine3d {

SkinningBudget gSkinningBudget;

void ResetSkinningBudget() {
    gSkinningBudget = SkinningBudget{};
}

namespace {

// Bone b's transform of p, relative to the origin.
Vector3d BoneTransform(const Matrix& m, const Vector3d& o, float x, float y, float z) {
    // The origin comes off the translation first, which keeps the sums small far from the world's
    // centre. With a bone at x 1000, the eye at 990 and a vertex 2 along an unrotated axis, the
    // result is 12.
    return {m.m[3][0] - o.x + x * m.m[0][0] + y * m.m[1][0] + z * m.m[2][0],
            m.m[3][1] - o.y + x * m.m[0][1] + y * m.m[1][1] + z * m.m[2][1],
            m.m[3][2] - o.z + x * m.m[0][2] + y * m.m[1][2] + z * m.m[2][2]};
}

template <typename V>
void SkinVertices(const V* in, int32_t count, const SkinPose& pose, bool full,
                  const Vector3d& origin, UnlitVertex* out) {
    const Matrix* palette = pose.palette;
    // A bone index beyond the pose's palette takes bone 0 rather than
    // reading past it.
    auto bone = [&](uint8_t index) -> const Matrix& {
        return palette[index < pose.boneCount ? index : 0];
    };
    for (int32_t i = 0; i < count; ++i) {
        const V& v = in[i];
        UnlitVertex& o = out[i];
        const Matrix& m0 = bone(v.bone0);
        const Vector3d p0 = BoneTransform(m0, origin, v.x, v.y, v.z);
        // Full skinning blends the positions of two bones but turns the normal by bone0 alone,
        // without normalizing it. With weight 0.75, p0.x = 4 and p1.x = 8, o.x is 3 + 2 = 5. The
        // cheap path moves the position by bone0 and copies the normal unturned.
        if (full) {
            const Vector3d p1 = BoneTransform(bone(v.bone1), origin, v.x, v.y, v.z);
            const float w = v.weight;
            o.x = w * p0.x + (1.0f - w) * p1.x;
            o.y = w * p0.y + (1.0f - w) * p1.y;
            o.z = w * p0.z + (1.0f - w) * p1.z;
            o.nx = v.nx * m0.m[0][0] + v.ny * m0.m[1][0] + v.nz * m0.m[2][0];
            o.ny = v.nx * m0.m[0][1] + v.ny * m0.m[1][1] + v.nz * m0.m[2][1];
            o.nz = v.nx * m0.m[0][2] + v.ny * m0.m[1][2] + v.nz * m0.m[2][2];
        } else {
            o.x = p0.x, o.y = p0.y, o.z = p0.z;
            o.nx = v.nx, o.ny = v.ny, o.nz = v.nz;
        }
        // Chosen at compile time, because the two vertex types name their texture coordinates
        // differently.
        if constexpr (std::is_same_v<V, FatDeformVertex>) {
            o.u = v.u0, o.v = v.v0;
        } else {
            o.u = v.u, o.v = v.v;
        }
    }
}

// The deform vertices of a section, or null (and the count they hold).
template <typename V>
const V* DeformVertices(MeshSection& section, int32_t& held) {
    // Null when the section's pool is of another vertex type. held then keeps the caller's 0, so
    // the caller's count test fails for any instance that has vertices.
    auto* pool = std::get_if<std::unique_ptr<VertexPool<V>>>(&section.vertexPool);
    if (pool == nullptr || *pool == nullptr) {
        return nullptr;
    }
    held = (*pool)->GetCount();
    return held > 0 ? (*pool)->GetVertices() : nullptr;
}

}  // namespace

DynamicMeshUnlitVertex::DynamicMeshUnlitVertex(uint32_t materialKey, Material* material)
    : materialKey_(materialKey), material_(material) {
    world_.SetIdentity();
}

bool DynamicMeshUnlitVertex::AppendInstance(const DynamicMeshInstance& instance,
                                            UnlitVertex* vertices, uint16_t*& indices,
                                            int32_t& vertexBase, const Vector3d& origin) {
    // The pose must describe the very palette the instance was queued with. Refusing comes before
    // any write, so a refused instance takes no room in the buffers.
    if (instance.pose == nullptr || instance.pose->palette != instance.palette ||
        instance.palette == nullptr || instance.mesh == nullptr) {
        return false;
    }
    MeshSection& mesh = *instance.mesh;
    const auto base = uint16_t(vertexBase);
    for (int32_t i = 0; i < mesh.indexCount; ++i) {
        // Mesh indices count from the mesh's own first vertex: index 3 with base 100 becomes 103.
        // The sum has to fit 16 bits.
        indices[i] = uint16_t(mesh.indices[i] + base);
    }
    indices += mesh.indexCount;

    const int32_t count = instance.vertexCount;
    bool full = instance.fullSkinning && gSkinningBudget.on;
    // Only fully skinned instances are charged. Once the sum passes kVertices, later instances in
    // every batch take the one-bone path until the budget is reset.
    if (full) {
        gSkinningBudget.vertices += count;
        if (gSkinningBudget.vertices > SkinningBudget::kVertices) {
            gSkinningBudget.on = false;  // this instance is still fully skinned
        }
    }
    int32_t held = 0;
    if (mesh.vertexFormat == DeformVertex::kFormat) {
        // A pool with fewer vertices than the instance claims is not read at all; the zeroed range
        // keeps the indices already written pointing at defined data.
        if (const DeformVertex* in = DeformVertices<DeformVertex>(mesh, held); held >= count) {
            SkinVertices(in, count, *instance.pose, full, origin, vertices);
        } else {
            std::memset(vertices, 0, sizeof(UnlitVertex) * size_t(count));
        }
    } else if (mesh.vertexFormat == FatDeformVertex::kFormat) {
        if (const FatDeformVertex* in = DeformVertices<FatDeformVertex>(mesh, held);
            held >= count) {
            SkinVertices(in, count, *instance.pose, full, origin, vertices);
        } else {
            std::memset(vertices, 0, sizeof(UnlitVertex) * size_t(count));
        }
    } else {
        // Other formats keep their range, unwritten.
        std::memset(vertices, 0, sizeof(UnlitVertex) * size_t(count));
    }
    vertexBase += count;
    return true;
}

void DynamicMeshUnlitVertex::DrawGroup(RenderCore& core, int32_t first, int32_t last) {
    VertexBuffer* vb = core.GetCurrentDynamicVertexBuffer();
    IndexBuffer* ib = core.GetCurrentDynamicIndexBuffer();
    if (vb == nullptr || ib == nullptr) {
        return;
    }
    auto* vertices = reinterpret_cast<UnlitVertex*>(vb->Lock(0));
    uint16_t* indices = ib->Lock();
    // Both locks are needed to write anything, so if one fails the other is given back.
    if (vertices == nullptr || indices == nullptr) {
        if (vertices != nullptr) {
            vb->Unlock();
        }
        if (indices != nullptr) {
            ib->Unlock();
        }
        return;
    }
    const Vector3d& origin = core.GetEye();
    uint16_t* const indexStart = indices;
    int32_t base = 0;
    for (int32_t i = first; i < last; ++i) {
        (void)AppendInstance(instances_[size_t(i)], vertices + base, indices, base, origin);
        ++core.GetBatchCounters().entries;
    }
    vb->Unlock();
    ib->Unlock();
    const auto indexCount = int32_t(indices - indexStart);
    vb->SetVerticesUsed(uint32_t(base));
    ib->SetTriangleCount(indexCount / 3);
    // The first instance's override can stand for the group, since Take never lets an instance
    // with an override share a flush.
    core.DrawIndexedBuffer(material_, instances_[size_t(first)].override, false, *ib, *vb);
    ++core.GetBatchCounters().draws;
    core.GetBatchCounters().indices += uint32_t(kDrawIndices);
}

void DynamicMeshUnlitVertex::Flush(RenderCore& core) {
    if (instanceCount_ == 0) {
        return;
    }
    {
        const CounterScope timer(core.GetMonitor(), perfcounter::kDeform);
        // Positions are written relative to the camera, which the world
        // transform takes off again.
        world_.SetIdentity();
        world_.SetTranslation(core.GetEye());
        core.SetWorldTransform(&world_);

        // Ungrouped, the buffers advance before each draw: here for the first, in emit for the
        // rest. Grouped, they advance after each draw instead.
        const bool grouped = (core.GetRenderContextFlags() & rcflag::kGroupedDynamicMeshes) != 0;
        if (!grouped) {
            core.AdvanceDynamicBuffers();
        }
        int32_t first = 0;
        int32_t vertices = 0, indices = 0;
        bool drewOne = false;
        auto emit = [&](int32_t last) {
            if (last == first) {
                return;
            }
            if (!grouped && drewOne) {
                core.AdvanceDynamicBuffers();
            }
            DrawGroup(core, first, last);
            if (grouped) {
                core.AdvanceDynamicBuffers();
            }
            drewOne = true;
            first = last;
            vertices = indices = 0;
        };
        for (int32_t i = 0; i < instanceCount_; ++i) {
            const DynamicMeshInstance& instance = instances_[size_t(i)];
            const int32_t v = instance.vertexCount;
            const int32_t n = instance.mesh != nullptr ? instance.mesh->indexCount : 0;
            if (v > kDrawVertices || n > kDrawIndices || v < 0 || n < 0) {
                // More than one draw can hold: left out rather than written
                // past the shared buffers.
                emit(i);
                // Steps past the oversized instance, so that the next group doesn't begin with it.
                first = i + 1;
                continue;
            }
            // A group may fill the limits exactly; an instance that would pass either one starts
            // the next group.
            if (vertices + v > kDrawVertices || indices + n > kDrawIndices) {
                emit(i);
            }
            vertices += v;
            indices += n;
        }
        emit(instanceCount_);
    }
    instanceCount_ = 0;
}

void DynamicMeshUnlitVertex::Take(RenderCore& core, const DynamicMeshItem& item) {
    // An override is flushed before and after, so it draws alone and in order: of A, B, C with an
    // override, and D, A and B draw together, then C, while D waits.
    if (item.override != nullptr) {
        Flush(core);
    }
    DynamicMeshInstance& instance = instances_[size_t(instanceCount_++)];
    instance.fullSkinning = item.fullSkinning;
    instance.palette = item.palette;
    instance.mesh = item.mesh;
    instance.vertexCount = item.mesh != nullptr ? item.mesh->vertexCount : 0;
    instance.override = item.override;
    instance.pose = item.pose;
    if (instanceCount_ == kInstances || item.override != nullptr) {
        Flush(core);
    }
}

void DynamicMeshUnlitVertex::AddInstance(RenderCore& core, const DynamicMeshItem& item) {
    Take(core, item);
}

void DynamicMeshUnlitVertex::SubmitPending(RenderCore& core) {
    if (pendingCount_ == 0) {
        return;
    }
    // Instances already taken are drawn first, ahead of the deferred ones.
    Flush(core);
    for (int32_t i = 0; i < pendingCount_; ++i) {
        Take(core, pending_[size_t(i)]);
    }
    Flush(core);
    pendingCount_ = 0;
}

void DynamicMeshUnlitVertex::Defer(DynamicMeshQueue& queue, const DynamicMeshItem& item) {
    // Queued on every call, as Push ignores repeats within a frame. Items beyond kPending are left
    // out.
    queue.Push(this);
    if (pendingCount_ < kPending) {
        pending_[size_t(pendingCount_++)] = item;
    }
}

void DynamicMeshQueue::Push(DynamicMeshUnlitVertex* batch) {
    if (batch == nullptr || batch->queuedMark == frameId_) {
        return;
    }
    batch->queuedMark = frameId_;
    if (count_ < kBatches) {
        batches_[size_t(count_++)] = batch;
    }
}

void DynamicMeshQueue::FlushAll(RenderCore& core, bool draw) {
    if (count_ == 0) {
        return;
    }
    core.PushRenderState(0x4, 0x2, 0xFFFFFFFFu, 1024.0f, 0, 0.1f, 0.9f, 0xFFFFFFFFu, 0, 5, 6);
    for (int32_t i = 0; i < count_; ++i) {
        // Without drawing, the items are still dropped, so none carry over into the next frame.
        if (draw) {
            batches_[size_t(i)]->SubmitPending(core);
        } else {
            batches_[size_t(i)]->DropPending();
        }
    }
    core.PopRenderState();
    count_ = 0;
    // A new id makes every queuedMark stale, which lets the same batches queue again.
    ++frameId_;
}

}  // namespace engine3d
