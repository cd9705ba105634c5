#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../PortalTestSupport.h"
#include "../sequence/SequenceFixture.h"
#include "game_engine/Validate.h"
#include "game_engine/world/Engine3dWorld.h"
#include "surfacewriter/SurfaceWriter.h"

namespace engine3d::test {

// A whole engine on the recording device with mesh systems from our writer:
// "bunker" is an interior of two stacked box regions, 5 (z 0 to 4) and 6
// (z 4 to 8), over x and y 0 to 4, with one loaded item "hatch".
class WorldFacadeFixture : public SequenceFixture {
protected:
    WorldFacadeFixture() { Validate::ResetOnceOnlyWarning(); }

    // With an outside list each placement keeps an interior state; without
    // one (and without animation or effects) none.
    void WriteBunker(const std::string& name = "bunker", bool outsideList = true) {
        PortalFile portals = PortalFixture::Empty();
        portals.name = name;
        if (outsideList) {
            portals.outsideList = {1};
        }
        portals.regions.push_back(PortalFixture::BoxRegion(5, {0, 0, 0, 4, 4, 4}));
        portals.regions.push_back(PortalFixture::BoxRegion(6, {0, 0, 4, 4, 4, 8}));
        PortalFileItem hatch;
        hatch.name = "hatch";
        hatch.matrix[12] = 2, hatch.matrix[13] = 2, hatch.matrix[14] = 1;
        portals.items.push_back(hatch);
        MeshFile f = PortalFixture::House(portals);
        f.name = f.meshes[0].name = name;
        f.bounds = {0, 0, 0, 4, 4, 8};
        WriteModel(f);
    }
    void WriteCrate() { WriteModel(Rigid("crate")); }
    // A surface map whose cells are all empty but one in tile 1: (69, 2)
    // with surfaces 3 and 11, heights 123 and 10, and the marker.
    void WriteSurfaceMap(const char* name) {
        content.Write(
            name,
            BuildSurfaceFile(
                SurfaceTileWithCell(0, 0, SurfaceCellBits(52, 52, 0, 0)),
                {{1, SurfaceTileWithCell(64 * 2 + 5, 0x80 | 4, SurfaceCellBits(3, 11, 123, 10))}}));
    }

    // A quad tree over 0 .. 1024 with the bunker placed at (500, 500, 0) as
    // leaf 7, handed to the universe as its objects tree.
    E3DHandle BunkerWorld(E3DHandle factory = {}) {
        const E3DHandle tree = engine->CreateQuadTree(0, 0, 1024, 1024, 4);
        const int32_t still[3] = {0, 0, 0};
        EXPECT_TRUE(
            engine->AddQuadTree(tree, InternName("bunker"), 7, {500, 500, 0}, {1, 1, 1}, still));
        EXPECT_TRUE(engine->SetUniverse("map01", factory, {}, tree, {}));
        return tree;
    }

    size_t LinesNow() const { return LogLines().size(); }
    std::vector<std::string> LinesSince(size_t from) const {
        std::vector<std::string> all = LogLines();
        return {all.begin() + std::ptrdiff_t(std::min(from, all.size())), all.end()};
    }
    std::vector<uint32_t> FrameLocations() const {
        const FrameLocationList& list = engine->GetWorldState().locations;
        std::vector<uint32_t> out;
        for (int i = 0; i < list.GetCount(); ++i) {
            out.push_back(list.Get(i));
        }
        return out;
    }
};

}  // namespace engine3d::test
