// The sample content's shifter on the client-object fixture: its record,
// model, clips and package as the sample content tool writes them, made by
// the console line a person types under scripts/run.
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "animwriter/AnimWriter.h"
#include "core/math/CRandom.h"
#include "game_engine/Engine3d.h"
#include "game_engine/animation/AnimationFactory.h"
#include "game_engine/animation/AnimationSystem.h"
#include "game_engine/animation/AnimationTestSupport.h"
#include "game_engine/resources/AnimationPackageFactory.h"
#include "knclient/engine/DeferredCommandQueue.h"
#include "knclient/game/ClientObjectTestSupport.h"
#include "knclient/game/objects/ClientObjectRegistry.h"
#include "knclient/objects/ClientObjects.h"
#include "knclient/objects/items/ClientShifter.h"
#include "knobjects/shared/registry/GameObject.h"
#include "meshchunkwriter/MeshFileWriter.h"
#include "samplecontent/SampleContent.h"

namespace {

// Runs the sample shifter from a console command to its death, with content written into a
// temporary folder for each test. The fixture hands record and model to its base, writes and opens
// the animation pack, then replays the package text into the engine. Each test makes its creature
// through the console line and reads the result from the game object, the frame's queue and the
// animation system. What an update queues reaches the engine only once the queue is flushed, so
// the order of those calls matters.
std::vector<gametest::ObjectRecord> SampleRecords() {
    objtest::TestObjectDatabase::Keys keys;
    for (const auto& [key, value] : samplecontent::ShifterRecordKeys()) {
        keys.emplace_back(key, value);
    }
    return {{samplecontent::kShifterType, keys}};
}

class SampleShifterTest : public clientobjtest::ClientObjectFixture {
protected:
    // The order matters: links must be filled before the factory is built from them, and the pack
    // must lie in the folder before OpenPack looks for it. The package text comes last, when the
    // clips' pack is open.
    SampleShifterTest() : ClientObjectFixture(SampleRecords(), {samplecontent::ShifterMeshFile()}) {
        RegisterClientObjects(ClientObjectRegistry::Instance());
        links.files = &files;
        links.contentRoot = folder.Path();
        links.writableFolder = folder.Path();
        EXPECT_TRUE(animwriter::WriteAnimationPack(folder.Join(samplecontent::kAnimationPack),
                                                   samplecontent::BuildShifterAnimations()));
        animations = std::make_unique<engine3d::AnimationFactory>(links);
        EXPECT_TRUE(animations->OpenPack(InternName("anims"), 0));
        RunPackage(samplecontent::ShifterPackageText());
    }
    // Objects go while the animation factory still exists, since the fixture's members are
    // destroyed only after this body.
    ~SampleShifterTest() override {
        manager->Reset();
        manager->ProcessFrame();
    }

    // The package's lines as the engine's database replays them.
    void RunPackage(const std::string& text) {
        // A word's index here is the id given to HandleToken, so the order of the list must not
        // change.
        static const char* const kTokens[] = {"ap_begin", "ap_add", "ap_audio_callback", "ap_end"};
        std::istringstream lines(text);
        for (std::string line; std::getline(lines, line);) {
            std::istringstream words(line);
            std::vector<std::string> tokens;
            for (std::string word; words >> word;) {
                tokens.push_back(word);
            }
            // The pointers borrow from tokens, so they are gathered only once that vector has
            // stopped growing. The command word itself stays in front as argv[0].
            std::vector<const char*> argv;
            for (const std::string& token : tokens) {
                argv.push_back(token.c_str());
            }
            for (int id = 0; id < 4; ++id) {
                // A blank line yields no tokens, so the empty check has to come before tokens[0].
                // Lines with another first word are skipped.
                if (!tokens.empty() && tokens[0] == kTokens[id]) {
                    Engine().GetAnimationPackageFactory()->HandleToken(id, int(argv.size()),
                                                                       argv.data());
                }
            }
        }
    }
    // Returns null when no object has the guid or its client side is another class. ASSERT macros
    // cannot be used in a function that returns a value, so callers assert on the result.
    ClientShifter* MakeFromConsole(uint16_t guid) {
        GameParts::Run("ic_create " + std::string(samplecontent::kShifterType) + " 1032 1021 sur " +
                       std::to_string(guid));
        GameObject* object = manager->GetObject(guid);
        EXPECT_NE(object, nullptr);
        return object != nullptr ? dynamic_cast<ClientShifter*>(Client(object)) : nullptr;
    }
    // Needs a shifter whose animation system handle is not null, as the record is followed
    // unchecked.
    static const engine3d::AnimationSystem& System(const ClientShifter& shifter) {
        return *static_cast<engine3d::AnimationSystem*>(
            shifter.GetAnimationSystem().record->object);
    }

    // files is built from folder, and links points at files, so this order lets the factory,
    // declared last, be destroyed first.
    TempFolder folder;
    engine3d::test::FolderFiles files{folder};
    engine3d::AnimationFactoryLinks links;
    std::unique_ptr<engine3d::AnimationFactory> animations;
};

TEST_F(SampleShifterTest, TheConsoleMakesOneWithItsSizeNeckAndEverySlotBound) {
    // Seeded before creation, because the size is drawn while the creature is made.
    CRandom::Global().Seed(1);
    ClientShifter* shifter = MakeFromConsole(9004);
    ASSERT_NE(shifter, nullptr);
    const GameObject& object = *shifter->GetGameObject();
    EXPECT_FLOAT_EQ(object.GetPosition().x, 1032.0f);
    EXPECT_FLOAT_EQ(object.GetPosition().y, 1021.0f);
    // The first draw of the generator seeded 1 is 41.
    for (float s : object.GetScale()) {
        // About 0.8005, the same on all three axes: one draw serves them all.
        EXPECT_FLOAT_EQ(s, 0.8f + 41.0f / 32767.0f * 0.4f);
    }
    EXPECT_EQ(shifter->GetNeckBone(), 2) << "Bip01_Neck";
    ASSERT_FALSE(shifter->GetAnimationSystem().IsNull());
    const std::vector<std::string> slots = samplecontent::ShifterSlotNames();
    // Stops the test before the loop could index past the end of the names.
    ASSERT_EQ(slots.size(), size_t(ClientShifter::kSlotCount));
    for (int32_t slot = 0; slot < ClientShifter::kSlotCount; ++slot) {
        SCOPED_TRACE(slot);
        EXPECT_EQ(slots[size_t(slot)], ClientShifter::SlotName(slot));
        EXPECT_GT(System(*shifter).GetAnimationDuration(slot), 0.0f) << "a clip behind the slot";
    }
}

TEST_F(SampleShifterTest, SeenItIdlesOnItsOwnClipAndUnseenItFallsDeadAtOnce) {
    ClientShifter* shifter = MakeFromConsole(9005);
    ASSERT_NE(shifter, nullptr);
    shifter->SetFlag(ClientObjectFlags::kDrawn, true);
    // Emptied first, so that the count of one below can only come from this update.
    queue.Reset();
    (void)shifter->Update(0.1f);
    ASSERT_EQ(queue.GetAnimationCount(), 1u);
    EXPECT_EQ(queue.GetAnimation(0).index, ClientShifter::kIdle1);
    // The update merely queued the idle, so the loop option is read after the flush.
    queue.Flush(Engine());
    ASSERT_NE(System(*shifter).GetLoopOption(), nullptr);
    EXPECT_STREQ(System(*shifter).GetLoopOption()->animation.c_str(), "sample_shifter_idle1");

    // Out of sight it lets go, and a death then runs to its held end.
    shifter->SetFlag(ClientObjectFlags::kDrawn, false);
    (void)shifter->Update(0.1f);
    shifter->GetGameObject()->SetActive(true);
    queue.Reset();
    shifter->GetGameObject()->SetHealth(0.0f);
    ASSERT_TRUE(shifter->GetGameObject()->IsDestroyed());
    // The generator is not seeded in this test, so any clip from kDeath1 to kDeath3 is accepted.
    const int32_t death = shifter->GetCurrentAnimation();
    EXPECT_GE(death, ClientShifter::kDeath1);
    EXPECT_LE(death, ClientShifter::kDeath3);
    // Nothing queued and no one-shot running, yet the system has influence: the death pose was
    // applied directly, without a flush.
    EXPECT_EQ(queue.GetAnimationCount(), 0u);
    EXPECT_EQ(System(*shifter).GetOneShot(), nullptr);
    EXPECT_TRUE(System(*shifter).HasInfluence());
    // It lies at the clip's held end: the body, 0.9 up at rest, is down at
    // 0.35 (times the creature's size, at most 1.2).
    Vector3d body;
    ASSERT_TRUE(Engine().GetBonePos(shifter->GetMeshSequence(0), 1, body));
    // Measured from the creature's own height. The largest size gives 0.35 x 1.2 = 0.42, under the
    // limit, while even the smallest one standing would give 0.9 x 0.8 = 0.72.
    EXPECT_LT(body.z - shifter->GetGameObject()->GetPosition().z, 0.45f);
}

}  // namespace
