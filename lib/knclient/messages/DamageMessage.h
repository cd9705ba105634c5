#pragma once

// Combat messages.
//
// Each class is registered in the message catalogue under its opcode; a class
// without a field list travels as its opcode alone until its fields are added.

#include "knclient/net/NetMessage.h"

class DamageMessage : public NetMessage {
public:
    static constexpr int kOpcode = 11;

    DamageMessage() : NetMessage(kOpcode, false) {}
};

class HackMessage : public NetMessage {
public:
    static constexpr int kOpcode = 84;

    HackMessage() : NetMessage(kOpcode, false) {}
};

class TriggerEnvironmentalDamageMessage : public NetMessage {
public:
    static constexpr int kOpcode = 116;

    TriggerEnvironmentalDamageMessage() : NetMessage(kOpcode, false) {}
};

class DamageFeedbackMessage : public NetMessage {
public:
    static constexpr int kOpcode = 123;

    DamageFeedbackMessage() : NetMessage(kOpcode, false) {}
};

class TriggerBotAction : public NetMessage {
public:
    static constexpr int kOpcode = 130;

    TriggerBotAction() : NetMessage(kOpcode, false) {}
};

class InvalidTerrainMessage : public NetMessage {
public:
    static constexpr int kOpcode = 154;

    InvalidTerrainMessage() : NetMessage(kOpcode, true) {}
};

class DamageWithPositionMessage : public NetMessage {
public:
    static constexpr int kOpcode = 166;

    DamageWithPositionMessage() : NetMessage(kOpcode, false) {}
};

class ChainLashMessage : public NetMessage {
public:
    static constexpr int kOpcode = 197;

    ChainLashMessage() : NetMessage(kOpcode, false) {}
};

class LongRangeProjectileInfoMessage : public NetMessage {
public:
    static constexpr int kOpcode = 199;

    LongRangeProjectileInfoMessage() : NetMessage(kOpcode, true) {}
};

class ActOfGodMessage : public NetMessage {
public:
    static constexpr int kOpcode = 206;

    ActOfGodMessage() : NetMessage(kOpcode, false) {}
};

class ComponentDamageMessage : public NetMessage {
public:
    static constexpr int kOpcode = 211;

    ComponentDamageMessage() : NetMessage(kOpcode, false) {}
};
