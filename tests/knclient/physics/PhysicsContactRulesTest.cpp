// The contact rules on real instances: contacts built as the kit hands
// them to the factory's callback (its intersection included), and whole
// steps where the kit itself finds them.
#include <gtest/gtest.h>

#include <cmath>

#include "game_engine/world/CollisionZone.h"
#include "knclient/physics/ModelPart.h"
#include "knclient/physics/ModelUserData.h"
#include "knclient/physics/PhysicsContactRules.h"
#include "knclient/physics/PhysicsWorldFixture.h"
#include "knclient/physics/StaticModelRecord.h"

namespace {

using Kind = PhysicsOwner::Kind;

// An owner whose contact-rule answers are set by the test and whose
// vehicle calls are counted.
class RuleOwner : public WorldOwner {
public:
    using WorldOwner::WorldOwner;
    // Only bit 1 can be answered with true, so a rule that asks for another client flag sees it as
    // unset.
    bool TestClientFlag(int32_t bit) override { return bit == 1 && vehicleRule; }
    bool CollidesWithVehicles() override { return withVehicles; }
    bool CollidesWithAvatars() override { return withAvatars; }
    int32_t GetStateIndex() override { return stateIndex; }
    // The angle itself counts as tilted: with tilt 4551, a question for 4551 is answered true and
    // one for 4552 false.
    bool IsTiltedAtLeast(int32_t angle) override { return tilt >= angle; }
    void SetThrottle(float value) override { throttle = value; }
    void SetSpeedOverride(float value) override { speedOverride = value; }
    void SetThrottleTarget(float value) override { throttleTarget = value; }
    // The kind is noted before the answer is given, so a contact that the owner refuses still
    // appears in staticKinds.
    bool OnStaticContact(const Vector3d&, int32_t kind, float) override {
        staticKinds.push_back(kind);
        return stopsOnStatic;
    }
    void OnGroundPartContact() override { ++groundPartContacts; }
    bool IsSettling() override { return settling; }

    bool settling = false;
    bool vehicleRule = true;
    bool withVehicles = true;
    bool withAvatars = true;
    int32_t stateIndex = -1;
    int32_t tilt = 0;
    // The three drive values start at 1, so that a 0 found later proves that a rule called the
    // setter.
    float throttle = 1;
    float speedOverride = 1;
    float throttleTarget = 1;
    bool stopsOnStatic = false;
    std::vector<int32_t> staticKinds;
    int groundPartContacts = 0;
};

// Most tests build a contact with Contact() and hand it to HandleContact, then look at the
// verdict, at the parameters changed in the contact and at the owner's recorded calls. The fixture
// also owns the world geometry and fixed models made on the way and gives them back in TearDown.
class PhysicsContactRulesTest : public PhysicsWorldFixture {
protected:
    static constexpr const char* kRuleModels =
        "phys_model player\nphys_box root 80 1 1 2\n"
        "phys_model deadplayer\nphys_box root 80 1 1 2\n"
        "phys_model apc\nphys_box root 10 2 2 1\n"
        "phys_model dropship\nphys_box root 10 2 2 1\n"
        "phys_model droppod\nphys_box root 10 1 1 1\n"
        "phys_model ams\nphys_box root 10 1 1 1\n"
        "phys_model avatar_barrier\nphys_box wall 0 2 1 3\n";

    RuleOwner& Rule(const Vector3d& at, const char* model, Kind kind = Kind::kObject) {
        // The deque keeps earlier owners in place when another is added. With a vector, growth
        // would invalidate the references the tests hold.
        RuleOwner& owner = rules.emplace_back(kind, model);
        // The position must be set before the instance is created, and the instance must be
        // active, or HandleContact discards its contacts.
        owner.sharedPosition = at;
        owner.CreateOwnPhysics();
        EXPECT_NE(owner.physics, nullptr) << model;
        owner.physics->ActivateModel();
        return owner;
    }
    // A contact of the instance (first) with the other model, one
    // geometric contact deep by `depth`, normal from the second to the first.
    physkit::Contact Contact(Physics_C* a, physkit::Model* other, const Vector3d& normal,
                             const Vector3d& position = {}, float depth = 0.01f) {
        // The point and the intersection are members shared by all contacts built here, and the
        // returned contact points at the intersection. A second call overwrites what an earlier
        // contact refers to, so handle each contact before building the next.
        point = {};
        point.position = {position.x, position.y, position.z};
        point.normal = {normal.x, normal.y, normal.z};
        // Separation is the negative of depth: a contact 0.01 deep has a separation of -0.01. Both
        // are filled so that a rule may read either.
        point.separation = -depth;
        intersection.models[0] = a->GetRootPart()->model;
        intersection.models[1] = other;
        intersection.points = &point;
        intersection.count = 1;
        intersection.pairNormal = point.normal;
        physkit::Contact contact;
        contact.position = point.position;
        contact.normal = point.normal;
        contact.depth = depth;
        contact.models[0] = intersection.models[0];
        contact.models[1] = other;
        contact.bodies[0] = a->GetPrimaryBody();
        // A null `other` is allowed and leaves the second body null, as the wheel wall test needs.
        contact.bodies[1] = other != nullptr ? other->GetBody() : nullptr;
        // Starting from a friction of 1 makes it visible when a rule takes the grip away, and when
        // it leaves the contact alone.
        contact.params.SetFriction(1.0f);
        contact.intersection = &intersection;
        contact.pointIndex = 0;
        contact.firstOfGroup = true;
        return contact;
    }
    // Plain world geometry: a static model without user data.
    physkit::Model* Ground() {
        physkit::Universe* kit = PhysicsFactory_C::Instance()->GetUniverse();
        physkit::Transform at;
        // The member remembers a single model for TearDown, so call this once per test; a second
        // call would lose the first model.
        ground = kit->CreateStaticModel(kit->CreateBox(10, 10, 1), at);
        return ground;
    }
    physkit::Model* Fixed(int32_t type) {
        const int32_t angles[3] = {0, 0, 0};
        PhysicsFactory::RecordList made;
        EXPECT_EQ(PhysicsFactory_C::Instance()->CreateFixedPhysics(
                      InternName("avatar_barrier"), {0, 0, -5}, angles, made, type, 0, nullptr),
                  1);
        // The records are kept because the returned model belongs to the last of them and has to
        // live until the contacts on it are handled. Repeated calls add to the list, and TearDown
        // releases them together.
        fixed.insert(fixed.end(), made.begin(), made.end());
        return made.back()->model;
    }
    void TearDown() override {
        // Fixed models and ground go before the base class's TearDown, because releasing them
        // still needs the factory and its universe.
        if (!fixed.empty()) {
            PhysicsFactory_C::Instance()->ReleaseFixedPhysics(fixed);
        }
        if (ground != nullptr) {
            physkit::Universe* kit = PhysicsFactory_C::Instance()->GetUniverse();
            // The geometry is fetched while the model still exists and destroyed after it, since
            // the model refers to it until then.
            physkit::Geometry* g = ground->GetGeometry();
            kit->DestroyModel(ground);
            (void)kit->DestroyGeometry(g);
        }
        PhysicsWorldFixture::TearDown();
    }

    std::deque<RuleOwner> rules;
    physkit::ContactPoint point;
    physkit::Intersection intersection;
    PhysicsFactory::RecordList fixed;
    physkit::Model* ground = nullptr;
};

// The limit is exclusive: a normal of length 0.01 is dropped and one of 0.011 is kept. Two of the
// four cases pass, which is the count expected in StepContacts.
TEST_F(PhysicsContactRulesTest, AContactWithoutANormalIsDiscarded) {
    PhysicsFactory_C& factory = World(kRuleModels);
    RuleOwner& crate = Rule({0, 0, 0}, "ams");
    physkit::Model* world = Ground();
    const struct {
        Vector3d normal;
        bool kept;
    } cases[] = {
        {{0, 0, 0}, false}, {{0.01f, 0, 0}, false}, {{0.011f, 0, 0}, true}, {{0, 0, 1}, true}};
    for (const auto& c : cases) {
        physkit::Contact contact = Contact(crate.physics, world, c.normal);
        EXPECT_EQ(factory.HandleContact(contact), c.kept) << c.normal.x << " " << c.normal.z;
    }
    EXPECT_EQ(factory.StepContacts().size(), 2u) << "only kept contacts are recorded";
}

// Only an enabled instance (active and allowed to activate) has contacts:
// one whose owner holds it from activating is out, although still active.
TEST_F(PhysicsContactRulesTest, TheContactsOfAnInstanceThatIsNotEnabledAreDiscarded) {
    PhysicsFactory_C& factory = World(kRuleModels);
    RuleOwner& crate = Rule({0, 0, 0}, "ams");
    physkit::Model* world = Ground();
    physkit::Contact contact = Contact(crate.physics, world, {0, 0, 1});
    EXPECT_TRUE(factory.HandleContact(contact));
    crate.physics->canActivate = false;
    ASSERT_TRUE(crate.physics->IsActive());
    contact = Contact(crate.physics, world, {0, 0, 1});
    EXPECT_FALSE(factory.HandleContact(contact));
    // Now the other half of the condition: activation is allowed again but the instance is
    // inactive, and that alone is enough to discard the contact.
    crate.physics->canActivate = true;
    crate.physics->Deactivate();
    contact = Contact(crate.physics, world, {0, 0, 1});
    EXPECT_FALSE(factory.HandleContact(contact));
}

TEST_F(PhysicsContactRulesTest, InstancePairsByShareGroupAndRole) {
    PhysicsFactory_C& factory = World(kRuleModels);
    RuleOwner& podA = Rule({0, 0, 0}, "droppod");
    // Apart, so that activation makes no temporary pair of them.
    RuleOwner& podB = Rule({5, 0, 0}, "droppod");
    RuleOwner& crate = Rule({0, 3, 0}, "ams");
    physkit::Contact pods = Contact(podA.physics, podB.physics->GetRootPart()->model, {1, 0, 0});
    EXPECT_FALSE(factory.HandleContact(pods)) << "drop pods never collide";
    physkit::Contact podCrate =
        Contact(podA.physics, crate.physics->GetRootPart()->model, {0, 1, 0});
    EXPECT_TRUE(factory.HandleContact(podCrate));

    RuleOwner& soldier = Rule({0, 10, 0}, "player", Kind::kAvatar);
    RuleOwner& other = Rule({5, 10, 0}, "player", Kind::kAvatar);
    physkit::Contact soldiers =
        Contact(soldier.physics, other.physics->GetRootPart()->model, {1, 0, 0});
    EXPECT_TRUE(factory.HandleContact(soldiers));
    // Only one of the two soldiers refuses, and the pair that was kept a moment ago is now
    // dropped.
    other.withAvatars = false;
    // The contact is built anew because HandleContact may write to the one it is given, and
    // because the shared intersection was last filled for this or another pair.
    soldiers = Contact(soldier.physics, other.physics->GetRootPart()->model, {1, 0, 0});
    EXPECT_FALSE(factory.HandleContact(soldiers)) << "both must collide with soldiers";

    // The same pod and crate were accepted above, so the settling flag is the only thing that can
    // turn the result around.
    crate.settling = true;
    podCrate = Contact(podA.physics, crate.physics->GetRootPart()->model, {0, 1, 0});
    EXPECT_FALSE(factory.HandleContact(podCrate)) << "a settling owner's contacts wait";
}

// An accepted contact loses its friction and gets a slip by vehicle: 10 for the "apc", 10000 for
// the "dropship". The slide and state bit 52 come only when the vehicle is a flight vehicle and
// the normal's z exceeds 0.7; exactly 0.7 gives neither, and a z of 1 on the "apc" gives neither.
TEST_F(PhysicsContactRulesTest, SoldierAndVehicleCollideOnlyWhileTheSoldierAllowsIt) {
    PhysicsFactory_C& factory = World(kRuleModels);
    RuleOwner& soldier = Rule({0, 0, 0}, "player", Kind::kAvatar);
    const struct {
        const char* model;
        Kind kind;
        bool withVehicles;
        bool kept;
        float slips;
        float normalZ = 0;  // above 0.7: he stands on it
        float slides = 0;
    } cases[] = {{"apc", Kind::kVehicle, false, false, 0},
                 {"apc", Kind::kVehicle, true, true, 10.0f},
                 {"apc", Kind::kVehicle, true, true, 10.0f, 1.0f, 0},
                 {"dropship", Kind::kFlightVehicle, true, true, 10000.0f},
                 {"dropship", Kind::kFlightVehicle, true, true, 10000.0f, 0.7f, 0},
                 {"dropship", Kind::kFlightVehicle, true, true, 10000.0f, 1.0f, 10000.0f}};
    float x = 5;
    for (const auto& c : cases) {
        // Each case gets a vehicle of its own, 5 further along x, so that it does not overlap the
        // soldier or the earlier vehicles.
        RuleOwner& vehicle = Rule({x += 5, 0, 0}, c.model, c.kind);
        soldier.withVehicles = c.withVehicles;
        // Bit 52 set by one case would otherwise remain and be taken for the result of the next.
        soldier.bits.clear();
        // The x part is chosen to keep the normal at length 1: for z = 0.7 it is sqrt(0.51), about
        // 0.714. A z of 0 stands for a purely sideways contact.
        const Vector3d normal = c.normalZ != 0
                                    ? Vector3d{std::sqrt(1 - c.normalZ * c.normalZ), 0, c.normalZ}
                                    : Vector3d{1, 0, 0};
        physkit::Contact contact =
            Contact(soldier.physics, vehicle.physics->GetRootPart()->model, normal);
        EXPECT_EQ(factory.HandleContact(contact), c.kept) << c.model;
        if (c.kept) {
            EXPECT_FLOAT_EQ(contact.params.friction1, 0.0f);
            EXPECT_FLOAT_EQ(contact.params.slip1, c.slips) << c.model;
            EXPECT_FLOAT_EQ(contact.params.slip2, c.slips) << c.model;
            EXPECT_FLOAT_EQ(contact.params.slide1, c.slides) << c.model << " " << c.normalZ;
            EXPECT_FLOAT_EQ(contact.params.slide2, c.slides) << c.model << " " << c.normalZ;
            // Standing on an aircraft this frame.
            EXPECT_EQ(soldier.TestStateBit(52), c.slides != 0) << c.model << " " << c.normalZ;
        }
    }
}

// Depth decides until the pair is marked: 0.1 is kept and leaves no mark, 0.2 is thrown away and
// marks the pair. From then on even 0.01 is refused, so the order of the three contacts matters.
TEST_F(PhysicsContactRulesTest, InstancesStartingInsideEachOtherThrowContactsAway) {
    PhysicsFactory_C& factory = World(kRuleModels, true);
    RuleOwner& a = Rule({0, 0, 0}, "ams");
    RuleOwner& b = Rule({0.2f, 0, 0}, "ams");
    // The pair is registered explicitly, so the test does not depend on activation having noticed
    // the overlap.
    factory.AddTemporaryPair(a.physics, b.physics);
    physkit::Contact shallow =
        Contact(a.physics, b.physics->GetRootPart()->model, {1, 0, 0}, {}, 0.1f);
    EXPECT_TRUE(factory.HandleContact(shallow)) << "a shallow touch of a temporary pair is kept";
    EXPECT_FALSE(factory.IsTemporaryPairMarked(a.physics, b.physics));
    physkit::Contact deep =
        Contact(a.physics, b.physics->GetRootPart()->model, {1, 0, 0}, {}, 0.2f);
    EXPECT_FALSE(factory.HandleContact(deep));
    EXPECT_TRUE(factory.IsTemporaryPairMarked(a.physics, b.physics));
    EXPECT_TRUE(Traced(" - throwing away contact, as interpenetrating too much"));
    physkit::Contact again =
        Contact(a.physics, b.physics->GetRootPart()->model, {1, 0, 0}, {}, 0.01f);
    EXPECT_FALSE(factory.HandleContact(again)) << "once marked, every contact goes";
}

// The object gets friction 0 and restitution 0.25 from the dome. For the "deadplayer" model the
// values that Contact() began with, 1 and 0, come through unchanged.
TEST_F(PhysicsContactRulesTest, AForceDomeHasNoGripAndABounceExceptForTheDead) {
    PhysicsFactory_C& factory = World(kRuleModels);
    physkit::Model* dome = Fixed(11);
    const struct {
        const char* model;
        Kind kind;
        float friction;
        float restitution;
    } cases[] = {{"ams", Kind::kObject, 0.0f, 0.25f}, {"deadplayer", Kind::kAvatar, 1.0f, 0.0f}};
    float x = 0;
    for (const auto& c : cases) {
        RuleOwner& owner = Rule({x += 5, 0, 0}, c.model, c.kind);
        // At the owner's own position: the soldier's wall test keeps it.
        physkit::Contact contact = Contact(owner.physics, dome, {0, 0, 1}, owner.sharedPosition);
        ASSERT_TRUE(factory.HandleContact(contact)) << c.model;
        EXPECT_FLOAT_EQ(contact.params.friction1, c.friction) << c.model;
        EXPECT_FLOAT_EQ(contact.params.restitution, c.restitution) << c.model;
    }
}

// A sideways contact is kept at 0.05 and 0.1 from the soldier's position but dropped at 0.5. The
// last one, with a normal leaning upwards, is dropped too, yet the soldier is pushed instead, so a
// refused contact can still have an effect.
TEST_F(PhysicsContactRulesTest, ASoldiersWallContact) {
    PhysicsFactory_C& factory = World(kRuleModels);
    physkit::Model* world = Ground();
    const struct {
        Vector3d normal;
        Vector3d offset;  // contact position minus the soldier's
        bool kept;
        bool pushed;
    } cases[] = {{{-1, 0, 0}, {-0.05f, 0, 0}, true, false},
                 {{-1, 0, 0}, {-0.1f, 0, 0}, true, false},
                 {{-1, 0, 0}, {-0.5f, 0, 0}, false, false},
                 {{-0.6f, 0, 0.8f}, {-0.2f, 0, 0}, false, true}};
    float y = 0;
    for (const auto& c : cases) {
        RuleOwner& soldier = Rule({0, y += 5, 0}, "player", Kind::kAvatar);
        ModelPart* root = soldier.physics->FindPartByName(InternName("root"));
        // The forces are cleared first, so what GetPartForce returns below comes from this one
        // contact.
        soldier.physics->ResetPartForces(root);
        const float depth = 0.05f;
        physkit::Contact contact =
            Contact(soldier.physics, world, c.normal, soldier.sharedPosition + c.offset, depth);
        EXPECT_EQ(factory.HandleContact(contact), c.kept) << c.offset.x;
        Vector3d force;
        soldier.physics->GetPartForce(root, force);
        if (c.pushed) {
            // With a depth of 0.05 the push is 1.6 times the mass. Its x part is 0.6 of that and
            // positive, although the normal's x is -0.6: the force runs against the normal's
            // horizontal part.
            const float push = soldier.physics->GetMass() * depth * 32.0f;
            EXPECT_NEAR(force.x, 0.6f * push, 1e-3f);
            EXPECT_NEAR(force.y, 0.0f, 1e-3f);
        } else {
            EXPECT_NEAR(force.x, 0.0f, 1e-4f) << c.offset.x;
        }
    }
}

// The rule is called directly, without the factory, and returns false in all six cases; its effect
// is on the owner or on the contact. Against the normal (1, 0, 0), a velocity of (-2, -1.5, 0) has
// more speed into the wall than along it and stops the vehicle, while (-1, -2, 0) has less and
// slides. At 0.2 even a head-on contact slides.
TEST_F(PhysicsContactRulesTest, TheWheelWallRule) {
    World(kRuleModels);
    const struct {
        Vector3d velocity;
        bool bit81;
        int32_t tilt;
        bool stops;
        bool slides;
    } cases[] = {{{-2, 0, 0}, false, 0, true, false},       // head on
                 {{-2, -1.5f, 0}, false, 0, true, false},   // within 45°
                 {{-2, 0, 0}, true, 0, false, false},       // state bit 81
                 {{-1, -2, 0}, false, 0, false, true},      // shallow: slides
                 {{-1, -2, 0}, false, 4551, false, false},  // tilted over
                 {{-0.2f, 0, 0}, false, 0, false, true}};   // too slow
    float y = 0;
    for (const auto& c : cases) {
        RuleOwner& vehicle = Rule({0, y += 5, 0}, "apc", Kind::kVehicle);
        if (c.bit81) {
            vehicle.bits.insert(81);
        }
        // A vehicle tilted this far gets neither the stop nor the slide, the same outcome as with
        // state bit 81.
        vehicle.tilt = c.tilt;
        vehicle.physics->SetVelocityVector(c.velocity);
        ModelPart* part = vehicle.physics->GetRootPart();
        part->flags = ModelPart::kCollidesWithTerrain | ModelPart::kCollidesWithObjects;
        physkit::Contact contact = Contact(vehicle.physics, nullptr, {1, 0, 0});
        contact.params.SetFriction(1.0f);
        EXPECT_FALSE(
            contactrules::WheelWallRule(vehicle.physics, &vehicle, part, contact, {1, 0, 0}));
        // A stop needs both values brought down to 0; the throttle target is not looked at here.
        EXPECT_EQ(vehicle.throttle == 0 && vehicle.speedOverride == 0, c.stops)
            << c.velocity.x << "," << c.velocity.y;
        // Sliding shows in the contact, not on the owner: the friction set to 1 above is gone and
        // there is some slip.
        EXPECT_EQ(contact.params.friction1 == 0 && contact.params.slip1 > 0, c.slides)
            << c.velocity.x << "," << c.velocity.y;
    }
    RuleOwner& driving = Rule({0, 100, 0}, "apc", Kind::kVehicle);
    // A state index of 2 is a driving state, as in the steep slope test, whereas the -1 of the
    // cases above is not.
    driving.stateIndex = 2;
    physkit::Contact contact = Contact(driving.physics, nullptr, {1, 0, 0});
    EXPECT_TRUE(contactrules::WheelWallRule(driving.physics, &driving,
                                            driving.physics->GetRootPart(), contact, {1, 0, 0}))
        << "a driving state throws the contact away";
}

// The slope limit lies at a normal z of about 0.7 and applies only in a driving state: 0.69 is
// dropped and 0.71 kept in state 2, while state -1 accepts even 0.5.
TEST_F(PhysicsContactRulesTest, ASteepSlopeIsNoGroundInADrivingState) {
    PhysicsFactory_C& factory = World(kRuleModels);
    physkit::Model* world = Ground();
    const struct {
        int32_t state;
        float z;
        bool kept;
    } cases[] = {{-1, 0.5f, true}, {2, 0.69f, false}, {2, 0.71f, true}};
    float y = 0;
    for (const auto& c : cases) {
        RuleOwner& vehicle = Rule({0, y += 5, 0}, "apc", Kind::kVehicle);
        vehicle.stateIndex = c.state;
        // The sideways part completes a normal of length 1, so z alone expresses the steepness:
        // 0.69 goes with about 0.724.
        const float side = std::sqrt(1 - c.z * c.z);
        physkit::Contact contact = Contact(vehicle.physics, world, {side, 0, c.z});
        EXPECT_EQ(factory.HandleContact(contact), c.kept) << c.state << " " << c.z;
    }
}

// The type given to the fixed model arrives unchanged as the kind in OnStaticContact, in the order
// of the contacts, and the owner's answer decides: false lets the contact through, true refuses
// it.
TEST_F(PhysicsContactRulesTest, AVehicleHearsOfFixedModelsOfOtherKinds) {
    PhysicsFactory_C& factory = World(kRuleModels);
    RuleOwner& vehicle = Rule({0, 0, 0}, "apc", Kind::kVehicle);
    for (int32_t type : {1, 5, 11}) {
        physkit::Contact contact = Contact(vehicle.physics, Fixed(type), {0, 0, 1});
        EXPECT_TRUE(factory.HandleContact(contact));
    }
    EXPECT_EQ(vehicle.staticKinds, (std::vector<int32_t>{1, 5, 11}));
    vehicle.stopsOnStatic = true;
    physkit::Contact stopped = Contact(vehicle.physics, Fixed(3), {0, 0, 1});
    EXPECT_FALSE(factory.HandleContact(stopped));
    // Three contacts were kept in the loop, so a count of 3 shows that the fourth was refused
    // before it could be recorded.
    EXPECT_EQ(factory.StepContacts().size(), 3u) << "the refused contact is not recorded";
}

// Both instances receive the same box, and each gets a static model of its own for it. An instance
// touches its own box but not the other's, even though the two boxes have the same shape and
// frame.
TEST_F(PhysicsContactRulesTest, AnotherInstancesMapBoxIsNotTouched) {
    PhysicsFactory_C& factory = World(kRuleModels);
    RuleOwner& a = Rule({0, 0, 0}, "ams");
    RuleOwner& b = Rule({20, 0, 0}, "ams");
    engine3d::CollisionBox box;
    box.frame.SetIdentity();
    box.min = {-1, -1, -1};
    box.max = {1, 1, 1};
    box.owner2 = 5;
    ASSERT_EQ(b.physics->InsertNewOBBsIntoKarma(&box, 1), 1);
    ASSERT_EQ(a.physics->InsertNewOBBsIntoKarma(&box, 1), 1);
    physkit::Model* theirs = b.physics->staticBoxes[0]->model;
    physkit::Model* mine = a.physics->staticBoxes[0]->model;
    physkit::Contact contact = Contact(a.physics, theirs, {0, 0, 1});
    EXPECT_FALSE(factory.HandleContact(contact));
    contact = Contact(a.physics, mine, {0, 0, 1});
    EXPECT_TRUE(factory.HandleContact(contact));
    // The kit may hand the pair with the box first: still the instance's own.
    contact = Contact(a.physics, mine, {0, 0, 1});
    // Models and bodies are swapped together, so each body still goes with its model. The
    // intersection keeps the old order.
    std::swap(contact.models[0], contact.models[1]);
    std::swap(contact.bodies[0], contact.bodies[1]);
    EXPECT_TRUE(factory.HandleContact(contact));
    // The static boxes belong to the two instances and are given back while both still exist.
    a.physics->ReleaseStaticShapes();
    b.physics->ReleaseStaticShapes();
}

// The boxes are 1 high and the upper one starts at 0.9, so each pair overlaps by 0.1 from the
// start. The crates are stacked in the same way, far enough off not to touch the pods.
TEST_F(PhysicsContactRulesTest, TwoDropPodsFallThroughEachOtherInTheStep) {
    PhysicsFactory_C& factory = World(kRuleModels);
    RuleOwner& low = Rule({0, 0, 0}, "droppod");
    RuleOwner& high = Rule({0, 0, 0.9f}, "droppod");
    RuleOwner& crate = Rule({10, 0, 0}, "ams");
    RuleOwner& lid = Rule({10, 0, 0.9f}, "ams");
    session.player = &crate;
    factory.Process(1.0f / 60.0f);
    factory.Process(1.0f / 60.0f);
    for (const physkit::Contact& contact : factory.StepContacts()) {
        // Both models must be pods, in either order, for a contact to count. A pod touching
        // something else would not fail the test.
        const bool pods = (contact.models[0] == low.physics->GetRootPart()->model ||
                           contact.models[0] == high.physics->GetRootPart()->model) &&
                          (contact.models[1] == low.physics->GetRootPart()->model ||
                           contact.models[1] == high.physics->GetRootPart()->model);
        EXPECT_FALSE(pods) << "no pod-pod contact is kept";
    }
    (void)lid;
}

}  // namespace

namespace {

class PhysicsContactElementTest : public PhysicsWorldFixture {};

// Each contact finds its element through its pointIndex into the intersection's points, but only
// indices 0 to 3 are looked up. Six points are supplied so that 4 and 5 show the null result
// beyond that limit.
TEST_F(PhysicsContactElementTest, AnAggregatesContactElementComesFromTheFirstFourContacts) {
    World(
        "phys_model apc\n"
        "phys_sphere front 100 0.5 1 0 0\nphys_aggregate 1\nphys_cookie nose\n"
        "phys_sphere back 100 0.5 -1 0 0\nphys_aggregate 1\nphys_cookie tail\n");
    WorldOwner& vehicle = Placed({0, 0, 0}, "apc", Kind::kVehicle);
    ASSERT_FALSE(vehicle.physics->GetParts().empty());
    ModelPart* aggregate = vehicle.physics->GetParts().front();
    ASSERT_TRUE(aggregate->IsAggregate());
    ASSERT_NE(aggregate->aggregate, nullptr);
    ASSERT_EQ(aggregate->aggregate->ElementCount(), 2);
    physkit::ContactPoint points[6];
    for (int i = 0; i < 6; ++i) {
        // Side 0 is the aggregate's, matching models[0] below. The elements alternate 0, 1, 0, 1,
        // so neighbouring contacts must give different parts.
        points[i].elements[0] = i % 2;
        points[i].normal = {0, 0, 1};
    }
    physkit::Intersection intersection;
    intersection.models[0] = aggregate->model;
    intersection.points = points;
    intersection.count = 6;
    physkit::Contact contact;
    contact.models[0] = aggregate->model;
    contact.intersection = &intersection;
    for (int k = 0; k < 6; ++k) {
        contact.pointIndex = k;
        ModelPart* element =
            contactrules::ContactElement(contact, vehicle.physics, 1, aggregate, 3);
        if (k >= 4) {
            EXPECT_EQ(element, nullptr) << "k " << k << " is past the rules' four";
            continue;
        }
        ASSERT_NE(element, nullptr) << k;
        // The part is identified by its geometry: contact 2, for example, must lead to element 0
        // again, the same as contact 0.
        EXPECT_EQ(element->geometry, aggregate->aggregate->Element(k % 2)) << k;
    }
}

}  // namespace
