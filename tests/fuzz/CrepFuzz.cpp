// ".crp" collision descriptions: read, then every primitive reported.
#include <vector>

#include "FuzzTarget.h"
#include "core/files/AssetFile.h"
#include "game_engine/CollisionRepresentation.h"
#include "game_engine/E3D_MeshCallback.h"

// Parses the input as a binary asset file into a collision representation, then walks whatever
// primitives came out of it through both callback paths, plain and scaled.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    AssetFile file("fuzz.crp", std::vector<uint8_t>(data, data + size), true);
    engine3d::CollisionRepresentation crp("fuzz");
    crp.Read(file);
    Matrix identity;
    identity.SetIdentity();
    // The box runs from -1e30 to 1e30 on each axis, enough to hold primitives at ordinary
    // coordinates.
    BoundingBox everything;
    everything.min[0] = everything.min[1] = everything.min[2] = -1e30f;
    everything.max[0] = everything.max[1] = everything.max[2] = 1e30f;
    engine3d::E3D_MeshCallback callback;
    crp.PerformCallbacks(identity, identity, callback, 0, 1, everything);
    crp.PerformScaledCallbacks(identity, {2, 1, 3}, callback, 0, 1);
    return 0;
}
