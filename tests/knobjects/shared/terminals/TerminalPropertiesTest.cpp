/*
 * Feeds key and text pairs into terminal records and checks the typed fields, flag bits and sale
 * list that come out. A key goes first to the most derived record; what that record does not take
 * passes on to the terminal part, which also keeps the text so that it can be read back. Text that
 * cannot be parsed leaves the earlier value in place. The last test covers the recharge decision,
 * which combines the record's flags with a plain struct of facts about the weapon and the
 * building.
 */
#include <gtest/gtest.h>

#include <string>

#include "knobjects/shared/buildings/generators/ShieldGeneratorProperties.h"
#include "knobjects/shared/terminals/CaptureTerminalProperties.h"
#include "knobjects/shared/terminals/MainTerminalProperties.h"
#include "knobjects/shared/terminals/TerminalProperties.h"

namespace {

// Takes the base type on purpose: SetProperty dispatches to the actual record, so the same helper
// drives terminal, capture, generator and main terminal records.
void SetTerminalKey(Properties& record, const char* key, const char* text) {
    record.SetProperty(InternName(key), text);
}

// Reports just whether the key is in the text store; the text itself is dropped. It separates keys
// that a derived record consumes from those that are also kept as text.
bool HasTerminalText(const Properties& record, const char* key) {
    std::string text;
    return record.GetPropertyText(InternName(key), text);
}

TEST(TerminalProperties, FreshRecordDefaults) {
    TerminalProperties terminal;
    EXPECT_EQ(terminal.terminalFlags, 0u);
    // This flag is on in a fresh record and has to be switched off explicitly, as the end of the
    // test does.
    EXPECT_TRUE(
        terminal.TestObjectFlag(GameObjectProperties::kTreatAllExplosivesAsOmnidirectional));
    EXPECT_TRUE(terminal.saleList.empty());
    EXPECT_EQ(terminal.refuelInterval, 1000);
    EXPECT_EQ(terminal.siloRefuelIncrement, 10.0f);
    EXPECT_EQ(terminal.terminalChargeTime, 60000);
    EXPECT_EQ(terminal.painTerminalAvatarZOffset, 1.0f);
    SetTerminalKey(terminal, "treat_all_explosives_as_omnidirectional", "false");
    EXPECT_FALSE(
        terminal.TestObjectFlag(GameObjectProperties::kTreatAllExplosivesAsOmnidirectional));
}

TEST(TerminalProperties, SaleEntriesTakeTheirPrefixedWords) {
    TerminalProperties terminal;
    // The part after "forsale_" names the item, and the value is a list of words recognised by
    // their prefix. "junk" has no known prefix and is skipped, so the entry gets order type
    // "Akimbo" and armour 3.
    SetTerminalKey(terminal, "forsale_X", "ordertype_Akimbo armorID_3 junk");
    const TerminalSaleInfo* sale = terminal.FindSaleInfo(InternName("x"));
    ASSERT_NE(sale, nullptr);
    EXPECT_EQ(sale->orderType, InternName("Akimbo"));
    EXPECT_EQ(sale->armorId, 3);
    // Values that no word supplied keep their defaults, 9999 for the third and 0 for the fourth.
    EXPECT_EQ(sale->thirdValue, 9999);
    EXPECT_EQ(sale->fourthValue, 0);
    EXPECT_EQ(terminal.saleList.size(), 1u);

    // A repeat updates word by word; words without a number give armour 0.
    SetTerminalKey(terminal, "forsale_X", "ORDERTYPE_b");
    // The pointer obtained before the repeat is still used here: a repeated key changes the
    // existing entry in place and adds no second one. Armour 3 survives because the new text does
    // not mention it.
    EXPECT_EQ(sale->orderType, InternName("b"));
    EXPECT_EQ(sale->armorId, 3);
    SetTerminalKey(terminal, "FORSALE_Y", "armorid_none");
    const TerminalSaleInfo* other = terminal.FindSaleInfo(InternName("y"));
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(other->armorId, 0);
    EXPECT_TRUE(other->orderType.IsEmpty());
    // The text store keeps the sale keys too.
    EXPECT_TRUE(HasTerminalText(terminal, "forsale_X"));

    // The value lists items to take off sale. "X" removes the entry made above, and a word that
    // matches no entry does nothing, so just "y" remains.
    SetTerminalKey(terminal, "nosale", "X not_for_sale");
    EXPECT_EQ(terminal.FindSaleInfo(InternName("x")), nullptr);
    EXPECT_NE(terminal.FindSaleInfo(InternName("y")), nullptr);
    EXPECT_EQ(terminal.saleList.size(), 1u);
}

TEST(TerminalProperties, FlagsAndValuesAlsoReachTheTextStore) {
    TerminalProperties terminal;
    // Each key is paired with its bit number, not a mask. These numbers must match the flag
    // constants that code elsewhere in this test uses, such as kIsCrystal for 18.
    const std::pair<const char*, uint32_t> flags[] = {
        {"advanced_medical_terminal", 0},
        {"can_repair_frame_vehicles", 6},
        {"can_rearm_ancient_zure_ground_vehicles", 10},
        {"can_recharge_ancient_avatar_weapons", 16},
        {"is_crystal", 18},
        {"user_must_face_front", 19},
        {"user_can_have_parent", 25},
    };
    for (const auto& [key, bit] : flags) {
        SetTerminalKey(terminal, key, "1");
        EXPECT_TRUE(terminal.TestTerminalFlag(bit)) << key;
        EXPECT_TRUE(HasTerminalText(terminal, key)) << key;
    }
    // Text that is no truth value leaves the flag as it was, here still on. "False" is recognised
    // in any case mix and clears it.
    SetTerminalKey(terminal, "is_crystal", "nope");
    EXPECT_TRUE(terminal.TestTerminalFlag(TerminalProperties::kIsCrystal));
    SetTerminalKey(terminal, "is_crystal", "False");
    EXPECT_FALSE(terminal.TestTerminalFlag(TerminalProperties::kIsCrystal));

    SetTerminalKey(terminal, "terminal_charge_time", "30000");
    // "soon" is no number, so the default of 1000 stays.
    SetTerminalKey(terminal, "refuel_interval", "soon");
    SetTerminalKey(terminal, "maxhealth", "250");
    EXPECT_EQ(terminal.terminalChargeTime, 30000);
    EXPECT_EQ(terminal.refuelInterval, 1000);
    EXPECT_EQ(terminal.maxHealth, 250.0f);
    EXPECT_TRUE(HasTerminalText(terminal, "terminal_charge_time"));
}

TEST(TerminalProperties, MaxResourceLevelByBuildingType) {
    TerminalProperties terminal;
    SetTerminalKey(terminal, "amp_station_max_resource_level", "100");
    SetTerminalKey(terminal, "comm_station_max_resource_level", "200");
    SetTerminalKey(terminal, "cryo_facility_max_resource_level", "300");
    SetTerminalKey(terminal, "tech_plant_max_resource_level", "400");
    SetTerminalKey(terminal, "dropship_center_max_resource_level", "500");
    // Indexed by building type: 1 to 5 have a key of their own, while 0 and 6 lie outside and give
    // 0, as -1 does below.
    const float expected[] = {0, 100, 200, 300, 400, 500, 0};
    for (int32_t type = 0; type <= 6; ++type) {
        EXPECT_EQ(terminal.GetMaxResourceLevel(type), expected[type]) << type;
    }
    EXPECT_EQ(terminal.GetMaxResourceLevel(-1), 0.0f);
}

TEST(CaptureTerminalProperties, CaptureTimesStopHereTerminalKeysGoOn) {
    CaptureTerminalProperties capture;
    EXPECT_EQ(capture.captureTimeSeconds, 900.0f);
    EXPECT_EQ(capture.blackopsCaptureTimeSeconds, 300.0f);
    EXPECT_TRUE(capture.TestObjectFlag(GameObjectProperties::kTreatAllExplosivesAsOmnidirectional));
    SetTerminalKey(capture, "capture_time_seconds", "600");
    SetTerminalKey(capture, "blackops_capture_time_seconds", "120");
    SetTerminalKey(capture, "is_terminal_visible", "true");
    EXPECT_EQ(capture.captureTimeSeconds, 600.0f);
    EXPECT_EQ(capture.blackopsCaptureTimeSeconds, 120.0f);
    // The capture record consumes its own two time keys, so they do not reach the text store. The
    // visibility key is unknown to it and goes on to the terminal part, which sets the flag and
    // keeps the text.
    EXPECT_FALSE(HasTerminalText(capture, "capture_time_seconds"));
    EXPECT_TRUE(capture.TestTerminalFlag(TerminalProperties::kIsTerminalVisible));
    EXPECT_TRUE(HasTerminalText(capture, "is_terminal_visible"));
}

TEST(TerminalRecords, ShieldGeneratorAndMainTerminalExtendTheTerminal) {
    ShieldGeneratorProperties generator;
    EXPECT_EQ(generator.shieldRadius, 0.0f);
    EXPECT_EQ(generator.shieldMaxHealth, 1000u);
    SetTerminalKey(generator, "shield_radius", "25");
    SetTerminalKey(generator, "maxradarcharge", "40");
    // Only the prefix up to the first underscore is cut off, so the item name may contain
    // underscores itself.
    SetTerminalKey(generator, "forsale_ammo_box", "ordertype_ammo");
    SetTerminalKey(generator, "inflicts_damage", "true");
    EXPECT_EQ(generator.shieldRadius, 25.0f);
    EXPECT_EQ(generator.maxRadarCharge, 40u);
    // Setting the radar charge leaves the ammo charge at its default.
    EXPECT_EQ(generator.maxAmmoCharge, 1000u);
    EXPECT_NE(generator.FindSaleInfo(InternName("ammo_box")), nullptr);
    EXPECT_TRUE(generator.TestTerminalFlag(TerminalProperties::kInflictsDamage));

    MainTerminalProperties mainTerminal;
    EXPECT_EQ(mainTerminal.virusSwitchDelaySeconds, 120u);
    SetTerminalKey(mainTerminal, "virus_switch_delay_seconds", "45");
    SetTerminalKey(mainTerminal, "user_must_face_front", "1");
    EXPECT_EQ(mainTerminal.virusSwitchDelaySeconds, 45u);
    // Like the capture times, this key stops at the derived record, while the one for facing the
    // front continues to the terminal flags.
    EXPECT_FALSE(HasTerminalText(mainTerminal, "virus_switch_delay_seconds"));
    EXPECT_TRUE(mainTerminal.TestTerminalFlag(TerminalProperties::kUserMustFaceFront));
}

}  // namespace

namespace {

TEST(TerminalProperties, AncientWeaponRecharge) {
    TerminalProperties terminal;
    SetTerminalKey(terminal, "can_recharge_ancient_vehicle_weapons", "true");
    // Plain facts gathered about the weapon and where the terminal stands; the record combines
    // them with its own flags. The variants below are copies that differ from this one in a few
    // fields.
    AncientWeaponRechargeCheck vehicleWeapon;
    vehicleWeapon.isWeapon = true;
    vehicleWeapon.isAncientWeapon = true;
    vehicleWeapon.weaponHasParent = true;
    vehicleWeapon.weaponRootIsVehicle = true;
    // Outside any building the terminal's own flags decide.
    EXPECT_TRUE(terminal.CanRechargeAncientWeapon(vehicleWeapon));
    AncientWeaponRechargeCheck soldierWeapon = vehicleWeapon;
    soldierWeapon.weaponRootIsVehicle = false;
    soldierWeapon.weaponParentIsSoldier = true;
    // The record so far offers recharging for vehicle weapons, not for those held by soldiers.
    EXPECT_FALSE(terminal.CanRechargeAncientWeapon(soldierWeapon));
    AncientWeaponRechargeCheck plain = vehicleWeapon;
    plain.isAncientWeapon = false;
    EXPECT_FALSE(terminal.CanRechargeAncientWeapon(plain));

    // Inside a facility: the facility must offer it and its main terminal
    // must not be hacked.
    AncientWeaponRechargeCheck inFacility = vehicleWeapon;
    inFacility.terminalInBuilding = true;
    inFacility.buildingIsFacility = true;
    EXPECT_FALSE(terminal.CanRechargeAncientWeapon(inFacility));
    // 0x10 is the building's offer for vehicle weapons and 0x20, used at the end of the test, the
    // one for soldiers' weapons. The facility needs the bit that fits the weapon.
    inFacility.buildingFlags = 0x10;
    EXPECT_TRUE(terminal.CanRechargeAncientWeapon(inFacility));
    inFacility.mainTerminalHacked = true;
    EXPECT_FALSE(terminal.CanRechargeAncientWeapon(inFacility));
    AncientWeaponRechargeCheck inTower = vehicleWeapon;
    inTower.terminalInBuilding = true;
    // Both offer bits are set, yet the answer is no, because a building that is not a facility
    // cannot supply the recharge.
    inTower.buildingFlags = 0x30;
    EXPECT_FALSE(terminal.CanRechargeAncientWeapon(inTower));

    // A crystal recharges whatever building it stands in.
    SetTerminalKey(terminal, "is_crystal", "true");
    EXPECT_TRUE(terminal.CanRechargeAncientWeapon(inTower));
    // The main terminal in this case is still marked as hacked, so the crystal overrides that rule
    // too.
    EXPECT_TRUE(terminal.CanRechargeAncientWeapon(inFacility));

    SetTerminalKey(terminal, "can_recharge_ancient_avatar_weapons", "true");
    // The crystal flag has to go off again, or it would bypass the building checks that follow.
    SetTerminalKey(terminal, "is_crystal", "false");
    AncientWeaponRechargeCheck soldierInFacility = soldierWeapon;
    soldierInFacility.terminalInBuilding = true;
    soldierInFacility.buildingIsFacility = true;
    soldierInFacility.buildingFlags = 0x10;
    EXPECT_FALSE(terminal.CanRechargeAncientWeapon(soldierInFacility));
    soldierInFacility.buildingFlags = 0x20;
    EXPECT_TRUE(terminal.CanRechargeAncientWeapon(soldierInFacility));
}

}  // namespace
