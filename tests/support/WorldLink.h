#pragma once
// A world session on the loopback test peer: connect it as the game hub's,
// step both sides on a hand-moved clock, and read back what the peer's world
// server received.
#include <chrono>
#include <cstdint>
#include <functional>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "knclient/game/links/KorvaneCommGameHost.h"
#include "knclient/game/session/KorvaneGame.h"
#include "knclient/session/KorvaneComm.h"
#include "knclient/session/ServerConnection.h"
#include "support/ObjectTestFixture.h"
#include "testpeer/TestPeer.h"

namespace peertest {

class WorldLink {
public:
    WorldLink(KorvaneGameHost* host, objtest::ManualClock& clock)
        : sessionHost(comm, host), clock(clock) {}

    // Starts the peer and opens the session's connection to it; false on a
    // failure.
    bool Start() {
        return comm.Initialize(false) && peer.Start() &&
               comm.GetConnection()->Connect("127.0.0.1", peer.GetWorldPort(), true) == 0;
    }
    // Starts, makes the session the game's host and waits for the link.
    bool Connect(KorvaneGame& game) {
        if (!Start()) {
            return false;
        }
        game.SetHost(&sessionHost);
        return Pump([&] { return comm.IsConnected(); });
    }
    // One step of both sides, the clock a millisecond on.
    void Step() {
        clock.Advance(1);
        peer.Pump();
        comm.Update(clock.Now());
    }
    // Steps until `done` holds (a few seconds of real time at most).
    bool Pump(const std::function<bool()>& done) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!done()) {
            if (std::chrono::steady_clock::now() > end) {
                return false;
            }
            Step();
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        return true;
    }
    // The messages of the opcode the peer got so far.
    std::vector<testpeer::Bytes> Found(int opcode) const {
        std::vector<testpeer::Bytes> out;
        for (const testpeer::Bytes& packet : peer.GetWorldPackets()) {
            if (!packet.empty() && packet[0] == opcode) {
                out.push_back(packet);
            }
        }
        return out;
    }
    // The messages of the opcode the peer got, once `expected` of them
    // arrived (more show when they came first).
    std::vector<testpeer::Bytes> Received(int opcode, size_t expected) {
        EXPECT_TRUE(Pump([&] { return Found(opcode).size() >= expected; }));
        return Found(opcode);
    }

    KorvaneComm comm;
    testpeer::TestPeer peer;
    KorvaneCommGameHost sessionHost;
    objtest::ManualClock& clock;
};

}  // namespace peertest
