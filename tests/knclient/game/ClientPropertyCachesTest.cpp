// The client manager's record caches: client records for every kind, the
// override step, the typed getters' class tables, and their release.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/FileLocal.h"
#include "knclient/game/objects/ClientGameObjectManager.h"
#include "knclient/properties/ClientBallProperties.h"
#include "knclient/properties/ClientExplosiveProperties.h"
#include "knclient/properties/ClientFacilityProperties.h"
#include "knclient/properties/ClientFlightVehicleProperties.h"
#include "knclient/properties/ClientFrameVehicleProperties.h"
#include "knclient/properties/ClientItemJoinProperties.h"
#include "knclient/properties/ClientMountZoneProperties.h"
#include "knclient/properties/ClientProjectileProperties.h"
#include "knclient/properties/ClientTerminalProperties.h"
#include "knclient/properties/ClientVehicleProperties.h"
#include "knclient/properties/ClientWeaponProperties.h"
#include "knobjects/shared/avatar/ImplantProperties.h"
#include "support/ObjectTestFixture.h"

namespace {
namespace FILE_LOCAL {

StringRef N(const char* text) {
    return InternName(text);
}

// A generic record that notes every key it is given and counts the entries
// applied to it.
class CountingRecord : public ClientGameObjectProperties {
public:
    // The key is noted before the base class judges it, so refused keys are listed too. A null
    // text is written as "<null>", because a std::string must not be built from a null pointer and
    // an empty text has to stay distinguishable.
    bool SetProperty(StringRef key, const char* text) override {
        keys.emplace_back(key.c_str(), text != nullptr ? text : "<null>");
        return ClientGameObjectProperties::SetProperty(key, text);
    }
    // Runs once for each entry applied to the record, not once per record: a type with one parent
    // ends at 2.
    int OnRecordApplied() override {
        ++applied;
        return ClientGameObjectProperties::OnRecordApplied();
    }
    std::vector<std::pair<std::string, std::string>> keys;
    int applied = 0;
};

class ClientPropertyCachesTest : public ::testing::Test {
protected:
    ClientPropertyCachesTest() { database.Initialize(); }

    // The manager under test, made once the entries it should number exist.
    ClientGameObjectManager& Manager() {
        if (!manager) {
            manager = std::make_unique<ClientGameObjectManager>(
                nullptr, nullptr, objtest::TestObjectManager::kTestPoolChunks);
            EXPECT_TRUE(manager->Initialize());
        }
        return *manager;
    }

    // Members are destroyed in reverse order of declaration. The manager therefore goes first,
    // while the database whose entries it reads still exists, and the log capture goes last and
    // covers both.
    objtest::LogCapture logs;
    objtest::TestObjectManager database;
    std::unique_ptr<ClientGameObjectManager> manager;
};

TEST_F(ClientPropertyCachesTest, ATypeAndItsParentGetTwoRecordsTheChildsValuesOverTheParents) {
    database.AddRecord("base_crate", {{"type", "generic"}, {"maxhealth", "50"}, {"note", "base"}});
    // The child names no type of its own and repeats maxhealth, so both inheriting and overriding
    // are exercised. The double blank in "pair" is there to be folded into one.
    database.AddRecord("crate", {{"maxhealth", "75"}, {"empty", ""}, {"pair", "a  b"}},
                       "base_crate");
    ClientGameObjectManager& m = Manager();
    // The record class must be chosen before the first look-up, because a record is built once and
    // then kept. A later change would not reach records already made.
    m.UseRecordClass<GameObjectProperties, CountingRecord>();
    // The cast succeeds only if the manager really built the class chosen above, which is also
    // what gives access to the noted keys.
    auto* parent = dynamic_cast<CountingRecord*>(m.GetGenericProperties(N("base_crate")));
    auto* child = dynamic_cast<CountingRecord*>(m.GetGenericProperties(N("crate")));
    ASSERT_NE(parent, nullptr);
    ASSERT_NE(child, nullptr);
    EXPECT_NE(parent, child);
    EXPECT_FLOAT_EQ(parent->maxHealth, 50.0f);
    // The parent's entry is applied to the child's record first and writes 50, then the child's
    // own entry writes 75 over it. In the opposite order the child would end at 50.
    EXPECT_FLOAT_EQ(child->maxHealth, 75.0f);
    EXPECT_EQ(parent->applied, 1);
    EXPECT_EQ(child->applied, 2);  // the parent's entry, then its own
    std::string text;
    // Only the parent's entry has this key, so finding it in the child's record shows that the
    // parent's values were applied there as well.
    EXPECT_TRUE(child->GetPropertyText(N("note"), text));
    EXPECT_EQ(text, "base");
    // A key without words arrives as an empty text; words joined by one blank.
    const auto has = [&](const char* key, const char* value) {
        // A key can be noted twice, as maxhealth is when parent and child both give it, so the
        // whole list is searched for the exact pair instead of stopping at the first match of the
        // key.
        for (const auto& [k, v] : child->keys) {
            if (k == key && v == value) {
                return true;
            }
        }
        return false;
    };
    EXPECT_TRUE(has("empty", ""));
    EXPECT_TRUE(has("pair", "a b"));
    // The finished record: owner, name with its second name, type number.
    EXPECT_EQ(child->owner, &m);
    EXPECT_EQ(child->GetName(), N("crate"));
    // The number is compared with the manager's own index for the name, not with a literal, so the
    // test does not depend on how many types were numbered before it.
    EXPECT_EQ(child->typeNumber, m.GetTypeIndex(N("crate")));
    // Asked again: the same record, built once.
    EXPECT_EQ(m.GetGenericProperties(N("crate")), child);
    EXPECT_EQ(child->applied, 2);
    // One record each for base_crate and crate. The repeated look-up above added none.
    EXPECT_EQ(m.GetRecordCount<GameObjectProperties>(), 2u);
}

TEST_F(ClientPropertyCachesTest, ATypeWithoutAnEntryGivesNullUntilItIsAdded) {
    ClientGameObjectManager& m = Manager();
    EXPECT_EQ(m.GetWeaponProperties(N("late_gun")), nullptr);
    EXPECT_EQ(m.GetClientRecord(ClientRecordKind::Weapon, N("late_gun")), nullptr);
    // A failed look-up leaves nothing behind in the cache. If it stored a null or an empty record,
    // the same name would still fail once its entry exists.
    EXPECT_EQ(m.GetRecordCount<WeaponProperties>(), 0u);
    // The entry is added while the manager is already running, and the next look-up must find it
    // without a reset.
    database.AddRecord("late_gun", {{"type", "weapon"}});
    auto* gun = dynamic_cast<ClientWeaponProperties*>(m.GetWeaponProperties(N("late_gun")));
    ASSERT_NE(gun, nullptr);
    // The shared getter and the client getter lead to one record, so the count below is 1 and not
    // 2.
    EXPECT_EQ(m.GetClientWeaponProperties(N("late_gun")), gun);
    EXPECT_EQ(m.GetRecordCount<WeaponProperties>(), 1u);
}

TEST_F(ClientPropertyCachesTest, SharedGettersAnswerTheClientRecordsOfTheirKinds) {
    database.AddRecords({
        {"gun", {{"type", "weapon"}}},
        {"medic_gun", {{"type", "applicator"}}},
        {"clip", {{"type", "ammunition"}}},
        {"flag", {{"type", "ball"}}},
        {"module", {{"type", "zure_module_class"}}},
        {"bolt", {{"type", "projectile"}}},
        {"kiosk", {{"type", "order_terminal"}}},
        {"cradle", {{"type", "zure_cradle_class"}}},
        {"buggy", {{"type", "vehicle"}}},
        {"walker", {{"type", "framevehicle"}}},
        {"gate", {{"type", "warpgate"}}},
    });
    ClientGameObjectManager& m = Manager();
    // The shared getters return pointers to the shared record types. Each cast gives null if the
    // manager built the plain shared record instead of the client one, so these checks test the
    // class that was built as well as the look-up.
    EXPECT_NE(dynamic_cast<ClientWeaponProperties*>(m.GetWeaponProperties(N("gun"))), nullptr);
    EXPECT_NE(dynamic_cast<ClientApplicatorProperties*>(m.GetApplicatorProperties(N("medic_gun"))),
              nullptr);
    EXPECT_NE(dynamic_cast<ClientAmmunitionProperties*>(m.GetAmmunitionProperties(N("clip"))),
              nullptr);
    EXPECT_NE(dynamic_cast<ClientBallProperties*>(m.GetBallProperties(N("flag"))), nullptr);
    EXPECT_NE(dynamic_cast<ClientZureModuleProperties*>(m.GetZureModuleProperties(N("module"))),
              nullptr);
    EXPECT_NE(dynamic_cast<ClientProjectileProperties*>(m.GetProjectileProperties(N("bolt"))),
              nullptr);
    EXPECT_NE(dynamic_cast<ClientTerminalProperties*>(m.GetTerminalProperties(N("kiosk"))),
              nullptr);
    EXPECT_NE(
        dynamic_cast<ClientCaptureTerminalProperties*>(m.GetCaptureTerminalProperties(N("cradle"))),
        nullptr);
    EXPECT_NE(dynamic_cast<ClientVehicleProperties*>(m.GetVehicleProperties(N("buggy"))), nullptr);
    EXPECT_NE(dynamic_cast<ClientFrameVehicleProperties*>(m.GetFrameVehicleProperties(N("walker"))),
              nullptr);
    EXPECT_NE(dynamic_cast<ClientWarpgateProperties*>(m.GetWarpgateProperties(N("gate"))), nullptr);
    // Shared and client code read one record.
    EXPECT_EQ(
        m.GetClientFrameVehicleProperties(N("walker")),
        dynamic_cast<ClientFrameVehicleProperties*>(m.GetFrameVehicleProperties(N("walker"))));
    // An applicator type's weapon record and applicator record are two.
    EXPECT_NE(static_cast<void*>(m.GetClientWeaponProperties(N("medic_gun"))),
              static_cast<void*>(dynamic_cast<ClientWeaponProperties*>(
                  m.GetApplicatorProperties(N("medic_gun")))));
}

TEST_F(ClientPropertyCachesTest, TypedGettersTakeOnlyTheirClassesAndBuildNothingElse) {
    database.AddRecords({
        {"flag", {{"type", "ball"}}},
        {"module", {{"type", "zure_module_class"}}},
        {"bolt", {{"type", "projectile"}}},
        {"kiosk", {{"type", "order_terminal"}}},
        {"silo", {{"type", "resource_silo"}}},
        {"cradle", {{"type", "zure_cradle_class"}}},
        {"jet", {{"type", "flightvehicle"}}},
        {"walker", {{"type", "framevehicle"}}},
        {"hover", {{"type", "hovervehicle"}}},
        {"mine", {{"type", "he_mine"}}},
        {"pad", {{"type", "teleport_pad"}}},
        {"gun", {{"type", "weapon"}}},
        {"crate", {{"type", "generic"}}},
    });
    ClientGameObjectManager& m = Manager();
    // Each row names a type, the kind whose cache should hold its record, and whether the look-up
    // by type name alone finds it.
    struct Case {
        const char* type;
        ClientRecordKind kind;
        bool wholeRecord;  // GetClientProperties answers it
    };
    // Whole records by class id, and the kind each comes from.
    const Case cases[] = {
        {"flag", ClientRecordKind::Ball, false},
        {"bolt", ClientRecordKind::Projectile, false},
        {"kiosk", ClientRecordKind::Terminal, true},
        {"silo", ClientRecordKind::Terminal, true},
        {"cradle", ClientRecordKind::CaptureTerminal, true},
        {"jet", ClientRecordKind::FlightVehicle, true},
        {"walker", ClientRecordKind::FrameVehicle, true},
        {"hover", ClientRecordKind::Vehicle, true},
        {"mine", ClientRecordKind::HEMine, true},
        {"pad", ClientRecordKind::Generic, true},
        {"gun", ClientRecordKind::Weapon, true},
        {"crate", ClientRecordKind::Generic, true},
    };
    for (const Case& c : cases) {
        // All rows fail on the same lines, so the type name is added to the failure message to
        // tell them apart.
        SCOPED_TRACE(c.type);
        ClientGameObjectProperties* whole = m.GetClientProperties(N(c.type));
        if (c.wholeRecord) {
            // Comparing pointers shows that both ways lead to the same cached record. For silo,
            // the look-up by name must return the very record that the Terminal kind holds, not an
            // equal one built a second time.
            EXPECT_EQ(whole, m.GetClientRecord(c.kind, N(c.type)));
            // Two nulls would pass the comparison above, so the record must also be shown to
            // exist.
            EXPECT_NE(whole, nullptr);
        } else {
            // The rows for flag and bolt come here: both types have a kind of their own, yet the
            // look-up by name alone does not answer for them.
            EXPECT_EQ(whole, nullptr);
        }
    }
    // The zure module is in the ball getter's table; a terminal is not.
    ClientBallProperties* module = m.GetClientBallProperties(N("module"));
    ASSERT_NE(module, nullptr);
    EXPECT_EQ(module, m.GetClientRecord(ClientRecordKind::Ball, N("module")));
    EXPECT_EQ(dynamic_cast<ClientZureModuleProperties*>(module), nullptr);  // the ball cache's
    // The count is taken just before the refused look-up and compared just after it. A getter that
    // built the record first and checked the class later would still return null, but would leave
    // the count one higher.
    const size_t balls = m.GetRecordCount<BallProperties>();
    EXPECT_EQ(m.GetClientBallProperties(N("kiosk")), nullptr);
    EXPECT_EQ(m.GetRecordCount<BallProperties>(), balls);
    // The vehicle getter answers each vehicle row from its own cache.
    EXPECT_EQ(m.GetClientVehicleProperties(N("jet")), m.GetClientFlightVehicleProperties(N("jet")));
    EXPECT_EQ(m.GetClientVehicleProperties(N("walker")),
              m.GetClientFrameVehicleProperties(N("walker")));
    // A hover type counts as a plain vehicle: the general getter answers for it, while the flight
    // getter below refuses it. The jet above is accepted by both.
    EXPECT_NE(m.GetClientVehicleProperties(N("hover")), nullptr);
    EXPECT_EQ(m.GetClientFlightVehicleProperties(N("hover")), nullptr);
    // The explosive getter gives a mine its mine record; the terminal getter a
    // cradle its capture record.
    EXPECT_EQ(m.GetClientExplosiveProperties(N("mine")), m.GetClientHEMineProperties(N("mine")));
    // The cradle's class belongs to the terminal getter's table although its record lives in the
    // capture terminal cache, so both getters must return the same pointer.
    EXPECT_EQ(m.GetClientTerminalProperties(N("cradle")),
              m.GetClientCaptureTerminalProperties(N("cradle")));
    // The silo shows that kind and getter are separate matters. Its record comes from the Terminal
    // kind in the table above, yet its class is not among those the terminal getter accepts.
    EXPECT_EQ(m.GetClientTerminalProperties(N("silo")), nullptr);
    // The pad's whole record is of the Generic kind, so the getter goes by the class of the type.
    // The door getter must refuse the same name even though the record exists.
    EXPECT_NE(m.GetClientTeleportPadProperties(N("pad")), nullptr);
    EXPECT_EQ(m.GetClientDoorProperties(N("pad")), nullptr);
    EXPECT_EQ(m.GetClientProperties(N("no_such_type")), nullptr);
}

TEST_F(ClientPropertyCachesTest, AnOverrideAnswersEveryLookUpOfItsTypeUntilDropped) {
    database.AddRecords({{"gun", {{"type", "weapon"}, {"maxhealth", "10"}}},
                         {"speed_implant", {{"type", "implant"}}}});
    ClientGameObjectManager& m = Manager();
    // The cached record is built and remembered before the override is entered, so the end of the
    // test can check that this same record comes back.
    WeaponProperties* cached = m.GetWeaponProperties(N("gun"));
    ASSERT_NE(cached, nullptr);
    auto made = std::make_unique<ClientWeaponProperties>();
    // The value differs from the 10 in the database entry, so the two records differ in content as
    // well as in address.
    made->maxHealth = 99.0f;
    // Ownership moves into the override table and leaves "made" empty. From here on the record is
    // reached only through the returned pointer.
    ClientGameObjectProperties* entered =
        m.GetPropertyOverrides().EnterObject(N("gun"), std::move(made));
    auto* over = dynamic_cast<ClientWeaponProperties*>(entered);
    ASSERT_NE(over, nullptr);
    EXPECT_EQ(m.GetWeaponProperties(N("gun")), over);
    EXPECT_EQ(m.GetClientWeaponProperties(N("gun")), over);
    EXPECT_EQ(m.GetClientInventoryObjectProperties(N("gun")), over);
    // A weapon record is also a generic record, so the override answers this getter too, although
    // the cached weapon record and a cached generic one would be two separate objects.
    EXPECT_EQ(m.GetGenericProperties(N("gun")), over);
    EXPECT_EQ(m.GetClientProperties(N("gun")), over);
    // A kind the override record is not of still reads its cache.
    EXPECT_EQ(m.GetBallProperties(N("gun")), m.Get<BallProperties>(N("gun")));
    // The two pointers have different class types, so they are compared as plain addresses.
    EXPECT_NE(static_cast<void*>(m.GetBallProperties(N("gun"))), static_cast<void*>(over));

    ImplantProperties* cachedImplant = m.GetImplantProperties(N("speed_implant"));
    ASSERT_NE(cachedImplant, nullptr);
    auto implant = std::make_unique<ImplantProperties>();
    // Implant records are not game object records, so they are entered through a call of their
    // own. The implant getter has to consult that side of the overrides.
    Properties* implantOver =
        m.GetPropertyOverrides().EnterNonObject(N("speed_implant"), std::move(implant));
    EXPECT_EQ(m.GetImplantProperties(N("speed_implant")), implantOver);

    // Both sides of the overrides are emptied by this one call. The override table owned the
    // records behind "over" and "implantOver", so neither pointer is used after this.
    m.GetPropertyOverrides().DropAll();
    // The override only hid the cached record and did not replace it, so the pointer from the
    // start of the test is valid again as the answer.
    EXPECT_EQ(m.GetWeaponProperties(N("gun")), cached);
    EXPECT_EQ(m.GetImplantProperties(N("speed_implant")), cachedImplant);
}

TEST_F(ClientPropertyCachesTest, ResetKeepsTheRecordsReleaseAllDropsThem) {
    database.AddRecords({{"gun", {{"type", "weapon"}}}, {"crate", {{"type", "generic"}}}});
    ClientGameObjectManager& m = Manager();
    ASSERT_NE(m.GetWeaponProperties(N("gun")), nullptr);
    ASSERT_NE(m.GetGenericProperties(N("crate")), nullptr);
    // An override is entered beside the two cached records, so that both calls below are checked
    // against the caches and the overrides alike.
    ASSERT_NE(m.GetPropertyOverrides().EnterObject(N("crate"),
                                                   std::make_unique<ClientGameObjectProperties>()),
              nullptr);
    // Reset leaves the records in place, so pointers to them stay usable across it. After
    // ReleaseAll they do not, and a caller has to ask again.
    m.Reset();
    EXPECT_EQ(m.GetRecordCount<WeaponProperties>(), 1u);
    EXPECT_EQ(m.GetPropertyOverrides().GetObjectCount(), 1u);
    m.ReleaseAll();
    // Each record class has its own count, so the weapon and generic caches are checked
    // separately, and the overrides after them.
    EXPECT_EQ(m.GetRecordCount<WeaponProperties>(), 0u);
    EXPECT_EQ(m.GetRecordCount<GameObjectProperties>(), 0u);
    EXPECT_EQ(m.GetPropertyOverrides().GetObjectCount(), 0u);
    // Asked again, built again.
    EXPECT_NE(m.GetWeaponProperties(N("gun")), nullptr);
}

TEST_F(ClientPropertyCachesTest, MountFactoriesMakeANewClientRecordEachCall) {
    ClientGameObjectManager& m = Manager();
    std::unique_ptr<VehicleMountZoneProperties> first = m.CreateVehicleMountZoneProperties();
    // Both records are alive together when their addresses are compared. Had the first been freed
    // already, the second could have been given the same address and the check would mean nothing.
    std::unique_ptr<VehicleMountZoneProperties> second = m.CreateVehicleMountZoneProperties();
    ASSERT_NE(first, nullptr);
    EXPECT_NE(first.get(), second.get());
    EXPECT_NE(dynamic_cast<ClientVehicleMountZoneProperties*>(first.get()), nullptr);
    // The temporary owner lives until the end of the whole expression, so the cast reads a living
    // object. Only the result's being non-null is used, never the pointer itself afterwards.
    EXPECT_NE(dynamic_cast<ClientBuildingAvatarMountZoneProperties*>(
                  m.CreateBuildingAvatarMountZoneProperties().get()),
              nullptr);
    EXPECT_EQ(m.GetRecordCount<VehicleMountZoneProperties>(), 0u);  // the caller owns them
}

}  // namespace FILE_LOCAL
}  // namespace
