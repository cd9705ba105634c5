#pragma once
#include <cstdint>

// The eleven pool limits of the engine option record, in its field order, with
// their defaults.  The memory manager sizes its typed pools from them once,
// when it is built.
struct MyPoolLimits {
    int32_t max_custom_allocations = 15000;
    int32_t max_mesh_sections = 20000;
    int32_t max_meshes = 12000;
    int32_t max_mesh_systems = 8000;
    int32_t max_leaf_nodes = 23000;
    int32_t max_textures = 10000;
    int32_t max_materials = 18000;
    int32_t max_uber_anim_spline = 90000;
    int32_t max_index_buffer = 20000;
    int32_t max_point_trail = 200;
    int32_t max_custom_color = 4096;

    // Applies one option key with its value as the engine's ini reader does:
    // a value outside the key's accepted range leaves the limit unchanged, and
    // max_uber_anim_spline with any value sets 120,000.  Answers false for a
    // key that is no pool limit.
    bool Set(const char* key, int32_t value);
};
