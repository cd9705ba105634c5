// The sample content's default key maps in every situation the player's
// avatar lists sets for: what a key means on foot, in each kind of vehicle,
// with the overhead map open and dead.
#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

#include "knclient/input/KeyMapTestSupport.h"
#include "samplecontent/SampleContent.h"

namespace {

// Scan codes of the keys the sample binds.
constexpr uint32_t kKeyW = 17;
constexpr uint32_t kKeyE = 18;
constexpr uint32_t kKeyI = 23;
constexpr uint32_t kKeyJ = 36;
constexpr uint32_t kKeyM = 50;
constexpr uint32_t kKeyX = 45;
constexpr uint32_t kKeyEqual = 13;
constexpr uint32_t kKeySpace = 57;
// The mouse's codes: its buttons from 255, the wheel 263 up and 264 down.
constexpr uint32_t kLeftButton = 255;
constexpr uint32_t kRightButton = 256;
constexpr uint32_t kWheelUp = 263;
constexpr uint32_t kWheelDown = 264;

// Game actions.
constexpr int32_t kForward = 0;
constexpr int32_t kWeaponFire = 7;
constexpr int32_t kUseLeftBackHolster = 36;
constexpr int32_t kUseRightBackHolster = 37;
constexpr int32_t kChangeFireMode = 67;
constexpr int32_t kZoom = 74;
constexpr int32_t kJump = 8;
constexpr int32_t kFlightElevate = 20;
constexpr int32_t kFlightLower = 21;
constexpr int32_t kBrake = 22;
constexpr int32_t kUseItem = 33;
constexpr int32_t kExitVehicle = 70;
constexpr int32_t kDropSpecialItem = 76;
constexpr int32_t kToggleInventory = 80;
constexpr int32_t kToggleOverheadMap = 95;
constexpr int32_t kZoomIn = 132;
constexpr int32_t kNone = -1;

class SampleKeyMapsTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const samplecontent::SampleFile& file : samplecontent::BuildKeyMapFiles()) {
            fixture_.WriteFile(file.name, std::string(file.bytes.begin(), file.bytes.end()));
        }
        ASSERT_TRUE(manager().InitializeAll());
        manager().SetPlayer(&player_);
    }
    KeyMapManager& manager() { return fixture_.manager(); }

    // The action the key is bound to in the active sets, or -1.
    int32_t BoundTo(uint32_t key) {
        int32_t action = -1;
        int32_t set = -1;
        return manager().FindAction(key, action, set, -1) ? action : kNone;
    }
    // Whether holding the key makes the state action active this frame.
    bool Holds(uint32_t key, int32_t action) {
        manager().OnKeyDown(key);
        manager().Update();
        const bool active = manager().IsActionActive(action);
        manager().OnKeyUp(key);
        manager().Update();
        manager().EndFrame();
        return active;
    }

    KeyMapFixture fixture_;
    FakePlayer player_;
};

TEST_F(SampleKeyMapsTest, EachSituationsKeysKeepTheirMeaning) {
    using Sets = std::vector<int32_t>;
    // What E, space, X, J, I, M and = are bound to, and whether W walks.
    struct Row {
        const char* situation;
        Sets sets;
        std::vector<int32_t> bound;
        bool walks;
    };
    const Row rows[] = {
        {"on foot",
         {3, 2, 0},
         {kUseItem, kJump, kDropSpecialItem, kNone, kToggleInventory, kToggleOverheadMap, kNone},
         true},
        {"heavy suit",
         {3, 4, 2, 0},
         {kUseItem, kJump, kDropSpecialItem, kNone, kToggleInventory, kToggleOverheadMap, kNone},
         true},
        {"ground vehicle",
         {6, 5, 2, 0},
         {kUseItem, kBrake, kNone, kExitVehicle, kToggleInventory, kToggleOverheadMap, kNone},
         true},
        {"aircraft",
         {7, 5, 2, 0},
         {kUseItem, kFlightElevate, kFlightLower, kExitVehicle, kToggleInventory,
          kToggleOverheadMap, kNone},
         true},
        {"battle frame",
         {8, 2, 0},
         {kUseItem, kNone, kNone, kNone, kToggleInventory, kToggleOverheadMap, kNone},
         true},
        {"map open",
         {1, 0},
         {kNone, kNone, kNone, kNone, kNone, kToggleOverheadMap, kZoomIn},
         false},
        {"dead", {0}, {kNone, kNone, kNone, kNone, kNone, kToggleOverheadMap, kNone}, false},
    };
    const uint32_t keys[] = {kKeyE, kKeySpace, kKeyX, kKeyJ, kKeyI, kKeyM, kKeyEqual};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.situation);
        player_.sets = row.sets;
        for (size_t k = 0; k < std::size(keys); ++k) {
            EXPECT_EQ(BoundTo(keys[k]), row.bound[k]) << "key " << keys[k];
        }
        EXPECT_EQ(Holds(kKeyW, kForward), row.walks);
    }
}

TEST_F(SampleKeyMapsTest, SpaceJumpsOnFootBrakesInTheBuggyAndClimbsInTheAircraft) {
    player_.sets = {3, 2, 0};
    EXPECT_TRUE(Holds(kKeySpace, kJump));
    EXPECT_FALSE(Holds(kKeySpace, kBrake));
    player_.sets = {6, 5, 2, 0};
    EXPECT_TRUE(Holds(kKeySpace, kBrake));
    EXPECT_FALSE(Holds(kKeySpace, kJump)) << "the soldier's set is not asked aboard";
    player_.sets = {7, 5, 2, 0};
    EXPECT_TRUE(Holds(kKeySpace, kFlightElevate));
    EXPECT_TRUE(Holds(kKeyX, kFlightLower));
    EXPECT_FALSE(Holds(kKeySpace, kJump));
    player_.sets = {1, 0};
    EXPECT_FALSE(Holds(kKeySpace, kJump)) << "nothing jumps while the map is open";
}

TEST_F(SampleKeyMapsTest, TheMouseFiresAndZoomsWhereverTheSoldierOrAGunnerFires) {
    // The wheel goes between the soldier's back holsters on foot; aboard it
    // changes the seat weapons' fire mode.
    struct Row {
        const char* situation;
        std::vector<int32_t> sets;
        int32_t wheelUp, wheelDown;
    };
    const Row rows[] = {
        {"on foot", {3, 2, 0}, kUseRightBackHolster, kUseLeftBackHolster},
        {"heavy suit", {3, 4, 2, 0}, kUseRightBackHolster, kUseLeftBackHolster},
        {"ground vehicle", {6, 5, 2, 0}, kChangeFireMode, kChangeFireMode},
        {"aircraft", {7, 5, 2, 0}, kChangeFireMode, kChangeFireMode},
        {"battle frame", {8, 2, 0}, kNone, kNone},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.situation);
        player_.sets = row.sets;
        EXPECT_TRUE(Holds(kLeftButton, kWeaponFire));
        EXPECT_EQ(BoundTo(kRightButton), kZoom);
        EXPECT_EQ(BoundTo(kWheelUp), row.wheelUp);
        EXPECT_EQ(BoundTo(kWheelDown), row.wheelDown);
    }
    // With the map open or dead the buttons fire nothing.
    for (const std::vector<int32_t>& sets : {std::vector<int32_t>{1, 0}, std::vector<int32_t>{0}}) {
        player_.sets = sets;
        EXPECT_FALSE(Holds(kLeftButton, kWeaponFire));
        EXPECT_EQ(BoundTo(kRightButton), kNone);
    }
}

}  // namespace
