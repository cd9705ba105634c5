#pragma once
#include <chrono>
#include <cstdint>

#include "testpeer/TestPeer.h"

class GameObject;
class GameObjectManager;

// The built-in world's soldier takes a seat: once the client has made the
// zone's objects, the world seats the first soldier it announced in the
// first seat of the first vehicle, as a server does when a soldier mounts,
// and a few seconds after the client shows him seated it lets him out
// again.  Each step is printed once the client's objects show it, and so
// are the vehicle's driven effects (headlights, exhaust) coming and going.
class PeerSeating {
public:
    // How long the soldier sits before the world lets him out.
    static constexpr std::chrono::milliseconds kSitting{3000};

    // One turn of the program's frame: the guids are the announced
    // objects' (0 while none of that kind is known).
    void Step(testpeer::TestPeer& peer, GameObjectManager& objects, uint16_t soldierGuid,
              uint16_t vehicleGuid);
    // Whether the soldier has sat and left again.
    bool IsDone() const { return mStage == Stage::kDone; }

private:
    enum class Stage { kWaiting, kMountSent, kSeated, kDismountSent, kDone };

    Stage mStage = Stage::kWaiting;
    std::chrono::steady_clock::time_point mSeatedAt{};
    // The driven effects were seen (and not yet seen put out).
    bool mEffectsShown = false;
};
