#pragma once

// Squad and platoon messages.
//
// Each class is registered in the message catalogue under its opcode; a class
// without a field list travels as its opcode alone until its fields are added.

#include "knclient/net/NetMessage.h"

class AvatarSearchResponse : public NetMessage {
public:
    static constexpr int kOpcode = 101;

    AvatarSearchResponse() : NetMessage(kOpcode, false) {}
};

class SquadMembershipRequest : public NetMessage {
public:
    static constexpr int kOpcode = 110;

    SquadMembershipRequest() : NetMessage(kOpcode, true) {}
};

class SquadMembershipResponse : public NetMessage {
public:
    static constexpr int kOpcode = 111;

    SquadMembershipResponse() : NetMessage(kOpcode, false) {}
};

class SquadMemberEvent : public NetMessage {
public:
    static constexpr int kOpcode = 112;

    SquadMemberEvent() : NetMessage(kOpcode, false) {}
};

class PlatoonEvent : public NetMessage {
public:
    static constexpr int kOpcode = 113;

    PlatoonEvent() : NetMessage(kOpcode, false) {}
};

class SquadState : public NetMessage {
public:
    static constexpr int kOpcode = 119;

    SquadState() : NetMessage(kOpcode, false) {}
};

class SquadWaypointRequest : public NetMessage {
public:
    static constexpr int kOpcode = 131;

    SquadWaypointRequest() : NetMessage(kOpcode, true) {}
};

class SquadWaypointEvent : public NetMessage {
public:
    static constexpr int kOpcode = 132;

    SquadWaypointEvent() : NetMessage(kOpcode, false) {}
};

class SquadMainTerminalMessage : public NetMessage {
public:
    static constexpr int kOpcode = 219;

    SquadMainTerminalMessage() : NetMessage(kOpcode, true) {}
};

class SquadMainTerminalResponseMessage : public NetMessage {
public:
    static constexpr int kOpcode = 220;

    SquadMainTerminalResponseMessage() : NetMessage(kOpcode, false) {}
};

class SquadOrderMessage : public NetMessage {
public:
    static constexpr int kOpcode = 221;

    SquadOrderMessage() : NetMessage(kOpcode, false) {}
};

class SquadBindInfoMessage : public NetMessage {
public:
    static constexpr int kOpcode = 224;

    SquadBindInfoMessage() : NetMessage(kOpcode, false) {}
};

class SquadFacilityBindInfoMessage : public NetMessage {
public:
    static constexpr int kOpcode = 226;

    SquadFacilityBindInfoMessage() : NetMessage(kOpcode, false) {}
};

class SquadInvitationRequestMessage : public NetMessage {
public:
    static constexpr int kOpcode = 235;

    SquadInvitationRequestMessage() : NetMessage(kOpcode, false) {}
};
