// Terminals on the session's own manager: the catalogue and its per-user
// rows, the ambient key, the kinds, the capture terminal, the main terminal
// and the resource silo, with map mesh states that record what they were
// asked and a HUD that records its words.
#include <memory>
#include <string>
#include <vector>

#include "MapObjectTestSupport.h"
#include "core/GameClock.h"
#include "knclient/game/links/GameItemAvailabilityMessage.h"
#include "knclient/game/objects/ClientObjectLink.h"
#include "knclient/game/objects/SoldierPort.h"
#include "knclient/game/objects/TerminalPort.h"
#include "knclient/map/ClientZoneDataManager.h"
#include "knclient/messages/ActionResultMessage.h"
#include "knclient/messages/ZoneInfoMessage.h"
#include "knclient/objects/terminals/ClientBuildingResourceSilo.h"
#include "knclient/objects/terminals/ClientCaptureTerminal.h"
#include "knclient/objects/terminals/ClientMainTerminal.h"
#include "knclient/objects/terminals/ClientTerminal.h"
#include "knclient/objects/terminals/ClientTerminalKinds.h"
#include "knclient/sound/SoundEmitter.h"
#include "knclient/sound/SoundSystem.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/buildings/Building.h"
#include "knobjects/shared/buildings/generators/BuildingResourceSilo.h"
#include "knobjects/shared/registry/GameObjectMessage.h"
#include "knobjects/shared/registry/GameObjectState.h"
#include "knobjects/shared/terminals/CaptureTerminal.h"
#include "knobjects/shared/terminals/MainTerminal.h"
#include "platform/sound/NullAudioDevice.h"
#include "samplecontent/SampleContent.h"

using mapobjtest::MapObjectFixture;

namespace {

// The HUD's words: centre prompts (from the recording HUD), long notices
// and chat lines.
class WordsHud : public gametest::RecordingHud {
public:
    // The echo flag becomes a suffix and the float is dropped, so a single string comparison
    // checks both the key and whether it was echoed, as in "@MainTerminalVirusDetected|echo".
    void ShowLocalizedMessage(const std::string& key, bool echo, float) override {
        notices.push_back(key + (echo ? "|echo" : ""));
    }
    // All four arguments go into one string in a fixed order. An empty building name leaves two
    // bars side by side, so a hack by empire 2 with only a display name reads "hacked||display|2".
    void ShowCaptureTerminalChange(bool hacked, const std::string& buildingName,
                                   const std::string& displayName, int32_t empire) override {
        captures.push_back((hacked ? "hacked|" : "secured|") + buildingName + "|" + displayName +
                           "|" + std::to_string(empire));
    }
    void PrintChatLocalized(const std::string& key, const std::vector<std::string>& args) override {
        std::string line = key;
        for (const std::string& arg : args) {
            line += "|" + arg;
        }
        chat.push_back(line);
    }
    std::vector<std::string> notices;
    std::vector<std::string> chat;
    // "hacked|building|display|empire" of each capture notice.
    std::vector<std::string> captures;
};

// The records every test here builds its objects from. A "forsale_" key carries the name of the
// type on sale, and its value gives the order type and, for armour, a subtype. "ghost" is on sale
// but deliberately has no record of its own, which several tests rely on. Adding or removing a
// sale entry on "shop" changes the catalogue size of 5 and the name lists expected below.
std::vector<gametest::ObjectRecord> TerminalRecords() {
    return {
        gametest::AvatarRecord(),
        {"shop",
         {{"type", "order_terminal"},
          {"forsale_rifle", "ordertype_weapon"},
          {"forsale_ghost", "ordertype_weapon"},
          {"forsale_nobuy", "ordertype_weapon"},
          {"forsale_olgun", "ordertype_weapon"},
          {"forsale_plate", "ordertype_armor armorID_2"}}},
        {"bare", {{"type", "order_terminal"}}},
        {"debug_shop", {{"type", "order_terminal"}, {"render_in_debug_only", "true"}}},
        {"rifle",
         {{"type", "weapon"},
          {"requirement_certification1", "medium_assault"},
          {"blackops_compatible", "false"}}},
        {"nobuy", {{"type", "weapon"}, {"can_buy", "false"}}},
        {"olgun", {{"type", "weapon"}, {"purchase_empire", "ol"}}},
        {"plate", {{"type", "weapon"}, {"purchase_empire", "au"}}},
        {"hq", {{"type", "building"}, {"radius", "20"}}},
        {"game_properties", {{"type", "game"}, {"purchase_exempt_au", "olgun"}}},
        {"capture", {{"type", "capture_terminal"}}},
        {"main", {{"type", "main_terminal"}, {"virus_switch_delay_seconds", "30"}}},
        // Drawn with a mesh of its own, as the world's terminals are.
        {"sample_main",
         {{"type", "main_terminal"},
          {"meshsequence", "crate_mesh"},
          {"mesh_sequence_override", "true"}}},
        {"silo", {{"type", "resource_silo"}, {"soundkey_active", "silo_hum.wav 0.5 30"}}},
        {"quiet_silo", {{"type", "resource_silo"}, {"soundkey_active", "null 0.5 30"}}},
        {"spawner", {{"type", "spawn_terminal"}, {"meshsequence", "crate_mesh"}}},
        {"spawner_none", {{"type", "spawn_terminal"}, {"meshsequence", "none"}}},
        {"factory", {{"type", "zure_module_factory"}, {"forsale_rifle", "ordertype_weapon"}}},
    };
}

class TerminalsTest : public MapObjectFixture {
protected:
    // The clock is set to 0 because capture end times are computed from it. A test that depends on
    // time then moves it by hand.
    TerminalsTest() : MapObjectFixture(TerminalRecords()) {
        game->SetHud(&hud);
        GameClock::Get()->now = 0;
    }

    // This hides the fixture's own Make, so the fixture's version has to be called with its class
    // name. It returns the client side of the object, cast to T, and the cast doubles as a check
    // that the record's type produced that class. The checks here do not stop the test, so callers
    // assert that the result is not null before using it.
    template <class T = ClientTerminal>
    T* Make(const char* type, uint16_t guid, const Vector3d& position = Vector3d()) {
        GameObject* object = MapObjectFixture::Make(type, guid, position);
        EXPECT_NE(object, nullptr) << type;
        auto* client = dynamic_cast<T*>(Client(object));
        EXPECT_NE(client, nullptr) << type;
        return client;
    }
    // An active building of empire 0 with the terminal inside it.
    Building* House(ClientTerminal* terminal, uint16_t guid = 10) {
        // The building comes from the "hq" record, whose radius of 20 decides whether the player
        // counts as near in the capture and virus tests. A second house in the same test needs
        // another guid, as the silo test does with 11.
        auto* building = static_cast<Building*>(MapObjectFixture::Make("hq", guid));
        EXPECT_NE(building, nullptr);
        building->SetActive(true);
        building->SetEmpire(0);
        building->AddChild(terminal->GetGameObject(), 1);
        EXPECT_EQ(terminal->GetGameObject()->GetParent(), building);
        return building;
    }
    // Makes an avatar and installs it as the session's player. Calling it again with a new guid
    // replaces the player, which is how tests switch between standing inside and outside a
    // building's radius.
    Avatar* Player(uint16_t guid, const Vector3d& position, int32_t empire = 0) {
        auto* avatar = static_cast<Avatar*>(MapObjectFixture::Make("avatar", guid, position));
        EXPECT_NE(avatar, nullptr);
        avatar->SetActive(true);
        avatar->SetEmpire(empire);
        game->SetPlayerObject(avatar, 0, 0);
        return avatar;
    }
    // The names are sorted, so comparisons check which rows are present and not the order the
    // terminal returned them in.
    static std::vector<std::string> Names(const ClientTerminal::Rows& rows) {
        std::vector<std::string> names;
        for (const TerminalItem* row : rows) {
            names.emplace_back(row->typeName.c_str());
        }
        std::sort(names.begin(), names.end());
        return names;
    }
    // Counts code-251 notices of the terminal.
    struct NoticeCounter : GameObjectObserver {
        void NotifyObjectChanged(GameObjectMessage* message) override {
            count += message->mCode == Terminal_ClientNotice ? 1 : 0;
        }
        int count = 0;
    };

    WordsHud hud;
};

TEST_F(TerminalsTest, TheCatalogueComesFromTheSaleEntriesAndSplitsByEmpire) {
    ClientTerminal* shop = Make("shop", 60);
    ASSERT_NE(shop, nullptr);
    // One row per "forsale_" entry of the record, including the one whose type has no record.
    ASSERT_EQ(shop->GetCatalogueSize(), 5u);
    for (size_t i = 0; i < shop->GetCatalogueSize(); ++i) {
        const TerminalItem& item = shop->GetCatalogueItem(i);
        const std::string name = item.typeName.c_str();
        EXPECT_EQ(item.cost, TerminalItem::kNoCost) << name;
        EXPECT_EQ(item.flags, 0u) << name;
        EXPECT_EQ(item.empireMask, TerminalItem::kAllEmpires) << name;
        // The record is found for every type but the one without a record.
        EXPECT_EQ(item.typeProperties == nullptr, name == "ghost") << name;
        EXPECT_FALSE(item.displayName.empty()) << name;
        // The sale value "ordertype_armor armorID_2" is split in two here: the order type "armor"
        // and the subtype 2.
        if (name == "plate") {
            EXPECT_STREQ(item.orderType.c_str(), "armor");
            EXPECT_EQ(item.subtype, 2);
        }
    }
    // A type without a record is sold to every empire; a record's
    // purchase_empire decides the others.
    const struct {
        int32_t empire;
        std::vector<std::string> names;
    } rows[] = {
        {0, {"ghost", "nobuy", "plate", "rifle"}},
        {1, {"ghost", "nobuy", "olgun", "rifle"}},
        {2, {"ghost", "nobuy", "rifle"}},
    };
    // "olgun" has purchase_empire "ol" and shows up only for empire 1; "plate" has "au" and shows
    // up only for empire 0; empire 2 gets neither. "nobuy" is in all three lists because the split
    // by empire does not look at can_buy.
    for (const auto& row : rows) {
        EXPECT_EQ(Names(shop->GetEmpireItems(row.empire)), row.names) << row.empire;
    }
    // The screens never see a type without a record or one that cannot be
    // bought.
    ClientTerminal::Rows all = shop->GetEmpireItems(1);
    // Works without a user as well. Empire 1's list of ghost, nobuy, olgun and rifle loses ghost
    // for want of a record and nobuy because of can_buy.
    shop->FilterPurchasable(nullptr, all);
    EXPECT_EQ(Names(all), (std::vector<std::string>{"olgun", "rifle"}));
}

// The stale bit acts as a latch. The first relevant change sets it and sends one notice, further
// changes stay silent while it is set, and rebuilding the item list clears it so that the next
// change is announced again.
TEST_F(TerminalsTest, AvailabilityNoticesMarkTheCatalogueStaleOnce) {
    ClientTerminal* shop = Make("shop", 60);
    ClientTerminal* bare = Make("bare", 61);
    ASSERT_NE(shop, nullptr);
    ASSERT_NE(bare, nullptr);
    EXPECT_EQ(bare->GetCatalogueSize(), 0u);
    // Only a terminal that sells something listens for availability.
    auto listens = [](const ClientTerminal* terminal) {
        // A subscription with no object listens for a message code from anywhere, which is the
        // kind that the manager's NotifyCodeObservers call below reaches.
        for (const GameObjectSubscription& s : terminal->GetSubscriptions()) {
            if (s.object == nullptr && s.code == Game_ItemAvailabilityChanged) {
                return true;
            }
        }
        return false;
    };
    EXPECT_TRUE(listens(shop));
    EXPECT_FALSE(listens(bare));
    NoticeCounter shopNotices;
    NoticeCounter bareNotices;
    (void)shop->GetGameObject()->AddObserver(&shopNotices, Terminal_ClientNotice);
    (void)bare->GetGameObject()->AddObserver(&bareNotices, Terminal_ClientNotice);
    const struct {
        const char* type;
        int shopCount;
    } rows[] = {
        {"olgun", 1},  // sold here: stale, announced
        {"rifle", 1},  // already stale: nothing more
    };
    // The counts are running totals over both messages, so the second row expects 1 again and not
    // 2.
    for (const auto& row : rows) {
        GameItemAvailabilityMessage message(nullptr, StringRef(row.type));
        manager->NotifyCodeObservers(&message);
        EXPECT_EQ(shopNotices.count, row.shopCount) << row.type;
    }
    EXPECT_EQ(bareNotices.count, 0);
    EXPECT_NE(shop->GetTerminalState() & ClientTerminal::kCatalogueStale, 0);
    // The rebuild clears the mark; a type it does not sell, or one without a
    // record, announces nothing.
    shop->RefreshItemList(nullptr);
    EXPECT_EQ(shop->GetTerminalState() & ClientTerminal::kCatalogueStale, 0);
    EXPECT_EQ(shop->GetCatalogueSize(), 5u);
    // The mark has just been cleared, so a count that stays at 1 shows that these types are
    // rejected, and not merely that the latch was still set. "ghost" is in the catalogue, yet it
    // is ignored because it has no record.
    for (const char* type : {"crate", "ghost"}) {
        GameItemAvailabilityMessage message(nullptr, StringRef(type));
        manager->NotifyCodeObservers(&message);
    }
    EXPECT_EQ(shopNotices.count, 1);
    // A property refresh marks it stale and announces once.
    shop->RefreshProperties();
    // The first refresh set the mark and raised the count from 1 to 2, and this second one finds
    // it already set.
    shop->RefreshProperties();
    EXPECT_EQ(shopNotices.count, 2);
    (void)manager;
}

// Takes one list through the steps a user's screen needs: split by empire, drop what cannot be
// bought, mark each row locked or available, then add exempt items. The same rows are carried on
// into the black ops part, so the order of the steps matters to the expected names.
TEST_F(TerminalsTest, UserPassesLockFilterAndAddExemptItems) {
    ClientTerminal* shop = Make("shop", 60);
    ASSERT_NE(shop, nullptr);
    auto* user = static_cast<Avatar*>(MapObjectFixture::Make("avatar", 70));
    ASSERT_NE(user, nullptr);
    user->SetEmpire(0);
    ClientTerminal::Rows rows = shop->GetEmpireItems(0);
    // Empire 0 starts with ghost, nobuy, plate and rifle. After this only plate and rifle are left
    // to be marked.
    shop->FilterPurchasable(user, rows);
    shop->MarkUsableItems(user, rows);
    for (const TerminalItem* row : rows) {
        // The rifle needs a certification the user lacks.
        const bool rifle = row->typeName == StringRef("rifle");
        EXPECT_EQ(row->Test(TerminalItem::kLocked), rifle) << row->typeName.c_str();
        EXPECT_EQ(row->Test(TerminalItem::kAvailable), !rifle) << row->typeName.c_str();
    }
    // In training the rifle is available too.
    auto* trainee = static_cast<Avatar*>(MapObjectFixture::Make("avatar", 71));
    ASSERT_NE(trainee, nullptr);
    trainee->SetEmpire(0);
    // The training state has to be on the avatar before its rows are marked, since marking is
    // where it overrides the missing certification.
    ASSERT_NE(trainee->GetStates().AddDummyState(GameObjectState::kTraining), nullptr);
    ClientTerminal::Rows trained = shop->GetEmpireItems(0);
    shop->FilterPurchasable(trainee, trained);
    shop->MarkUsableItems(trainee, trained);
    ASSERT_FALSE(trained.empty());
    for (const TerminalItem* row : trained) {
        EXPECT_TRUE(row->Test(TerminalItem::kAvailable)) << row->typeName.c_str();
    }
    // Foreign lists add what the user's empire may buy there or what its
    // exempt list names; a row already there is never added again.
    for (int pass = 0; pass < 2; ++pass) {
        // The rows hold plate and rifle before the first pass. "nobuy" comes back because this
        // step does not apply can_buy, "olgun" comes in through purchase_exempt_au in the game
        // properties, and "ghost" stays out. The null name puts no limit on the order type, and
        // the second pass must leave the list as it is.
        shop->AddExemptItems(user, rows, StringRef::NullName());
        EXPECT_EQ(Names(rows), (std::vector<std::string>{"nobuy", "olgun", "plate", "rifle"}));
    }
    ClientTerminal::Rows armour = shop->GetEmpireItems(0);
    // This list is fresh and unfiltered, so it holds ghost, nobuy, plate and rifle. The only item
    // that could be added is "olgun", and that is a weapon, so asking for "armor" adds nothing and
    // the size stays 4.
    shop->AddExemptItems(user, armour, StringRef("armor"));
    EXPECT_EQ(armour.size(), shop->GetEmpireItems(0).size());
    // Black ops: every row is available; foreign items of the order type are
    // added once; only black-ops rows stay.
    user->AssignFlag(GameObject::kFlagPrivileged, true);
    // The call names the base class, so it runs GameObject's own version and not an override in
    // Avatar. The user now has no empire of its own.
    user->GameObject::SetEmpire(GameObject::kNeutralEmpire);
    shop->MarkUsableItems(user, rows);
    for (const TerminalItem* row : rows) {
        EXPECT_TRUE(row->Test(TerminalItem::kAvailable)) << row->typeName.c_str();
    }
    // Now "ghost" is added too, although it has no record and was left out for the ordinary user
    // above. The repeated call must not add a second copy of a row.
    shop->AddExemptItems(user, rows, StringRef("weapon"));
    shop->AddExemptItems(user, rows, StringRef("weapon"));
    EXPECT_EQ(Names(rows), (std::vector<std::string>{"ghost", "nobuy", "olgun", "plate", "rifle"}));
    // "rifle" goes because its record says blackops_compatible is false, and "ghost" goes because
    // it has no record. The other three do not mention the property, so a record that is silent
    // about it counts as compatible.
    shop->FilterBlackOps(user, rows);
    EXPECT_EQ(Names(rows), (std::vector<std::string>{"nobuy", "olgun", "plate"}));
}

TEST_F(TerminalsTest, RowSortsAreStableAndIgnoreCase) {
    // The vector gets its full size up front because the rows hold pointers into it; growing it
    // later could move the items and leave those pointers dangling.
    std::vector<TerminalItem> items(5);
    const struct {
        const char16_t* name;
        int32_t subtype;
    } input[] = {{u"beta", 1}, {u"Alpha", 0}, {u"alpha", 1}, {u"gamma", 0}, {u"ALPHA", 0}};
    ClientTerminal::Rows rows;
    for (size_t i = 0; i < items.size(); ++i) {
        items[i].displayName = input[i].name;
        items[i].subtype = input[i].subtype;
        rows.push_back(&items[i]);
    }
    // The three spellings of "alpha" compare equal, so they must keep their input order: Alpha,
    // alpha, ALPHA.
    ClientTerminal::SortRowsByName(rows);
    std::vector<std::u16string> names;
    for (const TerminalItem* row : rows) {
        names.push_back(row->displayName);
    }
    EXPECT_EQ(names,
              (std::vector<std::u16string>{u"Alpha", u"alpha", u"ALPHA", u"beta", u"gamma"}));
    // This sorts the list that is already in name order. Because the sort is stable, names stay in
    // order within each subtype: Alpha, ALPHA and gamma for 0, then alpha and beta for 1.
    ClientTerminal::SortRowsByCategory(rows);
    names.clear();
    for (const TerminalItem* row : rows) {
        names.push_back(row->displayName);
    }
    EXPECT_EQ(names,
              (std::vector<std::u16string>{u"Alpha", u"ALPHA", u"gamma", u"alpha", u"beta"}));
}

TEST_F(TerminalsTest, TheAmbientKeyFollowsPowerAndFlagButNotWhileCaptured) {
    // The recording mesh state is bound to guid 60 first, and the terminal is then made with the
    // same guid. The other tests that need a mesh state use the same order.
    BindMeshState(60);
    ClientTerminal* shop = Make("shop", 60);
    ASSERT_NE(shop, nullptr);
    Building* building = House(shop);
    EXPECT_EQ(StateCalls(), (std::vector<std::string>{"- FadeInKey ambient"}));
    const struct {
        int32_t power;
        bool flag;
        const char* call;  // null: no call
    } rows[] = {
        {1, false, "- FadeOutKey ambient"},  // offline
        {1, false, nullptr},                 // no change
        {0, false, "- FadeInKey ambient"},
        {0, true, "- FadeOutKey ambient"},  // flag 0x10000
        {0, false, "- FadeInKey ambient"},
    };
    // The rows run in sequence on one terminal, and each starts from the state the row before
    // left. Power state 0 means powered and 1 means offline. The log is cleared per row, so it
    // holds only the calls of that step.
    for (const auto& row : rows) {
        actions->shared.calls.clear();
        building->SetPowerState(row.power);
        // The flag is touched only when the row changes it. Here the message that announces the
        // change is built by hand and given straight to the client terminal after the flag is set,
        // so the terminal reads the new value.
        if (shop->GetGameObject()->TestFlag(GameObject::kFlag16) != row.flag) {
            shop->GetGameObject()->AssignFlag(GameObject::kFlag16, row.flag);
            GameObjectMessage message(GameObject_Flag16Changed, shop->GetGameObject());
            shop->Notify(&message);
        }
        const std::vector<std::string> expected =
            row.call != nullptr ? std::vector<std::string>{row.call} : std::vector<std::string>{};
        EXPECT_EQ(StateCalls(), expected) << row.power << " " << row.flag;
    }
    // A capture in progress: power changes leave the key.
    auto* capture = static_cast<CaptureTerminal*>(MapObjectFixture::Make("capture", 62));
    ASSERT_NE(capture, nullptr);
    building->AddChild(capture, 2);
    // The capture runs on a second terminal in the same building. The shop is affected only
    // through the building, which now reports that it is being captured.
    capture->SetCapturingEmpire(1, 60000, 0, false);
    ASSERT_TRUE(building->IsBeingCaptured());
    actions->shared.calls.clear();
    // The last row left the power on and the flag clear, so the key is lit. Without the capture,
    // this change would fade it out exactly as the first row did.
    building->SetPowerState(1);
    EXPECT_TRUE(StateCalls().empty());
}

TEST_F(TerminalsTest, KindsAreRegisteredByClass) {
    const struct {
        const char* type;
        bool meshNames;
        bool withState;
    } rows[] = {
        {"spawner", true, false},
        {"spawner_none", false, false},
        {"spawner", false, true},
    };
    uint16_t guid = 63;
    for (const auto& row : rows) {
        // With a map mesh state bound to its guid, a spawner has no mesh names of its own even
        // though its record names a mesh sequence. The first and third rows use the same record
        // and differ only in this.
        if (row.withState) {
            BindMeshState(guid);
        }
        auto* spawn = Make<ClientSpawnTerminal>(row.type, guid);
        ASSERT_NE(spawn, nullptr) << row.type;
        EXPECT_EQ(spawn->HasMeshNames(), row.meshNames) << row.type << " " << row.withState;
        EXPECT_EQ(spawn->GetMeshSequenceCount() > 0, row.meshNames) << row.type;
        ++guid;
    }
    auto* factory = Make<ClientZureModuleFactory>("factory", 80);
    ASSERT_NE(factory, nullptr);
    // The factory's record has a single sale entry, so it builds its catalogue the same way as a
    // plain terminal.
    EXPECT_EQ(factory->GetCatalogueSize(), 1u);
    EXPECT_NE(Make<ClientCaptureTerminal>("capture", 81), nullptr);
    EXPECT_NE(Make<ClientMainTerminal>("main", 82), nullptr);
    EXPECT_NE(Make<ClientBuildingResourceSilo>("silo", 83), nullptr);
}

// Attribute 20 packs a capture into one integer. The low 16 bits hold the time left in tenths of a
// second, byte 2 holds the capturing empire plus one, with 4 standing for nobody, and the lowest
// bit of byte 3 is flag A. So (3 << 16) | 600 means empire 2 with 60 seconds left.
TEST_F(TerminalsTest, CaptureAttributesDriveTheCapturingEmpireAndMessages) {
    BindMeshState(60);
    auto* client = Make<ClientCaptureTerminal>("capture", 60);
    ASSERT_NE(client, nullptr);
    auto* terminal = static_cast<CaptureTerminal*>(client->GetGameObject());
    terminal->SetActive(true);
    Building* building = House(client);
    terminal->SetEmpire(0);
    (void)Player(70, Vector3d(5.0f, 5.0f, 100.0f));
    // Empire 2 hacks: byte 2 = 3, 600 tenths.
    ASSERT_TRUE(client->SetAttribute(20, (3 << 16) | 600));
    EXPECT_EQ(terminal->GetCapturingEmpire(), 2);
    // The facility is named by its display name (the test has no zone
    // data names); the HUD picks the one-name forms.
    const std::string display = Client(building)->GetDisplayName();
    // The player is about 7.1 away from the building on the ground, inside its radius of 20, but
    // 100 up. The message still shows, so height does not count towards the distance.
    EXPECT_EQ(hud.captures, (std::vector<std::string>{"hacked||" + display + "|2"}));
    // The same empire and flag again only moves the end time.
    GameClock::Get()->now = 1000;
    ASSERT_TRUE(client->SetAttribute(20, (3 << 16) | 600));
    // The new end is the current time of 1000 plus 600 tenths, which is 60000 milliseconds.
    EXPECT_EQ(terminal->GetCaptureEndTime(), 61000u);
    EXPECT_EQ(hud.captures.size(), 1u);
    // Byte 2 = 4 and both flags clear ends the capture with no message (no
    // flag A); the pending hack is cleared.
    terminal->SetCapturePending(true);
    // The pending bit is set beforehand so that the check below shows the end of the capture
    // clearing it.
    ASSERT_TRUE(client->SetAttribute(20, 4 << 16));
    EXPECT_EQ(terminal->GetCapturingEmpire(), GameObject::kNeutralEmpire);
    EXPECT_FALSE(terminal->IsCapturing());
    EXPECT_EQ(terminal->GetCaptureFlags() & CaptureTerminal::kCapturePendingBit, 0u);
    EXPECT_EQ(hud.captures.size(), 1u);
    // Secured again with flag A: the unhacked message names the owner.
    ASSERT_TRUE(client->SetAttribute(20, (3 << 16) | 600));
    ASSERT_TRUE(client->SetAttribute(20, (4 << 16) | (1 << 24)));
    // The renewed hack added the second notice and this end the third. The final 0 in that third
    // notice is the terminal's owner, not the empire that had been hacking.
    ASSERT_EQ(hud.captures.size(), 3u);
    EXPECT_EQ(hud.captures[2], "secured||" + display + "|0");
    // Action 14 marks a pending hack.
    EXPECT_TRUE(client->HandleAction(14));
    EXPECT_NE(terminal->GetCaptureFlags() & CaptureTerminal::kCapturePendingBit, 0u);
    // Outside the radius: no message, but the colour key follows the empire.
    (void)Player(71, Vector3d(25.0f, 0.0f, 0.0f));
    actions->shared.calls.clear();
    // Byte 2 is 2 this time, so empire 1 is hacking. The new player stands 25 away, beyond the
    // radius of 20, and the count of notices stays at 3.
    ASSERT_TRUE(client->SetAttribute(20, (2 << 16) | 600));
    EXPECT_EQ(hud.captures.size(), 3u);
    terminal->SetEmpire(1);
    // The log covers both the attribute and the change of owner, and together they must produce
    // just this one fade.
    EXPECT_EQ(StateCalls(), (std::vector<std::string>{"- FadeInKey empire_ol"}));
}

TEST_F(TerminalsTest, TheSessionSeamsReachTheTerminal) {
    BindMeshState(60);
    auto* client = Make<ClientCaptureTerminal>("capture", 60);
    ClientTerminal* bare = Make("bare", 61);
    ASSERT_NE(client, nullptr);
    ASSERT_NE(bare, nullptr);
    ClientObjectLink link;
    // The capture record sets no hack time, so 900 seconds is what a capture terminal gives by
    // itself. A plain terminal answers 0.
    EXPECT_FLOAT_EQ(link.TerminalOf(*client->GetGameObject()).GetHackSeconds(), 900.0f);
    EXPECT_FLOAT_EQ(link.TerminalOf(*bare->GetGameObject()).GetHackSeconds(), 0.0f);
    // Only a terminal with a map mesh state switches it.
    EXPECT_TRUE(link.TerminalOf(*client->GetGameObject()).SetMeshState(9));
    EXPECT_FALSE(link.TerminalOf(*bare->GetGameObject()).SetMeshState(9));
}

TEST_F(TerminalsTest, ATypeDrawnOnlyInDebugHidesItsMapMeshState) {
    const struct {
        const char* type;
        bool hidden;
    } rows[] = {{"debug_shop", true}, {"bare", false}};
    uint16_t guid = 60;
    for (const auto& row : rows) {
        // The state and the terminal share one guid per row; the counter moves on only after both
        // have used it.
        engine3d::MeshState& state = BindMeshState(guid);
        ClientTerminal* terminal = Make(row.type, guid++);
        ASSERT_NE(terminal, nullptr) << row.type;
        // The mesh state is checked after a render call, with a default context that does not ask
        // for debug drawing.
        terminal->Render(ClientRenderContext());
        EXPECT_EQ(state.IsHidden(), row.hidden) << row.type;
    }
}

// The program's link, holding the player's current action as the client
// avatar will.
class ActionLink : public ClientObjectLink, public SoldierPort {
public:
    // Returns itself whatever object is asked about, so the session always finds the one action
    // held here.
    SoldierPort& SoldierOf(GameObject&) override { return *this; }
    ClientAvatarAction* GetCurrentAction() override { return &action; }
    ClientAvatarAction action;
};

TEST_F(TerminalsTest, TheSessionsHackBarAndFinishedHackReachTheCaptureTerminal) {
    BindMeshState(60);
    auto* client = Make<ClientCaptureTerminal>("capture", 60);
    ASSERT_NE(client, nullptr);
    (void)Player(70, Vector3d());
    ActionLink link;
    game->SetClientObjects(&link);
    // The action has to point at the terminal, be active and have the same kind as the progress
    // message for the session to pass the progress on to it.
    link.action.target = client->GetGameObject();
    link.action.active = true;
    link.action.kind = 1;  // a hack
    ActionProgressMessage progress;
    progress.mActionKind = 1;
    progress.mProgress = 10;
    game->Receiver().OnReceive(progress);
    // The length of the bar comes from the terminal's hack time: 900 seconds become 900000
    // milliseconds between start and end.
    EXPECT_EQ(link.action.end - link.action.start, 900000u);
    // The server's success: the terminal's mesh state runs its own action.
    actions->shared.calls.clear();
    ActionResultMessage result;
    result.SetResult(true, 0);
    game->Receiver().OnReceive(result);
    EXPECT_EQ(StateCalls(), (std::vector<std::string>{"- ToggleEffectKey null"}));
    EXPECT_FALSE(link.action.active);
    // The link is a local of this test, so the session gets the fixture's own link back before
    // this one is destroyed.
    game->SetClientObjects(&clientObjects);
}

TEST_F(TerminalsTest, MainTerminalVirusActionsAndAlert) {
    BindMeshState(60);
    auto* client = Make<ClientMainTerminal>("main", 60);
    ASSERT_NE(client, nullptr);
    EXPECT_EQ(StateCalls().size(), 0u);  // "active" is a material swap the test state lacks
    auto* terminal = static_cast<MainTerminal*>(client->GetGameObject());
    (void)House(client);
    // Outside: every virus action answers true, shows nothing, sets nothing.
    (void)Player(70, Vector3d(30.0f, 0.0f, 0.0f));
    // The player is 30 away from a building with a radius of 20. Even action 58, which sets the
    // virus flag for a player inside, leaves it clear here.
    for (uint32_t code : {58u, 59u, 60u}) {
        EXPECT_TRUE(client->HandleAction(code)) << code;
    }
    EXPECT_TRUE(hud.notices.empty());
    EXPECT_FALSE(terminal->IsVirusActive());
    // Inside: the messages, and 58 sets the flag.
    (void)Player(71, Vector3d(3.0f, 0.0f, 0.0f));
    for (uint32_t code : {58u, 59u, 60u}) {
        EXPECT_TRUE(client->HandleAction(code)) << code;
    }
    EXPECT_EQ(hud.notices, (std::vector<std::string>{"@MainTerminalVirusDetected|echo",
                                                     "@MainTerminalVirusInstalled|echo",
                                                     "@MainTerminalVirusPurged|echo"}));
    // Action 60 showed the purge message but did not clear the flag. It is the end of the hack
    // state, tested next, that does so.
    EXPECT_TRUE(terminal->IsVirusActive());
    // The hack state gone clears the flag; another kind leaves it.
    GameObjectStateChangedMessage other(terminal, 4, uint8_t{0});
    client->Notify(&other);
    EXPECT_TRUE(terminal->IsVirusActive());
    GameObjectStateChangedMessage gone(terminal, 9, uint8_t{0});
    client->Notify(&gone);
    EXPECT_FALSE(terminal->IsVirusActive());
    // Action 61 at clock second 100 with a 30 s delay.
    GameClock::Get()->wallSeconds = 100;
    EXPECT_TRUE(client->HandleAction(61));
    // The switch time is the wall clock's 100 seconds plus the record's virus_switch_delay_seconds
    // of 30. It uses the clock's seconds and not its millisecond time.
    EXPECT_EQ(terminal->GetVirusSwitchTime(), 130);
    // The monolith alert fades only on a change.
    actions->shared.calls.clear();
    for (bool on : {true, true, false}) {
        client->SetMonolithAlert(on);
    }
    EXPECT_EQ(StateCalls(), (std::vector<std::string>{"- FadeInKey monolith_alert",
                                                      "- FadeOutKey monolith_alert"}));
    EXPECT_EQ(terminal->GetZoneData(), ClientZoneDataManager::Instance());
}

// A main terminal the world makes has no map mesh state: its alert shows
// through its own mesh's effect package, whose sample record gives the
// "monolith_alert" key a glow that stays lit until faded out.
TEST_F(TerminalsTest, AWorldMadeMainTerminalShowsItsAlertThroughItsOwnPackage) {
    std::string lines;
    // The effect scripts go into the text first and the package rows after them, and everything is
    // then executed as one batch.
    for (const auto& [name, text] : samplecontent::VehicleEffectScripts()) {
        lines += text;
    }
    // The sample terminal's package rows, on the fixture's crate mesh.
    const std::string rows = samplecontent::MainTerminalEffectPackageText();
    const std::string named = std::string("efp_begin ") + samplecontent::kMainTerminalType;
    // This checks that the text starts with the expected header. The next step cuts off exactly
    // that many characters and puts a header for "crate_mesh" in their place, so any other
    // beginning would yield a broken script.
    ASSERT_EQ(rows.rfind(named, 0), 0u);
    lines += "efp_begin crate_mesh" + rows.substr(named.size());
    ASSERT_TRUE(Engine().ExecuteCommands(lines.c_str()));
    auto* client = Make<ClientMainTerminal>("sample_main", 62);
    ASSERT_NE(client, nullptr);
    ASSERT_TRUE(client->GetMapMeshState().IsNull());
    ASSERT_EQ(client->GetMeshSequenceCount(), 1u);
    const engine3d::E3DHandle package = client->GetEffectPackage(0);
    ASSERT_FALSE(package.IsNull());
    // A negative index would mean the package has no such key, in which case the check for an
    // endless effect would have nothing to look at.
    const int32_t glow = Engine().GetEffectIndex(package, InternName("monolith_alert"));
    ASSERT_GE(glow, 0);
    EXPECT_TRUE(Engine().IsInfinite(package, glow));
    // Drops whatever was queued while the terminal was being made, so only the fades of the alert
    // are counted below.
    queue.Reset();
    for (bool on : {true, true, false}) {
        client->SetMonolithAlert(on);
    }
    std::vector<std::pair<uint32_t, std::string>> fades;
    for (size_t i = 0; i < queue.GetCommandCount(); ++i) {
        const EffectPackageCommand& command = queue.GetCommand(i);
        EXPECT_EQ(command.package.record, package.record);
        fades.emplace_back(command.kind, command.key.c_str());
    }
    EXPECT_EQ(fades, (std::vector<std::pair<uint32_t, std::string>>{
                         {EffectPackageCommand::kFadeInKey, "monolith_alert"},
                         {EffectPackageCommand::kFadeOutKey, "monolith_alert"}}));
    // With no map mesh state in play, the recorder must stay empty; the alert took the effect
    // queue instead.
    EXPECT_TRUE(StateCalls().empty());
}

TEST_F(TerminalsTest, TheZonesCaptureFlagListRaisesAndClearsTheMonolithAlert) {
    BindMeshState(60);
    auto* client = Make<ClientMainTerminal>("main", 60);
    ASSERT_NE(client, nullptr);
    // The list names buildings, so the value to match is the guid of the house and not that of the
    // terminal inside it.
    const uint32_t here = House(client)->GetGuid();
    ClientObjectLink link;
    game->SetClientObjects(&link);
    actions->shared.calls.clear();
    const auto zone = static_cast<uint32_t>(game->GetZone());
    const struct {
        const char* what;
        uint32_t zone;
        uint32_t target;
        uint8_t monolith;
        bool alert;
    } rows[] = {
        {"a capture flag bound here", zone, here, 0, false},
        {"a monolith unit bound elsewhere", zone, 99, 1, false},
        {"a monolith unit bound here", zone, here, 1, true},
        {"another zone's list keeps it", zone + 7, 99, 0, true},
        {"another zone's unit keeps it", zone + 7, here, 1, true},
        {"the unit gone", zone, 99, 0, false},
    };
    // The rows run in order on one terminal and the alert carries over between them. Each message
    // is a complete list for its zone with a single entry: a monolith unit whose second building
    // is the house raises the alert, a list for the same zone without one clears it, and lists for
    // other zones change nothing.
    for (const auto& row : rows) {
        CaptureFlagUpdateMessage message;
        message.SetZoneId(row.zone);
        CaptureFlagEntry entry;
        entry.mBuilding1 = 5;
        entry.mBuilding2 = row.target;
        entry.mFlag = row.monolith;
        ASSERT_TRUE(message.AddFlag(entry));
        game->Receiver().OnCaptureFlags(message);
        EXPECT_EQ(client->GetMonolithAlert(), row.alert) << row.what;
    }
    // Six lists give only two fades: on at the third row and off at the last. The two rows for
    // another zone keep the alert without fading it in again.
    EXPECT_EQ(StateCalls(), (std::vector<std::string>{"- FadeInKey monolith_alert",
                                                      "- FadeOutKey monolith_alert"}));
    game->SetClientObjects(&clientObjects);
}

TEST_F(TerminalsTest, SiloLevelResupplyAndLoop) {
    BindMeshState(60);
    auto* client = Make<ClientBuildingResourceSilo>("silo", 60);
    ASSERT_NE(client, nullptr);
    auto* silo = static_cast<BuildingResourceSilo*>(client->GetGameObject());
    Building* building = House(client);
    ASSERT_EQ(silo->GetBuilding(), building);
    // Resupply: one fade per change.
    actions->shared.calls.clear();
    for (int32_t value : {1, 1, 0, 0}) {
        EXPECT_TRUE(client->SetAttribute(49, value));
    }
    EXPECT_EQ(StateCalls(),
              (std::vector<std::string>{"- FadeInKey resupply", "- FadeOutKey resupply"}));
    // The level key: the step in decimal and "0_percent".
    const struct {
        int32_t step;
        const char* key;
    } rows[] = {{7, "70_percent"}, {10, "100_percent"}, {0, "00_percent"}};
    // The key is the step's digits followed by "0_percent", so 7 gives "70_percent" and 0 gives
    // "00_percent" with two zeros.
    for (const auto& row : rows) {
        EXPECT_TRUE(client->SetAttribute(45, row.step));
        EXPECT_EQ(silo->GetResourceStep(), row.step);
        EXPECT_EQ(ClientBuildingResourceSilo::LevelKey(row.step), row.key);
    }
    // The loop plays only while the resources are critical.
    SoundSystem sound(std::make_unique<platform::sound::NullAudioDevice>(), content.Path());
    // The services keep a plain pointer to a sound system that is local to this test, so it has to
    // be taken out again at the end.
    manager->GetServices().sound = &sound;
    // Resource state 1 is the critical one. The change is made on the building, and the silo
    // inside it starts its loop and registers with the clock for as long as the loop plays.
    building->SetResourceState(1);
    ASSERT_NE(client->GetLoopSound(), nullptr);
    EXPECT_TRUE(client->TestFlag(ClientObjectFlags::kClockRegistered));
    building->SetResourceState(2);
    EXPECT_EQ(client->GetLoopSound(), nullptr);
    EXPECT_FALSE(client->TestFlag(ClientObjectFlags::kClockRegistered));
    // A "null" sample starts nothing.
    auto* quiet = Make<ClientBuildingResourceSilo>("quiet_silo", 61);
    ASSERT_NE(quiet, nullptr);
    Building* other = House(quiet, 11);
    other->SetResourceState(1);
    EXPECT_EQ(quiet->GetLoopSound(), nullptr);
    // The first silo's loop was stopped above, so this also shows that it can start again after a
    // stop.
    building->SetResourceState(1);
    ASSERT_NE(client->GetLoopSound(), nullptr);
    // The loop stops before the sound system goes.
    building->SetResourceState(0);
    EXPECT_EQ(client->GetLoopSound(), nullptr);
    manager->GetServices().sound = nullptr;
}

}  // namespace
