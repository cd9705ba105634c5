// The client vehicle's effect set and damage effects on its mesh's effect
// package: made with the vehicle (its glow started), handed every seat
// animation, stepped by the frame with the vehicle's visibility, made again
// on a mesh switch and put out when the vehicle goes; the entry markers laid
// on the ground under their zones.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ClientVehicleTestSupport.h"
#include "game_engine/animation/AnimationFactory.h"
#include "game_engine/animation/AnimationTestSupport.h"
#include "game_engine/effectpackages/EffectControl.h"
#include "game_engine/effectpackages/EffectPackage.h"
#include "game_engine/resources/AnimationPackageFactory.h"
#include "knclient/engine/ClientCollisionZone.h"
#include "knclient/engine/DeferredCommandQueue.h"
#include "knclient/objects/avatar/ClientAvatar.h"
#include "knclient/objects/vehicles/flight/ClientFlightVehicle.h"
#include "knclient/objects/vehicles/ground/ClientHoverVehicle.h"
#include "knclient/objects/vehicles/mounts/ClientVehicleAvatarMountPoint.h"
#include "knclient/objects/vehicles/mounts/ClientVehicleMountZones.h"
#include "knclient/sound/SoundEmitter.h"
#include "knclient/sound/SoundSystem.h"
#include "platform/sound/NullAudioDevice.h"
#include "soundwriter/SoundWriter.h"

namespace {

using engine3d::E3DHandle;
using vehicletest::ClientVehicleFixture;

class ClientVehicleEffectsTest : public ClientVehicleFixture {
protected:
    struct Request {
        uint32_t kind;
        int32_t index;
        float time;
        bool operator==(const Request& o) const {
            return kind == o.kind && index == o.index && time == o.time;
        }
    };
    static constexpr uint32_t kFadeIn = EffectPackageCommand::kFadeInEffect;
    static constexpr uint32_t kFadeOut = EffectPackageCommand::kFadeOutEffect;

    ClientVehicleEffectsTest() {
        // The package of the mesh, by row: 0 glow1, 1 damage1a, 2 driver_mount1,
        // 3 driver_mount2, 4 zone_ok, 5 driver_dismount1.
        const std::string lines =
            "ef_begin fx_loop\nef_end\n"
            "ef_begin fx_once\nef_lifespan 1\nef_end\n"
            "efp_begin tank_mesh\n"
            "efp_effect glow1 fx_loop\n"
            "efp_effect damage1a fx_loop\n"
            "efp_effect driver_mount1 fx_once\n"
            "efp_effect driver_mount2 fx_once\n"
            "efp_effect zone_ok fx_loop\n"
            "efp_effect driver_dismount1 fx_once\n"
            "efp_end\n";
        EXPECT_TRUE(Engine().ExecuteCommands(lines.c_str()));
        objects.AddRecords({{"fx_rover",
                             {{"type", "vehicle"},
                              {"meshsequence", "tank_mesh"},
                              {"mountpoint1_name", "driver"},
                              {"mountpoint1_isdriver", "true"},
                              {"mountzone1_mountpointindexes", "1"},
                              {"mountzone1_effect", "zone_ok"}}}});
        Package("tank_mesh");
    }

    // The queued fades, oldest first; the queue is emptied.
    std::vector<Request> TakeFades() {
        std::vector<Request> out;
        for (size_t i = 0; i < queue.GetCommandCount(); ++i) {
            const EffectPackageCommand& c = queue.GetCommand(i);
            if (c.kind == kFadeIn || c.kind == kFadeOut) {
                out.push_back({c.kind, c.index, c.time});
            }
        }
        queue.Reset();
        return out;
    }
};

TEST_F(ClientVehicleEffectsTest, TheVehicleMakesItsControllersOnItsPackageAndStartsItsGlow) {
    queue.Reset();
    auto* rover = dynamic_cast<ClientVehicle*>(Client(Make("fx_rover", 70)));
    ASSERT_NE(rover, nullptr);
    ASSERT_FALSE(rover->GetEffectPackage(0).IsNull());
    VehicleEffectSet* effects = rover->GetVehicleEffects();
    ASSERT_NE(effects, nullptr);
    EXPECT_EQ(effects->GetPackage().record, rover->GetEffectPackage(0).record);
    EXPECT_TRUE(effects->IsEffectRunning(VehicleEffectSet::kGlow));
    EXPECT_TRUE(effects->IsSeatEffectAvailable(0x1));
    EXPECT_EQ(TakeFades(), (std::vector<Request>{{kFadeIn, 0, 0.2f}}));
    ASSERT_NE(rover->GetDamageEffects(), nullptr);
    const VehicleDamageEffectLevel* level = rover->GetDamageEffects()->GetLevel(1);
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->GetSlot(0).index, 1);
    // The seat zone found its marker in the package the vehicle made.
    auto* zone = dynamic_cast<ClientVehicleMountZone*>(rover->GetVehicle()->GetMountZone(0));
    ASSERT_NE(zone, nullptr);
    EXPECT_EQ(zone->GetAvailableIndex(), 4);
    // Activated, the vehicle switches meshes: the glow comes in again on the
    // package made anew.
    rover->GetGameObject()->SetActive(true);
    EXPECT_EQ(TakeFades(), (std::vector<Request>{{kFadeIn, 0, 0.2f}}));
    EXPECT_TRUE(rover->GetVehicleEffects()->IsEffectRunning(VehicleEffectSet::kGlow));

    // A vehicle without a mesh has no package and neither controller.
    ClientVehicle* buggy = MakeVehicle("buggy", 71);
    ASSERT_NE(buggy, nullptr);
    EXPECT_EQ(buggy->GetVehicleEffects(), nullptr);
    EXPECT_EQ(buggy->GetDamageEffects(), nullptr);
}

TEST_F(ClientVehicleEffectsTest, AMountAnimationStartsTheSeatsEffectsUnlessItIsSkipped) {
    ClientVehicle* rover = MakeVehicle("fx_rover", 72);
    ASSERT_NE(rover, nullptr);
    ASSERT_FALSE(rover->GetAnimationSystem().IsNull());
    queue.Reset();
    (void)rover->PlayMountAnimation(InternName("driver"), nullptr, false, 0);
    EXPECT_EQ(TakeFades(), (std::vector<Request>{{kFadeIn, 2, 0.0f}, {kFadeIn, 3, 0.0f}}));
    // Skipped (the seat taken in an instant): no seat effects.
    (void)rover->PlayMountAnimation(InternName("driver"), nullptr, true, 0);
    EXPECT_TRUE(TakeFades().empty());
}

TEST_F(ClientVehicleEffectsTest, TheFrameHidesDamageWhileTheVehicleIsNotDrawn) {
    ClientVehicle* rover = MakeVehicle("fx_rover", 73);
    ASSERT_NE(rover, nullptr);
    VehicleDamageEffects* damage = rover->GetDamageEffects();
    ASSERT_NE(damage, nullptr);
    damage->TurnOnLatched(1, 0);
    queue.Reset();
    rover->GetFlags().Clear(ClientObjectFlags::kDrawn);
    (void)rover->Update(0.1f);
    EXPECT_EQ(TakeFades(), (std::vector<Request>{{kFadeOut, 1, 0.0f}}));
    (void)rover->Update(0.1f);
    EXPECT_TRUE(TakeFades().empty()) << "hidden once";
    rover->GetFlags().Set(ClientObjectFlags::kDrawn);
    (void)rover->Update(0.1f);
    EXPECT_EQ(TakeFades(), (std::vector<Request>{{kFadeIn, 1, 0.0f}}));
    EXPECT_TRUE(damage->GetLevel(1)->GetSlot(0).lit);
}

TEST_F(ClientVehicleEffectsTest, AMeshSwitchMakesTheControllersAgainAndTheEndPutsThemOut) {
    ClientVehicle* rover = MakeVehicle("fx_rover", 74);
    ASSERT_NE(rover, nullptr);
    const E3DHandle old = rover->GetEffectPackage(0);
    VehicleDamageEffects* damage = rover->GetDamageEffects();
    damage->TurnOnLatched(1, 0);
    const auto& control = static_cast<engine3d::EffectPackage*>(old.record->object)->GetControl(1);
    ASSERT_TRUE(control.Has(engine3d::EffectControl::kShown));
    queue.Reset();
    rover->SwitchDeployState();
    ASSERT_NE(rover->GetVehicleEffects(), nullptr);
    ASSERT_NE(rover->GetDamageEffects(), nullptr);
    // The latched damage went out at once, even latched; the old package is
    // released (no fade is queued for it) and the new one's glow comes in.
    EXPECT_FALSE(control.Has(engine3d::EffectControl::kShown));
    EXPECT_FALSE(rover->GetDamageEffects()->GetLevel(1)->GetSlot(0).lit);
    EXPECT_NE(rover->GetEffectPackage(0).record, old.record);
    ASSERT_EQ(queue.GetReleaseCount(), 1u);
    EXPECT_EQ(queue.GetRelease(0).package.record, old.record);
    EXPECT_EQ(TakeFades(), (std::vector<Request>{{kFadeIn, 0, 0.2f}}));

    // Going: nothing queued for a package that is released in the same frame.
    manager->DestroyGameObject(rover->GetGameObject(), true);
    NextFrame();
    EXPECT_TRUE(TakeFades().empty());
}

// The same vehicle whose seat animations hold a real "driver_dismount" clip
// of 1.5 s from our animation writer.
class ClientVehicleDismountEffectsTest : public ClientVehicleEffectsTest {
protected:
    void SetUp() override {
        links.files = &files;
        links.contentRoot = folder.Path();
        links.writableFolder = folder.Path();
        animwriter::PackAnimation clip = engine3d::test::OneBone("leave", 0, "Bip01");
        clip.duration = 1.5f;
        for (float& time : clip.tracks[0].positionKeys->times) {
            time *= 1.5f;
        }
        animwriter::WriteAnimationPack(folder.Join("fx_seats.ubr"), {clip});
        animations = std::make_unique<engine3d::AnimationFactory>(links);
        animations->OpenPack(InternName("fx_seats"), 0);
        engine3d::AnimationPackageFactory& packages = *Engine().GetAnimationPackageFactory();
        const char* begin[] = {"ap_begin", "fx_seat_anims"};
        packages.HandleToken(0, 2, begin);
        const char* add[] = {"ap_add",    "leave", "driver_dismount", "false", "0",
                             "play_once", "0.5"};
        packages.HandleToken(1, 7, add);
        const char* mount[] = {"ap_add", "leave", "driver_mount", "false", "0", "play_once", "0.5"};
        packages.HandleToken(1, 7, mount);
        // A drop pod opens by "deploy", or by "deployb" for a seat of letter b.
        for (const char* open : {"deploy", "deployb"}) {
            const char* line[] = {"ap_add", "leave", open, "false", "0", "play_once", "0.5"};
            packages.HandleToken(1, 7, line);
        }
        const char* end[] = {"ap_end"};
        packages.HandleToken(3, 1, end);
        objects.AddRecords({{"fx_jeep",
                             {{"type", "vehicle"},
                              {"meshsequence", "tank_mesh"},
                              {"animationpackage", "fx_seat_anims"},
                              {"mountpoint1_name", "driver"},
                              {"mountpoint1_isdriver", "true"}}},
                            {"fx_skimmer",
                             {{"type", "hovervehicle"},
                              {"meshsequence", "tank_mesh"},
                              {"animationpackage", "fx_seat_anims"},
                              {"hover_animzoffset", "-1.0"},
                              {"hover_animzoffsettime", "0.5"},
                              {"hover_requiresmultmeshseq", "false"},
                              {"mountpoint1_name", "driver"},
                              {"mountpoint1_isdriver", "true"}}},
                            {"fx_unfolder",
                             {{"type", "vehicle"},
                              {"meshsequence", "tank_mesh"},
                              {"animationpackage", "fx_seat_anims"},
                              {"triggeranimationoncreation", "deploy"}}},
                            {"spitfire_aa",
                             {{"type", "vehicle"},
                              {"meshsequence", "tank_mesh"},
                              {"animationpackage", "fx_seat_anims"}}},
                            {"droppod",
                             {{"type", "flightvehicle"},
                              {"meshsequence", "tank_mesh"},
                              {"animationpackage", "fx_seat_anims"},
                              {"mountpoint1_name", "pilot"},
                              {"mountpoint1_isdriver", "true"}}}});
    }
    ~ClientVehicleDismountEffectsTest() override {
        // The engine's instances hold clips of the animation cache.
        manager->Reset();
        manager->ProcessFrame();
        // Released seat sets wait in the frame's queue, which no frame
        // flushes here: the engine goes before the clips it plays.
        engine3d::test::SequenceFixture::engine.reset();
    }

    TempFolder folder;
    engine3d::test::FolderFiles files{folder};
    engine3d::AnimationFactoryLinks links;
    std::unique_ptr<engine3d::AnimationFactory> animations;
};

// On its first frame a type that names an animation of its creation plays
// it once through the frame's queue, from the first slot of its animation
// system; an automated gun counts its wreck visuals as built.  Neither
// happens again, nor for a vehicle without such an animation.
TEST_F(ClientVehicleDismountEffectsTest, TheFirstFramePlaysTheCreationAnimationOnce) {
    ClientVehicle* unfolder = MakeVehicle("fx_unfolder", 76);
    ClientVehicle* jeep = MakeVehicle("fx_jeep", 77);
    ClientVehicle* gun = MakeVehicle("spitfire_aa", 78);
    ASSERT_TRUE(unfolder && jeep && gun);
    ASSERT_FALSE(unfolder->GetAnimationSystem().IsNull());
    const auto played = [&](const ClientVehicle& vehicle) {
        size_t count = 0;
        for (size_t i = 0; i < queue.GetAnimationCount(); ++i) {
            const AnimationRequest& request = queue.GetAnimation(i);
            if (request.system.record == vehicle.GetAnimationSystem().record &&
                request.index == 0 && request.speed == 1.0f) {
                ++count;
            }
        }
        return count;
    };
    queue.Reset();
    for (ClientVehicle* vehicle : {unfolder, jeep, gun}) {
        (void)vehicle->Update(0.0f);
        (void)vehicle->Update(0.0f);
    }
    EXPECT_EQ(played(*unfolder), 1u);
    EXPECT_EQ(played(*jeep), 0u);
    EXPECT_TRUE(gun->GetStateBits().Test(ClientVehicle::kWreckVisuals));
    EXPECT_FALSE(jeep->GetStateBits().Test(ClientVehicle::kWreckVisuals));
}

TEST_F(ClientVehicleDismountEffectsTest, APlayedDismountStartsItsSeatEffectsAndTheSeatTimer) {
    ClientVehicle* jeep = MakeVehicle("fx_jeep", 75);
    ASSERT_NE(jeep, nullptr);
    ASSERT_FALSE(jeep->GetAnimationSystem().IsNull());
    queue.Reset();
    const auto* seat = ClientVehicleAvatarMountPoint::Of(jeep->GetVehicle()->GetMountPoint(0));
    ASSERT_NE(seat, nullptr);
    EXPECT_TRUE(jeep->PlayDismountAnimation(InternName("driver"), 0, false, false, false));
    EXPECT_EQ(TakeFades(), (std::vector<Request>{{kFadeIn, 5, 0.0f}}));
    // The seat is held for the clip's 1.5 s.
    EXPECT_FALSE(seat->IsSeatReady());
    Advance(1499);
    EXPECT_FALSE(seat->IsSeatReady());
    Advance(1);
    EXPECT_TRUE(seat->IsSeatReady());
    // A seat without a clip of its own plays nothing and starts nothing.
    EXPECT_FALSE(jeep->PlayDismountAnimation(InternName("driver"), 0, false, false, true));
    EXPECT_TRUE(TakeFades().empty());
}

// A drop pod on the ground lets its rider out by opening ("deploy" with
// the seat's letter) and holds the seat for the clip; falling, the seat's
// own dismount (which this pod lacks) is asked for.
TEST_F(ClientVehicleDismountEffectsTest, ALandedDropPodOpensForItsRiderWithTheSeatsLetter) {
    auto* pod = dynamic_cast<ClientFlightVehicle*>(MakeVehicle("droppod", 95));
    ASSERT_NE(pod, nullptr);
    ASSERT_TRUE(pod->IsDropPod());
    ASSERT_FALSE(pod->GetAnimationSystem().IsNull());
    auto* seat = ClientVehicleAvatarMountPoint::Of(pod->GetVehicle()->GetMountPoint(0));
    ASSERT_NE(seat, nullptr);
    const struct {
        const char* what;
        int32_t status;
        int32_t letter;
        bool played;
    } rows[] = {
        {"landed", ClientFlightVehicle::kLanded, 0, true},
        {"landed, seat b", ClientFlightVehicle::kLanded, 2, true},
        {"landed, seat c (no clip)", ClientFlightVehicle::kLanded, 3, false},
        {"falling", 9, 0, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        pod->SetFlightStatus(row.status);
        seat->SetDismountVariant(row.letter);
        EXPECT_EQ(pod->PlayDismountAnimation(InternName("pilot"), 0, false, false, false),
                  row.played);
        Advance(1);
        EXPECT_EQ(seat->IsSeatReady(), !row.played);
        Advance(1500);
        EXPECT_TRUE(seat->IsSeatReady());
    }
}

// A soldier killed at the wheel of a vehicle that a building carries falls
// out of his seat: the seat's dismount plays and holds the seat for its
// clip. Killed in a vehicle out in the open, or leaving alive, he does not.
TEST_F(ClientVehicleDismountEffectsTest, ASoldierKilledAtABuildingsVehicleFallsOutOfHisSeat) {
    objects.AddRecords({{"fx_garage", {{"type", "building"}, {"basetype", "tech_plant"}}}});
    const struct {
        const char* what;
        bool inBuilding;
        bool dead;
        bool played;
    } rows[] = {
        {"killed at a building's vehicle", true, true, true},
        {"leaving a building's vehicle alive", true, false, false},
        {"killed out in the open", false, true, false},
    };
    uint16_t guid = 80;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        ClientVehicle* jeep = MakeVehicle("fx_jeep", guid++);
        ASSERT_NE(jeep, nullptr);
        if (row.inBuilding) {
            GameObject* garage = Make("fx_garage", guid++);
            ASSERT_NE(garage, nullptr);
            ASSERT_TRUE(jeep->GetGameObject()->SetParent(garage, 0));
        }
        auto* seat = ClientVehicleAvatarMountPoint::Of(jeep->GetVehicle()->GetMountPoint(0));
        ASSERT_NE(seat, nullptr);
        auto* soldier = static_cast<Avatar*>(Make("avatar", guid++));
        ASSERT_NE(soldier, nullptr);
        soldier->SetActive(true);
        jeep->GetVehicle()->AddChild(soldier, 0);
        auto* client = dynamic_cast<ClientAvatar*>(Client(soldier));
        ASSERT_NE(client, nullptr);
        client->EnterSeat(jeep->GetVehicle(), 0);
        Advance(2000);
        ASSERT_TRUE(seat->IsSeatReady());
        soldier->AssignFlag(GameObject::kFlagDestroyed, row.dead);
        jeep->GetVehicle()->RemoveChild(soldier);
        EXPECT_EQ(seat->IsSeatReady(), !row.played);
        Advance(1500);
        EXPECT_TRUE(seat->IsSeatReady());
    }
}

TEST_F(ClientVehicleDismountEffectsTest, AHoversSeatAnimatesUntilItsClipEndsAndAnInstantOneRises) {
    auto* hover = dynamic_cast<ClientHoverVehicle*>(MakeVehicle("fx_skimmer", 76));
    ASSERT_NE(hover, nullptr);
    ASSERT_FALSE(hover->GetAnimationSystem().IsNull());
    auto* seat = ClientVehicleAvatarMountPoint::Of(hover->GetVehicle()->GetMountPoint(0));
    ASSERT_NE(seat, nullptr);
    using Seat = ClientVehicleAvatarMountPoint;
    struct Case {
        bool mount;
        uint32_t flag;
        int32_t event;
    };
    for (const Case& c :
         {Case{true, Seat::kMountAnimating, ClientHoverVehicle::kEventMountAnimation},
          Case{false, Seat::kDismountAnimating, ClientHoverVehicle::kEventDismountAnimation}}) {
        const bool played =
            c.mount ? hover->PlayMountAnimation(InternName("driver"), nullptr, false, 0)
                    : hover->PlayDismountAnimation(InternName("driver"), 0, false, false, false);
        ASSERT_TRUE(played) << c.mount;
        EXPECT_TRUE(seat->TestSeatFlag(c.flag));
        EXPECT_TRUE(hover->IsHoverEventPending(c.event));
        // The seat animates for the clip's 1.5 s.
        Advance(1499);
        EXPECT_TRUE(seat->TestSeatFlag(c.flag));
        Advance(1);
        EXPECT_FALSE(seat->TestSeatFlag(c.flag)) << c.mount;
        EXPECT_FALSE(hover->IsHoverEventPending(c.event));
    }
    // A bail plays the seat's death clip, which this seat lacks.
    EXPECT_FALSE(hover->PlayDismountAnimation(InternName("driver"), 0, false, false, true));
    EXPECT_FALSE(seat->TestSeatFlag(Seat::kMountAnimating));

    // An instant entry: no event, no seat animation, and the body may rise.
    ASSERT_TRUE(hover->PlayMountAnimation(InternName("driver"), nullptr, true, 0));
    EXPECT_FALSE(hover->IsHoverEventPending(ClientHoverVehicle::kEventMountAnimation));
    EXPECT_FALSE(seat->TestSeatFlag(Seat::kMountAnimating));
    EXPECT_TRUE(hover->TestHoverFlag(ClientHoverVehicle::kMayRise));
    EXPECT_EQ(hover->GetActiveMeshIndex(), 0u) << "a one-mesh type";

    // Made again after a deploy switch, the animation system still plays.
    hover->SwitchDeployState();
    ASSERT_FALSE(hover->GetAnimationSystem().IsNull());
    EXPECT_TRUE(hover->PlayDismountAnimation(InternName("driver"), 0, false, true, false));
}

}  // namespace

namespace {

// The entry markers lie under their zones: the zone's probe looks for the
// ground at the zone's place on the vehicle, and again only when the
// vehicle has moved more than a tenth or turned.
TEST_F(ClientVehicleEffectsTest, TheShownEntryMarkerIsLaidUnderItsZone) {
    objects.AddRecords({{"marker_rover",
                         {{"type", "vehicle"},
                          {"meshsequence", "tank_mesh"},
                          {"hasattachedmountzones", "true"},
                          {"mountpoint1_name", "driver"},
                          {"mountpoint1_isdriver", "true"},
                          {"mountzone1_mountpointindexes", "1"},
                          {"mountzone1_location", "2 0 0"},
                          {"mountzone1_effect", "zone_ok"},
                          {"mountzone1_effect_na", "zone_ok"}}}});
    ClientVehicle* rover = MakeVehicle("marker_rover", 73, Vector3d(10, 0, 0));
    ASSERT_NE(rover, nullptr);
    rover->GetGameObject()->SetEmpire(0);
    rover->SetFlag(31, true);
    auto* zone = dynamic_cast<ClientVehicleMountZone*>(rover->GetVehicle()->GetMountZone(0));
    ASSERT_NE(zone, nullptr);
    // Nothing shown yet: nothing to lay, no probe.
    rover->GetZoneMarkers().PlaceZoneMarkers();
    EXPECT_FALSE(zone->HasHighlightProbe());

    Avatar* player = MakeSoldier(74, Vector3d(11, 1, 0));
    auto* client = dynamic_cast<ClientAvatar*>(Client(player));
    ASSERT_NE(client, nullptr);
    rover->GetZoneMarkers().UpdateAvatarZoneIndicators(client);
    ASSERT_TRUE(rover->GetStateBits().Test(ClientVehicle::kAvatarZonesShown));
    ASSERT_TRUE(zone->IsAvailableShown() || zone->IsUnavailableShown());
    rover->GetZoneMarkers().PlaceZoneMarkers();
    ASSERT_TRUE(zone->HasHighlightProbe());
    const Vector3d first = zone->GetHighlightProbe()->queryPosition;
    EXPECT_FLOAT_EQ(first.x, 12.0f);
    EXPECT_FLOAT_EQ(first.y, 0.0f);

    // A hair's move keeps the ground found; a real one looks again.
    rover->GetGameObject()->SetPosition(Vector3d(10.05f, 0, 0));
    rover->GetZoneMarkers().PlaceZoneMarkers();
    EXPECT_FLOAT_EQ(zone->GetHighlightProbe()->queryPosition.x, 12.0f);
    rover->GetGameObject()->SetPosition(Vector3d(10.5f, 0, 0));
    rover->GetZoneMarkers().PlaceZoneMarkers();
    EXPECT_FLOAT_EQ(zone->GetHighlightProbe()->queryPosition.x, 12.5f);
    // Rebuilt for its state, the vehicle lays its markers again at once.
    rover->GetGameObject()->SetPosition(Vector3d(11.5f, 0, 0));
    rover->SwitchDeployState();
    EXPECT_FLOAT_EQ(zone->GetHighlightProbe()->queryPosition.x, 13.5f);
}

// On its first frame a vehicle measures the ground under its first seat
// zone: on level ground its height plus the lift (0.25 for a manned turret,
// 0.1 for any other vehicle), neither pitched nor rolled.
TEST_F(ClientVehicleEffectsTest, TheFirstFrameMeasuresTheGroundUnderTheFirstZone) {
    const gametest::ObjectRecord::second_type zoned = {{"type", "vehicle"},
                                                       {"meshsequence", "tank_mesh"},
                                                       {"mountpoint1_name", "driver"},
                                                       {"mountpoint1_isdriver", "true"},
                                                       {"mountzone1_mountpointindexes", "1"},
                                                       {"mountzone1_location", "2 0 0"}};
    objects.AddRecords({{"zoned_rover", zoned}, {"manned_turret", zoned}});
    const struct {
        const char* type;
        float z;
    } rows[] = {{"zoned_rover", 0.1f}, {"manned_turret", 0.25f}};
    uint16_t guid = 80;
    for (const auto& row : rows) {
        ClientVehicle* vehicle = MakeVehicle(row.type, guid++, Vector3d(10, 0, 0));
        ASSERT_NE(vehicle, nullptr) << row.type;
        (void)vehicle->Update(0.0f);
        const VehicleZoneMarkers& markers = vehicle->GetZoneMarkers();
        EXPECT_FLOAT_EQ(markers.GetZoneGroundZ(), row.z) << row.type;
        EXPECT_EQ(markers.GetZoneGroundPitch(), 0) << row.type;
        EXPECT_EQ(markers.GetZoneGroundRoll(), 0) << row.type;
    }
}

// A portable turret whose mesh carries an energy gun on a bone of its own,
// and one whose mesh has no such bone.
std::vector<gametest::ObjectRecord> EnergyGunRecords() {
    std::vector<gametest::ObjectRecord> records = vehicletest::VehicleRecords();
    records.push_back({"portable_manned_turret",
                       {{"type", "vehicle"},
                        {"meshsequence", "energy_gun_mesh"},
                        {"maxhealth", "1000"},
                        {"mountpoint1_name", "gunnera"},
                        {"mountpoint1_isgunner", "true"}}});
    records.push_back({"portable_manned_turret_bare",
                       {{"type", "vehicle"},
                        {"meshsequence", "tank_mesh"},
                        {"mountpoint1_name", "gunnera"},
                        {"mountpoint1_isgunner", "true"}}});
    return records;
}

class ClientVehicleEnergyGunTest : public ClientVehicleFixture {
protected:
    ClientVehicleEnergyGunTest() : ClientVehicleFixture(EnergyGunRecords(), {EnergyGunMesh()}) {
        Package("energy_gun_mesh");
        Package("tank_mesh");
    }
    // The fixture's rigid body with the gun's bone on the spine.
    static MeshFile EnergyGunMesh() {
        MeshFile f;
        f.name = "energy_gun_mesh";
        f.flags |= MeshFile::kSkeletons;
        f.meshes.push_back(OneTriangle("energy_gun_body", "plain"));
        MeshFileSkeleton s;
        s.name = "Bip01";
        s.bones = {Bone("Bip01", -1), Bone("Bip01_Spine", 0, 1), Bone("hp_energy_gun", 1, 1)};
        s.skins = {{"energy_gun_body", 1}};
        f.skeletons.push_back(s);
        return f;
    }
};

// A soldier climbing into the gunner's seat swings the energy gun down a
// quarter turn at a full turn a second; it holds there 2.5 s and then
// swings back up.  Leaving the seat does the same.
TEST_F(ClientVehicleEnergyGunTest, TheEnergyGunSwingsDownForTheSeatAnimationAndBackUp) {
    ClientVehicle* turret = MakeVehicle("portable_manned_turret", 90);
    ASSERT_NE(turret, nullptr);
    turret->GetGameObject()->SetHealth(1000.0f);
    ASSERT_FALSE(turret->GetAnimationSystem().IsNull());
    const int32_t bone = turret->BoneOf(InternName("hp_energy_gun"));
    ASSERT_EQ(bone, 2);
    const auto pitch = [&] {
        int32_t angles[3] = {1, 1, 1};
        EXPECT_TRUE(Engine().GetBoneRot(turret->GetMeshSequence(0), bone, angles));
        EXPECT_EQ(angles[1], 0);
        EXPECT_EQ(angles[2], 0);
        return angles[0];
    };
    using V = ClientVehicle;
    (void)turret->Update(0.1f);
    EXPECT_EQ(turret->GetMovingParts().GetEnergyGunPitch(), 0) << "no seat animation, no swing";
    for (const bool leaving : {false, true}) {
        if (leaving) {
            (void)turret->PlayDismountAnimation(InternName("gunnera"), 0, false, false, false);
        } else {
            (void)turret->PlayMountAnimation(InternName("gunnera"), nullptr, false, 0);
        }
        ASSERT_TRUE(turret->GetStateBits().Test(V::kSeatAnimationRunning)) << leaving;
        const struct {
            float dt;
            int32_t pitch;
            bool lowered;
        } down[] = {
            {0.1f, -1638, false}, {0.1f, -3276, false}, {0.1f, -4096, true}, {0.5f, -4096, true}};
        for (const auto& step : down) {
            (void)turret->Update(step.dt);
            EXPECT_EQ(turret->GetMovingParts().GetEnergyGunPitch(), step.pitch) << leaving;
            EXPECT_EQ(pitch(), step.pitch) << leaving;
            EXPECT_EQ(turret->GetStateBits().Test(V::kEnergyGunLowered), step.lowered) << leaving;
        }
        // The hold counts 2.5 s from the arrival.
        Advance(2499);
        EXPECT_TRUE(turret->GetStateBits().Test(V::kSeatAnimationRunning)) << leaving;
        Advance(1);
        EXPECT_FALSE(turret->GetStateBits().Test(V::kSeatAnimationRunning)) << leaving;
        (void)turret->Update(0.125f);
        EXPECT_EQ(pitch(), -2048) << leaving;
        (void)turret->Update(0.2f);
        EXPECT_EQ(pitch(), 0) << leaving << ": home, and no further";
        EXPECT_FALSE(turret->GetStateBits().Test(V::kEnergyGunLowered)) << leaving;
    }
    // Without the bone the seat animation still ends after its hold.
    ClientVehicle* bare = MakeVehicle("portable_manned_turret_bare", 95);
    ASSERT_NE(bare, nullptr);
    ASSERT_FALSE(bare->GetAnimationSystem().IsNull());
    (void)bare->PlayMountAnimation(InternName("gunnera"), nullptr, false, 0);
    (void)bare->Update(0.3f);
    EXPECT_TRUE(bare->GetStateBits().Test(V::kEnergyGunLowered));
    Advance(2500);
    EXPECT_FALSE(bare->GetStateBits().Test(V::kSeatAnimationRunning));
    (void)bare->Update(0.3f);
    EXPECT_FALSE(bare->GetStateBits().Test(V::kEnergyGunLowered));
}

// While a vehicle harvests, unloads or sounds its cloak it keeps a loop at
// its centre: "unload" while unloading, else "special_mode"; the loop goes
// with the last of those states, and a sample that ended is let go.
TEST_F(ClientVehicleEffectsTest, AHarvestingOrUnloadingVehicleKeepsItsLoopAtItsCentre) {
    soundwriter::BankWriter bank;
    bank.Add("mode_loop.wav", soundwriter::MakeFill(44100, 0));
    bank.Add("unload_loop.wav", soundwriter::MakeFill(44100, 0));
    ASSERT_TRUE(bank.Write(content.Path() + "/3dsounds"));
    SoundSystem sound(std::make_unique<platform::sound::NullAudioDevice>(), content.Path());
    ASSERT_TRUE(sound.SelectProvider(platform::sound::kFallbackProviderName, "3dsounds", false));
    manager->GetServices().sound = &sound;
    struct Unhook {
        ClientGameObjectManager* manager;
        ~Unhook() { manager->GetServices().sound = nullptr; }
    } unhook{manager};
    objects.AddRecords({{"hum_rover",
                         {{"type", "vehicle"},
                          {"soundkey_special_mode", "mode_loop.wav"},
                          {"soundkey_unload", "unload_loop.wav"}}}});
    ClientVehicle* rover = MakeVehicle("hum_rover", 96);
    ASSERT_NE(rover, nullptr);
    const auto frame = [&] { rover->UpdateStatusSounds(0.0f, Vector3d()); };
    frame();
    EXPECT_EQ(rover->GetModeSound(), nullptr) << "nothing to sound";

    rover->GetStateBits().Set(ClientVehicle::kHarvesting);
    frame();
    ASSERT_NE(rover->GetModeSound(), nullptr);
    EXPECT_STREQ(rover->GetModeSound()->GetName().c_str(), "mode_loop.wav");
    EXPECT_TRUE(rover->GetModeSound()->IsPlaying());
    const SoundEmitter* loop = rover->GetModeSound();
    rover->GetGameObject()->SetPosition(Vector3d(50, 0, 0));
    frame();
    EXPECT_EQ(rover->GetModeSound(), loop) << "the same loop follows the vehicle";

    rover->GetStateBits().Clear(ClientVehicle::kHarvesting);
    frame();
    EXPECT_EQ(rover->GetModeSound(), nullptr) << "harvesting over: the loop goes";

    rover->GetStateBits().Set(ClientVehicle::kUnloading);
    frame();
    ASSERT_NE(rover->GetModeSound(), nullptr);
    EXPECT_STREQ(rover->GetModeSound()->GetName().c_str(), "unload_loop.wav");
    rover->GetStateBits().Clear(ClientVehicle::kUnloading);
    frame();
    EXPECT_EQ(rover->GetModeSound(), nullptr);
}

}  // namespace
