// The client object's motion step through its physics body on the real kit:
// a soldier walking, a vehicle steered to a point and a shell in flight, each
// with a body of our own phys_ text over flat ground at z = 0.  The step hands
// the move to the body; the physics step moves the body and the shared
// object follows it.  The body's ground record answers the ground height, and
// a velocity outlives the body it was given to.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "avatar/AvatarTestSupport.h"
#include "core/files/DataBaseManager.h"
#include "core/math/Angle.h"
#include "game_engine/Engine3d.h"
#include "game_engine/render/RenderCore.h"
#include "game_engine/render/WireTrianglePool.h"
#include "game_engine/world/TriangleSet.h"
#include "game_engine/world/Universe.h"
#include "knclient/engine/ClientSettings.h"
#include "knclient/objects/vehicles/ClientVehicle.h"
#include "knclient/physics/PhysicsFactory_C.h"
#include "knclient/physics/PhysicsSession.h"
#include "knclient/physics/Physics_C.h"
#include "packwriter/PackWriter.h"
#include "samplecontent/SampleContent.h"

namespace {

constexpr float kStep = Physics_C::kTimeStep;

// The session as the physics step reads it: the player's soldier, and every
// body near him.
class BodySession : public PhysicsSession {
public:
    PhysicsOwner* GetPhysicsPlayer() override { return player; }
    bool HasObjectManager() override { return true; }
    void FindOwnersInRadius(const Vector3d&, float, std::vector<PhysicsOwner*>& out) override {
        out.insert(out.end(), owners.begin(), owners.end());
    }
    PhysicsOwner* player = nullptr;
    std::vector<PhysicsOwner*> owners;
};

class BodyMotionTest : public avatartest::AvatarFixture {
protected:
    BodyMotionTest()
        : AvatarFixture({{"usesphysics", "true"}}, {},
                        {{"cart",
                          {{"type", "vehicle"},
                           {"usesphysics", "true"},
                           {"physics", samplecontent::kBuggyPhysicsModel}}},
                         {"shell",
                          {{"type", "projectile"},
                           {"usesphysics", "true"},
                           {"physics", "sled"},
                           {"hasgravity", "false"},
                           {"lifespan", "30"}}}}) {}
    void SetUp() override {
        PackWriter pack;
        for (samplecontent::PhysicsFile file : samplecontent::BuildPhysicsFiles()) {
            if (std::string(file.name) == "physics.lst") {
                // A shell of our own, one small ball, under a model name
                // the geometry share groups know.
                file.text +=
                    "phys_model sled\nphys_sphere root 5 0.2 0 0 0\nphys_cookie root\n"
                    "phys_material metal\nphys_end_info\n";
            }
            pack.AddFile(file.name, std::vector<uint8_t>(file.text.begin(), file.text.end()));
        }
        ASSERT_TRUE(pack.Write(content / "physics.pak"));
        ASSERT_TRUE(DataBaseManager::GetInstance().OpenPack(InternName("physics")));
        factory = PhysicsFactory_C::Instance();
        ASSERT_NE(factory, nullptr);
        factory->SetGameSession(&session);
        manager->GetServices().physics = factory;
        ground.AddQuad({-500, -500, 0}, {500, -500, 0}, {500, 500, 0}, {-500, 500, 0});
        Engine().GetUniverse().SetWorld("flat", nullptr, nullptr, &ground, nullptr);
    }
    void TearDown() override {
        session.player = nullptr;
        session.owners.clear();
        for (GameObject* object : made) {
            if (ClientGameObject* client = Client(object)) {
                client->DestroyPhysics();
            }
        }
        manager->GetServices().physics = nullptr;
        PhysicsFactory_C::DestroyInstance();
        Engine().GetUniverse().SetWorld(nullptr, nullptr, nullptr, nullptr, nullptr);
    }

    // The object of the type with its body made and woken where it stands.
    ClientGameObject* WithBody(const char* type, uint16_t guid, const Vector3d& at) {
        GameObject* shared = Make(type, guid, at);
        EXPECT_NE(shared, nullptr) << type;
        if (shared == nullptr) {
            return nullptr;
        }
        made.push_back(shared);
        shared->SetActive(true);
        ClientGameObject* client = Client(shared);
        EXPECT_NE(client, nullptr) << type;
        if (client == nullptr) {
            return nullptr;
        }
        if (client->GetPhysics() == nullptr) {
            client->CreatePhysics();
        }
        client->ResetPhysicsToObject();
        session.owners.push_back(client);
        EXPECT_NE(client->GetPhysics(), nullptr) << type;
        return client;
    }
    ClientAvatar* PlayerSoldier(uint16_t guid, const Vector3d& at) {
        ClientAvatar* soldier = MakeSoldier(guid, at);
        if (soldier == nullptr) {
            return nullptr;
        }
        made.push_back(soldier->GetGameObject());
        soldier->GetFlags().Set(ClientObjectFlags::kPlayerObject);
        game->SetPlayerObject(soldier->GetGameObject(), 0, 0);
        session.player = soldier;
        session.owners.push_back(soldier);
        if (soldier->GetPhysics() == nullptr) {
            soldier->CreatePhysics();
        }
        soldier->ResetPhysicsToObject();
        return soldier;
    }
    static Vector3d BodyAt(ClientGameObject& client) {
        Vector3d at;
        client.GetPhysics()->GetPosition(at);
        return at;
    }
    // One frame: the object's motion step, then the physics step.
    void Frame(ClientGameObject& client, float airFactor) {
        client.StepMotion(MotionStep{kStep, 1.0f, airFactor});
        factory->Process(kStep);
    }
    static void ExpectNear(const Vector3d& a, const Vector3d& b, float within, const char* what) {
        EXPECT_NEAR(a.x, b.x, within) << what;
        EXPECT_NEAR(a.y, b.y, within) << what;
        EXPECT_NEAR(a.z, b.z, within) << what;
    }

    PhysicsFactory_C* factory = nullptr;
    BodySession session;
    engine3d::TriangleSet ground;
    std::vector<GameObject*> made;
};

// A soldier walking east moves his body, and his shared place is the body's:
// after a second they agree, he has moved east, and the body stands on the
// ground its record reports (no climb off it, no fall through it).
TEST_F(BodyMotionTest, TheSoldiersStepMovesHisBodyAndHisPlaceFollowsIt) {
    ClientAvatar* soldier = PlayerSoldier(700, Vector3d(40, 0, 0));
    ASSERT_NE(soldier, nullptr);
    ASSERT_NE(soldier->GetPhysics(), nullptr);
    ASSERT_TRUE(soldier->GetPhysics()->IsActive()) << "the reset wakes a new body";
    for (int frame = 0; frame < 60; ++frame) {
        soldier->GetMotion().SetSpeedScale(5.0f);
        soldier->MoveAlong(Vector3d(1, 0, 0), 1.0f);
        Frame(*soldier, 0.01f);
    }
    const Vector3d body = BodyAt(*soldier);
    const Vector3d& shared = soldier->GetGameObject()->GetPosition();
    EXPECT_GT(body.x, 40.05f) << "the body walked";
    ExpectNear(shared, body, 1e-3f, "the shared place follows the body");
    Vector3d velocity;
    soldier->GetVelocityVector(velocity);
    Vector3d bodyVelocity;
    soldier->GetPhysics()->GetVelocityVector(bodyVelocity);
    ExpectNear(velocity, bodyVelocity, 1e-4f, "the velocity is the body's");
    EXPECT_GT(velocity.x, 0.0f);
    EXPECT_NEAR(soldier->GetGroundHeight(shared, true), 0.0f, 0.05f) << "the ground record";
    EXPECT_NEAR(shared.z, 0.0f, 0.1f) << "on the ground";
}

// A soldier on his body walks at his run speed: his feet on the ground set
// him on it (not in the air, where he would gather speed at a hundredth of
// his acceleration), so within a few frames he runs and a second's walk
// covers about a second at that speed.  He keeps to the ground meanwhile.
TEST_F(BodyMotionTest, ASoldierOnHisBodyWalksAtHisRunSpeedOnTheGround) {
    ClientAvatar* soldier = PlayerSoldier(701, Vector3d(40, 0, 0));
    ASSERT_NE(soldier, nullptr);
    ASSERT_NE(soldier->GetPhysics(), nullptr);
    const float run = soldier->GetAvatar()->GetRunSpeed();
    ASSERT_GT(run, 1.0f);
    // Facing north while he walks east (a strafe): his heading is the
    // player's, which the body's turn read back (truncated to whole units)
    // must not wear down frame by frame.
    GameObject& shared = *soldier->GetGameObject();
    shared.SetOrientation(0, 0, 4096);
    Vector3d from;
    for (int frame = 0; frame < 70; ++frame) {
        if (frame == 10) {
            from = BodyAt(*soldier);
        }
        shared.SetOrientation(0, 0, shared.GetOrientation()[2]);
        soldier->GetMotion().SetSpeedScale(run);
        soldier->MoveAlong(Vector3d(1, 0, 0), 1.0f);
        Frame(*soldier, 0.01f);
    }
    EXPECT_EQ(shared.GetOrientation()[2], 4096) << "his heading holds";
    EXPECT_EQ(shared.GetOrientation()[1], 0) << "upright";
    EXPECT_EQ(shared.GetOrientation()[0], 0) << "upright";
    EXPECT_FALSE(soldier->GetGameObject()->IsStale()) << "his feet set him on the ground";
    Vector3d velocity;
    soldier->GetPhysics()->GetVelocityVector(velocity);
    EXPECT_GT(velocity.x, 0.9f * run) << "he runs";
    const Vector3d to = BodyAt(*soldier);
    EXPECT_GT(to.x - from.x, 0.85f * run) << "a second's walk at his run speed";
    EXPECT_NEAR(to.y, 0.0f, 0.05f) << "straight on";
    EXPECT_NEAR(to.z, 0.0f, 0.1f) << "on the ground";
}

// A soldier walking up a slope on his body keeps his heading: the body
// tilts a little on the slope, his behaviour sets him upright at his heading
// every frame (the body turned with him), and the turn the body gives back,
// truncated to whole units, must not wear his heading down a unit a frame.
TEST_F(BodyMotionTest, ASoldierWalkingUpASlopeOnHisBodyKeepsHisHeading) {
    struct Case {
        float slope;  // rise per metre northwards
        int32_t heading;
    };
    const Case cases[] = {{0.05f, 4095}, {0.2f, 3000}, {0.05f, 12000}};
    uint16_t guid = 703;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "slope " << c.slope << ", heading " << c.heading);
        ground = engine3d::TriangleSet();
        const float low = -500.0f * c.slope, high = 500.0f * c.slope;
        ground.AddQuad({-500, -500, low}, {500, -500, low}, {500, 500, high}, {-500, 500, high});
        Engine().GetUniverse().SetWorld("slope", nullptr, nullptr, &ground, nullptr);
        ClientAvatar* soldier = PlayerSoldier(guid++, Vector3d(40, 0, 0));
        ASSERT_NE(soldier, nullptr);
        ASSERT_NE(soldier->GetPhysics(), nullptr);
        GameObject& shared = *soldier->GetGameObject();
        shared.SetOrientation(0, 0, c.heading);
        const float run = soldier->GetAvatar()->GetRunSpeed();
        const Vector3d from = BodyAt(*soldier);
        for (int frame = 0; frame < 70; ++frame) {
            const int32_t heading = shared.GetOrientation()[2];
            shared.SetOrientation(0, 0, heading);
            const size_t h = static_cast<size_t>(MaskHeading(heading));
            soldier->GetMotion().SetSpeedScale(run);
            soldier->MoveAlong(Vector3d(gCosTable[h], gSinTable[h], 0.0f), 1.0f);
            Frame(*soldier, 0.01f);
        }
        EXPECT_EQ(shared.GetOrientation()[2], c.heading) << "his heading holds";
        EXPECT_GT((BodyAt(*soldier) - from).Length(), 1.0f) << "he walked";
        soldier->DestroyPhysics();
        session.owners.clear();
    }
}

// A jump on his body: in the air while he rises (his young jump is not over
// at the first touch), back on the ground once he has come down.
TEST_F(BodyMotionTest, ASoldierOnHisBodyJumpsAndLandsAgain) {
    ClientAvatar* soldier = PlayerSoldier(702, Vector3d(40, 0, 0));
    ASSERT_NE(soldier, nullptr);
    ASSERT_NE(soldier->GetPhysics(), nullptr);
    for (int frame = 0; frame < 10; ++frame) {
        Frame(*soldier, 0.01f);
    }
    ASSERT_FALSE(soldier->GetGameObject()->IsStale()) << "standing";
    soldier->GetAvatar()->Jump();
    soldier->SetVelocityVector(Vector3d(0, 0, 5));
    float top = 0.0f;
    int landedAt = -1;
    for (int frame = 0; frame < 120 && landedAt < 0; ++frame) {
        Frame(*soldier, 0.01f);
        top = std::max(top, BodyAt(*soldier).z);
        if (!soldier->GetGameObject()->IsStale()) {
            landedAt = frame;
        }
    }
    EXPECT_GT(top, 1.0f) << "he left the ground";
    EXPECT_GT(landedAt, 30) << "not on the ground while in the air";
    EXPECT_GE(landedAt, 0) << "he landed";
    EXPECT_NEAR(BodyAt(*soldier).z, 0.0f, 0.1f) << "on the ground";
}

// A vehicle steered to a point by its motion step moves its body there; the
// shared vehicle follows the body, never ahead of it.
TEST_F(BodyMotionTest, AVehicleSteeredToAPointMovesItsBody) {
    ClientGameObject* cart = WithBody("cart", 710, Vector3d(0, 0, 0.5f));
    ASSERT_NE(cart, nullptr);
    ASSERT_TRUE(cart->GetPhysics()->IsActive());
    const Vector3d start = BodyAt(*cart);
    // On its wheels, as the remote vehicles' behaviour steps it (no air
    // control).
    cart->GetGameObject()->SetStale(false);
    for (int frame = 0; frame < 30; ++frame) {
        cart->GetMotion().SetSpeedScale(4.0f);
        cart->MoveTo(Vector3d(0, 20, 0.5f), 0.0f, 1.0f, 0.0f);
        Frame(*cart, 0.0f);
    }
    const Vector3d body = BodyAt(*cart);
    EXPECT_GT(body.y - start.y, 0.5f) << "the body moved toward the point";
    ExpectNear(cart->GetGameObject()->GetPosition(), body, 1e-3f, "the shared vehicle");
    EXPECT_GT(cart->GetSpeed(), 0.0f);
}

// A vehicle's report of a soldier it ran into hands their two bodies to the
// physics as a pair.
TEST_F(BodyMotionTest, AVehiclesReportOfASoldierItHitPairsTheirBodies) {
    ClientAvatar* soldier = PlayerSoldier(730, Vector3d(5, 0, 0));
    auto* cart = dynamic_cast<ClientVehicle*>(WithBody("cart", 731, Vector3d(0, 0, 0.5f)));
    ASSERT_TRUE(soldier != nullptr && cart != nullptr);
    ASSERT_TRUE(soldier->GetPhysics() != nullptr && cart->GetPhysics() != nullptr);
    cart->GetGameObject()->SetVelocity(Vector3d(5, 0, 0));
    ClientVehicle::ObjectContactRecord record;
    record.otherGuid = 730;
    record.tracker.peak = Vector3d(1000, 0, 0);
    EXPECT_FALSE(factory->IsTemporaryPair(cart->GetPhysics(), soldier->GetPhysics()));
    cart->ReportCollision(&record);
    EXPECT_TRUE(factory->IsTemporaryPair(cart->GetPhysics(), soldier->GetPhysics()));
}

// A shell with a body flies on its velocity through the body: the shared
// shell is where the body is, and its velocity is the body's.
TEST_F(BodyMotionTest, AShellFliesOnItsBody) {
    ClientGameObject* shell = WithBody("shell", 720, Vector3d(0, 0, 10));
    ASSERT_NE(shell, nullptr);
    ASSERT_TRUE(shell->GetPhysics()->IsActive());
    shell->SetVelocityVector(Vector3d(30, 0, 0));
    for (int frame = 0; frame < 10; ++frame) {
        shell->GetMotion().SetSpeedScale(30.0f);
        shell->MoveTo(Vector3d(100, 0, 10), 1.0f, 1.0f, 5.0f);
        Frame(*shell, 0.0f);
    }
    const Vector3d body = BodyAt(*shell);
    EXPECT_GT(body.x, 2.0f);
    ExpectNear(shell->GetGameObject()->GetPosition(), body, 1e-3f, "the shared shell");
    Vector3d velocity;
    shell->GetVelocityVector(velocity);
    Vector3d bodyVelocity;
    shell->GetPhysics()->GetVelocityVector(bodyVelocity);
    ExpectNear(velocity, bodyVelocity, 1e-4f, "the velocity is the body's");
}

// The velocity an object has without a body goes to the body it is given,
// and back again when the body is taken away.
TEST_F(BodyMotionTest, AVelocityOutlivesTheBodyItWasGivenTo) {
    GameObject* shared = Make("shell", 730, Vector3d(0, 0, 10));
    ASSERT_NE(shared, nullptr);
    made.push_back(shared);
    ClientGameObject* shell = Client(shared);
    ASSERT_NE(shell, nullptr);
    shell->DestroyPhysics();
    ASSERT_EQ(shell->GetPhysics(), nullptr);
    shell->SetVelocityVector(Vector3d(3, 4, 5));
    shell->CreatePhysics();
    ASSERT_NE(shell->GetPhysics(), nullptr);
    Vector3d onBody;
    shell->GetPhysics()->GetVelocityVector(onBody);
    ExpectNear(onBody, Vector3d(3, 4, 5), 1e-4f, "carried to the new body");
    shell->GetPhysics()->SetVelocityVector(Vector3d(6, 0, 0));
    shell->DestroyPhysics();
    Vector3d kept;
    shell->GetVelocityVector(kept);
    ExpectNear(kept, Vector3d(6, 0, 0), 1e-4f, "kept from the body");
}

// The object's debug view draws its body only with the physics switch (bit 3
// of the client's first debug word, "showphysics"); the same bit of the
// engine's render-core word draws nothing.
TEST_F(BodyMotionTest, TheDebugViewDrawsTheBodyWithThePhysicsSwitch) {
    ClientGameObject* cart = WithBody("cart", 730, Vector3d(0, 0, 0.5f));
    ASSERT_NE(cart, nullptr);
    engine3d::RenderCore& core = Engine().GetRenderCore();
    const engine3d::WireTrianglePool& wires = core.GetWireTriangles();
    const int32_t before = wires.GetActiveCount();
    cart->DebugDraw(ClientRenderContext());
    EXPECT_EQ(wires.GetActiveCount(), before) << "no switch, no drawing";
    core.SetDebugFlags(1u << 3);
    cart->DebugDraw(ClientRenderContext());
    core.ClearDebugFlags(1u << 3);
    EXPECT_EQ(wires.GetActiveCount(), before) << "the engine's word is not the switch";
    ClientSettings& settings = ClientSettings::Get();
    const uint32_t saved = settings.stateFlags;
    settings.stateFlags |= ClientSettings::kStateShowPhysics;
    cart->DebugDraw(ClientRenderContext());
    settings.stateFlags = saved;
    EXPECT_GT(wires.GetActiveCount(), before) << "the body's shapes and spheres";
}

}  // namespace
