// The vehicle state messages on the real physics kit: a remote vehicle's
// first message moves its awake body to the reported pose, later ones start
// from where the body is, and a locally driven vehicle put back by a new
// sequence puts its body there too.  A body at rest is left where it lies.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "../MapObjectTestSupport.h"
#include "core/files/DataBaseManager.h"
#include "game_engine/Engine3d.h"
#include "game_engine/world/TriangleSet.h"
#include "game_engine/world/Universe.h"
#include "knclient/game/objects/ClientClassChoice.h"
#include "knclient/game/objects/ClientObjectRegistry.h"
#include "knclient/messages/VehicleStateMessage.h"
#include "knclient/objects/vehicles/ClientVehicle.h"
#include "knclient/objects/vehicles/behavior/VehicleBehavior.h"
#include "knclient/physics/PhysicsFactory_C.h"
#include "knclient/physics/PhysicsSession.h"
#include "knclient/physics/Physics_C.h"
#include "packwriter/PackWriter.h"
#include "platform/physkit/PhysKit.h"

namespace vehiclephysicstest {

// A one-box model under a name of the kit's geometry share groups.
constexpr const char* kModels =
    "phys_model threemanheavybuggy\n"
    "phys_box root 1000 4 2 1 0 0 0.5\n"
    "phys_cookie root\n"
    "phys_end_info\n";

class Session : public PhysicsSession {
public:
    PhysicsOwner* GetPhysicsPlayer() override { return nullptr; }
    bool HasObjectManager() override { return true; }
    bool IsDeveloperSwitchOn() override { return true; }
};

// A client vehicle whose body the test makes and keeps.
class BodyVehicle : public ClientVehicle {
public:
    using ClientVehicle::ClientVehicle;
    ~BodyVehicle() override { mPhysics = nullptr; }
    void UsePhysics(Physics_C* physics) { mPhysics = physics; }
};

class Behavior : public VehicleBehavior {
public:
    explicit Behavior(bool local) : mLocal(local) {}
    bool Update(float) override { return true; }
    bool IsLocal() const override { return mLocal; }

private:
    bool mLocal;
};

class VehicleBehaviorPhysicsTest : public mapobjtest::MapObjectFixture {
protected:
    VehicleBehaviorPhysicsTest()
        : MapObjectFixture({{"cart", {{"type", "vehicle"}, {"physics", "threemanheavybuggy"}}}}) {
        ClientObjectRegistry::Instance().Register(
            static_cast<int32_t>(ClientClassId::Vehicle),
            &ClientObjectRegistry::ConstructInPlace<BodyVehicle>);
    }
    void SetUp() override {
        factory = OpenPhysicsModels(kModels);
        ASSERT_NE(factory, nullptr);
        factory->SetGameSession(&session);
        ground.AddQuad({-500, -500, 0}, {500, -500, 0}, {500, 500, 0}, {-500, 500, 0});
        engine3d::test::SequenceFixture::engine->GetUniverse().SetWorld("flat", nullptr, nullptr,
                                                                        &ground, nullptr);
    }
    void TearDown() override {
        for (auto& [client, made] : carts) {
            client->SetBehavior(nullptr);
            client->UsePhysics(nullptr);
            factory->ReleasePhysics(made);
        }
        PhysicsFactory_C::DestroyInstance();
        engine3d::test::SequenceFixture::engine->GetUniverse().SetWorld(nullptr, nullptr, nullptr,
                                                                        nullptr, nullptr);
    }
    // The cart at (1, 2, 3) with its body there, driven by this client or not.
    Behavior& Drive(bool local, uint16_t guid = 40) {
        GameObject* shared = Make("cart", guid, Vector3d(1, 2, 3));
        EXPECT_NE(shared, nullptr);
        vehicle = dynamic_cast<BodyVehicle*>(Client(shared));
        EXPECT_NE(vehicle, nullptr);
        body = factory->CreatePhysics({}, InternName("threemanheavybuggy"));
        EXPECT_NE(body, nullptr);
        body->SetOwner(vehicle);
        body->ActivateModel();
        body->WarpToPosition(Vector3d(1, 2, 3), false);
        vehicle->UsePhysics(body);
        carts.emplace_back(vehicle, body);
        auto behavior = std::make_unique<Behavior>(local);
        Behavior& kept = *behavior;
        vehicle->SetBehavior(std::move(behavior));
        return kept;
    }
    static std::unique_ptr<VehicleStateMessage> State(float x, uint32_t sequence = 0,
                                                      uint16_t guid = 40) {
        auto made = std::make_unique<VehicleStateMessage>();
        made->mObjectGuid = guid;
        made->mStateValue = sequence;
        made->mPosition[0] = x, made->mPosition[1] = 20, made->mPosition[2] = 30;
        made->mVelocity[0] = 3, made->mVelocity[1] = 4;
        made->mAngles[2] = 4096;
        return made;
    }
    Vector3d BodyPosition() const {
        Vector3d at;
        body->GetPosition(at);
        return at;
    }
    int32_t BodyYaw() const {
        int32_t angles[3] = {0, 0, 0};
        body->GetOrientation(angles);
        return angles[2];
    }
    static void ExpectNear(const Vector3d& a, const Vector3d& b, const char* what) {
        EXPECT_NEAR(a.x, b.x, 1e-3f) << what;
        EXPECT_NEAR(a.y, b.y, 1e-3f) << what;
        EXPECT_NEAR(a.z, b.z, 1e-3f) << what;
    }

    Session session;
    PhysicsFactory_C* factory = nullptr;
    engine3d::TriangleSet ground;
    // The cart and body of the last Drive, and every one made.
    BodyVehicle* vehicle = nullptr;
    Physics_C* body = nullptr;
    std::vector<std::pair<BodyVehicle*, Physics_C*>> carts;
};

// The first message moves an awake body with the shared vehicle, velocity and
// all; a body at rest stays where it lies while the shared vehicle moves.
TEST_F(VehicleBehaviorPhysicsTest, TheFirstMessageMovesAnAwakeBodyOnly) {
    for (bool awake : {true, false}) {
        const auto guid = static_cast<uint16_t>(awake ? 40 : 41);
        Behavior& behavior = Drive(false, guid);
        ASSERT_TRUE(body->IsPrimaryBodyEnabled());
        if (!awake) {
            body->GetPrimaryBody()->Disable();
        }
        behavior.ProcessStatePacket(*State(10, 0, guid));
        EXPECT_EQ(vehicle->GetGameObject()->GetPosition(), Vector3d(10, 20, 30)) << awake;
        ExpectNear(BodyPosition(), awake ? Vector3d(10, 20, 30) : Vector3d(1, 2, 3), "first");
        EXPECT_EQ(BodyYaw(), awake ? 4096 : 0) << awake;
        if (awake) {
            Vector3d velocity;
            body->GetVelocityVector(velocity);
            ExpectNear(velocity, Vector3d(3, 4, 0), "velocity");
        }
    }
}

// Each later message starts its blend from the body's own place (the kit
// moves it between messages), not from the shared vehicle's.
TEST_F(VehicleBehaviorPhysicsTest, LaterMessagesStartFromWhereTheBodyIs) {
    Behavior& behavior = Drive(false);
    behavior.ProcessStatePacket(*State(10));
    body->WarpToPosition(Vector3d(12, 21, 30), false);
    behavior.ProcessStatePacket(*State(20));
    ExpectNear(behavior.GetStartPosition(), Vector3d(12, 21, 30), "start");
    EXPECT_EQ(vehicle->GetGameObject()->GetPosition(), Vector3d(10, 20, 30));
    EXPECT_EQ(behavior.GetTargetPosition(), Vector3d(20, 20, 30));
}

// A vehicle this client drives is put back on the reported pose when the
// server starts a new sequence: its body with it; the same sequence leaves
// the body alone.
TEST_F(VehicleBehaviorPhysicsTest, ANewSequencePutsALocalVehiclesBodyOnTheReport) {
    Behavior& behavior = Drive(true);
    behavior.ProcessStatePacket(*State(10, 0));
    ExpectNear(BodyPosition(), Vector3d(1, 2, 3), "same sequence");
    behavior.ProcessStatePacket(*State(10, 3));
    ExpectNear(BodyPosition(), Vector3d(10, 20, 30), "new sequence");
    EXPECT_EQ(BodyYaw(), 4096);
    EXPECT_EQ(vehicle->GetGameObject()->GetPosition(), Vector3d(10, 20, 30));
}

}  // namespace vehiclephysicstest
