#include "udp/UdpReliableChannel.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <random>

#include "LossyRelay.h"
#include "RawServerFixture.h"
#include "UdpTestSupport.h"

namespace {

using udptest::Bytes;

Bytes ReliableData(uint16_t sequence, const Bytes& payload) {
    Bytes b = {0x00, UdpPacketFormat::kReliableData0, 0, 0};
    UdpPacketFormat::Put16(b.data() + 2, sequence);
    b.insert(b.end(), payload.begin(), payload.end());
    return b;
}

Bytes Ack(bool through, uint16_t sequence) {
    Bytes b = {0x00, through ? UdpPacketFormat::kAckThrough0 : UdpPacketFormat::kAck0, 0, 0};
    UdpPacketFormat::Put16(b.data() + 2, sequence);
    return b;
}

class ReliableWireTest : public udptest::RawServerTest {
protected:
    // Reads datagrams (moving the clock so batches leave) until one arrives.
    std::optional<Bytes> NextFlushed() {
        for (int i = 0; i < 4; ++i) {
            if (auto d = Next(60)) {
                return d;
            }
            clock.Advance(60);
        }
        return std::nullopt;
    }
};

TEST_F(ReliableWireTest, MaximumPayloadIsOnePacketAndOneMoreIsTwoFragments) {
    Start(UdpManagerParams{});
    const int p = 512 - 4;  // no footer, no encoding
    Bytes whole(static_cast<size_t>(p), 0x61);
    ASSERT_TRUE(connection->Send(4, whole.data(), p));
    auto data = NextFlushed();
    ASSERT_TRUE(data);
    EXPECT_EQ(connection->GetReliableChannel(0)->MaxPayload(), p);
    ASSERT_EQ(data->size(), static_cast<size_t>(p + 4));
    EXPECT_EQ((*data)[1], UdpPacketFormat::kReliableData0);
    EXPECT_EQ(UdpPacketFormat::Get16(data->data() + 2), 0);
    Send(Ack(false, 0));

    Bytes longer(static_cast<size_t>(p + 1));
    for (size_t i = 0; i < longer.size(); ++i) {
        longer[i] = static_cast<uint8_t>(i + 1);
    }
    ASSERT_TRUE(connection->Send(4, longer.data(), p + 1));
    auto first = NextFlushed();
    auto second = NextFlushed();
    ASSERT_TRUE(first && second);
    ASSERT_EQ(first->size(), static_cast<size_t>(512));
    EXPECT_EQ((*first)[1], UdpPacketFormat::kReliableFragment0);
    EXPECT_EQ(UdpPacketFormat::Get16(first->data() + 2), 1);
    EXPECT_EQ(UdpPacketFormat::Get32(first->data() + 4), static_cast<uint32_t>(p + 1));
    EXPECT_EQ(Bytes(first->begin() + 8, first->end()), Bytes(longer.begin(), longer.end() - 5));
    EXPECT_EQ((*second)[1], UdpPacketFormat::kReliableFragment0);
    EXPECT_EQ(UdpPacketFormat::Get16(second->data() + 2), 2);
    EXPECT_EQ(Bytes(second->begin() + 4, second->end()), Bytes(longer.end() - 5, longer.end()));
}

TEST_F(ReliableWireTest, SmallSendsAreCoalescedIntoOneGroup) {
    Start(UdpManagerParams{});
    ASSERT_TRUE(connection->Send(4, "one", 3));
    ASSERT_TRUE(connection->Send(4, "two", 3));
    auto data = NextFlushed();
    ASSERT_TRUE(data);
    EXPECT_EQ(*data, ReliableData(0, {0x00, 25, 3, 'o', 'n', 'e', 3, 't', 'w', 'o'}));
}

TEST_F(ReliableWireTest, ReceiveWindowEdgeIsAcknowledgedAndBeyondIsNot) {
    UdpManagerParams params;
    params.reliable[0].receiveWindowPackets = 8;
    Start(params);
    Deliver(ReliableData(8, udptest::Text("beyond")));
    EXPECT_FALSE(NextFlushed());
    Deliver(ReliableData(7, udptest::Text("edge")));
    auto ack = NextFlushed();
    ASSERT_TRUE(ack);
    EXPECT_EQ(*ack, Ack(false, 7));
    EXPECT_TRUE(handler.packets.empty());  // waits for 0..6
    // In order: delivered, answered with a cumulative ack.
    Deliver(ReliableData(0, udptest::Text("zero")));
    auto through = NextFlushed();
    ASSERT_TRUE(through);
    EXPECT_EQ(*through, Ack(true, 0));
    // A duplicate is counted and acknowledged again.
    Deliver(ReliableData(0, udptest::Text("zero")));
    ASSERT_TRUE(NextFlushed());
    EXPECT_EQ(handler.packets, (std::vector<Bytes>{udptest::Text("zero")}));
    EXPECT_EQ(connection->GetReliableChannel(0)->Duplicates(), 1u);
    // Filling the gap delivers everything stored, in order.
    for (uint16_t s = 1; s < 7; ++s) {
        Deliver(ReliableData(s, Bytes{static_cast<uint8_t>('0' + s)}));
    }
    ASSERT_EQ(handler.packets.size(), 8u);
    EXPECT_EQ(handler.packets.back(), udptest::Text("edge"));
}

Bytes ReliableFragment(uint16_t sequence, const Bytes& payload) {
    Bytes b = ReliableData(sequence, payload);
    b[1] = UdpPacketFormat::kReliableFragment0;
    return b;
}

// Fragment data that would read as a first fragment of a 5-byte packet.
Bytes LooksLikeAFirstFragment(size_t length) {
    Bytes b = {0, 0, 0, 5, 'h', 'e', 'l', 'l', 'o'};
    b.resize(length, 0x33);
    return b;
}

TEST_F(ReliableWireTest, FragmentTotalsAreCappedBeforeUse) {
    Start(UdpManagerParams{});
    Deliver(ReliableFragment(0, Bytes{0, 0, 0, 0, 1}));
    EXPECT_EQ(handler.corruptReasons, (std::vector<int>{2}));
    // A sound train still arrives.
    Deliver(ReliableFragment(1, Bytes{0, 0, 0, 3, 'a', 'b'}));
    Deliver(ReliableFragment(2, udptest::Text("c")));
    EXPECT_EQ(handler.packets, (std::vector<Bytes>{udptest::Text("abc")}));
    // A refused total: the next fragment belongs to the same packet and is
    // dropped, not taken for the start of a new one.
    Deliver(ReliableFragment(3, Bytes{0xFF, 0xFF, 0xFF, 0xFF, 1}));
    EXPECT_EQ(handler.corruptReasons, (std::vector<int>{2, 2}));
    Deliver(ReliableFragment(4, LooksLikeAFirstFragment(9)));
    Deliver(ReliableData(5, udptest::Text("next")));
    EXPECT_EQ(handler.packets, (std::vector<Bytes>{udptest::Text("abc"), udptest::Text("next")}));
    EXPECT_EQ(handler.corruptReasons.size(), 2u);
}

// A first fragment announcing 16 MiB and then nothing of it: the receiver
// holds only what arrived, whether the total is within its limit or refused,
// and later packets still arrive.
struct AnnouncedTotalCase {
    int32_t limit;
    bool refused;
};

class AnnouncedTotalTest : public ReliableWireTest,
                           public ::testing::WithParamInterface<AnnouncedTotalCase> {};

TEST_P(AnnouncedTotalTest, IsNotAllocatedUpFront) {
    const AnnouncedTotalCase c = GetParam();
    UdpManagerParams params;
    params.reliable[0].reassemblyLimitBytes = c.limit;
    Start(params);
    Bytes first = {0x01, 0x00, 0x00, 0x00};  // 16 MiB
    first.resize(404, 0x21);
    Deliver(ReliableFragment(0, first));
    EXPECT_EQ(handler.corruptReasons.size(), c.refused ? 1u : 0u);
    Deliver(ReliableFragment(1, LooksLikeAFirstFragment(400)));
    Deliver(ReliableFragment(2, LooksLikeAFirstFragment(400)));
    Deliver(ReliableData(3, udptest::Text("after")));
    EXPECT_EQ(handler.packets, (std::vector<Bytes>{udptest::Text("after")}));
    EXPECT_EQ(handler.corruptReasons.size(), c.refused ? 1u : 0u);
    const size_t held = connection->GetReliableChannel(0)->HeldBytes();
    EXPECT_LT(held, 64u * 1024u);
    if (!c.refused) {
        EXPECT_GE(held, 1200u);  // what did arrive is kept
    }
}

INSTANTIATE_TEST_SUITE_P(WithinAndOverTheLimit, AnnouncedTotalTest,
                         ::testing::Values(AnnouncedTotalCase{16 * 1024 * 1024, false},
                                           AnnouncedTotalCase{1024 * 1024, true}));

TEST_F(ReliableWireTest, UnacknowledgedDataEndsTheConnectionAtTheGiveUpTime) {
    UdpManagerParams params;
    params.reliableGiveUpMs = 3000;
    Start(params);
    ASSERT_TRUE(connection->Send(4, "never acked", 11));
    for (int i = 0; i < 100 && connection->GetStatus() == UdpConnection::StatusConnected; ++i) {
        clock.Advance(100);
        Step();
    }
    EXPECT_EQ(connection->GetStatus(), UdpConnection::StatusDisconnected);
    EXPECT_EQ(connection->GetDisconnectReason(), DisconnectReliableTooLong);
    EXPECT_GE(connection->GetReliableChannel(0)->TimeoutResends(), 1u);
}

TEST_F(ReliableWireTest, BacklogOverTheLimitEndsTheConnection) {
    UdpManagerParams params;
    params.reliableBacklogLimitBytes = 4000;
    Start(params);
    Bytes chunk(1000, 0x33);
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(connection->Send(4, chunk.data(), 1000));
    }
    clock.Advance(10);
    Step();
    EXPECT_EQ(connection->GetStatus(), UdpConnection::StatusConnected);
    ASSERT_TRUE(connection->Send(4, chunk.data(), 1000));
    // Tested at the connection's next service.
    for (int i = 0; i < 30 && connection->GetStatus() == UdpConnection::StatusConnected; ++i) {
        clock.Advance(100);
        Step();
    }
    EXPECT_EQ(connection->GetStatus(), UdpConnection::StatusDisconnected);
    EXPECT_EQ(connection->GetDisconnectReason(), DisconnectReliableOverflow);
}

TEST_F(ReliableWireTest, CongestionWindowAfterTimeoutAndFastResends) {
    Start(UdpManagerParams{});
    Bytes message(300, 0x44);  // sent alone, never batched
    ASSERT_TRUE(connection->Send(4, message.data(), 300));
    clock.Advance(1);     // a send is served at the next pass
    ASSERT_TRUE(Next());  // sequence 0 at t0
    UdpReliableChannel* channel = connection->GetReliableChannel(0);
    const int64_t p = channel->MaxPayload();
    EXPECT_EQ(channel->InitialWindow(),
              std::max<int64_t>(std::min<int64_t>(std::max<int64_t>(2 * p, 4380), 4 * p), p));

    // Nothing acknowledged: the resend after the timeout is a timeout resend.
    // Timeout = 300 + 125% of 800 = 1300 ms; services run 5 ms after they are due.
    clock.Advance(1306);
    auto resent = Next();
    ASSERT_TRUE(resent);
    EXPECT_EQ(UdpPacketFormat::Get16(resent->data() + 2), 0);
    EXPECT_EQ(channel->TimeoutResends(), 1u);
    EXPECT_EQ(channel->CongestionWindow(), channel->InitialWindow());
    EXPECT_EQ(channel->SlowStartThreshold(),
              2 * p);  // max(outstanding / 2, 2P) with nothing outstanding
    EXPECT_EQ(channel->AverageAckTime(), 900);

    // Sequence 1 goes later and is acknowledged: sequence 0 is then resent fast.
    clock.Advance(10);
    ASSERT_TRUE(connection->Send(4, message.data(), 300));
    clock.Advance(1);  // a send is served at the next pass
    ASSERT_TRUE(Next());
    const int64_t before = channel->CongestionWindow();
    clock.Advance(10);
    Send(Ack(false, 1));
    auto fast = Next();
    ASSERT_TRUE(fast);
    EXPECT_EQ(UdpPacketFormat::Get16(fast->data() + 2), 0);
    EXPECT_EQ(channel->FastResends(), 1u);
    EXPECT_EQ(channel->CongestionWindow(), std::max(before * 2 / 3, p));
    EXPECT_EQ(channel->SlowStartThreshold(), channel->CongestionWindow());
}

// Three slots of one pass time out together (their acknowledgements would
// have shared one lost datagram): each is a timeout resend, but the timer
// backs off once for the pass, 800 + 100 ms, not 800 + 300 ms.
TEST_F(ReliableWireTest, SlotsTimingOutInOnePassBackOffTheTimerOnce) {
    Start(UdpManagerParams{});
    Bytes message(300, 0x44);  // sent alone, never batched
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(connection->Send(4, message.data(), 300));
    }
    clock.Advance(1);
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(Next());
    }
    clock.Advance(1306);  // past 300 + 125 % of 800 ms
    for (uint16_t sequence = 0; sequence < 3; ++sequence) {
        auto resent = Next();
        ASSERT_TRUE(resent);
        EXPECT_EQ(UdpPacketFormat::Get16(resent->data() + 2), sequence);
    }
    UdpReliableChannel* channel = connection->GetReliableChannel(0);
    EXPECT_EQ(channel->TimeoutResends(), 3u);
    EXPECT_EQ(channel->AverageAckTime(), 900);
    // The next expiry is another pass and backs off again.
    clock.Advance(1500);  // past 300 + 125 % of 900 ms
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(Next());
    }
    EXPECT_EQ(channel->TimeoutResends(), 6u);
    EXPECT_EQ(channel->AverageAckTime(), 1000);
}

// A burst on a fast link leaves within one millisecond.  When a later packet
// of it is acknowledged, the earlier unacknowledged ones were sent before it
// and are resent fast at once, not after the resend timeout.
TEST_F(ReliableWireTest, PacketsSentInTheSameMillisecondBeforeAnAckedOneAreResentFast) {
    Start(UdpManagerParams{});
    Bytes message(300, 0x44);  // sent alone, never batched
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(connection->Send(4, message.data(), 300));
    }
    for (uint16_t sequence = 0; sequence < 3; ++sequence) {
        auto data = Next();
        ASSERT_TRUE(data);
        EXPECT_EQ(UdpPacketFormat::Get16(data->data() + 2), sequence);
    }
    // The clock stands still: only the acknowledgement of 2 can make 0 and 1 due.
    Send(Ack(false, 2));
    for (uint16_t sequence = 0; sequence < 2; ++sequence) {
        auto resent = Next();
        ASSERT_TRUE(resent);
        EXPECT_EQ(UdpPacketFormat::Get16(resent->data() + 2), sequence);
    }
    UdpReliableChannel* channel = connection->GetReliableChannel(0);
    EXPECT_EQ(channel->FastResends(), 2u);
    EXPECT_EQ(channel->TimeoutResends(), 0u);
}

// Without a batch hold a send leaves inside the call: unreliable pieces and
// new reliable data alike, with no GiveTime in between.
TEST_F(ReliableWireTest, WithoutBatchHoldASendLeavesInTheSameCall) {
    UdpManagerParams params;
    params.batchHoldMs = 0;
    Start(params);
    ASSERT_TRUE(connection->Send(0, "ab", 2));
    auto piece = peer.Receive(1000);
    ASSERT_TRUE(piece);
    EXPECT_EQ(*piece, udptest::Text("ab"));
    ASSERT_TRUE(connection->Send(4, "xyz", 3));
    auto data = peer.Receive(1000);
    ASSERT_TRUE(data);
    EXPECT_EQ(*data, ReliableData(0, udptest::Text("xyz")));
}

// With a hold, new data waits for the service pass, which runs at the next
// GiveTime even within the same millisecond.
TEST_F(ReliableWireTest, AHeldSendLeavesAtTheNextPassWithinTheSameMillisecond) {
    Start(UdpManagerParams{});
    Bytes message(300, 0x45);  // sent alone, never batched
    ASSERT_TRUE(connection->Send(4, message.data(), 300));
    EXPECT_FALSE(peer.Receive(50));  // nothing without a GiveTime
    auto data = Next();              // the clock stands still
    ASSERT_TRUE(data);
    EXPECT_EQ(*data, ReliableData(0, message));
}

TEST_F(ReliableWireTest, StaleAckThroughRaisesTheAverageAckTimeOnly) {
    Start(UdpManagerParams{});
    ASSERT_TRUE(connection->Send(4, "x", 1));
    clock.Advance(60);
    ASSERT_TRUE(NextFlushed());
    Send(Ack(true, 0));  // acknowledges sequence 0
    clock.Advance(1);
    Deliver(Ack(true, 0xFFFF));  // older than the window
    UdpReliableChannel* channel = connection->GetReliableChannel(0);
    const int average = channel->AverageAckTime();
    Deliver(Ack(true, 0xFFFF));
    EXPECT_EQ(channel->AverageAckTime(), std::min(average + 400, 5000));
    EXPECT_EQ(channel->BytesPending(), 0);
}

// Checks received messages as they arrive instead of keeping them.
struct ReliableOrderChecker : UdpConnectionHandler {
    // Message i holds `lengths[i]` bytes of `pattern` from offset i % 3000.
    static const uint8_t* Pattern() {
        static const std::vector<uint8_t> pattern = [] {
            std::vector<uint8_t> p(6000);
            std::mt19937 random(5);
            for (auto& b : p) {
                b = static_cast<uint8_t>(random());
            }
            return p;
        }();
        return pattern.data();
    }
    static const uint8_t* Message(int index) { return Pattern() + index % 3000; }
    void OnRoutePacket(UdpConnection*, const unsigned char* data, int length) override {
        if (next >= static_cast<int>(lengths->size()) ||
            static_cast<uint32_t>(length) != (*lengths)[static_cast<size_t>(next)] ||
            std::memcmp(data, Message(next), static_cast<size_t>(length)) != 0) {
            ++errors;
        }
        ++next;
    }
    void OnConnectComplete(UdpConnection*) override {}
    void OnTerminated(UdpConnection*) override {}
    const std::vector<uint32_t>* lengths = nullptr;
    int next = 0;
    int errors = 0;
};

// Many messages through a relay that loses, duplicates and reorders.
class ReliableLossTest : public ::testing::Test {
protected:
    udptest::TestClock clock;
    void Transfer(int messages, int dropOutPercent, bool throughRelay,
                  udptest::LossyRelay::Faults faults);

    ReliableOrderChecker checker;  // outlives the accepted connection
    udptest::AcceptingHandler accepting;
    std::unique_ptr<udptest::LossyRelay> relay;
    uint64_t nextSequence = 0;
    UdpConnectionStatistics acceptedStats;
    UdpConnectionStatistics clientStats;
    udptest::RecordingHandler handler;
};

// Sends `messages` messages of random length 1..3000 on reliable channel 0
// and checks that each arrives once and in order. Loss comes from the
// managers' own outgoing drop or from a relay that also duplicates and
// reorders.
void ReliableLossTest::Transfer(int messages, int dropOutPercent, bool throughRelay,
                                udptest::LossyRelay::Faults faults) {
    UdpManagerParams params = udptest::TestParams(clock);
    params.maxDatagramBytes = 1400;
    params.socketReceiveBufferBytes = 4 * 1024 * 1024;
    params.socketSendBufferBytes = 4 * 1024 * 1024;
    params.simDropOutPercent = dropOutPercent;
    // A wide window that loss does not shrink below 256 KB, and quick resends:
    // the test runs on a clock it moves 10 ms a round.
    params.reliable[0].sendWindowPackets = 4000;
    params.reliable[0].receiveWindowPackets = 4000;
    params.reliable[0].windowBytesLimit = 1 << 20;
    params.reliable[0].congestionFloorBytes = 256 * 1024;
    params.reliable[0].resendBaseMs = 20;
    params.reliable[0].resendRttPercent = 100;
    params.reliable[0].resendMaxMs = 200;
    params.batchHoldMs = 5;
    params.packetPoolBufferBytes = 3000;  // every message in a reused buffer
    UdpManagerParams serverParams = params;
    serverParams.handler = &accepting;
    udptest::ManagerRef server(serverParams);
    udptest::ManagerRef client(params);
    relay = std::make_unique<udptest::LossyRelay>(server->GetLocalPort(), faults, 1234);
    UdpConnection* connection = client->EstablishConnection(
        "127.0.0.1", throughRelay ? relay->Port() : server->GetLocalPort());
    ASSERT_NE(connection, nullptr);
    connection->SetHandler(&handler);
    auto step = [&] {
        clock.Advance(10);
        client->GiveTime(5, true);
        relay->Pump();
        server->GiveTime(5, true);
        relay->Pump();
    };
    ASSERT_TRUE(udptest::PumpUntil(
        step, [&] { return handler.completes == 1 && !accepting.accepted.empty(); }, 5000));

    std::mt19937 random(99);
    std::vector<uint32_t> lengths(static_cast<size_t>(messages));
    for (auto& l : lengths) {
        l = 1 + random() % 3000;
    }
    checker.lengths = &lengths;
    accepting.accepted[0]->SetHandler(&checker);

    int sent = 0;
    const auto start = std::chrono::steady_clock::now();
    while (checker.next < messages &&
           std::chrono::steady_clock::now() - start < std::chrono::seconds(120)) {
        // Keep a bounded backlog queued.
        while (sent < messages && (connection->GetReliableChannel(0) == nullptr ||
                                   connection->GetReliableChannel(0)->BytesPending() < 400000)) {
            const uint32_t length = lengths[static_cast<size_t>(sent)];
            ASSERT_TRUE(
                connection->Send(4, ReliableOrderChecker::Message(sent), static_cast<int>(length)));
            ++sent;
        }
        step();
        ASSERT_EQ(connection->GetStatus(), UdpConnection::StatusConnected);
    }
    EXPECT_EQ(checker.next, messages);
    EXPECT_EQ(checker.errors, 0);
    nextSequence = connection->GetReliableChannel(0)->NextSequence();
    accepting.accepted[0]->GetStats(&acceptedStats);
    connection->GetStats(&clientStats);
    connection->Release();
}

TEST_F(ReliableLossTest, EveryMessageArrivesOnceAndInOrderUnderLossBothWays) {
    Transfer(70000, 20, false, {});
    EXPECT_GT(nextSequence, 65536u);  // crossed the 16-bit wrap
    EXPECT_GT(clientStats.timeoutResends + clientStats.fastResends, 1000u);
    EXPECT_GT(acceptedStats.duplicateReliable, 0u);  // acknowledgements were lost too
}

TEST_F(ReliableLossTest, DuplicatedAndReorderedDatagramsAreDeliveredOnce) {
    Transfer(6000, 0, true, {10, 10, 10});
    EXPECT_GT(relay->dropped, 100u);
    EXPECT_GT(relay->duplicated, 100u);
    EXPECT_GT(relay->reordered, 100u);
    EXPECT_GT(acceptedStats.duplicateReliable, 0u);
}

}  // namespace
