#include "knclient/game/EngineFirstPersonModels.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "game_engine/AnimationPackageFactory.h"
#include "game_engine/CustomMaterial.h"
#include "game_engine/FacadeFixture.h"
#include "game_engine/animation/AnimationFactory.h"
#include "game_engine/animation/AnimationTestSupport.h"
#include "game_engine/animation/MeshSequence.h"
#include "knobjects/shared/weapons/Weapon.h"

namespace {

using engine3d::E3DHandle;
using engine3d::MeshSequence;

// The whole engine on a recording device with arms and a rifle written by
// our mesh writer and their animations by our animation writer.
class EngineFirstPersonModelsTest : public engine3d::test::FacadeFixture {
protected:
    EngineFirstPersonModelsTest() {
        MeshFile arms = Rigid("fp_bare_hands");
        arms.skeletons[0].bones.push_back(Bone("Bip01_R_Hand", 1, 1));
        WriteModel(arms);
        WriteModel(Rigid("fp_rifle"));
    }
    void SetUp() override {
        FacadeFixture::SetUp();
        links.files = &files;
        links.contentRoot = folder.Path();
        links.writableFolder = folder.Path();
        std::vector<animwriter::PackAnimation> clips;
        for (const auto& [name, seconds] : std::vector<std::pair<std::string, float>>{
                 {"idle", 2.0f}, {"reload", 1.5f}, {"fire1", 0.25f}, {"equip", 0.5f}}) {
            clips.push_back(Clip(name, seconds));
        }
        animwriter::WriteAnimationPack(folder.Join("anims.ubr"), clips);
        animations = std::make_unique<engine3d::AnimationFactory>(links);
        animations->OpenPack(InternName("anims"), 0);
        for (const auto& [package, entries] :
             std::vector<std::pair<const char*, std::vector<const char*>>>{
                 {"fp_bare_hands", {"idle", "reload"}},
                 {"fp_generic_weapon", {"equip"}},
                 {"fp_rifle", {"fire1"}}}) {
            Package(package, entries);
        }
        // Past the animation rate limit's start-up window.
        engine->GetRenderCore().SetFrameTime(1.0f);
        models = std::make_unique<EngineFirstPersonModels>(
            *engine, [](const Weapon&) { return StringRef("fp_rifle"); });
    }
    void TearDown() override {
        models.reset();
        // The engine's instances hold clips of the animation cache.
        engine.reset();
    }

    // A clip of the spine bone stretched to the seconds.
    static animwriter::PackAnimation Clip(const std::string& name, float seconds) {
        animwriter::PackAnimation a = engine3d::test::OneBone(name, 0, "Bip01_Spine");
        a.duration = seconds;
        for (float& time : a.tracks[0].positionKeys->times) {
            time *= seconds;
        }
        return a;
    }
    // A package whose entries play their same-named clips once.
    void Package(const char* name, const std::vector<const char*>& entries) {
        engine3d::AnimationPackageFactory& packages = *engine->GetAnimationPackageFactory();
        const char* begin[] = {"ap_begin", name};
        packages.HandleToken(0, 2, begin);
        for (const char* entry : entries) {
            const char* add[] = {"ap_add", entry, entry, "false", "0", "play_once"};
            packages.HandleToken(1, 6, add);
        }
        const char* end[] = {"ap_end"};
        packages.HandleToken(3, 1, end);
    }
    MeshSequence* Sequence(FirstPersonModels::Model model) {
        const E3DHandle h = models->GetSequence(model);
        return h.IsNull() ? nullptr : static_cast<MeshSequence*>(h.record->object);
    }

    TempFolder folder;
    engine3d::test::FolderFiles files{folder};
    engine3d::AnimationFactoryLinks links;
    std::unique_ptr<engine3d::AnimationFactory> animations;
    std::unique_ptr<EngineFirstPersonModels> models;
};

TEST_F(EngineFirstPersonModelsTest, BareArmsAreOneFullResolutionInstanceWithTheirAnimations) {
    EXPECT_FALSE(models->HasModel(FirstPersonModels::kArms));
    EXPECT_FALSE(models->BuildModels(nullptr, false));
    MeshSequence* arms = Sequence(FirstPersonModels::kArms);
    ASSERT_NE(arms, nullptr);
    EXPECT_EQ(arms->GetName(), InternName("fp_bare_hands"));
    EXPECT_TRUE(arms->HasFlag(MeshSequence::kFullResolution));
    EXPECT_EQ(arms->GetAnimationSystemCount(), 2u);
    EXPECT_FALSE(models->HasModel(FirstPersonModels::kWeapon));

    // Both packages answer; the weapon's does not exist.
    EXPECT_TRUE(models->HasAnimation(FirstPersonModels::kArms, "idle"));
    EXPECT_TRUE(models->HasAnimation(FirstPersonModels::kArms, "equip"));
    EXPECT_FALSE(models->HasAnimation(FirstPersonModels::kArms, "fire1"));
    EXPECT_FALSE(models->HasAnimation(FirstPersonModels::kWeapon, "fire1"));
    EXPECT_FLOAT_EQ(models->GetAnimationLength(FirstPersonModels::kArms, "reload"), 1.5f);
    EXPECT_EQ(models->GetAnimationLength(FirstPersonModels::kArms, "reload3"), 0.0f);
    EXPECT_TRUE(models->PlayAnimation(FirstPersonModels::kArms, "reload", 1.0f, false));
    EXPECT_FALSE(models->PlayAnimation(FirstPersonModels::kArms, "reload3", 1.0f, false));
    EXPECT_FALSE(models->PlayAnimation(FirstPersonModels::kWeapon, "fire1", 1.0f, false));

    // A weaponless view calls weapon operations freely: nothing happens.
    models->SetAlpha(FirstPersonModels::kWeapon, 10);
    models->Draw(FirstPersonModels::kWeapon, 0.1f, Vector3d());

    bool hidden = false;
    EXPECT_FALSE(arms->WasDrawnRecently(hidden));
    models->Draw(FirstPersonModels::kArms, 0.1f, Vector3d());
    EXPECT_TRUE(arms->WasDrawnRecently(hidden));
}

TEST_F(EngineFirstPersonModelsTest, AWeaponHangsOnTheRightHandAndRebuildsReleaseTheOldModels) {
    Weapon weapon(nullptr, 7);
    EXPECT_FALSE(models->BuildModels(&weapon, false));
    MeshSequence* arms = Sequence(FirstPersonModels::kArms);
    MeshSequence* rifle = Sequence(FirstPersonModels::kWeapon);
    ASSERT_NE(arms, nullptr);
    ASSERT_NE(rifle, nullptr);
    EXPECT_EQ(rifle->GetName(), InternName("fp_rifle"));
    EXPECT_EQ(rifle->GetParent(), arms);
    EXPECT_TRUE(models->PlayAnimation(FirstPersonModels::kWeapon, "fire1", 2.0f, false));
    EXPECT_FLOAT_EQ(models->GetAnimationLength(FirstPersonModels::kWeapon, "fire1"), 0.25f);

    // Drawing the arms draws the weapon hanging on them.
    bool hidden = false;
    models->Draw(FirstPersonModels::kArms, 0.1f, Vector3d());
    models->Draw(FirstPersonModels::kWeapon, 0.1f, Vector3d());
    EXPECT_TRUE(rifle->WasDrawnRecently(hidden));

    const E3DHandle oldArms = models->GetSequence(FirstPersonModels::kArms);
    const E3DHandle oldRifle = models->GetSequence(FirstPersonModels::kWeapon);
    EXPECT_FALSE(models->BuildModels(nullptr, false));
    EXPECT_FALSE(models->HasModel(FirstPersonModels::kWeapon));
    // The old instances go at the frame's end; then the engine refuses them.
    (void)engine->EndScene();
    EXPECT_FALSE(engine->ReleaseMeshSequence(oldRifle));
    EXPECT_FALSE(engine->ReleaseMeshSequence(oldArms));
}

TEST_F(EngineFirstPersonModelsTest, HeavyArmorMakesTheWeaponTheArms) {
    Weapon weapon(nullptr, 7);
    EXPECT_TRUE(models->BuildModels(&weapon, true));
    MeshSequence* arms = Sequence(FirstPersonModels::kArms);
    ASSERT_NE(arms, nullptr);
    EXPECT_EQ(arms->GetName(), InternName("fp_rifle"));
    EXPECT_FALSE(models->HasModel(FirstPersonModels::kWeapon));

    // A weapon without a first-person model gives plain bare arms.
    EngineFirstPersonModels unnamed(*engine);
    EXPECT_FALSE(unnamed.BuildModels(&weapon, true));
    EXPECT_FALSE(unnamed.HasModel(FirstPersonModels::kArms));
    EXPECT_FALSE(unnamed.BuildModels(&weapon, false));
    EXPECT_TRUE(unnamed.HasModel(FirstPersonModels::kArms));
    EXPECT_FALSE(unnamed.HasModel(FirstPersonModels::kWeapon));
}

TEST_F(EngineFirstPersonModelsTest, TintAndPassesReachBothInstances) {
    Weapon weapon(nullptr, 7);
    (void)models->BuildModels(&weapon, false);
    MeshSequence* arms = Sequence(FirstPersonModels::kArms);
    MeshSequence* rifle = Sequence(FirstPersonModels::kWeapon);
    ASSERT_NE(rifle, nullptr);
    const auto secondPassBlocked = [](MeshSequence* s) {
        const engine3d::CustomMaterial* record = s->GetCustomMaterial(false);
        return record != nullptr &&
               (record->uvFlags & engine3d::CustomMaterial::kNoSecondPass) != 0;
    };
    // The training zone's state lets the tint pass draw; state 0 blocks it.
    for (FirstPersonModels::Model model : {FirstPersonModels::kArms, FirstPersonModels::kWeapon}) {
        models->SetFirstPassState(model, 1);
        EXPECT_FALSE(secondPassBlocked(Sequence(model))) << model;
        models->SetFirstPassState(model, 0);
        EXPECT_TRUE(secondPassBlocked(Sequence(model))) << model;
    }
    models->SetAlpha(FirstPersonModels::kArms, 25);
    EXPECT_EQ(arms->GetAlpha(), 25);
    models->SetAlpha(FirstPersonModels::kArms, 255);
    EXPECT_EQ(arms->GetAlpha(), 255);
}

}  // namespace
