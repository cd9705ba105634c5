#pragma once

// Player, vehicle and object state messages.
//
// Each class is registered in the message catalogue under its opcode; a class
// without a field list travels as its opcode alone until its fields are added.

#include "knclient/net/NetMessage.h"

class VehicleStateMessage : public NetMessage {
public:
    static constexpr int kOpcode = 27;

    VehicleStateMessage() : NetMessage(kOpcode, true) {}
};

class FrameVehicleStateMessage : public NetMessage {
public:
    static constexpr int kOpcode = 28;

    FrameVehicleStateMessage() : NetMessage(kOpcode, true) {}
};

class GenericObjectStateMsg : public NetMessage {
public:
    static constexpr int kOpcode = 29;

    GenericObjectStateMsg() : NetMessage(kOpcode, false) {}
};

class ChildObjectStateMessage : public NetMessage {
public:
    static constexpr int kOpcode = 30;

    ChildObjectStateMessage() : NetMessage(kOpcode, true) {}
};

class ProjectileStateMessage : public NetMessage {
public:
    static constexpr int kOpcode = 63;

    ProjectileStateMessage() : NetMessage(kOpcode, true) {}
};

class VehicleSubStateMessage : public NetMessage {
public:
    static constexpr int kOpcode = 109;

    VehicleSubStateMessage() : NetMessage(kOpcode, true) {}
};

class AvatarGrenadeStateMessage : public NetMessage {
public:
    static constexpr int kOpcode = 169;

    AvatarGrenadeStateMessage() : NetMessage(kOpcode, true) {}
};

class MapObjectStateBlockMessage : public NetMessage {
public:
    static constexpr int kOpcode = 187;

    MapObjectStateBlockMessage() : NetMessage(kOpcode, false) {}
};

class PlayerStateMessageUpstream : public NetMessage {
public:
    static constexpr int kOpcode = 189;

    PlayerStateMessageUpstream() : NetMessage(kOpcode, true) {}
};
