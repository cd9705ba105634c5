/*
 * Fills one region from a PortalSource and finds which of its hulls holds a point. Read takes the
 * name first, since the mesh is looked up by it, then the id, bounds and five counted lists in
 * stream order. Locate works on the bounds and hulls that Read left.
 */
#include "game_engine/portal/PortalRegion.h"

#include "game_engine/mesh/Mesh.h"
#include "game_engine/mesh/MeshSystem.h"
#include "game_engine/portal/PortalStream.h"

namespace engine3d {

PortalRegion::PortalRegion() {
    bounds.SetEmpty();
    handle.Install(this, HandleTag::PortalRegion);
}

PortalRegion::~PortalRegion() {
    handle.Release();
}

void PortalRegion::Read(PortalSource& in, MeshSystem* owner) {
    std::string text;
    if (in.Text(text)) {
        name = InternName(text.c_str());
    }
    mesh = name.IsNull() || owner == nullptr ? nullptr : owner->FindMesh(name);
    (void)in.I32(id);
    (void)ReadBounds(in, bounds);
    portals.resize(in.Count(Portal::kFileBytes, "PortalRegion portal"));
    for (Portal& p : portals) {
        (void)p.Read(in);
    }
    const uint32_t hullCount = in.Count(ConvexHull::kMinFileBytes, "PortalRegion hull");
    hulls.clear();
    // Hulls are allocated singly, so currentHull can point at one without depending on where the
    // vector keeps its storage.
    for (uint32_t i = 0; i < hullCount; ++i) {
        auto hull = std::make_unique<ConvexHull>();
        (void)hull->Read(in);
        hulls.push_back(std::move(hull));
    }
    extraList.assign(in.Count(4, "PortalRegion extra"), 0);
    for (int32_t& v : extraList) {
        (void)in.I32(v);
    }
    occluders.resize(in.Count(52, "PortalRegion occluder"));
    for (OccluderQuad& q : occluders) {
        (void)q.Read(in);
    }
    // When two regions name the same mesh, the one read last sets its kind.
    if (mesh != nullptr) {
        mesh->kind = id;
    }
}

bool PortalRegion::Locate(const Vector3d& local) {
    currentHull = nullptr;
    if (!BoundsContain(bounds, local)) {
        return false;
    }
    for (const auto& hull : hulls) {
        if (hull->Contains(local)) {
            currentHull = hull.get();
            return true;
        }
    }
    return false;
}

}  // namespace engine3d
