#pragma once
#include <cstdint>
#include <string>

#include "core/files/ChunkedData.h"
#include "core/math/BoundingVolume.h"

// How the mesh-system file stores its values: little-endian numbers and
// texts that end at NUL, CR or LF.
namespace engine3d::meshread {

// Leading CR and LF are skipped; a lone NUL is the empty text. False when the
// chunk is used up first.
inline bool Text(ChunkedData& file, std::string& out) {
    ByteReader& r = file.Reader();
    uint8_t c = 0;
    do {
        if (!r.ReadU8(c)) {
            return false;
        }
    } while (c == '\r' || c == '\n');
    out.clear();
    while (c != 0 && c != '\r' && c != '\n') {
        out.push_back(char(c));
        if (r.GetBytesLeft() == 0) {
            break;
        }
        (void)r.ReadU8(c);
    }
    return true;
}

inline bool U32(ChunkedData& file, uint32_t& value) {
    return file.ReadBytes(&value, 4);
}

inline bool I32(ChunkedData& file, int32_t& value) {
    return file.ReadBytes(&value, 4);
}

// Six floats, minimum x, y, z then maximum, with the origin taken off x and y.
inline bool Box(ChunkedData& file, BoundingBox& box, float originX, float originY) {
    float v[6];
    if (!file.ReadBytes(v, sizeof v)) {
        return false;
    }
    box.min[0] = v[0] - originX;
    box.min[1] = v[1] - originY;
    box.min[2] = v[2];
    box.max[0] = v[3] - originX;
    box.max[1] = v[4] - originY;
    box.max[2] = v[5];
    return true;
}

}  // namespace engine3d::meshread
