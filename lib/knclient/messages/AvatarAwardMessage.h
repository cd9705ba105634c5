#pragma once

// Experience, award, statistics and soul-mark messages.
//
// Each class is registered in the message catalogue under its opcode; a class
// without a field list travels as its opcode alone until its fields are added.

#include "knclient/net/NetMessage.h"

class AvatarStatisticsMessage : public NetMessage {
public:
    static constexpr int kOpcode = 127;

    AvatarStatisticsMessage() : NetMessage(kOpcode, false) {}
};

class SoulMarkMessage : public NetMessage {
public:
    static constexpr int kOpcode = 157;

    SoulMarkMessage() : NetMessage(kOpcode, true) {}
};

class BattleExperienceMessage : public NetMessage {
public:
    static constexpr int kOpcode = 180;

    BattleExperienceMessage() : NetMessage(kOpcode, false) {}
};

class ExperienceAddedMessage : public NetMessage {
public:
    static constexpr int kOpcode = 184;

    ExperienceAddedMessage() : NetMessage(kOpcode, false) {}
};

class AvatarAwardMessage : public NetMessage {
public:
    static constexpr int kOpcode = 207;

    AvatarAwardMessage() : NetMessage(kOpcode, false) {}
};

class DisplayedAwardMessage : public NetMessage {
public:
    static constexpr int kOpcode = 209;

    DisplayedAwardMessage() : NetMessage(kOpcode, true) {}
};
