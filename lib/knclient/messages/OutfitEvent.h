#pragma once

// Outfit and friends messages.
//
// Each class is registered in the message catalogue under its opcode; a class
// without a field list travels as its opcode alone until its fields are added.

#include "knclient/net/NetMessage.h"

class FriendsRequest : public NetMessage {
public:
    static constexpr int kOpcode = 114;

    FriendsRequest() : NetMessage(kOpcode, true) {}
};

class FriendsResponse : public NetMessage {
public:
    static constexpr int kOpcode = 115;

    FriendsResponse() : NetMessage(kOpcode, false) {}
};

class OutfitMembershipRequest : public NetMessage {
public:
    static constexpr int kOpcode = 140;

    OutfitMembershipRequest() : NetMessage(kOpcode, true) {}
};

class OutfitMembershipResponse : public NetMessage {
public:
    static constexpr int kOpcode = 141;

    OutfitMembershipResponse() : NetMessage(kOpcode, false) {}
};

class OutfitRequest : public NetMessage {
public:
    static constexpr int kOpcode = 142;

    OutfitRequest() : NetMessage(kOpcode, true) {}
};

class OutfitEvent : public NetMessage {
public:
    static constexpr int kOpcode = 143;

    OutfitEvent() : NetMessage(kOpcode, false) {}
};

class OutfitMemberEvent : public NetMessage {
public:
    static constexpr int kOpcode = 144;

    OutfitMemberEvent() : NetMessage(kOpcode, false) {}
};

class OutfitMemberUpdate : public NetMessage {
public:
    static constexpr int kOpcode = 145;

    OutfitMemberUpdate() : NetMessage(kOpcode, false) {}
};

class OutfitListEvent : public NetMessage {
public:
    static constexpr int kOpcode = 152;

    OutfitListEvent() : NetMessage(kOpcode, false) {}
};

class OutfitBenefitMessage : public NetMessage {
public:
    static constexpr int kOpcode = 202;

    OutfitBenefitMessage() : NetMessage(kOpcode, false) {}
};
