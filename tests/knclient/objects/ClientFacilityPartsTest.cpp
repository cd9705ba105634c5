// The facility parts: a monolith's barrier and which children it shows,
// and the plain parts the registry builds.
#include <string>
#include <vector>

#include "MapObjectTestSupport.h"
#include "game_engine/animation/MeshSequence.h"
#include "knclient/objects/avatar/ClientAvatar.h"
#include "knclient/objects/buildings/ClientBarrier.h"
#include "knclient/objects/buildings/ClientFacilityParts.h"
#include "knobjects/shared/registry/GameObjectManager.h"

using mapobjtest::MapObjectFixture;

namespace {

// Drives monoliths, monolith units, generator bases and spawn tubes through their registry
// records: a test makes an object by record name, takes its client object and casts it to the
// class it expects. The records "monolith" and "carrying_monolith" differ only in the mesh
// sequence, so the barrier test runs without a mesh and the bone test with one.
class ClientFacilityPartsTest : public MapObjectFixture {
protected:
    ClientFacilityPartsTest()
        : MapObjectFixture(
              {
                  {"barrier", {{"type", "barrier"}}},
                  {"monolith", {{"type", "monolith"}}},
                  {"carrying_monolith", {{"type", "monolith"}, {"meshsequence", "monolith_mesh"}}},
                  {"unit", {{"type", "monolith_unit"}, {"meshsequence", "tank_mesh"}}},
                  {"gen_base", {{"type", "GS_genbase"}}},
                  {"spawn_tube", {{"type", "respawn_tube"}}},
                  gametest::AvatarRecord(),
              },
              {MonolithModel()}) {}

    // The rigid skeleton with the bone that carries the monolith unit.
    static MeshFile MonolithModel() {
        MeshFile model = Rigid("monolith_mesh");
        // The name must stay the one that the unit test looks up on the carrier, or there is no
        // bone to compare with.
        model.skeletons[0].bones.push_back(Bone("attach_llu", 0, 4));
        return model;
    }

    // Gives null when the registry built some other class, so callers assert the result before
    // using it.
    ClientMonolith* MakeMonolith(uint16_t guid, const Vector3d& position) {
        return dynamic_cast<ClientMonolith*>(Client(Make("monolith", guid, position)));
    }
};

TEST_F(ClientFacilityPartsTest, AMonolithAwayFromTheOriginMakesOneBarrierOnActivation) {
    ClientMonolith* origin = MakeMonolith(60, Vector3d(0, 0, 0));
    ClientMonolith* placed = MakeMonolith(61, Vector3d(300, 40, 12));
    ASSERT_NE(origin, nullptr);
    ASSERT_NE(placed, nullptr);
    EXPECT_EQ(placed->GetBarrier(), nullptr) << "not before activation";
    // Each monolith is switched on, off and on again, so that a barrier made per activation would
    // show up as a second child below.
    for (ClientMonolith* monolith : {origin, placed}) {
        monolith->GetGameObject()->SetActive(true);
        monolith->GetGameObject()->SetActive(false);
        monolith->GetGameObject()->SetActive(true);
    }
    EXPECT_EQ(origin->GetBarrier(), nullptr) << "a monolith at the origin gets none";
    ClientBarrier* barrier = placed->GetBarrier();
    ASSERT_NE(barrier, nullptr);
    EXPECT_STREQ(barrier->GetPhysicsModelName().c_str(), "monolith_barrier");
    EXPECT_FLOAT_EQ(barrier->GetGameObject()->GetPosition().x, 300.0f);
    // Still one after two activations: the second one reused the barrier or left it alone.
    EXPECT_EQ(placed->GetVisibleChildCount(), 1u);
    EXPECT_FALSE(placed->ShowsChildInSlot(barrier->GetGameObject(), 0)) << "no monolith unit";

    // The barrier goes with the monolith.
    const uint16_t barrierGuid = barrier->GetGameObject()->GetGuid();
    // The barrier pointer may dangle once the frames below have run, so only the guid read before
    // this call is used afterwards.
    manager->DestroyGameObject(placed->GetGameObject(), true);
    NextFrame();
    NextFrame();
    // Both outcomes count as gone: the manager no longer knows the guid, or it still lists an
    // object already marked destroyed.
    GameObject* left = manager->GetObject(barrierGuid);
    EXPECT_TRUE(left == nullptr || left->IsDestroyed());
}

// A cast that succeeds shows that the record's type string led the registry to that client class.
TEST_F(ClientFacilityPartsTest, TheRegistryBuildsThePlainParts) {
    EXPECT_NE(dynamic_cast<ClientGeneratorBase*>(Client(Make("gen_base", 62))), nullptr);
    auto* tube = dynamic_cast<ClientSpawnTube*>(Client(Make("spawn_tube", 63)));
    ASSERT_NE(tube, nullptr);
    // Without a map mesh state there is no key to switch.
    tube->GetGameObject()->SetHealth(0.0f);
    EXPECT_FALSE(tube->ShowsDestroyed());
}

TEST_F(ClientFacilityPartsTest, TheMonolithUnitHangsAtTheMonolithsBone) {
    BindMeshState(64, "monolith_mesh");
    ClientMonolith* monolith =
        dynamic_cast<ClientMonolith*>(Client(Make("carrying_monolith", 64, Vector3d(300, 40, 12))));
    ASSERT_NE(monolith, nullptr);
    // The lambda below reads sequence 0 without checking, so the monolith must have at least one.
    ASSERT_GT(monolith->GetMeshSequenceCount(), 0u);
    GameObject* unit = Make("unit", 65);
    GameObject* other = Make("unit", 66);
    ASSERT_NE(unit, nullptr);
    ASSERT_NE(other, nullptr);
    const auto sequenceOf = [](const ClientGameObject& client) {
        return static_cast<engine3d::MeshSequence*>(client.GetMeshSequence(0).record->object);
    };
    engine3d::MeshSequence* carrier = sequenceOf(*monolith);

    monolith->GetGameObject()->AddChild(unit, 0);
    EXPECT_TRUE(monolith->ShowsChildInSlot(unit, 0));
    // Asserted first because a bone index only has meaning within the skeleton of this parent.
    ASSERT_EQ(sequenceOf(*Client(unit))->GetParent(), carrier);
    // The expected index is looked up by name on the carrier, so the test does not depend on how
    // many bones come before it.
    EXPECT_EQ(sequenceOf(*Client(unit))->GetParentBone(),
              carrier->GetBoneIndex(InternName("attach_llu")));
    // In another slot a unit is neither shown nor hung at the bone.
    monolith->GetGameObject()->AddChild(other, 1);
    EXPECT_FALSE(monolith->ShowsChildInSlot(other, 1));
    EXPECT_NE(sequenceOf(*Client(other))->GetParent(), carrier);
}

// The soldiers never move and are not told anything; only the tube's empire changes, from 0 to 1
// to 2. Any change in their state therefore comes from the tube's own empire change.
TEST_F(ClientFacilityPartsTest, ATubeChangingHandsHasTheSoldiersInItCheckAgain) {
    GameObject* tube = Make("spawn_tube", 60, Vector3d(0, 0, 0));
    ASSERT_NE(tube, nullptr);
    tube->SetEmpire(0);
    // One soldier inside the tube, one 5 units off, both of empire 1.
    auto* inside = dynamic_cast<ClientAvatar*>(Client(Make("avatar", 61, Vector3d(1, 0, 0))));
    auto* beside = dynamic_cast<ClientAvatar*>(Client(Make("avatar", 62, Vector3d(5, 0, 0))));
    ASSERT_NE(inside, nullptr);
    ASSERT_NE(beside, nullptr);
    inside->GetGameObject()->SetEmpire(1);
    beside->GetGameObject()->SetEmpire(1);
    // The starting point: he stands 1 unit from the tube, but it belongs to empire 0 and he to
    // empire 1.
    EXPECT_FALSE(inside->Motion().IsInSpawnTube());

    tube->SetEmpire(1);
    EXPECT_TRUE(inside->Motion().IsInSpawnTube()) << "his empire's tube: he drops his physics";
    EXPECT_FALSE(beside->Motion().IsInSpawnTube()) << "beyond 3 units nobody asks him";
    // Asking directly separates the two reasons for a false flag: at 5 units he would be refused
    // even if the tube had asked him.
    EXPECT_FALSE(beside->CheckSpawnTube()) << "and asked, he is outside the tube";

    // He still stands in the tube, so losing the matching empire is enough to clear the state.
    tube->SetEmpire(2);
    EXPECT_FALSE(inside->Motion().IsInSpawnTube()) << "another empire's tube";
}

}  // namespace
