#include "game_engine/world/Engine3dWorld.h"

#include "core/SurfaceMap.h"
#include "game_engine/world/CollisionZone.h"
#include "game_engine/world/PortalEditor.h"
#include "game_engine/world/QuadTree.h"
#include "game_engine/world/SpherePackFactory.h"

namespace engine3d {

Engine3dWorld::Engine3dWorld() = default;

Engine3dWorld::~Engine3dWorld() {
    // Sphere packs' memberships and zones go before the trees they ask.
    volumes.clear();
    zones.clear();
    factories.clear();
    memberships.clear();
    editor.reset();
    quadTrees.clear();
}

void Engine3dWorld::ReleaseInstanceStates() {
    for (const auto& tree : quadTrees) {
        tree->ReleaseInstanceStates();
    }
}

}  // namespace engine3d
