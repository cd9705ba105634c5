/*
 * Plain value records that gather the fields of the larger state, hit, collision, item and report
 * messages under one name each. They have no methods and check nothing; every field has a default
 * of zero, false, null or empty, so a caller may fill in just what it has. Guids are 16 bits wide
 * throughout, while positions and velocities are floats in groups of three.
 */
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "knclient/messages/HitMessage.h"

// Argument records of the world session's senders whose messages carry many
// values; each names the fields in the order of its message.

struct PlayerStateUpstreamValues {
    // Holds 16 bits: a wider number stored here loses its upper part, so 65537 would become 1.
    uint16_t objectGuid = 0;
    float position[3] = {0.0f, 0.0f, 0.0f};
    float velocity[3] = {0.0f, 0.0f, 0.0f};
    // Unlike position and velocity, the angles are unsigned integers. A float assigned here loses
    // its fraction, and a negative one has no defined result, so convert before storing.
    uint32_t angles[3] = {0, 0, 0};
    // The state counter the server set last.
    uint32_t stateValue = 0;
    bool flags[4] = {false, false, false, false};
    uint32_t value1 = 0;
    uint32_t value2 = 0;
};

struct VehicleStateValues {
    uint16_t objectGuid = 0;
    uint32_t stateValue = 0;
    float position[3] = {0.0f, 0.0f, 0.0f};
    uint32_t angles[3] = {0, 0, 0};
    float velocity[3] = {0.0f, 0.0f, 0.0f};
    uint32_t extraValue = 0;
    // Sent as value1 + 1.
    uint32_t value1 = 0;
    // Taken as it is, without the step of one that value1 gets.
    uint32_t value2 = 0;
    float controlValue = 0.0f;
    uint8_t flag1 = 0;
    uint8_t flag2 = 0;
};

struct FrameVehicleStateValues {
    uint16_t objectGuid = 0;
    uint32_t stateValue = 0;
    float position[3] = {0.0f, 0.0f, 0.0f};
    uint32_t angles[3] = {0, 0, 0};
    float velocity[3] = {0.0f, 0.0f, 0.0f};
    uint8_t flag1 = 0;
    uint32_t value1 = 0;
    uint32_t value2 = 0;
    uint8_t flag2 = 0;
    uint8_t flag3 = 0;
    uint8_t flag4 = 0;
    float tenths = 0.0f;
    float float1 = 0.0f;
    float float2 = 0.0f;
};

struct VehicleSubStateValues {
    uint16_t objectGuid = 0;
    uint32_t value1 = 0;
    float floats[3] = {0.0f, 0.0f, 0.0f};
    uint32_t angles[3] = {0, 0, 0};
    float velocity[3] = {0.0f, 0.0f, 0.0f};
    uint8_t flag1 = 0;
    // Bit i sets sub-flag i.
    uint32_t subFlagMask = 0;
};

struct ProjectileStateValues {
    uint16_t objectGuid = 0;
    float position[3] = {0.0f, 0.0f, 0.0f};
    float velocity[3] = {0.0f, 0.0f, 0.0f};
    uint32_t angles[3] = {0, 0, 0};
    uint32_t value1 = 0;
    uint8_t flag = 0;
    uint32_t value2 = 0;
};

// The rest of a hit after the shooter, the target and the projectile.
struct HitValues {
    float referencePosition[3] = {0.0f, 0.0f, 0.0f};
    float hitPosition[3] = {0.0f, 0.0f, 0.0f};
    uint8_t flag1 = 0;
    uint32_t hitKind = 0;
    bool positionsWanted = false;
    uint8_t flag2 = 0;
    uint16_t extraGuid = 0;
};

struct SplashHitValues {
    float position[3] = {0.0f, 0.0f, 0.0f};
    uint32_t value1 = 0;
    uint32_t kind = 0;
    float velocity[3] = {0.0f, 0.0f, 0.0f};
    uint16_t extraGuid = 0;
    uint32_t value2 = 0;
    // The element type is nested in SplashHitMessage, which is why this header needs the full
    // HitMessage.h. The record owns the list, and copying the record copies it.
    std::vector<SplashHitMessage::Target> targets;
};

struct LashValues {
    uint16_t guid3 = 0;
    float position[3] = {0.0f, 0.0f, 0.0f};
    uint32_t kind = 0;
};

// Holds both objects' values side by side. The collision kind has no field here; SendCollision
// takes it as a separate argument.
struct CollisionValues {
    uint16_t object1Guid = 0;
    uint16_t object2Guid = 0;
    uint32_t value1 = 0;
    uint32_t value2 = 0;
    float object1Velocity[3] = {0.0f, 0.0f, 0.0f};
    float object2Velocity[3] = {0.0f, 0.0f, 0.0f};
    float object1Position[3] = {0.0f, 0.0f, 0.0f};
    float object2Position[3] = {0.0f, 0.0f, 0.0f};
    float values[3] = {0.0f, 0.0f, 0.0f};
};

// Optional blocks are null when absent and then travel as zeros.
struct UseItemValues {
    uint16_t userGuid = 0;
    uint16_t itemGuid = 0;
    uint16_t guid3 = 0;
    uint32_t value1 = 0;
    uint8_t flag = 0;
    // The three pointers are borrowed: the record neither copies nor frees what they point to, so
    // the arrays must outlive its use.
    const float* firstPosition = nullptr;
    const float* secondPosition = nullptr;
    const uint32_t* orientation = nullptr;
    uint32_t value2 = 0;
};

struct BugReportValues {
    uint32_t value1 = 0;
    uint32_t value2 = 0;
    // Raw bytes, whereas summary and description are UTF-16 strings.
    std::vector<uint8_t> text;
    uint32_t categories[3] = {0, 0, 0};
    uint32_t value3 = 0;
    float position[3] = {0.0f, 0.0f, 0.0f};
    std::u16string summary;
    std::u16string description;
};
