/*
 * Tests paths that belong to buildings and the steering of a follower along them. The building
 * tests turn object records and scripted mesh points into one numbered list of paths, with groups,
 * a text trace and the numbers stored back in the buildings. The follower tests add paths by hand,
 * select one and call Steer repeatedly; the manager keeps the selected path and the current and
 * next point between calls. Path numbers are positions in the shared list, so they change when it
 * is rebuilt.
 */
#include "knclient/world/KorvanePathManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "WorldTestSupport.h"
#include "knobjects/shared/buildings/Building.h"
#include "support/AssetTestFolder.h"
#include "support/ObjectTestFixture.h"

namespace pathtest {

class BuildingPathsTest : public objtest::ObjectModelTest {
protected:
    BuildingPathsTest() {
        // Path numbers in the keys start at 1: group 1 holds paths 1 and 3, group 2 holds path 2.
        // A path is a flat row of x y z triples.
        const std::vector<std::pair<std::string, std::string>> grouped = {
            {"type", "building"},       {"numpaths", "3"},   {"pathnumgroups", "2"},
            {"pathgroup1", "1 3"},      {"pathgroup2", "2"}, {"path1", "0 0 0 10 0 0"},
            {"path2", "1 2 3 4 5 6 7"}, {"path3", "5 5 5"},
        };
        manager.AddRecords({
            {"amp_station_x",
             {{"type", "building"}, {"numpaths", "1"}, {"substringforpath", "ampp"}}},
            {"tech_plant_x",
             {{"type", "building"}, {"numpaths", "1"}, {"substringforpath", "techp"}}},
            {"grouped_x", grouped},
            {"pathless_x", {{"type", "building"}}},
        });
        // Both mesh paths get five points, named by the record's substring, then path 01 and point
        // 001 to 005, so a differing point count comes from the building type alone.
        for (int j = 1; j <= 5; ++j) {
            const std::string number = "_01_00" + std::to_string(j);
            engine.meshPoints["ampp" + number] = Vector3d(float(j), 0, 0);
            engine.meshPoints["techp" + number] = Vector3d(0, float(j), 0);
        }
        paths.SetTraceFolder(folder.Path());
    }
    Building* Place(const char* type, uint16_t guid, const Vector3d& position) {
        Building* building = Make<Building>(type, guid);
        building->SetPosition(position);
        // The mesh handle is what makes a building count as placed; one made without this call
        // gets no paths.
        engine.meshOfObject[building] = worldtest::TestHandle(guid);
        return building;
    }
    Vector3d Point(int32_t path, int32_t point) {
        // Starts at a value that no tested point has, so an output left unwritten does not pass
        // for a result.
        Vector3d p(-1, -1, -1);
        EXPECT_TRUE(paths.GetPathPoint(path, point, p)) << path << " " << point;
        return p;
    }

    AssetTestFolder folder;
    worldtest::ScriptedWorldEngine engine;
    KorvanePathManager paths;
};

TEST_F(BuildingPathsTest, PathsComeFromMeshPointsOrRecordKeysAndAreNumberedOverTheMap) {
    Building* amp = Place("amp_station_x", 11, Vector3d(100, 0, 0));
    Building* tech = Place("tech_plant_x", 12, Vector3d(0, 0, 0));
    Building* first = Place("grouped_x", 13, Vector3d(0, 500, 7));
    Building* second = Place("grouped_x", 14, Vector3d(0, 0, 0));
    Building* pathless = Place("pathless_x", 15, Vector3d(0, 0, 0));
    // Has path keys in its record, but no mesh and no set position.
    Building* unplaced = Make<Building>("grouped_x", 16);
    paths.BuildBuildingPaths({amp, nullptr, tech, pathless, unplaced, first, second});

    // amp and tech give one path each, the two grouped buildings three each: 1 + 1 + 3 + 3. The
    // null, pathless and unplaced entries add none and use up no numbers.
    ASSERT_EQ(paths.GetPathCount(), 8);
    // Mesh paths end one point short, except on a tech plant.
    EXPECT_EQ(paths.GetPointCount(0), 4);
    // Mesh point 4 is at x = 4 and the building at 100.
    EXPECT_FLOAT_EQ(Point(0, 3).x, 104.0f);
    EXPECT_EQ(paths.GetPointCount(1), 5);
    EXPECT_EQ(paths.GetGroup(0), -1);
    // Key paths: the building's position is added; seven numbers give none.
    EXPECT_EQ(paths.GetPointCount(2), 2);
    EXPECT_FLOAT_EQ(Point(2, 1).x, 10.0f);
    EXPECT_FLOAT_EQ(Point(2, 1).y, 500.0f);
    EXPECT_FLOAT_EQ(Point(2, 1).z, 7.0f);
    // The malformed path has no points but keeps its place, so the path after it is still number 4
    // and the groups still match.
    EXPECT_EQ(paths.GetPointCount(3), 0);
    EXPECT_EQ(paths.GetPointCount(4), 1);
    // Groups are numbered over the whole map.
    const int32_t groups[] = {-1, -1, 0, 1, 0, 2, 3, 2};
    for (int32_t i = 0; i < 8; ++i) {
        EXPECT_EQ(paths.GetGroup(i), groups[i]) << i;
    }
    // The 99 shows that the output is cleared first, not appended to.
    std::vector<int32_t> members = {99};
    EXPECT_EQ(paths.GetPathsInGroup(2, members), 2);
    EXPECT_EQ(members, (std::vector<int32_t>{5, 7}));
    // -1 marks a path without a group and is no group itself: paths 0 and 1 carry it, yet none are
    // returned.
    EXPECT_EQ(paths.GetPathsInGroup(-1, members), 0);
    EXPECT_TRUE(members.empty());

    EXPECT_EQ(amp->GetPathNumbers(), (std::vector<int32_t>{0}));
    EXPECT_EQ(second->GetPathNumbers(), (std::vector<int32_t>{5, 6, 7}));
    EXPECT_TRUE(unplaced->GetPathNumbers().empty());
    const std::vector<uint8_t> trace = folder.Read("path.txt");
    const std::string text(trace.begin(), trace.end());
    // Each line is 23 characters, with the path number padded to three places and the building's
    // id to five.
    EXPECT_EQ(text.substr(0, 46), "Path #  0, bldg #   11\nPath #  1, bldg #   12\n");

    // Building again replaces the paths and the buildings' own numbers.
    paths.BuildBuildingPaths({second});
    EXPECT_EQ(paths.GetPathCount(), 3);
    EXPECT_EQ(second->GetPathNumbers(), (std::vector<int32_t>{0, 1, 2}));
    EXPECT_EQ(paths.GetGroup(0), 0);
}

TEST_F(BuildingPathsTest, TheTraceIsNotWrittenThroughALinkPlacedWhereItGoes) {
    Building* amp = Place("amp_station_x", 11, Vector3d(0, 0, 0));
    folder.Write("elsewhere.txt", "kept");
    std::filesystem::create_symlink(folder / "elsewhere.txt", folder / "path.txt");
    // The paths must still be built, though the file behind the link stays as it was.
    paths.BuildBuildingPaths({amp});
    EXPECT_EQ(paths.GetPathCount(), 1);
    const std::vector<uint8_t> kept = folder.Read("elsewhere.txt");
    EXPECT_EQ(std::string(kept.begin(), kept.end()), "kept");
}

class PathFollowTest : public ::testing::Test {
protected:
    void AddLine(std::vector<Vector3d> points) {
        auto path = std::make_unique<ObjectPath>();
        for (const Vector3d& p : points) {
            path->AddPoint(p);
        }
        paths.AddPath(std::move(path));
    }
    // Turns are limited to 100 per call and a point counts as reached within 1 unit. The angles go
    // into the fixture's array; the result is true when the path is finished.
    bool Steer(const Vector3d& p, float lead = 0.0f, int32_t heading = 0) {
        const int32_t orientation[3] = {0, 0, heading};
        return paths.Steer(p, orientation, 100, 1.0f, angles, lead);
    }
    void ExpectState(int32_t path, int32_t current, int32_t next) {
        // Starts at 0, so the expected -1 values must have been written by the call.
        int32_t p = 0, c = 0, n = 0;
        bool forward = false;
        paths.GetFollowState(p, forward, c, n);
        EXPECT_EQ(p, path);
        EXPECT_EQ(c, current);
        EXPECT_EQ(n, next);
    }

    worldtest::ScriptedWorldEngine engine;
    KorvanePathManager paths;
    // The 7s show whether Steer wrote the angles.
    int32_t angles[3] = {7, 7, 7};
};

TEST_F(PathFollowTest, TurnsAreWrappedIntoHalfATurnAndClamped) {
    // 12000 is more than half of 16384, so the shorter way is 12000 - 16384 = -4384. Exactly half
    // a turn stays positive.
    EXPECT_EQ(KorvanePathManager::WrapTurn(12000), -4384);
    EXPECT_EQ(KorvanePathManager::WrapTurn(-12000), 4384);
    EXPECT_EQ(KorvanePathManager::WrapTurn(8192), 8192);
    AddLine({{0, 0, 0}, {10, 0, 0}, {20, 0, 0}});
    ASSERT_TRUE(paths.SelectPath(0, true));
    // Heading 0 looks along +x. The target lies along +y, which needs +4096 and is cut to 100;
    // from the other side it is -100.
    EXPECT_FALSE(Steer(Vector3d(0, -10, 0)));  // the first point, a quarter turn left
    EXPECT_EQ(angles[0], 0);
    EXPECT_EQ(angles[2], 100);
    EXPECT_FALSE(Steer(Vector3d(0, 10, 0)));
    EXPECT_EQ(angles[2], -100);
    EXPECT_FALSE(Steer(Vector3d(-10, 0, -10)));
    // Negative is up. The limit of 100 holds for the heading only, since this angle passes
    // unclipped.
    EXPECT_NEAR(angles[1], -2048, 1);  // an eighth of a turn up
    EXPECT_EQ(angles[2], 0);
}

TEST_F(PathFollowTest, AFollowerReachesEachPointInTurnAndFinishesAtTheLast) {
    AddLine({{0, 0, 0}, {10, 0, 0}, {20, 0, 0}});
    int32_t untouched[3] = {7, 7, 7};
    EXPECT_FALSE(Steer(Vector3d()));  // nothing selected
    EXPECT_EQ(std::vector<int32_t>(angles, angles + 3),
              std::vector<int32_t>(untouched, untouched + 3));
    EXPECT_FALSE(paths.SelectPath(1, true));
    ASSERT_TRUE(paths.SelectPath(0, true));
    // A selected path starts with its first point still to be reached, though the state already
    // names the second as next.
    ExpectState(0, 0, 1);
    EXPECT_FALSE(Steer(Vector3d(0.5f, 0, 0)));  // the first point itself
    // Reaching the first point only ends the approach, so current and next stay as they were.
    ExpectState(0, 0, 1);
    EXPECT_FALSE(Steer(Vector3d(9.5f, 0, 0)));
    ExpectState(0, 1, 2);
    EXPECT_TRUE(Steer(Vector3d(19.5f, 0, 0)));
    // Finishing also drops the selection, so another call would steer nothing.
    ExpectState(-1, -1, -1);

    ASSERT_TRUE(paths.SelectPath(0, false));
    // Backwards, the walk starts at the last index and counts down; it finishes at index 0.
    ExpectState(0, 2, 1);
    EXPECT_FALSE(Steer(Vector3d(10, 0, 0)));
    ExpectState(0, 1, 0);
    EXPECT_TRUE(Steer(Vector3d(0, 0, 0)));
}

TEST_F(PathFollowTest, TheLeadDistanceCarriesTheLastTargetOnPastTheEnd) {
    for (const float lead : {0.0f, 5.0f}) {
        paths.DeleteAllPaths();
        AddLine({{0, 0, 0}, {10, 0, 0}});
        ASSERT_TRUE(paths.SelectPath(0, true));
        EXPECT_FALSE(Steer(Vector3d(0, 0, 0), lead));
        // At x = 9.5 the end at 10 is 0.5 away and reached. A lead of 5 moves the target to 15,
        // which is 5.5 away and beyond the reach of 1.
        EXPECT_EQ(Steer(Vector3d(9.5f, 0, 0), lead), lead == 0.0f) << lead;
    }
}

TEST_F(PathFollowTest, TheNearestPointOfAGroupIsFoundOverAllItsPaths) {
    AddLine({{0, 0, 0}, {5, 0, 0}});
    // The nearest point is in the middle of the path, so comparing only the ends would miss it.
    AddLine({{20, 0, 0}, {9, 1, 0}, {9, 9, 0}});
    AddLine({{8, 1, 0}});
    AddLine({{9, 1, 0}});
    const int32_t groups[] = {1, 1, 2, 1};
    for (int32_t i = 0; i < 4; ++i) {
        paths.GetPathAt(i)->SetIndex(groups[i]);
    }
    Vector3d point(-1, -1, -1);
    // Path 2 is nearer but of group 2; paths 1 and 3 tie, the lower wins.
    EXPECT_EQ(paths.FindNearestPathPoint(1, Vector3d(8, 1, 0), point), 1);
    EXPECT_FLOAT_EQ(point.x, 9.0f);
    EXPECT_FLOAT_EQ(point.y, 1.0f);
    EXPECT_EQ(paths.FindNearestPathPoint(2, Vector3d(), point), 2);
    point = Vector3d(-1, -1, -1);
    EXPECT_EQ(paths.FindNearestPathPoint(3, Vector3d(), point), -1);
    EXPECT_FLOAT_EQ(point.x, -1.0f) << "no point: the output is left alone";
}

TEST_F(PathFollowTest, LookupsAndTheDebugView) {
    AddLine({{0, 0, 0}, {5, 0, 0}});
    AddLine({{0, 0, 0}, {6, 0, 0}});
    AddLine({{3, 0, 0}, {9, 0, 0}, {9, 9, 0}});
    float distance = 0.0f;
    // True compares first points, false last points. Paths 0 and 1 both start 1 unit away, path 2
    // starts 2 away.
    EXPECT_EQ(paths.FindNearestPath(true, Vector3d(1, 0, 0), distance, -1), 0);  // tie: lower
    EXPECT_FLOAT_EQ(distance, 1.0f);
    // The last argument names a path to leave out, here the winner of the tie; -1 leaves out none.
    EXPECT_EQ(paths.FindNearestPath(true, Vector3d(1, 0, 0), distance, 0), 1);
    EXPECT_EQ(paths.FindNearestPath(false, Vector3d(9, 8, 0), distance, -1), 2);
    KorvanePathManager empty;
    EXPECT_EQ(empty.FindNearestPath(true, Vector3d(), distance, -1), -1);
    Vector3d point(4, 4, 4);
    EXPECT_FALSE(paths.GetFirstPoint(3, point));
    EXPECT_TRUE(paths.GetLastPoint(2, point));
    EXPECT_FLOAT_EQ(point.y, 9.0f);

    ASSERT_TRUE(paths.SelectPath(2, true));
    paths.DrawDebug();  // the first point is pending: index 0 is red everywhere
    std::vector<uint32_t> colours;
    for (const auto& call : engine.calls) {
        colours.push_back(call.colour);
    }
    const uint32_t red = 0xFFFF0000u, white = 0xFFFFFFFFu;
    // One call per point, path by path: 2 + 2 + 3. Only index 0 of each path is red, whichever
    // path is selected.
    EXPECT_EQ(colours, (std::vector<uint32_t>{red, white, red, white, red, white, white}));
}

}  // namespace pathtest
