#pragma once

// Login-session ping message.
//
// Each class is registered in the message catalogue under its opcode; a class
// without a field list travels as its opcode alone until its fields are added.

#include "knclient/net/NetMessage.h"

class PingMsg : public NetMessage {
public:
    static constexpr int kOpcode = 26;

    PingMsg() : NetMessage(kOpcode, true) {}
};
