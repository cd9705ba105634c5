// The runtime record of one wheel of a ground vehicle.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "knclient/objects/vehicles/ground/ClientWheel.h"
#include "knclient/properties/ClientWheelProperties.h"

namespace {

// A null argument leaves its key unset, so the record keeps its default for it. The checks are
// EXPECT rather than ASSERT because gtest's ASSERT macros return without a value and cannot be
// used in a function that returns one.
ClientWheelProperties WheelRecord(const char* constraint, const char* model, const char* physics) {
    ClientWheelProperties record;
    if (constraint != nullptr) {
        EXPECT_TRUE(record.SetProperty(InternName("constraint"), constraint));
    }
    if (model != nullptr) {
        EXPECT_TRUE(record.SetProperty(InternName("model"), model));
    }
    if (physics != nullptr) {
        EXPECT_TRUE(record.SetProperty(InternName("hasphysics"), physics));
    }
    return record;
}

// Rear adds 2 and right adds 1, so rr gives 3; letter case is ignored. Code 8 means no corner. A
// record that never sets hasphysics still gets its corner, and only an explicit "false" takes it
// away.
TEST(ClientWheelTest, TheCornerComesFromTheConstraintsLastTwoCharacters) {
    const struct {
        const char* constraint;
        const char* model;
        const char* physics;
        int32_t code;
    } rows[] = {
        {"wheel_fl", "wheel", nullptr, 0},
        {"fr", "wheel", nullptr, 1},
        {"rl", "wheel", nullptr, 2},
        {"axle_RR", "wheel", nullptr, 3},
        {"xx", "wheel", nullptr, 8},
        {"wheel_f_l", "wheel", nullptr, 8},  // only two characters count
        {"l", "wheel", nullptr, 8},
        {nullptr, "wheel", nullptr, 8},
        {"rl", nullptr, nullptr, 8},  // no model
        {"rl", "wheel", "false", 8},  // no physics
        {"rl", "wheel", "true", 2},
    };
    for (const auto& row : rows) {
        const ClientWheelProperties record = WheelRecord(row.constraint, row.model, row.physics);
        const ClientWheel wheel(&record);
        EXPECT_EQ(wheel.positionCode, row.code)
            << (row.constraint != nullptr ? row.constraint : "(none)") << " "
            << (row.model != nullptr ? row.model : "(none)") << " "
            << (row.physics != nullptr ? row.physics : "");
        // The wheel keeps the address of the record and not a copy, so the record has to outlive
        // it.
        EXPECT_EQ(wheel.properties, &record);
    }
}

TEST(ClientWheelTest, ANewWheelIsUnresolved) {
    const ClientWheelProperties record = WheelRecord("rl", "wheel", "false");
    const ClientWheel wheel(&record);
    EXPECT_EQ(wheel.boneIndex, -1);
    EXPECT_EQ(wheel.wakeBoneIndex, -1);
    EXPECT_EQ(wheel.friction, 1000.0f);
    EXPECT_FALSE(wheel.steers);
    EXPECT_FALSE(wheel.drives);
    EXPECT_FALSE(wheel.brakes);
    EXPECT_EQ(wheel.jointPart, nullptr);
    EXPECT_EQ(wheel.modelPart, nullptr);
    EXPECT_EQ(wheel.spinAngle, 0);
    EXPECT_EQ(wheel.steeringAngle, 0);
    EXPECT_EQ(wheel.contactNormal, Vector3d(0, 0, 1));
    // A null record is accepted and gives a wheel without a corner.
    const ClientWheel bare(nullptr);
    EXPECT_EQ(bare.positionCode, ClientWheel::kNoCorner);
}

// Angles are whole numbers with 4096 to a quarter turn: 5 degrees is 227.6, rounded to 228, and
// the limit of 910 is about 20 degrees either way.
TEST(ClientWheelTest, TheTiltStandsTheWheelOnTheGroundWithinLimits) {
    const float pi = 3.14159265f;
    // Builds a unit normal leaned from straight up towards +x, or towards -x for negative degrees.
    const auto leaning = [&](float degrees) {
        const float r = degrees * pi / 180.0f;
        return Vector3d(std::sin(r), 0.0f, std::cos(r));
    };
    // Only the lean along this axis counts, so a normal lying wholly along y gives 0.
    const Vector3d x(1, 0, 0);
    const struct {
        Vector3d normal;
        int32_t tilt;
    } rows[] = {
        {Vector3d(0, 0, 1), 0},  {leaning(5.0f), 228},
        {leaning(30.0f), 910},  // 4096 - 2731 = 1365, clamped
        {leaning(-30.0f), -910}, {Vector3d(1.0f + 1e-6f, 0, 0), 910},  // past 1 by rounding: no NaN
        {Vector3d(0, 1, 0), 0},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(ClientWheel::TiltFor(x, row.normal), row.tilt)
            << row.normal.x << " " << row.normal.y << " " << row.normal.z;
    }
}

}  // namespace
