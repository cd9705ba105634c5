#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/math/BoundingVolume.h"
#include "core/text/StringRef.h"
#include "game_engine/EngineHandle.h"
#include "game_engine/FrameLocationList.h"
#include "game_engine/world/MeshLeafGeometry.h"
#include "game_engine/world/SpherePack.h"

class SurfaceMap;

namespace engine3d {

class CollisionZone;
class PortalEditor;
class PortalItemDrawer;
class QuadTree;
class SpherePackFactory;

// A bounding volume system with its engine handle (tag 29).
class BoundingVolumeRecord {
public:
    BoundingVolumeRecord(StringRef name, const std::vector<E3D_BoundingVolume*>& volumes)
        : system(name, volumes) {
        handle_.Install(this, HandleTag::BoundingVolumeSystem);
    }
    E3DHandle Handle() const { return E3DHandle::Of(handle_); }

    BoundingVolumeSystem system;

private:
    EngineHandle handle_;
};

// What the engine's world rows own and keep between calls: the objects
// made through the facade (released through it too), the frame's location
// list, the name slot, the shared result records, the portal editor and
// the surface map.
class Engine3dWorld {
public:
    static constexpr int kResultRecords = 400;

    Engine3dWorld();
    ~Engine3dWorld();
    Engine3dWorld(const Engine3dWorld&) = delete;
    Engine3dWorld& operator=(const Engine3dWorld&) = delete;

    // Takes down the per-placement states of every tree's leaves: their
    // animated items hand their model instances back, so this runs while
    // the instance factory is still there.
    void ReleaseInstanceStates();

    // Takes the object out of its list and destroys it; false when absent.
    template <class T>
    static bool Erase(std::vector<std::unique_ptr<T>>& list, const T* object) {
        for (auto it = list.begin(); it != list.end(); ++it) {
            if (it->get() == object) {
                list.erase(it);
                return true;
            }
        }
        return false;
    }

    std::vector<std::unique_ptr<QuadTree>> quadTrees;
    std::vector<std::unique_ptr<SpherePackFactory>> factories;
    std::vector<std::unique_ptr<PortalMembership>> memberships;
    std::vector<std::unique_ptr<CollisionZone>> zones;
    std::vector<std::unique_ptr<BoundingVolumeRecord>> volumes;
    MeshLeafGeometry geometry;
    std::unique_ptr<PortalEditor> editor;
    std::unique_ptr<SurfaceMap> surfaceMap;
    FrameLocationList locations;
    // What interior drawing asks of the items; null: the mesh items themselves.
    PortalItemDrawer* drawer = nullptr;
    StringRef meshStateName;
    std::array<SpherePackInfo, kResultRecords> results{};
    SpherePackInfo guidRecord;
    // The universe's trees as handed over, so a released tree leaves it.
    QuadTree* statics = nullptr;
    QuadTree* objects = nullptr;
    QuadTree* third = nullptr;
};

}  // namespace engine3d
