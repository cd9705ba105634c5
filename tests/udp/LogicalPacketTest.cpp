/*
 * Checks how packet objects are chosen, filled, shared and given back. CreateLogicalPacket picks a
 * fixed buffer or a plain packet by total size, while UdpManager::CreatePacket prefers pooled
 * packets that return to a free stack on their last Release. Both join two byte ranges into one
 * packet. A packet starts with one reference owned by the caller, so each test ends by releasing
 * what it created.
 */
#include "udp/LogicalPacket.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "UdpTestSupport.h"

namespace {

TEST(LogicalPacketTest, FactoryPicksTheKindBySize) {
    struct Case {
        int total;
        const char* kind;
    };
    // The cases sit on both sides of the limits: 128 bytes still fit the smallest buffer and 129
    // move up to 256. Above 1024 the packet is a SimpleLogicalPacket, and an empty one takes the
    // smallest buffer.
    const Case cases[] = {{1, "128"},    {128, "128"},   {129, "256"},     {512, "512"},
                          {513, "1024"}, {1024, "1024"}, {1025, "simple"}, {0, "128"}};
    for (const Case& c : cases) {
        std::vector<uint8_t> data(static_cast<size_t>(c.total), 0x5A);
        // Split the bytes over both pieces to check they are joined in order.
        const int first = c.total / 3;
        // For a total of 1 the first piece is 0 bytes long, so this also covers an empty first
        // range.
        LogicalPacket* p =
            CreateLogicalPacket(data.data(), first, data.data() + first, c.total - first);
        std::string kind = "?";
        if (dynamic_cast<FixedLogicalPacket<128>*>(p))
            kind = "128";
        if (dynamic_cast<FixedLogicalPacket<256>*>(p))
            kind = "256";
        if (dynamic_cast<FixedLogicalPacket<512>*>(p))
            kind = "512";
        if (dynamic_cast<FixedLogicalPacket<1024>*>(p))
            kind = "1024";
        if (dynamic_cast<SimpleLogicalPacket*>(p))
            kind = "simple";
        EXPECT_EQ(kind, c.kind) << "total " << c.total;
        EXPECT_EQ(p->Length(), c.total);
        // An empty vector may return a null pointer from data(), which memcmp must not be given.
        if (c.total > 0) {
            EXPECT_EQ(std::memcmp(p->DataConst(), data.data(), data.size()), 0);
        }
        EXPECT_FALSE(p->IsTransportPacket());
        p->Release();
    }
}

TEST(LogicalPacketTest, PiecesAreJoinedAndCountsReferences) {
    const uint8_t a[] = {1, 2, 3};
    const uint8_t b[] = {4, 5};
    LogicalPacket* p = CreateLogicalPacket(a, 3, b, 2);
    ASSERT_EQ(p->Length(), 5);
    EXPECT_EQ(std::vector<uint8_t>(p->DataConst(), p->DataConst() + 5),
              (std::vector<uint8_t>{1, 2, 3, 4, 5}));
    // Creation counts as the first reference, so this makes two. The packet must not be touched
    // after the second Release.
    p->AddRef();
    EXPECT_EQ(p->RefCount(), 2);
    p->Release();
    EXPECT_EQ(p->RefCount(), 1);
    p->Release();
}

// A negative length counts as none: the other part lands at the start, both
// from the plain factory and from the manager's pool.
TEST(LogicalPacketTest, NegativeLengthsCountAsEmpty) {
    udptest::TestClock clock;
    udptest::ManagerRef manager(udptest::TestParams(clock));
    const uint8_t a[] = {1, 2, 3};
    const uint8_t b[] = {4, 5};
    struct Case {
        int length;
        int length2;
        std::vector<uint8_t> bytes;
    };
    // With lengths -4 and 2 the result is just {4, 5}: the negative length neither moves the write
    // position nor lowers the total. Two negative lengths give an empty packet.
    const Case cases[] = {{-4, 2, {4, 5}}, {3, -1, {1, 2, 3}}, {-1, -1, {}}};
    for (const Case& c : cases) {
        LogicalPacket* plain = CreateLogicalPacket(a, c.length, b, c.length2);
        LogicalPacket* pooled = manager->CreatePacket(a, c.length, b, c.length2);
        EXPECT_NE(dynamic_cast<PooledLogicalPacket*>(pooled), nullptr);
        for (LogicalPacket* p : {plain, pooled}) {
            EXPECT_EQ(std::vector<uint8_t>(p->DataConst(), p->DataConst() + p->Length()), c.bytes)
                << c.length << ", " << c.length2;
            p->Release();
        }
    }
}

TEST(LogicalPacketTest, AppendToGroupEscapesLeadingZeroAndUsesCompactLengths) {
    GroupPacket group;
    const uint8_t escaped[] = {0x00, 0x07};
    // The group opens with 0x00 and 25. The entry is a length byte and its content; because the
    // content begins with zero, another 0x00 is put in front, and the length of 3 counts it.
    AppendToGroup(group, escaped, 2);
    EXPECT_EQ(std::vector<uint8_t>(group.data, group.data + group.length),
              (std::vector<uint8_t>{0x00, 25, 3, 0x00, 0x00, 0x07}));
    EXPECT_EQ(group.capacity % 512, 0);

    AppendToGroup(group, escaped, 0);  // nothing happens
    EXPECT_EQ(group.length, 6);

    std::vector<uint8_t> big(600, 0x11);
    // This content starts with 0x11, so no zero is added. A length of 600 doesn't fit in one byte
    // and is written as 0xFF followed by two bytes, making 6 + 3 + 600 = 609 bytes in all. The
    // capacity grows in steps of 512, to 1024.
    AppendToGroup(group, big.data(), static_cast<int>(big.size()));
    ASSERT_EQ(group.length, 6 + 3 + 600);
    EXPECT_EQ(group.data[6], 0xFF);
    EXPECT_EQ(UdpPacketFormat::Get16(group.data + 7), 600);
    EXPECT_EQ(group.capacity, 1024);
}

TEST(LogicalPacketTest, PooledPacketsReturnToTheFreeStackUpToTheLimit) {
    udptest::TestClock clock;
    UdpManagerParams params = udptest::TestParams(clock);
    // With room for one free packet, the first Release refills the stack and the second finds it
    // full.
    params.packetPoolLimit = 1;
    udptest::ManagerRef manager(params);
    LogicalPacket* a = manager->CreatePacket("ab", 2);
    LogicalPacket* b = manager->CreatePacket("cd", 2);
    EXPECT_NE(dynamic_cast<PooledLogicalPacket*>(a), nullptr);
    EXPECT_EQ(manager->GetFreePooledCount(), 0);
    a->Release();
    EXPECT_EQ(manager->GetFreePooledCount(), 1);
    b->Release();  // the pool is full: destroyed
    EXPECT_EQ(manager->GetFreePooledCount(), 1);
    LogicalPacket* c = manager->CreatePacket("xyz", 3);
    // Comparing addresses shows that the freed object itself came back; its reference count has to
    // start at 1 again.
    EXPECT_EQ(c, a);  // reused
    EXPECT_EQ(c->RefCount(), 1);
    EXPECT_EQ(manager->GetFreePooledCount(), 0);

    // Larger than a pooled buffer: a plain packet.
    std::vector<uint8_t> big(600, 1);
    LogicalPacket* d = manager->CreatePacket(big.data(), 600);
    EXPECT_EQ(dynamic_cast<PooledLogicalPacket*>(d), nullptr);
    d->Release();
    c->Release();
}

// The pool makes its packets a block at a time, never leaving more free ones
// than its limit; packets of a block outlive one another in any order.
TEST(LogicalPacketTest, ThePoolGrowsInBlocksWithinItsLimit) {
    udptest::TestClock clock;
    UdpManagerParams params = udptest::TestParams(clock);
    params.packetPoolLimit = 40;
    udptest::ManagerRef manager(params);
    std::vector<LogicalPacket*> packets;
    packets.push_back(manager->CreatePacket("a", 1));
    EXPECT_EQ(manager->GetFreePooledCount(), 31);  // one block of 32, one taken
    // These 40 and the first one make 41 packets in use. The first block of 32 runs out, a second
    // is made, and 64 - 41 = 23 stay free.
    for (int i = 0; i < 40; ++i) {
        packets.push_back(manager->CreatePacket("b", 1));
    }
    EXPECT_EQ(manager->GetFreePooledCount(), 64 - 41);
    for (LogicalPacket* packet : packets) {
        EXPECT_NE(dynamic_cast<PooledLogicalPacket*>(packet), nullptr);
        EXPECT_EQ(packet->Length(), 1);
    }
    // Released from the middle out: the pool fills to its limit, the rest go.
    for (size_t i = 0; i < packets.size(); i += 2) {
        packets[i]->Release();
    }
    for (size_t i = 1; i < packets.size(); i += 2) {
        packets[i]->Release();
    }
    EXPECT_EQ(manager->GetFreePooledCount(), 40);
}

TEST(LogicalPacketTest, PacketsOutliveTheirManager) {
    udptest::TestClock clock;
    auto* manager = new UdpManager(udptest::TestParams(clock));
    LogicalPacket* pooled = manager->CreatePacket("ab", 2);
    WrappedLogicalPacket* wrapper = manager->CreateWrappedPacket(pooled);
    // Gives up the test's only reference to the manager while both packets are still held. Their
    // bytes must stay readable, and the later releases must work without it.
    manager->Release();
    EXPECT_EQ(wrapper->Length(), 2);
    wrapper->Release();
    pooled->Release();
}

TEST(LogicalPacketTest, WrapperSharesBytesAndIgnoresSetLength) {
    udptest::TestClock clock;
    udptest::ManagerRef manager(udptest::TestParams(clock));
    LogicalPacket* inner = CreateLogicalPacket("hello", 5);
    WrappedLogicalPacket* wrapper = manager->CreateWrappedPacket(inner);
    // The wrapper holds its own reference to the inner packet and drops it when it is destroyed,
    // so the caller still has to release `inner` itself.
    EXPECT_EQ(inner->RefCount(), 2);
    EXPECT_EQ(wrapper->Length(), 5);
    // The same address means that the bytes are shared and not copied.
    EXPECT_EQ(wrapper->DataConst(), inner->DataConst());
    wrapper->SetLength(2);
    EXPECT_EQ(inner->Length(), 5);
    wrapper->Release();
    EXPECT_EQ(inner->RefCount(), 1);
    inner->Release();
}

}  // namespace
