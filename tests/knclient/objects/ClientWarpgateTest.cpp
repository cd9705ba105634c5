// The client warpgate: its dome table, whom it refuses, the player's
// in-gate flag and its two barriers; the zip-line teleporter's binding.
#include <memory>
#include <string>
#include <vector>

#include "MapObjectTestSupport.h"
#include "core/Services.h"
#include "knclient/objects/buildings/ClientBarrier.h"
#include "knclient/objects/buildings/ClientGenericTeleportation.h"
#include "knclient/objects/buildings/ClientWarpgate.h"
#include "knclient/world/ZipLineManager.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/buildings/pads/Warpgate.h"
#include "knobjects/shared/registry/GameObjectMessage.h"
#include "knobjects/shared/registry/GameObjectObserver.h"
#include "knobjects/shared/registry/ObjectPath.h"

using mapobjtest::MapObjectFixture;

namespace {

// Counts the notices of one code.
class Flag12Counter : public GameObjectObserver {
public:
    // Counts whatever it receives; the choice of code is made where the observer is added. The
    // cast to void only marks the message as unused.
    void NotifyObjectChanged(GameObjectMessage* message) override { (void)message, ++count; }
    int count = 0;
};

// Runs gates against a player, a carried ball and zip lines. The two gate records complement each
// other: "warpgate" names a square barrier but has no alternate keys, "warpgate_small" has the
// alternate radius and offset but no square barrier.
class ClientWarpgateTest : public MapObjectFixture {
protected:
    ClientWarpgateTest()
        : MapObjectFixture({
              gametest::AvatarRecord(),
              {"barrier", {{"type", "barrier"}}},
              {"warpgate",
               {{"type", "warpgate"},
                {"wrp_barrier_radius", "40"},
                {"wrp_barrier_offset", "0 0 0"},
                {"wrp_barrier_physics", "gate_sphere"},
                {"wrp_square_barrier_physics", "gate_square"}}},
              {"warpgate_small",
               {{"type", "warpgate"},
                {"wrp_barrier_radius", "40"},
                {"wrp_barrier_offset", "0 0 10"},
                {"wrp_barrier_physics", "gate_sphere"},
                {"wrp_barrier_radius_alternate", "12.5"},
                {"wrp_barrier_offset_alternate", "1 2 3"}}},
              {"zip_teleporter", {{"type", "generic_teleportation"}}},
              {"ball", {{"type", "ball"}}},
          }) {}

    // Hands back a gate that already has its empire and is active, so tests about inactivity must
    // switch it off themselves. The type must name a warpgate record, since the cast to Warpgate
    // is unchecked.
    ClientWarpgate* MakeGate(const char* type, uint16_t guid, int32_t empire,
                             const Vector3d& position = Vector3d()) {
        GameObject* object = Make(type, guid, position);
        // EXPECT and a plain return, because the ASSERT macros can only be used in functions
        // returning void.
        EXPECT_NE(object, nullptr) << type;
        if (object == nullptr) {
            return nullptr;
        }
        object->SetEmpire(empire);
        static_cast<Warpgate*>(object)->SetWarpActive(true);
        return dynamic_cast<ClientWarpgate*>(Client(object));
    }
    // The guid is always 7, so a test that wants a second player must first destroy the one
    // before.
    GameObject* MakePlayerAt(const Vector3d& position, int32_t empire) {
        GameObject* avatar = Make("avatar", 7, position);
        EXPECT_NE(avatar, nullptr);
        avatar->SetEmpire(empire);
        game->SetPlayerObject(avatar, 0, 0);
        return avatar;
    }
};

TEST_F(ClientWarpgateTest, TheDomeTableIgnoresCaseAndKnowsOnlyItsTypes) {
    EXPECT_STREQ(ClientWarpgate::DomeNameOf("WARPGATE_SMALL"), "warpgate_small_dome");
    EXPECT_STREQ(ClientWarpgate::DomeNameOf("Warpgate"), "domea");
    EXPECT_STREQ(ClientWarpgate::DomeNameOf("hst"), "hst_dome");
    // An unknown type and a null one both give null instead of a default dome, so callers have to
    // check the result.
    EXPECT_EQ(ClientWarpgate::DomeNameOf("warpgate_tiny"), nullptr);
    EXPECT_EQ(ClientWarpgate::DomeNameOf(nullptr), nullptr);
    // The engine places no dome here: the gate keeps none whatever happens.
    ClientWarpgate* gate = MakeGate("warpgate", 40, 1);
    ASSERT_NE(gate, nullptr);
    manager->BroadcastCode(Game_MapLoaded);
    gate->GetGameObject()->SetEmpire(2);
    EXPECT_TRUE(gate->GetDome().IsNull());
    // The loaded bit is set by the broadcast even though no dome was found.
    EXPECT_NE(gate->GetStateBits() & ClientWarpgate::kMapObjectsLoaded, 0u);
}

TEST_F(ClientWarpgateTest, AnotherEmpiresGateBlocksThePlayerUnlessHeIsInside) {
    struct Case {
        int32_t gateEmpire;
        int32_t playerEmpire;
        // Gate empire 1 against player 0 and 2 against 1 block; equal empires do not, and a gate
        // of empire 3 lets a player of empire 0 through although the two differ.
        bool blocked;
    } cases[] = {{1, 0, true}, {3, 0, false}, {0, 0, false}, {2, 1, true}};
    uint16_t guid = 41;
    for (const Case& c : cases) {
        ClientWarpgate* gate = MakeGate("warpgate", guid++, c.gateEmpire);
        ASSERT_NE(gate, nullptr);
        GameObject* player = MakePlayerAt(Vector3d(500, 0, 0), c.playerEmpire);
        // The tick works out the blocked state again; it needs no message.
        gate->OnClock(nullptr);
        EXPECT_EQ(gate->IsBlocked(), c.blocked) << c.gateEmpire << " " << c.playerEmpire;
        // The game lets go of the player before the avatar is destroyed, and the frame that
        // follows lets the destruction finish before guid 7 is used again.
        game->SetPlayerObject(nullptr, 0, 0);
        manager->DestroyGameObject(player, true);
        manager->DestroyGameObject(gate->GetGameObject(), true);
        NextFrame();
    }
}

// Gate and player are both of empire 0, so the empire rule alone would never block here and every
// blocked row is due to the ball.
TEST_F(ClientWarpgateTest, OnlyABallOfAnEmpireBlocksItsCarrierAtHisOwnGate) {
    ClientWarpgate* gate = MakeGate("warpgate", 49, 0);
    ASSERT_NE(gate, nullptr);
    GameObject* player = MakePlayerAt(Vector3d(500, 0, 0), 0);
    GameObject* ball = Make("ball", 50);
    ASSERT_NE(ball, nullptr);
    player->AddChild(ball, Avatar::kBallSlot);
    // Without this check the rows that expect no block could pass simply because the ball is not
    // being carried.
    ASSERT_EQ(static_cast<Avatar*>(player)->GetCarriedBall(), ball);
    const struct {
        int32_t ballEmpire;
        bool blocked;
    } rows[] = {{3, false}, {1, true}, {0, true}, {3, false}};
    for (const auto& row : rows) {
        ball->SetEmpire(row.ballEmpire);
        // Called directly after the ball's empire changes, so the result does not depend on a
        // clock tick.
        gate->UpdateBlocked();
        EXPECT_EQ(gate->IsBlocked(), row.blocked) << row.ballEmpire;
    }
}

TEST_F(ClientWarpgateTest, InsideTheGateThePlayerIsFlaggedOnceAndNeverBlocked) {
    ClientWarpgate* gate = MakeGate("warpgate", 45, 1);
    ASSERT_NE(gate, nullptr);
    GameObject* player = MakePlayerAt(Vector3d(500, 0, 0), 0);
    Flag12Counter flagged;
    ASSERT_TRUE(player->AddObserver(&flagged, GameObject_Flag12Changed));
    gate->OnClock(nullptr);
    EXPECT_TRUE(gate->IsBlocked());
    EXPECT_FALSE(player->TestFlag(GameObject::kFlag12));

    // 10 units from a gate with barrier radius 40, where 500 was well outside.
    player->SetPosition(Vector3d(10, 0, 0));
    gate->OnClock(nullptr);
    // A second tick with the player still inside must not announce the flag again.
    gate->OnClock(nullptr);
    EXPECT_TRUE(gate->IsPlayerInside());
    EXPECT_TRUE(player->TestFlag(GameObject::kFlag12));
    EXPECT_EQ(flagged.count, 1) << "the flag is announced once";
    // The same empires blocked him at 500 units, so being inside outweighs the empire rule.
    gate->UpdateBlocked();
    EXPECT_FALSE(gate->IsBlocked()) << "inside, never blocked";

    // An inactive gate holds nobody: the player is out again.
    static_cast<Warpgate*>(gate->GetGameObject())->SetWarpActive(false);
    // The player has not moved; the tick finds the gate inactive and takes the flag back.
    gate->OnClock(nullptr);
    EXPECT_FALSE(player->TestFlag(GameObject::kFlag12));
    // Clearing is announced as well as setting: one notice on entering, one on leaving.
    EXPECT_EQ(flagged.count, 2);

    // A new player object lets go of the old one's flag.
    static_cast<Warpgate*>(gate->GetGameObject())->SetWarpActive(true);
    gate->OnClock(nullptr);
    EXPECT_TRUE(player->TestFlag(GameObject::kFlag12));
    // No tick follows, so dropping the player must itself clear the flag and the block.
    game->SetPlayerObject(nullptr, 0, 0);
    EXPECT_FALSE(player->TestFlag(GameObject::kFlag12));
    EXPECT_FALSE(gate->IsBlocked()) << "no player, nothing blocked";
}

// Creation only marks the barriers as pending; the first Update makes them from the record's keys,
// and later ones leave them as they are.
TEST_F(ClientWarpgateTest, TheFirstUpdateMakesTheBarriersOnce) {
    ClientWarpgate* gate = MakeGate("warpgate", 46, 1, Vector3d(100, 200, 0));
    ASSERT_NE(gate, nullptr);
    EXPECT_NE(gate->GetStateBits() & ClientWarpgate::kBarriersPending, 0u);
    (void)gate->Update(0.0f);
    ASSERT_NE(gate->GetOuterBarrier(), nullptr);
    ASSERT_NE(gate->GetInnerBarrier(), nullptr);
    EXPECT_STREQ(gate->GetOuterBarrier()->GetPhysicsModelName().c_str(), "gate_sphere");
    EXPECT_STREQ(gate->GetInnerBarrier()->GetPhysicsModelName().c_str(), "gate_square");
    EXPECT_FLOAT_EQ(gate->GetOuterBarrierSize(), 40.0f);
    ClientBarrier* outer = gate->GetOuterBarrier();
    (void)gate->Update(0.0f);
    // Comparing pointers catches a barrier replaced by an equal one, which the name and size
    // checks would miss.
    EXPECT_EQ(gate->GetOuterBarrier(), outer) << "made once";

    // The alternate keys place and size the outer barrier; without a square
    // barrier name there is no inner one.
    ClientWarpgate* small = MakeGate("warpgate_small", 47, 1, Vector3d(100, 200, 0));
    ASSERT_NE(small, nullptr);
    (void)small->Update(0.0f);
    ASSERT_NE(small->GetOuterBarrier(), nullptr);
    EXPECT_EQ(small->GetInnerBarrier(), nullptr);
    // The alternate radius 12.5 wins over the plain radius 40 when a record has both.
    EXPECT_FLOAT_EQ(small->GetOuterBarrierSize(), 12.5f);
    // The gate stands at (100, 200, 0) and the alternate offset is (1, 2, 3), which gives (101,
    // 202, 3). The plain offset (0, 0, 10) would have left z at 10.
    const Vector3d at = small->GetOuterBarrier()->GetGameObject()->GetPosition();
    EXPECT_FLOAT_EQ(at.x, 101.0f);
    EXPECT_FLOAT_EQ(at.y, 202.0f);
    EXPECT_FLOAT_EQ(at.z, 3.0f);
}

TEST_F(ClientWarpgateTest, TheGatesIdleFollowsItsActivityOnlyOnceTheMapIsLoaded) {
    BindMeshState(48);
    ClientWarpgate* gate = MakeGate("warpgate", 48, 1);
    ASSERT_NE(gate, nullptr);
    auto* shared = static_cast<Warpgate*>(gate->GetGameObject());
    // MakeGate has already set the empire and activated the gate, so the record is emptied to hold
    // only what the test causes.
    actions->shared.calls.clear();
    // Before the map's objects exist the gate's activity shows nothing.
    shared->SetWarpActive(false);
    shared->SetWarpActive(true);
    EXPECT_TRUE(StateCalls().empty());

    // The gate is active at this point, so loading the map starts the idle animation itself; that
    // is the first of the three expected calls.
    manager->BroadcastCode(Game_MapLoaded);
    shared->SetWarpActive(false);
    // Repeating the same value changes nothing and must add no second stop.
    shared->SetWarpActive(false);
    shared->SetWarpActive(true);
    EXPECT_EQ(StateCalls(),
              (std::vector<std::string>{"- TriggerAnimation idle", "- StopAnimation idle",
                                        "- TriggerAnimation idle"}));
}

TEST_F(ClientWarpgateTest, ATeleporterBindsToTheNearerEndOnceTheZipLinesAreLoaded) {
    ZipLineManager zipLines;
    // Declared after the manager, so it is destroyed first and never outlives the object it points
    // to.
    ScopedService<ZipLineManager> installed(&zipLines);
    const auto line = [](const Vector3d& from, const Vector3d& to) {
        auto path = std::make_unique<ObjectPath>();
        path->AddPoint(from);
        path->AddPoint(to);
        return path;
    };
    zipLines.AddPath(line(Vector3d(0, 0, 0), Vector3d(10, 0, 0)));
    // This line runs backwards along x, from 100 to 60, so its start has the larger coordinate and
    // a mix-up of the two ends would show.
    zipLines.AddPath(line(Vector3d(100, 0, 0), Vector3d(60, 0, 0)));
    struct Case {
        Vector3d at;
        int32_t index;
        bool atStart;
        const char* what;
    } cases[] = {
        {Vector3d(1, 0, 0), 0, true, "the start strictly nearer"},
        {Vector3d(5, 0, 0), 0, false, "as near a start as an end: the end"},
        {Vector3d(70, 0, 0), 1, false, "the second line's end"},
        {Vector3d(99, 0, 0), 1, true, "the second line's start"},
    };
    std::vector<ClientGenericTeleportation*> teleporters;
    uint16_t guid = 50;
    for (const Case& c : cases) {
        auto* teleporter =
            dynamic_cast<ClientGenericTeleportation*>(Client(Make("zip_teleporter", guid++, c.at)));
        ASSERT_NE(teleporter, nullptr);
        // An index of -1 stands for a teleporter not bound to any line.
        EXPECT_EQ(teleporter->GetZipLineIndex(), -1) << "not before the lines are loaded";
        teleporters.push_back(teleporter);
    }
    // One broadcast binds all four, which is why they are collected first and checked in a second
    // loop.
    manager->BroadcastCode(Game_BatchRun);
    for (size_t i = 0; i < teleporters.size(); ++i) {
        EXPECT_EQ(teleporters[i]->GetZipLineIndex(), cases[i].index) << cases[i].what;
        EXPECT_EQ(teleporters[i]->IsBoundAtStart(), cases[i].atStart) << cases[i].what;
    }
    // The binding is kept on both sides: the manager's first start entry also refers to the
    // teleporter's object.
    EXPECT_EQ(zipLines.GetStartIndex()[0].object, teleporters[0]->GetGameObject());
    EXPECT_FALSE(teleporters[0]->WantsPhysics());
}

}  // namespace
