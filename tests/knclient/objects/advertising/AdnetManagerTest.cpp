// The advertising manager over the scripted library: the creative states a
// billboard walks, shared downloads, refused media, files kept from an
// earlier run, rotation while a video plays, and the offline form.
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../MapObjectTestSupport.h"
#include "knclient/game/links/AdnetConsole.h"
#include "knclient/game/links/BillboardVideoManager.h"
#include "knclient/objects/advertising/AdnetManager.h"
#include "knclient/objects/advertising/ClientBillboard.h"
#include "knobjects/shared/buildings/Billboard.h"
#include "platform/advertising/AdnetLibrary.h"
#include "support/TempFolder.h"

using mapobjtest::MapObjectFixture;

namespace {

using State = BillboardCreative::State;

// Starts every buffer with the four characters "DDS ", which the manager takes as the mark of a
// texture; the refused-media test shows that bytes without them are turned down. The first four
// bytes are written without a size check, so size must be at least 4.
std::vector<uint8_t> DdsBytes(size_t size) {
    std::vector<uint8_t> bytes(size, 0x5A);
    bytes[0] = 'D';
    bytes[1] = 'D';
    bytes[2] = 'S';
    bytes[3] = ' ';
    return bytes;
}

// Holds a temporary folder and a scripted library that the tests hand to an AdnetManager of their
// own. The manager is a local of each test, so its cache starts empty, while the console history
// and the video manager are shared by the whole process.
class AdnetManagerTest : public MapObjectFixture {
protected:
    AdnetManagerTest()
        : MapObjectFixture({{"billboard",
                             {{"type", "billboard"},
                              {"offset_center", "0 0 5"},
                              {"offset_top_left", "0 -4 8"},
                              {"offset_bottom_right", "0 4 2"}}}}) {
        // The console history is static, so lines of an earlier test would satisfy HasLine here.
        // It is emptied on the way in and again in the destructor.
        AdnetConsole::ClearHistory();
        // The script is a chain of handles: element "pepper_drink" is 11, its rotation offers
        // creative 21 and then 22, and those carry media 77 and 78. The media number names the
        // file on disk, so creative 21 ends up as ad_tex77.dds. Tests key their scripted statuses
        // by the same handles: 900 for the zone, 11 for the element, 21 for the creative.
        library.zoneHandle = 900;
        library.elements["pepper_drink"] = 11;
        library.rotations[11] = {21, 22};
        library.creatives[21] = {77, adnet::kMediaImage, "pepper.dds", DdsBytes(64)};
        library.creatives[22] = {78, adnet::kMediaImage, "pepper2.dds", DdsBytes(64)};
    }
    ~AdnetManagerTest() override { AdnetConsole::ClearHistory(); }

    // Returns null when the object can't be made or its client side is not a billboard, so callers
    // assert on the result before using it. The check inside is an EXPECT because gtest's ASSERT
    // macros need a function that returns void.
    ClientBillboard* MakeBillboard(uint16_t guid, const std::string& element) {
        GameObject* object = Make("billboard", guid, Vector3d(100, 200, 0));
        EXPECT_NE(object, nullptr);
        if (object == nullptr) {
            return nullptr;
        }
        // The object's text is the element name the billboard asks the library for. It has to be
        // set before the first step, which looks the element up by it.
        object->SetText(element.c_str());
        return dynamic_cast<ClientBillboard*>(Client(object));
    }
    // The folder is named but not created here. Some tests check that the manager leaves it
    // absent, and those that need an earlier file in it create it themselves.
    std::string MediaFolder() const { return folder.Join("adnet_data"); }
    // Matches level and text exactly, so a change of wording, spacing or severity in the manager's
    // messages fails the tests that look for them.
    bool HasLine(int32_t level, const std::string& text) const {
        for (const AdnetConsoleRecord& record : AdnetConsole::History()) {
            if (record.level == level && record.text == text) {
                return true;
            }
        }
        return false;
    }
    // Steps the billboard until its state stops changing (or a bound).
    void StepUntilSettled(AdnetManager& ads, ClientBillboard& billboard) {
        // A state that merely waits also counts as settled, because one step without a change ends
        // the loop. The bound of 20 keeps a billboard that cycles between states from hanging the
        // test; callers therefore check the state they expect afterwards.
        for (int i = 0; i < 20; ++i) {
            const int32_t before = billboard.Creative().state;
            ads.StepCreative(billboard);
            if (billboard.Creative().state == before) {
                return;
            }
        }
    }

    TempFolder folder;
    adnet::ScriptedAdnetLibrary library;
};

TEST_F(AdnetManagerTest, TheOfflineFormGivesNoZoneAndAStepFailsTheElementWithoutTouchingFiles) {
    adnet::OfflineAdnetLibrary offline;
    AdnetManager ads(offline, MediaFolder());
    ClientBillboard* board = MakeBillboard(40, "pepper_drink");
    ASSERT_NE(board, nullptr);
    // The zone is refused, yet registering still works. Process then leaves the billboard in its
    // first state, which is why the test calls StepCreative itself to reach the element lookup.
    EXPECT_FALSE(ads.OpenZone("home1"));
    ads.Register(*board);
    EXPECT_EQ(board->GetManager(), &ads);
    ads.Process(nullptr);
    EXPECT_EQ(board->Creative().state, State::kGetElement) << "no zone, no steps";
    ads.StepCreative(*board);
    EXPECT_EQ(board->Creative().state, State::kElementFailed);
    EXPECT_EQ(board->Creative().elementHandle, 0u);
    EXPECT_TRUE(HasLine(AdnetConsoleRecord::kError,
                        "ADN_GetInventoryElementHandle failed for \"pepper_drink\" (40) element!"));
    // A second step shows that the failed state is final for the billboard: the element lookup is
    // not repeated on later steps.
    ads.StepCreative(*board);
    EXPECT_EQ(board->Creative().state, State::kElementFailed) << "state 2 stays";
    EXPECT_FALSE(std::filesystem::exists(MediaFolder()));
}

TEST_F(AdnetManagerTest, TwoBillboardsOfOneElementShareTheCreativeAndOneDownload) {
    AdnetManager ads(library, MediaFolder());
    ClientBillboard* first = MakeBillboard(40, "pepper_drink");
    ClientBillboard* second = MakeBillboard(41, "pepper_drink");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    ASSERT_TRUE(ads.OpenZone("home1"));
    ads.Register(*first);
    ads.Register(*second);
    // Element and creative for the first; the creative handle goes to both.
    for (int i = 0; i < 4; ++i) {
        // Four steps take the first billboard from asking for the element to a ready creative. The
        // second has not been stepped at all: its state and its handle 21 come from the manager
        // passing the answer on to the billboard with the same element name.
        ads.StepCreative(*first);
    }
    EXPECT_EQ(first->Creative().state, State::kCreativeReady);
    EXPECT_EQ(second->Creative().state, State::kWaitCreative) << "skips states 0 to 3";
    EXPECT_EQ(second->Creative().creativeHandle, 21u);
    ads.StepCreative(*second);  // 4 -> 6
    ads.StepCreative(*first);   // 6: the download starts
    EXPECT_EQ(first->Creative().state, State::kWaitMedia);
    ads.StepCreative(*second);  // 6: the other's download is pending
    EXPECT_EQ(second->Creative().state, State::kWaitOtherDownload);
    // One pending answer is scripted for creative 21. The next step uses it up and stays waiting,
    // the step after finds the download complete, and the third stores the file and shows it. The
    // script is set only now, so the earlier creative lookup doesn't consume it.
    library.statuses[21] = {adnet::kStatusPending};
    ads.StepCreative(*first);  // pending
    ads.StepCreative(*first);  // complete -> 10
    ads.StepCreative(*first);  // stored -> 12
    EXPECT_EQ(first->Creative().state, State::kShowing);
    // One step is enough for the second billboard, since the media it waited for is now in the
    // cache. The single GetCrex call and the cache size of 1 prove that it did not fetch a copy of
    // its own.
    ads.StepCreative(*second);
    EXPECT_EQ(second->Creative().state, State::kShowing);
    EXPECT_EQ(library.CountCalls("GetCrex"), 1);
    EXPECT_EQ(ads.GetCacheSize(), 1u);
    EXPECT_TRUE(std::filesystem::exists(MediaFolder() + "/ad_tex77.dds"));
    EXPECT_TRUE(HasLine(AdnetConsoleRecord::kInfo,
                        "Applying existing media \"ad_tex77.dds\" to element \"pepper_drink\" "
                        "(41)..."));
}

// Each row breaks the download in one way. The first two deliver good texture bytes with a failing
// result code, so the code alone must stop them; the third reports success but delivers ten bytes
// of 'A', so the content check must stop it.
TEST_F(AdnetManagerTest, RefusedDownloadsEndInTheFailedMediaStateAndWriteNothing) {
    struct Case {
        const char* name;
        int32_t crexResult;
        std::vector<uint8_t> data;
        const char* line;
    };
    const Case cases[] = {
        {"network error", adnet::kNetworkError, DdsBytes(64), "A network error occured!"},
        {"invalid parameter", adnet::kInvalidParameter, DdsBytes(64),
         "Invalid parameter passed to ADN_GetCrex!"},
        {"no texture header", adnet::kOk, std::vector<uint8_t>(10, 0x41),
         "Downloaded media for \"pepper_drink\" (40) is not valid media!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The history, the media folder and the script are set anew for each row. A file left in
        // the folder would be shown without any download, and the row would then prove nothing.
        AdnetConsole::ClearHistory();
        std::filesystem::remove_all(MediaFolder());
        library.rotations[11] = {21};
        library.creatives[21].data = c.data;
        // Scripts the result of this row's GetCrex call. The manager below is also new for each
        // row, so no cached media can stand in for the refused download.
        library.crexResults = {c.crexResult};
        AdnetManager ads(library, MediaFolder());
        ClientBillboard* board = MakeBillboard(40, "pepper_drink");
        ASSERT_NE(board, nullptr);
        ads.Register(*board);
        StepUntilSettled(ads, *board);
        EXPECT_EQ(board->Creative().state, State::kMediaFailed);
        // The failed billboard gives up its creative handle as well, and neither the disk nor the
        // cache keeps a trace of the refused media.
        EXPECT_EQ(board->Creative().creativeHandle, 0u);
        EXPECT_TRUE(HasLine(AdnetConsoleRecord::kError, c.line));
        EXPECT_FALSE(std::filesystem::exists(MediaFolder() + "/ad_tex77.dds"));
        EXPECT_EQ(ads.GetCacheSize(), 0u);
        // The billboard must go while its manager is still alive, because the manager is a local
        // of this loop. The destruction is completed by NextFrame, after which the next row can
        // use guid 40 again.
        manager->DestroyGameObject(board->GetGameObject(), true);
        NextFrame();
    }
}

TEST_F(AdnetManagerTest, AMediaFileFromAnEarlierRunIsShownWithoutADownload) {
    std::filesystem::create_directories(MediaFolder());
    const std::vector<uint8_t> bytes = DdsBytes(32);
    // The stream is a temporary, so it is closed and its bytes are on disk at the end of this
    // statement, before the manager looks for the file. The 32 bytes differ from the 64 the
    // library would deliver, so an equal size is not a condition for using the file.
    std::ofstream(MediaFolder() + "/ad_tex77.dds", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    AdnetManager ads(library, MediaFolder());
    ClientBillboard* board = MakeBillboard(40, "pepper_drink");
    ASSERT_NE(board, nullptr);
    ads.Register(*board);
    StepUntilSettled(ads, *board);
    EXPECT_EQ(board->Creative().state, State::kShowing);
    EXPECT_EQ(library.CountCalls("GetCrex"), 0);
    // The file found on disk is entered in the cache under media number 77, just as a downloaded
    // one would be. The ASSERT guards the dereference in the next check.
    ASSERT_NE(ads.FindMedia(77), nullptr);
    EXPECT_EQ(ads.FindMedia(77)->fileName, "ad_tex77.dds");
}

TEST_F(AdnetManagerTest, ALinkInPlaceOfAMediaFileIsNeitherFollowedNorShown) {
    std::filesystem::create_directories(MediaFolder());
    // The target begins with "DDS ", so a manager that followed the link would find an acceptable
    // header. The refusal must therefore come from the link itself and not from the content.
    const std::string target = folder.Write("elsewhere.dds", "DDS  not ours");
    std::filesystem::create_symlink(target, MediaFolder() + "/ad_tex77.dds");
    AdnetManager ads(library, MediaFolder());
    ClientBillboard* board = MakeBillboard(40, "pepper_drink");
    ASSERT_NE(board, nullptr);
    ads.Register(*board);
    StepUntilSettled(ads, *board);
    EXPECT_EQ(board->Creative().state, State::kMediaFailed);
    EXPECT_TRUE(HasLine(AdnetConsoleRecord::kError,
                        "Failed to create media file \"" + MediaFolder() + "/ad_tex77.dds\"!"));
    std::ifstream in(target);
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    std::string kept((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The unchanged text shows that the download was not written through the link either; the
    // failure to create the file is what ends the billboard in the failed state.
    EXPECT_EQ(kept, "DDS  not ours");
}

TEST_F(AdnetManagerTest, ARotationWhileTheBoundVideoPlaysWaitsUntilPlaybackEnds) {
    // Creative 21 becomes a video with media 90, while 22 stays the image with media 78. The
    // sixteen bytes carry no texture mark, and the video is still accepted: the check for that
    // mark does not apply to this media type.
    library.creatives[21] = {90, adnet::kMediaVideo, "clip.kmv", std::vector<uint8_t>(16, 1)};
    AdnetManager ads(library, MediaFolder());
    ClientBillboard* board = MakeBillboard(40, "pepper_drink");
    ASSERT_NE(board, nullptr);
    ads.Register(*board);
    StepUntilSettled(ads, *board);
    ASSERT_EQ(board->Creative().state, State::kShowing);
    EXPECT_TRUE(board->Creative().Has(BillboardCreative::kVideoBound));
    EXPECT_TRUE(BillboardVideoManager::Instance().IsBound(board));
    // Stands in for the video manager starting playback. From here the billboard counts as playing
    // until OnVideoStop, and new media may not replace what it shows.
    board->OnVideoPlay();
    // The element asks for its next creative, which is an image.
    library.statuses[11] = {adnet::kStatusRotate};
    ads.StepCreative(*board);
    EXPECT_EQ(board->Creative().state, State::kGetCreative);
    // The next creative is fetched and stored as usual during playback; just the last step,
    // applying it, is held back. The extra step below shows that the wait does not run out by
    // itself.
    StepUntilSettled(ads, *board);
    EXPECT_EQ(board->Creative().state, State::kApplyLater);
    ads.StepCreative(*board);
    EXPECT_EQ(board->Creative().state, State::kApplyLater) << "still playing";
    board->OnVideoStop();
    ads.StepCreative(*board);
    EXPECT_EQ(board->Creative().state, State::kShowing);
    // Applying the image also undoes the video binding, both the flag on the billboard and the
    // entry in the video manager. If one were left, the two would disagree about whether this
    // billboard has a video.
    EXPECT_FALSE(board->Creative().Has(BillboardCreative::kVideoBound));
    EXPECT_FALSE(BillboardVideoManager::Instance().IsBound(board));
    EXPECT_TRUE(HasLine(AdnetConsoleRecord::kInfo,
                        "Applying media \"ad_tex78.dds\" to element \"pepper_drink\" (40)..."));
}

TEST_F(AdnetManagerTest, ProcessStepsOnAReadyZoneWarnsOnceForAnEmptyOneAndReportsChangesOnly) {
    AdnetManager ads(library, MediaFolder());
    ClientBillboard* board = MakeBillboard(40, "pepper_drink");
    ASSERT_NE(board, nullptr);
    ASSERT_TRUE(ads.OpenZone("home1"));
    ads.Register(*board);
    // Two empty answers for zone 900, one for each of the two Process calls that follow. The
    // warning must appear once for both, and the billboard must not be stepped meanwhile. When the
    // answers are used up the zone counts as ready.
    library.statuses[900] = {adnet::kStatusNoObjects, adnet::kStatusNoObjects};
    ads.Process(nullptr);
    ads.Process(nullptr);
    int warnings = 0;
    for (const AdnetConsoleRecord& record : AdnetConsole::History()) {
        warnings += record.text == "Object(s) not found for zone." ? 1 : 0;
    }
    EXPECT_EQ(warnings, 1);
    EXPECT_EQ(board->Creative().state, State::kGetElement);
    // Process moves the billboard at most a little way on each call, so the whole walk to the
    // showing state takes several; twelve are enough for it here.
    for (int i = 0; i < 12; ++i) {
        ads.Process(nullptr);
    }
    ASSERT_EQ(board->Creative().state, State::kShowing);
    // Seen: reported, then once more with the in-view flag of last time.
    board->Creative().impression.inView = 1;
    // The first step reports inView 1 and clears the flag. The second finds 0, which differs from
    // the 1 last reported, and reports again. The third finds nothing changed and stays silent,
    // which makes two calls in total.
    ads.StepCreative(*board);
    ads.StepCreative(*board);
    ads.StepCreative(*board);
    EXPECT_EQ(library.CountCalls("UpdateInventoryElement"), 2);
    EXPECT_EQ(library.impressions.front().inView, 1);
    EXPECT_EQ(library.impressions.back().inView, 0);
    EXPECT_TRUE(HasLine(AdnetConsoleRecord::kInfo,
                        "ADN_UpdateInventoryElement  updating successfully... [GUID: 40 Name: "
                        "\"pepper_drink\" Handle: 11]"));
    library.netUpdateResults = {adnet::kFailed};
    ads.Process(nullptr);
    EXPECT_TRUE(HasLine(AdnetConsoleRecord::kError, "ADN_NetUpdate failed."));
}

TEST_F(AdnetManagerTest, ADestroyedBillboardLeavesTheManagerAndTheVideoLists) {
    library.creatives[21] = {90, adnet::kMediaVideo, "clip.kmv", std::vector<uint8_t>(16, 1)};
    AdnetManager ads(library, MediaFolder());
    ClientBillboard* board = MakeBillboard(40, "pepper_drink");
    ASSERT_NE(board, nullptr);
    ads.Register(*board);
    StepUntilSettled(ads, *board);
    // Checked first, because the later checks would pass trivially for a billboard that had never
    // been bound.
    ASSERT_TRUE(BillboardVideoManager::Instance().IsBound(board));
    manager->DestroyGameObject(board->GetGameObject(), true);
    NextFrame();
    // The billboard takes itself out of the manager's list when it is destroyed, so the manager
    // keeps no dangling pointer. The calls that follow walk the video lists and the manager once
    // more to show that.
    EXPECT_TRUE(ads.GetBillboards().empty());
    // Sanitizer-clean: nothing calls the destroyed billboard.
    BillboardVideoManager::Instance().Update(0.5f);
    ads.Process(nullptr);
}

}  // namespace

namespace {

TEST_F(AdnetManagerTest, TheOcclusionRayCountsAClearViewOrTheBillboardItselfOnly) {
    ClientBillboard* board = MakeBillboard(40, "pepper_drink");
    ASSERT_NE(board, nullptr);
    // Without a hit the view is clear, whatever id the task carries. A hit counts as seen when the
    // id is the billboard's own guid, 40; any other object, such as 41, stands in the way.
    const struct {
        bool hit;
        int32_t hitId;
        int32_t inView;
    } cases[] = {{false, 0, 1}, {true, 40, 1}, {true, 41, 0}};
    for (const auto& c : cases) {
        board->Creative().impression.inView = 0;
        // The pending flag is set by hand as if a ray had been sent. Each answer must clear it,
        // also the blocked one, since a flag left set would stop later measurements.
        board->Creative().Set(BillboardCreative::kRayPending, true);
        board->Creative().Set(BillboardCreative::kSeen, false);
        engine3d::RayTraceTask task;
        task.hitId = c.hitId;
        board->OnRayTraceResult(c.hit, task);
        EXPECT_FALSE(board->Creative().Has(BillboardCreative::kRayPending));
        EXPECT_EQ(board->Creative().impression.inView, c.inView) << c.hit << " " << c.hitId;
        EXPECT_EQ(board->Creative().Has(BillboardCreative::kSeen), c.inView == 1);
    }
}

TEST_F(AdnetManagerTest, TheGeometryComesFromThePoseAndTheRecordsOffsetsWhenTheMapIsLoaded) {
    ClientBillboard* board = MakeBillboard(40, "pepper_drink");
    ASSERT_NE(board, nullptr);
    // Called directly because the test loads no map. With the place at (100, 200, 0) the offsets
    // give a centre height of 0 + 5 = 5, a top left y of 200 - 4 = 196 and a bottom right z of 0 +
    // 2 = 2.
    board->ComputeGeometry();
    // Unturned: the offsets are added as they are; the face looks along +x.
    EXPECT_NEAR(board->GetVideoPosition().z, 5.0f, 1e-4f);
    EXPECT_NEAR(board->GetTopLeft().y, 196.0f, 1e-4f);
    EXPECT_NEAR(board->GetBottomRight().z, 2.0f, 1e-4f);
    EXPECT_NEAR(board->GetNormal().x, 1.0f, 1e-4f);
    EXPECT_EQ(board->Creative().impression.facing, -1.0f) << "unmeasured";
    // A bound video that waits in state 11 never starts by proximity.
    board->Creative().Set(BillboardCreative::kVideoBound, true);
    board->Creative().state = BillboardCreative::kApplyLater;
    // The given distance of 5 would be near, but the state says that new media waits to be
    // applied. Starting the old video now would put off that change again.
    board->TestVideoProximity(5.0f);
    EXPECT_FALSE(board->Creative().Has(BillboardCreative::kVideoPlaying));
    // The flag was set without a binding in the video manager, so it is taken back before the
    // billboard is destroyed.
    board->Creative().Set(BillboardCreative::kVideoBound, false);
}

}  // namespace
