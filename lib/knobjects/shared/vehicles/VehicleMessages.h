/*
 * Ties notice codes to the data they carry. Each alias joins a code and a payload struct through
 * GameObjectNotice, so that sender and receiver can name one type for both.
 */
#pragma once
#include <cstdint>

#include "knobjects/shared/registry/GameObjectMessage.h"

// Notices of vehicles and battle frames.

// A vehicle state that changed, with the one it had before.
struct VehicleStateChangedPayload {
    int32_t mState;
    int32_t mPreviousState;
};
// Deploy and power notices share this payload layout, yet the code as template argument keeps them
// distinct types.
template <uint32_t Code>
using VehicleStateChangedMessage = GameObjectNotice<Code, VehicleStateChangedPayload>;
using VehicleDeployStateChangedMessage = VehicleStateChangedMessage<Vehicle_DeployStateChanged>;
using VehiclePowerStateChangedMessage = VehicleStateChangedMessage<Vehicle_PowerStateChanged>;

struct VehicleMaxHealthBonusChangedPayload {
    float mBonus;
};
using VehicleMaxHealthBonusChangedMessage =
    GameObjectNotice<Vehicle_MaxHealthBonusChanged, VehicleMaxHealthBonusChangedPayload>;

struct VehicleFlightStatusChangedPayload {
    int32_t mFrom;
    int32_t mTo;
};
using VehicleFlightStatusChangedMessage =
    GameObjectNotice<Vehicle_FlightStatusChanged, VehicleFlightStatusChangedPayload>;

struct FrameComponentDamageStatusChangedPayload {
    int32_t mComponent;
};
using FrameComponentDamageStatusChangedMessage =
    GameObjectNotice<FrameVehicle_ComponentDamageChanged, FrameComponentDamageStatusChangedPayload>;
