// The selling terminals on the session's own manager: the order terminal's
// pages, the vehicle and battle-frame terminals' building requirements from
// a real zone data store, the frame's mounts, and the rearm terminal.
#include <memory>
#include <string>
#include <vector>

#include "../MapObjectTestSupport.h"
#include "core/Services.h"
#include "knclient/game/session/SessionFace.h"
#include "knclient/objects/buildings/ClientVehicleCreationPad.h"
#include "knclient/objects/terminals/BuildingRequirements.h"
#include "knclient/objects/terminals/ClientBFMTerminal.h"
#include "knclient/objects/terminals/ClientOrderTerminal.h"
#include "knclient/objects/terminals/ClientVehiclePurchaseTerminal.h"
#include "knclient/ui/StringTable.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/buildings/Building.h"
#include "knobjects/shared/buildings/zure/ZureModuleTypes.h"
#include "knshare/zones/EmpireBenefits.h"
#include "knshare/zones/ZoneBuildingInfo.h"
#include "knshare/zones/ZoneDataManager.h"

using mapobjtest::MapObjectFixture;

namespace {

// House files the building record under this number and the manager's zone source returns it, so
// the two have to stay equal for a terminal to find its building's record in the current zone.
constexpr int32_t kZone = 1;
// The id that ties the building object to its zone record. It is separate from the building's
// guid, which House sets to 10.
constexpr uint16_t kBuildingId = 500;
// Turned into a mask bit with ZureModuleTypeBit. It has to be the module that the records call
// "vehicle" in purchase_module, or module_buggy and bfm_module would stay locked when the bit is
// set.
constexpr uint32_t kVehicleModule = 4;

// A terminal's "forsale_X" key sells the record named X, so the two names must match. Several
// records exist for one edge case: bayonet has no certification and falls in the unnamed group,
// oddgun has an unknown one and is dropped, and max_hev_ol reaches its ammunition through weapon1,
// then max_gun's useable_object_types. The frame's left arm takes "frame_gun_left" while the
// terminal sells "frame_gun", which exercises the suffix lookup.
std::vector<gametest::ObjectRecord> SellingRecords() {
    return {
        gametest::AvatarRecord(),
        {"order",
         {{"type", "order_terminal"},
          {"forsale_pistol", "ordertype_weapon"},
          {"forsale_lancer", "ordertype_weapon"},
          {"forsale_bayonet", "ordertype_weapon"},
          {"forsale_oddgun", "ordertype_weapon"},
          {"forsale_standard_issue_armor", "ordertype_armor"},
          {"forsale_max_hev_ol", "ordertype_armor"},
          {"forsale_shells", "ordertype_vehicle_ammo"},
          {"forsale_flak", "ordertype_vehicle_ammo"}}},
        {"pistol",
         {{"type", "weapon"},
          {"primary_certification", "standard_assault"},
          {"useable_object_types", "bullet_9mm ap_9mm"}}},
        {"lancer",
         {{"type", "weapon"},
          {"primary_certification", "anti_vehicular"},
          {"requirement_certification0", "anti_vehicular"}}},
        {"bayonet", {{"type", "weapon"}}},
        {"oddgun", {{"type", "weapon"}, {"primary_certification", "xyz"}}},
        {"standard_issue_armor", {{"type", "armor"}, {"primary_certification", "empire_issue"}}},
        {"max_hev_ol",
         {{"type", "armor"},
          {"primary_certification", "max_anti_vehicular"},
          {"requirement_certification0", "max_anti_vehicular"},
          {"weapon1", "max_gun"}}},
        {"max_gun", {{"type", "weapon"}, {"useable_object_types", "max_shell"}}},
        {"shells", {{"type", "weapon"}, {"requirement_certification0", "anti_vehicular"}}},
        {"flak", {{"type", "weapon"}}},
        {"motor_pool",
         {{"type", "vehicle_terminal"},
          {"forsale_heavy_tank", "ordertype_vehicle"},
          {"forsale_module_buggy", "ordertype_vehicle"}}},
        {"heavy_tank", {{"type", "vehicle"}, {"purchase_tech_plant", "true"}}},
        {"module_buggy", {{"type", "vehicle"}, {"purchase_module", "vehicle"}}},
        {"frame_bay",
         {{"type", "bfm_terminal"},
          {"forsale_bfm_heavy", "ordertype_chassis"},
          {"forsale_bfm_module", "ordertype_chassis"},
          {"forsale_frame_gun", "ordertype_pilot_weapon"},
          {"forsale_arm_gun", "ordertype_pilot_weapon"},
          {"forsale_top_gun", "ordertype_gunner_weapon"}}},
        {"bfm_heavy",
         {{"type", "framevehicle"},
          {"purchase_tech_plant", "true"},
          {"mountpoint1_name", "pilot"},
          {"mountpoint1_isdriver", "true"},
          {"weaponpoint1_name", "left_arm"},
          {"weaponpoint1_mountable_types", "frame_gun_left"},
          {"weaponpoint2_name", "top"},
          {"weaponpoint2_mountable_types", "top_gun"}}},
        {"bfm_module", {{"type", "framevehicle"}, {"purchase_module", "vehicle"}}},
        {"frame_gun", {{"type", "weapon"}, {"useable_object_types", "frame_ammo"}}},
        {"arm_gun", {{"type", "weapon"}}},
        {"top_gun", {{"type", "weapon"}}},
        {"rearm",
         {{"type", "rearm_terminal"},
          {"forsale_shells", "ordertype_vehicle_ammo"},
          {"forsale_flak", "ordertype_vehicle_ammo"}}},
        {"hq", {{"type", "building"}, {"radius", "20"}}},
        {"pad", {{"type", "vehicle_creation_pad"}}},
    };
}

// Each row as "name" with "H:" for a heading and "S:" for a sub-row, and
// "!" when flag bit 1 (not available) is set.
std::vector<std::string> Rows(const ClientTerminal::Rows& rows) {
    std::vector<std::string> out;
    for (const TerminalItem* row : rows) {
        // The heading flag is tested first, so a row with both flags would read as a heading.
        std::string text = row->Test(TerminalItem::kHeading)   ? "H:"
                           : row->Test(TerminalItem::kSubItem) ? "S:"
                                                               : "";
        // The unnamed group's heading has an empty type name, so it comes out as a bare "H:".
        text += row->typeName.c_str();
        if (row->Test(TerminalItem::kLocked)) {
            text += "!";
        }
        out.push_back(text);
    }
    return out;
}

// Runs the selling terminals against a real zone data store registered as a service. A test makes
// its terminals, puts them in a building with House where locks matter, makes the user with
// Player, then sets a page, calls BuildEntryList and reads the rows. The rows reflect the state at
// the time of the build, so a changed record, flag or page needs another build before it is
// checked.
class SellingTerminalsTest : public MapObjectFixture {
protected:
    SellingTerminalsTest() : MapObjectFixture(SellingRecords()) {
        // EXPECT is used because GoogleTest's ASSERT macros return from the function and cannot be
        // used in a constructor.
        EXPECT_TRUE(zones.Initialize(nullptr));
        manager->SetZoneSource([] { return kZone; });
        // The benefits are shared by the whole process, not held by the fixture. They are cleared
        // here and again in the destructor so that a benefit set in one test cannot unlock a row
        // in another.
        EmpireBenefits::Clear();
    }
    ~SellingTerminalsTest() override {
        EmpireBenefits::Clear();
        // The base fixture's members are still alive in this body, so the manager can be reached
        // here.
        manager->SetZoneSource(nullptr);
    }

    // Hides the base fixture's Make, which is why the call inside is qualified. It returns the
    // client side of the object, or null when that is not a T; callers check with ASSERT_NE
    // because a function that returns a value cannot use ASSERT itself.
    template <class T>
    T* Make(const char* type, uint16_t guid) {
        GameObject* object = MapObjectFixture::Make(type, guid);
        EXPECT_NE(object, nullptr) << type;
        auto* client = dynamic_cast<T*>(Client(object));
        EXPECT_NE(client, nullptr) << type;
        return client;
    }
    // A building of empire 0, known to the zone data as kBuildingId when
    // `record` is set, holding the terminals.
    Building* House(std::initializer_list<ClientTerminal*> terminals, bool record) {
        auto* building = static_cast<Building*>(MapObjectFixture::Make("hq", 10));
        EXPECT_NE(building, nullptr);
        building->SetActive(true);
        building->SetEmpire(0);
        // Without this id the building could not be matched to the record added below, which is
        // keyed by the same number.
        manager->SetMapObjectId(building, kBuildingId);
        // Slots count up from 1 in the order given, so {vehicles, frames} take slots 1 and 2.
        uint32_t slot = 1;
        for (ClientTerminal* terminal : terminals) {
            building->AddChild(terminal->GetGameObject(), slot++);
        }
        // Without a record, info stays null, so only tests that pass true may use it.
        if (record) {
            info = zones.AddGenericBuildingInformation(kZone, kBuildingId, 1, 0, 0, 0);
            EXPECT_NE(info, nullptr);
            // Empire 0 matches the building, the default player and the benefit entry that the
            // tech-plant test changes.
            info->SetEmpire(0);
        }
        return building;
    }
    // Makes the avatar and also registers it as the session's player. The default empire is the
    // building's own.
    Avatar* Player(uint16_t guid, int32_t empire = 0) {
        auto* avatar = static_cast<Avatar*>(MapObjectFixture::Make("avatar", guid));
        EXPECT_NE(avatar, nullptr);
        avatar->SetActive(true);
        avatar->SetEmpire(empire);
        game->SetPlayerObject(avatar, 0, 0);
        return avatar;
    }
    // Reads the rows of the last build, so BuildEntryList must have run first. The first row with
    // the name decides.
    static bool Locked(const ClientTerminal& terminal, const char* name) {
        for (const TerminalItem* row : terminal.GetResultRows()) {
            if (std::string(row->typeName.c_str()) == name) {
                return row->Test(TerminalItem::kLocked);
            }
        }
        // Returning false alone would let EXPECT_FALSE(Locked(...)) pass for a row that was never
        // built, so a missing name is recorded as a failure.
        ADD_FAILURE() << name << " is not listed";
        return false;
    }

    ZoneDataManager zones;
    // Declared after zones so that it is destroyed before it: the service registration ends while
    // the store still exists.
    ScopedService<ZoneDataManager> scopedZones{&zones};
    ZoneBuildingInfo* info = nullptr;
};

TEST_F(SellingTerminalsTest, OrderPagesGroupByCertificationWithHeadingsAndSubRows) {
    auto* order = Make<ClientOrderTerminal>("order", 60);
    ASSERT_NE(order, nullptr);
    Avatar* user = Player(70);
    // The page selects what BuildEntryList builds, so it is set first.
    order->page = ClientOrderTerminal::kWeapons;
    order->BuildEntryList(user);
    // The locked anti-vehicular group shows only its heading, among the
    // locked rows; the weapon of an unknown group is never listed.
    EXPECT_EQ(Rows(order->GetResultRows()),
              (std::vector<std::string>{"H:standard_assault", "pistol", "S:bullet_9mm", "S:ap_9mm",
                                        "H:", "bayonet", "H:anti_vehicular"}));
    const ClientTerminal::Rows& rows = order->GetResultRows();
    // The checks below index the rows, so a wrong count has to stop the test here. Headings sit at
    // 0, 4 and 6.
    ASSERT_EQ(rows.size(), 7u);
    EXPECT_EQ(rows[0]->displayName, StringTable::GetInstance().GetString("@standard_assault"));
    // The unnamed group has an empty type name but still shows a text, the "@none" string.
    EXPECT_EQ(rows[4]->displayName, StringTable::GetInstance().GetString("@none"));
    // Headings keep the row's unset cost, as every row a kind makes does.
    for (size_t i : {0u, 4u, 6u}) {
        EXPECT_EQ(rows[i]->cost, TerminalItem::kNoCost) << i;
    }

    // Armour: each group in order; the heavy suit's built-in weapon brings
    // its sub-row into the same (locked) list.
    order->page = ClientOrderTerminal::kArmor;
    // max_hev_ol is locked by its requirement_certification0. Its sub-row max_shell comes from the
    // built-in max_gun and carries no lock mark of its own.
    order->BuildEntryList(user);
    EXPECT_EQ(Rows(order->GetResultRows()),
              (std::vector<std::string>{"standard_issue_armor", "max_hev_ol!", "S:max_shell"}));
    // Three rows are listed but only standard_issue_armor counts as available.
    EXPECT_EQ(order->GetAvailableRows().size(), 1u);

    // Vehicle ammunition: every row in the available list, sorted by name,
    // whatever its flags.
    order->page = ClientOrderTerminal::kVehicleAmmo;
    order->BuildEntryList(user);
    // The record sells shells before flak, so this order shows the sort. The lock on shells comes
    // from its anti_vehicular requirement.
    EXPECT_EQ(Rows(order->GetResultRows()), (std::vector<std::string>{"flak", "shells!"}));
    EXPECT_EQ(order->GetAvailableRows().size(), 2u);

    // A page outside 0-3 builds nothing: the rows stay as they were.
    const std::vector<std::string> before = Rows(order->GetResultRows());
    // -1 and 4 are the values just outside the range, and 99 is far from it. The rows left from
    // the ammunition page must survive each of them.
    for (int32_t page : {-1, 4, 99}) {
        order->page = page;
        order->BuildEntryList(user);
        EXPECT_EQ(Rows(order->GetResultRows()), before) << page;
    }
}

TEST_F(SellingTerminalsTest, ArmourNamesMatchByTheOrdersShortName) {
    // max_hev_ol and xxx_hev_ol differ in front but share their last seven characters, "_hev_ol",
    // and match; max_hev_au ends in "_hev_au" and does not. Ending with the order's text is not
    // enough: heavy_hev_ol fails against the six-character "hev_ol".
    const struct {
        const char* type;
        const char* order;
        bool match;
    } rows[] = {
        {"standard_issue_armor", "si", true},
        {"heavy_hev_ol", "hev_ol", false},
        {"max_hev_ol", "xxx_hev_ol", true},
        {"max_hev_au", "xxx_hev_ol", false},
        // "si" is tested first: an order naming "si" never falls through
        // to the later words.
        {"lite_armor", "si_lite", false},
        {"agile_lite", "lite", true},
        {"med_armor", "med", true},
        {"stealth_suit", "sth", true},
        {"hev", "hev", true},  // names shorter than seven characters
        {"lite_armor", "plain", false},
    };
    for (const auto& row : rows) {
        // MatchesArmorName and IsSameArmor are held to the same answer for each pair, so a change
        // to one must keep the other in step.
        EXPECT_EQ(ClientOrderTerminal::MatchesArmorName(row.type, row.order), row.match)
            << row.type << " / " << row.order;
        EXPECT_EQ(ClientOrderTerminal::IsSameArmor(row.type, row.order), row.match);
    }
    auto* order = Make<ClientOrderTerminal>("order", 60);
    ASSERT_NE(order, nullptr);
    Avatar* user = Player(70);
    EXPECT_TRUE(order->CanBuyArmor("si", user));
    // The short name finds max_hev_ol. The offer holds even though the armour page lists that suit
    // as locked for such a user.
    EXPECT_TRUE(order->OffersArmor("xxx_hev_ol", user));
    EXPECT_FALSE(order->CanBuyArmor("sth", user)) << "the terminal sells no such suit";
    // A black-ops user needs a compatible suit.
    user->SetPrivileged(true);
    EXPECT_TRUE(order->CanBuyArmor("si", user));
}

TEST_F(SellingTerminalsTest, TechPlantAndModuleLocksFollowTheBuildingRecord) {
    auto* vehicles = Make<ClientVehiclePurchaseTerminal>("motor_pool", 60);
    auto* frames = Make<ClientBFMTerminal>("frame_bay", 61);
    ASSERT_NE(vehicles, nullptr);
    ASSERT_NE(frames, nullptr);
    House({vehicles, frames}, true);
    ASSERT_NE(info, nullptr);
    Avatar* user = Player(70);
    const uint32_t techBit = 1u << 4;  // bit 12 of the state word
    struct Case {
        const char* what;
        bool techPlant;
        uint32_t state;
        bool benefit;
        bool sanctuary;
        bool tankLocked;
        bool frameLocked;
        // The screens' test asks for the tech-plant bit before the benefit.
        bool frameOffered;
    };
    // The tank and the frame's row differ only in the first case: the benefit alone unlocks the
    // frame's row but not the tank. With the tech-plant bit set, state 0 is enough, while state 1
    // needs the benefit as well. The sanctuary bit lifts the lock without the plant. In each case
    // frameOffered is the opposite of tankLocked, so OffersChassis follows the tank's rule and not
    // the frame row's.
    const Case cases[] = {
        {"benefit 5 without the tech-plant bit", false, 0, true, false, true, false, false},
        {"the sanctuary bit", false, 0, true, true, false, false, true},
        {"nothing", false, 0, false, false, true, true, false},
        {"tech plant contested, no benefit", true, 1, false, false, true, true, false},
        {"tech plant contested, benefit", true, 1, true, false, false, false, true},
        {"tech plant held", true, 0, false, false, false, false, true},
    };
    for (const Case& c : cases) {
        // Each pass sets all four inputs again, so no case depends on the one before it.
        info->SetIndicatorBits(c.techPlant ? techBit : 0);
        info->SetStateCode(c.state);
        GetEmpireBenefits()[0].benefits.set(BuildingRequirements::kTechPlantBenefit, c.benefit);
        game->SetStateBit(SessionFace::kBitSanctuary, c.sanctuary);
        vehicles->BuildEntryList(user);
        // The page stays on the chassis tab after this loop, and the module checks further down
        // rely on that when they rebuild the frame terminal.
        frames->page = ClientBFMTerminal::kChassis;
        frames->BuildEntryList(user);
        EXPECT_EQ(Locked(*vehicles, "heavy_tank"), c.tankLocked) << c.what;
        EXPECT_EQ(Locked(*frames, "bfm_heavy"), c.frameLocked) << c.what;
        EXPECT_EQ(frames->OffersChassis(InternName("bfm_heavy")), c.frameOffered) << c.what;
    }
    // Keeps the sanctuary's exemption out of the module cases, so that their result rests on the
    // record.
    game->SetStateBit(SessionFace::kBitSanctuary, false);

    // Modules: the record's module set, and in state 1 its bit 1 too.
    const uint32_t moduleBit = ZureModuleTypeBit(kVehicleModule);
    // Without the module bit the row is locked even in state 0. With it, state 0 unlocks the row,
    // but state 1 also needs the flag: {moduleBit, 1, false} is locked and {moduleBit, 1, true} is
    // not. Both terminals must agree on each row.
    const struct {
        uint32_t modules;
        uint32_t state;
        bool flag;
        bool locked;
    } modules[] = {{0, 0, false, true},
                   {moduleBit, 0, false, false},
                   {moduleBit, 1, false, true},
                   {moduleBit, 1, true, false}};
    for (const auto& m : modules) {
        info->SetModuleMaskA(m.modules);
        info->SetStateCode(m.state);
        info->SetServerFlagA(m.flag);
        vehicles->BuildEntryList(user);
        frames->BuildEntryList(user);
        EXPECT_EQ(Locked(*vehicles, "module_buggy"), m.locked) << m.modules << "/" << m.state;
        EXPECT_EQ(Locked(*frames, "bfm_module"), m.locked) << m.modules << "/" << m.state;
    }
    // Training or black ops lift every lock.
    user->SetPrivileged(true);
    // The record still has the tech-plant bit and state 1, and the benefit is off. That is the
    // contested case in which heavy_tank was locked above, so the unlock here comes from the
    // user's privilege.
    vehicles->BuildEntryList(user);
    EXPECT_FALSE(Locked(*vehicles, "heavy_tank"));
}

TEST_F(SellingTerminalsTest, WithoutAZoneRecordAModuleVehicleIsNotLocked) {
    auto* vehicles = Make<ClientVehiclePurchaseTerminal>("motor_pool", 60);
    auto* frames = Make<ClientBFMTerminal>("frame_bay", 61);
    ASSERT_NE(vehicles, nullptr);
    ASSERT_NE(frames, nullptr);
    House({vehicles, frames}, false);
    Avatar* user = Player(70);
    vehicles->BuildEntryList(user);
    // A missing record counts as no module lock, the reverse of a record with an empty module set,
    // which locks the same vehicle.
    EXPECT_FALSE(Locked(*vehicles, "module_buggy"));
    // The tech plant cannot be confirmed without a record.
    EXPECT_TRUE(Locked(*vehicles, "heavy_tank"));
    // No page is set here, so this relies on the terminal starting on the page that lists the
    // chassis; otherwise Locked would report the row as missing.
    frames->BuildEntryList(user);
    EXPECT_FALSE(Locked(*frames, "bfm_module"));
    // Same purchase_tech_plant requirement as heavy_tank, but the frame terminal leaves its row
    // unlocked where the vehicle terminal locks it.
    EXPECT_FALSE(Locked(*frames, "bfm_heavy"));
    EXPECT_TRUE(frames->OffersChassis(InternName("bfm_module")));
    // A name the terminal does not sell is refused, so the answer above is not simply yes to
    // everything.
    EXPECT_FALSE(frames->OffersChassis(InternName("no_such_frame")));
}

TEST_F(SellingTerminalsTest, WeaponPagesFollowTheFramesMounts) {
    auto* frames = Make<ClientBFMTerminal>("frame_bay", 61);
    ASSERT_NE(frames, nullptr);
    House({frames}, false);
    Avatar* user = Player(70);
    // On foot both weapon pages are empty.
    for (int32_t page : {ClientBFMTerminal::kPilotWeapons, ClientBFMTerminal::kGunnerWeapons}) {
        frames->page = page;
        frames->BuildEntryList(user);
        EXPECT_TRUE(frames->GetResultRows().empty()) << page;
    }
    GameObject* frame = MapObjectFixture::Make("bfm_heavy", 80);
    ASSERT_NE(frame, nullptr);
    frame->SetActive(true);
    frame->SetEmpire(0);
    frame->AddChild(user, 0);
    // The weapon pages take their mounts from the vehicle the user sits in. If seating failed,
    // they would be empty as they are on foot, so the test stops here.
    ASSERT_EQ(user->GetParent(), frame);
    // A pilot weapon is looked up with "_left"; the available one brings
    // its sub-row; the one no mount takes is listed as not available.
    frames->page = ClientBFMTerminal::kPilotWeapons;
    frames->BuildEntryList(user);
    // frame_gun is looked up as "frame_gun_left", which weaponpoint1 takes. No mount lists
    // "arm_gun_left", so arm_gun comes last and without its own sub-rows.
    EXPECT_EQ(Rows(frames->GetResultRows()),
              (std::vector<std::string>{"frame_gun", "S:frame_ammo", "arm_gun"}));
    // The two are frame_gun and its sub-row. arm_gun is missing from this list but does not carry
    // the locked flag, which is why it shows no "!" above.
    EXPECT_EQ(frames->GetAvailableRows().size(), 2u);
    // A gunner weapon by its own name.
    frames->page = ClientBFMTerminal::kGunnerWeapons;
    frames->BuildEntryList(user);
    // "top_gun" is what weaponpoint2 lists, with no suffix added.
    EXPECT_EQ(Rows(frames->GetResultRows()), (std::vector<std::string>{"top_gun"}));
    EXPECT_EQ(frames->GetAvailableRows().size(), 1u);
    // The favourites tab builds nothing.
    frames->page = ClientBFMTerminal::kFavourites;
    frames->BuildEntryList(user);
    // The gunner page's row is still there because the favourites tab neither builds nor clears.
    EXPECT_EQ(Rows(frames->GetResultRows()), (std::vector<std::string>{"top_gun"}));
}

TEST_F(SellingTerminalsTest, RearmListsEveryPurchasableRowAndLeavesFavouritesAlone) {
    auto* rearm = Make<ClientRearmTerminal>("rearm", 60);
    ASSERT_NE(rearm, nullptr);
    Avatar* user = Player(70);
    rearm->BuildEntryList(user);
    // shells has no lock mark here, although the order terminal locks the same item for its
    // certification. The order is by name, not as sold.
    EXPECT_EQ(Rows(rearm->GetResultRows()), (std::vector<std::string>{"flak", "shells"}));
    EXPECT_EQ(rearm->GetAvailableRows().size(), 2u);
    rearm->page = 4;
    // With page 4 set, asking for the items must leave the two rows of the earlier build in place.
    rearm->GetTerminalItems(user);
    EXPECT_EQ(rearm->GetResultRows().size(), 2u);
}

TEST_F(SellingTerminalsTest, APadIsClearUntilItDeliversAVehicle) {
    GameObject* object = MapObjectFixture::Make("pad", 90);
    ASSERT_NE(object, nullptr);
    auto* pad = dynamic_cast<ClientVehicleCreationPad*>(Client(object));
    ASSERT_NE(pad, nullptr);
    EXPECT_TRUE(pad->IsClear());
    GameObject* tank = MapObjectFixture::Make("heavy_tank", 91);
    ASSERT_NE(tank, nullptr);
    // Sets the watched vehicle directly in place of a real delivery. The pad counts as occupied
    // while it has one.
    pad->SetWatchedVehicle(tank);
    EXPECT_FALSE(pad->IsClear());
    pad->SetWatchedVehicle(nullptr);
    // Clearing the watch frees the pad again, this time asked through IsAreaClear.
    EXPECT_TRUE(pad->IsAreaClear());
}

}  // namespace
