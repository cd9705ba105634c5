/*
 * Checks the deployable objects (mine, motion sensor, shifter and sensor shield) against the
 * records they are made from. A test adds records to the fixture's manager, creates objects by
 * record name and GUID, and asks them for values taken from the record. The sensor test also
 * follows a detection from the sensor to its client observer and to the state left on the
 * intruder. The last test looks the records up again and compares the result with the manager's
 * own lookup.
 */
#include <gtest/gtest.h>

#include "knobjects/shared/registry/GameObjectStates.h"
#include "knobjects/shared/weapons/HEMine.h"
#include "knobjects/shared/weapons/MotionSensor.h"
#include "knobjects/shared/weapons/MotionSensorProperties.h"
#include "knobjects/shared/weapons/SensorShield.h"
#include "knobjects/shared/items/Shifter.h"
#include "knobjects/shared/items/ShifterProperties.h"
#include "support/ObjectTestFixture.h"

namespace objtest {

// Adds nothing of its own; the manager and the Client helper come from ObjectModelTest.
class DeployablesTest : public ObjectModelTest {};

TEST_F(DeployablesTest, MineAnswersItsRecordsJammingValues) {
    // The six durations differ from one another, so two keys swapped in the parser or two getters
    // swapped in the mine would show. The second record has none of these keys and serves to check
    // the defaults.
    manager.AddRecords({{"jammer",
                         {{"type", "he_mine"},
                          {"jammer_mine", "true"},
                          {"avatar_jammed_effect_duration", "1"},
                          {"turret_jammed_effect_duration", "2"},
                          {"spitfire_jammed_effect_duration", "3"},
                          {"motion_sensor_jammed_effect_duration", "4"},
                          {"ams_jammed_effect_duration", "5"},
                          {"vehicle_jammed_effect_duration", "6"}}},
                        {"boom", {{"type", "he_mine"}}}});
    auto* jammer = static_cast<HEMine*>(manager.Create("jammer", 5));
    ASSERT_NE(jammer, nullptr);
    EXPECT_TRUE(jammer->IsJammerMine());
    EXPECT_EQ(jammer->GetAvatarJammedDuration(), 1u);
    EXPECT_EQ(jammer->GetTurretJammedDuration(), 2u);
    EXPECT_EQ(jammer->GetSpitfireJammedDuration(), 3u);
    EXPECT_EQ(jammer->GetMotionSensorJammedDuration(), 4u);
    EXPECT_EQ(jammer->GetAmsJammedDuration(), 5u);
    EXPECT_EQ(jammer->GetVehicleJammedDuration(), 6u);
    auto* boom = static_cast<HEMine*>(manager.Create("boom", 6));
    EXPECT_FALSE(boom->IsJammerMine());
    // Without the keys the durations are 0 and the mine is not a jammer.
    EXPECT_EQ(boom->GetVehicleJammedDuration(), 0u);
    EXPECT_TRUE(boom->IsDamageable());
}

TEST_F(DeployablesTest, SensorMarksWhatItDetectsAndAnnouncesIt) {
    manager.AddRecord("sensor",
                      {{"type", "motion_alarm_sensor_dest"}, {"detection_duration", "4"}});
    auto* sensor = static_cast<MotionSensor*>(manager.Create("sensor", 5));
    ASSERT_NE(sensor, nullptr);
    EXPECT_TRUE(sensor->CanBeHacked());
    EXPECT_EQ(sensor->GetDetectedGuid(), 0);
    GameObject* intruder = manager.Create("a", 9);
    RecordingObserver* client = Client(sensor);
    // Cleared after the observer is attached, so the counts below cover just the notices that
    // SetDetected causes.
    client->heard.clear();

    // One call has three effects: the sensor keeps the intruder's GUID, its observers are told,
    // and the intruder gets a detected state. That state names the sensor by its GUID 5 and takes
    // its duration 4 from the sensor's detection_duration key.
    sensor->SetDetected(intruder);
    EXPECT_EQ(sensor->GetDetectedGuid(), 9);
    EXPECT_EQ(client->Count(MotionSensor_Detected), 1);
    ASSERT_TRUE(intruder->IsDetected());
    const auto* detected = static_cast<const GameObjectStateDetected*>(
        intruder->GetStates().FindState(GameObjectState::kDetected));
    EXPECT_EQ(detected->GetDetector(), 5u);
    EXPECT_EQ(detected->GetDuration(), 4);

    // Null ends the detection: the GUID goes back to 0, and this change is announced as well,
    // which brings the count to 2.
    sensor->SetDetected(nullptr);
    EXPECT_EQ(sensor->GetDetectedGuid(), 0);
    EXPECT_EQ(client->Count(MotionSensor_Detected), 2);
}

TEST_F(DeployablesTest, DeployablesFindTheirRecordsAgainByClassName) {
    manager.AddRecords({{"sensor", {{"type", "motion_alarm_sensor_dest"}}},
                        {"shifter", {{"type", "shifter"}, {"MaxSpeed", "9"}}},
                        {"veil", {{"type", "sensor_shield"}}}});
    auto* sensor = static_cast<MotionSensor*>(manager.Create("sensor", 5));
    auto* shifter = static_cast<Shifter*>(manager.Create("shifter", 6));
    auto* veil = static_cast<SensorShield*>(manager.Create("veil", 7));
    ASSERT_NE(sensor, nullptr);
    ASSERT_NE(shifter, nullptr);
    ASSERT_NE(veil, nullptr);
    EXPECT_NE(sensor->GetSensorProperties(), nullptr);
    ASSERT_NE(shifter->GetShifterProperties(), nullptr);
    // Reading one value back shows that the pointer leads to this shifter's own record and not
    // just to some non-null one.
    EXPECT_EQ(shifter->GetShifterProperties()->maxSpeed, 9.0f);
    EXPECT_NE(veil->GetShieldProperties(), nullptr);

    // A reload names the records again through the manager.
    sensor->ResolveProperties();
    shifter->ResolveProperties();
    veil->ResolveProperties();
    // Compared with what the manager finds now, not with the pointer held before, so the check
    // also holds if a reload puts a new record object in place of the old one.
    EXPECT_EQ(sensor->GetSensorProperties(),
              manager.FindMotionSensorProperties(InternName("sensor")));
    EXPECT_EQ(shifter->GetShifterProperties(),
              manager.FindShifterProperties(InternName("shifter")));
    EXPECT_EQ(veil->GetShieldProperties(), manager.FindSensorShieldProperties(InternName("veil")));
}

}  // namespace objtest
