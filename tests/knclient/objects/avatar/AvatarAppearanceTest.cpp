// The soldier's look on the client-object fixture, with the sample content's
// soldier models (bodies with their bones, heads) and a few pieces of our
// own: the head by empire, suit, sex and head number, the command-rank
// pieces, head gear, the coffin's model, and the character view's subject.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "AvatarTestSupport.h"
#include "game_engine/animation/MeshSequence.h"
#include "game_engine/sequence/MeshSequenceFactory.h"
#include "knclient/game/objects/ClientObjectViewSubject.h"
#include "knclient/messages/ActionResultMessage.h"
#include "knobjects/shared/properties/GameProperties.h"
#include "knobjects/shared/properties/PropertiesManager.h"
#include "knobjects/shared/registry/GameObjectMessageCode.h"
#include "samplecontent/SampleContent.h"

namespace {

using engine3d::E3DHandle;

// Gives an empty string for a null handle or one without a record, so a missing model shows up as
// a failed comparison instead of a crash. The cast is unchecked: pass handles of mesh sequences
// and nothing else. The name is copied into the result, which therefore does not depend on the
// sequence staying alive.
std::string SequenceName(E3DHandle handle) {
    if (handle.IsNull() || handle.record == nullptr) {
        return {};
    }
    return static_cast<engine3d::MeshSequence*>(handle.record->object)->GetName().c_str();
}

class AvatarAppearanceTest : public avatartest::AvatarFixture {
protected:
    // The radius and the offset given here are the numbers the character view test reads back, 1.3
    // and 0.85. The armor entries name the bodies that the suit and sex changes below switch to,
    // and game_properties backs the options that the event-hat test asks the PropertiesManager
    // for.
    AvatarAppearanceTest()
        : AvatarFixture({{"radius", "1.3"}, {"targetpos_offset", "0 0 0.85"}}, {},
                        {{"aumsi", {{"type", "armor"}}},
                         {"aufsi", {{"type", "armor"}}},
                         {"auflite", {{"type", "armor"}}},
                         {"aumsth", {{"type", "armor"}}},
                         {"game_properties", {{"type", "game"}}}},
                        Models()) {}

    // The sample soldiers and a few pieces of our own.
    static std::vector<MeshFile> Models() {
        std::vector<MeshFile> models = samplecontent::SoldierMeshFiles();
        // Pieces are found by name, so a test that expects another attachment needs its model
        // added here. The armor pieces in this list are all for the male body of empire 0 (aum_),
        // and the hats and shades are all for women (_f).
        for (const char* piece :
             {"aum_left_shinpad", "aum_right_shinpad", "aum_left_forearm", "aum_right_forearm",
              "aum_backplate", "beret_f_au", "Shades_f_au", "cowboy_f", "gday_f", "widebrim_f"}) {
            models.push_back(Rigid(piece));
        }
        return models;
    }
};

TEST_F(AvatarAppearanceTest, TheHeadMapNamesEachSuitsHeadAndNothingAboveHeadFour) {
    // The head number picks the last letter, 0 for a up to 3 for d, and sex 1 or 2 picks the male
    // or female name. With key 0 the name also carries the empire, AU or OL; the rows with keys 4
    // and 5 have names without one. Heads 5 and 7 give a null name for either sex.
    const struct {
        int32_t head, sex, key, empire;
        const char* name;  // null: no model
    } rows[] = {
        {0, 1, 0, 0, "AUlite_m_head_a"}, {2, 2, 0, 1, "OLlite_f_head_c"},
        {3, 1, 5, 2, "male_head_d"},     {3, 2, 4, 2, "female_headhat_d"},
        {1, 1, 4, 0, "male_head_b"},     {5, 1, 0, 0, nullptr},
        {7, 2, 5, 1, nullptr},
    };
    for (const auto& row : rows) {
        const StringRef name = AvatarLooks::HeadModelName(
            AvatarLooks::HeadModelKey(row.head, row.sex, row.key, row.empire));
        if (row.name == nullptr) {
            EXPECT_TRUE(name.IsNull()) << row.head;
        } else {
            ASSERT_FALSE(name.IsNull()) << row.name;
            EXPECT_STREQ(name.c_str(), row.name);
        }
    }
}

TEST_F(AvatarAppearanceTest, ASoldierWearsHisSuitsBodyAndHeadAndAHeadWithoutModelIsLogged) {
    ClientAvatar* soldier = MakeSoldier(901);
    ASSERT_NE(soldier, nullptr);
    EXPECT_EQ(SequenceName(soldier->GetMeshSequence(0)), "aumlite");
    EXPECT_EQ(SequenceName(soldier->Looks().GetHeadMesh()), "AUlite_m_head_a");
    objtest::LogCapture capture;
    // The head number sits from bit 4 upwards in the appearance value, so this asks for head 5,
    // which has no model. The capture has to exist before this call, and the count of 1 also shows
    // that the line is not repeated. Head 2 afterwards proves that the failure does not stick.
    soldier->GetAvatar()->SetAppearance(5 << 4);
    EXPECT_TRUE(soldier->Looks().GetHeadMesh().IsNull());
    EXPECT_EQ(capture.log->CountContaining("Could not initialize head mesh sequence"), 1);
    soldier->GetAvatar()->SetAppearance(2 << 4);
    EXPECT_EQ(SequenceName(soldier->Looks().GetHeadMesh()), "AUlite_m_head_c");
}

// A soldier is made before his create message gives him a sex and an empire
// (and the map's neutral soldiers have none of the three): no head model can
// be his, so he stays headless without an error line, and takes his head once
// he is dressed.
TEST_F(AvatarAppearanceTest, ASoldierWithoutSexOrEmpireStaysHeadlessWithoutALogLine) {
    // Each row has at least one value that no head model exists for: no sex at all, empire 3, or
    // sex 3.
    const struct { int32_t sex, empire; } rows[] = {{0, 0}, {1, 3}, {3, 1}};
    uint16_t guid = 960;
    for (const auto& row : rows) {
        // A fresh capture in each pass keeps the count to this row's soldier.
        objtest::LogCapture capture;
        auto* shared = static_cast<Avatar*>(Make("avatar", guid++, Vector3d()));
        ASSERT_NE(shared, nullptr);
        shared->SetActive(true);
        shared->SetSex(row.sex);
        shared->SetEmpire(row.empire);
        // The suit changes and the new head number all arrive while sex and empire are still
        // unfit, and none of them may log an error.
        shared->SetExosuit(1, 0);
        shared->SetExosuit(0, 0);
        shared->SetAppearance(1 << 4);
        auto* soldier = dynamic_cast<ClientAvatar*>(Client(shared));
        ASSERT_NE(soldier, nullptr);
        EXPECT_TRUE(soldier->Looks().GetHeadMesh().IsNull()) << row.sex << " " << row.empire;
        EXPECT_EQ(capture.log->CountContaining("Could not initialize head mesh sequence"), 0)
            << row.sex << " " << row.empire;
        shared->SetSex(1);
        shared->SetEmpire(0);
        // Head number 1 was set above, so going to 0 is a real change, made after sex and empire
        // have become valid. The head then has to be the one for number 0, ending in a.
        shared->SetAppearance(0);
        EXPECT_EQ(SequenceName(soldier->Looks().GetHeadMesh()), "AUlite_m_head_a");
    }
}

TEST_F(AvatarAppearanceTest, CommandRankHangsItsPiecesAndHeavyOrStealthSuitsNone) {
    // The rank gives the number of pieces up to a limit of five: rank 3 hangs kinds 1 to 3, rank 9
    // hangs all five. Suits 2 and 3 get none even at rank 5.
    const struct {
        int32_t exosuit;
        uint32_t rank;
        int32_t pieces;  // kinds 1..pieces attached
    } rows[] = {{0, 3, 3}, {0, 0, 0}, {0, 9, 5}, {2, 5, 0}, {3, 5, 0}};
    uint16_t guid = 910;
    for (const auto& row : rows) {
        ClientAvatar* soldier = MakeSoldier(guid++, Vector3d(), row.exosuit);
        ASSERT_NE(soldier, nullptr);
        soldier->GetAvatar()->SetCommandRank(row.rank);
        for (int32_t kind = ClientAvatar::kAttachLeftShin; kind <= ClientAvatar::kAttachBackPlate;
             ++kind) {
            // Both sides are booleans, so a piece too many fails just as a missing one does. This
            // relies on the attachment kinds being consecutive and starting at 1 with the left
            // shin.
            EXPECT_EQ(!soldier->Looks().GetAttachment(kind).IsNull(), kind <= row.pieces)
                << "suit " << row.exosuit << " rank " << row.rank << " kind " << kind;
        }
    }
    ClientAvatar* soldier = MakeSoldier(920);
    ASSERT_NE(soldier, nullptr);
    soldier->GetAvatar()->SetCommandRank(3);
    EXPECT_EQ(SequenceName(soldier->Looks().GetAttachment(ClientAvatar::kAttachRightShin)),
              "aum_right_shinpad");
    // Losing the rank must take off the pieces that are already hanging, not just stop new ones.
    soldier->GetAvatar()->SetCommandRank(0);
    for (int32_t kind = ClientAvatar::kAttachLeftShin; kind <= ClientAvatar::kAttachBackPlate;
         ++kind) {
        EXPECT_TRUE(soldier->Looks().GetAttachment(kind).IsNull()) << kind;
    }
}

TEST_F(AvatarAppearanceTest, AChangeOfSexLetsGoOfThePiecesMadeForTheOldBody) {
    ClientAvatar* soldier = MakeSoldier(925);
    ASSERT_NE(soldier, nullptr);
    soldier->GetAvatar()->SetCommandRank(3);
    ASSERT_EQ(SequenceName(soldier->Looks().GetAttachment(ClientAvatar::kAttachRightShin)),
              "aum_right_shinpad");
    // Starts the release count from zero, so that what is counted below comes from the change of
    // sex and not from dressing him.
    queue.Reset();
    soldier->GetAvatar()->SetSex(2);
    for (int32_t kind = ClientAvatar::kAttachLeftShin; kind <= ClientAvatar::kAttachBackPlate;
         ++kind) {
        // rfind with position 0 is a test for a prefix: it returns 0 just when the name begins
        // with aum_. An empty name passes, so a kind with no piece for the new body is accepted.
        EXPECT_NE(SequenceName(soldier->Looks().GetAttachment(kind)).rfind("aum_", 0), 0u) << kind;
    }
    // Three is the number of pieces hung at rank 3. It is a lower bound because the change may
    // release other things as well, such as the old body.
    EXPECT_GE(queue.GetReleaseCount(), 3u);
}

TEST_F(AvatarAppearanceTest, PiecesLetGoWhileTheFrameQueueIsFullAreReleasedAtOnce) {
    ClientAvatar* soldier = MakeSoldier(926);
    ASSERT_NE(soldier, nullptr);
    soldier->GetAvatar()->SetCommandRank(3);
    // The handle is kept so that the piece itself can still be asked about after the soldier has
    // let go of it.
    const E3DHandle shin = soldier->Looks().GetAttachment(ClientAvatar::kAttachRightShin);
    ASSERT_EQ(SequenceName(shin), "aum_right_shinpad");
    const engine3d::MeshSequenceFactory& models = *Engine().GetMeshSequenceFactory();
    const size_t live = models.GetLiveCount();
    queue.Reset();
    // Empty handles take up places in the queue until QueueRelease returns false, which means it
    // is full. The pieces dropped next can then find no place in it.
    while (queue.QueueRelease({})) {
    }
    soldier->GetAvatar()->SetCommandRank(0);
    EXPECT_TRUE(soldier->Looks().GetAttachment(ClientAvatar::kAttachRightShin).IsNull());
    // The engine holds the three pieces no longer, and frees them with the frame.
    EXPECT_EQ(models.GetLiveCount(), live - 3);
    // Clears the empty fillers before the scene ends. The live count has already dropped by three
    // at this point; the handle itself goes dead with the end of the frame.
    queue.Reset();
    (void)Engine().EndScene();
    EXPECT_FALSE(shin.IsLive());
}

// The body's animation made again while the frame's queue is full: the old
// one goes back to the engine at once instead of staying on the body.
TEST_F(AvatarAppearanceTest, ABodyAnimationMadeAgainWhileTheFrameQueueIsFullLetsTheOldOneGo) {
    ClientAvatar* soldier = MakeSoldier(927);
    ASSERT_NE(soldier, nullptr);
    const E3DHandle body = soldier->GetMeshSequence(0);
    const E3DHandle old = soldier->Body().GetBodyAnimation();
    ASSERT_FALSE(body.IsNull());
    ASSERT_FALSE(old.IsNull());
    const auto* sequence = static_cast<const engine3d::MeshSequence*>(body.record->object);
    // The count is taken while the old animation is attached. Making it again must add one system
    // and remove one, so the same number afterwards shows that the old one did not stay behind on
    // the body.
    const size_t systems = sequence->GetAnimationSystemCount();
    queue.Reset();
    while (queue.QueueRelease({})) {
    }
    soldier->Body().CreateBodyAnimation();
    EXPECT_FALSE(soldier->Body().GetBodyAnimation().IsNull());
    EXPECT_EQ(sequence->GetAnimationSystemCount(), systems);
    // No frame has ended since the call, so the old animation must have been freed at once and not
    // put off.
    EXPECT_FALSE(old.IsLive());
    queue.Reset();
}

TEST_F(AvatarAppearanceTest, AStandardIssueWomanWithTheBeretGetsTheHatHeadAndTheBeret) {
    ClientAvatar* soldier = MakeSoldier(930, Vector3d(), 4);
    ASSERT_NE(soldier, nullptr);
    Avatar& avatar = *soldier->GetAvatar();
    // Suit 4 with sex 2 gives the body aufsi. Option 29 then brings both the beret and the head
    // made to go under a hat, and option 31 adds the shades.
    avatar.SetSex(2);
    EXPECT_EQ(SequenceName(soldier->GetMeshSequence(0)), "aufsi");
    avatar.SetAppearanceOption29(true);
    EXPECT_EQ(SequenceName(soldier->Looks().GetHeadMesh()), "female_headhat_a");
    EXPECT_EQ(SequenceName(soldier->Looks().GetAttachment(ClientAvatar::kAttachHat)), "beret_f_au");
    avatar.SetAppearanceOption31(true);
    EXPECT_EQ(SequenceName(soldier->Looks().GetAttachment(ClientAvatar::kAttachShades)),
              "Shades_f_au");
    // A light suit without the bare head wears no head gear.
    avatar.SetExosuit(0, 0);
    EXPECT_EQ(SequenceName(soldier->GetMeshSequence(0)), "auflite");
    EXPECT_TRUE(soldier->Looks().GetAttachment(ClientAvatar::kAttachHat).IsNull());
    EXPECT_TRUE(soldier->Looks().GetAttachment(ClientAvatar::kAttachShades).IsNull());
}

// In the game's event-hat mode every soldier who wears head gear wears an
// event hat over the hat head, whichever flag he chose and with none.
TEST_F(AvatarAppearanceTest, InTheEventHatModeEveryHeadGearWearerWearsAnEventHat) {
    GameProperties* options = PropertiesManager::Instance()->GetGameProperties();
    ASSERT_NE(options, nullptr);
    // kUseCowboyHats is a bit number, hence the shift. The properties come from a shared instance,
    // so the flags are set back to 0 at the end of the test to keep the mode out of later ones.
    options->gameFlags |= 1u << GameProperties::kUseCowboyHats;
    const struct {
        bool beret, hat;
        const char* worn;
    } rows[] = {{false, false, "cowboy_f"}, {true, false, "gday_f"}, {false, true, "widebrim_f"}};
    uint16_t guid = 935;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.worn);
        ClientAvatar* soldier = MakeSoldier(guid++, Vector3d(), 4);
        ASSERT_NE(soldier, nullptr);
        Avatar& avatar = *soldier->GetAvatar();
        avatar.SetSex(2);
        avatar.SetAppearanceOption29(row.beret);
        avatar.SetAppearanceOption30(row.hat);
        // Rebuilds the head explicitly, so that the first row, which turns no option on, goes
        // through the choice of hat as well.
        soldier->Looks().InitializeHeadMeshSequence();
        EXPECT_EQ(SequenceName(soldier->Looks().GetHeadMesh()), "female_headhat_a");
        EXPECT_EQ(SequenceName(soldier->Looks().GetAttachment(ClientAvatar::kAttachHat)), row.worn);
    }
    options->gameFlags = 0;
}

TEST_F(AvatarAppearanceTest, ACoffinShowsItsEmpiresCorpseModelAndNoHead) {
    ClientAvatar* soldier = MakeSoldier(940);
    ASSERT_NE(soldier, nullptr);
    Avatar& avatar = *soldier->GetAvatar();
    avatar.SetEmpire(1);
    avatar.AssignAvatarFlag(Avatar::kCorpseReleased, true);
    const std::vector<StringRef> names = soldier->GetMeshNames();
    ASSERT_EQ(names.size(), 1u);
    EXPECT_STREQ(names[0].c_str(), "coffin_ol");
    // Even an explicit rebuild must not give a coffin a head.
    soldier->Looks().InitializeHeadMeshSequence();
    EXPECT_TRUE(soldier->Looks().GetHeadMesh().IsNull());
}

TEST_F(AvatarAppearanceTest, TheCharacterViewsSubjectFramesTheSoldierAndLetsGoOfHimWhenDeleted) {
    ClientAvatar* soldier = MakeSoldier(950, Vector3d(3.0f, 4.0f, 5.0f));
    ASSERT_NE(soldier, nullptr);
    soldier->ShowInCharacterView();
    EXPECT_TRUE(soldier->Looks().IsCharacterView());
    ClientObjectViewSubject subject(*soldier);
    EXPECT_FLOAT_EQ(subject.GetRadius(), 1.3f);
    float centre[3];
    subject.GetViewCenter(centre);
    // The centre is the offset from the object's definition and not a place in the world: the
    // soldier stands at z 5, yet the value is 0.85. GetPosition is the call that gives his place.
    EXPECT_FLOAT_EQ(centre[2], 0.85f);
    float at[3];
    subject.GetPosition(at);
    EXPECT_FLOAT_EQ(at[1], 4.0f);
    struct Watcher : UIGameObjectViewSubject::Watcher {
        void OnSubjectMessage(UIGameObjectViewSubject&, int32_t code) override {
            codes.push_back(code);
        }
        std::vector<int32_t> codes;
    } watcher;
    subject.Subscribe(watcher);
    // The subject outlives its soldier here. By the end of the next frame it must have told its
    // watcher exactly once, dropped its pointer, and answer 0 for the radius instead of reaching
    // into the deleted object.
    manager->DestroyGameObject(soldier->GetGameObject(), true);
    NextFrame();
    ASSERT_EQ(watcher.codes.size(), 1u);
    EXPECT_EQ(watcher.codes[0], static_cast<int32_t>(GameObject_Deleting));
    EXPECT_EQ(subject.GetObject(), nullptr);
    EXPECT_FLOAT_EQ(subject.GetRadius(), 0.0f);
}

TEST_F(AvatarAppearanceTest, AViewLetsGoOfASubjectThatIsReplacedWhileItShowsIt) {
    // The front end makes a new subject when its soldier changed; a view
    // still showing the old one must not draw through it afterwards.
    ClientAvatar* soldier = MakeSoldier(951, Vector3d());
    ASSERT_NE(soldier, nullptr);
    // Held by pointer so that it can be destroyed while the view still shows it. The view was
    // given a plain pointer, so it has to be cleared by the time the subject is gone.
    auto subject = std::make_unique<ClientObjectViewSubject>(*soldier);
    UIGameObjectView view;
    view.SetObject(subject.get());
    ASSERT_EQ(view.GetObject(), subject.get());
    subject.reset();
    EXPECT_EQ(view.GetObject(), nullptr);
    // The soldier himself stays, and a new subject shows him.
    ClientObjectViewSubject again(*soldier);
    view.SetObject(&again);
    EXPECT_EQ(view.GetObject(), &again);
}

TEST_F(AvatarAppearanceTest, InTheGamesEventModeACoffinIsItsEmpiresCake) {
    ASSERT_NE(game->GetGameState(), nullptr);
    const char* const normal[] = {"coffin_au", "coffin_ol", "coffin_zu"};
    const char* const event[] = {"pie", "cake", "doughnuts"};
    uint16_t guid = 960;
    // The event value 1 comes first, so the 0 after it also proves that the mode switches off
    // again; 2 shows that not every value other than 0 means the event.
    for (const uint32_t value : {1u, 0u, 2u}) {
        // The server's game state value, as the world session hands it on.
        game->Receiver().OnReceive(KorvaneAttributeMessage(0, 112, value));
        for (int32_t empire = 0; empire < 3; ++empire) {
            SCOPED_TRACE(testing::Message() << "value " << value << " empire " << empire);
            ClientAvatar* soldier = MakeSoldier(guid++);
            ASSERT_NE(soldier, nullptr);
            soldier->GetAvatar()->SetEmpire(empire);
            soldier->GetAvatar()->AssignAvatarFlag(Avatar::kCorpseReleased, true);
            const std::vector<StringRef> names = soldier->GetMeshNames();
            ASSERT_EQ(names.size(), 1u);
            // Both name lists are indexed by empire, so their order has to follow the empire
            // numbers 0 to 2.
            EXPECT_STREQ(names[0].c_str(), (value == 1 ? event : normal)[empire]);
        }
    }
}

TEST(AvatarAppearanceTables, RankSwapPackagesAndRibbonCells) {
    using Packages = std::vector<std::string>;
    // The packages run from the highest down to swap00. Rank 13 starts at swap02 and rank 14 at
    // swap03, so a step lies between them; even rank 0 gets two, and rank 25 starts at swap04.
    EXPECT_EQ(AvatarLooks::RankSwapPackages(13), (Packages{"swap02", "swap01", "swap00"}));
    EXPECT_EQ(AvatarLooks::RankSwapPackages(14),
              (Packages{"swap03", "swap02", "swap01", "swap00"}));
    EXPECT_EQ(AvatarLooks::RankSwapPackages(0), (Packages{"swap01", "swap00"}));
    EXPECT_EQ(AvatarLooks::RankSwapPackages(25).front(), "swap04");
    // The material number is 1023 minus the value, and the cell is that number's place in a grid
    // of 32 by 32. For 990 that is 33, and 33 = 1 * 32 + 1 gives column 1, row 1. Values outside 0
    // to 1023 are hidden.
    const struct {
        int32_t value;
        const char* material;  // null: hidden
        int32_t column, row;
    } ribbons[] = {{0, "award_clr_1023", 31, 31},
                   {1023, "award_clr_0", 0, 0},
                   {990, "award_clr_33", 1, 1},
                   {1024, nullptr, 0, 0},
                   {-1, nullptr, 0, 0}};
    for (const auto& r : ribbons) {
        SCOPED_TRACE(r.value);
        std::string material;
        // -1 is no valid cell, so an output that RibbonCell leaves unset cannot pass for column or
        // row 0.
        int32_t column = -1;
        int32_t row = -1;
        ASSERT_EQ(AvatarLooks::RibbonCell(r.value, material, column, row), r.material != nullptr);
        if (r.material != nullptr) {
            EXPECT_EQ(material, r.material);
            EXPECT_EQ(column, r.column);
            EXPECT_EQ(row, r.row);
        }
    }
}

// A surface effect runs over the soldier's head as over his body, unless
// the virtual-training look is on.
TEST_F(AvatarAppearanceTest, ASurfaceEffectReachesTheHeadUnlessTheTrainingLookIsOn) {
    (void)Engine().GetMaterialFactory().LocateMaterial(InternName("shimmer"));
    ASSERT_TRUE(Engine().GetMaterialFactory().MaterialExists(InternName("shimmer")));
    // Reads through the record without a null check, so the loop asserts that head and body both
    // exist before calling it.
    const auto passing = [](E3DHandle handle) {
        auto* sequence = static_cast<engine3d::MeshSequence*>(handle.record->object);
        return sequence->GetSurfaceEffects().IsRunning(engine3d::SurfaceEffects::kSecondPass);
    };
    const struct { bool trainingLook, shown; } rows[] = {{false, true}, {true, false}};
    uint16_t guid = 960;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.trainingLook);
        ClientAvatar* soldier = MakeSoldier(guid++);
        ASSERT_NE(soldier, nullptr);
        ASSERT_FALSE(soldier->Looks().GetHeadMesh().IsNull());
        ASSERT_FALSE(soldier->GetMeshSequence(0).IsNull());
        // The look has to be set before the effect starts. With it on, the second pass must run on
        // neither the head nor the body, so both are held to the same expected value.
        soldier->SetFlag(ClientGameObject::Flag::kVrEffectOn, row.trainingLook);
        soldier->StartSurfaceEffect(InternName("shimmer"), 0xff00ff00u, 0.2f, 0.2f, 0.5f);
        EXPECT_EQ(passing(soldier->Looks().GetHeadMesh()), row.shown);
        EXPECT_EQ(passing(soldier->GetMeshSequence(0)), row.shown);
    }
}

}  // namespace
