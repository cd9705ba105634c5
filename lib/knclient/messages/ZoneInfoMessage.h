#pragma once

// World, zone and facility messages.
//
// Each class is registered in the message catalogue under its opcode; a class
// without a field list travels as its opcode alone until its fields are added.

#include "knclient/net/NetMessage.h"

class TimeOfDayMessage : public NetMessage {
public:
    static constexpr int kOpcode = 72;

    TimeOfDayMessage() : NetMessage(kOpcode, false) {}
};

class WeatherMessage : public NetMessage {
public:
    static constexpr int kOpcode = 149;

    WeatherMessage() : NetMessage(kOpcode, false) {}
};

class HotSpotUpdateMessage : public NetMessage {
public:
    static constexpr int kOpcode = 159;

    HotSpotUpdateMessage() : NetMessage(kOpcode, false) {}
};

class BuildingInfoUpdateMessage : public NetMessage {
public:
    static constexpr int kOpcode = 160;

    BuildingInfoUpdateMessage() : NetMessage(kOpcode, false) {}
};

class WarpgateRequest : public NetMessage {
public:
    static constexpr int kOpcode = 164;

    WarpgateRequest() : NetMessage(kOpcode, true) {}
};

class WarpgateResponse : public NetMessage {
public:
    static constexpr int kOpcode = 165;

    WarpgateResponse() : NetMessage(kOpcode, false) {}
};

class ContinentalLockUpdateMessage : public NetMessage {
public:
    static constexpr int kOpcode = 168;

    ContinentalLockUpdateMessage() : NetMessage(kOpcode, false) {}
};

class ZonePopulationUpdateMessage : public NetMessage {
public:
    static constexpr int kOpcode = 182;

    ZonePopulationUpdateMessage() : NetMessage(kOpcode, false) {}
};

class CaptureFlagUpdateMessage : public NetMessage {
public:
    static constexpr int kOpcode = 192;

    CaptureFlagUpdateMessage() : NetMessage(kOpcode, false) {}
};

class ZureModuleUpdateMessage : public NetMessage {
public:
    static constexpr int kOpcode = 193;

    ZureModuleUpdateMessage() : NetMessage(kOpcode, false) {}
};

class ZoneInfoMessage : public NetMessage {
public:
    static constexpr int kOpcode = 198;

    ZoneInfoMessage() : NetMessage(kOpcode, false) {}
};

class ModuleLimitsMessage : public NetMessage {
public:
    static constexpr int kOpcode = 201;

    ModuleLimitsMessage() : NetMessage(kOpcode, false) {}
};

class DensityLevelUpdateMessage : public NetMessage {
public:
    static constexpr int kOpcode = 205;

    DensityLevelUpdateMessage() : NetMessage(kOpcode, false) {}
};

class RespawnAMSInfoMessage : public NetMessage {
public:
    static constexpr int kOpcode = 210;

    RespawnAMSInfoMessage() : NetMessage(kOpcode, true) {}
};

class WarpgateLinkOverrideMessage : public NetMessage {
public:
    static constexpr int kOpcode = 214;

    WarpgateLinkOverrideMessage() : NetMessage(kOpcode, false) {}
};

class BroadcastWarpgateUpdateMessage : public NetMessage {
public:
    static constexpr int kOpcode = 217;

    BroadcastWarpgateUpdateMessage() : NetMessage(kOpcode, false) {}
};

class ZoneLockInfoMessage : public NetMessage {
public:
    static constexpr int kOpcode = 223;

    ZoneLockInfoMessage() : NetMessage(kOpcode, false) {}
};

class ZoneForcedCavernConnectionsMessage : public NetMessage {
public:
    static constexpr int kOpcode = 227;

    ZoneForcedCavernConnectionsMessage() : NetMessage(kOpcode, false) {}
};
