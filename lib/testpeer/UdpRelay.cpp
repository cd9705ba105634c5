/*
 * Forwards datagrams through two loopback sockets, so the socket one arrives on tells its
 * direction. Start comes first, as it opens both and sets the target port. Pump then moves
 * traffic, client side before server side, into one shared record that AnyDatagramContains
 * searches.
 */
#include "testpeer/UdpRelay.h"

#include <algorithm>
#include <cstring>

namespace testpeer {

bool UdpRelay::Start(uint16_t targetPort) {
    mTargetPort = targetPort;
    const uint32_t loopback = platform::net::LoopbackAddress();
    return mClientSide.Open() && mClientSide.Bind(loopback, 0) && mServerSide.Open() &&
           mServerSide.Bind(loopback, 0);
}

void UdpRelay::Pump() {
    uint8_t buffer[2048];
    // At most 64 datagrams per side go in one call, so steady traffic cannot hold the caller here.
    for (int i = 0; i < 64; ++i) {
        const platform::net::ReceiveResult fromClient =
            mClientSide.ReceiveFrom(buffer, sizeof buffer);
        if (fromClient.status != platform::net::ReceiveStatus::Datagram) {
            break;
        }
        // Replies go to whichever sender was heard last.
        mClientAddress = fromClient.address;
        mClientPort = fromClient.port;
        const size_t length = static_cast<size_t>(fromClient.length);
        mDatagrams.emplace_back(buffer, buffer + length);
        mServerSide.SendTo(buffer, length, platform::net::LoopbackAddress(), mTargetPort);
    }
    for (int i = 0; i < 64; ++i) {
        const platform::net::ReceiveResult fromServer =
            mServerSide.ReceiveFrom(buffer, sizeof buffer);
        if (fromServer.status != platform::net::ReceiveStatus::Datagram) {
            break;
        }
        const size_t length = static_cast<size_t>(fromServer.length);
        mDatagrams.emplace_back(buffer, buffer + length);
        // Port 0 means no client has been heard yet: the datagram is recorded but not forwarded.
        if (mClientPort != 0) {
            mClientSide.SendTo(buffer, length, mClientAddress, mClientPort);
        }
    }
}

bool UdpRelay::AnyDatagramContains(const char* text) const {
    const size_t n = std::strlen(text);
    for (const auto& datagram : mDatagrams) {
        // Each datagram is searched alone, so text split across two is not found.
        if (std::search(datagram.begin(), datagram.end(), text, text + n) != datagram.end()) {
            return true;
        }
    }
    return false;
}

}  // namespace testpeer
