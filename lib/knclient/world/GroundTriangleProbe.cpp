/*
 * Answers terrain heights from the plane of one triangle: Refresh fetches it through the shared
 * tree handle, ComputePlane derives the plane, and HeightAt evaluates it without checking that the
 * point still lies in the triangle.
 */
#include "knclient/world/GroundTriangleProbe.h"

#include "core/FileLocal.h"
#include "knclient/world/HitGeometry.h"
#include "knclient/world/WorldDataThunk.h"

namespace {
namespace FILE_LOCAL {
engine3d::E3DHandle gTerrainQuadTree;
}  // namespace FILE_LOCAL
}  // namespace

engine3d::E3DHandle TerrainQuadTree::Get() {
    return FILE_LOCAL::gTerrainQuadTree;
}

void TerrainQuadTree::Set(engine3d::E3DHandle tree) {
    FILE_LOCAL::gTerrainQuadTree = tree;
}

void GroundTriangleProbe::Refresh(float x, float y) {
    const engine3d::E3DHandle tree = TerrainQuadTree::Get();
    if (tree.IsNull()) {
        return;
    }
    WorldDataThunk* engine = WorldDataThunk::Get();
    triangleFound =
        engine != nullptr && engine->GetQuadTreeTri(tree, Vector3d(x, y, 0.0f), corners);
    if (triangleFound) {
        ComputePlane();
    }
}

void GroundTriangleProbe::ComputePlane() {
    planeNormal = TriangleNormal(corners[0], corners[1], corners[2]);
    planeOffset = -planeNormal.Dot(corners[2]);
    // Solves the plane equation for z. Flat ground at height 5 has normal (0, 0, 1) and offset -5,
    // so the factor is -1 and HeightAt gives 5. A vertical triangle gets 0 and thus height 0.
    inverseSlope = planeNormal.z != 0.0f ? -1.0f / planeNormal.z : 0.0f;
}

float GroundTriangleProbe::HeightAt(float x, float y) const {
    if (!triangleFound) {
        return 0.0f;
    }
    return (planeNormal.x * x + planeNormal.y * y + planeOffset) * inverseSlope;
}

void GroundTriangleProbe::ReleaseZone() {
    if (collisionZone.IsNull()) {
        return;
    }
    if (WorldDataThunk* engine = WorldDataThunk::Get()) {
        engine->ReleaseCollisionZone(collisionZone);
    }
    // Cleared even without an engine, so a second call does nothing.
    collisionZone = {};
}
