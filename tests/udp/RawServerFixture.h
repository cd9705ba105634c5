#pragma once
// A client manager whose connection talks to a raw socket playing the server
// by hand, so tests see and shape every byte on the wire.
#include <gtest/gtest.h>

#include <cstring>

#include "UdpTestSupport.h"

namespace udptest {

inline Bytes Text(const char* s) {
    return Bytes(s, s + std::strlen(s));
}

class RawServerTest : public ::testing::Test {
protected:
    void Start(UdpManagerParams params, const Bytes& confirmTail = {}, bool confirm = true,
               uint8_t checksumBytes = 0) {
        params.tickSource = clock.Source();
        params.closeLingerMs = 0;
        manager = new UdpManager(params);
        connection = manager->EstablishConnection("127.0.0.1", peer.Port());
        ASSERT_NE(connection, nullptr);
        connection->SetHandler(&handler);
        // Reads nothing and serves nothing, but lets a simulated queue go out.
        auto request = peer.Receive(1000, [&] { manager->GiveTime(0, false); });
        ASSERT_TRUE(request);
        ASSERT_EQ((*request)[1], UdpPacketFormat::kConnectRequest);
        clientPort = peer.lastPort;
        (void)confirmTail;
        if (confirm) {
            Confirm(udptest::ConnectConfirm(connection->GetConnectCode(), seed, checksumBytes, 0, 0,
                                            512));
        }
    }
    void Confirm(const Bytes& confirm) {
        peer.SendTo(confirm, clientPort);
        udptest::PumpUntil(
            [&] { manager->GiveTime(5, true); },
            [&] { return connection->GetStatus() != UdpConnection::StatusNegotiating; });
    }
    void TearDown() override {
        if (connection != nullptr) {
            connection->Release();
        }
        if (manager != nullptr) {
            manager->Release();
        }
    }
    void Step() { manager->GiveTime(5, true); }
    std::optional<Bytes> Next(int realMs = 1000) {
        return peer.Receive(realMs, [&] { Step(); });
    }
    void Send(const Bytes& datagram) { peer.SendTo(datagram, clientPort); }
    // Sends and lets the manager read it.
    void Deliver(const Bytes& datagram) {
        const uint64_t before = connection->Stats().datagramsReceived;
        Send(datagram);
        udptest::PumpUntil([&] { Step(); },
                           [&] { return connection->Stats().datagramsReceived > before; });
    }

    udptest::TestClock clock;
    udptest::RawPeer peer;
    udptest::RecordingHandler handler;
    UdpManager* manager = nullptr;
    UdpConnection* connection = nullptr;
    uint16_t clientPort = 0;
    uint32_t seed = 0x11223344;
};

}  // namespace udptest
