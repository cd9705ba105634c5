#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/math/Vector3d.h"
#include "testpeer/TestPeer.h"

class GameObjectManager;
class Weapon;

// The built-in peer's characters: two soldiers of different empires, made
// by the program's own object records and sent as the world server does
// (their create messages, one list entry each and the list's end).
namespace peercharacters {

// The rifle of the world's kit and the holster a soldier carries it in (the
// right back one).
constexpr const char* kRifleType = "sample_rifle";
constexpr uint32_t kRifleHolster = 2;

// A rifle of the sample records under `rifleGuid`, its magazine (a full box
// under `magazineGuid`) in it; null when the records have none.  The caller
// owns it in the manager.
Weapon* MakeRifle(GameObjectManager& objects, uint16_t rifleGuid, uint16_t magazineGuid);

// "Vessa" of OL, online a minute ago, and "Torun" of AU, an hour ago.
constexpr const char* kFirstName = "Vessa";
constexpr uint32_t kFirstCharacterId = 41;

// The packets, or none when the records have no "avatar" type (the peer then
// has no characters to offer).
std::vector<testpeer::Bytes> Build(GameObjectManager& objects);

// The played character's soldier as the world makes it in the zone: its
// create message (standing at `at`, turned by `heading`, 16384 units a
// turn counter-clockwise from east) and the
// message that makes it the client's own avatar.  `create` is empty when
// the id is none of the peer's characters or no soldier could be made.
struct PlayedSoldier {
    uint16_t guid = 0;
    std::string name;
    testpeer::Bytes create;
    testpeer::Bytes current;
};
PlayedSoldier BuildPlayedSoldier(GameObjectManager& objects, uint32_t characterId,
                                 const Vector3d& at, int32_t heading);

}  // namespace peercharacters
