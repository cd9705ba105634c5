#include "knclient/game/EngineFirstPersonModels.h"

#include <gtest/gtest.h>

#include <array>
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
#include "game_engine/effectpackages/EffectControl.h"
#include "game_engine/effectpackages/EffectPackage.h"
#include "game_engine/effects/Effect.h"
#include "game_engine/effects/EffectFactory.h"
#include "game_engine/world/Engine3dWorld.h"
#include "knclient/game/KorvaneFirstPerson.h"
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

// The weapon's effect package and the view's own effects on the same engine:
// effect scripts and the rifle's package written in the engine's own lines.
class EngineFirstPersonEffectsTest : public EngineFirstPersonModelsTest {
protected:
    void SetUp() override {
        EngineFirstPersonModelsTest::SetUp();
        ASSERT_TRUE(
            engine->ExecuteCommands("ef_begin glow\nef_end\n"
                                    "ef_begin flash\nef_lifespan 1\nef_end\n"
                                    "efp_begin fp_rifle\n"
                                    "efp_effect active glow\n"
                                    "efp_effect active_ol glow\n"
                                    "efp_effect active_zu flash\n"
                                    "efp_effect fire1 flash\n"
                                    "efp_effect chargeup glow bip01_head\n"
                                    "efp_effect beam glow\n"
                                    "efp_end\n"));
    }
    // Builds the rifle of the empire.
    void BuildRifle(int32_t empire, bool heavyArmor = false) {
        weapon.SetEmpire(empire);
        (void)models->BuildModels(&weapon, heavyArmor);
        ASSERT_FALSE(models->GetEffectPackage().IsNull());
    }
    engine3d::EffectControl& Control(const char* key) {
        auto* package =
            static_cast<engine3d::EffectPackage*>(models->GetEffectPackage().record->object);
        return package->GetControl(
            size_t(engine->GetEffectIndex(package->GetHandle(), InternName(key))));
    }
    static engine3d::Effect& Of(E3DHandle h) {
        return *static_cast<engine3d::Effect*>(h.record->object);
    }
    static bool Has(E3DHandle h, uint32_t modeBits) { return (Of(h).modeFlags & modeBits) != 0; }

    Weapon weapon{nullptr, 7};
};

TEST_F(EngineFirstPersonEffectsTest, ThePackageRidesOnTheModelThatShowsTheWeapon) {
    struct Case {
        const char* name;
        int32_t empire;
        bool heavyArmor;
        const char* active;
    };
    const Case cases[] = {
        {"a neutral rifle", 3, false, "active"},
        {"an empire-coloured rifle", 1, false, "active_ol"},
        {"a rifle without its empire's colour", 0, false, "active"},
        {"heavy arms", 1, true, "active_ol"},
    };
    for (const Case& c : cases) {
        BuildRifle(c.empire, c.heavyArmor);
        const E3DHandle package = models->GetEffectPackage();
        const auto shows = c.heavyArmor ? FirstPersonModels::kArms : FirstPersonModels::kWeapon;
        EXPECT_EQ(engine->GetEffectPackageMeshSequence(package).record,
                  models->GetSequence(shows).record)
            << c.name;
        EXPECT_EQ(models->GetActiveEffectIndex(),
                  engine->GetEffectIndex(package, InternName(c.active)))
            << c.name;
        EXPECT_TRUE(models->HasEffect(FirstPersonModels::kActiveEffect)) << c.name;
    }
    // Bare arms carry no package; the rifle's went with its model.
    const E3DHandle old = models->GetEffectPackage();
    (void)models->BuildModels(nullptr, false);
    EXPECT_TRUE(models->GetEffectPackage().IsNull());
    EXPECT_FALSE(models->HasEffect(FirstPersonModels::kActiveEffect));
    EXPECT_FALSE(engine->ReleaseEffectPackage(old));
    // A view without a package ignores the package's calls.
    models->TriggerEffect(InternName("fire1"));
    models->FadeEffect(InternName("active"), true, 0.5f);
    models->ShowEffect(FirstPersonModels::kActiveEffect, true);
    models->CreateEffect(FirstPersonModels::kChargeEffect, InternName("chargeup"), 0, 0);
    EXPECT_FALSE(models->HasEffect(FirstPersonModels::kChargeEffect));
}

TEST_F(EngineFirstPersonEffectsTest, PackageEffectsAreTriggeredFadedShownAndHidden) {
    BuildRifle(1);
    engine3d::Effect* active = Control("active_ol").GetPersistent();
    ASSERT_NE(active, nullptr);
    EXPECT_TRUE(active->HasState(engine3d::EffectState::Hidden));

    // "active" names the empire's effect; the plain one stays as it was.
    models->FadeEffect(InternName("active"), true, 0.5f);
    EXPECT_TRUE(Control("active_ol").Has(engine3d::EffectControl::kShown));
    EXPECT_TRUE(active->HasState(engine3d::EffectState::FadingIn));
    EXPECT_FALSE(Control("active").Has(engine3d::EffectControl::kShown));
    models->ShowEffect(FirstPersonModels::kActiveEffect, false);
    EXPECT_NE(active->modeFlags & engine3d::EffectMode::HiddenByRequest, 0u);
    models->ShowEffect(FirstPersonModels::kActiveEffect, true);
    EXPECT_EQ(active->modeFlags & engine3d::EffectMode::HiddenByRequest, 0u);
    models->FadeEffect(InternName("active"), false, 0.5f);
    EXPECT_FALSE(Control("active_ol").Has(engine3d::EffectControl::kShown));
    EXPECT_TRUE(active->HasState(engine3d::EffectState::FadingOut));

    // Other names go to the package by key.
    models->TriggerEffect(InternName("fire1"));
    EXPECT_TRUE(Control("fire1").Has(engine3d::EffectControl::kShown));
    models->FadeEffect(InternName("chargeup"), true, 0.4f);
    EXPECT_TRUE(Control("chargeup").Has(engine3d::EffectControl::kShown));
    models->FadeEffect(InternName("chargeup"), false, 0.4f);
    EXPECT_FALSE(Control("chargeup").Has(engine3d::EffectControl::kShown));
}

TEST_F(EngineFirstPersonEffectsTest, AFiniteActiveEffectIsNotStartedByEachFramesShow) {
    BuildRifle(2);
    ASSERT_EQ(models->GetActiveEffectIndex(),
              engine->GetEffectIndex(models->GetEffectPackage(), InternName("active_zu")));
    const auto running = [&] {
        uint32_t count = 0;
        for (int tier = 0; tier < 3; ++tier) {
            count += engine->GetEffectFactory()->GetTierList(tier).GetUsedCount();
        }
        return count;
    };
    const uint32_t before = running();
    for (int frame = 0; frame < 3; ++frame) {
        models->ShowEffect(FirstPersonModels::kActiveEffect, true);
        models->ShowEffect(FirstPersonModels::kActiveEffect, false);
    }
    EXPECT_EQ(running(), before);
    // Triggered on purpose, it runs.
    models->TriggerEffect(InternName("active_zu"));
    EXPECT_EQ(running(), before + 1);
}

TEST_F(EngineFirstPersonEffectsTest, OwnEffectsAreMadePlacedShownAndReleased) {
    BuildRifle(0);
    MeshSequence* rifle = Sequence(FirstPersonModels::kWeapon);

    // The charge-up glow sits at its bone of the rifle.
    models->CreateEffect(FirstPersonModels::kChargeEffect, InternName("chargeup"), 0, 0);
    const E3DHandle charge = models->GetEffect(FirstPersonModels::kChargeEffect);
    ASSERT_FALSE(charge.IsNull());
    EXPECT_TRUE(models->HasEffect(FirstPersonModels::kChargeEffect));
    EXPECT_EQ(Of(charge).attachObject, static_cast<engine3d::EffectInterface*>(rifle));
    EXPECT_EQ(Of(charge).attachIndex, rifle->GetBoneIndex(InternName("Bip01_Head")));
    models->ShowEffect(FirstPersonModels::kChargeEffect, false);
    EXPECT_TRUE(Has(charge, engine3d::EffectMode::HiddenByRequest));
    models->ShowEffect(FirstPersonModels::kChargeEffect, true);
    EXPECT_FALSE(Has(charge, engine3d::EffectMode::HiddenByRequest));
    models->ReleaseEffect(FirstPersonModels::kChargeEffect, 0.4f);
    EXPECT_FALSE(models->HasEffect(FirstPersonModels::kChargeEffect));
    EXPECT_TRUE(Of(charge).HasState(engine3d::EffectState::FadingOut));
    EXPECT_TRUE(Has(charge, engine3d::EffectMode::TerminateAfterFade));

    // The beam traces for what it hits, never its owner; its end is the dot.
    const uint32_t collision = KorvaneFirstPerson::BeamCollisionFlags(0, false);
    models->CreateEffect(FirstPersonModels::kBeamEffect, InternName("beam"), 42, collision);
    const E3DHandle beam = models->GetEffect(FirstPersonModels::kBeamEffect);
    ASSERT_FALSE(beam.IsNull());
    EXPECT_TRUE(Has(beam, engine3d::EffectMode::RayCollide));
    EXPECT_EQ(Of(beam).rayCollisionValue, 42);
    EXPECT_EQ(Of(beam).rayCollisionFlags, 0x10000Fu | collision);
    models->PlaceEffect(FirstPersonModels::kBeamEffect, Vector3d(5, 6, 7), {0, 0, 0});
    EXPECT_TRUE(Has(beam, engine3d::EffectMode::HasEndPoint));
    EXPECT_FLOAT_EQ(Of(beam).requestedEnd.y, 6.0f);
    // A laze beam traces nothing; it replaces the beam there was.
    models->CreateEffect(FirstPersonModels::kBeamEffect, InternName("beam"), 0, 0);
    const E3DHandle laze = models->GetEffect(FirstPersonModels::kBeamEffect);
    ASSERT_FALSE(laze.IsNull());
    EXPECT_NE(laze.record, beam.record);
    EXPECT_TRUE(Of(beam).HasState(engine3d::EffectState::Terminate));
    EXPECT_FALSE(Has(laze, engine3d::EffectMode::RayCollide));

    // The avatar's head effect is no package's; each frame places it.
    models->CreateEffect(FirstPersonModels::kHeadEffect, InternName("glow"), 42, 0);
    const E3DHandle head = models->GetEffect(FirstPersonModels::kHeadEffect);
    ASSERT_FALSE(head.IsNull());
    EXPECT_EQ(Of(head).attachObject, nullptr);
    models->PlaceEffect(FirstPersonModels::kHeadEffect, Vector3d(1, 2, 3), {0, 0, 4096});
    EXPECT_FLOAT_EQ(Of(head).position.z, 3.0f);

    // A key the package lacks makes nothing.
    models->CreateEffect(FirstPersonModels::kChargeEffect, InternName("absent"), 0, 0);
    EXPECT_FALSE(models->HasEffect(FirstPersonModels::kChargeEffect));

    // A rebuild ends what hung on the old model; the head effect stays.
    (void)models->BuildModels(nullptr, false);
    EXPECT_FALSE(models->HasEffect(FirstPersonModels::kBeamEffect));
    EXPECT_TRUE(Of(laze).HasState(engine3d::EffectState::Terminate));
    EXPECT_TRUE(models->HasEffect(FirstPersonModels::kHeadEffect));
    models->ReleaseEffect(FirstPersonModels::kHeadEffect, 0.0f);
    EXPECT_FALSE(models->HasEffect(FirstPersonModels::kHeadEffect));
    EXPECT_TRUE(Of(head).HasState(engine3d::EffectState::Terminate));
}

TEST_F(EngineFirstPersonEffectsTest, TheTreadScrollsTheLightIsTakenAndTheCycleIsPosed) {
    BuildRifle(0);
    MeshSequence* arms = Sequence(FirstPersonModels::kArms);
    MeshSequence* rifle = Sequence(FirstPersonModels::kWeapon);

    const auto treadSpeed = [&] {
        engine3d::CustomUV* uv = rifle->GetCustomMaterial(true)->GetUV();
        const engine3d::Material* tread =
            engine->GetMaterialFactory().LocateMaterial(InternName("vehiclegentread_3"));
        for (int32_t i = 0; i < uv->scrollCount; ++i) {
            if (uv->scrollMaterial[i] == tread) {
                return uv->vSpeed[i];
            }
        }
        return -1.0f;
    };
    models->SetScrollSpeed(10.0f);
    EXPECT_FLOAT_EQ(treadSpeed(), 10.0f);
    models->SetScrollSpeed(0.0f);
    EXPECT_FLOAT_EQ(treadSpeed(), 0.0f);

    // Without portals the camera is outdoors: both models are told, and the
    // weather is asked for its light at the camera.
    std::vector<Vector3d> asked;
    models->SetOutdoorLight([&](const Vector3d& at, std::array<float, 3>& colour) {
        asked.push_back(at);
        colour = {0.5f, 0.5f, 0.5f};
        return true;
    });
    for (FirstPersonModels::Model model : {FirstPersonModels::kArms, FirstPersonModels::kWeapon}) {
        ASSERT_TRUE(engine->SetOutside(models->GetSequence(model), false));
    }
    const auto interior = [](MeshSequence* s) {
        return (s->GetCustomMaterial(true)->flags & engine3d::CustomMaterial::kForceInterior) != 0;
    };
    ASSERT_TRUE(interior(arms));
    const size_t memberships = engine->GetWorldState().memberships.size();
    models->LightAt(Vector3d(10, 20, 30));
    EXPECT_FALSE(interior(arms));
    EXPECT_FALSE(interior(rifle));
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_FLOAT_EQ(asked[0].y, 20.0f);
    // One membership follows the camera, made on the first query and made
    // again after it was let go.
    models->LightAt(Vector3d(10, 20, 31));
    EXPECT_EQ(engine->GetWorldState().memberships.size(), memberships + 1);
    models->ReleasePortal();
    EXPECT_EQ(engine->GetWorldState().memberships.size(), memberships);
    models->LightAt(Vector3d(10, 20, 30));
    EXPECT_EQ(engine->GetWorldState().memberships.size(), memberships + 1);

    // The cycling part stands frozen at the time asked for.
    models->SetAnimationFrame(FirstPersonModels::kWeapon, InternName("fire1"), 0.125f);
    const auto frozen = [&] {
        int32_t count = 0;
        for (int32_t i = 0; i < rifle->GetActiveCount(); ++i) {
            count += rifle->GetActive(i)->Has(engine3d::MeshControl::kFrozen) ? 1 : 0;
        }
        return count;
    };
    EXPECT_EQ(frozen(), 1);
    // Posed each frame, it stands for that frame only: poses never pile up.
    for (int frame = 0; frame < 3; ++frame) {
        models->AdvanceAnimations(FirstPersonModels::kWeapon, 0.02f);
        models->SetAnimationFrame(FirstPersonModels::kWeapon, InternName("fire1"), 0.25f);
        EXPECT_EQ(frozen(), 1) << frame;
    }
    // The arms have no such animation: nothing is posed.
    models->SetAnimationFrame(FirstPersonModels::kArms, InternName("fire1"), 0.25f);
    EXPECT_EQ(frozen(), 1);
}

}  // namespace
