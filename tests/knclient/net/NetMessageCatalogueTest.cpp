#include "knclient/net/NetMessageCatalogue.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "knclient/messages/ChatMsg.h"
#include "knclient/net/NetMessage.h"
#include "knclient/net/NetMessageTestSupport.h"
#include "knclient/net/SampleFieldFiller.h"

TEST(NetMessageCatalogueTest, EveryClassHasItsOpcode) {
    std::set<std::string> names;
    int previous = -1;
    for (const NetMessageClass& entry : NetMessageCatalogue::All()) {
        EXPECT_GT(entry.opcode, previous) << entry.name;
        previous = entry.opcode;
        names.insert(entry.name);
        EXPECT_EQ(NetMessageCatalogue::Find(entry.opcode), &entry);
        std::unique_ptr<NetMessage> message = NetMessageCatalogue::Create(entry.opcode);
        ASSERT_NE(message, nullptr) << entry.name;
        // Classes with two opcodes are constructed with the first one.
        const NetMessageClass* own = NetMessageCatalogue::Find(message->GetClassOpcode());
        ASSERT_NE(own, nullptr) << entry.name;
        EXPECT_STREQ(own->name, entry.name);
        // Classes the client sends start valid; the login session's one world
        // list is also built valid.
        const bool sent = (entry.directions & (kNetToWorld | kNetToLogin | kNetPing)) != 0;
        EXPECT_EQ(message->IsValid(), sent || entry.opcode == 5) << entry.name;
    }
    EXPECT_EQ(names.size(), 217u);
    EXPECT_EQ(NetMessageCatalogue::All().size(), 219u);
    EXPECT_EQ(NetMessageCatalogue::Find(NetMessageCatalogue::kDisconnectCommandOpcode), nullptr);
    EXPECT_EQ(NetMessageCatalogue::Create(0), nullptr);
    EXPECT_EQ(NetMessageCatalogue::Create(255), nullptr);
    EXPECT_EQ(NetMessageCatalogue::Find(-1), nullptr);
    EXPECT_EQ(NetMessageCatalogue::Find(256), nullptr);
    EXPECT_STREQ(NetMessageCatalogue::Find(186)->name, "KeepAliveMessage");
    EXPECT_EQ(NetMessageCatalogue::Find(186)->delivery, NetDelivery::Unreliable);
    EXPECT_EQ(NetMessageCatalogue::Find(4)->directions, kNetFromWorld | kNetFromLogin);
}

TEST(NetMessageCatalogueTest, SecondOpcodesAreAccepted) {
    for (int opcode : {23, 24, 57, 58}) {
        // The class's own written form with the other opcode in front.
        std::unique_ptr<NetMessage> written = NetMessageCatalogue::Create(opcode);
        std::vector<uint8_t> bytes = WrittenBytes(*written);
        bytes[0] = static_cast<uint8_t>(opcode);
        std::unique_ptr<NetMessage> message = NetMessageCatalogue::Create(opcode);
        ReadFromBytes(*message, bytes);
        EXPECT_TRUE(message->IsValid()) << opcode;
        EXPECT_EQ(message->GetOpcode(), opcode);
    }
    std::unique_ptr<NetMessage> create = NetMessageCatalogue::Create(23);
    ReadFromBytes(*create, {25});
    EXPECT_FALSE(create->IsValid());
}

TEST(NetMessageCatalogueTest, VoiceHostKillIsItsOpcodeAlone) {
    std::unique_ptr<NetMessage> kill = NetMessageCatalogue::Create(177);
    EXPECT_EQ(WrittenBytes(*kill), (std::vector<uint8_t>{0xB1}));
}

// Write -> read -> write gives the same bytes for every class, on sample values.
TEST(NetMessageCatalogueTest, EveryClassRoundTrips) {
    for (const NetMessageClass& entry : NetMessageCatalogue::All()) {
        for (uint32_t seed = 1; seed <= 6; ++seed) {
            std::unique_ptr<NetMessage> sent = entry.create();
            SampleFieldFiller filler(seed * 7919u + static_cast<uint32_t>(entry.opcode), seed <= 3);
            sent->TransferFields(filler);
            const std::vector<uint8_t> first = WrittenBytes(*sent);
            ASSERT_GE(first.size(), 1u);
            EXPECT_EQ(first[0], static_cast<uint8_t>(sent->GetClassOpcode()));

            std::unique_ptr<NetMessage> received = entry.create();
            KorvaneBitStream packet(first.data(), static_cast<uint32_t>(first.size()));
            received->ReadFrom(packet);
            // Two classes judge their content after reading it (a lash without
            // its guids, a projectile report with a negative component); the
            // rest are valid whenever the opcode is theirs.
            const std::string name = entry.name;
            if (name != "LashMessage" && name != "LongRangeProjectileInfoMessage") {
                ASSERT_TRUE(received->IsValid()) << entry.name << " seed " << seed;
            }
            EXPECT_FALSE(received->IsMalformed()) << entry.name;
            // Everything written was read, up to the padding of the last byte.
            EXPECT_EQ(packet.GetReadPosition() / 8 + (packet.GetReadPosition() % 8 != 0),
                      static_cast<int>(first.size()))
                << entry.name;
            EXPECT_EQ(WrittenBytes(*received), first) << entry.name << " seed " << seed;

            std::string dump;
            received->Describe(dump);
            EXPECT_EQ(dump.rfind(entry.name, 0), 0u) << dump;
        }
    }
}

// A message cut after its opcode never reads past the packet.
TEST(NetMessageCatalogueTest, CutShortMessagesRaiseUnderflow) {
    for (const NetMessageClass& entry : NetMessageCatalogue::All()) {
        std::unique_ptr<NetMessage> sent = entry.create();
        SampleFieldFiller filler(99, true);
        sent->TransferFields(filler);
        const std::vector<uint8_t> bytes = WrittenBytes(*sent);
        if (bytes.size() < 2) {
            continue;
        }
        for (size_t keep : {size_t{1}, bytes.size() / 2}) {
            std::unique_ptr<NetMessage> received = entry.create();
            KorvaneBitStream packet(bytes.data(), static_cast<uint32_t>(keep));
            if (keep == 1) {
                EXPECT_THROW(received->ReadFrom(packet), BitStream::EBufferUnderflow) << entry.name;
            } else {
                // Either the cut lands in a fixed field (underflow) or in a
                // prefixed text, which then reads as short; never past the end.
                try {
                    received->ReadFrom(packet);
                } catch (const BitStream::EBufferUnderflow&) {
                }
                EXPECT_LE(packet.GetReadPosition(), static_cast<int>(keep * 8)) << entry.name;
            }
        }
    }
}

TEST(NetMessageCatalogueTest, PackedMessagesAreWrittenOnce) {
    std::unique_ptr<NetMessage> message = NetMessageCatalogue::Create(186);
    EXPECT_FALSE(message->IsPacked());
    message->Write();
    EXPECT_TRUE(message->IsPacked());
    message->ClearPacked();
    EXPECT_FALSE(message->IsPacked());
}

TEST(NetMessageCatalogueTest, SnoopIsAChatMessage) {
    std::unique_ptr<NetMessage> snoop = NetMessageCatalogue::Create(188);
    EXPECT_NE(dynamic_cast<ChatMsg*>(snoop.get()), nullptr);
    EXPECT_EQ(snoop->GetClassOpcode(), 188);
}
