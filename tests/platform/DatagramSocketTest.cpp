/*
 * Exercises the UDP socket wrapper over the loopback interface, first with single sends and reads,
 * then with batches. Each test binds its sockets to ports chosen by the system and sends to the
 * port that LocalPort reports, so tests do not collide over fixed numbers. Reads do not block,
 * which is why the tests poll or call WaitReadable before they expect data. Besides plain delivery
 * they check three outcomes a caller has to tell apart: nothing waiting, a datagram too long for
 * the buffer, and a report that an earlier send reached a closed port.
 */
#include "platform/net/DatagramSocket.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

namespace {

using platform::net::DatagramSocket;
using platform::net::ReceiveResult;
using platform::net::ReceiveStatus;

// Polls until the socket gives anything but Empty, so truncated datagrams and errors come back as
// well. After two seconds it returns the last Empty, and the caller's status check fails instead
// of the test hanging.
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
    // Four numbers in range are required. A host name such as "localhost" is refused here and is
    // accepted only by ResolveHostAddress.
    for (const char* bad : {"", "127.0.0", "1.2.3.4.5", "300.1.1.1", "localhost"}) {
        EXPECT_FALSE(platform::net::ParseDottedAddress(bad, &address)) << bad;
    }
    EXPECT_FALSE(platform::net::ParseDottedAddress(nullptr, &address));
    EXPECT_TRUE(platform::net::ResolveHostAddress("localhost", &address));
    EXPECT_EQ(address & 0xFF, 127u);  // first octet in network order
    // The top-level name .invalid is reserved and never resolves.
    EXPECT_FALSE(platform::net::ResolveHostAddress("no.such.host.invalid", &address));
}

TEST(DatagramSocketTest, SendsReceivesAndDropsOversizedDatagrams) {
    DatagramSocket a;
    DatagramSocket b;
    ASSERT_TRUE(a.Open());
    ASSERT_TRUE(b.Open());
    // Port 0 lets the system pick a free port; LocalPort returns the one it chose.
    ASSERT_TRUE(a.Bind(platform::net::LoopbackAddress(), 0));
    ASSERT_TRUE(b.Bind(platform::net::LoopbackAddress(), 0));
    EXPECT_TRUE(a.SetSendBufferBytes(65536));
    EXPECT_TRUE(a.SetReceiveBufferBytes(65536));
    EXPECT_GT(a.GetTimeToLive(), 0);
    EXPECT_TRUE(a.SetTimeToLive(5));
    EXPECT_EQ(a.GetTimeToLive(), 5);

    uint8_t buffer[16];
    // Nothing has been sent yet, so this read must return at once with Empty.
    EXPECT_EQ(b.ReceiveFrom(buffer, sizeof(buffer)).status, ReceiveStatus::Empty);
    std::vector<uint8_t> big(40, 7);
    ASSERT_TRUE(a.SendTo(big.data(), big.size(), platform::net::LoopbackAddress(), b.LocalPort()));
    ASSERT_TRUE(a.SendTo("hi", 2, platform::net::LoopbackAddress(), b.LocalPort()));
    ReceiveResult r = WaitFor(b, buffer, sizeof(buffer));
    // The 40 bytes do not fit into 16. The result carries the full length, and the datagram is
    // used up, so the next read returns "hi" and not the remaining 24 bytes.
    EXPECT_EQ(r.status, ReceiveStatus::Truncated);
    EXPECT_EQ(r.length, 40);
    r = WaitFor(b, buffer, sizeof(buffer));
    ASSERT_EQ(r.status, ReceiveStatus::Datagram);
    EXPECT_EQ(r.length, 2);
    EXPECT_EQ(r.port, a.LocalPort());
    EXPECT_EQ(r.address, platform::net::LoopbackAddress());
}

TEST(DatagramSocketTest, ReportsPortUnreachableWithTheAddress) {
    // Holds a port that was just in use and then released, so nothing should be listening on it
    // when the test sends there.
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
    // The send itself succeeds; the refusal comes back as an ICMP message and shows up on a later
    // read of the sending socket.
    ASSERT_TRUE(a.SendTo("x", 1, platform::net::LoopbackAddress(), closed));
    uint8_t buffer[16];
    ReceiveResult r = WaitFor(a, buffer, sizeof(buffer));
    ASSERT_EQ(r.status, ReceiveStatus::Unreachable);
    // On an Unreachable result, port and address name the destination that failed, not a sender.
    EXPECT_EQ(r.port, closed);
    EXPECT_EQ(r.address, platform::net::LoopbackAddress());
    // The error is reported once; after that the socket reads as empty again.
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
    // The 16 fills the buffer exactly and must still count as a whole datagram.
    const std::vector<size_t> lengths = {3, 40, 1, 16, 5};  // 40 is over the buffer
    for (size_t i = 0; i < lengths.size(); ++i) {
        std::vector<uint8_t> bytes(lengths[i], static_cast<uint8_t>(i + 1));
        ASSERT_TRUE(
            a.SendTo(bytes.data(), bytes.size(), platform::net::LoopbackAddress(), b.LocalPort()));
    }
    ASSERT_EQ(b.WaitReadable(2000), platform::net::WaitResult::Ready);
    uint8_t buffers[8][16];
    // Eight entries for five datagrams, so the batch ends because the socket is empty and not
    // because the list is full.
    platform::net::IncomingDatagram list[8];
    for (int i = 0; i < 8; ++i) {
        list[i] = platform::net::IncomingDatagram{buffers[i], sizeof(buffers[i]), {}};
    }
    size_t got = 0;
    for (int tries = 0; tries < 1000 && got < lengths.size(); ++tries) {
        // One call may return only part of what was sent, so each further batch is written behind
        // the entries already filled. The try limit keeps a lost datagram from looping forever.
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
            // Datagram i was filled with the byte i + 1, so the first byte proves the order: the
            // third one, of length 1, holds 3.
            EXPECT_EQ(buffers[i][0], i + 1) << i;
        }
    }
    // An empty socket gives a count of 0, not an entry with the status Empty.
    EXPECT_EQ(b.ReceiveBatch(list, 8), 0);

    uint16_t closed;
    {
        DatagramSocket gone;
        gone.Open();
        gone.Bind(platform::net::LoopbackAddress(), 0);
        closed = gone.LocalPort();
    }
    // This time b sends, so the report arrives at b, where it takes up one entry of the batch.
    ASSERT_TRUE(b.SendTo("x", 1, platform::net::LoopbackAddress(), closed));
    ASSERT_EQ(b.WaitReadable(2000), platform::net::WaitResult::Ready);
    ASSERT_EQ(b.ReceiveBatch(list, 8), 1);
    EXPECT_EQ(list[0].result.status, ReceiveStatus::Unreachable);
    EXPECT_EQ(list[0].result.port, closed);
    EXPECT_EQ(b.ReceiveBatch(list, 8), 0);
}

// Reads `count` datagrams in batches of at most two, as a coalescing
// socket hands them out: the rest of a run read waits, and the socket says
// so when asked whether anything waits.
std::vector<std::vector<uint8_t>> ReadInPairs(DatagramSocket& socket, size_t count) {
    std::vector<std::vector<uint8_t>> got;
    uint8_t buffers[2][2048];
    while (got.size() < count) {
        // If nothing arrives within two seconds the short list is returned, and the caller's
        // comparison fails instead of hanging.
        if (socket.WaitReadable(2000) != platform::net::WaitResult::Ready) {
            break;
        }
        platform::net::IncomingDatagram list[2] = {{buffers[0], sizeof(buffers[0]), {}},
                                                   {buffers[1], sizeof(buffers[1]), {}}};
        const int n = socket.ReceiveBatch(list, 2);
        for (int i = 0; i < n; ++i) {
            const ReceiveResult& r = list[i].result;
            if (r.status != ReceiveStatus::Datagram) {
                got.push_back({0xEE});  // not a datagram: never equal to one sent
                continue;
            }
            // The bytes are copied out because the next batch reuses both buffers.
            got.emplace_back(buffers[i], buffers[i] + r.length);
        }
    }
    return got;
}

// A batch send puts exactly its datagrams on the wire, in order per
// receiver, whatever runs of equal lengths the system may send as one
// offloaded piece: a shorter datagram ends a run, a longer one, another
// receiver or the 64-segment limit starts a new one, and datagrams over an
// Ethernet payload travel alone.  A receiver that takes runs coalesced
// (the second) reads back the same datagrams.
TEST(DatagramSocketTest, BatchSendsArriveAsTheSameDatagramsInOrder) {
    DatagramSocket a;
    DatagramSocket b;
    DatagramSocket c;
    for (DatagramSocket* s : {&a, &b, &c}) {
        ASSERT_TRUE(s->Open());
        ASSERT_TRUE(s->Bind(platform::net::LoopbackAddress(), 0));
        // A whole case is sent before anything is read, so the receive buffer has to hold it all;
        // 70 datagrams of 400 bytes are already 28000 bytes plus overhead.
        ASSERT_TRUE(s->SetReceiveBufferBytes(1 << 20));
    }
    // The system may not support this. In that case c is read one datagram at a time, just like b.
    const bool coalescing = c.EnableCoalescedReads();
    struct Case {
        const char* name;
        std::vector<size_t> lengths;
        std::vector<int> receivers;  // 0 = b, 1 = c; repeats when shorter
    };
    // 1473 is one byte more than fits an Ethernet frame: 1500 less 20 for the IP header and 8 for
    // UDP leaves 1472. The 70 equal datagrams go past the 64-segment limit by six.
    const std::vector<Case> cases = {
        {"fragments", {496, 496, 54, 496, 496, 54, 496}, {0}},
        {"fragments coalesced", {496, 496, 54, 496, 496, 54, 496}, {1}},
        {"longer after shorter", {100, 200, 100, 100, 300}, {0}},
        {"two receivers", {300, 300, 300, 300, 20, 300}, {0, 0, 1, 1, 0, 1}},
        {"over 64 segments", std::vector<size_t>(70, 400), {1}},
        {"over an Ethernet payload", {1473, 1473, 2000, 10}, {0}},
        {"single", {7}, {1}},
    };
    for (const Case& test : cases) {
        std::vector<std::vector<uint8_t>> bytes;
        std::vector<platform::net::OutgoingDatagram> list;
        std::vector<std::vector<std::vector<uint8_t>>> expected(2);
        for (size_t i = 0; i < test.lengths.size(); ++i) {
            std::vector<uint8_t> d(test.lengths[i]);
            for (size_t k = 0; k < d.size(); ++k) {
                // The pattern starts at a different byte for each datagram, 0, 31, 62 and so on,
                // so two of equal length that were swapped or merged would not compare equal.
                d[k] = static_cast<uint8_t>(i * 31 + k);
            }
            // The receiver list repeats: {0} sends everything to b, while {0, 0, 1, 1, 0, 1} gives
            // b the datagrams 0, 1 and 4 and c the others.
            const int to = test.receivers[i % test.receivers.size()];
            expected[static_cast<size_t>(to)].push_back(d);
            bytes.push_back(std::move(d));
        }
        for (size_t i = 0; i < bytes.size(); ++i) {
            const int to = test.receivers[i % test.receivers.size()];
            // The entries hold plain pointers into bytes, which must stay alive and unchanged
            // until SendBatch returns.
            list.push_back({bytes[i].data(), bytes[i].size(), platform::net::LoopbackAddress(),
                            (to == 0 ? b : c).LocalPort()});
        }
        // The result counts datagrams, not the offloaded pieces they may have travelled in.
        ASSERT_EQ(a.SendBatch(list.data(), static_cast<int>(list.size())),
                  static_cast<int>(list.size()))
            << test.name;
        if (coalescing) {
            EXPECT_EQ(ReadInPairs(c, expected[1].size()), expected[1]) << test.name;
            uint8_t spare[16];
            // Also shows that nothing from a coalesced run is still held back after the pairs were
            // read.
            EXPECT_EQ(c.ReceiveFrom(spare, sizeof(spare)).status, ReceiveStatus::Empty);
        }
        // With coalescing on, c has already been read above, so only b is left for this loop.
        for (int to = 0; to < (coalescing ? 1 : 2); ++to) {
            DatagramSocket& receiver = to == 0 ? b : c;
            for (size_t i = 0; i < expected[static_cast<size_t>(to)].size(); ++i) {
                // Larger than the longest datagram of any case, 2000 bytes, so none is reported as
                // truncated.
                std::vector<uint8_t> buffer(4096);
                const ReceiveResult r = WaitFor(receiver, buffer.data(), buffer.size());
                ASSERT_EQ(r.status, ReceiveStatus::Datagram) << test.name << " " << i;
                buffer.resize(static_cast<size_t>(r.length));
                EXPECT_EQ(buffer, expected[static_cast<size_t>(to)][i]) << test.name << " " << i;
                EXPECT_EQ(r.port, a.LocalPort());
            }
            uint8_t spare[16];
            EXPECT_EQ(receiver.ReceiveFrom(spare, sizeof(spare)).status, ReceiveStatus::Empty)
                << test.name;
        }
    }
}

}  // namespace
