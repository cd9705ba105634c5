#pragma once
#include <vector>

#include "testpeer/TestPeer.h"

class GameObjectManager;

// The built-in peer's characters: two soldiers of different empires, made
// by the program's own object records and sent as the world server does
// (their create messages, one list entry each and the list's end).
namespace peercharacters {

// "Vessa" of OL, online a minute ago, and "Torun" of AU, an hour ago.
constexpr const char* kFirstName = "Vessa";
constexpr uint32_t kFirstCharacterId = 41;

// The packets, or none when the records have no "avatar" type (the peer then
// has no characters to offer).
std::vector<testpeer::Bytes> Build(GameObjectManager& objects);

}  // namespace peercharacters
