#pragma once
#include <cstddef>
#include <cstdint>
#include <map>

#include "core/math/Vector3d.h"
#include "testpeer/TestPeer.h"

class GameObjectManager;

// What the built-in world hears of a vehicle the player drives: the state
// messages the client sends for it, and its collision reports.  The first
// state of each vehicle is printed, then each that puts it a metre or more
// from the place printed last, so a run's output shows where the driver
// took it; every collision report is printed with its impact.
class PeerVehicleStates {
public:
    static constexpr float kReportDistance = 1.0f;

    // One turn of the program's frame: the world's packets not read yet.
    // The client's objects name the vehicle's type.
    void Step(const testpeer::TestPeer& peer, GameObjectManager* objects);

private:
    void ReportCollision(const testpeer::Bytes& packet, GameObjectManager* objects);

    size_t mSeen = 0;
    std::map<uint16_t, Vector3d> mReported;
};
