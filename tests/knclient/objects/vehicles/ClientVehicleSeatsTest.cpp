// Seat animation names, arcs and aim fractions, the cargo refusals, the
// vehicle's timed events, the entry-marker rules and permission groups.
#include <gtest/gtest.h>

#include <string>

#include "ClientVehicleTestSupport.h"

namespace {

using vehicletest::ClientVehicleFixture;

class ClientVehicleSeatsTest : public ClientVehicleFixture {};

TEST_F(ClientVehicleSeatsTest, SeatAnimationNames) {
    // Stands in for the random choice among several death animations and answers 2 whatever the
    // range. The row with 3 deaths thus gives "gunner_death2", while the row with 1 death still
    // gives "gunner_death1", so a single death is numbered without asking.
    const auto pickTwo = [](int32_t) { return 2; };
    // The seat name is put in lower case, and "driverb" shares the driver's animations. A death
    // count of 0 or less adds no number. Bailing out takes precedence over the variant: variant 2
    // adds a "b" to a dismount but nothing to "gunner_bail".
    const struct {
        const char* seat;
        bool death, bail;
        int32_t variant, deaths;
        const char* name;
    } rows[] = {
        {"DriverB", true, false, 0, 0, "driver_death"},
        {"driverb", true, false, 0, 1, "driver_death1"},
        {"gunner", true, false, 0, 1, "gunner_death1"},
        {"gunner", true, false, 0, 3, "gunner_death2"},
        {"gunner", true, false, 0, -1, "gunner_death"},
        {"Gunner", false, true, 2, 1, "gunner_bail"},
        {"gunner", false, false, 2, 1, "gunner_dismountb"},
        {"gunner", false, false, 0, 1, "gunner_dismount"},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(ClientVehicle::DismountAnimationName(row.seat, row.death, row.bail, row.variant,
                                                       row.deaths, pickTwo),
                  row.name)
            << row.seat << " " << row.death << row.bail << row.variant;
    }
    // The variant becomes a letter, 1 for "a" and 2 for "b", and 0 leaves the name bare.
    EXPECT_EQ(ClientVehicle::MountAnimationName("Gunner", 2), "gunner_mountb");
    EXPECT_EQ(ClientVehicle::MountAnimationName("gunner", 1), "gunner_mounta");
    EXPECT_EQ(ClientVehicle::MountAnimationName("gunner", 0), "gunner_mount");
    // A seat name from a record never overruns the engine's names.
    EXPECT_EQ(ClientVehicle::MountAnimationName(std::string(300, 's'), 1).size(), 255u);
    // The limit of 255 covers the whole name with its suffix: 300 letters and "_bail" would make
    // 305.
    EXPECT_EQ(
        ClientVehicle::DismountAnimationName(std::string(300, 's'), false, true, 0, 0, pickTwo)
            .size(),
        255u);
}

TEST_F(ClientVehicleSeatsTest, AimFractionsMeasureAgainstTheReferencePosesAndAZeroPoseGivesNone) {
    // A full turn is 16384 units, and a fraction of 4096 means the whole reference pose. The
    // result is angle * 4096 / pose, so 4096 against a pose of 2048 gives 8192. An angle near the
    // end of the turn counts as negative and is measured against the upper pose: 16384 - 1024 is
    // -1024, and against 2048 that gives -2048.
    const struct {
        int32_t angle, below, above, fraction;
    } rows[] = {
        {2048, 4096, 4096, 2048},  // half of the lower pose
        {16384 - 1024, 4096, 2048, -2048},
        {4096, 2048, 4096, 8192},  // beyond the pose: clamped by the caller
        {2048, 0, 4096, 0},        // a pose of 0 measures nothing
        {15000, 4096, 0, 0},
        {0, 4096, 4096, 0},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(ClientVehicle::AimFraction(row.angle, row.below, row.above), row.fraction)
            << row.angle << " " << row.below << " " << row.above;
    }
}

// Puts one soldier in the gunner's seat and leaves another standing, then asks the vehicle the
// same questions about both. Someone without a seat must get a harmless default (a null name,
// default arcs, zero fractions) and not another seat's answer.
TEST_F(ClientVehicleSeatsTest, SeatAnswersFollowTheSeatTheOccupantSitsIn) {
    ClientVehicle* buggy = MakeVehicle("buggy", 60);
    Avatar* gunner = MakeSoldier(30);
    Avatar* walker = MakeSoldier(31);
    ASSERT_TRUE(buggy && gunner && walker);
    ASSERT_TRUE(Seat(gunner, buggy, 1));
    ClientGameObject& sitting = *Client(gunner);
    ClientGameObject& standing = *Client(walker);

    // The seat's own name goes between the two given parts. For the standing soldier the result is
    // the null name, not the two parts joined around nothing.
    EXPECT_EQ(buggy->GetSeatAnimationName("x_", sitting, "_y"), InternName("x_gunner_y"));
    EXPECT_TRUE(buggy->GetSeatAnimationName("x_", standing, "_y").IsNull());
    // The places the buggy shows are its slots up to its trunk: with a
    // rider in its third seat, its three seats.
    Avatar* rider = MakeSoldier(32);
    ASSERT_NE(rider, nullptr);
    buggy->GetVehicle()->AddChild(rider, 2);
    // Confirms that the vehicle took the rider, since the seat count below is meant to be read
    // with the third seat in use.
    ASSERT_EQ(rider->GetParent(), buggy->GetGameObject());
    EXPECT_EQ(buggy->GetSeatCount(), 3u);
    EXPECT_EQ(buggy->GetSeatCount(), buggy->GetVehicle()->GetSlotCount());

    // Without a seat each direction gets 4096, a quarter of the 16384 turn.
    ClientVehicle::Arcs none = buggy->GetArcsOfFire(standing);
    EXPECT_EQ(none.up, 4096);
    EXPECT_EQ(none.down, 4096);
    EXPECT_EQ(none.left, 4096);
    EXPECT_EQ(none.right, 4096);
    // The bomb camera replaces the seated gunner's arcs. Up shrinks to 455 units, about 10
    // degrees, down stays a quarter turn, and 16384 to each side lets the view go all the way
    // round.
    buggy->GetVehicleFlags().Set(ClientVehicle::kBombCamera);
    ClientVehicle::Arcs bomb = buggy->GetArcsOfFire(sitting);
    EXPECT_EQ(bomb.up, 455);
    EXPECT_EQ(bomb.down, 4096);
    EXPECT_EQ(bomb.left, 16384);
    EXPECT_EQ(bomb.right, 16384);

    // The gunner's reference pose up is 0: looking up measures nothing
    // instead of dividing by it.
    gunner->SetViewOrientation(0, 16384 - 1000, 1024);
    // Both start at 7, a value no check expects, so a call that left its outputs unwritten would
    // show. The heading of 1024 comes back as 1024, which is what a reference pose of 4096 gives.
    int32_t first = 7, second = 7;
    buggy->GetSeatAimFractions(sitting, first, second);
    EXPECT_EQ(second, 0);
    EXPECT_EQ(first, 1024);
    // The same variables are used again: the first still holds 1024, so reading 0 proves that it
    // is written for a soldier without a seat too.
    buggy->GetSeatAimFractions(standing, first, second);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 0);
}

TEST_F(ClientVehicleSeatsTest, CargoLoadingIsRefusedTooFastTooCloseOrInTheAir) {
    ClientVehicle* buggy = MakeVehicle("buggy", 61);
    ASSERT_NE(buggy, nullptr);
    using R = ClientVehicle::CargoRefusal;
    // The limits are tested on both sides. A speed of 2.0 is still allowed, while a squared
    // distance of 12.0 is still too close and 12.01 is not. The last row breaks all three rules
    // and reports the speed, so speed is tested first.
    const struct {
        float speed, squared;
        int32_t flight;
        R refusal;
    } rows[] = {{2.5f, 100.0f, 0, R::kTooFast}, {2.0f, 100.0f, 0, R::kNone},
                {0.0f, 12.0f, 0, R::kTooClose}, {0.0f, 12.01f, 0, R::kNone},
                {0.0f, 100.0f, 3, R::kInAir},   {3.0f, 1.0f, 3, R::kTooFast}};
    for (const auto& row : rows) {
        EXPECT_EQ(buggy->GetCargoMount().CheckCargoMount(row.speed, row.squared, row.flight),
                  row.refusal)
            << row.speed << " " << row.squared << " " << row.flight;
    }

    // The refusal reaches the HUD and nothing is sent.
    ClientVehicle* carrier = MakeVehicle("tank", 62, Vector3d(10, 0, 0));
    ASSERT_NE(carrier, nullptr);
    // The carrier's speed counts here, the buggy itself is not moving. 2.5 is over the limit of
    // 2.0.
    carrier->GetGameObject()->SetVelocity(Vector3d(2.5f, 0, 0));
    EXPECT_FALSE(buggy->GetCargoMount().TryMountAsCargo(*carrier, false, 1.0f));
    // The carrier must stand still before it is moved close, or the speed refusal would hide the
    // one for distance. The point (3, 1, 0) lies at a squared distance of 10 from the origin,
    // under the limit of 12.
    carrier->GetGameObject()->SetVelocity(Vector3d());
    carrier->GetGameObject()->SetPosition(Vector3d(3, 1, 0));
    EXPECT_FALSE(buggy->GetCargoMount().TryMountAsCargo(*carrier, false, 1.0f));
    ASSERT_EQ(host.centerMessages.size(), 2u);
    // rfind with position 0 tests for a prefix, so only the message key up to the bar is fixed and
    // the text after it may vary.
    EXPECT_EQ(host.centerMessages[0].rfind("@TooFastToMount|", 0), 0u);
    EXPECT_EQ(host.centerMessages[1].rfind("@CargoDistanceError|", 0), 0u);
    EXPECT_TRUE(host.sent.empty());
}

// --- timed events --------------------------------------------------------------------

TEST_F(ClientVehicleSeatsTest, ANewEventReplacesThePendingOneExceptTheDomePush) {
    ClientVehicle* buggy = MakeVehicle("buggy", 63);
    ASSERT_NE(buggy, nullptr);
    // Delays are in seconds and Advance takes milliseconds. The first event is due at 1000, the
    // restart at 500 moves it to 1500. At 1100 the flag must still be clear, and at 1500 it is
    // set.
    buggy->StartTimedEvent(ClientVehicle::kEventTerrainChecks, 1.0f);
    Advance(500);
    buggy->StartTimedEvent(ClientVehicle::kEventTerrainChecks, 1.0f);
    Advance(600);
    EXPECT_EQ(buggy->GetAuxFlags() & ClientVehicle::kAuxTerrainChecks, 0u)
        << "the first one was cancelled";
    Advance(400);
    EXPECT_NE(buggy->GetAuxFlags() & ClientVehicle::kAuxTerrainChecks, 0u);

    // The dome push keeps its earlier event. Started at 0 and again at 500, it fires at 1000 and
    // clears the one stored handle. HasPendingEvent then answers false although the second push
    // would only be due at 1500.
    buggy->StartTimedEvent(ClientVehicle::kEventDomePush, 1.0f);
    Advance(500);
    buggy->StartTimedEvent(ClientVehicle::kEventDomePush, 1.0f);
    EXPECT_TRUE(buggy->HasPendingEvent(ClientVehicle::kEventDomePush));
    Advance(500);
    EXPECT_FALSE(buggy->HasPendingEvent(ClientVehicle::kEventDomePush))
        << "the earlier push still fired and forgot the newer handle";
}

TEST_F(ClientVehicleSeatsTest, TheSurfaceCheckAndUnderTerrainEventsRepeatUntilStopped) {
    ClientVehicle* buggy = MakeVehicle("buggy", 64);
    ASSERT_NE(buggy, nullptr);
    buggy->StartTimedEvent(ClientVehicle::kEventSurfaceCheck, 1.0f);
    buggy->StartTimedEvent(ClientVehicle::kEventUnderTerrain, 1.0f);
    for (int i = 0; i < 3; ++i) {
        // The flag is cleared each round, so finding it set after another second proves that the
        // event fired again and not just once.
        buggy->GetVehicleFlags().Clear(ClientVehicle::kSurfaceCheck);
        Advance(1000);
        EXPECT_TRUE(buggy->GetVehicleFlags().Test(ClientVehicle::kSurfaceCheck)) << i;
        EXPECT_TRUE(buggy->HasPendingEvent(ClientVehicle::kEventUnderTerrain)) << i;
    }
    // Cancelling one event must not touch the others. Two seconds pass, enough for two more
    // surface checks, and the flag stays clear while the under-terrain event is still pending.
    buggy->CancelTimedEvent(ClientVehicle::kEventSurfaceCheck);
    buggy->GetVehicleFlags().Clear(ClientVehicle::kSurfaceCheck);
    Advance(2000);
    EXPECT_FALSE(buggy->GetVehicleFlags().Test(ClientVehicle::kSurfaceCheck));
    EXPECT_TRUE(buggy->HasPendingEvent(ClientVehicle::kEventUnderTerrain));
    // The indicator refresh started by Initialize runs on as well; both stop
    // with the vehicle's destruction.
    EXPECT_TRUE(buggy->HasPendingEvent(ClientVehicle::kEventIndicators));
    // Nothing cancels the events by hand here. Once the destroyed flag is up, one more period is
    // enough for both to end without being started again.
    buggy->GetGameObject()->AssignFlag(GameObject::kFlagDestroyed, true);
    Advance(1000);
    EXPECT_FALSE(buggy->HasPendingEvent(ClientVehicle::kEventUnderTerrain));
    EXPECT_FALSE(buggy->HasPendingEvent(ClientVehicle::kEventIndicators));
    buggy->GetGameObject()->AssignFlag(GameObject::kFlagDestroyed, false);
}

// --- entry markers and permission groups ------------------------------------------------

TEST_F(ClientVehicleSeatsTest, EntryMarkersShowUpToTwoMetresASecondAndCargoMarkersOnlyBelow) {
    using K = ClientVehicle::MarkerKind;
    ClientVehicle::MarkerView view;
    // A squared distance of 25 is 5 metres, well inside the limit of 100 passed below, which is
    // squared as well. Distance therefore plays no part and the speed alone decides each row.
    view.squaredDistance = 25.0f;
    // The limit of 2.0 is included for avatar and equipment markers but excluded for cargo
    // markers, which first show at 1.99.
    const struct {
        float speed;
        K kind;
        bool near;
    } rows[] = {{2.0f, K::kAvatar, true},   {2.0f, K::kEquipment, true},
                {2.0f, K::kCargo, false},   {1.99f, K::kCargo, true},
                {2.01f, K::kAvatar, false}, {2.01f, K::kEquipment, false}};
    for (const auto& row : rows) {
        view.speed = row.speed;
        EXPECT_EQ(VehicleZoneMarkers::MarkersNear(row.kind, view, 100.0f), row.near)
            << row.speed << " " << static_cast<int>(row.kind);
    }
}

TEST_F(ClientVehicleSeatsTest, EntryMarkerRules) {
    using K = ClientVehicle::MarkerKind;
    // A view that passes every rule. Each group of rows starts again from it and breaks one rule,
    // so a failing row names the rule at fault. New rules need a default that keeps this view
    // passing.
    const auto base = [] {
        ClientVehicle::MarkerView v;
        v.squaredDistance = 25.0f;
        return v;
    };
    struct Row {
        const char* what;
        ClientVehicle::MarkerView view;
        bool near;
    };
    std::vector<Row> rows;
    rows.push_back({"beside it", base(), true});
    auto v = base();
    v.vehiclePrivileged = true;
    rows.push_back({"privileged vehicle, unprivileged player", v, false});
    // Continues from the row before instead of starting afresh: the vehicle is still privileged,
    // and the player's own privilege lifts the refusal. The neutral empire and the view across
    // zones build on their previous rows in the same way.
    v.playerPrivileged = true;
    rows.push_back({"both privileged", v, true});
    v = base();
    v.vehicleEmpire = 1;
    rows.push_back({"another empire's", v, false});
    v.vehicleEmpire = 3;
    rows.push_back({"a neutral one", v, true});
    v = base();
    // The limit itself still shows the markers, and anything past it, here 100.5, does not.
    v.squaredDistance = 100.0f;
    rows.push_back({"at the highlight distance", v, true});
    v.squaredDistance = 100.5f;
    rows.push_back({"past it", v, false});
    v = base();
    v.onFoot = false;
    rows.push_back({"seated", v, false});
    v = base();
    v.destroyed = true;
    rows.push_back({"destroyed", v, false});
    v = base();
    v.wreck = true;
    rows.push_back({"wreck visuals", v, false});
    v = base();
    v.sameZone = false;
    rows.push_back({"another zone", v, false});
    // Added to a view that is already in another zone: this bit overrides the zone rule.
    v.flag2Bit5 = true;
    rows.push_back({"another zone, seen across", v, true});
    for (const Row& row : rows) {
        EXPECT_EQ(VehicleZoneMarkers::MarkersNear(K::kAvatar, row.view, 100.0f), row.near)
            << row.what;
    }
}

TEST_F(ClientVehicleSeatsTest, PermissionGroups) {
    using Rel = ClientVehicle::Relation;
    const Rel stranger;
    Rel owner;
    owner.isOwner = true;
    Rel empire;
    empire.sameEmpire = true;
    Rel squad;
    squad.sameSquadOrPlatoon = true;
    Rel outfit;
    outfit.sameOutfit = true;
    // Value 0 admits the owner to the equipment, 1 squad, platoon or outfit, 2 the outfit alone,
    // and 3 the whole empire. Cargo differs at both ends: 0 refuses even the owner, and 3 accepts
    // a stranger whom the equipment refuses.
    const struct {
        int32_t value;
        Rel relation;
        bool equipment, cargo;
    } rows[] = {
        {0, owner, true, false},     {0, empire, false, false}, {3, empire, true, true},
        {3, stranger, false, true},  {1, squad, true, true},    {1, outfit, true, true},
        {1, stranger, false, false}, {2, squad, false, false},  {2, outfit, true, true},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(VehicleZoneMarkers::PermissionAllows(row.value, row.relation, true),
                  row.equipment)
            << "equipment, value " << row.value;
        EXPECT_EQ(VehicleZoneMarkers::PermissionAllows(row.value, row.relation, false), row.cargo)
            << "cargo, value " << row.value;
    }
}

TEST_F(ClientVehicleSeatsTest, APrivilegedVehicleShowsNoMarkersToAnUnprivilegedPlayer) {
    ClientVehicle* buggy = MakeVehicle("buggy", 65);
    ASSERT_NE(buggy, nullptr);
    GameObject& shared = *buggy->GetGameObject();
    shared.SetEmpire(0);
    // The manager's mark that the object is in the world.
    buggy->SetFlag(31, true);
    Avatar* player = MakeSoldier(32, Vector3d(2, 0, 0));
    ASSERT_NE(player, nullptr);
    auto* client = dynamic_cast<ClientAvatar*>(Client(player));
    ASSERT_NE(client, nullptr);
    // The markers are shown once while nobody is privileged. This proves that distance, empire and
    // zone are all in order, so the change after the next flag can only come from the privilege.
    buggy->GetZoneMarkers().UpdateAvatarZoneIndicators(client);
    EXPECT_TRUE(buggy->GetStateBits().Test(ClientVehicle::kAvatarZonesShown));

    shared.AssignFlag(GameObject::kFlagPrivileged, true);
    // Asking again has to take down markers that are already up, not merely refrain from showing
    // new ones.
    buggy->GetZoneMarkers().UpdateAvatarZoneIndicators(client);
    buggy->GetZoneMarkers().UpdateEquipmentZoneIndicators(client);
    EXPECT_FALSE(buggy->GetStateBits().Test(ClientVehicle::kAvatarZonesShown));
    EXPECT_FALSE(buggy->GetStateBits().Test(ClientVehicle::kEquipmentZonesShown));
    player->AssignFlag(GameObject::kFlagPrivileged, true);
    buggy->GetZoneMarkers().UpdateAvatarZoneIndicators(client);
    EXPECT_TRUE(buggy->GetStateBits().Test(ClientVehicle::kAvatarZonesShown));
}

TEST_F(ClientVehicleSeatsTest, SoldiersStillSeatedWhenTheManagerResetsGoWithTheirVehicle) {
    // Left in their seats on purpose: the session may end with the player
    // seated. Seated the way the vehicle takes them and by their own parent
    // link alone (the vehicle then holds them in no slot); each reset must
    // give back every sphere pack before the factory goes, and the next
    // round starts clean.
    for (const bool added : {true, false}) {
        // The second round takes the same guids 40 to 42 again, which works only if the reset has
        // released everything the first round held.
        for (int round = 0; round < 2; ++round) {
            ClientVehicle* buggy = MakeVehicle("buggy", 40);
            Avatar* driver = MakeSoldier(41);
            Avatar* gunner = MakeSoldier(42);
            ASSERT_NE(buggy, nullptr);
            ASSERT_NE(driver, nullptr);
            ASSERT_NE(gunner, nullptr);
            GameObject* shared = buggy->GetGameObject();
            // AddChild goes through the vehicle, which puts the soldier in a slot. SetParent sets
            // only the soldier's own link, so a cleanup that walks the vehicle's slots would miss
            // him.
            if (added) {
                shared->AddChild(driver, 1);
                shared->AddChild(gunner, 2);
            } else {
                ASSERT_TRUE(driver->SetParent(shared, 1));
                ASSERT_TRUE(gunner->SetParent(shared, 2));
                // The soldier must really hold a sphere pack here, otherwise the reset would have
                // nothing to give back and the case would prove nothing.
                ASSERT_FALSE(Client(driver)->GetSpherePack().IsNull());
            }
            EXPECT_EQ(driver->GetParent(), shared);
            // The pointers taken above must not be used after this call. What is left is asked for
            // by guid.
            manager->Reset();
            for (uint16_t guid : {40, 41, 42}) {
                EXPECT_EQ(manager->GetObject(guid), nullptr)
                    << "added " << added << " round " << round << " guid " << guid;
            }
        }
    }
}

}  // namespace
