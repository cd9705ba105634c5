#pragma once
// The terrain triangle under a point, kept with its plane so that nearby
// heights of the same triangle cost no engine question.
#include "core/math/Vector3d.h"
#include "game_engine/EngineHandle.h"

// The terrain quad tree the probes read; set by whoever receives the map's
// trees (null until then).
class TerrainQuadTree {
public:
    static engine3d::E3DHandle Get();
    static void Set(engine3d::E3DHandle tree);
};

class GroundTriangleProbe {
public:
    // Without a terrain tree nothing changes.  Otherwise the triangle under
    // (x, y) is fetched and, when found, its plane computed.
    void Refresh(float x, float y);
    // Gives a held collision zone back to the engine.
    void ReleaseZone();
    // The plane's height at (x, y); 0 without a triangle.
    float HeightAt(float x, float y) const;

    bool cacheValid = false;
    bool triangleFound = false;
    float cachedX = 0.0f;
    float cachedY = 0.0f;
    float cachedHeight = 0.0f;
    Vector3d corners[3];
    Vector3d planeNormal;
    float planeOffset = 0.0f;
    float inverseSlope = 0.0f;
    engine3d::E3DHandle collisionZone;

private:
    void ComputePlane();
};
