#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "core/math/BoundingVolume.h"
#include "core/text/StringRef.h"
#include "game_engine/EngineHandle.h"
#include "game_engine/mesh/MeshItem.h"
#include "game_engine/mesh/MeshItemAABV.h"
#include "game_engine/portal/PortalDraw.h"
#include "game_engine/portal/PortalRecords.h"

namespace engine3d {

class Mesh;
class MeshSystem;
class PortalDrawPass;
class PortalSystem;
class PortalSystemState;

// A cell of an interior: its convex hulls, its openings and what is drawn
// when it can be seen.
class PortalRegion {
public:
    static constexpr size_t kMinFileBytes = 1 + 4 + 24 + 4 * 4;

    PortalRegion();
    ~PortalRegion();
    PortalRegion(const PortalRegion&) = delete;
    PortalRegion& operator=(const PortalRegion&) = delete;

    // Reads the region's record; its mesh is the mesh system's mesh of the
    // region's name (none for "null"), which then takes the region's id as
    // its kind.
    void Read(PortalSource& in, MeshSystem* owner);

    // The first hull holding the point becomes the current hull; the
    // current hull is cleared first either way.
    bool Locate(const Vector3d& local);

    // Drawing from inside this region (the eye in world terms; the walk
    // takes it into the instance's frame): what can be seen from here is
    // drawn and listed; outsideVisible tells whether an opening to the
    // outside was seen, so the caller draws the outside too.
    void RenderFrom(const PortalDrawContext& context, const Vector3d& eye, const Matrix& instance,
                    bool& outsideVisible, int32_t leafId, PortalSystem& system,
                    PortalSystemState* state);
    void Visit(PortalDrawPass& pass, int depth);
    void Draw(PortalDrawPass& pass);

    StringRef name;
    int32_t id = 0;
    BoundingBox bounds;
    std::vector<Portal> portals;
    std::vector<OccluderQuad> occluders;
    ConvexHull* currentHull = nullptr;
    std::vector<std::unique_ptr<ConvexHull>> hulls;
    Mesh* mesh = nullptr;
    int32_t visitStamp = -1;
    int32_t collectStamp = -1;
    std::vector<int32_t> extraList;
    // The tree over this region's items, when the file gave one.
    std::unique_ptr<MeshItemAABV> itemTree;
    EngineHandle handle;
    // Stands for the region's own mesh when drawing.
    MeshItem regionItem;
};

}  // namespace engine3d
