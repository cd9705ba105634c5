// The sample buggy's looks as the sample content tool writes them: its
// paint follows its empire (the general paint for the neutral empire, an
// unknown one and a wreck's health), black-ops paint when privileged, the
// owner's decal, and its wreck when destroyed: the wreck's own mesh and
// package, no wheels, no physics body (and no use hint).  Without the
// full-detail vehicle option it wears the plainer "_low" paint.  A turret kept in its building only
// darkens and smokes, and sheds the smoke as it repairs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ClientVehicleTestSupport.h"
#include "game_engine/Validate.h"
#include "game_engine/animation/MeshSequence.h"
#include "game_engine/effectpackages/EffectPackageFactory.h"
#include "game_engine/effects/Effect.h"
#include "game_engine/materials/CustomMaterial.h"
#include "game_engine/materials/Material.h"
#include "knclient/engine/ClientSettings.h"
#include "knclient/engine/DeferredCommandQueue.h"
#include "knclient/game/objects/ClientObjectLink.h"
#include "knclient/game/objects/VehiclePort.h"
#include "knclient/objects/avatar/ClientAvatar.h"
#include "knclient/objects/vehicles/effects/VehicleEffectSet.h"
#include "samplecontent/SampleContent.h"

namespace {

std::vector<gametest::ObjectRecord> SampleBuggyLooksRecords() {
    std::vector<gametest::ObjectRecord> records = vehicletest::VehicleRecords();
    gametest::ObjectRecord::second_type keys;
    for (const auto& [key, value] : samplecontent::BuggyRecordKeys()) {
        keys.push_back({key, value});
    }
    records.push_back({samplecontent::kVehicleType, keys});
    // A ball with an effect of its own for the vehicle that carries it.
    records.push_back({"looks_ball",
                       {{"type", "ball"},
                        {"carrier_effect", "soldier_glow_fx"},
                        {"vehicle_carrier_effect", "carrier_glow_fx"}}});
    // A box whose paint has only its full form.
    records.push_back({"bare_box", {{"type", "vehicle"}, {"meshsequence", "crate_mesh"}}});
    // A turret kept in its building when destroyed.
    records.push_back({"manned_turret", {{"type", "vehicle"}, {"meshsequence", "tank_mesh"}}});
    return records;
}

class ClientVehicleLooksTest : public vehicletest::ClientVehicleFixture {
protected:
    ClientVehicleLooksTest()
        : ClientVehicleFixture(SampleBuggyLooksRecords(), {samplecontent::BuggyMeshFile(),
                                                           samplecontent::BuggyWreckMeshFile()}) {
        std::string lines;
        for (const auto& [name, text] : samplecontent::VehicleEffectScripts()) {
            lines += text;
        }
        lines += samplecontent::BuggyEffectPackageText();
        lines += samplecontent::BuggyWreckEffectPackageText();
        lines += "ef_begin carrier_glow_fx\nef_end\n";
        lines +=
            "efp_begin crate_mesh\nefp_swap_begin au\nefp_swap_material plain "
            "sample_buggy_au\nefp_swap_end\nefp_end\n";
        EXPECT_TRUE(Engine().ExecuteCommands(lines.c_str()));
        // The paint comes from the packages' swap lists, as in the program.
        factory->SetSwapPackageSource(&Engine().GetEffectPackageFactory()->GetSwapSource());
        // Full-detail vehicles, as the settings file has them unless the
        // player turns them off.
        SetFullDetailVehicles(true);
    }
    ~ClientVehicleLooksTest() override {
        factory->SetSwapPackageSource(&swaps);
        ClientSettings::Get().optionFlags = savedOptions;
    }
    void SetFullDetailVehicles(bool on) {
        uint32_t& options = ClientSettings::Get().optionFlags;
        options = on ? (options | ClientSettings::kOptionDdsVehicles)
                     : (options & ~ClientSettings::kOptionDdsVehicles);
    }

    static engine3d::MeshSequence* Sequence(engine3d::E3DHandle handle) {
        return engine3d::Validate::Get<engine3d::MeshSequence>(handle, "ClientVehicleLooksTest");
    }
    // The materials the mesh's swaps put in place of `from`.
    static std::vector<std::string> SwapsOf(engine3d::E3DHandle handle, const char* from) {
        std::vector<std::string> names;
        engine3d::MeshSequence* sequence = Sequence(handle);
        engine3d::CustomMaterial* record =
            sequence != nullptr ? sequence->GetCustomMaterial(false) : nullptr;
        if (record == nullptr) {
            return names;
        }
        for (const engine3d::MaterialSwap& swap : record->Swaps()) {
            if (swap.from != nullptr && swap.to != nullptr &&
                std::string(swap.from->name.c_str()) == from) {
                names.emplace_back(swap.to->name.c_str());
            }
        }
        return names;
    }
    static std::string Paint(const ClientVehicle& buggy) {
        const std::vector<std::string> swaps =
            SwapsOf(buggy.GetMeshSequence(0), samplecontent::kVehicleType);
        return swaps.empty() ? std::string() : swaps.back();
    }
    const uint32_t savedOptions = ClientSettings::Get().optionFlags;

    static size_t HiddenCount(engine3d::E3DHandle handle) {
        engine3d::MeshSequence* sequence = Sequence(handle);
        engine3d::CustomMaterial* record =
            sequence != nullptr ? sequence->GetCustomMaterial(false) : nullptr;
        return record != nullptr ? record->Listed().size() : 0;
    }
};

TEST_F(ClientVehicleLooksTest, ThePaintFollowsTheEmpireHealthAndPrivilege) {
    struct Case {
        int32_t empire;
        float health;
        bool privileged;
        const char* paint;
    };
    const Case cases[] = {
        {0, 1000.0f, false, "sample_buggy_au"},
        {1, 1000.0f, false, "sample_buggy_ol"},
        {2, 1000.0f, false, "sample_buggy_zu"},
        {3, 1000.0f, false, "sample_buggy_gen"},
        // An empire no code names wears the general paint, not a crash.
        {7, 1000.0f, false, "sample_buggy_gen"},
        {0, 1000.0f, true, "sample_buggy_blackops"},
    };
    uint16_t guid = 80;
    for (const Case& c : cases) {
        ClientVehicle* buggy = MakeVehicle(samplecontent::kVehicleType, guid++);
        ASSERT_NE(buggy, nullptr);
        GameObject& shared = *buggy->GetGameObject();
        shared.SetEmpire(c.empire);
        shared.SetHealth(c.health);
        // Privilege reaches the vehicle as its notice (code 85).
        shared.SetPrivileged(c.privileged);
        buggy->RefreshTextureSet();
        EXPECT_EQ(Paint(*buggy), c.paint) << c.empire << (c.privileged ? " privileged" : "");
    }
}

TEST_F(ClientVehicleLooksTest, WithoutFullDetailVehiclesTheBuggyWearsItsPlainerPaint) {
    SetFullDetailVehicles(false);
    ClientVehicle* buggy = MakeVehicle(samplecontent::kVehicleType, 80);
    ASSERT_NE(buggy, nullptr);
    GameObject& shared = *buggy->GetGameObject();
    shared.SetHealth(1000.0f);
    shared.SetEmpire(2);
    buggy->RefreshTextureSet();
    EXPECT_EQ(Paint(*buggy), "sample_buggy_zu_low");
    shared.SetPrivileged(true);
    EXPECT_EQ(Paint(*buggy), "sample_buggy_blackops_low");
    // A type whose packages lack the low forms keeps its full paint.
    ClientVehicle* bare = MakeVehicle("bare_box", 81);
    ASSERT_NE(bare, nullptr);
    bare->GetGameObject()->SetHealth(1000.0f);
    bare->GetGameObject()->SetEmpire(0);
    bare->RefreshTextureSet();
    EXPECT_EQ(SwapsOf(bare->GetMeshSequence(0), "plain"),
              std::vector<std::string>{"sample_buggy_au"});
    // With full detail the plain packages are worn.
    SetFullDetailVehicles(true);
    shared.SetPrivileged(false);
    buggy->RefreshTextureSet();
    EXPECT_EQ(Paint(*buggy), "sample_buggy_gen");
}

TEST_F(ClientVehicleLooksTest, ThePrivilegedFlagRepaintsAndItsEndLeavesTheNeutralPaint) {
    ClientVehicle* buggy = MakeVehicle(samplecontent::kVehicleType, 80);
    ASSERT_NE(buggy, nullptr);
    GameObject& shared = *buggy->GetGameObject();
    shared.SetHealth(1000.0f);
    shared.SetEmpire(1);
    buggy->RefreshTextureSet();
    EXPECT_EQ(Paint(*buggy), "sample_buggy_ol");
    // The notice (code 85) repaints; a privileged object is neutral, and
    // stays so when the flag goes.
    shared.SetPrivileged(true);
    EXPECT_EQ(Paint(*buggy), "sample_buggy_blackops");
    shared.SetPrivileged(false);
    EXPECT_EQ(Paint(*buggy), "sample_buggy_gen");
}

TEST_F(ClientVehicleLooksTest, TheOwnersDecalShowsAndANewOwnerWithoutOneHidesIt) {
    ClientVehicle* buggy = MakeVehicle(samplecontent::kVehicleType, 80);
    Avatar* owner = MakeSoldier(81);
    Avatar* other = MakeSoldier(82);
    ASSERT_NE(buggy, nullptr);
    auto* client = dynamic_cast<ClientAvatar*>(ClientGameObject::Of(owner));
    ASSERT_NE(client, nullptr);
    client->Looks().SetDecalMaterial(InternName("outfit_decal_7"));
    // The owner's change reaches the vehicle (code 74).
    buggy->GetGameObject()->SetOwner(owner);
    EXPECT_EQ(SwapsOf(buggy->GetMeshSequence(0), "decal"),
              std::vector<std::string>{"outfit_decal_7"});
    EXPECT_EQ(HiddenCount(buggy->GetMeshSequence(0)), 0u);
    buggy->GetGameObject()->SetOwner(other);
    EXPECT_EQ(HiddenCount(buggy->GetMeshSequence(0)), 1u);
}

TEST_F(ClientVehicleLooksTest, ADestroyedBuggyBecomesItsWreck) {
    ClientVehicle* buggy = MakeVehicle(samplecontent::kVehicleType, 80);
    ASSERT_NE(buggy, nullptr);
    ASSERT_FALSE(buggy->GetWheels().empty());
    ASSERT_NE(buggy->GetDamageEffects(), nullptr);
    buggy->GetGameObject()->SetHealth(0.0f);
    ASSERT_EQ(buggy->GetMeshSequenceCount(), 1u);
    engine3d::MeshSequence* wreck = Sequence(buggy->GetMeshSequence(0));
    ASSERT_NE(wreck, nullptr);
    EXPECT_STREQ(wreck->GetName().c_str(), samplecontent::kBuggyWreckType);
    EXPECT_TRUE(buggy->GetStateBits().Test(ClientVehicle::kWreckVisuals));
    EXPECT_TRUE(buggy->GetWheels().empty());
    EXPECT_EQ(buggy->GetDamageEffects(), nullptr);
    EXPECT_EQ(buggy->GetPhysicsBodyIndex(), -1);
    // The wreck's own package: its burst, and none of the live buggy's lights.
    const VehicleEffectSet* effects = buggy->GetVehicleEffects();
    ASSERT_NE(effects, nullptr);
    EXPECT_FALSE(effects->IsEffectAvailable(VehicleEffectSet::kHeadlight));
    EXPECT_STREQ(buggy->GetPhysicsModelName().c_str(), samplecontent::kBuggyWreckPhysicsModel);
}

TEST_F(ClientVehicleLooksTest, AWreckOffersNoUseHintAndAHackedVehicleTakesAnyEmpire) {
    ClientObjectLink link;
    ClientVehicle* buggy = MakeVehicle(samplecontent::kVehicleType, 80);
    Avatar* hacker = MakeSoldier(81);
    ASSERT_NE(buggy, nullptr);
    GameObject& shared = *buggy->GetGameObject();
    shared.SetEmpire(1);
    EXPECT_FALSE(link.VehicleOf(shared).HidesUseHint());
    EXPECT_FALSE(link.VehicleOf(shared).VehicleAcceptsEmpire(0));
    shared.SetHacked(0, hacker, -1.0f, 0, 0);
    EXPECT_TRUE(link.VehicleOf(shared).VehicleAcceptsEmpire(0));
    EXPECT_TRUE(link.VehicleOf(shared).VehicleAcceptsEmpire(2));
    shared.SetHealth(0.0f);
    EXPECT_TRUE(link.VehicleOf(shared).HidesUseHint());
    // Objects that are no vehicles keep the seam's answers.
    EXPECT_FALSE(link.VehicleOf(*hacker).HidesUseHint());
    EXPECT_FALSE(link.VehicleOf(*hacker).VehicleAcceptsEmpire(0));
}

TEST_F(ClientVehicleLooksTest, ATurretKeptInItsBuildingSmokesAndShedsTheSmokeAsItRepairs) {
    ClientVehicle* turret = MakeVehicle("manned_turret", 80);
    GameObject* building = Make("buggy", 81);
    ASSERT_NE(turret, nullptr);
    ASSERT_NE(building, nullptr);
    const engine3d::E3DHandle mesh = turret->GetMeshSequence(0);
    turret->GetGameObject()->SetLinkedObject(building);
    turret->UpdateDestroyedState();
    EXPECT_TRUE(turret->GetStateBits().Test(ClientVehicle::kWreckInPlace));
    EXPECT_TRUE(turret->GetStateBits().Test(ClientVehicle::kWreckVisuals));
    // It keeps its meshes.
    EXPECT_EQ(turret->GetMeshSequence(0).record, mesh.record);
    // Kept in place it is not repainted until repaired.
    turret->UpdateRepairStages(0.3f);
    EXPECT_TRUE(turret->GetStateBits().Test(ClientVehicle::kWreckInPlace));
    turret->UpdateRepairStages(0.5f);
    EXPECT_FALSE(turret->GetStateBits().Test(ClientVehicle::kWreckInPlace));
}

// The smoke of a turret kept in its building clears in three stages as it
// is repaired: the heaviest at 15 %, the next at 30 %, the last at half
// health, each fading out over a second.
TEST_F(ClientVehicleLooksTest, ARepairedTurretsSmokeFadesStageByStage) {
    ASSERT_TRUE(Engine().ExecuteCommands(
        "ef_begin turret_smoke_fx\nef_end\nefp_begin tank_mesh\nefp_effect smoke1 "
        "turret_smoke_fx\nefp_effect smoke2 turret_smoke_fx\nefp_effect smoke3 "
        "turret_smoke_fx\nefp_end\n"));
    ClientVehicle* turret = MakeVehicle("manned_turret", 80);
    ASSERT_NE(turret, nullptr);
    ASSERT_FALSE(turret->GetEffectPackage(0).IsNull());
    const auto fades = [&] {
        std::vector<std::string> keys;
        for (size_t i = 0; i < queue.GetCommandCount(); ++i) {
            const EffectPackageCommand& c = queue.GetCommand(i);
            if (c.kind == EffectPackageCommand::kFadeOutKey) {
                EXPECT_FLOAT_EQ(c.time, 1.0f) << c.key.c_str();
                keys.emplace_back(c.key.c_str());
            }
        }
        queue.Reset();
        return keys;
    };
    using Keys = std::vector<std::string>;
    const struct {
        float fraction;
        Keys faded;
    } rows[] = {
        {0.149f, {}},
        {0.15f, {"smoke3"}},
        {0.299f, {"smoke3"}},
        {0.3f, {"smoke3", "smoke2"}},
        {0.499f, {"smoke3", "smoke2"}},
        {0.5f, {"smoke3", "smoke2", "smoke1"}},
    };
    queue.Reset();
    for (const auto& row : rows) {
        turret->UpdateRepairStages(row.fraction);
        EXPECT_EQ(fades(), row.faded) << row.fraction;
    }
    // Other vehicles have no such stages.
    ClientVehicle* box = MakeVehicle("bare_box", 82);
    ASSERT_NE(box, nullptr);
    queue.Reset();
    box->UpdateRepairStages(0.5f);
    EXPECT_TRUE(fades().empty());
}

TEST_F(ClientVehicleLooksTest, ACarriedBallShowsItsVehicleEffectUntilItIsGone) {
    ClientVehicle* buggy = MakeVehicle(samplecontent::kVehicleType, 80);
    GameObject* ball = Make("looks_ball", 81);
    ASSERT_NE(buggy, nullptr);
    ASSERT_NE(ball, nullptr);
    // The shared vehicle announces its carried object (code 26).
    buggy->GetVehicle()->SetCarriedObject(ball);
    EXPECT_STREQ(buggy->GetCarrierEffectName().c_str(), "carrier_glow_fx");
    EXPECT_FALSE(buggy->GetEffectsAndSounds().GetCarrierEffect().IsNull());
    buggy->GetVehicle()->SetCarriedObject(nullptr);
    EXPECT_TRUE(buggy->GetEffectsAndSounds().GetCarrierEffect().IsNull());
}

// The ball carrier's effect is hidden and shown with its vehicle.
TEST_F(ClientVehicleLooksTest, ACarriedBallsEffectHidesAndShowsWithItsVehicle) {
    ClientVehicle* buggy = MakeVehicle(samplecontent::kVehicleType, 83);
    GameObject* ball = Make("looks_ball", 84);
    ASSERT_TRUE(buggy && ball);
    buggy->GetVehicle()->SetCarriedObject(ball);
    const engine3d::E3DHandle glow = buggy->GetEffectsAndSounds().GetCarrierEffect();
    ASSERT_FALSE(glow.IsNull());
    const auto hidden = [&] {
        return static_cast<const engine3d::Effect*>(glow.record->object)
            ->HasMode(engine3d::EffectMode::HiddenByRequest);
    };
    ASSERT_FALSE(hidden());
    buggy->RefreshVisibility(false);
    EXPECT_TRUE(hidden());
    buggy->RefreshVisibility(true);
    EXPECT_FALSE(hidden());
    buggy->GetVehicle()->SetCarriedObject(nullptr);
}

}  // namespace
