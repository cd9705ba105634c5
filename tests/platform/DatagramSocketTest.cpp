#include "platform/net/DatagramSocket.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

namespace {

using platform::net::DatagramSocket;
using platform::net::ReceiveResult;
using platform::net::ReceiveStatus;

ReceiveResult WaitFor(DatagramSocket& socket, void* buffer, size_t capacity) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    for (;;) {
        ReceiveResult r = socket.ReceiveFrom(buffer, capacity);
        if (r.status != ReceiveStatus::Empty || std::chrono::steady_clock::now() > end) {
            return r;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
}

TEST(DatagramSocketTest, AddressesParseResolveAndFormat) {
    uint32_t address = 0;
    EXPECT_TRUE(platform::net::ParseDottedAddress("127.0.0.1", &address));
    EXPECT_EQ(address, platform::net::LoopbackAddress());
    EXPECT_EQ(platform::net::FormatAddress(address), "127.0.0.1");
    for (const char* bad : {"", "127.0.0", "1.2.3.4.5", "300.1.1.1", "localhost"}) {
        EXPECT_FALSE(platform::net::ParseDottedAddress(bad, &address)) << bad;
    }
    EXPECT_FALSE(platform::net::ParseDottedAddress(nullptr, &address));
    EXPECT_TRUE(platform::net::ResolveHostAddress("localhost", &address));
    EXPECT_EQ(address & 0xFF, 127u);  // first octet in network order
    EXPECT_FALSE(platform::net::ResolveHostAddress("no.such.host.invalid", &address));
}

TEST(DatagramSocketTest, SendsReceivesAndDropsOversizedDatagrams) {
    DatagramSocket a;
    DatagramSocket b;
    ASSERT_TRUE(a.Open());
    ASSERT_TRUE(b.Open());
    ASSERT_TRUE(a.Bind(platform::net::LoopbackAddress(), 0));
    ASSERT_TRUE(b.Bind(platform::net::LoopbackAddress(), 0));
    EXPECT_TRUE(a.SetSendBufferBytes(65536));
    EXPECT_TRUE(a.SetReceiveBufferBytes(65536));
    EXPECT_GT(a.GetTimeToLive(), 0);
    EXPECT_TRUE(a.SetTimeToLive(5));
    EXPECT_EQ(a.GetTimeToLive(), 5);

    uint8_t buffer[16];
    EXPECT_EQ(b.ReceiveFrom(buffer, sizeof(buffer)).status, ReceiveStatus::Empty);
    std::vector<uint8_t> big(40, 7);
    ASSERT_TRUE(a.SendTo(big.data(), big.size(), platform::net::LoopbackAddress(), b.LocalPort()));
    ASSERT_TRUE(a.SendTo("hi", 2, platform::net::LoopbackAddress(), b.LocalPort()));
    ReceiveResult r = WaitFor(b, buffer, sizeof(buffer));
    EXPECT_EQ(r.status, ReceiveStatus::Truncated);
    EXPECT_EQ(r.length, 40);
    r = WaitFor(b, buffer, sizeof(buffer));
    ASSERT_EQ(r.status, ReceiveStatus::Datagram);
    EXPECT_EQ(r.length, 2);
    EXPECT_EQ(r.port, a.LocalPort());
    EXPECT_EQ(r.address, platform::net::LoopbackAddress());
}

TEST(DatagramSocketTest, ReportsPortUnreachableWithTheAddress) {
    uint16_t closed;
    {
        DatagramSocket gone;
        gone.Open();
        gone.Bind(platform::net::LoopbackAddress(), 0);
        closed = gone.LocalPort();
    }
    DatagramSocket a;
    ASSERT_TRUE(a.Open());
    ASSERT_TRUE(a.Bind(platform::net::LoopbackAddress(), 0));
    ASSERT_TRUE(a.SendTo("x", 1, platform::net::LoopbackAddress(), closed));
    uint8_t buffer[16];
    ReceiveResult r = WaitFor(a, buffer, sizeof(buffer));
    ASSERT_EQ(r.status, ReceiveStatus::Unreachable);
    EXPECT_EQ(r.port, closed);
    EXPECT_EQ(r.address, platform::net::LoopbackAddress());
    EXPECT_EQ(a.ReceiveFrom(buffer, sizeof(buffer)).status, ReceiveStatus::Empty);
}

}  // namespace
