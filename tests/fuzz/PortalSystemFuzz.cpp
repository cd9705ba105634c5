// "portal_system" chunks: read into a portal system (mirrored into a combined
// file being built), located in, bound to a placement's states and walked
// from outside and from each region; the mirror and the raw bytes are also
// read as a combined-file copy.
#include <vector>

#include "FuzzTarget.h"
#include "core/files/AssetFile.h"
#include "game_engine/FrameLocationList.h"
#include "game_engine/mesh/MeshState.h"
#include "game_engine/mesh/MeshSystem.h"
#include "game_engine/mesh/UberMesh.h"
#include "game_engine/portal/PortalSystem.h"
#include "game_engine/portal/PortalSystemState.h"

namespace {

// Gives the portal states an owner with an identity world matrix, so world and local coordinates
// agree. The states pointer stays null until Exercise has built the states.
class Placement : public engine3d::MeshStateOwner {
public:
    Placement() { world.SetIdentity(); }
    const Matrix* GetWorldMatrix() override { return &world; }
    // The same id is passed as 3 to the render calls below.
    int32_t GetOwnerId() const override { return 3; }
    engine3d::PortalSystemState* GetPortalSystemState() override { return states; }

    Matrix world;
    engine3d::PortalSystemState* states = nullptr;
};

void Exercise(engine3d::PortalSystem& portals) {
    for (const Vector3d& p : {Vector3d{0, 0, 0}, Vector3d{0.5f, 0.5f, 0.5f}, Vector3d{5, 5, 5}}) {
        (void)portals.LocateRegion(p);
    }
    Placement placement;
    // The states need their owner at construction and the owner must hand out the states, so the
    // link back is made only on the next line.
    engine3d::PortalSystemState states(portals, &placement);
    placement.states = &states;
    Matrix identity;
    identity.SetIdentity();
    engine3d::FrameLocationList locations;
    engine3d::PortalDrawContext context;
    context.locations = &locations;
    // Just below the plane z = 0, and shared by all the walks that follow.
    const Vector3d eye{0.25f, 0.25f, -0.1f};
    portals.RenderFromOutside(context, eye, identity, 3, &states);
    portals.RenderLevel(context, eye, identity, 3, &states, 1);
    for (auto& [id, region] : portals.regions) {
        // Declared inside the loop, so what one region's walk stores in it does not carry over to
        // the next region.
        bool outside = false;
        region->RenderFrom(context, eye, identity, outside, 3, portals, &states);
    }
    Vector3d position;
    int32_t angles[3];
    (void)portals.LocateItemPosition(InternName("item"), position, angles);
    // Done while the placement and the portal system they were bound to are both still alive.
    states.Release();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<uint8_t> bytes(data, data + size);
    engine3d::MeshSystem owner(InternName("fuzz"));
    (void)owner.FindMesh(InternName("fuzz"), true, 14);
    AssetFile file(InternName("fuzz.msh"), bytes, true);
    engine3d::UberMesh echo(InternName("echo"));
    engine3d::PortalSystem portals(&owner);
    // The echo is written as the chunk is read, so a failed load can leave part of a copy in it.
    if (portals.Load(file, owner, &echo)) {
        Exercise(portals);
    }
    // Not tied to the load above having succeeded: whatever the echo holds by now, even an
    // incomplete copy, is offered to the combined-file reader.
    engine3d::UberMesh mirror(InternName("mirror"));
    mirror.OpenEntry(echo.GetBuild(), {});
    engine3d::PortalSystem copy(&owner);
    if (copy.LoadFromUberMesh(mirror, owner)) {
        // The fixup is a separate step after a successful load, and here it comes before the copy
        // is located in or walked.
        copy.LoadFixup();
        Exercise(copy);
    }
    // A fresh object over the untouched input, so this reading does not depend on how the two
    // before it ended.
    engine3d::UberMesh raw(InternName("raw"));
    raw.OpenEntry(bytes, {});
    engine3d::PortalSystem rawCopy(&owner);
    if (rawCopy.LoadFromUberMesh(raw, owner)) {
        Exercise(rawCopy);
    }
    return 0;
}
