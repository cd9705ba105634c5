#pragma once

// Effect, sound, help and game messages.
//
// Each class is registered in the message catalogue under its opcode; a class
// without a field list travels as its opcode alone until its fields are added.

#include "knclient/net/NetMessage.h"

class TriggerEffectMessage : public NetMessage {
public:
    static constexpr int kOpcode = 81;

    TriggerEffectMessage() : NetMessage(kOpcode, false) {}
};

class FavoritesResponse : public NetMessage {
public:
    static constexpr int kOpcode = 95;

    FavoritesResponse() : NetMessage(kOpcode, false) {}
};

class FavoritesMessage : public NetMessage {
public:
    static constexpr int kOpcode = 96;

    FavoritesMessage() : NetMessage(kOpcode, false) {}
};

class AvatarFirstTimeEventMessage : public NetMessage {
public:
    static constexpr int kOpcode = 105;

    AvatarFirstTimeEventMessage() : NetMessage(kOpcode, true) {}
};

class TriggerSoundMessage : public NetMessage {
public:
    static constexpr int kOpcode = 107;

    TriggerSoundMessage() : NetMessage(kOpcode, false) {}
};

class TrainingZoneMessage : public NetMessage {
public:
    static constexpr int kOpcode = 117;

    TrainingZoneMessage() : NetMessage(kOpcode, true) {}
};

class AudioSequenceMessage : public NetMessage {
public:
    static constexpr int kOpcode = 225;

    AudioSequenceMessage() : NetMessage(kOpcode, false) {}
};

class MissionActionMessage : public NetMessage {
public:
    static constexpr int kOpcode = 228;

    MissionActionMessage() : NetMessage(kOpcode, true) {}
};

class MissionKillTriggerMessage : public NetMessage {
public:
    static constexpr int kOpcode = 229;

    MissionKillTriggerMessage() : NetMessage(kOpcode, true) {}
};

class RabbitUpdateMessage : public NetMessage {
public:
    static constexpr int kOpcode = 234;

    RabbitUpdateMessage() : NetMessage(kOpcode, false) {}
};

class GameScoreUpdateMessage : public NetMessage {
public:
    static constexpr int kOpcode = 237;

    GameScoreUpdateMessage() : NetMessage(kOpcode, false) {}
};

class QueueTimedHelpMessage : public NetMessage {
public:
    static constexpr int kOpcode = 240;

    QueueTimedHelpMessage() : NetMessage(kOpcode, false) {}
};

class GameVarUpdate : public NetMessage {
public:
    static constexpr int kOpcode = 242;

    GameVarUpdate() : NetMessage(kOpcode, false) {}
};
