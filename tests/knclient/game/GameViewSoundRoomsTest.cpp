// The game's sounds are placed in the interiors the listener is placed in:
// the view hands its sound system the running engine's locations, so a sound
// beyond the listener's room is muffled and one beside him is not; and the
// sound system's idle stamps run on the engine's running time.
#include <gtest/gtest.h>

#include <memory>

#include "../../game_engine/PortalTestSupport.h"
#include "core/files/DataBaseManager.h"
#include "knclient/game/ClientObjectTestSupport.h"
#include "knclient/game/view/GameView.h"
#include "knclient/sound/SoundSystem.h"
#include "packwriter/PackWriter.h"
#include "platform/sound/NullAudioDevice.h"
#include "soundwriter/SoundWriter.h"
#include "support/TempFolder.h"

using clientobjtest::ClientObjectFixture;

namespace {

// "bunker": an interior of one box region 5 over x, y and z 0 to 4, placed
// at (500, 500, 0).
MeshFile SoundRoomsBunker() {
    PortalFile portals = engine3d::test::PortalFixture::Empty();
    portals.name = "bunker";
    portals.outsideList = {1};
    portals.regions.push_back(engine3d::test::PortalFixture::BoxRegion(5, {0, 0, 0, 4, 4, 4}));
    MeshFile f = engine3d::test::PortalFixture::House(portals);
    f.name = f.meshes[0].name = "bunker";
    f.bounds = {0, 0, 0, 4, 4, 4};
    return f;
}

class GameViewSoundRoomsTest : public ClientObjectFixture {
protected:
    GameViewSoundRoomsTest() : ClientObjectFixture({}, {SoundRoomsBunker()}) {}

    void SetUp() override {
        const engine3d::E3DHandle tree = Engine().CreateQuadTree(0, 0, 1024, 1024, 4);
        const int32_t still[3] = {0, 0, 0};
        ASSERT_TRUE(
            Engine().AddQuadTree(tree, InternName("bunker"), 7, {500, 500, 0}, {1, 1, 1}, still));
        ASSERT_TRUE(Engine().SetUniverse("map01", manager->GetSpherePackFactory(), {}, tree, {}));
        soundwriter::BankWriter bank;
        bank.Add("hum", soundwriter::MakeFill(44100, 0));
        ASSERT_TRUE(bank.Write(sounds.Path() + "/3dsounds"));
        sound = std::make_unique<SoundSystem>(std::make_unique<platform::sound::NullAudioDevice>(),
                                              sounds.Path());
        ASSERT_TRUE(
            sound->SelectProvider(platform::sound::kFallbackProviderName, "3dsounds", false));
        view.SetSoundSystem(sound.get());
    }
    void TearDown() override {
        view.Release();
        sound.reset();
    }

    // The room occlusion of a sound started at source while the listener
    // stands at listener (in the location the engine gives him, as the
    // frame's draw does); -1 when it did not start.
    float RoomOcclusionOf(const Vector3d& listener, const Vector3d& source) {
        const int32_t angles[3] = {0, 0, 0};
        sound->UpdateListener(0.0f, listener, angles, Engine().GetLocationId(listener), false);
        const int32_t id = sound->PlaySound3D("hum", 1, source, Vector3d(), 1.0f, 100.0f, 1.0f, 0);
        Sound3DProvider* provider = sound->GetProvider();
        for (int i = 0; i < platform::sound::kVoiceCount; ++i) {
            if (id != 0 && provider->GetVoice(i).GetPlayId() == id) {
                const float occlusion = provider->GetVoice(i).GetRoomOcclusion();
                sound->StopSound3D(id);
                return occlusion;
            }
        }
        return -1.0f;
    }

    TempFolder sounds;
    std::unique_ptr<SoundSystem> sound;
    GameView view;
};

TEST_F(GameViewSoundRoomsTest, ASoundBeyondTheListenersRoomIsMuffledAndOneInItIsNot) {
    const Vector3d inside(501, 501, 1);
    const Vector3d insideToo(502, 503, 2);
    const Vector3d outside(506, 501, 1);
    const Vector3d outsideToo(510, 508, 1);
    ASSERT_NE(Engine().GetLocationId(inside), Engine().GetLocationId(outside));
    ASSERT_EQ(Engine().GetLocationId(inside), Engine().GetLocationId(insideToo));
    struct Case {
        const char* what;
        Vector3d listener;
        Vector3d source;
        float occlusion;
    };
    const Case cases[] = {
        {"both outside", outside, outsideToo, 0.0f},
        {"listener outside, sound in the bunker", outside, inside, 0.5f},
        {"both in the bunker", inside, insideToo, 0.0f},
        {"listener in the bunker, sound outside", inside, outside, 0.5f},
    };
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(RoomOcclusionOf(c.listener, c.source), c.occlusion) << c.what;
    }
}

TEST_F(GameViewSoundRoomsTest, IdleSamplesAreReleasedByTheEnginesRunningTime) {
    PackWriter pack;
    pack.AddFile("click.wav",
                 soundwriter::BuildWav(soundwriter::MakeTone(22050, 16, 1, 100), 22050, 16, 1));
    ASSERT_TRUE(pack.Write(content / "clicks.pak"));
    ASSERT_TRUE(DataBaseManager::GetInstance().OpenPack("clicks"));
    const int32_t angles[3] = {0, 0, 0};
    // The engine has run 100 s before the sample's use; the listener none.
    Engine().AdvanceTime(100.0f);
    ASSERT_NE(sound->PreloadSample("click.wav"), 0u);
    EXPECT_FLOAT_EQ(sound->Now(), Engine().GetTotalTime());
    // A minute of listener time later the engine's clock has not moved:
    // the sample is not idle and stays.
    sound->UpdateListener(61.0f, Vector3d(), angles, GameView::kOutside, false);
    EXPECT_EQ(sound->GetLoadedSampleCount(), 1u);
    // A minute of engine time later it is idle and goes.
    Engine().AdvanceTime(61.0f);
    sound->UpdateListener(61.0f, Vector3d(), angles, GameView::kOutside, false);
    EXPECT_EQ(sound->GetLoadedSampleCount(), 0u);
}

}  // namespace
