#pragma once
#include <cstdint>

#include "knobjects/shared/registry/GameObjectMessage.h"

// Notices of vehicles and battle frames.

class VehicleDeployStateChangedMessage : public GameObjectMessage {
public:
    VehicleDeployStateChangedMessage(GameObject* subject, int32_t state, int32_t previous)
        : GameObjectMessage(Vehicle_DeployStateChanged, subject),
          mState(state),
          mPreviousState(previous) {}
    int32_t mState;
    int32_t mPreviousState;
};

class VehiclePowerStateChangedMessage : public GameObjectMessage {
public:
    VehiclePowerStateChangedMessage(GameObject* subject, int32_t state, int32_t previous)
        : GameObjectMessage(Vehicle_PowerStateChanged, subject),
          mState(state),
          mPreviousState(previous) {}
    int32_t mState;
    int32_t mPreviousState;
};

class VehicleMaxHealthBonusChangedMessage : public GameObjectMessage {
public:
    VehicleMaxHealthBonusChangedMessage(GameObject* subject, float bonus)
        : GameObjectMessage(Vehicle_MaxHealthBonusChanged, subject), mBonus(bonus) {}
    float mBonus;
};

class VehicleFlightStatusChangedMessage : public GameObjectMessage {
public:
    VehicleFlightStatusChangedMessage(GameObject* subject, int32_t from, int32_t to)
        : GameObjectMessage(Vehicle_FlightStatusChanged, subject), mFrom(from), mTo(to) {}
    int32_t mFrom;
    int32_t mTo;
};

class FrameComponentDamageStatusChangedMessage : public GameObjectMessage {
public:
    FrameComponentDamageStatusChangedMessage(GameObject* subject, int32_t component)
        : GameObjectMessage(FrameVehicle_ComponentDamageChanged, subject), mComponent(component) {}
    int32_t mComponent;
};
