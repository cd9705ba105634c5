#pragma once

// The opcodes the world session hands to the social router, read from the
// receive column of the message table.

#include <set>

#include "knclient/net/NetMessageTable.h"

namespace sessiontest {

inline const std::set<int>& SocialOpcodes() {
    static const std::set<int> opcodes = [] {
        std::set<int> rows;
#define KN_SOCIAL_NotReceived false
#define KN_SOCIAL_Decode(flags) false
#define KN_SOCIAL_Social(flags) true
#define KN_SOCIAL_Session(handler, flags) false
#define KN_SOCIAL_Game(flags) false
#define KN_SOCIAL_ROW(opcode, cls, directions, delivery, receive) \
    if (KN_SOCIAL_##receive) {                                    \
        rows.insert(opcode);                                      \
    }
        KORVANE_NET_MESSAGES(KN_SOCIAL_ROW)
#undef KN_SOCIAL_ROW
#undef KN_SOCIAL_Session
#undef KN_SOCIAL_Game
#undef KN_SOCIAL_Social
#undef KN_SOCIAL_Decode
#undef KN_SOCIAL_NotReceived
        return rows;
    }();
    return opcodes;
}

}  // namespace sessiontest
