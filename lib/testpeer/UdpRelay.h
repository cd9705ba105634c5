#pragma once
#include <cstdint>
#include <vector>

#include "platform/net/DatagramSocket.h"

namespace testpeer {

// A loopback relay between one client and one server port that keeps a copy
// of every datagram it passes on, both ways: what a capture on the loopback
// interface would show of that conversation.
class UdpRelay {
public:
    bool Start(uint16_t targetPort);
    uint16_t GetPort() const { return mClientSide.LocalPort(); }
    // Passes on whatever is waiting on either side.
    void Pump();
    const std::vector<std::vector<uint8_t>>& GetDatagrams() const { return mDatagrams; }
    // Whether any datagram holds the bytes of `text`.
    bool AnyDatagramContains(const char* text) const;

private:
    platform::net::DatagramSocket mClientSide;
    platform::net::DatagramSocket mServerSide;
    uint16_t mTargetPort = 0;
    uint32_t mClientAddress = 0;
    uint16_t mClientPort = 0;
    std::vector<std::vector<uint8_t>> mDatagrams;
};

}  // namespace testpeer
