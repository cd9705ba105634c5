#pragma once
#include <cstdint>

// Where the command uplinks work.  Kinds: 0 see friendlies, 1 see enemies,
// 2 EMP blast, 3 orbital strike, 4 squad recall, 5 platoon recall.  Without
// game properties every uplink is allowed everywhere.  In a cavern the first
// four follow their "..._caverns_enabled" game flags and the recalls are
// allowed; in a sanctuary only the recalls can be allowed, each by its
// "..._sanctuary_enabled" flag; every other zone allows every kind.
bool IsUplinkAllowedInZone(int32_t kind, int32_t zone);
// True outside caverns; in a cavern, whether any kind is allowed there.
bool AnyUplinkAllowedInZone(int32_t zone);
