#pragma once

// Hit, collision and damage messages.
//
// Each class is registered in the message catalogue under its opcode; a class
// without a field list travels as its opcode alone until its fields are added.

#include "knclient/net/NetMessage.h"

class HitMessage : public NetMessage {
public:
    static constexpr int kOpcode = 9;

    HitMessage() : NetMessage(kOpcode, true) {}
};

class HitHint : public NetMessage {
public:
    static constexpr int kOpcode = 10;

    HitHint() : NetMessage(kOpcode, true) {}
};

class DestroyMessage : public NetMessage {
public:
    static constexpr int kOpcode = 12;

    DestroyMessage() : NetMessage(kOpcode, false) {}
};

class GenericCollisionMsg : public NetMessage {
public:
    static constexpr int kOpcode = 60;

    GenericCollisionMsg() : NetMessage(kOpcode, true) {}
};

class QuantityUpdateMessage : public NetMessage {
public:
    static constexpr int kOpcode = 61;

    QuantityUpdateMessage() : NetMessage(kOpcode, false) {}
};

class ArmorChangedMessage : public NetMessage {
public:
    static constexpr int kOpcode = 62;

    ArmorChangedMessage() : NetMessage(kOpcode, false) {}
};

class RepairMessage : public NetMessage {
public:
    static constexpr int kOpcode = 77;

    RepairMessage() : NetMessage(kOpcode, false) {}
};

class LashMessage : public NetMessage {
public:
    static constexpr int kOpcode = 79;

    LashMessage() : NetMessage(kOpcode, true) {}
};

class AIDamage : public NetMessage {
public:
    static constexpr int kOpcode = 92;

    AIDamage() : NetMessage(kOpcode, true) {}
};

class SplashHitMessage : public NetMessage {
public:
    static constexpr int kOpcode = 98;

    SplashHitMessage() : NetMessage(kOpcode, true) {}
};

class AggravatedDamageMessage : public NetMessage {
public:
    static constexpr int kOpcode = 106;

    AggravatedDamageMessage() : NetMessage(kOpcode, false) {}
};

class QuantityDeltaUpdateMessage : public NetMessage {
public:
    static constexpr int kOpcode = 196;

    QuantityDeltaUpdateMessage() : NetMessage(kOpcode, false) {}
};
