#pragma once

// Object lifecycle and inventory messages.
//
// Each class is registered in the message catalogue under its opcode; a class
// without a field list travels as its opcode alone until its fields are added.

#include "knclient/net/NetMessage.h"

class ObjectCreateMessage : public NetMessage {
public:
    static constexpr int kOpcode = 23;
    static constexpr int kSecondOpcode = 24;

    ObjectCreateMessage() : NetMessage(kOpcode, false) {}

protected:
    bool IsOwnOpcode(int opcode) const override {
        return opcode == kOpcode || opcode == kSecondOpcode;
    }
};

class ObjectDeleteMessage : public NetMessage {
public:
    static constexpr int kOpcode = 25;

    ObjectDeleteMessage() : NetMessage(kOpcode, false) {}
};

class ObjectAttachMessage : public NetMessage {
public:
    static constexpr int kOpcode = 42;

    ObjectAttachMessage() : NetMessage(kOpcode, false) {}
};

class SetCurrentAvatarMessage : public NetMessage {
public:
    static constexpr int kOpcode = 50;

    SetCurrentAvatarMessage() : NetMessage(kOpcode, false) {}
};

class ObjectHeldMessage : public NetMessage {
public:
    static constexpr int kOpcode = 51;

    ObjectHeldMessage() : NetMessage(kOpcode, true) {}
};

class ItemTransactionResultMessage : public NetMessage {
public:
    static constexpr int kOpcode = 69;

    ItemTransactionResultMessage() : NetMessage(kOpcode, false) {}
};

class DeployableObjectsInfoMessage : public NetMessage {
public:
    static constexpr int kOpcode = 118;

    DeployableObjectsInfoMessage() : NetMessage(kOpcode, false) {}
};

class DestroyDisplayMessage : public NetMessage {
public:
    static constexpr int kOpcode = 129;

    DestroyDisplayMessage() : NetMessage(kOpcode, false) {}
};

class ObjectDeployedMessage : public NetMessage {
public:
    static constexpr int kOpcode = 134;

    ObjectDeployedMessage() : NetMessage(kOpcode, false) {}
};

class ObjectDeployedCountMessage : public NetMessage {
public:
    static constexpr int kOpcode = 135;

    ObjectDeployedCountMessage() : NetMessage(kOpcode, false) {}
};

class PropertyOverrideMessage : public NetMessage {
public:
    static constexpr int kOpcode = 213;

    PropertyOverrideMessage() : NetMessage(kOpcode, false) {}
};
