#pragma once
#include <cstdint>

namespace engine3d {

class IndexBuffer;
class VertexBuffer;

// One mesh section as the mesh queues hand it to the renderer.
struct MeshSectionDraw {
    // Kinds that never draw here.
    static constexpr int32_t kSkippedKindA = 5, kSkippedKindB = 14;
    int32_t kind = 0;
    VertexBuffer* vertices = nullptr;
    IndexBuffer* indices = nullptr;
    bool strip = false;
    int32_t vertexCount = 0;
    int32_t triangleCount = 0;
    uint32_t baseVertex = 0;
    // The frame the section last drew in.
    uint32_t frameStamp = 0;
};

}  // namespace engine3d
