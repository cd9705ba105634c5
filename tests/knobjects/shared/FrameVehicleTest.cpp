/*
 * Pins the fraction-to-byte conversion: zero stays 0, tiny positive fractions rise to 3, 0.5
 * (127.5 of 255) truncates to 127, and 1.5 caps at 255.
 */
#include <gtest/gtest.h>

#include "knobjects/shared/FrameVehicle.h"

namespace {

TEST(FrameVehicleTest, FractionBytesKeepALiveFrameAtThreeOrMore) {
    struct Case {
        float fraction;
        uint8_t byte;
    };
    const Case cases[] = {{0.0f, 0}, {1.0f / 10000.0f, 3}, {0.011f, 3}, {0.5f, 127}, {1.5f, 255}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fraction);
        EXPECT_EQ(FrameVehicle::FractionToByte(c.fraction), c.byte);
    }
}

}  // namespace
