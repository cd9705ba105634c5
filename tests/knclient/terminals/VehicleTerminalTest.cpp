// The vehicle terminal's screen in the HUD over the sample markup, its
// purchases as the loopback test peer's world server receives them.
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "core/GameClock.h"
#include "knclient/game/links/KorvaneCommGameHost.h"
#include "knclient/hud/HUDGameHudHost.h"
#include "knclient/hud/support/HUDTestKit.h"
#include "knclient/messages/UseItemMessage.h"
#include "knclient/session/KorvaneComm.h"
#include "knclient/session/ServerConnection.h"
#include "knclient/terminals/TerminalScreens.h"
#include "knclient/terminals/VehicleTerminalUI.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/vehicles/Vehicle.h"
#include "support/WorldLink.h"
#include "testpeer/TestPeer.h"
#include "ui/UIData.h"
#include "ui/UIDataSource.h"
#include "ui/widgets/UIButton.h"
#include "ui/widgets/UIListbox.h"
#include "ui/widgets/UIText.h"

namespace {

using testpeer::Bytes;
using testpeer::TestPeer;

// Builds one offer for the terminal's list. The type name doubles as the display text, and the
// flags passed in replace the default, so an entry made with kLocked doesn't carry kAvailable
// unless the caller adds it.
TerminalItem Vehicle(const char* name, uint32_t flags = TerminalItem::kAvailable) {
    TerminalItem entry;
    entry.typeName = InternName(name);
    entry.flags = flags;
    entry.displayName = ToWideString(name);
    return entry;
}

// Each test starts with a player, a vehicle terminal and three offers, and drives the screen by
// calling its handlers directly. Purchases either cross the link to the test peer, once Connect
// has run, or are carried out locally when a test sets the offline bit.
class VehicleTerminalTest : public hudtest::HUDFixture {
protected:
    VehicleTerminalTest() {
        // The object manager is initialised and given its records before anything is created,
        // because Create looks types up by these record names. The pad's offsets are the inputs
        // for the positions and headings the offline test expects.
        objects.Initialize();
        // The jeep's driver seat takes every armour but the heavy exosuit.
        objects.AddRecords({gametest::AvatarRecord(),
                            gametest::DrivenJeepRecord(),
                            {"buggy", {{"type", "vehicle"}}},
                            {"motor_pool", {{"type", "vehicle_terminal"}}},
                            {"vehicle_pad",
                             {{"type", "vehicle_creation_pad"},
                              {"vehiclecreationzoffset", "1.5"},
                              {"vehiclecreationzorientoffset", "90"},
                              {"vehiclecreationxoffset", "2"}}}});
        avatar = MakePlayer(22);
        // Guid 45 is what the purchase message must carry as its terminal.
        terminal = objects.Create("motor_pool", 45);
        // The order matters: the jeep is row 0 and the buggy row 1, and tests select by these
        // indexes. The locked tank comes last and gets no row, so it shifts neither.
        entries = {Vehicle("jeep"), Vehicle("buggy"), Vehicle("tank", TerminalItem::kLocked)};
    }
    ~VehicleTerminalTest() override {
        // The game goes back to the fixture's own host here, while the world member still exists;
        // members are destroyed only after this body has run.
        game->SetHost(&host);
        hud->DetachPage();
    }
    VehicleTerminalUI* Open() {
        auto view = std::make_unique<VehicleTerminalUI>(hud->Context(), terminal);
        // The source reads entries whenever the screen asks, so it returns the fixture's current
        // list, by copy. It captures the fixture, which therefore has to outlive the view.
        view->SetEntrySource([this] { return entries; });
        // The HUD takes ownership; the returned pointer only borrows the view and is of no use
        // once the HUD has dropped it.
        return static_cast<VehicleTerminalUI*>(hud->OpenView(std::move(view)));
    }
    // A failed assertion here leaves only this helper, not the calling test.
    void Connect() { ASSERT_TRUE(world.Connect(*game)); }
    bool Pump(const std::function<bool()>& done) { return world.Pump(done); }
    // The messages of the opcode the peer got, once `expected` of them
    // arrived (more show when they came first).
    std::vector<Bytes> Received(int opcode, size_t expected) {
        return world.Received(opcode, expected);
    }
    static std::string Key(UIData* row, const char* key) {
        std::string value;
        return row != nullptr && row->GetPropertyNarrow(key, value) ? value : "<none>";
    }
    UIData* Row(VehicleTerminalUI& screen, const char* name) {
        return static_cast<UIData*>(screen.GetDataSource()->GetChild(name));
    }

    Avatar* avatar = nullptr;
    GameObject* terminal = nullptr;
    std::vector<TerminalItem> entries;
    // Declared before comm and peer, which are references into it: members are initialised in
    // declaration order.
    peertest::WorldLink world{&host, clock};
    KorvaneComm& comm = world.comm;
    TestPeer& peer = world.peer;
};

TEST_F(VehicleTerminalTest, TheHudOpensItForAVehicleTerminal) {
    InstallTerminalScreens(*hud);
    HUDGameHudHost hudHost(*hud);
    // Takes the route of a real use of the terminal instead of the fixture's Open, so it depends
    // on the screens having been installed on the HUD first.
    hudHost.Windows().OpenUseScreen(*avatar, *terminal);
    ASSERT_EQ(hud->GetOpenViewCount(), 1u);
    auto* page =
        static_cast<UIWidget*>(hudPage->GetObjectFromPathTyped("VehicleTerminal", UITypeId::Page));
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->IsVisible());
}

TEST_F(VehicleTerminalTest, RowsTellWhetherTheArmourMayDrive) {
    // Exosuit 2 is the one the jeep's driver seat refuses. The buggy's record names no seat
    // restriction, so the same avatar may drive it.
    avatar->SetExosuit(2, 0);
    VehicleTerminalUI* screen = Open();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->GetDataSource()->GetChildCount(), 2) << "a locked vehicle gets no row";
    UIData* jeep = Row(*screen, "jeep");
    UIData* buggy = Row(*screen, "buggy");
    EXPECT_EQ(Key(jeep, "armorok"), "false");
    EXPECT_EQ(Key(jeep, "ValidArmor"), "Wrong armour");
    EXPECT_EQ(Key(buggy, "armorok"), "true");
    // The icon sits 25 from the right edge of the 300-wide list.
    EXPECT_EQ(Key(jeep, "HasIcon"), "true");
    EXPECT_EQ(Key(jeep, "item.w"), "48");
    // 300 - 25 - 48 = 227: list width less the right margin less the icon's own width.
    EXPECT_EQ(Key(jeep, "item.x"), "227");
    EXPECT_EQ(Key(buggy, "HasIcon"), "false");
    EXPECT_EQ(Key(buggy, "item.x"), "<none>");
    // Row 0 is the jeep: its text shows and Buy stays off.
    EXPECT_EQ(screen->GetInfoText()->GetText(), u"A light car for two.");
    EXPECT_FALSE(screen->GetBuyButton()->IsEnabled());
    screen->GetListbox()->SetSelectedItemIndex(1);
    EXPECT_TRUE(screen->GetBuyButton()->IsEnabled());
}

TEST_F(VehicleTerminalTest, OnePurchaseAtATimeUntilItsResult) {
    Connect();
    VehicleTerminalUI* screen = Open();
    ASSERT_NE(screen, nullptr);
    screen->OnButtonPressed(screen->GetBuyButton());
    EXPECT_TRUE(screen->IsPurchasePending());
    // Both further attempts, by button and by double click, fall while the first purchase is
    // unanswered and must send nothing.
    screen->OnButtonPressed(screen->GetBuyButton());
    screen->OnListboxDoubleClick(screen->GetListbox());
    HUDGameHudHost hudHost(*hud);
    // A refusal ends the wait; the next purchase goes out.
    hudHost.Windows().ShowTransactionResult(*terminal, 1, false, 9999);
    EXPECT_FALSE(screen->IsPurchasePending());
    screen->OnListboxDoubleClick(screen->GetListbox());
    ItemTransactionMessage expected;
    expected.mTerminalGuid = 45;
    expected.mTransactionType = 1;
    expected.SetItemName("jeep");
    const std::vector<Bytes> sent = Received(ItemTransactionMessage::kOpcode, 2);
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0], TestPeer::Serialise(expected));
    EXPECT_EQ(sent[1], TestPeer::Serialise(expected));
    // A success closes the screen.
    hudHost.Windows().ShowTransactionResult(*terminal, 1, true, 0);
    EXPECT_EQ(hud->GetOpenViewCount(), 0u);
}

// With no connection no result could ever arrive, so a purchase left pending would block every
// later one.
TEST_F(VehicleTerminalTest, WithoutAWorldSessionNothingStaysPending) {
    VehicleTerminalUI* screen = Open();
    ASSERT_NE(screen, nullptr);
    screen->OnButtonPressed(screen->GetBuyButton());
    EXPECT_FALSE(screen->IsPurchasePending());
    // The Cancel button still works.
    auto* cancel = static_cast<UIWidget*>(
        hudPage->GetObjectFromPathTyped("VehicleTerminal.CancelButton", UITypeId::Button));
    ASSERT_NE(cancel, nullptr);
    screen->OnButtonPressed(cancel);
    EXPECT_EQ(hud->GetOpenViewCount(), 0u);
}

TEST_F(VehicleTerminalTest, ADelayCountsDownEachSecond) {
    GameClock* gameClock = GameClock::Get();
    // The clock is shared by the whole process, so its values are saved here and put back at the
    // end.
    const uint32_t savedWall = gameClock->wallSeconds;
    const uint32_t savedNow = gameClock->now;
    gameClock->wallSeconds = 1000;
    gameClock->now = 50000;
    // The timer holds the wall second at which the delay ends: 1065 - 1000 leaves 65 seconds,
    // shown as 1:05. The buggy has no timer.
    avatar->SetPurchaseTimer(InternName("jeep"), 1065);
    VehicleTerminalUI* screen = Open();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(Key(Row(*screen, "jeep"), "time"), "1:05");
    EXPECT_NE(Key(Row(*screen, "buggy"), "time"), "1:05");
    // Within a second nothing is rewritten; past it the row counts down.
    gameClock->wallSeconds = 1001;
    // Two clocks are at work: now decides when rows are rewritten, wallSeconds what they show. At
    // 51000 exactly 1000 have passed since 50000 and the row stays; at 51001 it is rewritten as
    // 1065 - 1001 = 64 seconds, 1:04.
    gameClock->now = 51000;
    screen->OnClock(gameClock);
    EXPECT_EQ(Key(Row(*screen, "jeep"), "time"), "1:05");
    gameClock->now = 51001;
    screen->OnClock(gameClock);
    EXPECT_EQ(Key(Row(*screen, "jeep"), "time"), "1:04");
    gameClock->wallSeconds = 1065;
    // 1001 past the last rewrite, so the row is refreshed again, now with no time left. Either an
    // emptied or an absent property counts as ended.
    gameClock->now = 52002;
    screen->OnClock(gameClock);
    const std::string ended = Key(Row(*screen, "jeep"), "time");
    EXPECT_TRUE(ended.empty() || ended == "<none>") << ended;
    gameClock->wallSeconds = savedWall;
    gameClock->now = savedNow;
}

TEST_F(VehicleTerminalTest, OfflineTheVehicleIsMadeOnThePadAndReplacesTheOldOne) {
    game->SetStateBit(KorvaneGame::kBitOffline, true);
    avatar->SetEmpire(1);
    // The pad turned half round turns the x offset with it.
    const struct {
        // Headings here count 16384 to a full turn, so the record's 90 degrees add 4096. Unturned,
        // the pad at x 100 gives 100 + 2 = 102 and heading 4096; turned by 8192 it gives 100 - 2 =
        // 98 and 8192 + 4096 = 12288. Height is 10 + 1.5 = 11.5 in both.
        int32_t padHeading;
        float x;
        int32_t heading;
    } cases[] = {{0, 102.0f, 4096}, {8192, 98.0f, 12288}};
    uint16_t guid = 70;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.padHeading);
        // Each case gets its own pad, so the buggy left on the first cannot block the second
        // purchase.
        GameObject* pad = objects.Create("vehicle_pad", guid++);
        ASSERT_NE(pad, nullptr);
        pad->SetPosition(Vector3d(100.0f, 50.0f, 10.0f));
        pad->SetOrientation(0, 0, c.padHeading);
        terminal->SetLinkedObject(pad);
        GameObject* old = objects.Create("jeep", guid++);
        // Kept because the purchase deletes the old vehicle; afterwards it is looked up by guid,
        // not through the pointer.
        const uint16_t oldGuid = old->GetGuid();
        avatar->SetControlledVehicle(old);
        VehicleTerminalUI* screen = Open();
        ASSERT_NE(screen, nullptr);
        // Row 1 is the buggy, a different type from the old jeep, so the class name checked below
        // shows that the selected row was bought.
        screen->GetListbox()->SetSelectedItemIndex(1);
        screen->OnListboxSelect(screen->GetListbox());
        screen->OnButtonPressed(screen->GetBuyButton());
        EXPECT_FALSE(screen->IsPurchasePending());
        GameObject* made = avatar->GetControlledVehicle();
        ASSERT_NE(made, nullptr);
        ASSERT_NE(made, old);
        EXPECT_EQ(made->GetClassName(), InternName("buggy"));
        EXPECT_EQ(made->GetOwner(), avatar);
        EXPECT_EQ(made->GetEmpire(), 1);
        EXPECT_EQ(made->GetParent(), pad);
        EXPECT_EQ(objects.GetObject(oldGuid), nullptr) << "the old vehicle is deleted";
        EXPECT_NEAR(made->GetPosition().x, c.x, 1e-3);
        EXPECT_NEAR(made->GetPosition().y, 50.0f, 1e-3);
        EXPECT_NEAR(made->GetPosition().z, 11.5f, 1e-3);
        // The previous position has to be set along with the current one, so the new vehicle does
        // not appear to have moved onto the pad.
        EXPECT_EQ(made->GetPreviousPosition().x, made->GetPosition().x);
        EXPECT_EQ(made->GetOrientation()[2], c.heading);
        EXPECT_EQ(hud->GetOpenViewCount(), 0u) << "the purchase closes the screen";
        hud->PurgeClosedViews();
    }
}

}  // namespace
