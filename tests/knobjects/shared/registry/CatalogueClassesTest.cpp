/*
 * Creates objects through the manager from records whose "type" keyword selects the class, then
 * checks what the class itself adds to or fixes over its record. CreateOfClass supplies records
 * that say yes to damage, sticking and impact, so a no must come from the class. The flight tests
 * also follow a status change to an observer and through a stream into a second object. Downcasts
 * rely on the keyword having produced the right class, and objects alive in one test need
 * different guids.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "core/BitStream.h"
#include "knobjects/shared/buildings/Billboard.h"
#include "knobjects/shared/buildings/zure/ZureModuleFactory.h"
#include "knobjects/shared/vehicles/FlightVehicle.h"
#include "knobjects/shared/vehicles/VehicleAvatarMountPoint.h"
#include "knobjects/shared/vehicles/VehicleAvatarMountPointProperties.h"
#include "knobjects/shared/vehicles/VehicleMessages.h"
#include "knobjects/shared/weapons/Boomer.h"
#include "knobjects/shared/weapons/BoomerTrigger.h"
#include "support/ObjectTestFixture.h"

namespace objtest {

class CatalogueClassesTest : public ObjectModelTest {
protected:
    // A type of the class keyword whose record makes objects damageable,
    // sticky and struck by projectiles, so that the class's own answers show.
    GameObject* CreateOfClass(const std::string& keyword, uint16_t guid) {
        // The type name is derived from the keyword, so the records of different classes do not
        // collide in the manager.
        const std::string name = "cat_" + keyword;
        manager.AddRecord(name, {{"type", keyword},
                                 {"damageable", "1"},
                                 {"projectile_stick", "1"},
                                 {"projectile_impact", "1"}});
        return manager.Create(name, guid);
    }
};

TEST_F(CatalogueClassesTest, EveryClassIdWithAKeywordHasACreateFunction) {
    // Ids that have no create function. The comparison below works both ways: giving one of these
    // a class, or adding an id without one, fails until this set is updated.
    const std::set<uint32_t> withoutClass = {23, 28, 47, 63, 73};
    for (uint32_t id = 0; id < GameObjectManager::kTypeIdCount; ++id) {
        // Prints the id on failure, which the loop would otherwise hide.
        SCOPED_TRACE(id);
        EXPECT_EQ(GameObjectManager::GetCreateFunctionName(id) != nullptr,
                  withoutClass.count(id) == 0);
    }
}

// The answers that the small classes fix whatever their record says.
struct FixedAnswerRow {
    const char* keyword;
    int damageable;  // -1: the record's answer
    int stick;
};

TEST_F(CatalogueClassesTest, SmallClassesFixTheirDamageAndStickAnswers) {
    // A 0 proves that the class overrules the record, since the record says 1. A 1 proves less,
    // because the record agrees with it.
    const std::vector<FixedAnswerRow> rows = {
        {"barrier", 0, 0},   {"generic_teleportation", 0, 0},
        {"forcedome", 0, 1}, {"forcedomegenerator", 0, 1},
        {"warp_zone", 0, 1}, {"boomer", 1, 1},
        {"he_mine", 1, 1},   {"motion_alarm_sensor_dest", 1, 1},
        {"shifter", 1, 0},   {"door", 0, 0},
        {"billboard", 0, 1},
    };
    // The eleven rows use 40 to 50, clear of the 90 and 91 below.
    uint16_t guid = 40;
    for (const FixedAnswerRow& row : rows) {
        SCOPED_TRACE(row.keyword);
        GameObject* object = CreateOfClass(row.keyword, guid++);
        // A keyword without a class must stop the test before the object is used.
        ASSERT_NE(object, nullptr);
        if (row.damageable >= 0) {
            EXPECT_EQ(object->IsDamageable(), row.damageable == 1);
        }
        EXPECT_EQ(object->HasProjectileStick(), row.stick == 1);
    }
    // Neither an empty record makes these damageable nor does a plain
    // object answer for them.
    manager.AddRecord("plain_boomer", {{"type", "boomer"}});
    // This record has no "damageable" key, so the yes can no longer come from it.
    EXPECT_TRUE(manager.Create("plain_boomer", 90)->IsDamageable());
    manager.AddRecord("plain_shifter", {{"type", "shifter"}});
    GameObject* shifter = manager.Create("plain_shifter", 91);
    // Impact likewise comes from the class, as no key asks for it.
    EXPECT_TRUE(shifter->HasProjectileImpact());
    EXPECT_FALSE(shifter->IsStale() && shifter->TestFlag(GameObject::kFlagForcedStale));
}

TEST_F(CatalogueClassesTest, BillboardKeepsItsTextWhenGivenNone) {
    auto* board = static_cast<Billboard*>(CreateOfClass("billboard", 5));
    EXPECT_EQ(board->GetText(), "");
    board->SetText("Welcome");
    EXPECT_EQ(board->GetText(), "Welcome");
    // Null means no change, while an empty text is a real value and clears the board. A caller
    // that wants to blank it must pass "".
    board->SetText(nullptr);
    EXPECT_EQ(board->GetText(), "Welcome");
    board->SetText("");
    EXPECT_EQ(board->GetText(), "");
}

TEST_F(CatalogueClassesTest, GeneratorPartsIgnoreEveryEvent) {
    for (const char* keyword : {"GS_genbase", "GS_batt1"}) {
        SCOPED_TRACE(keyword);
        // Static, so the counter is set up once and goes on counting: the two parts get 60 and 61.
        static uint16_t guid = 60;
        GameObject* part = CreateOfClass(keyword, guid++);
        ASSERT_NE(part, nullptr);
        part->SetHealth(80.0f);
        part->PostEvent(0, 0, 0);  // would end the health of a plain object
        EXPECT_EQ(part->GetHealth(), 80.0f);
    }
    // The counterpart: the same event takes a plain object from 80 to 0. Without it, the unchanged
    // 80 above could just mean that the event does nothing.
    GameObject* plain = manager.Create("a", 70);
    plain->SetHealth(80.0f);
    plain->PostEvent(0, 0, 0);
    EXPECT_EQ(plain->GetHealth(), 0.0f);
}

TEST_F(CatalogueClassesTest, FieldsOfTheTagClassesStartAtZero) {
    auto* boomer = static_cast<Boomer*>(CreateOfClass("boomer", 5));
    // The value is read straight after creation, so the constructor has to initialise it; no
    // record key supplies one.
    EXPECT_EQ(boomer->GetBoomerValue(), 0u);
    auto* trigger = static_cast<BoomerTrigger*>(CreateOfClass("boomer_trigger", 6));
    EXPECT_EQ(trigger->GetTriggerValue(), 0u);
    auto* factory = static_cast<ZureModuleFactory*>(CreateOfClass("zure_module_factory", 7));
    EXPECT_FALSE(factory->GetFactoryFlag());
}

TEST_F(CatalogueClassesTest, FlightStatusIsAnnouncedOnceAChangeAndTravelsInTheState) {
    manager.AddRecord("glider", {{"type", "flightvehicle"}, {"maxhealth", "500"}});
    auto* glider = static_cast<FlightVehicle*>(manager.Create("glider", 5));
    ASSERT_NE(glider, nullptr);
    EXPECT_EQ(glider->GetFlightStatus(), 0);
    RecordingObserver* client = Client(glider);
    // Drops whatever was heard while the observer was attached, so the counts below start from
    // zero.
    client->heard.clear();
    glider->SetFlightStatus(3);
    // Setting the status it already has must stay silent; otherwise the count would be 2 here.
    glider->SetFlightStatus(3);
    ASSERT_EQ(client->Count(Vehicle_FlightStatusChanged), 1);

    glider->SetFlightStatus(7);
    EXPECT_EQ(client->Count(Vehicle_FlightStatusChanged), 2);

    BitStream stream(64);
    glider->WriteStateToStream(stream, false);
    // The copy has its own guid and starts at status 0 like any new glider, so a 7 can come from
    // the stream alone.
    auto* copy = static_cast<FlightVehicle*>(manager.Create("glider", 6));
    // Reading has to follow the write on the same stream, and both objects share one type so that
    // the fields line up.
    copy->ReadStateFromStream(stream, false, false);
    EXPECT_EQ(copy->GetFlightStatus(), 7);
}

TEST_F(CatalogueClassesTest, FlightStatusNoticeCarriesThePreviousAndTheNewStatus) {
    manager.AddRecord("glider", {{"type", "flightvehicle"}, {"maxhealth", "500"}});
    auto* glider = static_cast<FlightVehicle*>(manager.Create("glider", 5));
    ASSERT_NE(glider, nullptr);
    std::vector<std::pair<int32_t, int32_t>> changes;
    // The handler keeps a reference to changes, so that list has to outlive the notices.
    Client(glider)->onNotice = [&changes](GameObjectMessage* message) {
        // The code is checked before the cast because the handler receives other notices too, and
        // static_cast would not notice a wrong message type.
        if (message->mCode == Vehicle_FlightStatusChanged) {
            const auto* change = static_cast<VehicleFlightStatusChangedMessage*>(message);
            changes.emplace_back(change->mFrom, change->mTo);
        }
    };
    glider->SetFlightStatus(7);
    glider->SetFlightStatus(0);
    // Setting 7 from 0 gives {0, 7}, and going back gives {7, 0}. The old status must therefore be
    // saved before the new one is stored, or both halves would be equal.
    const std::vector<std::pair<int32_t, int32_t>> expected = {{0, 7}, {7, 0}};
    EXPECT_EQ(changes, expected);
}

// A flying vehicle asks a carried ball for its air flags: piloting in a
// driver seat, entering in any other.
TEST_F(CatalogueClassesTest, FlyingSeatsFollowTheBallsAirFlags) {
    manager.AddRecords({{"glider", {{"type", "flightvehicle"}, {"maxhealth", "500"}}},
                        {"pilot_ball", {{"type", "ball"}, {"carrier_can_pilot_air", "true"}}},
                        {"rider_ball", {{"type", "ball"}, {"carrier_can_enter_air", "true"}}},
                        {"ground_ball",
                         {{"type", "ball"},
                          {"carrier_can_pilot_ground", "true"},
                          {"carrier_can_enter_ground", "true"}}}});
    auto* glider = static_cast<FlightVehicle*>(manager.Create("glider", 5));
    ASSERT_NE(glider, nullptr);
    VehicleAvatarMountPointProperties driverRecord;
    // kIsDriver is a bit position and has to be shifted; the passenger record keeps its defaults
    // and thereby stands for any other seat.
    driverRecord.seatFlags |= 1u << VehicleAvatarMountPointProperties::kIsDriver;
    VehicleAvatarMountPointProperties passengerRecord;
    // Each mount point is built on the address of its record, so the records are declared first
    // and destroyed last.
    const VehicleAvatarMountPoint driver(&driverRecord);
    const VehicleAvatarMountPoint passenger(&passengerRecord);
    GameObject* pilotBall = manager.Create("pilot_ball", 6);
    GameObject* riderBall = manager.Create("rider_ball", 7);
    GameObject* groundBall = manager.Create("ground_ball", 8);
    GameObject* plain = manager.Create("a", 9);

    struct Case {
        const GameObject* carried;
        const VehicleAvatarMountPoint* seat;
        bool allowed;
    };
    // Empty hands may take either seat. The two air flags do not imply each other: the pilot ball
    // is refused as a passenger and the rider ball as a driver. Ground flags count for nothing in
    // a flying vehicle, and a carried object that is no ball is refused.
    const Case cases[] = {
        {nullptr, &driver, true},     {nullptr, &passenger, true},
        {pilotBall, &driver, true},   {pilotBall, &passenger, false},
        {riderBall, &driver, false},  {riderBall, &passenger, true},
        {groundBall, &driver, false}, {groundBall, &passenger, false},
        {plain, &passenger, false},
    };
    for (const Case& c : cases) {
        // Names the carried type and the seat in a failure; the null check is needed because two
        // cases carry nothing.
        SCOPED_TRACE(
            std::string(c.carried != nullptr ? c.carried->GetClassName().c_str() : "nothing") +
            (c.seat == &driver ? " driving" : " riding"));
        EXPECT_EQ(glider->CanCarryInSeat(c.carried, c.seat), c.allowed);
    }
}

}  // namespace objtest
