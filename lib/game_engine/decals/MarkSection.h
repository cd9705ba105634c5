#pragma once
#include <cstdint>
#include <vector>

#include "core/math/Matrix.h"
#include "core/math/Vector3d.h"
#include "game_engine/E3D_MeshCallback.h"
#include "game_engine/render/VertexPool.h"

namespace engine3d {

// The triangles a decal or a shadow keeps from one piece of geometry (one
// transform of a walk): indices into a pool of run-time vertices, in the
// space of the geometry, drawn with the section's matrix.
template <class Pool>
struct MarkSection {
    explicit MarkSection(VertexBufferManager& buffers) : pool(buffers) {}

    // Own when the section has an extra matrix or a copied transform, else
    // the walk's transform (null: the world).
    const Matrix* GetMatrix() const { return useOwn ? &own : transform; }
    // Empties the section for geometry of the walk's transform: own holds
    // extra x transform, or with copy a copy of the transform (the walk may
    // reuse its matrices once it returns).
    void Open(const Matrix* walkTransform, const Matrix* extraMatrix, bool copy) {
        transform = walkTransform;
        extra = extraMatrix;
        useOwn = extra != nullptr || (copy && transform != nullptr);
        if (extra != nullptr) {
            own = transform != nullptr ? Matrix::Multiply(*extra, *transform) : *extra;
        } else if (useOwn) {
            own = *transform;
        } else {
            own.SetIdentity();
        }
        triangleCount = indexCount = vertexCount = 0;
        indices.clear();
        indices.reserve(100);
        pool.Clear();
    }
    void Finish() {
        indexCount = int32_t(indices.size());
        triangleCount = indexCount / 3;
        vertexCount = int32_t(pool.GetBuildSize());
    }

    const Matrix* transform = nullptr;
    const Matrix* extra = nullptr;
    Matrix own;
    bool useOwn = false;
    int32_t triangleCount = 0, indexCount = 0, vertexCount = 0;
    std::vector<uint16_t> indices;
    Pool pool;
};

// The walk side shared by decals and shadows: world triangles and item
// triangles both reach OnWalkTriangle, the mesh-walk callback proper (a null
// transform is the world).
class MarkWalker : public E3D_MeshCallback {
public:
    void OnTriangle(Material* material, const Vector3d& a, const Vector3d& b,
                    const Vector3d& c) override {
        OnWalkTriangle(material, a, b, c, nullptr, nullptr);
    }
    void OnItemTriangle(Material* material, const Vector3d& a, const Vector3d& b, const Vector3d& c,
                        const Matrix* matrix, const Matrix* extra) override {
        OnWalkTriangle(material, a, b, c, matrix, extra);
    }
    virtual void OnWalkTriangle(Material* material, const Vector3d& a, const Vector3d& b,
                                const Vector3d& c, const Matrix* transform,
                                const Matrix* extra) = 0;
};

}  // namespace engine3d
