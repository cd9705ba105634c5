// How a billboard measures the player's view of it over the real headless
// engine: the projection with its 40-pixel margin and near limit, the
// facing, the projected size from the corners that are on screen, the one
// occlusion ray at a time, and the proximity start of a waiting video.
#include <cmath>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "../MapObjectTestSupport.h"
#include "game_engine/Engine3d.h"
#include "game_engine/mesh/MeshState.h"
#include "game_engine/render/RenderGlobals.h"
#include "knclient/game/links/BillboardVideoManager.h"
#include "knclient/objects/advertising/ClientBillboard.h"
#include "knclient/sound/SoundSystem.h"
#include "knobjects/shared/registry/GameObject.h"
#include "platform/sound/NullAudioDevice.h"

using mapobjtest::MapObjectFixture;

namespace {

// Every billboard stands at kPlace facing +x with its centre 5 up; the
// records differ in how far the corners reach.
const Vector3d kPlace(100, 200, 0);
// This is kPlace plus the records' centre offset (0, 0, 5). The two must change together, since
// the tests aim the camera and place the listener by this point.
const Vector3d kCentre(100, 200, 5);

// The trigger distance of 10 and the height limit of 2 are the same for every record; the rows of
// the proximity test are chosen around these two numbers.
gametest::ObjectRecord BoardRecord(const char* name, const char* topLeft, const char* bottomRight) {
    return {name,
            {{"type", "billboard"},
             {"offset_center", "0 0 5"},
             {"offset_top_left", topLeft},
             {"offset_bottom_right", bottomRight},
             {"video_trigger_distance", "10"},
             {"video_trigger_z_delta_limit", "2"}}};
}

float Distance(const engine3d::ScreenPoint& a, const engine3d::ScreenPoint& b) {
    return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y));
}

// The tests run over the engine's real camera and ray queue. The fixture supplies the other parts
// a billboard asks: a sound system for the listener's position, a mesh state that tells when it
// was last drawn, and a video handle to bind.
class BillboardMeasureTest : public MapObjectFixture {
protected:
    BillboardMeasureTest()
        : MapObjectFixture({BoardRecord("board", "0 -4 8", "0 4 2"),
                            BoardRecord("board_left_out", "0 -400 8", "0 4 2"),
                            BoardRecord("board_both_out", "0 -400 8", "0 400 2")}),
          sound(std::make_unique<platform::sound::NullAudioDevice>()) {
        // The services hold a bare pointer to a member of this fixture, so the destructor sets it
        // back to null before the member goes. The video manager is a process-wide instance and is
        // reset at both ends for the same reason.
        manager->GetServices().sound = &sound;
        BillboardVideoManager::Instance().Reset();
        // The handle needs no film behind it. It must merely count as not null, because the
        // proximity test tells a started video from none by IsNull().
        video.record = &videoRecord;
        video.generation = 7;
    }
    ~BillboardMeasureTest() override {
        BillboardVideoManager::Instance().Reset();
        manager->GetServices().sound = nullptr;
    }

    // A placed billboard (with the map's mesh state) of the record, its
    // geometry taken and its mesh drawn this frame.
    ClientBillboard* Place(const char* record, uint16_t guid) {
        // The mesh state is kept under the guid and marked with the current frame at the end.
        // Without that mark the billboard would count as not drawn lately, and Render would
        // measure nothing.
        mapobjtest::MeshState& state = BindMeshState(guid);
        auto* board = dynamic_cast<ClientBillboard*>(Client(Make(record, guid, kPlace)));
        EXPECT_NE(board, nullptr) << record;
        if (board != nullptr) {
            board->ComputeGeometry();
            state.MarkDrawn(static_cast<int32_t>(engine3d::gRenderFrameCount));
        }
        return board;
    }
    // The engine's camera at the eye looking at the target; the frame's draw
    // of the billboard from there.
    void DrawFrom(ClientBillboard& board, const Vector3d& eye, const Vector3d& target) {
        // The camera and the context must agree on the eye: the projection goes through the
        // engine's camera, while the context carries the eye handed to the billboard. Moving one
        // alone would mix two points of view.
        Engine().SetCamera(eye, target, Vector3d(0, 0, 1));
        ClientRenderContext context;
        context.eye = eye;
        board.Render(context);
    }
    // Uses the camera as it stands, so it must be called after DrawFrom or SetCamera and before
    // the next change. The in-front answer is dropped because the tests pass points that lie
    // before the camera.
    engine3d::ScreenPoint Project(const Vector3d& point) {
        engine3d::ScreenPoint out;
        bool inFront = false;
        (void)Engine().WorldToScreenAny(&point, &out, inFront);
        return out;
    }
    // Counts the rays of the whole engine and not of one billboard, so the expected 0 or 1 holds
    // only while no other billboard has one waiting.
    int32_t Pending() { return Engine().GetPendingRayTraceCount(); }

    SoundSystem sound;
    engine3d::HandleRecord videoRecord;
    engine3d::E3DHandle video;
};

TEST_F(BillboardMeasureTest, FacingSizeAndTheRayFollowWhatIsOnScreen) {
    // Seen from the front the offset from the place is (20, 0, 5), whose length is the root of
    // 425, about 20.6. The facing is then 20 / 20.6, about 0.97, and from behind about -0.97.
    const Vector3d front(120, 200, 5);
    const Vector3d behind(80, 200, 5);
    // (eye - position) is (±20, 0, 5): the facing is the cosine to the normal.
    const float cosine = 20.0f / std::sqrt(425.0f);
    // The size is measured between both corners when both are on screen. A corner off screen is
    // replaced by the centre, so with both out the distance is 0. Seen from behind, the size is
    // not touched at all.
    enum Size { kCorners, kCentreToBottomRight, kZero, kKept };
    const struct {
        const char* record;
        Vector3d eye;
        float facing;
        Size size;
        bool ray;
    } cases[] = {
        {"board", front, cosine, kCorners, true},
        {"board", behind, -cosine, kKept, false},
        {"board_left_out", front, cosine, kCentreToBottomRight, true},
        {"board_both_out", front, cosine, kZero, false},
    };
    uint16_t guid = 40;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.record) + (c.eye.x > kPlace.x ? " front" : " behind"));
        ClientBillboard* board = Place(c.record, guid++);
        ASSERT_NE(board, nullptr);
        // A value no measurement here is meant to give. It separates a size that was left alone
        // from one that was computed as zero.
        board->Creative().impression.projectedSize = 123;
        DrawFrom(*board, c.eye, kCentre);
        const adnet::Impression& seen = board->Creative().impression;
        EXPECT_NEAR(seen.facing, c.facing, 1e-5f);
        const engine3d::ScreenPoint centre = Project(kCentre);
        switch (c.size) {
            case kCorners:
                EXPECT_EQ(seen.projectedSize,
                          std::lround(Distance(Project(board->GetTopLeft()),
                                               Project(board->GetBottomRight()))));
                // Rules out an empty match, where both the billboard and the test's own projection
                // would give the same meaningless small number.
                EXPECT_GT(seen.projectedSize, 100);
                break;
            case kCentreToBottomRight:
                EXPECT_EQ(seen.projectedSize,
                          std::lround(Distance(centre, Project(board->GetBottomRight()))));
                break;
            case kZero:
                EXPECT_EQ(seen.projectedSize, 0);
                break;
            case kKept:
                EXPECT_EQ(seen.projectedSize, 123);
                break;
        }
        // The flag on the billboard and the engine's queue must tell the same story. A view from
        // behind and a size of zero send no ray, since there is nothing to be seen that way.
        EXPECT_EQ(board->Creative().Has(BillboardCreative::kRayPending), c.ray);
        EXPECT_EQ(Pending(), c.ray ? 1 : 0);
        manager->DestroyGameObject(board->GetGameObject(), true);
        NextFrame();
        EXPECT_EQ(Pending(), 0) << "a destroyed billboard takes its ray back";
    }
}

TEST_F(BillboardMeasureTest, APointCountsOnScreenUpTo40PixelsPastAnEdgeAndInFrontOfTheNearLimit) {
    ClientBillboard* board = Place("board", 40);
    ASSERT_NE(board, nullptr);
    // Looking straight down -x from 20 in front: sliding the eye along y
    // moves the centre's projection along the screen's x.
    auto slideTo = [&](float dy) { return Vector3d(120, 200 + dy, 5); };
    // The target moves along with the eye, so the view direction stays -x and the depth stays 20.
    // The projection is then linear in the slide, and two samples give the pixels moved for each
    // unit.
    Engine().SetCamera(slideTo(0), slideTo(0) - Vector3d(1, 0, 0), Vector3d(0, 0, 1));
    const float x0 = Project(kCentre).x;
    Engine().SetCamera(slideTo(1), slideTo(1) - Vector3d(1, 0, 0), Vector3d(0, 0, 1));
    const float perUnit = Project(kCentre).x - x0;
    // The slides below divide by this. To put the centre at pixel p the eye must slide by (p - x0)
    // / perUnit; with x0 = 400 and perUnit = 20, for example, p = -39.5 needs -439.5 / 20 =
    // -21.975.
    ASSERT_NE(perUnit, 0.0f);
    const float width = Engine().GetScreenWidth();
    // The rows lie half a pixel on either side of the 40-pixel margin at both edges, and on either
    // side of the near limit, which falls between 0.1 and 0.3.
    const struct {
        const char* what;
        Vector3d eye;
        Vector3d target;
        bool measured;
    } cases[] = {
        {"39.5 px left", slideTo((-39.5f - x0) / perUnit), {}, true},
        {"40.5 px left", slideTo((-40.5f - x0) / perUnit), {}, false},
        {"39.5 px right", slideTo((width + 39.5f - x0) / perUnit), {}, true},
        {"40.5 px right", slideTo((width + 40.5f - x0) / perUnit), {}, false},
        {"0.3 in front", Vector3d(100.3f, 200, 5), {}, true},
        {"0.1 in front, nearer than the limit", Vector3d(100.1f, 200, 5), {}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The value -1 marks the facing as unmeasured. The eye is in front in every row, so a real
        // measurement gives a positive cosine and can't be mistaken for it.
        board->Creative().impression.facing = -1.0f;
        // A measured row sends a ray and sets this flag, which would block the measurement of the
        // next row. The ray itself is withdrawn from the engine at the end of each row.
        board->Creative().Set(BillboardCreative::kRayPending, false);
        DrawFrom(*board, c.eye, c.eye - Vector3d(1, 0, 0));
        EXPECT_EQ(board->Creative().impression.facing != -1.0f, c.measured);
        (void)Engine().CancelRayTraces(board);
    }
}

TEST_F(BillboardMeasureTest, OneRayAtATimeAndOnlyAVisibleBillboardWithoutAWaitingVideoIsMeasured) {
    ClientBillboard* board = Place("board", 40);
    ASSERT_NE(board, nullptr);
    const Vector3d eye(120, 200, 5);
    DrawFrom(*board, eye, kCentre);
    ASSERT_EQ(Pending(), 1);
    // Set back to unmeasured, so that the second draw, from a different eye, would show itself if
    // it measured anything while the first ray is still waiting.
    board->Creative().impression.facing = -1.0f;
    DrawFrom(*board, Vector3d(125, 200, 5), kCentre);
    EXPECT_EQ(Pending(), 1) << "a pending ray blocks the next";
    EXPECT_EQ(board->Creative().impression.facing, -1.0f) << "nor is anything measured";
    // Nothing stands between: the answer sees the billboard.
    Engine().ServiceRayTraces();
    EXPECT_EQ(Pending(), 0);
    EXPECT_EQ(board->Creative().impression.inView, 1);
    EXPECT_FALSE(board->Creative().Has(BillboardCreative::kRayPending));
    (void)Engine().CancelRayTraces(board);

    // A bound video that does not play yet stops the measurement, and the same video while it
    // plays does not. The second row leaves the video out and lets only the age of the last draw
    // decide.
    const struct {
        const char* what;
        bool drawn;
        bool bound;
        bool playing;
        bool measured;
    } cases[] = {
        {"drawn", true, false, false, true},
        {"not drawn lately", false, false, false, false},
        {"its video waits", true, true, false, false},
        {"its video plays", true, true, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const int32_t frame = static_cast<int32_t>(engine3d::gRenderFrameCount);
        // Ten frames back is old enough to count as not drawn. Render is still called below, so
        // the refusal must come from the mesh state's stamp.
        states[40]->MarkDrawn(c.drawn ? frame : frame - 10);
        BillboardCreative& creative = board->Creative();
        creative.Set(BillboardCreative::kVideoBound, c.bound);
        creative.Set(BillboardCreative::kVideoPlaying, c.playing);
        creative.impression.facing = -1.0f;
        DrawFrom(*board, eye, kCentre);
        EXPECT_EQ(creative.impression.facing != -1.0f, c.measured);
        EXPECT_EQ(Pending(), c.measured ? 1 : 0);
        (void)Engine().CancelRayTraces(board);
        // Withdrawing the ray from the engine brings no answer, so the billboard's own flag is
        // cleared by hand; otherwise the next row would be blocked by it.
        creative.Set(BillboardCreative::kRayPending, false);
    }
    board->Creative().Set(BillboardCreative::kVideoBound, false);
    board->Creative().Set(BillboardCreative::kVideoPlaying, false);
}

TEST_F(BillboardMeasureTest, AWaitingVideoStartsWhenTheListenerComesNearAboutOnceASecond) {
    // Trigger distance 10 and a height limit of 2 above the centre.
    const struct {
        const char* what;
        Vector3d listener;
        int32_t location;
        int32_t state;
        float firstStep;
        bool starts;
    } cases[] = {
        {"near, same place", kCentre + Vector3d(6, 0, 0), 14, 12, 1.5f, true},
        {"another location", kCentre + Vector3d(6, 0, 0), 3, 12, 1.5f, false},
        {"3 above the centre", kCentre + Vector3d(1, 0, 3), 14, 12, 1.5f, false},
        {"9 below the centre", kCentre + Vector3d(1, 0, -9), 14, 12, 1.5f, true},
        {"11 away", kCentre + Vector3d(0, 11, 0), 14, 12, 1.5f, false},
        {"a second is not past yet", kCentre + Vector3d(6, 0, 0), 14, 12, 1.0f, false},
        {"waiting to apply new media", kCentre + Vector3d(6, 0, 0), 14, 11, 1.5f, false},
    };
    uint16_t guid = 40;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ClientBillboard* board = Place("board", guid++);
        ASSERT_NE(board, nullptr);
        board->SetLocationId(SoundSystem::kOutsideLocation);
        // The walk through the creative states is skipped: 12 is the showing state and 11 the one
        // that waits to apply new media. The flag and the binding are set by hand to match, as a
        // shown video would have them.
        board->Creative().state = c.state;
        board->Creative().Set(BillboardCreative::kVideoBound, true);
        BillboardVideoManager::Instance().Bind(board, video);
        const int32_t still[3] = {0, 0, 0};
        // The listener must be in place before Update, which reads its position and location to
        // decide. The location has to agree with the billboard's, however near the two are.
        sound.UpdateListener(0.0f, c.listener, still, c.location, false);
        (void)board->Update(c.firstStep);
        EXPECT_EQ(board->Creative().Has(BillboardCreative::kVideoPlaying), c.starts);
        EXPECT_EQ(BillboardVideoManager::Instance().GetCurrentVideo().IsNull(), !c.starts);
        // Time adds up over the updates: 1.0 alone is not past the second, and 1.0 + 0.1 is. The
        // rows refused for another reason step 1.5 and are left out here.
        if (!c.starts && c.firstStep <= 1.0f) {
            // The timer went on: the next small step passes the second.
            (void)board->Update(0.1f);
            EXPECT_TRUE(board->Creative().Has(BillboardCreative::kVideoPlaying));
        }
        manager->DestroyGameObject(board->GetGameObject(), true);
        NextFrame();
        EXPECT_FALSE(BillboardVideoManager::Instance().IsBound(board));
        // Destroying the billboard has undone its binding; the reset then clears whatever else the
        // manager holds, so the next row begins with no current video.
        BillboardVideoManager::Instance().Reset();
    }
}

}  // namespace
