#pragma once
#include <cstdint>

#include "core/math/Matrix.h"

namespace engine3d {

class MeshSection;
struct CustomMaterial;

// A material's batch of instanced sections, drawn in one go.
class TriangleBatch {
public:
    virtual ~TriangleBatch() = default;
    virtual void Draw() = 0;
};

// One instance of a material's triangle batch.
struct TriangleBatchEntry {
    int32_t value = 0;
    const Matrix* world = nullptr;
    MeshSection* section = nullptr;
    int32_t vertexCount = 0;
    CustomMaterial* override = nullptr;
    const void* extra = nullptr;

    void Set(const Matrix* w, MeshSection* s, int32_t v, CustomMaterial* o, const void* e);
};

// One instance of a late (sorted) triangle batch.
struct LateTriangleBatchEntry {
    const Matrix* world = nullptr;
    MeshSection* section = nullptr;
    uint8_t value = 0;
    CustomMaterial* override = nullptr;
    const void* extra = nullptr;

    void Set(const Matrix* w, MeshSection* s, int32_t v, CustomMaterial* o, const void* e);
};

}  // namespace engine3d
