#pragma once

// Session upkeep and support messages.
//
// Each class is registered in the message catalogue under its opcode; a class
// without a field list travels as its opcode alone until its fields are added.

#include "knclient/messages/ChatMsg.h"
#include "knclient/net/NetMessage.h"

class SetChatFilterMessage : public NetMessage {
public:
    static constexpr int kOpcode = 99;

    SetChatFilterMessage() : NetMessage(kOpcode, true) {}
};

class LinkDeadAwarenessMsg : public NetMessage {
public:
    static constexpr int kOpcode = 103;

    LinkDeadAwarenessMsg() : NetMessage(kOpcode, false) {}
};

class SyncMessage : public NetMessage {
public:
    static constexpr int kOpcode = 155;

    SyncMessage() : NetMessage(kOpcode, false) {}
};

class DebugDrawMessage : public NetMessage {
public:
    static constexpr int kOpcode = 156;

    DebugDrawMessage() : NetMessage(kOpcode, false) {}
};

class CSAssistMessage : public NetMessage {
public:
    static constexpr int kOpcode = 174;

    CSAssistMessage() : NetMessage(kOpcode, false) {}
};

class CSAssistCommentMessage : public NetMessage {
public:
    static constexpr int kOpcode = 175;

    CSAssistCommentMessage() : NetMessage(kOpcode, false) {}
};

class VoiceHostInfo : public NetMessage {
public:
    static constexpr int kOpcode = 178;

    VoiceHostInfo() : NetMessage(kOpcode, false) {}
};

class SnoopMsg : public ChatMsg {
public:
    static constexpr int kOpcode = 188;

    SnoopMsg() : ChatMsg(kOpcode, false) {}
};

class ClockCalibrationMessage : public NetMessage {
public:
    static constexpr int kOpcode = 204;

    ClockCalibrationMessage() : NetMessage(kOpcode, true) {}
};

class CharacterKnowledgeMessage : public NetMessage {
public:
    static constexpr int kOpcode = 236;

    CharacterKnowledgeMessage() : NetMessage(kOpcode, false) {}
};

class MailMessage : public NetMessage {
public:
    static constexpr int kOpcode = 241;

    MailMessage() : NetMessage(kOpcode, false) {}
};
