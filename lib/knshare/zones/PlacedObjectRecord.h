#pragma once
#include <cstdint>

#include "core/math/Matrix.h"
#include "core/math/Vector3d.h"
#include "core/text/StringRef.h"

// One object the map commands place: queued while a map loads, remembered by
// name for links, or kept as a location object until the load completes.
struct PlacedObjectRecord {
    PlacedObjectRecord() { matrix.SetIdentity(); }
    // The record of a mesh at a placement; the matrix is the rotation of the
    // angles with the position as translation.
    PlacedObjectRecord(StringRef mesh, int32_t kind, const Vector3d& position,
                       const Vector3d& scale, const int32_t angles[3]);

    StringRef meshName;  // may begin with '@' (marked) or '!' (location object)
    // 10000 for exact and game objects, 5000 for relative ones; the guid of
    // a placed map object.
    int32_t kind = 0;
    Vector3d position;
    Vector3d scale{0, 0, 0};
    int32_t orientation[3] = {0, 0, 0};
    Matrix matrix;
    StringRef properName;
    StringRef gameObjectType;
};
