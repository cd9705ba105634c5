#pragma once
#include <cstdint>

// The zure module kinds: 1 empty, 2 bind, 3 defender, 4 vehicle, 5 weapon,
// 6 healing, 7 pain, 8 bind point, 9 fortifier; any other value is invalid.

// The keyword of a kind ("empty", "bind", ...), "invalid" for other values.
const char* ZureModuleTypeName(uint32_t moduleType);
// The text key of a kind, charged or not; "invalid" for other values.
const char* ZureModuleTypeTextKey(uint32_t moduleType, bool charged);
// The map colour of a kind as 0xRRGGBB.
uint32_t ZureModuleTypeColor(uint32_t moduleType);
// The kind's bit in a module mask; 0 for empty and invalid kinds.
uint32_t ZureModuleTypeBit(uint32_t moduleType);
