#pragma once
#include <array>
#include <cstdint>

#include "core/math/Matrix.h"
#include "core/math/Vector3d.h"
#include "core/text/StringRef.h"
#include "game_engine/EngineHandle.h"

namespace engine3d {

// Told of each leaf a quad-tree traversal collects, in collection order.
class E3D_LeafNodeInterface {
public:
    virtual ~E3D_LeafNodeInterface() = default;
    virtual void OnLeafNode(E3DHandle leaf) = 0;
};

// What a placed mesh system tells about itself.
struct LeafNodeInfo {
    StringRef meshSystemName;  // null without a mesh system
    int32_t id = 0;
    std::array<float, 6> meshBox{};   // model space, min then max
    std::array<float, 6> worldBox{};  // min then max
    Vector3d position, scale;
    std::array<int32_t, 3> rotation{};
    const Matrix* world = nullptr;
    const Matrix* inverse = nullptr;
    E3DHandle leaf;
    E3DHandle meshSystem;  // null without a mesh system
    E3DHandle state;       // the interior's root state, null without one
};

}  // namespace engine3d
