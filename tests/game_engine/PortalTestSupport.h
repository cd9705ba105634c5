/*
 * Turns the callbacks of a portal walk into text lines that a test can compare, and builds the
 * mesh systems such a walk runs on. The recorder logs the draw calls, while the answers to its
 * query calls come from public fields that a test sets beforehand. The fixture goes the whole way
 * from a portal file in memory, through a written mesh file, to the portal system the factory
 * reads back.
 */
#pragma once
#include <string>
#include <vector>

#include "MeshSystemTestSupport.h"
#include "game_engine/FrameLocationList.h"
#include "game_engine/portal/PortalSystem.h"
#include "meshchunkwriter/PortalChunkWriter.h"

namespace engine3d::test {

// Records what a portal walk asks of its items, one line per call.
class RecordingItemDrawer : public PortalItemDrawer {
public:
    // Leaves out the matrix and the state, so item 3 in mode 1 at location 2 logs "item 3 mode 1
    // at 2".
    void DrawItem(PortalSystem&, int32_t item, const Matrix&, PortalSystemState*, int mode,
                  uint32_t location) override {
        Add("item " + std::to_string(item) + " mode " + std::to_string(mode) + " at " +
            std::to_string(location));
    }
    // The three queries answer from fields and log nothing, so calls holds drawing alone.
    bool IsDoorClosed(PortalSystem&, int32_t, PortalSystemState*) override { return doorsClosed; }
    bool HasItemStates(PortalSystemState*) override { return itemStates; }
    bool HasAlternate(PortalSystem&, int32_t) override { return alternates; }
    void DrawAlternate(PortalSystem&, int32_t item, const Matrix&, PortalSystemState*) override {
        Add("alternate " + std::to_string(item));
    }
    // A null mesh is logged as "own".
    void DrawExterior(PortalSystem&, Mesh* mesh, const Matrix&, PortalSystemState*,
                      uint32_t location) override {
        Add(std::string("exterior ") + (mesh != nullptr ? mesh->name.c_str() : "own") + " at " +
            std::to_string(location));
    }
    void DrawRegion(PortalSystem&, PortalRegion& region, const Matrix&, PortalSystemState*,
                    uint32_t location) override {
        Add("region " + std::to_string(region.id) + " at " + std::to_string(location));
    }
    // A null region is logged as "outside" instead of being dereferenced for its id.
    void DrawTree(PortalSystem&, PortalRegion* region, const Matrix&, PortalSystemState*,
                  uint32_t location) override {
        Add("tree " + std::string(region != nullptr ? std::to_string(region->id) : "outside") +
            " at " + std::to_string(location));
    }
    void DrawMesh(PortalSystem&, Mesh& mesh, const Matrix&) override {
        Add(std::string("mesh ") + mesh.name.c_str());
    }
    // Matches a whole line and ignores order and repeats; compare calls itself when those matter.
    bool Has(const std::string& line) const {
        for (const std::string& c : calls) {
            if (c == line) {
                return true;
            }
        }
        return false;
    }

    std::vector<std::string> calls;
    bool doorsClosed = false;
    bool itemStates = true;
    bool alternates = false;

private:
    void Add(std::string line) { calls.push_back(std::move(line)); }
};

// A mesh system "house" whose base mesh is named like it, written with a
// portal_system chunk and read through the mesh factory.
class PortalFixture : public MeshSystemFixture {
public:
    // The flag is set along with the portal data, so that the file declares the chunk it carries.
    static MeshFile House(const PortalFile& portals) {
        MeshFile f = OneSection("house");
        f.meshes[0].name = "house";
        f.flags |= MeshFile::kPortals;
        f.portals = portals;
        return f;
    }
    static PortalFile Empty() {
        PortalFile p;
        p.name = "house";
        return p;
    }
    // A region of one box hull.
    static PortalFileRegion BoxRegion(int32_t id, const std::array<float, 6>& box) {
        // The id serves both the region and its hull, and the box is both the bounds and the hull
        // shape.
        PortalFileRegion r;
        r.id = id;
        r.bounds = box;
        r.hulls.push_back(BoxHull(id, box));
        return r;
    }
    // Read under the portal file's name.
    MeshSystem* Load(const PortalFile& portals) {
        // House names the file and its base mesh "house", so both are renamed together to stay
        // alike. Writing and serving come before the lookup, which asks for that same name.
        const std::string name = portals.name;
        MeshFile f = House(portals);
        f.name = name;
        f.meshes[0].name = name;
        Write(name, f);
        Serve();
        return Factory().LocateMeshSystem(InternName(name.c_str()));
    }
    // Null when the system did not load or has no portal system. The mesh system keeps ownership
    // of the result.
    PortalSystem* LoadPortals(const PortalFile& portals) {
        MeshSystem* system = Load(portals);
        return system != nullptr ? system->portalSystem.get() : nullptr;
    }
};

}  // namespace engine3d::test
