/*
 * Writes objects and their children to bit streams and reads them back, checking the exact layout,
 * the rounding of values and the clean-up after failed reads. A block holds type index, guid, a
 * slot index if the object has a parent, the state, and a child flag with a count and the
 * children's own blocks. Most tests write a tree, destroy it and run a frame so that its guids are
 * free, and only then read the block. Writer and reader have to agree on the detailed flag.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/BitStream.h"
#include "support/ObjectTestFixture.h"

namespace objtest {

class GameObjectStreamTest : public ObjectModelTest {
protected:
    GameObjectStreamTest() {
        manager.AddRecords({{"box", {{"type", "generic"}}},
                            {"crate", {{"type", "generic"}}},
                            {"soldier", {{"type", "avatar"}}}});
    }
    static std::vector<uint8_t> Bytes(const BitStream& stream) {
        return std::vector<uint8_t>(stream.GetData(), stream.GetData() + stream.GetBytesWritten());
    }
    // Every registered identifier (none may be left behind by a failed read).
    std::vector<uint16_t> Registered() const {
        // The guids stay in the table's own iteration order, and callers compare two such lists
        // element by element.
        std::vector<uint16_t> guids;
        for (const auto& [guid, object] : manager.GetObjectsByGuid()) {
            guids.push_back(guid);
        }
        return guids;
    }
};

TEST_F(GameObjectStreamTest, SlotIndicesTakeOneOrTwoBytes) {
    struct Case {
        uint32_t slot;
        std::vector<uint8_t> bytes;
    };
    // A set top bit marks the one-byte form with seven bits of index, so 127 becomes 0xFF. From
    // 128 on the top bit is clear and 15 bits follow, high byte first: 300 is 0x012C. The largest
    // index that fits is 32767.
    const Case cases[] = {
        {0, {0x80}}, {127, {0xFF}}, {128, {0x00, 0x80}}, {300, {0x01, 0x2C}}, {32767, {0x7F, 0xFF}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.slot);
        BitStream stream(4);
        GameObject::WriteSlotIndex(stream, c.slot);
        EXPECT_EQ(Bytes(stream), c.bytes);
        EXPECT_EQ(GameObject::ReadSlotIndex(stream), c.slot);
    }
}

TEST_F(GameObjectStreamTest, ChildlessObjectsEndWithOneZeroBit) {
    GameObject* box = manager.Create("box", 4);
    BitStream state(64);
    box->WriteStateToStream(state, false);
    BitStream block(64);
    ASSERT_TRUE(box->WriteToStream(block, false));
    // 11 bits of type index, 16 bits of guid, the state and the closing child flag. There is no
    // slot index, because the box has no parent.
    EXPECT_EQ(block.GetWritePosition(), 11 + 16 + state.GetWritePosition() + 1);
    block.SetReadPosition(block.GetWritePosition() - 1);
    EXPECT_EQ(block.ReadUInt32(1), 0u);

    // A reader given the flag 1 and a count of 0 reads no children.
    BitStream input(64);
    // ReadFromStream works on an object that already exists, so its input starts at the state,
    // without type index and guid.
    box->WriteStateToStream(input, false);
    input.WriteUInt32(1, 1);
    input.WriteUInt32(0, 10);
    GameObject* copy = manager.Create("box", 5);
    ASSERT_TRUE(copy->ReadFromStream(input, false, false));
    EXPECT_EQ(copy->GetChildCount(), 0u);
    EXPECT_EQ(input.GetReadPosition(), input.GetWritePosition());
    // Nothing here calls SetActive on the copy; the completed read leaves it active.
    EXPECT_TRUE(copy->TestFlag(GameObject::kFlagActive));
}

TEST_F(GameObjectStreamTest, ParentWithTwoChildrenRoundTrips) {
    // The soldier lies outside the tree and survives its destruction, so the guids stored for
    // owner and linked object still resolve when the block is read.
    GameObject* soldier = manager.Create("soldier", 2);
    GameObject* parent = manager.Create("box", 10);
    GameObject* first = manager.Create("crate", 11);
    GameObject* second = manager.Create("box", 12);
    parent->AddChild(first, 0);
    // Slot 300 needs the two-byte index, while slot 0 uses the short one.
    parent->AddChild(second, 300);
    parent->SetPosition(Vector3d(8192.0f, 100.5f, 12.25f));
    parent->SetOrientation(16383, -1, 128);
    parent->SetVelocity(Vector3d(3.0f, -4.0f, 0.5f));
    parent->SetEmpire(2);
    parent->SetFlag11(true);
    parent->SetOwner(soldier);
    first->SetLinkedObject(soldier);
    second->SetEmpire(1);
    BitStream stream(64);
    ASSERT_TRUE(parent->WriteToStream(stream, true));

    // The block brings back guids 10 to 12, so the originals have to be gone first; the frame
    // completes their deletion.
    manager.DestroyGameObject(parent, true);
    manager.ProcessFrame();
    ASSERT_EQ(manager.GetObject(11), nullptr);
    GameObject* copy = manager.CreateFromStream(stream, true);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(stream.GetReadPosition(), stream.GetWritePosition());
    EXPECT_EQ(copy->GetGuid(), 10);
    EXPECT_EQ(copy->GetClassName(), InternName("box"));
    // 8192 is the upper end of a 20-bit field, whose highest code is 1048575, so it comes back one
    // step lower, at about 8191.992.
    EXPECT_EQ(copy->GetPosition().x, 8192.0f * 1048575.0f / 1048576.0f);
    EXPECT_NEAR(copy->GetPosition().y, 100.5f, 8192.0f / 1048576.0f);
    // Angles keep steps of 128 within 0 to 32767: 16383 drops to 16256, -1 wraps to 32767 and then
    // drops to 32640, and 128 is already a whole step.
    EXPECT_EQ(copy->GetOrientation(), (std::array<int32_t, 3>{16256, 32640, 128}));
    // The tolerance is one step of the velocity field, 512 / 16384 = 0.03125.
    EXPECT_NEAR(copy->GetVelocity().y, -4.0f, 512.0f / 16384.0f);
    EXPECT_EQ(copy->GetEmpire(), 2);
    EXPECT_TRUE(copy->TestFlag(GameObject::kFlag11));
    EXPECT_EQ(copy->GetOwner(), soldier);
    EXPECT_EQ(copy->GetChildCount(), 2u);
    GameObject* copyFirst = copy->GetChildAt(0);
    GameObject* copySecond = copy->GetChildAt(300);
    ASSERT_NE(copyFirst, nullptr);
    ASSERT_NE(copySecond, nullptr);
    EXPECT_EQ(copyFirst->GetGuid(), 11);
    EXPECT_EQ(copyFirst->GetClassName(), InternName("crate"));
    EXPECT_EQ(copyFirst->GetLinkedObject(), soldier);
    EXPECT_EQ(copySecond->GetGuid(), 12);
    EXPECT_EQ(copySecond->GetEmpire(), 1);
    EXPECT_EQ(copySecond->GetPosition(), Vector3d());  // children carry no pose
    EXPECT_TRUE(copySecond->TestFlag(GameObject::kFlagActive));
    EXPECT_EQ(Client(copy)->Count(GameObject_ChildAdded), 2);
}

TEST_F(GameObjectStreamTest, FailedReadsLeaveNoObjectBehind) {
    GameObject* parent = manager.Create("box", 10);
    GameObject* child = manager.Create("crate", 11);
    GameObject* grandchild = manager.Create("box", 13);
    parent->AddChild(child, 0);
    child->AddChild(grandchild, 1);
    parent->AddChild(manager.Create("box", 12), 1);
    BitStream good(64);
    ASSERT_TRUE(parent->WriteToStream(good, false));
    manager.DestroyGameObject(parent, true);
    manager.ProcessFrame();
    // Taken after the frame that deletes the tree, this is the list that each failed read has to
    // come back to.
    const std::vector<uint16_t> before = Registered();

    // The second child's own child names no type: the second child goes
    // again, the first stays in its place.
    BitStream broken(64);
    {
        GameObject* p = manager.Create("box", 20);
        GameObject* c = manager.Create("crate", 21);
        GameObject* g = manager.Create("box", 22);
        GameObject* x = manager.Create("box", 29);
        p->AddChild(c, 0);
        c->AddChild(g, 0);
        p->AddChild(x, 1);
        p->WriteStateToStream(broken, false);
        broken.WriteUInt32(1, 1);
        // After the child flag comes a 10-bit count. It announces two children: a complete block
        // from `c`, then one put together by hand.
        broken.WriteUInt32(2, 10);
        c->WriteToStream(broken, false);
        broken.WriteUInt32(manager.GetTypeIndex(InternName("box")), 11);
        // Guid 23 is used in place of the 29 of `x`, so a lookup of 23 later tells whether the
        // child made by the read was removed.
        broken.WriteUInt32(23, 16);
        GameObject::WriteSlotIndex(broken, 1);
        x->WriteStateToStream(broken, false);
        broken.WriteUInt32(1, 1);
        broken.WriteUInt32(1, 10);
        // 2047 is the largest value of the 11-bit type index and names no type here, so the read
        // fails two levels down.
        broken.WriteUInt32(2047, 11);
        broken.WriteUInt32(24, 16);
        GameObject::WriteSlotIndex(broken, 0);
        manager.DestroyGameObject(p, true);
        manager.ProcessFrame();
    }
    GameObject* top = manager.Create("box", 20);
    logs.log->lines.clear();
    EXPECT_FALSE(top->ReadFromStream(broken, false, false));
    EXPECT_TRUE(logs.log->Has("Object 20 of type box, error in child's ReadFromStream"));
    // A failed ReadFromStream does not undo all it did: child 21 stays with its own child 22, and
    // only 23 is removed. The caller has to destroy the top object, as is done below.
    EXPECT_EQ(top->GetChildCount(), 1u);
    EXPECT_EQ(manager.GetObject(23), nullptr);
    EXPECT_EQ(manager.GetObject(22)->GetParent(), manager.GetObject(21));
    manager.DestroyGameObject(top, true);
    manager.ProcessFrame();
    EXPECT_EQ(Registered(), before);

    // Truncated inside the grandchild: every object the read made goes.
    const uint32_t total = good.GetBytesWritten();
    // Five bytes are 40 bits, so the first cut falls 13 bits into the root's state, after the 27
    // bits of type index and guid. The others fall halfway and one byte before the end.
    for (uint32_t cut : {5u, total / 2, total - 1}) {
        SCOPED_TRACE(cut);
        BitStream truncated(good.GetData(), cut);
        logs.log->lines.clear();
        EXPECT_EQ(manager.CreateFromStream(truncated, false), nullptr);
        // One message per failed read, however deep the stream ran out; the levels above add none
        // of this kind.
        EXPECT_EQ(logs.log->CountContaining("ends before its last field"), 1);
        manager.ProcessFrame();
        EXPECT_EQ(Registered(), before);
        // The live count also catches an object that has left the guid table but was not deleted.
        EXPECT_EQ(manager.GetLiveObjectCount(), static_cast<int32_t>(before.size()));
    }
    // The uncut block still reads, so the failures above came from the cuts and not from its
    // content.
    ASSERT_NE(manager.CreateFromStream(good, false), nullptr);
    EXPECT_EQ(manager.GetObject(13)->GetParent(), manager.GetObject(11));
}

TEST_F(GameObjectStreamTest, ABlockReadBelowAParentTakesItsSlot) {
    GameObject* holder = manager.Create("box", 40);
    GameObject* item = manager.Create("crate", 41);
    holder->AddChild(item, 200);
    item->SetPosition(Vector3d(5.0f, 5.0f, 5.0f));
    BitStream stream(64);
    ASSERT_TRUE(item->WriteToStream(stream, false));
    // Frees both guid 41 and slot 200 of the holder, which the read is about to fill again.
    manager.DestroyGameObject(item, true);
    manager.ProcessFrame();
    // The slot comes from the block itself, written while the item was a child; the call only
    // names the parent.
    GameObject* copy = manager.CreateFromStream(stream, false, holder);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(stream.GetReadPosition(), stream.GetWritePosition());
    EXPECT_EQ(holder->GetChildAt(200), copy);
    EXPECT_EQ(copy->GetPosition(), Vector3d());  // a child's block has no pose
}

TEST_F(GameObjectStreamTest, PlainFormShowsOnlyTheVisibleSlots) {
    struct OneSlot : GameObject {
        using GameObject::GameObject;
        // With one visible slot, the child in slot 5 lies beyond the count: the plain form leaves
        // it out and the detailed form includes it.
        uint32_t GetSlotCount() const override { return 1; }
    };
    manager.SetCreateFunction(1,
                              [](void* memory, StringRef name, uint16_t guid, const TypeRecord&) {
                                  // The manager supplies the memory and the function builds the
                                  // object in it. AddType below ties the type "pack" to this
                                  // function through the number 1, before the first Create.
                                  return new (memory) OneSlot(nullptr, name, guid);
                              });
    manager.AddType("pack", 1);
    GameObject* pack = manager.Create("pack", 30);
    pack->AddChild(manager.Create("box", 31), 0);
    pack->AddChild(manager.Create("box", 32), 5);
    EXPECT_EQ(pack->GetStreamedChildren(false).size(), 1u);
    EXPECT_EQ(pack->GetStreamedChildren(true).size(), 2u);
    BitStream plain(64);
    BitStream detailed(64);
    pack->WriteToStream(plain, false);
    pack->WriteToStream(detailed, true);
    EXPECT_LT(plain.GetWritePosition(), detailed.GetWritePosition());
    // A reset also ends the child that its parent's destruction only detached.
    manager.Reset();
    EXPECT_TRUE(manager.GetObjectsByGuid().empty());
    EXPECT_EQ(manager.GetLiveObjectCount(), 0);
}

TEST_F(GameObjectStreamTest, AnOwnerOfZeroKeepsThePreviousOwner) {
    GameObject* soldier = manager.Create("soldier", 2);
    GameObject* box = manager.Create("box", 3);
    GameObject* carrier = manager.Create("box", 4);
    BitStream stream(64);
    box->WriteStateToStream(stream, false);  // no owner: 0
    carrier->SetOwner(soldier);
    // An owner guid of 0 in the stream means no statement about the owner, so reading it cannot be
    // used to clear one.
    carrier->ReadStateFromStream(stream, false, false);
    EXPECT_EQ(carrier->GetOwner(), soldier);
}

}  // namespace objtest
