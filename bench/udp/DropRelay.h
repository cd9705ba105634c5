#pragma once
// A relay on loopback that drops a share of the datagrams each way, so both
// transports of a benchmark run over the same lossy path.
#include <cstdint>
#include <random>

#include "platform/net/DatagramSocket.h"

namespace udpbench {

class DropRelay {
public:
    DropRelay(uint16_t serverPort, int dropPercent, uint32_t seed)
        : mServerPort(serverPort), mDropPercent(dropPercent), mRandom(seed) {
        mSocket.Open();
        mSocket.SetReceiveBufferBytes(4 * 1024 * 1024);
        mSocket.SetSendBufferBytes(4 * 1024 * 1024);
        mSocket.Bind(platform::net::LoopbackAddress(), 0);
    }

    uint16_t Port() const { return mSocket.LocalPort(); }

    // Moves every waiting datagram on.
    void Pump() {
        for (;;) {
            auto r = mSocket.ReceiveFrom(mBuffer, sizeof(mBuffer));
            if (r.status == platform::net::ReceiveStatus::Unreachable) {
                continue;
            }
            if (r.status != platform::net::ReceiveStatus::Datagram) {
                return;
            }
            uint16_t to = mServerPort;
            if (r.port == mServerPort) {
                to = mClientPort;
            } else {
                mClientPort = r.port;
            }
            if (to == 0 || static_cast<int>(mRandom() % 100) < mDropPercent) {
                continue;
            }
            mSocket.SendTo(mBuffer, static_cast<size_t>(r.length), platform::net::LoopbackAddress(),
                           to);
        }
    }

private:
    platform::net::DatagramSocket mSocket;
    uint16_t mServerPort;
    uint16_t mClientPort = 0;
    int mDropPercent;
    std::mt19937 mRandom;
    uint8_t mBuffer[65536];
};

}  // namespace udpbench
