/*
 * Tests how received create messages become game objects, and what happens to the message when
 * that fails. The fixture's Received builds a realistic message by letting a temporary object
 * write its state, packing that into a message and reading the message back from its bytes. Each
 * test then passes it to the interpreter and checks the returned object, its parent, the log and
 * whether the stream was read to its end. That last check matters for failures too, because unread
 * bits must not be left behind.
 */
#include "knclient/session/GameObjectNetMessageInterpreter.h"

#include <gtest/gtest.h>

#include <string>

#include "core/BitStream.h"
#include "knclient/messages/ObjectCreateMessage.h"
#include "support/ObjectTestFixture.h"

namespace objtest {

class GameObjectNetMessageInterpreterTest : public ObjectModelTest {
protected:
    GameObjectNetMessageInterpreterTest() {
        manager.AddRecords({{"box", {{"type", "generic"}}},
                            {"soldier", {{"type", "avatar"}}},
                            {"kiosk", {{"type", "order_terminal"}}},
                            {"buggy", {{"type", "vehicle"}}}});
    }

    // A received create message for a new object of the type, with the state
    // an object of that type writes (no children), plus `extraBits` zero bits.
    std::unique_ptr<ObjectCreateMessage> Received(const char* type, uint16_t guid,
                                                  uint16_t parent = 0, int extraBits = 0) {
        // A child writes its state as one that has a parent (avatars sit only
        // in vehicles).
        const bool avatar = std::string(type) == "soldier";
        // The holder only shapes the written state; the parent named in the message is separate
        // and may be unknown or of another type. Numbers 998 and 999 are reserved for these
        // temporary objects, so tests must not use them.
        GameObject* holder = parent != 0 ? manager.Create(avatar ? "buggy" : "box", 998) : nullptr;
        GameObject* model = manager.Create(type, 999);
        if (holder != nullptr) {
            holder->AddChild(model, 1);
            // EXPECT is used because ASSERT returns without a value, which does not compile in a
            // function that returns one.
            EXPECT_EQ(model->GetParent(), holder);
        }
        ObjectCreateMessage sent;
        ObjectCreateMessage header;
        // Both messages get the same type, identifier and parent, so the empty one ends its header
        // at the bit where the real one will start its state.
        for (ObjectCreateMessage* message : {&sent, &header}) {
            message->mClassId = manager.GetTypeIndex(InternName(type));
            message->mObjectGuid = guid;
            if (parent != 0) {
                message->SetParent(parent, 1);
            }
        }
        // Strings in the state are aligned to bytes of the whole message, so
        // the state is written at the offset where the message will carry it.
        header.Write();
        // If the header ended at bit 67, for example, lead would be 3 and three zero bits would go
        // in front of the state, giving its strings the same alignment as in the message.
        const uint32_t lead = static_cast<uint32_t>(header.GetStream().GetWritePosition()) % 8;
        BitStream shifted(1024);
        if (lead > 0) {
            shifted.WriteUInt32(0, lead);
        }
        model->WriteStateToStream(shifted, false);
        // One zero bit between the two halves of the state says that there are no children. The
        // reader expects it in this place.
        shifted.WriteUInt32(0, 1);
        model->WriteStateAfterChildren(shifted, false);
        // Destroying the holder must take the child with it, as the model is not destroyed
        // separately. The frame is processed before the function goes on, so that the next call
        // can use 998 and 999 again.
        manager.DestroyGameObject(holder != nullptr ? holder : model, true);
        manager.ProcessFrame();
        for (int i = 0; i < extraBits; ++i) {
            shifted.WriteUInt32(0, 1);
        }
        BitStream state(1024);
        if (lead > 0) {
            shifted.ReadUInt32(lead);
        }
        // Drops the lead bits and copies the rest one bit at a time, because the state rarely
        // starts or ends on a byte boundary.
        while (shifted.GetReadPosition() < shifted.GetWritePosition()) {
            state.WriteUInt32(shifted.ReadUInt32(1), 1);
        }
        // The length is passed in bits, since the last byte may be only partly used.
        sent.SetState(
            std::vector<uint8_t>(state.GetData(), state.GetData() + state.GetBytesWritten()),
            state.GetWritePosition());
        sent.Write();
        bytes.assign(sent.GetData(), sent.GetData() + sent.GetSize());
        packet =
            std::make_unique<KorvaneBitStream>(bytes.data(), static_cast<uint32_t>(bytes.size()));
        auto message = std::make_unique<ObjectCreateMessage>();
        message->ReadFrom(*packet);
        return message;
    }

    int StreamCheckLines() const {
        return logs.log->CountContaining("The entire stream was not read during object creation.");
    }

    // The buffer and the stream over it are members so that they outlive Received. Each call
    // replaces both, so finish with one message before building the next.
    std::vector<uint8_t> bytes;
    std::unique_ptr<KorvaneBitStream> packet;
    GameObjectNetMessageInterpreter interpreter{&manager};
};

TEST_F(GameObjectNetMessageInterpreterTest, CreatesTheObjectAndHangsItUnderItsParent) {
    GameObject* box = manager.Create("box", 10);
    auto message = Received("box", 11, 10);
    GameObject* child = interpreter.OnReceive(*message);
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(child->GetGuid(), 11);
    EXPECT_EQ(child->GetParent(), box);
    EXPECT_TRUE(message->IsFullyRead());
    EXPECT_EQ(StreamCheckLines(), 0);

    // A parent not known yet: made, left without parent, nothing logged.
    auto orphan = Received("box", 12, 77);
    const size_t linesBefore = logs.log->lines.size();
    GameObject* made = interpreter.OnReceive(*orphan);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetParent(), nullptr);
    EXPECT_EQ(logs.log->lines.size(), linesBefore);
}

// The state is never read when creation fails, so the surplus check reports it once and skips it.
TEST_F(GameObjectNetMessageInterpreterTest, TakenIdentifierCreatesNothingAndConsumesTheStream) {
    manager.Create("box", 5);
    auto message = Received("box", 5);
    EXPECT_EQ(interpreter.OnReceive(*message), nullptr);
    EXPECT_EQ(logs.log->CountContaining("Unable to create object of type box"), 1);
    EXPECT_EQ(StreamCheckLines(), 1);
    EXPECT_TRUE(message->IsFullyRead());
}

TEST_F(GameObjectNetMessageInterpreterTest, UnknownTypeNumberIsSkipped) {
    auto message = Received("box", 6);
    // Changed after reading, so the stream still carries the state of a box that nobody can
    // decode.
    message->mClassId = 2000;
    EXPECT_EQ(interpreter.OnReceive(*message), nullptr);
    EXPECT_EQ(logs.log->CountContaining("Unable to get game object class name from ID 2000"), 1);
    EXPECT_TRUE(message->IsFullyRead());
    EXPECT_EQ(manager.GetObject(6), nullptr);
}

TEST_F(GameObjectNetMessageInterpreterTest, AvatarsSitOnlyInVehicles) {
    manager.Create("kiosk", 20);
    // The state is written as if seated in a buggy, but the message names the kiosk. The avatar is
    // still created, only without a parent.
    auto seated = Received("soldier", 21, 20);
    GameObject* avatar = interpreter.OnReceive(*seated);
    ASSERT_NE(avatar, nullptr);
    EXPECT_EQ(avatar->GetParent(), nullptr);
    EXPECT_EQ(logs.log->CountContaining(
                  "Attempted to add avatar with Guid 21 to non-vehicle object with Guid 20"),
              1);
}

TEST_F(GameObjectNetMessageInterpreterTest, SurplusBitsAreLoggedAndSkipped) {
    // Nine extra bits are more than the padding of a last byte could account for.
    auto message = Received("box", 30, 0, 9);
    ASSERT_NE(interpreter.OnReceive(*message), nullptr);
    EXPECT_EQ(StreamCheckLines(), 1);
    EXPECT_EQ(logs.log->CountContaining("GUID (30), Parent GUID (0), Parent Slot Index (0), "
                                        "Is Detailed (false)"),
              1);
    EXPECT_TRUE(message->IsFullyRead());
}

}  // namespace objtest
