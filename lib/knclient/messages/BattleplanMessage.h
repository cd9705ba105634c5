#pragma once

// Battle-plan, uplink and orbital-strike messages.
//
// Each class is registered in the message catalogue under its opcode; a class
// without a field list travels as its opcode alone until its fields are added.

#include "knclient/net/NetMessage.h"

class UplinkPositionEvent : public NetMessage {
public:
    static constexpr int kOpcode = 158;

    UplinkPositionEvent() : NetMessage(kOpcode, false) {}
};

class UplinkRequest : public NetMessage {
public:
    static constexpr int kOpcode = 162;

    UplinkRequest() : NetMessage(kOpcode, true) {}
};

class UplinkResponse : public NetMessage {
public:
    static constexpr int kOpcode = 163;

    UplinkResponse() : NetMessage(kOpcode, false) {}
};

class BattleplanMessage : public NetMessage {
public:
    static constexpr int kOpcode = 179;

    BattleplanMessage() : NetMessage(kOpcode, true) {}
};

class OrbitalStrikeWaypointMessage : public NetMessage {
public:
    static constexpr int kOpcode = 185;

    OrbitalStrikeWaypointMessage() : NetMessage(kOpcode, false) {}
};
