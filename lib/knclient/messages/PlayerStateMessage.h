#pragma once

// Player and vehicle state messages.
//
// Each class is registered in the message catalogue under its opcode; a class
// without a field list travels as its opcode alone until its fields are added.

#include "knclient/net/NetMessage.h"

class PlayerStateMessage : public NetMessage {
public:
    static constexpr int kOpcode = 8;

    PlayerStateMessage() : NetMessage(kOpcode, false) {}
};

class CargoMountPointStatusMessage : public NetMessage {
public:
    static constexpr int kOpcode = 66;

    CargoMountPointStatusMessage() : NetMessage(kOpcode, false) {}
};

class ServerVehicleOverrideMsg : public NetMessage {
public:
    static constexpr int kOpcode = 78;

    ServerVehicleOverrideMsg() : NetMessage(kOpcode, false) {}
};

class TargetingInfoMessage : public NetMessage {
public:
    static constexpr int kOpcode = 80;

    TargetingInfoMessage() : NetMessage(kOpcode, false) {}
};

class DroppodLaunchResponseMessage : public NetMessage {
public:
    static constexpr int kOpcode = 85;

    DroppodLaunchResponseMessage() : NetMessage(kOpcode, false) {}
};

class AvatarVehicleTimerMessage : public NetMessage {
public:
    static constexpr int kOpcode = 87;

    AvatarVehicleTimerMessage() : NetMessage(kOpcode, false) {}
};

class DelayedPathMountMsg : public NetMessage {
public:
    static constexpr int kOpcode = 90;

    DelayedPathMountMsg() : NetMessage(kOpcode, false) {}
};

class OrbitalShuttleTimeMsg : public NetMessage {
public:
    static constexpr int kOpcode = 91;

    OrbitalShuttleTimeMsg() : NetMessage(kOpcode, false) {}
};

class DroppodFreefallingMessage : public NetMessage {
public:
    static constexpr int kOpcode = 104;

    DroppodFreefallingMessage() : NetMessage(kOpcode, false) {}
};

class OxygenStateMessage : public NetMessage {
public:
    static constexpr int kOpcode = 120;

    OxygenStateMessage() : NetMessage(kOpcode, false) {}
};

class OffshoreVehicleMessage : public NetMessage {
public:
    static constexpr int kOpcode = 133;

    OffshoreVehicleMessage() : NetMessage(kOpcode, false) {}
};

class PlayerStasisMessage : public NetMessage {
public:
    static constexpr int kOpcode = 138;

    PlayerStasisMessage() : NetMessage(kOpcode, false) {}
};

class AvatarDeadStateMessage : public NetMessage {
public:
    static constexpr int kOpcode = 173;

    AvatarDeadStateMessage() : NetMessage(kOpcode, false) {}
};

class PlayerStateShiftMessage : public NetMessage {
public:
    static constexpr int kOpcode = 190;

    PlayerStateShiftMessage() : NetMessage(kOpcode, false) {}
};

class ZipLineMessage : public NetMessage {
public:
    static constexpr int kOpcode = 191;

    ZipLineMessage() : NetMessage(kOpcode, true) {}
};
