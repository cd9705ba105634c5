/*
 * Checks how the properties manager numbers the entries of the game objects database, builds typed
 * records from them and hands them out. Most tests add entries, call Open and then ask the
 * manager, which walks an entry's ancestors to fill a record and keeps it, so that a repeated
 * look-up gives the same pointer. Others check the game-wide record, whose values reach the
 * certification and rank tables only once ApplyGameProperties is called. The last test covers who
 * may destroy the database, which is shared state outside any one manager.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/files/Resource.h"
#include "core/files/ResourceRecord.h"
#include "core/text/CommandParser.h"
#include "knobjects/shared/properties/PropertiesCache.h"
#include "support/GameObjectsFixture.h"

namespace {

using Entry = GameObjectsDatabase::Entry;

class PropertiesManagerTest : public PropertiesTestBase {};

TEST_P(PropertiesManagerTest, TypeNumbersFollowTheCaseInsensitiveOrder) {
    database.Add("b", Entry{"", {{"type", "generic"}}});
    database.Add("A", Entry{"", {{"type", "door"}}});
    database.Add("_x", Entry{"", {}});
    Open();
    ASSERT_EQ(manager->GetTypeCount(), 3u);
    // The order shows that names are compared in lower case: the underscore is 0x5F, which comes
    // before a at 0x61 but after A at 0x41. Comparing the raw letters would put A first.
    EXPECT_STREQ(manager->GetTypeNameAt(0).c_str(), "_x");
    EXPECT_EQ(manager->GetTypeNameAt(1), InternName("a"));
    EXPECT_EQ(manager->GetTypeNameAt(2), InternName("B"));
    EXPECT_EQ(manager->GetTypeIndex(InternName("a")), 1u);
    EXPECT_EQ(manager->GetTypeIndex(InternName("b")), 2u);
    // An unknown name also gives 0, the number of the real type _x. The number alone cannot tell
    // the two apart.
    EXPECT_EQ(manager->GetTypeIndex(InternName("nothing_here")), 0u);
    // The highest number is 2, binary 10, so two bits are enough for three types.
    EXPECT_EQ(manager->GetTypeNumberWidth(), 2u);
    EXPECT_TRUE(manager->GetTypeNameAt(3).IsEmpty());
    StringRef name = InternName("untouched");
    // A failed look-up returns false and leaves the caller's name as it was, while GetTypeNameAt
    // above gives an empty name for the same index.
    EXPECT_FALSE(manager->FindTypeName(3, name));
    EXPECT_EQ(name, InternName("untouched"));
    EXPECT_TRUE(manager->FindTypeName(0, name));
    EXPECT_STREQ(name.c_str(), "_x");
    EXPECT_TRUE(manager->HasType(InternName("A")));
    // _x is in the list and has a number, but its entry gives no type, so it does not count as one
    // here.
    EXPECT_FALSE(manager->HasType(InternName("_x")));
    EXPECT_FALSE(manager->HasType(InternName("nothing_here")));
    EXPECT_EQ(PropertiesManager::Instance(), manager.get());
}

TEST_P(PropertiesManagerTest, ChildValuesOverrideTheParentsAndRecordsAreKept) {
    database.Add("base_thing",
                 Entry{"", {{"type", "generic"}, {"maxhealth", "100"}, {"useradius", "9"}}});
    database.Add("child_thing", Entry{"base_thing", {{"maxhealth", "250"}}});
    Open();
    // The type generic has class id 0, and the child takes it from its parent.
    EXPECT_EQ(manager->GetClassId(InternName("child_thing")), 0u);
    GameObjectProperties* child = manager->GetGameObjectProperties(InternName("child_thing"));
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(child->maxHealth, 250.0f);
    EXPECT_EQ(child->useRadius, 9.0f);
    EXPECT_EQ(child->typeName, InternName("child_thing"));
    // The name and number are those of the entry asked for, not of the ancestor that supplied some
    // of the values.
    EXPECT_EQ(child->typeNumber, manager->GetTypeIndex(InternName("child_thing")));
    EXPECT_EQ(child->owner, manager.get());
    EXPECT_EQ(manager->GetGenericProperties(InternName("child_thing")), child);
    // A name without an entry gives null from both families of look-up, so callers have to check
    // before using the result.
    EXPECT_EQ(manager->GetGameObjectProperties(InternName("no_entry")), nullptr);
    EXPECT_EQ(manager->FindVehicleProperties(InternName("no_entry")), nullptr);
}

TEST_P(PropertiesManagerTest, ClassIdsSelectTheTypedLookups) {
    database.Add("sky", Entry{"", {{"type", "skydome"}}});
    database.Add("battery", Entry{"", {{"type", "GS_batt2"}}});
    database.Add("small_lock", Entry{"", {{"type", "LOCK_SMALL"}}});
    // A misspelt type is not an error: it falls back to class id 0, the same as skydome and
    // generic.
    database.Add("typo", Entry{"", {{"type", "vehcile"}}});
    database.Add("car_base", Entry{"", {{"type", "vehicle"}}});
    database.Add("car", Entry{"car_base", {{"maxhealth", "900"}}});
    database.Add("bullet", Entry{"", {{"type", "projectile"}}});
    database.Add("mover", Entry{"", {{"type", "shifter"}}});
    database.Add("flag_a", Entry{"", {{"type", "capture_flag"}}});
    database.Add("shield_gen", Entry{"", {{"type", "shield_generator"}}});
    database.Add("suit", Entry{"", {{"type", "armor"}}});
    database.Add("pistol", Entry{"", {{"type", "weapon"}}});
    database.Add("medapp", Entry{"", {{"type", "applicator"}}});
    database.Add("box", Entry{"", {{"type", "locker_container"}}});
    Open();
    auto id = [&](const char* name) { return manager->GetClassId(InternName(name)); };
    EXPECT_EQ(id("sky"), 0u);
    EXPECT_EQ(id("battery"), 34u);
    EXPECT_EQ(id("small_lock"), 26u);
    EXPECT_EQ(id("typo"), 0u);
    // car has no type line of its own, so its 80 comes from car_base.
    EXPECT_EQ(id("car"), 80u);

    const StringRef car = InternName("car");
    ASSERT_NE(manager->FindVehicleProperties(car), nullptr);
    EXPECT_EQ(manager->FindVehicleProperties(car)->maxHealth, 900.0f);
    // A typed look-up answers null when the entry is of another class, even a closely named one
    // such as the frame vehicle.
    EXPECT_EQ(manager->FindFrameVehicleProperties(car), nullptr);
    // Both look-ups must lead to one record and not two copies. The cast brings the pointers to
    // the same base type before they are compared.
    EXPECT_EQ(static_cast<GameObjectProperties*>(manager->FindVehicleProperties(car)),
              manager->GetGameObjectProperties(car));

    // These four types have records that are not game object records, so the general look-up gives
    // null. They are reached through their own typed look-ups, three of which follow.
    for (const char* name : {"bullet", "mover", "suit", "box"}) {
        EXPECT_EQ(manager->GetGameObjectProperties(InternName(name)), nullptr) << name;
    }
    EXPECT_NE(manager->FindProjectileProperties(InternName("bullet")), nullptr);
    EXPECT_NE(manager->FindShifterProperties(InternName("mover")), nullptr);
    EXPECT_EQ(manager->FindBallProperties(InternName("flag_a")), nullptr);
    EXPECT_NE(manager->GetGameObjectProperties(InternName("flag_a")), nullptr);
    EXPECT_EQ(manager->FindTerminalProperties(InternName("shield_gen")), nullptr);
    EXPECT_NE(manager->FindShieldGeneratorProperties(InternName("shield_gen")), nullptr);
    EXPECT_NE(manager->FindArmorProperties(InternName("suit")), nullptr);
    // An armour record is also found as an item, and it is the same object.
    EXPECT_EQ(static_cast<ItemProperties*>(manager->FindArmorProperties(InternName("suit"))),
              manager->FindItemProperties(InternName("suit")));
    EXPECT_NE(manager->FindInventoryObjectProperties(InternName("pistol")), nullptr);
    // An applicator counts as a weapon although its type is not the word weapon.
    EXPECT_NE(manager->FindWeaponProperties(InternName("medapp")), nullptr);
    EXPECT_EQ(manager->FindWeaponProperties(InternName("car")), nullptr);
}

// Records the order in which keys and levels arrive.
class TraceRecord : public Properties {
public:
    // Accepts every key, so the trace shows each pair in the order it arrives, with no filtering
    // by name.
    bool SetProperty(StringRef key, const char* text) override {
        trace += std::string(key.c_str()) + "=" + text + ";";
        return true;
    }
    // Called once after the keys of each level, so the bar in the trace marks where one ancestor
    // ends and the next begins.
    int OnRecordApplied() override {
        trace += "|";
        return 0;
    }
    std::string trace;
};

TEST_P(PropertiesManagerTest, RecordsAreBuiltRootFirstWithOneHookPerLevel) {
    database.Add("root_level", Entry{"", {{"color", "red blue"}}});
    database.Add("mid_level", Entry{"root_level", {{"color", "green"}}});
    database.Add("leaf_level", Entry{"mid_level", {{"size", "3"}}});
    Open();
    PropertiesCache<TraceRecord> cache;
    TraceRecord* record = cache.Get(*manager, InternName("leaf_level"));
    ASSERT_NE(record, nullptr);
    // The root's red blue arrives before the green of the middle level. This order is what lets a
    // nearer entry override a plain value and lets list values append. The leaf does not repeat
    // the inherited color.
    EXPECT_EQ(record->trace, "color=red blue;|color=green;|size=3;|");
    EXPECT_EQ(cache.Get(*manager, InternName("leaf_level")), record);
    EXPECT_EQ(cache.Get(*manager, InternName("missing_level")), nullptr);
    // The failed look-up leaves nothing behind, so only the one built record is counted.
    EXPECT_EQ(cache.size(), 1u);
}

TEST_P(PropertiesManagerTest, GameWideRecordTunesCertificationsAndRanks) {
    database.Add("game_properties", Entry{"",
                                          {{"type", "game"},
                                           {"cert_cost_Sniper", "-5"},
                                           {"cert_cost_standard_assault", "3"},
                                           {"cert_cost_Hacking", "lots"},
                                           {"cert_prereq_advanced_medical", "Medical no_such"},
                                           {"cert_implies_advanced_medical", "Medical"},
                                           {"battle_rank_05", "100"},
                                           {"command_rank_1", "60000"}}});
    Open();
    manager->ApplyGameProperties();
    const StringRef sniper = InternName("sniper");
    // A negative cost is raised to 0, and a certification that costs nothing becomes a default
    // one. The cost of 3 below does not.
    EXPECT_EQ(GetCertificationCost(sniper), 0);
    EXPECT_TRUE(IsDefaultCertification(sniper));
    EXPECT_EQ(GetCertificationCost(InternName("standard_assault")), 3);
    EXPECT_FALSE(IsDefaultCertification(InternName("standard_assault")));
    // The text lots is no number, so the cost stays at 1.
    EXPECT_EQ(GetCertificationCost(InternName("hacking")), 1);
    const CertificationSet& prerequisites =
        GetCertificationPrerequisites(InternName("advanced_medical"));
    // The unknown name no_such is dropped, which leaves only bit 34, medical.
    EXPECT_EQ(prerequisites.count(), 1u);
    EXPECT_TRUE(prerequisites.test(34));
    // The implication is stored in the opposite direction: the entry says that advanced medical,
    // number 35, implies medical, so bit 35 is set in the impliedBy set of medical.
    EXPECT_TRUE(GetCertificationInfo(InternName("medical")).impliedBy.test(35));

    EXPECT_EQ(GetBattleRank(999), 1u);
    // A threshold belongs to the rank it opens: 999 is still rank 1 and 1000 is rank 2. The
    // command ranks behave the same way at 60000, with 0 below the first one.
    EXPECT_EQ(GetBattleRank(1000), 2u);
    EXPECT_EQ(GetBattleRankExperience(5), 7500u);
    EXPECT_EQ(GetCommandRank(59999), 0u);
    EXPECT_EQ(GetCommandRank(60000), 1u);
}

TEST_P(PropertiesManagerTest, WithoutAGameWideRecordNothingChanges) {
    database.Add("thing", Entry{"", {{"type", "generic"}}});
    Open();
    // Without the entry there is no record at all, and applying must cope with that. The costs and
    // ranks live in tables outside the manager, so this test also needs them back at their
    // starting values after tests that changed them.
    EXPECT_EQ(manager->GetGameProperties(), nullptr);
    manager->ApplyGameProperties();
    EXPECT_EQ(GetCertificationCost(InternName("sniper")), 1);
    EXPECT_EQ(GetBattleRankExperience(5), 15000u);
}

TEST_P(PropertiesManagerTest, PurchaseRequirementsNameAwards) {
    database.AddAward("zeta", "");
    database.AddAward("alpha", "");
    database.AddAward("Beta", "");
    database.Add("rifle",
                 Entry{"", {{"type", "generic"}, {"requirement_award1", "zeta ALPHA nothing"}}});
    Open();
    GameObjectProperties* rifle = manager->GetGameObjectProperties(InternName("rifle"));
    ASSERT_NE(rifle, nullptr);
    ASSERT_EQ(rifle->purchaseRequirements.size(), 1u);
    EXPECT_EQ(rifle->purchaseRequirements[0].number, 1);
    // Awards are numbered in case-insensitive order, so alpha is 0, Beta 1 and zeta 2. The list
    // keeps the order of the text, hence 2 before 0, and the unknown name is dropped. The
    // requirement's number 1 comes from the end of the key.
    EXPECT_EQ(rifle->purchaseRequirements[0].awards, (std::vector<int32_t>{2, 0}));
}

// A client's own weapon record, built wherever the shared one is asked for.
class OwnWeaponRecord : public WeaponProperties {
public:
    int marker = 42;
};

TEST_P(PropertiesManagerTest, TypedLookUpKeepsOneRecordPerClassAndName) {
    database.Add("leaf_level", Entry{"", {{"type", "weapon"}, {"size", "3"}}});
    Open();
    const StringRef leaf = InternName("leaf_level");
    // Any record class works without being listed anywhere.
    TraceRecord* trace = manager->Get<TraceRecord>(leaf);
    ASSERT_NE(trace, nullptr);
    // Searches for a part of the trace, since the type line of the entry arrives in it as well.
    EXPECT_NE(trace->trace.find("size=3;"), std::string::npos);
    EXPECT_EQ(manager->Get<TraceRecord>(leaf), trace);
    EXPECT_EQ(manager->Get<TraceRecord>(InternName("missing_level")), nullptr);
    EXPECT_EQ(manager->GetRecordCount<TraceRecord>(), 1u);
    // The named getters are the same look-up; each class keeps its own record.
    WeaponProperties* weapon = manager->GetWeaponProperties(leaf);
    ASSERT_NE(weapon, nullptr);
    EXPECT_EQ(manager->Get<WeaponProperties>(leaf), weapon);
    EXPECT_EQ(manager->FindWeaponProperties(leaf), weapon);
    EXPECT_EQ(manager->Find<WeaponProperties>(leaf), weapon);
    // The entry is a weapon, so asking for armour gives null, and this does not add a record
    // either.
    EXPECT_EQ(manager->Find<ArmorProperties>(leaf), nullptr);
    EXPECT_EQ(manager->GetRecordCount<WeaponProperties>(), 1u);
}

TEST_P(PropertiesManagerTest, ARecordClassCanStandInForASharedOne) {
    database.Add("pistol", Entry{"", {{"type", "weapon"}}});
    Open();
    // Has to come before the first look-up of a weapon, because a record already built is kept and
    // returned as it is.
    manager->UseRecordClass<WeaponProperties, OwnWeaponRecord>();
    WeaponProperties* pistol = manager->GetWeaponProperties(InternName("pistol"));
    ASSERT_NE(pistol, nullptr);
    // The getter returns the shared type, so only a dynamic cast can show that the object really
    // is of the substituted class.
    auto* own = dynamic_cast<OwnWeaponRecord*>(pistol);
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(own->marker, 42);
    EXPECT_EQ(pistol->typeName, InternName("pistol"));
    EXPECT_EQ(static_cast<GameObjectProperties*>(pistol),
              manager->GetGameObjectProperties(InternName("pistol")));
    // Sub-records are made, not kept.
    std::unique_ptr<VehicleMountZoneProperties> zone = manager->CreateVehicleMountZoneProperties();
    EXPECT_NE(zone, nullptr);
    // The first zone is still held here, so a second object must have a different address. The
    // caller owns each one through its unique_ptr.
    EXPECT_NE(manager->CreateVehicleMountZoneProperties(), zone);
}

TEST(GameObjectsDatabaseLifetime, AProcessWideDatabaseOutlivesEachObjectManager) {
    CommandParser parser;
    // The program's start-up sets the database for the whole process: ground
    // cover and the event tables keep reading it after a manager is gone.
    PropertiesManager::SetGameObjectsDatabase(
        std::make_unique<Resource>(InternName("game_objects")),
        PropertiesManager::DatabaseLifetime::kProcess);
    Resource* processWide = PropertiesManager::GetGameObjectsDatabase();
    // With the process lifetime this call leaves the database in place, and only
    // DestroyProcessGameObjectsDatabase below removes it.
    PropertiesManager::DestroyGameObjectsDatabase();  // an object manager's teardown
    EXPECT_EQ(PropertiesManager::GetGameObjectsDatabase(), processWide);
    PropertiesManager::DestroyProcessGameObjectsDatabase();
    EXPECT_EQ(PropertiesManager::GetGameObjectsDatabase(), nullptr);

    // A database set without a lifetime goes with the manager, as tests rely on.
    PropertiesManager::SetGameObjectsDatabase(
        std::make_unique<Resource>(InternName("game_objects")));
    PropertiesManager::DestroyGameObjectsDatabase();  // an object manager's teardown
    EXPECT_EQ(PropertiesManager::GetGameObjectsDatabase(), nullptr);
}

// Runs each PropertiesManagerTest case for loose and for compiled files. The lifetime test above
// is a plain TEST and runs once, without the fixture.
INSTANTIATE_TEST_SUITE_P(LooseAndCompiled, PropertiesManagerTest, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "Loose" : "Compiled"; });

}  // namespace
