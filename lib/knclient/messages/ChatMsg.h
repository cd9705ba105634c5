#pragma once

// Chat, trade, social, shortcut and report messages.
//
// Each class is registered in the message catalogue under its opcode; a class
// without a field list travels as its opcode alone until its fields are added.

#include "knclient/net/NetMessage.h"

class ChatMsg : public NetMessage {
public:
    static constexpr int kOpcode = 18;

    ChatMsg() : NetMessage(kOpcode, true) {}

protected:
    ChatMsg(int opcode, bool valid) : NetMessage(opcode, valid) {}
};

class CreateShortcutMessage : public NetMessage {
public:
    static constexpr int kOpcode = 40;

    CreateShortcutMessage() : NetMessage(kOpcode, true) {}
};

class ChangeShortcutBankMessage : public NetMessage {
public:
    static constexpr int kOpcode = 41;

    ChangeShortcutBankMessage() : NetMessage(kOpcode, true) {}
};

class FavoritesRequest : public NetMessage {
public:
    static constexpr int kOpcode = 94;

    FavoritesRequest() : NetMessage(kOpcode, true) {}
};

class AvatarSearchCriteriaMessage : public NetMessage {
public:
    static constexpr int kOpcode = 100;

    AvatarSearchCriteriaMessage() : NetMessage(kOpcode, true) {}
};

class TradeMessage : public NetMessage {
public:
    static constexpr int kOpcode = 121;

    TradeMessage() : NetMessage(kOpcode, true) {}
};

class BugReportMessage : public NetMessage {
public:
    static constexpr int kOpcode = 137;

    BugReportMessage() : NetMessage(kOpcode, true) {}
};

class VoiceHostRequest : public NetMessage {
public:
    static constexpr int kOpcode = 176;

    VoiceHostRequest() : NetMessage(kOpcode, true) {}
};

class VoiceHostKill : public NetMessage {
public:
    static constexpr int kOpcode = 177;

    VoiceHostKill() : NetMessage(kOpcode, true) {}
};

class SquadOrderResponse : public NetMessage {
public:
    static constexpr int kOpcode = 222;

    SquadOrderResponse() : NetMessage(kOpcode, true) {}
};
