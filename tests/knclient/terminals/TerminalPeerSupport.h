#pragma once
// A world session on the loopback test peer for the terminal screens'
// tests: connect it as the game hub's, pump it, and read back what the
// peer's world server received.
#include <chrono>
#include <cstdint>
#include <functional>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "knclient/game/KorvaneCommGameHost.h"
#include "knclient/game/KorvaneGame.h"
#include "knclient/session/KorvaneComm.h"
#include "knclient/session/ServerConnection.h"
#include "support/ObjectTestFixture.h"
#include "testpeer/TestPeer.h"

namespace terminaltest {

class WorldLink {
public:
    WorldLink(KorvaneGameHost* host, objtest::ManualClock& clock)
        : sessionHost(comm, host), clock(clock) {}

    // Connects and makes the session the game's host; false on a failure.
    bool Connect(KorvaneGame& game) {
        if (!comm.Initialize(false) || !peer.Start() ||
            comm.GetConnection()->Connect("127.0.0.1", peer.GetWorldPort(), true) != 0) {
            return false;
        }
        game.SetHost(&sessionHost);
        return Pump([&] { return comm.IsConnected(); });
    }
    bool Pump(const std::function<bool()>& done) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!done()) {
            if (std::chrono::steady_clock::now() > end) {
                return false;
            }
            clock.Advance(1);
            peer.Pump();
            comm.Update(clock.Now());
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        return true;
    }
    // The messages of the opcode the peer got, once `expected` of them
    // arrived (more show when they came first).
    std::vector<testpeer::Bytes> Received(int opcode, size_t expected) {
        auto found = [&] {
            std::vector<testpeer::Bytes> out;
            for (const testpeer::Bytes& packet : peer.GetWorldPackets()) {
                if (!packet.empty() && packet[0] == opcode) {
                    out.push_back(packet);
                }
            }
            return out;
        };
        EXPECT_TRUE(Pump([&] { return found().size() >= expected; }));
        return found();
    }

    KorvaneComm comm;
    testpeer::TestPeer peer;
    KorvaneCommGameHost sessionHost;
    objtest::ManualClock& clock;
};

}  // namespace terminaltest
