/*
 * Runs inventory objects created by a manager from a small set of records and checks what they
 * answer, announce and stream. Static answers such as stack limit and holster fit come from the
 * shared record, while quantity and the trade mark belong to each object. Changes to those two are
 * followed through observers or through the message count of the object's client. The remaining
 * tests cover stacking, refilling through children, the pick-up rule, record lookup and the bit
 * layout of the state.
 */
#include "knobjects/shared/items/InventoryObject.h"

#include <gtest/gtest.h>

#include <new>
#include <string>
#include <vector>

#include "core/BitStream.h"
#include "knobjects/shared/items/InventoryObjectProperties.h"
#include "support/ObjectTestFixture.h"

namespace inventoryobject_test {

// Item records of the types "medpack" and "crate", a plain "holder" and a
// game-wide record with a pick-up range of 3.
class InventoryObjectTest : public objtest::ObjectModelTest {
protected:
    // The two item types differ in nearly every key, so that a test can tell an answer taken from
    // the record apart from a default. For example, the stack limits are 5 and 20, while a record
    // without the key has 1.
    InventoryObjectTest() {
        manager.AddRecords({
            {"game_properties", {{"type", "game"}, {"pickup_range", "3"}}},
            {"medpack",
             {{"type", "inventoryobject"},
              {"stack_size_max", "5"},
              {"can_pickup", "true"},
              {"fitsinhipholster", "true"},
              {"fits_in_gunner_mount", "true"},
              {"nofavorites", "true"},
              {"useable_object_types", "door terminal"}}},
            {"crate",
             {{"type", "inventoryobject"},
              {"stack_size_max", "20"},
              {"can_pickup", "false"},
              {"fitsinbackholster", "true"},
              {"fits_in_pilot_mount", "true"},
              {"nodrop", "true"}}},
            {"holder", {{"type", "generic"}}},
        });
    }

    // The kind is checked before the static_cast, which verifies nothing itself. Both checks are
    // non-fatal: on failure the test is marked failed but the pointer is still returned. The
    // second check lets null pass so that one missing object is reported once.
    InventoryObject* Item(const char* type, uint16_t guid) {
        GameObject* object = manager.Create(type, guid);
        EXPECT_NE(object, nullptr) << type;
        EXPECT_TRUE(object == nullptr || object->IsKindOf(InventoryObject::kTypeId));
        return static_cast<InventoryObject*>(object);
    }
};

// Hears InventoryObject_QuantityChanged with its payload.
class QuantityObserver : public GameObjectObserver {
public:
    // ASSERT_NE returns from this method only, not from the test, and needs a void return type. It
    // keeps a message of another type from being dereferenced.
    void NotifyObjectChanged(GameObjectMessage* message) override {
        auto* changed = dynamic_cast<InventoryObjectQuantityChangedMessage*>(message);
        ASSERT_NE(changed, nullptr);
        previous.push_back(changed->mPreviousQuantity);
    }
    std::vector<int32_t> previous;
};

TEST_F(InventoryObjectTest, FreshItemAnswersFromItsRecord) {
    InventoryObject* medpack = Item("medpack", 10);
    EXPECT_TRUE(medpack->IsKindOf(InventoryObject::kTypeId));
    // Kind 0 matches an inventory object as well as its own type id, whereas an unrelated id such
    // as 7 does not.
    EXPECT_TRUE(medpack->IsKindOf(0));
    EXPECT_FALSE(medpack->IsKindOf(7));
    EXPECT_EQ(medpack->GetQuantity(), 1);
    EXPECT_EQ(medpack->GetStackCount(), 1);
    EXPECT_FALSE(medpack->IsInTrade());
    EXPECT_TRUE(medpack->IsReadyToFire());
    EXPECT_EQ(medpack->GetStackSizeMax(), 5);
    EXPECT_EQ(medpack->GetIconWidth(), 1);
    EXPECT_FLOAT_EQ(medpack->GetHolsterTime(), 1.0f);
    EXPECT_FLOAT_EQ(medpack->GetDeployRange(), 2.0f);
    EXPECT_TRUE(medpack->IsAllowedInTrunk());
    EXPECT_FALSE(medpack->CanBeInFavorites());
    EXPECT_FALSE(medpack->IsNoDrop());

    InventoryObject* crate = Item("crate", 11);
    EXPECT_TRUE(crate->CanBeInFavorites());
    EXPECT_TRUE(crate->IsNoDrop());
}

TEST_F(InventoryObjectTest, HolsterAndMountKinds) {
    InventoryObject* hip = Item("medpack", 10);  // hip holster, gunner mount
    InventoryObject* back = Item("crate", 11);   // back holster, pilot mount
    // The last two columns are named after the items, not the mounts: hipMount is the answer of
    // the medpack, which has the gunner mount key, and backMount that of the crate, which has the
    // pilot mount key.
    struct Case {
        uint32_t kind;
        bool hipHolster, backHolster, hipMount, backMount;
    };
    // Kinds 0 and 1 take hip holster items and 2 and 3 back holster items. For mounts, 0 and 1 go
    // with the pilot key, 2 with the gunner key, and 3 with neither. Kinds outside the known
    // range, 4 and 99, must answer false.
    for (const Case& c :
         {Case{0, true, false, false, true}, Case{1, true, false, false, true},
          Case{2, false, true, true, false}, Case{3, false, true, false, false},
          Case{4, false, false, false, false}, Case{99, false, false, false, false}}) {
        EXPECT_EQ(hip->FitsHolster(c.kind), c.hipHolster) << c.kind;
        EXPECT_EQ(back->FitsHolster(c.kind), c.backHolster) << c.kind;
        EXPECT_EQ(hip->FitsVehicleMount(c.kind), c.hipMount) << c.kind;
        EXPECT_EQ(back->FitsVehicleMount(c.kind), c.backMount) << c.kind;
    }
}

TEST_F(InventoryObjectTest, QuantityChangesAreAnnouncedWithThePreviousValue) {
    InventoryObject* item = Item("crate", 10);
    QuantityObserver perObject;
    QuantityObserver perCode;
    manager.AddObjectObserver(&perObject, item, InventoryObject_QuantityChanged);
    manager.AddCodeObserver(&perCode, InventoryObject_QuantityChanged);
    // Creating the item may already have left entries, so the journal is emptied to make the next
    // check see only the effect of SetQuantity(1).
    journal.clear();

    item->SetQuantity(1);  // unchanged: silent
    EXPECT_TRUE(journal.empty());
    item->SetQuantity(7);
    item->SetStackCount(3);
    EXPECT_EQ(item->GetQuantity(), 3);
    // The changes are 1 to 7 and 7 to 3, so the previous values are 1 and 7. SetStackCount changes
    // the same number as SetQuantity and is announced the same way.
    EXPECT_EQ(perObject.previous, (std::vector<int32_t>{1, 7}));
    EXPECT_EQ(perCode.previous, (std::vector<int32_t>{1, 7}));
    EXPECT_EQ(Client(item)->Count(InventoryObject_QuantityChanged), 2);

    // The manager is a fixture member and outlives these local observers, so they must be taken
    // off before they go out of scope.
    manager.RemoveObjectObserver(&perObject, item, InventoryObject_QuantityChanged);
    manager.RemoveCodeObserver(&perCode, InventoryObject_QuantityChanged);
}

TEST_F(InventoryObjectTest, InTradeMarkAnnouncesChangesOnly) {
    InventoryObject* item = Item("crate", 10);
    item->SetInTrade(false);
    item->SetInTrade(true);
    item->SetInTrade(true);
    EXPECT_TRUE(item->IsInTrade());
    item->SetInTrade(false);
    // Of the four calls only the second (false to true) and the last (true to false) change the
    // mark.
    EXPECT_EQ(Client(item)->Count(InventoryObject_InTradeChanged), 2);
}

TEST_F(InventoryObjectTest, StackingLooksAtThisStackOnly) {
    InventoryObject* a = Item("crate", 10);
    InventoryObject* b = Item("crate", 11);
    InventoryObject* other = Item("medpack", 12);
    // Both are crates, and a holds 1 of 20.
    EXPECT_TRUE(a->CanStackWith(b));
    b->SetQuantity(20);
    EXPECT_TRUE(a->CanStackWith(b));  // whatever the other holds
    EXPECT_FALSE(b->CanStackWith(a));
    a->SetQuantity(20);
    EXPECT_FALSE(a->CanStackWith(b));  // two full stacks
    a->SetQuantity(19);
    // With 19 of 20 there is room again, so this refusal comes from the other type and not from a
    // full stack.
    EXPECT_FALSE(a->CanStackWith(other));
    EXPECT_FALSE(a->CanStackWith(nullptr));
}

TEST_F(InventoryObjectTest, UsableOnListedTypesOnly) {
    InventoryObject* item = Item("medpack", 10);
    EXPECT_TRUE(item->CanBeUsedOn(InternName("door")));
    EXPECT_TRUE(item->CanBeUsedOn(InternName("terminal")));
    EXPECT_FALSE(item->CanBeUsedOn(InternName("vehicle")));
    EXPECT_FALSE(Item("crate", 11)->CanBeUsedOn(InternName("door")));
}

TEST_F(InventoryObjectTest, RefillFillsStacksAndDeepRefillTheChildren) {
    InventoryObject* box = Item("crate", 10);
    InventoryObject* inner = Item("medpack", 11);
    InventoryObject* innermost = Item("medpack", 12);
    GameObject* plain = manager.Create("holder", 13);
    box->AddChild(inner, 4);
    // A child that is no inventory object sits among the others; the deep refill has to pass over
    // it.
    box->AddChild(plain, 1);
    inner->AddChild(innermost, 0);
    box->SetQuantity(2);

    box->RefillAmmunition(false);
    EXPECT_EQ(box->GetQuantity(), 20);
    EXPECT_EQ(inner->GetQuantity(), 1);

    // Lowered again so that the deep refill must also fill the box itself, not just its children.
    box->SetQuantity(2);
    box->RefillAmmunition(true);
    EXPECT_EQ(box->GetQuantity(), 20);
    EXPECT_EQ(inner->GetQuantity(), 5);
    // Two levels below the box: the refill descends recursively, and each stack goes to the limit
    // of its own record, 5 here and 20 for the box.
    EXPECT_EQ(innermost->GetQuantity(), 5);
}

TEST_F(InventoryObjectTest, PickUpOnTheGroundWithinRange) {
    GameObject* user = manager.Create("holder", 1);
    InventoryObject* item = Item("medpack", 10);
    user->SetPosition(Vector3d(10, 10, 0));

    struct Case {
        Vector3d at;
        uint32_t action;
    };
    // The game-wide pick-up range is 3; exactly at the range still counts.
    for (const Case& c : {Case{Vector3d(10, 13, 0), InventoryObject::kUseActionPickUp},
                          Case{Vector3d(11, 11, 1), InventoryObject::kUseActionPickUp},
                          Case{Vector3d(10, 13.01f, 0), 0u}}) {
        item->SetPosition(c.at);
        EXPECT_EQ(item->GetUseAction(user), c.action) << c.at.y;
    }
    // One unit away, well within range, so the refusals that follow have another cause than
    // distance.
    item->SetPosition(Vector3d(10, 11, 0));
    EXPECT_EQ(item->GetUseAction(nullptr), 0u);

    // A type that cannot be picked up offers nothing.
    InventoryObject* crate = Item("crate", 11);
    crate->SetPosition(Vector3d(10, 11, 0));
    EXPECT_EQ(crate->GetUseAction(user), 0u);

    // Inside a container: nothing.
    GameObject* holder = manager.Create("holder", 2);
    // Being a child hides the action even though the item was in reach; removing it from the
    // holder brings the action back.
    holder->AddChild(item, 0);
    EXPECT_EQ(item->GetUseAction(user), 0u);
    holder->RemoveChild(item);
    EXPECT_EQ(item->GetUseAction(user), InventoryObject::kUseActionPickUp);

    // Destroyed: nothing.
    item->SetHealth(0.0f);
    EXPECT_EQ(item->GetUseAction(user), 0u);
}

TEST_F(InventoryObjectTest, ResolvePropertiesFetchesTheRecordByClassName) {
    InventoryObject* item = Item("crate", 10);
    InventoryObjectProperties* found = manager.FindInventoryObjectProperties(InternName("crate"));
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(item->GetInventoryObjectProperties(), found);

    // An item built without a record answers with the record defaults and
    // finds its record on resolution.
    alignas(InventoryObject) unsigned char storage[sizeof(InventoryObject)];
    // Placement new builds the object in the local buffer, which must have its size and alignment.
    // Nothing will delete it, so the destructor is called by hand at the end of the test.
    auto* loose = new (storage) InventoryObject(nullptr, InternName("crate"), 0);
    EXPECT_EQ(loose->GetStackSizeMax(), 1);
    EXPECT_TRUE(loose->IsAllowedInTrunk());
    // The class name given at construction is the lookup key. The stack limit then goes from the
    // default 1 to the 20 of the crate record.
    loose->ResolveProperties();
    EXPECT_EQ(loose->GetInventoryObjectProperties(), found);
    EXPECT_EQ(loose->GetStackSizeMax(), 20);
    loose->~InventoryObject();
}

TEST_F(InventoryObjectTest, DetailedStreamCarriesTheQuantity) {
    InventoryObject* source = Item("crate", 10);
    source->SetPosition(Vector3d(100, 200, 30));
    source->SetQuantity(17);

    BitStream plain(64);
    source->WriteStateToStream(plain, false);
    BitStream detailed(64);
    source->WriteStateToStream(detailed, true);
    // The detailed form adds exactly 16 bits, the quantity.
    EXPECT_EQ(detailed.GetWritePosition(), plain.GetWritePosition() + 16);

    InventoryObject* copy = Item("crate", 11);
    copy->ReadStateFromStream(detailed, true, false);
    EXPECT_EQ(copy->GetQuantity(), 17);
    // Reader and writer must agree on the layout: a read that stopped early or late would shift
    // whatever follows in the stream.
    EXPECT_EQ(detailed.GetReadPosition(), detailed.GetWritePosition());
    // Taking 17 from the stream over the initial 1 is announced like any other change.
    EXPECT_EQ(Client(copy)->Count(InventoryObject_QuantityChanged), 1);

    // Without the detailed flag the quantity is not carried and stays 1.
    InventoryObject* plainCopy = Item("crate", 12);
    plainCopy->ReadStateFromStream(plain, false, false);
    EXPECT_EQ(plainCopy->GetQuantity(), 1);
    EXPECT_EQ(Client(plainCopy)->Count(InventoryObject_QuantityChanged), 0);

    // A detailed block cut inside the quantity fails the whole read.
    BitStream whole(64);
    source->WriteToStream(whole, true);
    // Taking off 12 bits and then rounding down to whole bytes drops between 12 and 19 bits from
    // the end.
    BitStream cut(whole.GetData(), (whole.GetWritePosition() - 12) / 8);
    // WriteToStream puts 27 bits ahead of the part that ReadFromStream takes, so they are consumed
    // first.
    cut.ReadUInt32(11 + 16);
    InventoryObject* broken = Item("crate", 13);
    EXPECT_THROW(broken->ReadFromStream(cut, true, false), BitStream::EBufferUnderflow);
}

}  // namespace inventoryobject_test
