#pragma once

// Action, generic action and attribute messages.
//
// Each class is registered in the message catalogue under its opcode; a class
// without a field list travels as its opcode alone until its fields are added.

#include "knclient/net/NetMessage.h"

class ActionResultMessage : public NetMessage {
public:
    static constexpr int kOpcode = 31;

    ActionResultMessage() : NetMessage(kOpcode, false) {}
};

class ActionProgressMessage : public NetMessage {
public:
    static constexpr int kOpcode = 33;

    ActionProgressMessage() : NetMessage(kOpcode, false) {}
};

class ActionCancelMessage : public NetMessage {
public:
    static constexpr int kOpcode = 34;

    ActionCancelMessage() : NetMessage(kOpcode, true) {}
};

class ActionCancelAcknowledgeMessage : public NetMessage {
public:
    static constexpr int kOpcode = 35;

    ActionCancelAcknowledgeMessage() : NetMessage(kOpcode, false) {}
};

class SetEmpireMessage : public NetMessage {
public:
    static constexpr int kOpcode = 36;

    SetEmpireMessage() : NetMessage(kOpcode, false) {}
};

class KorvaneAttributeMessage : public NetMessage {
public:
    static constexpr int kOpcode = 44;

    KorvaneAttributeMessage() : NetMessage(kOpcode, true) {}
};

class GenericObjectActionMessage : public NetMessage {
public:
    static constexpr int kOpcode = 86;

    GenericObjectActionMessage() : NetMessage(kOpcode, true) {}
};

class ObjectDetectedMessage : public NetMessage {
public:
    static constexpr int kOpcode = 97;

    ObjectDetectedMessage() : NetMessage(kOpcode, true) {}
};

class GenericObjectAction2Message : public NetMessage {
public:
    static constexpr int kOpcode = 128;

    GenericObjectAction2Message() : NetMessage(kOpcode, true) {}
};

class KorvaneStringAttributeMessage : public NetMessage {
public:
    static constexpr int kOpcode = 146;

    KorvaneStringAttributeMessage() : NetMessage(kOpcode, false) {}
};

class GenericActionMessage : public NetMessage {
public:
    static constexpr int kOpcode = 167;

    GenericActionMessage() : NetMessage(kOpcode, true) {}
};

class GenericObjectActionAtPositionMessage : public NetMessage {
public:
    static constexpr int kOpcode = 212;

    GenericObjectActionAtPositionMessage() : NetMessage(kOpcode, true) {}
};
