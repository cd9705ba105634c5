// Message bodies that belong to a receiver (object creates, map-object state
// blocks, replication streams) are consumed whole by the world session's
// dispatcher: read by the receiver, or skipped, never taken for messages.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SessionTestSupport.h"
#include "core/BitStream.h"
#include "knclient/messages/LoginMessage.h"
#include "knclient/messages/ObjectCreateMessage.h"
#include "knclient/net/KorvaneBitStream.h"
#include "knclient/session/KorvaneComm.h"
#include "support/ObjectTestFixture.h"
#include "testpeer/TestPeer.h"

namespace objtest {

namespace receiverbody_detail {

using Bytes = std::vector<uint8_t>;

// The body every case carries at its first byte boundary: the opcode of the
// server-ordered disconnect, then bytes that are no message either.
constexpr int kBodyBytes = 24;
constexpr uint32_t kBlockType = 5;

Bytes Body() {
    Bytes body(kBodyBytes, 0x00);
    body[0] = 0x15;
    return body;
}

// An object whose auxiliary state block is the whole test body.
struct BlockReader : GameObject {
    using GameObject::GameObject;
    void ReadAuxState(BitStream& stream) override {
        for (int i = 0; i < kBodyBytes; ++i) {
            read.push_back(static_cast<uint8_t>(stream.ReadUInt32(8)));
        }
    }
    Bytes read;
};

// The game's replication receiver: reads the test body and says so.
struct BodyReadingGame : SocialGameInterface {
    bool ReadBody(BitStream& stream) {
        for (int i = 0; i < kBodyBytes; ++i) {
            read.push_back(static_cast<uint8_t>(stream.ReadUInt32(8)));
        }
        return true;
    }
    bool OnReplicationStream(const ReplicationStreamMessage&, BitStream& stream) override {
        return ReadBody(stream);
    }
    bool OnSquadDetailDefinitionUpdate(const SquadDetailDefinitionUpdateMessage&,
                                       BitStream& stream) override {
        return ReadBody(stream);
    }
    bool OnTactics(const TacticsMessage&, BitStream& stream) override { return ReadBody(stream); }
    Bytes read;
};

struct Case {
    int opcode;
    // The message's end is declared (object creates): reading goes on after
    // it with or without a receiver.
    bool declaredEnd;
};

}  // namespace receiverbody_detail

using receiverbody_detail::Bytes;
using receiverbody_detail::kBodyBytes;

class ReceiverBodyDispatchTest : public ObjectModelTest {
protected:
    ReceiverBodyDispatchTest() {
        manager.SetCreateFunction(
            receiverbody_detail::kBlockType,
            [](void* memory, StringRef name, uint16_t guid, const TypeRecord&) -> GameObject* {
                static_assert(GameObjectPool::Fits<receiverbody_detail::BlockReader>());
                return new (memory) receiverbody_detail::BlockReader(nullptr, name, guid);
            });
        manager.AddType("block", receiverbody_detail::kBlockType);
    }

    void Install(bool withReceivers) {
        SessionReceivers receivers{.game = &game, .ui = &ui};
        if (withReceivers) {
            receivers.objects = &manager;
            receivers.social.game = &replicas;
        }
        comm.SetReceivers(receivers);
        ASSERT_TRUE(comm.Initialize(false));
    }

    // The message of the opcode with the test body, then a character-info
    // message.
    Bytes Packet(int opcode) {
        const Bytes body = receiverbody_detail::Body();
        KorvaneBitStream stream;
        Bytes packet;
        if (opcode == 23 || opcode == 24) {
            ObjectCreateMessage create;
            create.mClassId = manager.GetTypeIndex(InternName("a"));
            create.mObjectGuid = 40;
            // The header ends 4 bits into a byte: the body starts at the
            // next boundary.
            stream.WriteUnsigned(0, 4);
            stream.WriteBits(body.data(), 8 * kBodyBytes);
            create.SetState(Bytes(stream.Data(), stream.Data() + stream.WrittenBytes()),
                            4 + 8 * kBodyBytes);
            packet = testpeer::TestPeer::Serialise(create);
            packet[0] = static_cast<uint8_t>(opcode);
        } else {
            stream.WriteUnsigned(static_cast<uint32_t>(opcode), 8);
            if (opcode != 230) {
                stream.WriteUnsigned(41, 16);  // guid, definition id or value
            }
            packet.assign(stream.Data(), stream.Data() + stream.WrittenBytes());
            packet.insert(packet.end(), body.begin(), body.end());
        }
        CharacterInfoMessage info;
        const Bytes next = testpeer::TestPeer::Serialise(info);
        packet.insert(packet.end(), next.begin(), next.end());
        return packet;
    }

    void Receive(const Bytes& packet) {
        comm.OnReceive(packet.data(), static_cast<uint32_t>(packet.size()));
    }

    void ExpectSessionOpen(const ServerConnection* before, int opcode) {
        EXPECT_EQ(comm.GetConnection(), before) << opcode;
        EXPECT_EQ(comm.GetFlags() & KorvaneComm::kClosed, 0u) << opcode;
        EXPECT_TRUE(game.events.empty()) << opcode;
        EXPECT_EQ(logs.log->CountContaining("malformed"), 0) << opcode;
    }

    sessiontest::RecordingGame game;
    sessiontest::RecordingUI ui;
    receiverbody_detail::BodyReadingGame replicas;
    KorvaneComm comm;
};

constexpr receiverbody_detail::Case kCases[] = {
    {23, true}, {24, true}, {187, false}, {230, false}, {232, false}, {233, false},
};

TEST_F(ReceiverBodyDispatchTest, WithoutReceiversTheBodyIsSkipped) {
    Install(false);
    for (const receiverbody_detail::Case& entry : kCases) {
        ui.events.clear();
        const ServerConnection* before = comm.GetConnection();
        Receive(Packet(entry.opcode));
        ExpectSessionOpen(before, entry.opcode);
        // Only a declared end lets reading go on in the same packet; a body
        // whose end only its receiver knows takes the rest of the packet.
        EXPECT_EQ(ui.events, entry.declaredEnd ? std::vector<std::string>{"character info"}
                                               : std::vector<std::string>{})
            << entry.opcode;
    }
}

TEST_F(ReceiverBodyDispatchTest, ReceiversReadTheBodyAndTheNextMessageFollows) {
    Install(true);
    auto* block = static_cast<receiverbody_detail::BlockReader*>(manager.Create("block", 41));
    ASSERT_NE(block, nullptr);
    for (const receiverbody_detail::Case& entry : kCases) {
        ui.events.clear();
        replicas.read.clear();
        block->read.clear();
        const ServerConnection* before = comm.GetConnection();
        Receive(Packet(entry.opcode));
        ExpectSessionOpen(before, entry.opcode);
        EXPECT_EQ(ui.events, std::vector<std::string>{"character info"}) << entry.opcode;
        if (entry.opcode == 187) {
            EXPECT_EQ(block->read, receiverbody_detail::Body());
        } else if (!entry.declaredEnd) {
            EXPECT_EQ(replicas.read, receiverbody_detail::Body()) << entry.opcode;
        }
    }
    // The object-create interpreter was the receiver of both creates.
    ASSERT_NE(manager.GetObject(40), nullptr);
    EXPECT_EQ(logs.log->CountContaining("Unable to create object of type a"), 1);
}

TEST_F(ReceiverBodyDispatchTest, MapObjectBlockOfAnUnknownObjectTakesTheRestOfThePacket) {
    Install(true);
    const ServerConnection* before = comm.GetConnection();
    Receive(Packet(187));
    ExpectSessionOpen(before, 187);
    EXPECT_TRUE(ui.events.empty());
    EXPECT_EQ(logs.log->CountContaining("Map object state block for unknown object 41"), 1);
}

}  // namespace objtest
