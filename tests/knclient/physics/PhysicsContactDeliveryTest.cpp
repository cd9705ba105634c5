// Contact delivery after each kit step: who hears of a contact, with which
// values, and how the contacts are counted on the instances.
#include <gtest/gtest.h>

#include "knclient/physics/ModelPart.h"
#include "knclient/physics/PhysicsWorldFixture.h"
#include "knclient/physics/StaticModelRecord.h"

namespace {

using Kind = PhysicsOwner::Kind;

// The tests build contacts by hand and pass them straight to DeliverContact, so they check the
// delivery alone. Only the last test lets Process find the contact itself.
class PhysicsContactDeliveryTest : public PhysicsWorldFixture {
protected:
    // The first three models carry a cookie, so a test can tell from "lid", "hull" or "torso"
    // whose part a value came from. Owners placed without a model name report "lid", the cookie of
    // "ams".
    static constexpr const char* kDeliveryModels =
        "phys_model ams\nphys_box root 10 1 1 1\nphys_cookie lid\n"
        "phys_model apc\nphys_box root 10 1 1 1\nphys_cookie hull\n"
        "phys_model player\nphys_box root 80 1 1 2\nphys_cookie torso\n"
        "phys_model avatar\nphys_box root 80 1 1 2\n";

    static physkit::Model* RootModel(Physics_C* instance) { return instance->GetRootPart()->model; }
    // A contact between the two instances (b null: world geometry).
    static physkit::Contact Between(Physics_C* a, Physics_C* b) {
        // No intersection is attached, and with b null the second model and body keep their
        // default values, which is how world geometry looks to the delivery.
        physkit::Contact contact;
        contact.normal = {0, 0, 1};
        contact.models[0] = RootModel(a);
        contact.bodies[0] = a->GetPrimaryBody();
        if (b != nullptr) {
            contact.models[1] = RootModel(b);
            contact.bodies[1] = b->GetPrimaryBody();
        }
        return contact;
    }
};

// One of the two is made the session's player, so the silence comes from both being avatars and
// not from the player being absent.
TEST_F(PhysicsContactDeliveryTest, TwoSoldiersTouchingHearNothing) {
    PhysicsFactory_C& factory = World(kDeliveryModels);
    WorldOwner& a = Placed({0, 0, 0}, "player", Kind::kAvatar);
    WorldOwner& b = Placed({3, 0, 0}, "avatar", Kind::kAvatar);
    session.player = &a;
    factory.DeliverContact(Between(a.physics, b.physics), nullptr, nullptr);
    EXPECT_TRUE(a.objectContacts.empty());
    EXPECT_TRUE(b.objectContacts.empty());
}

TEST_F(PhysicsContactDeliveryTest, ThePlayerOnFootTouchingACrate) {
    PhysicsFactory_C& factory = World(kDeliveryModels);
    WorldOwner& player = Placed({0, 0, 0}, "player", Kind::kAvatar);
    WorldOwner& crate = Placed({3, 0, 0});
    session.player = &player;
    // Only the crate moves, so a 4 in a velocity shows that the value was read from the crate's
    // body, whichever owner receives it.
    crate.physics->SetVelocityVector({0, 4, 0});
    factory.DeliverContact(Between(player.physics, crate.physics), nullptr, nullptr);
    ASSERT_EQ(crate.objectContacts.size(), 1u);
    EXPECT_EQ(crate.objectContacts[0].other, &player);
    EXPECT_FLOAT_EQ(crate.objectContacts[0].velocity.y, 4.0f) << "its own body's velocity";
    EXPECT_EQ(crate.objectContacts[0].ownCookie, InternName("lid"));
    EXPECT_EQ(crate.objectContacts[0].otherCookie, InternName("torso"));
    ASSERT_EQ(player.objectContacts.size(), 1u);
    EXPECT_EQ(player.objectContacts[0].other, &crate);
    EXPECT_FLOAT_EQ(player.objectContacts[0].velocity.y, 4.0f) << "the crate's velocity";
    // The player's entry is not mirrored to his point of view: only `other` differs, while
    // velocity and cookies stay as the crate sees them. A handler on the player's side must
    // therefore read ownCookie as the crate's.
    EXPECT_EQ(player.objectContacts[0].ownCookie, InternName("lid")) << "the same values";
    EXPECT_EQ(player.physics->GetWakeCount(), 1);
    EXPECT_EQ(crate.physics->GetWakeCount(), 1);
}

TEST_F(PhysicsContactDeliveryTest, ThePlayersVehicleAgainstAnOwnedFixedModel) {
    PhysicsFactory_C& factory = World(kDeliveryModels);
    WorldOwner& player = Add(Kind::kAvatar, "player");
    WorldOwner& vehicle = Placed({0, 0, 0}, "apc", Kind::kVehicle);
    WorldOwner& door = Add();
    // The player is not part of the contact. He is tied to it only through his container, the
    // vehicle whose instance is touched.
    player.container = &vehicle;
    session.player = &player;
    StaticModelRecord record;
    record.owner = static_cast<PhysicsOwner*>(&door);
    record.cookie = InternName("gate");
    // The second model is null, so the door and its cookie "gate" can reach the vehicle only
    // through the record.
    factory.DeliverContact(Between(vehicle.physics, nullptr), &record, nullptr);
    ASSERT_EQ(vehicle.objectContacts.size(), 1u);
    EXPECT_EQ(vehicle.objectContacts[0].other, &door);
    EXPECT_EQ(vehicle.objectContacts[0].otherCookie, InternName("gate"));
    EXPECT_EQ(vehicle.objectContacts[0].ownCookie, InternName("hull"));
    EXPECT_EQ(vehicle.objectContacts[0].otherAggregate, 0);
    // The first pass sets scoop and the second ramp, each on a fresh record with the same owner.
    // The size checked afterwards is still the 1 left by the unflagged delivery above.
    for (int which = 0; which < 2; ++which) {
        StaticModelRecord flagged;
        flagged.owner = record.owner;
        (which == 0 ? flagged.scoop : flagged.ramp) = 1;
        factory.DeliverContact(Between(vehicle.physics, nullptr), &flagged, nullptr);
    }
    EXPECT_EQ(vehicle.objectContacts.size(), 1u) << "scoop and ramp records give no call";
}

// The wake count stops at 255 while the contacts go on being delivered: 256 deliveries leave 256
// entries but a count of 255, with no wrap to 0. The impulse sums are reset once for the whole
// run, not per contact.
TEST_F(PhysicsContactDeliveryTest, WorldContactsCountUpTo255AndResetTheSumsOnce) {
    PhysicsFactory_C& factory = World(kDeliveryModels);
    WorldOwner& crate = Placed({0, 0, 0});
    for (int i = 0; i < 256; ++i) {
        factory.DeliverContact(Between(crate.physics, nullptr), nullptr, nullptr);
    }
    EXPECT_EQ(crate.physics->GetWakeCount(), 255);
    EXPECT_EQ(crate.impulseResets, 1);
    ASSERT_EQ(crate.worldContacts.size(), 256u);
    EXPECT_EQ(crate.worldContacts[0].cookie, "lid");
    EXPECT_TRUE(crate.worldContacts[0].first);
    EXPECT_FALSE(crate.worldContacts[1].first) << "one contact group";
}

// Each flag maps to a bit of its own and the bits combine: ground contact (1) together with feeler
// (8) gives 9.
TEST_F(PhysicsContactDeliveryTest, PartFlagsBecomeTheCodeBits) {
    PhysicsFactory_C& factory = World(kDeliveryModels);
    WorldOwner& crate = Placed({0, 0, 0});
    ModelPart* part = crate.physics->GetRootPart();
    const struct {
        uint32_t flags;
        int32_t code;
    } cases[] = {{ModelPart::kGroundContact, 1},
                 {ModelPart::kRear, 2},
                 {ModelPart::kRightSide, 4},
                 {ModelPart::kFeeler, 8},
                 {ModelPart::kGroundContact | ModelPart::kFeeler, 9}};
    for (const auto& c : cases) {
        // Assigning the whole word drops the flags of the case before, and back() below picks this
        // case's entry from a list that grows with each delivery.
        part->flags = c.flags;
        factory.DeliverContact(Between(crate.physics, nullptr), nullptr, nullptr);
        EXPECT_EQ(crate.worldContacts.back().code, c.code) << c.flags;
    }
}

TEST_F(PhysicsContactDeliveryTest, AHandlerReleasingItsOwnInstanceDuringTheStep) {
    PhysicsFactory_C& factory = World(kDeliveryModels);
    WorldOwner& a = Placed({0, 0, 0});
    // Touching only: deeply overlapping instances throw their contacts away.
    WorldOwner& b = Placed({0.99f, 0, 0});
    session.player = &a;
    // The hook destroys the instance while the factory is still working on a contact that names
    // it, so the factory must not use b's instance once the handler returns.
    b.contactHook = [&] { b.DestroyPhysics(); };
    factory.Process(3.0f / 60.0f);
    // A lower bound, because the number of contacts found depends on the kit and on the steps
    // made. What matters is that b heard of one before its instance went, leaving a's as the only
    // one.
    EXPECT_GE(b.objectContacts.size(), 1u);
    EXPECT_EQ(b.physics, nullptr);
    EXPECT_EQ(factory.InstanceCount(), 1u);
}

}  // namespace
