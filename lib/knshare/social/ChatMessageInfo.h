#pragma once
#include <cstdint>

// One row of the chat-type table: every kind of chat message and chat command
// the client knows, numbered 0..314. The token is a key of the language
// string table ("@CMT_...") or a literal command word starting with '/'; the
// security flag is the rights category a player needs (0: everyone).
struct ChatMessageInfo {
    int32_t id;
    const char* displayName;
    const char* token;
    int32_t securityFlag;
};

constexpr uint32_t kChatMessageTypeCount = 315;

// The table row of a chat type; null for 315 and above.
const ChatMessageInfo* GetChatMessageInfo(uint32_t type);

// The three lookups of the chat manager. A type of 315 or more (a negative
// number converted to unsigned counts as large) logs the bounds error; the
// name and token lookups then answer null and the flag lookup 0.
const char* GetChatNameFromChatType(uint32_t type);
const char* GetChatTokenFromChatType(uint32_t type);
int32_t GetSecurityFlagFromChatType(uint32_t type);
