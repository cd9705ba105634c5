#include "game_engine/resources/LODCurve.h"

namespace engine3d {

int32_t LODCurve::Lookup(float value) const {
    const float scaled = value * scale;
    // Held in float first, so a huge or undefined distance never reaches the
    // integer conversion.
    int32_t index = 0;
    if (scaled >= float(kEntries - 1)) {
        index = kEntries - 1;
    } else if (scaled > 0.0f) {
        index = int32_t(scaled);
    }
    return levels[size_t(index)];
}

}  // namespace engine3d
