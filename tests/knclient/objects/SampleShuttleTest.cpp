// The sample content's orbital shuttle on the client-object fixture: its
// record, hull, clips and package as the sample content tool writes them.
// Its two clips are bound, each plays over its 20 s, and the lift-off code
// starts the climb with its fade at 80 % of it.
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "animwriter/AnimWriter.h"
#include "game_engine/Engine3d.h"
#include "game_engine/animation/AnimationFactory.h"
#include "game_engine/animation/AnimationTestSupport.h"
#include "game_engine/resources/AnimationPackageFactory.h"
#include "knclient/game/ClientObjectTestSupport.h"
#include "knclient/game/objects/ClientObjectRegistry.h"
#include "knclient/objects/ClientObjects.h"
#include "knclient/objects/vehicles/flight/ClientFlightVehicle.h"
#include "knclient/objects/vehicles/flight/OrbitalShuttleInfo.h"
#include "knobjects/shared/registry/GameObjectManager.h"
#include "samplecontent/SampleContent.h"

namespace {

// Checks that the sample shuttle gets its timing from its bound clips and reacts to a broadcast
// lift-off. The fixture gives record and hull to its base, writes and opens the animation pack,
// then feeds the package text to the engine line by line. The test makes the craft through the
// shared manager and reads the timing and flags back from its client side. Setup has to finish
// before the craft is made, as its clips are looked up through that package.
std::vector<gametest::ObjectRecord> SampleShuttleRecords() {
    objtest::TestObjectDatabase::Keys keys;
    for (const auto& [key, value] : samplecontent::ShuttleRecordKeys()) {
        keys.emplace_back(key, value);
    }
    return {{samplecontent::kShuttleType, keys}};
}

class SampleShuttleTest : public clientobjtest::ClientObjectFixture {
protected:
    SampleShuttleTest()
        : ClientObjectFixture(SampleShuttleRecords(), {samplecontent::ShuttleMeshFile()}) {
        RegisterClientObjects(ClientObjectRegistry::Instance());
        links.files = &files;
        links.contentRoot = folder.Path();
        links.writableFolder = folder.Path();
        // The pack has to be on disk before OpenPack below, which finds it through the content
        // root set above.
        EXPECT_TRUE(animwriter::WriteAnimationPack(folder.Join(samplecontent::kAnimationPack),
                                                   samplecontent::BuildShuttleAnimations()));
        animations = std::make_unique<engine3d::AnimationFactory>(links);
        EXPECT_TRUE(animations->OpenPack(InternName("anims"), 0));
        std::istringstream lines(samplecontent::ShuttlePackageText());
        // The position in this list is the id passed to HandleToken, so the entries must keep
        // their order.
        static const char* const kTokens[] = {"ap_begin", "ap_add", "ap_audio_callback", "ap_end"};
        for (std::string line; std::getline(lines, line);) {
            std::istringstream words(line);
            std::vector<std::string> tokens;
            for (std::string word; words >> word;) {
                tokens.push_back(word);
            }
            // Filled after tokens is complete: a growing vector may move its strings and leave
            // these pointers dangling.
            std::vector<const char*> argv;
            for (const std::string& token : tokens) {
                argv.push_back(token.c_str());
            }
            for (int id = 0; id < 4; ++id) {
                // The empty check guards tokens[0] on blank lines.
                if (!tokens.empty() && tokens[0] == kTokens[id]) {
                    Engine().GetAnimationPackageFactory()->HandleToken(id, int(argv.size()),
                                                                       argv.data());
                }
            }
        }
    }
    // Clears the objects first, while the factory is still owned by the fixture.
    ~SampleShuttleTest() override {
        manager->Reset();
        manager->ProcessFrame();
        // The shuttle's animation system lives in its mesh until the engine
        // goes: its clips stay.
        static auto* kept = new std::vector<std::unique_ptr<engine3d::AnimationFactory>>();
        // Moving leaves the member null, so the fixture destroys no factory. The vector is
        // allocated once and never deleted, so the clips also outlast static destruction.
        kept->push_back(std::move(animations));
    }

    // Declared before files, which is built from it.
    TempFolder folder;
    engine3d::test::FolderFiles files{folder};
    engine3d::AnimationFactoryLinks links;
    std::unique_ptr<engine3d::AnimationFactory> animations;
};

TEST_F(SampleShuttleTest, ItsClipsAreBoundAndTheLiftOffPlaysOverTwentySeconds) {
    GameObject* shared = Make(samplecontent::kShuttleType, 4103, Vector3d(979, 1074, 100));
    ASSERT_NE(shared, nullptr);
    auto* shuttle = dynamic_cast<ClientFlightVehicle*>(Client(shared));
    ASSERT_NE(shuttle, nullptr);
    ASSERT_TRUE(shuttle->IsOrbitalShuttle());
    ASSERT_FALSE(shuttle->GetAnimationSystem().IsNull());
    // Follows a pointer, so the asserts above must first have established an orbital shuttle with
    // an animation system.
    const ShuttleTiming& timing = *shuttle->GetShuttle().GetShuttleTiming();
    EXPECT_NEAR(timing.liftoffLength, 20.0f, 1e-3f);
    EXPECT_NEAR(timing.landingLength, 20.0f, 1e-3f);
    EXPECT_FLOAT_EQ(timing.durationA, 20.0f);
    EXPECT_FLOAT_EQ(timing.durationB, 20.0f);
    // Sent through the manager instead of called on the shuttle, so the test also covers the way
    // the code reaches it.
    manager->BroadcastCode(ClientFlightVehicle::kCodeShuttleLiftoff);
    EXPECT_TRUE(shuttle->GetShuttle().GetShuttleFlags().Test(ClientFlightVehicle::kShuttleLiftingOff));
    // 20 x 0.8 = 16, counted from the start of the climb.
    EXPECT_NEAR(shuttle->GetShuttle().GetShuttleInfo()->fadeStart, 16.0f, 1e-3f);
}

}  // namespace
