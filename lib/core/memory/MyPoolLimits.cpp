/*
 * Finds the limit an option key names through a table of member pointers, so that one loop can
 * range-check and store the value for ten of the keys. The eleventh, which ignores its value, is
 * settled before the table is searched. The answer tells whether the key was recognised, not
 * whether a limit changed.
 */
#include "core/memory/MyPoolLimits.h"

#include <cstring>

bool MyPoolLimits::Set(const char* key, int32_t value) {
    struct Entry {
        const char* key;
        int32_t MyPoolLimits::*field;
        int32_t low;
        int32_t high;
    };
    static const Entry kEntries[] = {
        {"max_custom_allocations", &MyPoolLimits::max_custom_allocations, 1000, 100000},
        {"max_mesh_sections", &MyPoolLimits::max_mesh_sections, 1000, 100000},
        {"max_meshes", &MyPoolLimits::max_meshes, 1000, 100000},
        {"max_mesh_systems", &MyPoolLimits::max_mesh_systems, 1000, 100000},
        {"max_leaf_nodes", &MyPoolLimits::max_leaf_nodes, 1000, 100000},
        {"max_textures", &MyPoolLimits::max_textures, 1000, 100000},
        {"max_materials", &MyPoolLimits::max_materials, 1000, 100000},
        {"max_index_buffer", &MyPoolLimits::max_index_buffer, 1000, 100000},
        {"max_point_trail", &MyPoolLimits::max_point_trail, 10, 1000},
        {"max_custom_color", &MyPoolLimits::max_custom_color, 1000, 100000},
    };
    if (key == nullptr) {
        return false;
    }
    if (std::strcmp(key, "max_uber_anim_spline") == 0) {
        max_uber_anim_spline = 120000;
        return true;
    }
    for (const Entry& e : kEntries) {
        if (std::strcmp(key, e.key) == 0) {
            // Both ends count as inside: max_point_trail accepts 10 and 1000, while 9 keeps the
            // present limit and still answers true.
            if (value >= e.low && value <= e.high) {
                this->*e.field = value;
            }
            return true;
        }
    }
    return false;
}
