#pragma once

// Squad-definition and replication messages.
//
// Each class is registered in the message catalogue under its opcode; a class
// without a field list travels as its opcode alone until its fields are added.

#include "knclient/net/NetMessage.h"

class ReplicationStreamMessage : public NetMessage {
public:
    static constexpr int kOpcode = 230;

    ReplicationStreamMessage() : NetMessage(kOpcode, false) {}
};

class SquadDefinitionActionMessage : public NetMessage {
public:
    static constexpr int kOpcode = 231;

    SquadDefinitionActionMessage() : NetMessage(kOpcode, true) {}
};

class SquadDetailDefinitionUpdateMessage : public NetMessage {
public:
    static constexpr int kOpcode = 232;

    SquadDetailDefinitionUpdateMessage() : NetMessage(kOpcode, false) {}
};

class TacticsMessage : public NetMessage {
public:
    static constexpr int kOpcode = 233;

    TacticsMessage() : NetMessage(kOpcode, false) {}
};
