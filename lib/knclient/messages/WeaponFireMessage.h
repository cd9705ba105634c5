#pragma once

// Weapon fire and fire-mode messages.
//
// Each class is registered in the message catalogue under its opcode; a class
// without a field list travels as its opcode alone until its fields are added.

#include "knclient/net/NetMessage.h"

class ReloadMessage : public NetMessage {
public:
    static constexpr int kOpcode = 13;

    ReloadMessage() : NetMessage(kOpcode, true) {}
};

class WeaponFireMessage : public NetMessage {
public:
    static constexpr int kOpcode = 52;

    WeaponFireMessage() : NetMessage(kOpcode, true) {}
};

class ChangeFireStateMessage : public NetMessage {
public:
    static constexpr int kOpcode = 57;
    static constexpr int kSecondOpcode = 58;

    ChangeFireStateMessage() : NetMessage(kOpcode, true) {}

protected:
    bool IsOwnOpcode(int opcode) const override {
        return opcode == kOpcode || opcode == kSecondOpcode;
    }
};

class ChangeFireModeMessage : public NetMessage {
public:
    static constexpr int kOpcode = 70;

    ChangeFireModeMessage() : NetMessage(kOpcode, true) {}
};

class ChangeAmmoMessage : public NetMessage {
public:
    static constexpr int kOpcode = 71;

    ChangeAmmoMessage() : NetMessage(kOpcode, true) {}
};

class WeaponDryFireMessage : public NetMessage {
public:
    static constexpr int kOpcode = 82;

    WeaponDryFireMessage() : NetMessage(kOpcode, true) {}
};

class WeaponJammedMessage : public NetMessage {
public:
    static constexpr int kOpcode = 102;

    WeaponJammedMessage() : NetMessage(kOpcode, true) {}
};

class WeaponDelayFireMessage : public NetMessage {
public:
    static constexpr int kOpcode = 136;

    WeaponDelayFireMessage() : NetMessage(kOpcode, true) {}
};

class WeaponLazeTargetPositionMessage : public NetMessage {
public:
    static constexpr int kOpcode = 200;

    WeaponLazeTargetPositionMessage() : NetMessage(kOpcode, true) {}
};
