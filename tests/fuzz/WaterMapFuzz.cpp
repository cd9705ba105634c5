// ".water" maps: read whole, then asked about points across and beyond the map.
#include "FuzzTarget.h"
#include "knclient/world/WaterMap.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    WaterMap water;
    const bool read = water.ReadBytes(data, size);
    if (!read && water.GetRowCount() != 0) {
        __builtin_trap();
    }
    const float points[] = {-50.0f, 0.0f, 0.49f, 0.5f, 31.6f, 100.0f, 4095.5f, 8191.9f, 9000.0f};
    for (float x : points) {
        for (float y : points) {
            float height = 0.0f;
            bool second = false;
            (void)water.GetWaterLevel(Vector3d(x, y, 0.0f), height, second);
        }
    }
    return 0;
}
