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

// A batch read takes every waiting datagram in order, tells an oversized one
// apart, and then finds the socket empty; an ICMP report comes through a
// batch read as it does through a single one.
TEST(DatagramSocketTest, BatchReadsKeepOrderAndReportWhatSingleReadsDo) {
    DatagramSocket a;
    DatagramSocket b;
    ASSERT_TRUE(a.Open());
    ASSERT_TRUE(b.Open());
    ASSERT_TRUE(a.Bind(platform::net::LoopbackAddress(), 0));
    ASSERT_TRUE(b.Bind(platform::net::LoopbackAddress(), 0));
    const std::vector<size_t> lengths = {3, 40, 1, 16, 5};  // 40 is over the buffer
    for (size_t i = 0; i < lengths.size(); ++i) {
        std::vector<uint8_t> bytes(lengths[i], static_cast<uint8_t>(i + 1));
        ASSERT_TRUE(
            a.SendTo(bytes.data(), bytes.size(), platform::net::LoopbackAddress(), b.LocalPort()));
    }
    ASSERT_EQ(b.WaitReadable(2000), platform::net::WaitResult::Ready);
    uint8_t buffers[8][16];
    platform::net::IncomingDatagram list[8];
    for (int i = 0; i < 8; ++i) {
        list[i] = platform::net::IncomingDatagram{buffers[i], sizeof(buffers[i]), {}};
    }
    size_t got = 0;
    for (int tries = 0; tries < 1000 && got < lengths.size(); ++tries) {
        const int n = b.ReceiveBatch(list + got, static_cast<int>(8 - got));
        got += static_cast<size_t>(n);
        if (n == 0) {
            b.WaitReadable(10);
        }
    }
    ASSERT_EQ(got, lengths.size());
    for (size_t i = 0; i < lengths.size(); ++i) {
        const ReceiveResult& r = list[i].result;
        EXPECT_EQ(r.status, lengths[i] > 16 ? ReceiveStatus::Truncated : ReceiveStatus::Datagram)
            << i;
        EXPECT_EQ(r.length, static_cast<int>(lengths[i])) << i;
        EXPECT_EQ(r.port, a.LocalPort()) << i;
        if (lengths[i] <= 16) {
            EXPECT_EQ(buffers[i][0], i + 1) << i;
        }
    }
    EXPECT_EQ(b.ReceiveBatch(list, 8), 0);

    uint16_t closed;
    {
        DatagramSocket gone;
        gone.Open();
        gone.Bind(platform::net::LoopbackAddress(), 0);
        closed = gone.LocalPort();
    }
    ASSERT_TRUE(b.SendTo("x", 1, platform::net::LoopbackAddress(), closed));
    ASSERT_EQ(b.WaitReadable(2000), platform::net::WaitResult::Ready);
    ASSERT_EQ(b.ReceiveBatch(list, 8), 1);
    EXPECT_EQ(list[0].result.status, ReceiveStatus::Unreachable);
    EXPECT_EQ(list[0].result.port, closed);
    EXPECT_EQ(b.ReceiveBatch(list, 8), 0);
}

}  // namespace
