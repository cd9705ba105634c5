#pragma once

// Empire messages.
//
// Each class is registered in the message catalogue under its opcode; a class
// without a field list travels as its opcode alone until its fields are added.

#include "knclient/net/NetMessage.h"

class EmpireIncentivesMessage : public NetMessage {
public:
    static constexpr int kOpcode = 153;

    EmpireIncentivesMessage() : NetMessage(kOpcode, false) {}
};

class EmpireChangeTimeMessage : public NetMessage {
public:
    static constexpr int kOpcode = 203;

    EmpireChangeTimeMessage() : NetMessage(kOpcode, false) {}
};

class EmpireBenefitsMessage : public NetMessage {
public:
    static constexpr int kOpcode = 215;

    EmpireBenefitsMessage() : NetMessage(kOpcode, false) {}
};

class ForceEmpireMessage : public NetMessage {
public:
    static constexpr int kOpcode = 216;

    ForceEmpireMessage() : NetMessage(kOpcode, false) {}
};
