#pragma once
#include <cstddef>
#include <cstdint>
#include <map>
#include <vector>

#include "testpeer/TestPeer.h"

class GameObjectManager;
class Weapon;

// The built-in world's side of the fighting.  It hears the player's weapons
// as a world server does (firing started and stopped, each shot, a reload
// request), prints what it heard, and answers a reload as a server does:
// the magazine filled from the soldier's backpack boxes of its kind.  The
// world reads its objects (who holds a weapon, what a box holds) from the
// client's copy of them, which the world's own messages made.
class PeerCombat {
public:
    // The requests the combat answers; the world script leaves them to it.
    static std::vector<int> ServedRequests();

    // One turn of the program's frame: the world's packets not read yet.
    void Step(testpeer::TestPeer& peer, GameObjectManager* objects);

private:
    void OnFireState(const testpeer::Bytes& packet, GameObjectManager* objects);
    void OnShot(const testpeer::Bytes& packet, GameObjectManager* objects);
    void OnReload(testpeer::TestPeer& peer, const testpeer::Bytes& packet,
                  GameObjectManager* objects);

    size_t mSeen = 0;
    // Shots heard of each weapon since it last started firing.
    std::map<uint16_t, uint32_t> mShots;
};
