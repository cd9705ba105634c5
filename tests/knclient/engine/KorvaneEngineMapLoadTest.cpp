// The engine front's map loading: the flags and lights a map's name sets,
// the caching phases before the map manager's steps, warp-gate markers and
// the sky a map's record names.  Tiled maps need a whole continent's files,
// so their parts are driven one by one; the sample map loads whole.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineFrontFixture.h"
#include "core/files/Resource.h"
#include "game_engine/Engine3d.h"
#include "game_engine/TimeOfDayCycle.h"
#include "knclient/engine/WaypointRenderer.h"
#include "knclient/world/map/MapManager.h"
#include "mapcontentswriter/MapContentsWriter.h"
#include "packwriter/PackWriter.h"

namespace {

using enginefront::test::EngineFrontFixture;

// Both helpers read ClientSettings afresh on each call, so an expectation sees the flags as the
// last call on the front left them.
class KorvaneEngineMapLoadTest : public EngineFrontFixture {
protected:
    uint32_t Display() const { return ClientSettings::Get().displayFlags; }
    bool Training() const {
        return (ClientSettings::Get().stateFlags & ClientSettings::kStateTrainingZone) != 0;
    }
};

TEST_F(KorvaneEngineMapLoadTest, TrainingMapsAreExactNamesAndCavernsSetTheirLight) {
    StartOnSample();
    // The tiled-name check accepts capitals here, but the training flag is stricter: "MAP14"
    // leaves it clear and "map14" sets it.
    EXPECT_TRUE(KorvaneEngine::IsTiledName(InternName("MAP14")));
    EXPECT_TRUE(KorvaneEngine::IsTiledName(InternName("Ugd02")));
    EXPECT_FALSE(KorvaneEngine::IsTiledName(InternName("sample")));
    KorvaneEngine::ApplyTrainingFlag("MAP14");
    EXPECT_FALSE(Training());
    KorvaneEngine::ApplyTrainingFlag("map14");
    EXPECT_TRUE(Training());
    KorvaneEngine::ApplyTrainingFlag("map16");
    EXPECT_TRUE(Training());
    // The flag is still set from map16 at this point, so this shows that another name clears it
    // and does not merely leave it alone.
    KorvaneEngine::ApplyTrainingFlag("map13");
    EXPECT_FALSE(Training());

    front->ApplyUndergroundLighting(InternName("ugd04"));
    EXPECT_NE(Display() & ClientSettings::kDisplayCavern, 0u);
    EXPECT_NE(Display() & ClientSettings::kDisplayCavernFog, 0u);
    EXPECT_FLOAT_EQ(ClientSettings::Get().cavernFogLimit, 40.0f);
    EXPECT_EQ(ClientSettings::Get().cavernLightColor, 0xFFFEB928u);
    // Nothing is reset after ugd04, so the call itself must drop the fog bit and replace the light
    // colour while the cavern bit stays. The capitals show that this name is matched without
    // regard to case.
    front->ApplyUndergroundLighting(InternName("UGD02"));
    EXPECT_NE(Display() & ClientSettings::kDisplayCavern, 0u);
    EXPECT_EQ(Display() & ClientSettings::kDisplayCavernFog, 0u);
    EXPECT_EQ(ClientSettings::Get().cavernLightColor, 0xFF00FF40u);
    // A map above ground must take both bits away again, or the cavern light would carry over into
    // the next map.
    front->ApplyUndergroundLighting(InternName("map01"));
    EXPECT_EQ(Display() & (ClientSettings::kDisplayCavern | ClientSettings::kDisplayCavernFog),
              0u);

    // A generic map runs its day at 20 times the day-cycle factor from 10:00.
    LoadSample();
    EXPECT_FALSE(Training());
    EXPECT_FLOAT_EQ(engine->GetTimeOfDayCycle().GetTimeScale(),
                    20.0f * ClientSettings::Get().dayCycleFactor);
}

TEST_F(KorvaneEngineMapLoadTest, OtherStagesChangeNothingAndMarkersAreMadeOnce) {
    StartOnSample();
    LoadSample();
    // The load has already made calls on the surroundings, so the stages are measured against this
    // count and not against zero.
    const size_t heardBefore = surroundings.calls.size();
    for (int stage : {0, 2, 5, 8, 10}) {
        front->NotifyMapLoadStage(stage);
    }
    EXPECT_EQ(surroundings.calls.size(), heardBefore);
    front->AddWarpgateMarker(12, {1, 2, 3}, 1, 1.0f);
    // Marker 12 already exists, so this second route to a marker adds none and the list holds 12
    // once.
    front->NotifyDomePlaced(12, {1, 2, 3}, 1, 1.0f);
    // Kind 7 reaches the surroundings as 0, while the kind 1 of marker 12 is passed on unchanged.
    front->AddWarpgateMarker(13, {1, 2, 3}, 7, 1.0f);
    EXPECT_EQ(surroundings.markers, (std::vector<int32_t>{12, 13}));
    EXPECT_EQ(surroundings.kinds, (std::vector<int32_t>{1, 0}));
    // A new load starts with none, and unloads the sky first.
    surroundings.calls.clear();
    // The call log was emptied just before, so its front entry is the first thing this load asks
    // of the surroundings.
    LoadSample();
    EXPECT_TRUE(surroundings.markers.empty());
    ASSERT_FALSE(surroundings.calls.empty());
    EXPECT_EQ(surroundings.calls.front(), "UnloadSky");
    EXPECT_EQ(surroundings.Count("LoadSky skydome1"), 1u);
}

TEST_F(KorvaneEngineMapLoadTest, TheSkyIsTheMapRecordsSkydomeOrSkydome1) {
    StartOnSample();
    Resource records(InternName("engine_front_records"));
    front->SetRecords(&records);
    // The records are still empty here, so a map without a record gets the default sky.
    EXPECT_STREQ(front->ChooseSkyName(InternName("map03")).c_str(), "skydome1");
    (void)records.HandleCommand(Resource::kAddResource, ArgList("add_resource map04"));
    (void)records.HandleCommand(Resource::kAddProperty,
                                ArgList("add_property map04 skydome sky7"));
    // Checked first so that a record the commands failed to build is not mistaken for a wrong
    // choice of sky.
    ASSERT_NE(records.FindRecord(InternName("map04")), nullptr);
    EXPECT_STREQ(front->ChooseSkyName(InternName("map04")).c_str(), "sky7");
}

TEST_F(KorvaneEngineMapLoadTest, ATrainingContinentRunsItsFastDayUnderTheSkyItsRecordNames) {
    // A continent of no tiles: its pack holds only the contents file.
    for (const char* map : {"map14", "map13"}) {
        PackWriter pack;
        mapcontentswriter::MapContentsWriter contents;
        contents.waterLevel = 12.5f;
        // Both names follow from the map: map14 gives contents_map14.mpo inside map14.pak.
        ASSERT_TRUE(pack.AddFile(std::string("contents_") + map + ".mpo", contents.Build()));
        ASSERT_TRUE(pack.Write(content / (std::string(map) + ".pak")));
    }
    StartOnSample();
    // Only map14 is given a record below, which leaves map13 to show the default sky in the second
    // half.
    Resource records(InternName("engine_front_records"));
    front->SetRecords(&records);
    (void)records.HandleCommand(Resource::kAddResource, ArgList("add_resource map14"));
    (void)records.HandleCommand(Resource::kAddProperty, ArgList("add_property map14 skydome sky7"));

    // The command only starts the load; Frames carries it to its end, so the state is checked
    // after that.
    ASSERT_TRUE(Run({"kne_map", "map14"}));
    Frames();
    ASSERT_TRUE(front->IsMapLoaded());
    EXPECT_TRUE(front->IsTiledMap());
    EXPECT_TRUE(Training());
    EXPECT_FLOAT_EQ(engine->GetTimeOfDayCycle().GetTimeScale(), 5760.0f);
    // Ten o'clock counted in seconds: 10 x 3600 = 36000.
    EXPECT_FLOAT_EQ(engine->GetTimeOfDay(), 36000.0f);
    EXPECT_STREQ(front->GetSkyName().c_str(), "sky7");
    EXPECT_EQ(surroundings.Count("LoadSky sky7"), 1u);

    // Another continent: the day-cycle rate and the default sky.
    surroundings.calls.clear();
    // This load follows map14 on the same front, so the training flag, the fast day and the sky7
    // choice must each be replaced and not inherited.
    ASSERT_TRUE(Run({"kne_map", "map13"}));
    Frames();
    ASSERT_TRUE(front->IsMapLoaded());
    EXPECT_FALSE(Training());
    EXPECT_FLOAT_EQ(engine->GetTimeOfDayCycle().GetTimeScale(),
                    20.0f * ClientSettings::Get().dayCycleFactor);
    EXPECT_STREQ(front->GetSkyName().c_str(), "skydome1");
    EXPECT_EQ(surroundings.Count("LoadSky skydome1"), 1u);
}

TEST_F(KorvaneEngineMapLoadTest, TheAvatarPhaseRunsOncePerRunBehindTheCombinedMeshFile) {
    StartOnSample();
    // The avatar cache is reached through the class and not through this front, so it is put back
    // to its initial state; avatars cached by an earlier test would otherwise make the phase below
    // disappear.
    KorvaneEngine::GetAvatarCache() = KorvaneEngine::AvatarCache{};
    // Without the combined mesh file the load goes straight to the map's steps.
    ASSERT_TRUE(front->LoadMap(InternName(samplecontent::kMapName)));
    int32_t percent = 0;
    std::string caption;
    // LoadStep returns true while work remains. An empty caption marks an ordinary map step, so
    // any caption here would mean a caching phase had run.
    while (front->LoadStep(percent, caption)) {
        EXPECT_TRUE(caption.empty()) << caption;
    }
    ASSERT_TRUE(front->IsMapLoaded());

    // The flag is set only after the first load, so the same front and map now take the caching
    // phases and the flag alone accounts for the difference.
    ClientSettings::Get().displayFlags |= ClientSettings::kDisplayCombinedMesh;
    ASSERT_TRUE(front->LoadMap(InternName(samplecontent::kMapName)));
    std::vector<int32_t> avatars;
    int textureSteps = 0;
    // The limit of 500 stops a load that never finishes from hanging the run; the check for a
    // loaded map then fails instead.
    for (int step = 0; step < 500 && front->LoadStep(percent, caption); ++step) {
        if (caption == "@CachingAvatars") {
            avatars.push_back(percent);
        } else if (caption == "@CachingTextures") {
            ++textureSteps;
        }
    }
    EXPECT_TRUE(front->IsMapLoaded());
    EXPECT_TRUE(front->AreAvatarsCached());
    EXPECT_TRUE(front->AreTextureSetsCached());
    EXPECT_GT(textureSteps, 0);
    // Thirty steps share 100 percent, and the fraction is cut off, not rounded: step 1 is 100 / 30
    // = 3, step 2 is 200 / 30 = 6, step 3 is 10 and step 30 is 100.
    ASSERT_EQ(avatars.size(), 30u);
    EXPECT_EQ(avatars[0], 3);
    EXPECT_EQ(avatars[1], 6);
    EXPECT_EQ(avatars[2], 10);
    EXPECT_EQ(avatars.back(), 100);

    // The second map of the run skips them.
    ASSERT_TRUE(front->LoadMap(InternName(samplecontent::kMapName)));
    // The combined mesh flag is still set, so only the filled cache can keep the avatar phase
    // away.
    for (int step = 0; step < 500 && front->LoadStep(percent, caption); ++step) {
        EXPECT_NE(caption, "@CachingAvatars");
    }
    EXPECT_TRUE(front->IsMapLoaded());
    front->ClearLoadFlags();
    // Joined with "or", so a single flag left standing fails the check.
    EXPECT_FALSE(front->IsMapLoaded() || front->AreAvatarsCached() ||
                 front->AreTextureSetsCached() || front->AreObjectsCached());
}

TEST_F(KorvaneEngineMapLoadTest, AMapLoadClearsTheWaypointsAndArmsTheSweep) {
    StartOnSample();
    // The waypoint must exist before the load, or the count of zero below would prove nothing.
    ASSERT_TRUE(front->GetWaypoints()->Create(InternName("here"), {1, 2, 3}, 0x20, 0));
    LoadSample();
    EXPECT_EQ(front->GetWaypoints()->GetCount(), 0u);
    ASSERT_NE(front->GetOrbitSweep(), nullptr);
    EXPECT_TRUE(front->GetOrbitSweep()->startRequest);
    EXPECT_EQ(front->GetSelectedBuilding(), -1);
}

}  // namespace
