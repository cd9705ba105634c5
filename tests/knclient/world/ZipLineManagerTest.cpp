/*
 * Checks ZipLineManager on cable files that the tests write with ZipLineWriter, from parsing to
 * mounting, riding, drawing and notices. Loading fills the paths and two indexes of their starts
 * and ends, sorted by x. Mounting finds an endpoint and gives a path number, which riding and
 * arrival then take. Removing a path shifts the later numbers, so the indexes have to follow.
 * Drawing goes to the scripted engine, whose call list is compared; the second fixture works with
 * an object manager instead.
 */
#include "knclient/world/ZipLineManager.h"

#include <gtest/gtest.h>

#include <cfloat>

#include "../../knshare/ZoneDataTestSupport.h"
#include "WorldTestSupport.h"
#include "core/text/CommandParser.h"
#include "knobjects/shared/properties/GameProperties.h"
#include "knobjects/shared/registry/GameObjectMessage.h"
#include "knobjects/shared/registry/GameObjectMessageCode.h"
#include "support/ObjectTestFixture.h"
#include "worldwriter/WorldWriter.h"

namespace ziplinetest {

using worldwriter::ZipLineWriter;
using Points = std::vector<ZipLineWriter::Point>;

class ZipLineManagerTest : public ::testing::Test {
protected:
    // Writes the file, opens the folder and then asks for the map, in that order. A test may call
    // it again: the later map replaces the earlier one, along with its underground flag and its
    // cables.
    void Load(const ZipLineWriter& writer, const char* map = "map01") {
        content.Write(std::string(map) + ".zpl", writer.Build());
        content.Open();
        zip.LoadMap(InternName(map));
    }
    // Enter radius 0.5 and height 0.5, as a fresh manager has them.
    int32_t Mount(float x, float y, float z, bool& atStart) {
        return zip.FindMountPoint(Vector3d(x, y, z), atStart);
    }

    zonetest::CapturedLog log;
    zonetest::ContentFolder content;
    CommandParser parser;
    worldtest::ScriptedWorldEngine engine;
    ZipLineManager zip;
};

TEST_F(ZipLineManagerTest, TheTeleporterWordTrueInAnyCaseMakesAPadPair) {
    ZipLineWriter writer;
    writer.AddPath({{0, 0, 0}, {5, 0, 0}, {10, 0, 0}}, "TRUE");
    writer.AddPath({{0, 10, 0}, {5, 10, 0}, {10, 10, 0}}, "yes");
    writer.AddPath({{0, 20, 0}, {5, 20, 0}});
    Load(writer);
    ASSERT_EQ(zip.GetPathCount(), 3);
    EXPECT_TRUE(zip.IsTeleporterAt(0));
    EXPECT_FALSE(zip.IsTeleporterAt(1));
    EXPECT_FALSE(zip.IsTeleporterAt(2));
    EXPECT_FALSE(zip.IsTeleporterAt(3));
    ObjectPath stranger;
    EXPECT_FALSE(zip.IsTeleporter(&stranger));
    // Lengths are computed at load.
    EXPECT_FLOAT_EQ(zip.GetPath(1)->GetSegmentLength(0), 5.0f);
}

TEST_F(ZipLineManagerTest, PathsOfFewerThanTwoPointsAndStrayCommandsAreDropped) {
    ZipLineWriter writer;
    writer.AddLine("zip_path_point 1 2 3");
    writer.AddLine("zip_end_path");
    writer.AddPath({{7, 7, 7}});
    writer.AddLine("zip_begin_path");
    // A point needs exactly three numbers, so this line and the next are skipped and the path
    // keeps the points at 30 and 20. It becomes path 0, since dropped paths take no number.
    writer.AddLine("zip_path_point 1 2");
    writer.AddLine("zip_path_point 1 2 3 4");
    writer.AddLine("zip_path_point 30 0 0");
    writer.AddLine("zip_path_point 20 0 0");
    writer.AddLine("zip_end_path");
    writer.AddPath({{5, 0, 0}, {6, 0, 0}});
    Load(writer);
    ASSERT_EQ(zip.GetPathCount(), 2);
    EXPECT_EQ(zip.GetPath(0)->GetPointCount(), 2);
    EXPECT_EQ(log.sink->Count("with 1 points dropped"), 1);
    // Both indexes are sorted by x.
    ASSERT_EQ(zip.GetStartIndex().size(), 2u);
    EXPECT_EQ(zip.GetStartIndex()[0].pathIndex, 1);
    EXPECT_FLOAT_EQ(zip.GetStartIndex()[1].x, 30.0f);
    EXPECT_EQ(zip.GetEndIndex()[0].pathIndex, 1);
}

TEST_F(ZipLineManagerTest, ASoldierMountsWithinTheEnterRadiusAndHalfTheEnterHeight) {
    ZipLineWriter writer;
    writer.AddPath({{100, 100, 10}, {200, 100, 10}});
    Load(writer);
    // The radius is measured in the plane and the height separately, and the limits themselves
    // still count as inside. The second case shows this: 0.5 across and 0.25 up is about 0.56 in a
    // straight line, more than the radius, and it still mounts.
    const struct {
        float x, y, z;
        int32_t path;
    } cases[] = {
        {100.5f, 100.0f, 10.0f, 0},    // exactly the radius
        {100.0f, 99.5f, 10.25f, 0},    // and half the height above
        {100.51f, 100.0f, 10.0f, -1},  // beyond the radius
        {100.0f, 100.0f, 10.26f, -1},  // beyond half the height
        {100.0f, 100.0f, 9.74f, -1},
    };
    for (const auto& c : cases) {
        bool atStart = false;
        EXPECT_EQ(Mount(c.x, c.y, c.z, atStart), c.path) << c.x << " " << c.y << " " << c.z;
        EXPECT_EQ(atStart, c.path == 0);
    }
    bool atStart = true;
    EXPECT_EQ(Mount(200.0f, 100.0f, 10.0f, atStart), 0);
    EXPECT_FALSE(atStart);
}

TEST_F(ZipLineManagerTest, TheLastPadOffersAMountOnlyWhenPadsWorkBothWays) {
    ZipLineWriter writer;
    writer.AddPath({{0, 0, 0}, {50, 0, 0}}, "true");
    Load(writer);
    bool atStart = true;
    EXPECT_EQ(Mount(50.0f, 0.0f, 0.0f, atStart), -1);
    GameProperties properties;
    properties.SetProperty(InternName("zip_line_teleporters_bidirectional"), "true");
    zip.ApplyGameProperties(&properties);
    EXPECT_NE(zip.GetFlags() & ZipLineManager::kTeleportersBidirectional, 0u);
    EXPECT_EQ(Mount(50.0f, 0.0f, 0.0f, atStart), 0);
    EXPECT_FALSE(atStart);
    // Null properties leave the flags as they are; they do not bring back the defaults.
    zip.ApplyGameProperties(nullptr);
    EXPECT_NE(zip.GetFlags() & ZipLineManager::kTeleportersBidirectional, 0u);
}

TEST_F(ZipLineManagerTest, AtEqualDistancesTheEndWins) {
    ZipLineWriter writer;
    // In binary 0.6f is exactly twice 0.3f, so the point at 0.3 is equally far from both ends and
    // the tie is a real one. At 0.29 the distances are 0.29 and 0.31.
    writer.AddPath({{0, 0, 0}, {0.6f, 0, 0}});
    Load(writer);
    bool atStart = true;
    EXPECT_EQ(Mount(0.3f, 0.0f, 0.0f, atStart), 0);
    EXPECT_FALSE(atStart);
    // Nearer to the start: the start.
    EXPECT_EQ(Mount(0.29f, 0.0f, 0.0f, atStart), 0);
    EXPECT_TRUE(atStart);
}

TEST_F(ZipLineManagerTest, RidingMovesBySpeedTimesTheStepAndLaysTheHeightOnTheCable) {
    ZipLineWriter writer;
    writer.AddPath({{0, 0, 0}, {10, 0, 0}, {20, 0, 0}});
    // This cable rises 5 over 10, so it is about 11.18 long. A move of 0.5 along it gives 0.5 * 10
    // / 11.18 = 0.447 in x and half of that in z, which takes (2, 10, 1) to 2.447 and 1.224.
    writer.AddPath({{0, 10, 0}, {10, 10, 5}});
    Load(writer);
    // A step of 0.1 moves the rider 0.5 units, a speed of 5. The ride is over once little enough
    // is left: at 19.4 there are 0.6 units to go, squared 0.36, and it continues, while 0.4 units,
    // squared 0.16, end the backward ride.
    const struct {
        int32_t path;
        Vector3d from;
        bool forward;
        Vector3d to;
        bool over;
    } cases[] = {
        {0, {3, 0, 0}, true, {3.5f, 0, 0}, false},
        {0, {5, 0, 0}, false, {4.5f, 0, 0}, false},
        {0, {18.9f, 0, 0}, true, {19.4f, 0, 0}, false},
        {0, {19.0f, 0, 0}, true, {19.5f, 0, 0}, true},  // 0.5 left: squared 0.25
        {0, {0.9f, 0, 0}, false, {0.4f, 0, 0}, true},
        // Far from every segment: on from the nearest point.
        {0, {10, 50, 0}, true, {10.5f, 0, 0}, false},
        // A rising cable: 0.5 along its slope, the height from the cable.
        {1, {2, 10, 1}, true, {2.4472136f, 10, 1.2236068f}, false},
    };
    for (const auto& c : cases) {
        Vector3d to;
        EXPECT_EQ(zip.MoveAlong(c.path, 0.1f, c.forward, c.from, to), c.over) << c.from.x;
        EXPECT_NEAR(to.x, c.to.x, 1e-4f) << c.from.x;
        EXPECT_NEAR(to.y, c.to.y, 1e-4f) << c.from.x;
        EXPECT_NEAR(to.z, c.to.z, 1e-4f) << c.from.x;
    }
    Vector3d to;
    // A path number that does not exist ends the ride at once and gives back the position that was
    // passed in.
    EXPECT_TRUE(zip.MoveAlong(5, 0.1f, true, Vector3d(1, 1, 1), to));
    EXPECT_FLOAT_EQ(to.x, 1.0f);
}

TEST_F(ZipLineManagerTest, PadPairsAndArrivedRidersLandOnTheTerminus) {
    ZipLineWriter writer;
    writer.AddPath({{0, 0, 0}, {40, 0, 0}}, "true");
    writer.AddPath({{0, 10, 0}, {10, 10, 0}, {20, 10, 0}});
    Load(writer);
    Vector3d to;
    // A pad pair has no ride in between: a single step lands on the pad at the far end of the
    // given direction and reports the end.
    EXPECT_TRUE(zip.MoveAlong(0, 0.1f, true, Vector3d(1, 0, 0), to));
    EXPECT_FLOAT_EQ(to.x, 40.0f);
    EXPECT_TRUE(zip.MoveAlong(0, 0.1f, false, Vector3d(39, 0, 0), to));
    EXPECT_FLOAT_EQ(to.x, 0.0f);
    // Past the end: farther from the last segment's start than it is long.
    EXPECT_TRUE(zip.HasArrived(1, Vector3d(21, 10, 0), true));
    // The last segment runs from x 10 to 20 and is 10 long. A rider at 19 is 9 from its start and
    // still on the way; at 21 or 20.4 the distance is 11 or 10.4, which counts as arrived.
    EXPECT_FALSE(zip.HasArrived(1, Vector3d(19, 10, 0), true));
    EXPECT_TRUE(zip.HasArrived(1, Vector3d(-1, 10, 0), false));
    EXPECT_TRUE(zip.HasArrived(1, Vector3d(20.4f, 10, 0), true));
    // An unknown path has not arrived, whereas MoveAlong reports an unknown path as over, so the
    // two results cannot be used for each other.
    EXPECT_FALSE(zip.HasArrived(7, Vector3d(0, 0, 0), true));
}

TEST_F(ZipLineManagerTest, RemovingAPathRenumbersTheEndpointsOfLaterPaths) {
    ZipLineWriter writer;
    writer.AddPath({{0, 0, 0}, {5, 0, 0}});
    writer.AddPath({{10, 0, 0}, {15, 0, 0}});
    writer.AddPath({{20, 0, 0}, {25, 0, 0}});
    Load(writer);
    ASSERT_TRUE(zip.RemovePath(0));
    EXPECT_FALSE(zip.RemovePath(2));
    ASSERT_EQ(zip.GetStartIndex().size(), 2u);
    // The old paths 1 and 2 are now 0 and 1. An index that kept the old numbers would send a rider
    // at x 20 to path 2, which no longer exists.
    EXPECT_EQ(zip.GetStartIndex()[0].pathIndex, 0);
    EXPECT_EQ(zip.GetStartIndex()[1].pathIndex, 1);
    bool atStart = false;
    EXPECT_EQ(Mount(20.0f, 0.0f, 0.0f, atStart), 1);
    EXPECT_EQ(Mount(15.0f, 0.0f, 0.0f, atStart), 0);
    // An added path takes its place in the x order.
    auto path = std::make_unique<ObjectPath>();
    path->AddPoint(Vector3d(-10, 0, 0));
    path->AddPoint(Vector3d(-5, 0, 0));
    zip.AddPath(std::move(path));
    EXPECT_EQ(zip.GetStartIndex()[0].pathIndex, 2);
    EXPECT_EQ(Mount(-10.0f, 0.0f, 0.0f, atStart), 2);
    // Selecting path 0 makes the first removal take away the selected path. Number 0 can be
    // removed three times because the remaining paths move down after each removal.
    zip.SetSelection(0, 0);
    EXPECT_TRUE(zip.RemovePath(0) && zip.RemovePath(0) && zip.RemovePath(0));
    EXPECT_TRUE(zip.GetStartIndex().empty());
    EXPECT_EQ(Mount(-10.0f, 0.0f, 0.0f, atStart), -1);
}

TEST_F(ZipLineManagerTest, NearestStartsAndEndsAreMeasuredInThreeDimensions) {
    Vector3d point;
    float squared = 0.0f;
    // With no paths the result is still 0, so the number alone cannot tell a hit from an empty
    // manager. The squared distance of FLT_MAX does.
    EXPECT_EQ(zip.FindNearestStart(Vector3d(), point, squared), 0);
    EXPECT_FLOAT_EQ(squared, FLT_MAX);
    ZipLineWriter writer;
    writer.AddPath({{0, 0, 0}, {10, 0, 0}});
    writer.AddPath({{0, 0, 3}, {10, 0, 9}});
    Load(writer);
    EXPECT_EQ(zip.FindNearestStart(Vector3d(0, 0, 2), point, squared), 1);
    EXPECT_FLOAT_EQ(squared, 1.0f);
    EXPECT_FLOAT_EQ(point.z, 3.0f);
    EXPECT_EQ(zip.FindNearestEnd(Vector3d(10, 0, 1), point, squared), 0);
    EXPECT_FLOAT_EQ(squared, 1.0f);
}

TEST_F(ZipLineManagerTest, UndergroundNamesInAnyCaseSetTheFlag) {
    Load(ZipLineWriter(), "UgD05");
    EXPECT_NE(zip.GetFlags() & ZipLineManager::kUnderground, 0u);
    Load(ZipLineWriter(), "map02");
    EXPECT_EQ(zip.GetFlags() & ZipLineManager::kUnderground, 0u);
}

TEST_F(ZipLineManagerTest, CablesAreBuiltOnceWithJointsAndTexturePositionsAlongTheLine) {
    ZipLineWriter writer;
    writer.AddPath({{0, 0, 0}, {10, 0, 0}, {20, 0, 0}});
    writer.AddPath({{0, 50, 0}, {30, 50, 0}}, "true");
    Load(writer);
    // Object 41 is half a unit from the line's start. Object 42 is 2 units from its end, and the
    // scripted engine still returns it, so the manager itself has to turn it down. Object 43
    // stands on the last pad, and the first pad has none.
    engine.placedObjects.push_back({"zipline", Vector3d(0.5f, 0, 0), worldtest::TestHandle(41)});
    engine.placedObjects.push_back({"zipline", Vector3d(22, 0, 0), worldtest::TestHandle(42)});
    engine.placedObjects.push_back(
        {"stationaryteleportpad", Vector3d(30, 50, 0), worldtest::TestHandle(43)});
    zip.UpdateVisuals(Vector3d(), 1.0f, false);
    zip.UpdateVisuals(Vector3d(), 1.0f, false);
    EXPECT_EQ(engine.Count("CreateBoundingVolumeSystem"), 1);
    ASSERT_EQ(zip.GetCableSegments().size(), 2u);
    const ZipLineSegment& first = *zip.GetCableSegments()[0];
    // End A is the later point of the segment. Texture positions run on along the whole line at
    // 0.02 for each unit: 10 units give 0.2, and the second segment ends at 20 units with 0.4.
    EXPECT_FLOAT_EQ(first.GetEndA().x, 10.0f);
    EXPECT_FLOAT_EQ(first.GetEndB().x, 0.0f);
    EXPECT_FLOAT_EQ(first.GetFirstV(), 0.0f);
    EXPECT_FLOAT_EQ(first.GetSecondV(), 0.2f);
    EXPECT_TRUE(first.HasJoint());
    EXPECT_FALSE(zip.GetCableSegments()[1]->HasJoint());
    EXPECT_FLOAT_EQ(zip.GetCableSegments()[1]->GetSecondV(), 0.4f);
    // Two draws of two strips and one joint each.
    EXPECT_EQ(engine.Count("FacingStrip"), 4);
    EXPECT_EQ(engine.Count("FacingSprite"), 2);
    // Termini within one unit get their keys; the one 2 units off does not.
    std::vector<std::string> fades;
    // The colour slot of a fade record holds the handle's generation, so 41 and 43 name the
    // objects. Two updates have run and each key is expected once, so a fade repeated on every
    // draw would fail here.
    for (const auto& call : engine.calls) {
        if (call.what == "FadeInKey" || call.what == "FadeOutKey") {
            fades.push_back(call.what + " " + std::to_string(call.colour) + " " + call.text);
        }
    }
    EXPECT_EQ(fades, (std::vector<std::string>{"FadeInKey 41 testworld", "FadeOutKey 41 idle",
                                               "FadeInKey 43 zipline_end", "FadeOutKey 43 idle"}));
    engine.calls.clear();
    zip.OnTeleport(1, 0);
    zip.OnTeleport(0, 1);
    zip.OnTeleport(0, 0);
    zip.OnTeleport(1, 2);
    fades.clear();
    for (const auto& call : engine.calls) {
        fades.push_back(std::to_string(call.colour) + " " + call.text);
    }
    // The pad pair has only its last pad found; the line only its first end.
    EXPECT_EQ(fades, (std::vector<std::string>{"43 appear", "41 disappear"}));
    // A new map lets the cables go.
    Load(ZipLineWriter(), "map03");
    EXPECT_EQ(engine.Count("ReleaseBoundingVolumeSystem"), 1);
    EXPECT_FALSE(zip.HasCables());
}

TEST_F(ZipLineManagerTest, TheDebugViewColoursPathsInTurnAndJoinsTheNearestFoot) {
    ZipLineWriter writer;
    for (int i = 0; i < 4; ++i) {
        writer.AddPath({{0, float(10 * i), 0}, {10, float(10 * i), 0}});
    }
    Load(writer);
    // The selected path is drawn first; path 2 keeps its place in the cycle.
    zip.SetSelection(1, 1);
    // The position is 0.5 away from path 3, which lies at y 30, so the nearest foot is (5, 30, 0)
    // and just one joining line is expected for all four paths.
    zip.UpdateVisuals(Vector3d(5, 30.5f, 0), 1.0f, true);
    std::vector<uint32_t> boxColours;
    int marks = 0;
    int footLines = 0;
    for (const auto& call : engine.calls) {
        if (call.what == "DrawBox") {
            boxColours.push_back(call.colour);
        }
        marks += call.colour == 0xFFFF0F00u ? 1 : 0;
        footLines += call.colour == 0xFF00FFFFu ? 1 : 0;
    }
    // Each path has two points and so two boxes. Selected path 1 comes first in a colour of its
    // own; the others take theirs by path number in a cycle of three, so path 3 has path 0's
    // colour again and path 2 does not move up into the place path 1 left.
    EXPECT_EQ(boxColours,
              (std::vector<uint32_t>{0xFFFFFF00u, 0xFFFFFF00u, 0xFFFFFFFFu, 0xFFFFFFFFu,
                                     0xFF0000FFu, 0xFF0000FFu, 0xFFFFFFFFu, 0xFFFFFFFFu}));
    EXPECT_EQ(marks, 1);
    EXPECT_EQ(footLines, 1);
    EXPECT_EQ(engine.Count("CreateBoundingVolumeSystem"), 0);
}

// With an object manager: the load is announced and a manager reset drops
// the lines.
class ZipLineNoticeTest : public objtest::ObjectModelTest {
protected:
    zonetest::ContentFolder content;
    CommandParser parser;
    objtest::RecordingObserver listener;
    // The object manager belongs to the base class, so it exists before zip and outlives it. No
    // scripted engine is set up here, and these tests draw nothing.
    ZipLineManager zip;
};

TEST_F(ZipLineNoticeTest, LoadsAreAnnouncedAndAManagerResetDropsTheLines) {
    manager.AddCodeObserver(&listener, Game_BatchRun);
    ZipLineWriter writer;
    writer.AddPath({{0, 0, 0}, {10, 0, 0}});
    content.Write("map01.zpl", writer.Build());
    content.Open();
    zip.LoadMap(InternName("map01"));
    EXPECT_EQ(listener.Count(Game_BatchRun), 1);
    // The pending flag has to be clear by now, because the reset further down reaches zip through
    // the object manager's observers.
    EXPECT_EQ(zip.GetFlags() & ZipLineManager::kSubscriptionPending, 0u);
    ASSERT_EQ(zip.GetPathCount(), 1);
    // A missing file still announces the load.
    zip.LoadMap(InternName("map02"));
    EXPECT_EQ(listener.Count(Game_BatchRun), 2);
    zip.LoadMap(InternName("map01"));
    ASSERT_EQ(zip.GetPathCount(), 1);
    GameObjectMessage reset(Game_ObjectsReset, nullptr);
    // The reset has to empty the indexes along with the paths. A leftover endpoint would let the
    // mount query return the number of a path that is gone.
    manager.NotifyCodeObservers(&reset);
    EXPECT_EQ(zip.GetPathCount(), 0);
    EXPECT_TRUE(zip.GetStartIndex().empty());
    bool atStart = false;
    EXPECT_EQ(zip.FindMountPoint(Vector3d(), atStart), -1);
}

TEST_F(ZipLineNoticeTest, TerminusObjectsAreRecordedOnTheirEndOfTheirPath) {
    ZipLineWriter writer;
    writer.AddPath({{50, 0, 0}, {60, 0, 0}});
    writer.AddPath({{0, 0, 0}, {10, 0, 0}});
    content.Write("map01.zpl", writer.Build());
    content.Open();
    zip.LoadMap(InternName("map01"));
    GameObject* pad = manager.Create("a", 31);
    ASSERT_NE(pad, nullptr);
    zip.SetEndpointObject(0, pad, true);
    // Null is accepted as an object. The numbers 2 and -1 in the next calls lie outside the two
    // paths and must leave all records as they are.
    zip.SetEndpointObject(1, nullptr, false);
    zip.SetEndpointObject(2, pad, false);
    zip.SetEndpointObject(-1, pad, false);
    // The start index is ordered by x: path 0's record comes second.
    EXPECT_EQ(zip.GetStartIndex()[0].object, nullptr);
    EXPECT_EQ(zip.GetStartIndex()[1].object, pad);
    EXPECT_EQ(zip.GetEndIndex()[0].object, nullptr);
    EXPECT_EQ(zip.GetEndIndex()[1].object, nullptr);
}

}  // namespace ziplinetest
