#pragma once
// A loopback relay between a client and a server: every datagram passes
// through it and is recorded; a filter may change or drop one, and tests may
// inject datagrams of their own in either direction.
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/net/DatagramSocket.h"

namespace udptest {

class UdpRelay {
public:
    using Bytes = std::vector<uint8_t>;
    struct Captured {
        bool toServer;
        Bytes bytes;
    };
    // Returns false to drop the datagram; may change it.
    using Filter = std::function<bool(bool toServer, Bytes& datagram)>;

    explicit UdpRelay(uint16_t serverPort) : mServerPort(serverPort) {
        mSocket.Open();
        mSocket.Bind(platform::net::LoopbackAddress(), 0);
    }

    uint16_t Port() const { return mSocket.LocalPort(); }
    void SetFilter(Filter filter) { mFilter = std::move(filter); }

    // Forwards everything waiting.
    void Pump() {
        uint8_t buffer[65536];
        for (;;) {
            const auto r = mSocket.ReceiveFrom(buffer, sizeof(buffer));
            if (r.status == platform::net::ReceiveStatus::Empty ||
                r.status == platform::net::ReceiveStatus::Error) {
                return;
            }
            if (r.status != platform::net::ReceiveStatus::Datagram) {
                continue;
            }
            const bool toServer = r.port != mServerPort;
            if (toServer) {
                mClientPort = r.port;
            }
            Bytes datagram(buffer, buffer + r.length);
            if (mFilter && !mFilter(toServer, datagram)) {
                dropped.push_back({toServer, datagram});
                continue;
            }
            Inject(toServer, datagram);
        }
    }

    void Inject(bool toServer, const Bytes& datagram) {
        captured.push_back({toServer, datagram});
        mSocket.SendTo(datagram.data(), datagram.size(), platform::net::LoopbackAddress(),
                       toServer ? mServerPort : mClientPort);
    }

    std::vector<Captured> captured;
    std::vector<Captured> dropped;

private:
    platform::net::DatagramSocket mSocket;
    uint16_t mServerPort;
    uint16_t mClientPort = 0;
    Filter mFilter;
};

}  // namespace udptest
