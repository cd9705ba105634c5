/*
 * Passes datagrams between one client and one server over a single socket, and damages the traffic
 * on the way. A test points the client at Port() and calls Pump repeatedly; Pump works out the
 * direction and Forward rolls for each fault. Nothing is forwarded between calls.
 */
#pragma once
// A relay between a client and a server on loopback that loses, duplicates
// and reorders datagrams, for testing the transport under a bad network.
#include <cstdint>
#include <random>
#include <vector>

#include "platform/net/DatagramSocket.h"

namespace udptest {

class LossyRelay {
public:
    struct Faults {
        int dropPercent = 0;
        int duplicatePercent = 0;
        int reorderPercent = 0;  // held back and sent after the next datagram
    };

    LossyRelay(uint16_t serverPort, Faults faults, uint32_t seed)
        : mServerPort(serverPort), mFaults(faults), mRandom(seed) {
        mSocket.Open();
        mSocket.SetReceiveBufferBytes(4 * 1024 * 1024);
        mSocket.SetSendBufferBytes(4 * 1024 * 1024);
        // Port 0 lets the system choose a free port, which Port() then reports.
        mSocket.Bind(platform::net::LoopbackAddress(), 0);
    }

    uint16_t Port() const { return mSocket.LocalPort(); }

    // Moves every waiting datagram on; returns how many were read.
    int Pump() {
        int count = 0;
        for (;;) {
            auto r = mSocket.ReceiveFrom(mBuffer, sizeof(mBuffer));
            // Reports a failed delivery, not a datagram, so reading goes on with what is still
            // waiting.
            if (r.status == platform::net::ReceiveStatus::Unreachable) {
                continue;
            }
            if (r.status != platform::net::ReceiveStatus::Datagram) {
                break;
            }
            ++count;
            uint16_t to;
            // The sender's port gives the direction. Any port but the server's is taken as the
            // client's and remembered, so the latest client gets the replies. Until one has sent
            // something mClientPort is 0, and server datagrams are counted but not forwarded.
            if (r.port == mServerPort) {
                to = mClientPort;
            } else {
                mClientPort = r.port;
                to = mServerPort;
            }
            if (to == 0) {
                continue;
            }
            Forward(mBuffer, r.length, to);
        }
        return count;
    }

    uint64_t dropped = 0;
    uint64_t duplicated = 0;
    uint64_t reordered = 0;

private:
    struct Held {
        std::vector<uint8_t> data;
        uint16_t to;
    };

    // A percentage of 0 draws no random number, and 100 always hits, since the remainder is 0 to
    // 99.
    bool Roll(int percent) { return percent > 0 && static_cast<int>(mRandom() % 100) < percent; }

    void Forward(const uint8_t* data, int length, uint16_t to) {
        if (Roll(mFaults.dropPercent)) {
            ++dropped;
            return;
        }
        // At most one datagram is held. If A is held and B gets through, B is sent first and then
        // A; a dropped B leaves A waiting.
        if (Roll(mFaults.reorderPercent) && mHeld.empty()) {
            ++reordered;
            mHeld.push_back(Held{std::vector<uint8_t>(data, data + length), to});
            return;
        }
        Send(data, length, to);
        if (Roll(mFaults.duplicatePercent)) {
            ++duplicated;
            Send(data, length, to);
        }
        for (const Held& held : mHeld) {
            Send(held.data.data(), static_cast<int>(held.data.size()), held.to);
        }
        mHeld.clear();
    }

    void Send(const uint8_t* data, int length, uint16_t to) {
        mSocket.SendTo(data, static_cast<size_t>(length), platform::net::LoopbackAddress(), to);
    }

    platform::net::DatagramSocket mSocket;
    uint16_t mServerPort;
    uint16_t mClientPort = 0;
    Faults mFaults;
    std::mt19937 mRandom;
    std::vector<Held> mHeld;
    uint8_t mBuffer[65536];
};

}  // namespace udptest
