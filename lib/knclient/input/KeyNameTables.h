#pragma once
#include <cstdint>

// The fixed vocabulary of key binding: the game actions and the names of
// keys, mouse buttons and controller buttons and hats.
inline constexpr int32_t kGameActionCount = 171;
// Actions below this are held (state) actions, the rest are raised once.
inline constexpr int32_t kFirstEventAction = 30;
// The event actions the game session handles as key commands.
inline constexpr int32_t kFirstCommandAction = 39;
inline constexpr int32_t kLastCommandAction = 170;
extern const char* const kGameActionNames[kGameActionCount];

struct KeyNameRow {
    const char* name;
    uint16_t code;
};
inline constexpr int32_t kKeyNameCount = 171;
extern const KeyNameRow kKeyNameRows[kKeyNameCount];

struct KeyAliasRow {
    const char* alias;
    const char* name;
};
inline constexpr int32_t kKeyAliasCount = 15;
extern const KeyAliasRow kKeyAliasRows[kKeyAliasCount];
