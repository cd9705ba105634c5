#include "game_engine/UberMesh.h"

namespace engine3d {

bool UberMesh::Load(int) {
    ++loads_;
    return false;
}

}  // namespace engine3d
