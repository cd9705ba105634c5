#pragma once

// Vehicle mounting and deployment messages.
//
// Each class is registered in the message catalogue under its opcode; a class
// without a field list travels as its opcode alone until its fields are added.

#include "knclient/net/NetMessage.h"

class MountVehicleMsg : public NetMessage {
public:
    static constexpr int kOpcode = 14;

    MountVehicleMsg() : NetMessage(kOpcode, true) {}
};

class DismountVehicleMsg : public NetMessage {
public:
    static constexpr int kOpcode = 15;

    DismountVehicleMsg() : NetMessage(kOpcode, true) {}
};

class MountVehicleCargoMsg : public NetMessage {
public:
    static constexpr int kOpcode = 64;

    MountVehicleCargoMsg() : NetMessage(kOpcode, true) {}
};

class DismountVehicleCargoMsg : public NetMessage {
public:
    static constexpr int kOpcode = 65;

    DismountVehicleCargoMsg() : NetMessage(kOpcode, true) {}
};

class DeployRequestMessage : public NetMessage {
public:
    static constexpr int kOpcode = 75;

    DeployRequestMessage() : NetMessage(kOpcode, true) {}
};

class DroppodLaunchRequestMessage : public NetMessage {
public:
    static constexpr int kOpcode = 83;

    DroppodLaunchRequestMessage() : NetMessage(kOpcode, true) {}
};

class DismountBuildingMsg : public NetMessage {
public:
    static constexpr int kOpcode = 124;

    DismountBuildingMsg() : NetMessage(kOpcode, true) {}
};
