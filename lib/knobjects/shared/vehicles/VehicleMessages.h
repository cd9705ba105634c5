#pragma once
#include <cstdint>

#include "knobjects/shared/registry/GameObjectMessage.h"

// Notices of vehicles and battle frames.

struct VehicleDeployStateChangedPayload {
    int32_t mState;
    int32_t mPreviousState;
};
using VehicleDeployStateChangedMessage =
    GameObjectNotice<Vehicle_DeployStateChanged, VehicleDeployStateChangedPayload>;

struct VehiclePowerStateChangedPayload {
    int32_t mState;
    int32_t mPreviousState;
};
using VehiclePowerStateChangedMessage =
    GameObjectNotice<Vehicle_PowerStateChanged, VehiclePowerStateChangedPayload>;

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
