// The soldier on the real physics factory over the sample physics scripts:
// his instance is the sample "player" model, so the step into a building's
// path and the turn are read back from the kit's bodies, and his holds from
// the factory's held set.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "AvatarTestSupport.h"
#include "core/files/DataBaseManager.h"
#include "core/text/CommandParser.h"
#include "knclient/messages/PlayerStateMessage.h"
#include "knclient/objects/avatar/NetworkPlayerBehavior.h"
#include "knclient/objects/vehicles/ClientVehicle.h"
#include "knclient/physics/ModelPart.h"
#include "knclient/physics/PhysicsFactory_C.h"
#include "knclient/physics/Physics_C.h"
#include "knclient/physics/StaticModelRecord.h"
#include "knclient/world/KorvanePathManager.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/registry/ObjectPath.h"
#include "knobjects/shared/vehicles/FlightVehicle.h"
#include "packwriter/PackWriter.h"
#include "samplecontent/SampleContent.h"

namespace {

// The path entrance's callback type.
constexpr int32_t kPathEntranceType = 3;

class AvatarPhysicsTest : public avatartest::AvatarFixture {
protected:
    AvatarPhysicsTest()
        : AvatarFixture(
              {{"radius", "2.5"}, {"usesphysics", "true"}}, {},
              {{"slimavatar", {{"type", "avatar"}, {"radius", "0"}, {"usesphysics", "true"}}},
               {"path_tower", {{"type", "building"}, {"basetype", "tower_a"}}},
               // An aircraft with a body of the sample's.
               {"contactjet",
                {{"type", "flightvehicle"},
                 {"maxhealth", "100"},
                 {"usesphysics", "true"},
                 {"physics", samplecontent::kFlyerPhysicsModel},
                 {"mountpoint1_name", "pilot"},
                 {"mountpoint1_isdriver", "true"}}}}) {}
    void SetUp() override {
        PackWriter pack;
        for (const samplecontent::PhysicsFile& file : samplecontent::BuildPhysicsFiles()) {
            pack.AddFile(file.name, std::vector<uint8_t>(file.text.begin(), file.text.end()));
        }
        ASSERT_TRUE(pack.Write(content / "physics.pak"));
        ASSERT_TRUE(DataBaseManager::GetInstance().OpenPack(InternName("physics")));
        factory = PhysicsFactory_C::Instance();
        ASSERT_NE(factory, nullptr);
        manager->GetServices().physics = factory;
        KorvanePathManager::GetInstance().DeleteAllPaths();
    }
    void TearDown() override {
        KorvanePathManager::GetInstance().DeleteAllPaths();
        for (GameObject* object : made) {
            manager->DestroyGameObject(object, true);
        }
        NextFrame();
        manager->GetServices().physics = nullptr;
        PhysicsFactory_C::DestroyInstance();
    }
    static void AddPath(const std::vector<Vector3d>& points) {
        auto path = std::make_unique<ObjectPath>();
        for (const Vector3d& point : points) {
            path->AddPoint(point);
        }
        KorvanePathManager::GetInstance().AddPath(std::move(path));
    }
    // The player's soldier of the type, standing on his own physics
    // instance.
    ClientAvatar* Player(const char* type, uint16_t guid, const Vector3d& at) {
        auto* shared = static_cast<Avatar*>(Make(type, guid, at));
        if (shared == nullptr) {
            return nullptr;
        }
        made.push_back(shared);
        shared->SetActive(true);
        shared->SetSex(1);
        shared->SetEmpire(0);
        shared->SetExosuit(1, 0);
        shared->SetExosuit(0, 0);
        auto* soldier = dynamic_cast<ClientAvatar*>(Client(shared));
        if (soldier == nullptr) {
            return nullptr;
        }
        soldier->GetFlags().Set(ClientObjectFlags::kPlayerObject);
        game->SetPlayerObject(shared, 0, 0);
        if (soldier->GetPhysics() == nullptr) {
            soldier->CreatePhysics();
        }
        // In the world: a dormant instance takes no warps.
        if (Physics_C* physics = soldier->GetPhysics();
            physics != nullptr && !physics->IsActive()) {
            physics->ActivateModel();
        }
        return soldier;
    }
    static std::array<float, 3> Point(const Vector3d& v) { return {v.x, v.y, v.z}; }

    PhysicsFactory_C* factory = nullptr;
    std::vector<GameObject*> made;
};

// Through the physics: the soldier's body touching the fixed model of a
// path entrance (callback type 3) is handed to him, and he steps in.
TEST_F(AvatarPhysicsTest, ThePhysicsHandsAPathEntranceContactToTheSoldier) {
    AddPath({{10, 0, 5}, {14, 0, 8}, {30, 30, 2}});
    ClientAvatar* soldier = Player("avatar", 380, Vector3d(20, 0, 0));
    ASSERT_NE(soldier, nullptr);
    Physics_C* body = soldier->GetPhysics();
    ASSERT_NE(body, nullptr);
    const int32_t angles[3] = {0, 0, 0};
    PhysicsFactory::RecordList entrance;
    ASSERT_EQ(factory->CreateFixedPhysics(InternName("avatar_barrier"), Vector3d(21, 0, 0), angles,
                                          entrance, kPathEntranceType, 0.0f, nullptr),
              1);

    // One contact as the kit hands it over: the body against the entrance.
    physkit::ContactPoint point;
    point.position = {20.5f, 0.0f, 1.0f};
    point.normal = {-1.0f, 0.0f, 0.0f};
    point.separation = -0.01f;
    physkit::Intersection intersection;
    intersection.models[0] = body->GetRootPart()->model;
    intersection.models[1] = entrance[0]->model;
    intersection.points = &point;
    intersection.count = 1;
    intersection.pairNormal = point.normal;
    physkit::Contact contact;
    contact.position = point.position;
    contact.normal = point.normal;
    contact.depth = 0.01f;
    contact.models[0] = intersection.models[0];
    contact.models[1] = intersection.models[1];
    contact.bodies[0] = body->GetPrimaryBody();
    contact.bodies[1] = nullptr;
    contact.params.SetFriction(1.0f);
    contact.intersection = &intersection;
    contact.pointIndex = 0;
    contact.firstOfGroup = true;
    (void)factory->HandleContact(contact);

    EXPECT_EQ(Point(soldier->GetGameObject()->GetPosition()), (std::array<float, 3>{18, 0, 1.5f}));
    EXPECT_EQ(soldier->GetGameObject()->GetOrientation(), (std::array<int32_t, 3>{0, 0, 8192}));
    factory->ReleaseFixedPhysics(entrance);
}

// A contact between two bodies as the kit hands it over.
physkit::Contact BodyContact(Physics_C& a, Physics_C& b, physkit::ContactPoint& point,
                             physkit::Intersection& intersection) {
    point.position = {0.0f, 0.0f, 0.0f};
    point.normal = {1.0f, 0.0f, 0.0f};
    point.separation = -0.01f;
    intersection.models[0] = a.GetRootPart()->model;
    intersection.models[1] = b.GetRootPart()->model;
    intersection.points = &point;
    intersection.count = 1;
    intersection.pairNormal = point.normal;
    physkit::Contact contact;
    contact.position = point.position;
    contact.normal = point.normal;
    contact.depth = 0.01f;
    contact.models[0] = intersection.models[0];
    contact.models[1] = intersection.models[1];
    contact.bodies[0] = a.GetPrimaryBody();
    contact.bodies[1] = b.GetPrimaryBody();
    contact.params.SetFriction(1.0f);
    contact.intersection = &intersection;
    contact.pointIndex = 0;
    contact.firstOfGroup = true;
    return contact;
}

// Out of an aircraft in the air, the soldier remembers the aircraft for a
// second, but his body touches it as soon as the pair made at the start has
// aged out: the contacts never pass him through it.
TEST_F(AvatarPhysicsTest, ABodyOutOfAFlyingAircraftTouchesItOnceClearOfTheStart) {
    GameObject* shared = Make("contactjet", 390, Vector3d(50, 50, 20));
    ASSERT_NE(shared, nullptr);
    made.push_back(shared);
    shared->SetActive(true);
    auto* jet = dynamic_cast<ClientVehicle*>(Client(shared));
    ASSERT_NE(jet, nullptr);
    if (jet->GetPhysics() == nullptr) {
        jet->CreatePhysics();
    }
    ASSERT_NE(jet->GetPhysics(), nullptr);
    if (!jet->GetPhysics()->IsActive()) {
        jet->GetPhysics()->ActivateModel();
    }
    ClientAvatar* soldier = Player("avatar", 391, Vector3d(90, 50, 20));
    ASSERT_NE(soldier, nullptr);
    game->Mounting().MountVehicle(391, 390, 0);
    ASSERT_EQ(soldier->GetGameObject()->GetParent(), shared);
    static_cast<FlightVehicle*>(shared)->SetFlightStatus(7);
    game->Mounting().DismountVehicle(391, false);
    ASSERT_EQ(soldier->GetGameObject()->GetParent(), nullptr);
    if (soldier->GetPhysics() == nullptr) {
        soldier->CreatePhysics();
    }
    Physics_C* body = soldier->GetPhysics();
    ASSERT_NE(body, nullptr);
    if (!body->IsActive()) {
        body->ActivateModel();
    }

    ASSERT_TRUE(soldier->Seat().IsRecentlyLeftVehicle(shared));
    // Put out beside the aircraft, the two are first held apart as a pair
    // that overlaps; the pair ages out after three steps.
    factory->AgeTemporaryPairs(3);
    ASSERT_FALSE(factory->IsTemporaryPair(body, jet->GetPhysics()));
    ASSERT_FALSE(factory->IsIsolated(body));
    physkit::ContactPoint point;
    physkit::Intersection intersection;
    physkit::Contact just = BodyContact(*body, *jet->GetPhysics(), point, intersection);
    EXPECT_TRUE(factory->HandleContact(just)) << "just out of it";
    clock.Advance(1000);
    manager->GetTimedEventManager()->Update(clock.Now());
    EXPECT_FALSE(soldier->Seat().IsRecentlyLeftVehicle(shared));
    physkit::Contact touch = BodyContact(*body, *jet->GetPhysics(), point, intersection);
    EXPECT_TRUE(factory->HandleContact(touch)) << "a second later";
}

// The nearest path by its first point leads in.  The soldier moves his
// radius along the line from the lowest of the later points (at the second
// point's place) up to the first point, and faces the first point: his
// body, the shared avatar and his view.  A soldier of no radius stays put
// and only turns.
TEST_F(AvatarPhysicsTest, ThePlayerStepsHisRadiusIntoTheNearestPathAndFacesItsFirstPoint) {
    // The way in: from (10, 0, 5) over (14, 0, 8) down to a lowest point of
    // height 2, so the step runs along (-4, 0, 3) / 5.
    AddPath({{10, 0, 5}, {14, 0, 8}, {30, 30, 2}, {16, 0, 4}});
    // Another path whose first point lies farther off.
    AddPath({{60, 0, 0}, {70, 0, 0}});
    const struct {
        const char* type;
        Vector3d start;
        Vector3d end;
        int32_t yaw, pitch;
    } rows[] = {
        // Moved 2.5 to (18, 0, 1.5): the entry due west, 3.5 up over 8 away.
        {"avatar", {20, 0, 0}, {18, 0, 1.5f}, 8192, 15309},
        // Radius 0: at the start, the entry 5 up over 10 away.
        {"slimavatar", {20, 0, 0}, {20, 0, 0}, 8192, 15175},
        // Standing south-west of the entry: it lies north-east, 5 up over 10.
        {"slimavatar", {4, -8, 0}, {4, -8, 0}, 2418, 15175},
    };
    uint16_t guid = 300;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.type);
        ClientAvatar* soldier = Player(row.type, guid++, row.start);
        ASSERT_NE(soldier, nullptr);
        Physics_C* physics = soldier->GetPhysics();
        ASSERT_NE(physics, nullptr) << "the sample player model";

        EXPECT_TRUE(
            soldier->OnAvatarStaticContact(row.start, Vector3d(0, 0, 1), kPathEntranceType, 0.0f));

        const Vector3d at = soldier->GetGameObject()->GetPosition();
        EXPECT_NEAR(at.x, row.end.x, 1e-4f);
        EXPECT_NEAR(at.y, row.end.y, 1e-4f);
        EXPECT_NEAR(at.z, row.end.z, 1e-4f);
        Vector3d body;
        physics->GetPosition(body);
        EXPECT_NEAR(body.x, row.end.x, 1e-3f);
        EXPECT_NEAR(body.y, row.end.y, 1e-3f);
        EXPECT_NEAR(body.z, row.end.z, 1e-3f);
        EXPECT_EQ(soldier->GetGameObject()->GetOrientation(),
                  (std::array<int32_t, 3>{0, 0, row.yaw}));
        int32_t turned[3] = {-1, -1, -1};
        physics->GetOrientation(turned);
        // The kit reads a half turn back as either end of the circle.
        const int32_t off = (turned[2] - row.yaw) & 16383;
        EXPECT_TRUE(off <= 2 || off >= 16382) << turned[2];
        EXPECT_EQ(turned[0] & 16383, 0);
        EXPECT_EQ(turned[1] & 16383, 0);
        EXPECT_EQ(soldier->GetAvatar()->GetViewOrientation(),
                  (std::array<int32_t, 3>{0, row.pitch, 0}));
    }
}

// The entrance remembers the nearest building and ends the player's
// autorun; without a physics instance, or with only a one-point path, he
// is not moved.  Another player's soldier is left alone entirely.
TEST_F(AvatarPhysicsTest, WithoutAPhysicsInstanceOrAWayInTheSoldierStaysButTheBuildingIsKept) {
    GameObject* tower = Make("path_tower", 350, Vector3d(12, 0, 0));
    ASSERT_NE(tower, nullptr);
    made.push_back(tower);
    AddPath({{10, 0, 5}});

    ClientAvatar* player = Player("avatar", 351, Vector3d(20, 0, 0));
    ASSERT_NE(player, nullptr);
    player->GetStateBits().Set(ClientAvatar::kBitAutorun);
    EXPECT_TRUE(
        player->OnAvatarStaticContact(Vector3d(), Vector3d(0, 0, 1), kPathEntranceType, 0.0f));
    EXPECT_EQ(player->Motion().GetPathBuilding(), tower);
    EXPECT_FALSE(player->GetStateBits().Test(ClientAvatar::kBitAutorun));
    EXPECT_EQ(Point(player->GetGameObject()->GetPosition()), (std::array<float, 3>{20, 0, 0}))
        << "a one-point path gives no way in";

    AddPath({{10, 0, 0}, {14, 0, 0}});
    player->DestroyPhysics();
    ASSERT_EQ(player->GetPhysics(), nullptr);
    EXPECT_TRUE(
        player->OnAvatarStaticContact(Vector3d(), Vector3d(0, 0, 1), kPathEntranceType, 0.0f));
    EXPECT_EQ(Point(player->GetGameObject()->GetPosition()), (std::array<float, 3>{20, 0, 0}));
    EXPECT_EQ(player->GetGameObject()->GetOrientation(), (std::array<int32_t, 3>{0, 0, 0}));

    // The building gone, the soldier forgets it.
    manager->DestroyGameObject(tower, true);
    made.erase(made.begin());
    NextFrame();
    EXPECT_EQ(player->Motion().GetPathBuilding(), nullptr);

    auto* remote = static_cast<Avatar*>(Make("avatar", 352, Vector3d(20, 5, 0)));
    ASSERT_NE(remote, nullptr);
    made.push_back(remote);
    auto* other = dynamic_cast<ClientAvatar*>(Client(remote));
    ASSERT_NE(other, nullptr);
    other->CreatePhysics();
    EXPECT_TRUE(
        other->OnAvatarStaticContact(Vector3d(), Vector3d(0, 0, 1), kPathEntranceType, 0.0f));
    EXPECT_EQ(Point(remote->GetPosition()), (std::array<float, 3>{20, 5, 0}));
    EXPECT_EQ(other->Motion().GetPathBuilding(), nullptr);
}

// The body is held (kept from touching any other instance) while the
// soldier is a spectator, kept visible or dead, and let go when none holds
// any more; a hold twice over is one hold.
TEST_F(AvatarPhysicsTest, TheBodyIsHeldWhileSpectatingKeptVisibleOrDeadAndLetGoAfter) {
    ClientAvatar* player = Player("avatar", 360, Vector3d(0, 0, 0));
    ClientAvatar* other = Player("avatar", 361, Vector3d(5, 0, 0));
    ASSERT_TRUE(player && other);
    Physics_C* physics = player->GetPhysics();
    ASSERT_TRUE(physics && other->GetPhysics());
    ASSERT_TRUE(physics->IsActive());
    Avatar& avatar = *player->GetAvatar();
    const struct {
        const char* state;
        uint32_t flag;  // an avatar flag, or 99 for death
        bool held;
    } rows[] = {{"spectator", Avatar::kSpectator, true},
                {"kept visible", Avatar::kKeptVisible, true},
                {"dead", 99, true}};
    player->UpdatePhysicsForState();
    EXPECT_TRUE(physics->IsNotIsolated()) << "a soldier on foot";
    for (const auto& row : rows) {
        SCOPED_TRACE(row.state);
        const auto set = [&](bool on) {
            if (row.flag == 99) {
                avatar.AssignFlag(GameObject::kFlagDestroyed, on);
            } else {
                avatar.AssignAvatarFlag(row.flag, on);
            }
        };
        set(true);
        player->UpdatePhysicsForState();
        player->UpdatePhysicsForState();
        EXPECT_EQ(!physics->IsNotIsolated(), row.held);
        EXPECT_EQ(factory->IsIsolated(physics), row.held);
        set(false);
        player->UpdatePhysicsForState();
        EXPECT_TRUE(physics->IsNotIsolated()) << "one release ends a double hold";
    }
    EXPECT_TRUE(other->GetPhysics()->IsNotIsolated()) << "another soldier is not held";
}

// Anchored, the soldier stands on the fixed models at his place instead of a
// body, and destroying his physics takes them; anchored in a spawn tube of
// the player's empire he gets nothing.  A new body is put into the world at
// once for a dead or bailing soldier and left dormant otherwise.
TEST_F(AvatarPhysicsTest, AnAnchoredSoldierStandsOnFixedModelsAndAFallingOrDeadOneIsActiveAtOnce) {
    // The corpse's body, in the factory's own language.
    CommandParser* parser = CommandParser::GetGlobal();
    ASSERT_NE(parser, nullptr);
    {
        CommandParser::OwnerRestriction only(*parser, factory);
        (void)parser->ExecuteBatchData(
            "phys_model deadplayer\n"
            "phys_cylinder root 50 1.0 0.2 0 0 0.2\n"
            "phys_cookie root\n"
            "phys_end_info\n");
    }
    ASSERT_NE(factory->FindModelDef(InternName("deadplayer")), nullptr);

    ClientAvatar* soldier = Player("avatar", 370, Vector3d(30, 40, 5));
    ASSERT_NE(soldier, nullptr);
    Avatar& avatar = *soldier->GetAvatar();
    soldier->DestroyPhysics();
    ASSERT_EQ(soldier->GetPhysics(), nullptr);

    avatar.AssignAvatarFlag(Avatar::kAnchored, true);
    soldier->CreatePhysics();
    EXPECT_EQ(soldier->GetPhysics(), nullptr);
    ASSERT_EQ(soldier->Motion().GetFixedPhysics().size(), 1u) << "the sample avatar_fixed model";
    const StaticModelRecord& part = *soldier->Motion().GetFixedPhysics()[0];
    EXPECT_NEAR(part.transform[12], 30.0f, 1e-3f);
    EXPECT_NEAR(part.transform[13], 40.0f, 1e-3f);
    EXPECT_NEAR(part.transform[14], 6.0f, 1e-3f) << "the model's body stands 1 up";
    soldier->CreatePhysics();
    EXPECT_EQ(soldier->Motion().GetFixedPhysics().size(), 1u) << "made once";
    soldier->DestroyPhysics();
    EXPECT_TRUE(soldier->Motion().GetFixedPhysics().empty());

    soldier->GetStateBits().Set(ClientAvatar::kBitInSpawnTube);
    soldier->CreatePhysics();
    EXPECT_TRUE(soldier->Motion().GetFixedPhysics().empty()) << "in a tube of the player's empire";
    EXPECT_EQ(soldier->GetPhysics(), nullptr);
    soldier->GetStateBits().Clear(ClientAvatar::kBitInSpawnTube);
    avatar.AssignAvatarFlag(Avatar::kAnchored, false);

    const struct {
        const char* state;
        bool bailing, dead, active;
    } rows[] = {{"on foot", false, false, false},
                {"bailing", true, false, true},
                {"dead", false, true, true},
                {"dead and anchored", false, true, true}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.state);
        soldier->GetStateBits().Set(ClientAvatar::kBitBailing37, row.bailing);
        avatar.AssignFlag(GameObject::kFlagDestroyed, row.dead);
        avatar.AssignAvatarFlag(Avatar::kAnchored, std::string(row.state) == "dead and anchored");
        soldier->CreatePhysics();
        ASSERT_NE(soldier->GetPhysics(), nullptr);
        EXPECT_TRUE(soldier->Motion().GetFixedPhysics().empty());
        EXPECT_EQ(soldier->GetPhysics()->IsActive(), row.active);
        soldier->DestroyPhysics();
        EXPECT_EQ(soldier->GetPhysics(), nullptr);
    }
    avatar.AssignFlag(GameObject::kFlagDestroyed, false);
    avatar.AssignAvatarFlag(Avatar::kAnchored, false);
    soldier->GetStateBits().Clear(ClientAvatar::kBitBailing37);
}

// The body of a soldier moved by the network takes the velocity the network
// gave him; the player's own motion keeps its body's; a dead or bailing
// soldier's body is held, once however often it is asked.
TEST_F(AvatarPhysicsTest, TheNetworkVelocityReachesTheBodyOfASoldierMovedElsewhere) {
    const struct {
        const char* state;
        bool local, dead, bailing;
        bool takes, held;
    } rows[] = {{"remote", false, false, false, true, false},
                {"local", true, false, false, false, false},
                {"remote dead", false, true, false, true, true},
                {"local bailing", true, false, true, false, true}};
    uint16_t guid = 1550;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.state);
        // Apart, so that no two bodies pair up (a pair holds both).
        const float x = 40.0f + 30.0f * static_cast<float>(guid - 1550);
        ClientAvatar* soldier = Player("avatar", guid++, Vector3d(x, 0.0f, 0.0f));
        ASSERT_NE(soldier, nullptr);
        Physics_C* body = soldier->GetPhysics();
        ASSERT_NE(body, nullptr);
        if (row.local) {
            soldier->DropNetworkBehavior();
        } else {
            soldier->DropLocalBehavior();
        }
        ASSERT_NE(soldier->GetBehavior(), nullptr);
        ASSERT_EQ(soldier->GetBehavior()->IsLocal(), row.local);
        soldier->GetGameObject()->AssignFlag(GameObject::kFlagDestroyed, row.dead);
        soldier->GetStateBits().Set(ClientAvatar::kBitBailing37, row.bailing);
        // The client object keeps the network's velocity (its body takes it
        // too); the body then moved on its own.
        soldier->SetVelocityVector(Vector3d(3.0f, -4.0f, 0.5f));
        body->SetVelocityVector(Vector3d());
        soldier->ApplyNetworkVelocity();
        soldier->ApplyNetworkVelocity();
        Vector3d velocity;
        body->GetVelocityVector(velocity);
        EXPECT_NEAR(velocity.x, row.takes ? 3.0f : 0.0f, 1e-4f);
        EXPECT_NEAR(velocity.y, row.takes ? -4.0f : 0.0f, 1e-4f);
        EXPECT_EQ(body->IsHeld(), row.held);
        if (row.held) {
            EXPECT_EQ(body->Hold(false), 0) << "one release frees the body";
        }
        soldier->GetGameObject()->AssignFlag(GameObject::kFlagDestroyed, false);
        soldier->GetStateBits().Clear(ClientAvatar::kBitBailing37);
    }
}

TEST_F(AvatarPhysicsTest, ARemoteSoldierOnHisBodyStartsHisJumpFromHisMessage) {
    const struct {
        const char* what;
        bool thrust;   // the capacitor jump instead of a plain one
        bool jumping;  // his jump started
    } rows[] = {{"jump", false, true}, {"capacitor jump", true, false}};
    uint16_t guid = 1600;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        const float x = 300.0f + 30.0f * static_cast<float>(guid - 1600);
        ClientAvatar* soldier = Player("avatar", guid++, Vector3d(x, 0.0f, 0.0f));
        ASSERT_NE(soldier, nullptr);
        game->SetPlayerObject(nullptr, 0, 0);
        soldier->GetFlags().Clear(ClientObjectFlags::kPlayerObject);
        soldier->DropLocalBehavior();
        auto* behavior = dynamic_cast<NetworkPlayerBehavior*>(soldier->GetBehavior());
        ASSERT_NE(behavior, nullptr);
        Physics_C* body = soldier->GetPhysics();
        ASSERT_TRUE(body != nullptr && body->IsPrimaryBodyEnabled());
        Avatar& shared = *soldier->GetAvatar();
        shared.SetStale(false);  // standing on the ground
        ASSERT_TRUE(shared.CanJump());
        PlayerStateMessage message;
        message.mPosition[0] = x;
        message.mJumping = 1;
        message.mJumpThrust = row.thrust ? 1 : 0;
        behavior->ProcessStatePacket(message);
        EXPECT_EQ(shared.TestFlag(GameObject::kFlagForcedStale), row.jumping);
        EXPECT_TRUE(soldier->TestClientStateBit(ClientAvatar::kControlJump));
    }
}

}  // namespace
