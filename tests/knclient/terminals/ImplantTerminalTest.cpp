// The implant terminal's screen over the sample markup, its lists sorted by
// the implant terminal's client object for the player, and its requests as
// the loopback test peer's world server receives them.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "knclient/hud/HUDGameHudHost.h"
#include "knclient/hud/support/HUDTestKit.h"
#include "knclient/messages/UseItemMessage.h"
#include "knclient/objects/terminals/ClientCertificationTerminal.h"
#include "knclient/terminals/ImplantTerminalUI.h"
#include "knclient/terminals/TerminalScreens.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/registry/GameObjectMessage.h"
#include "support/WorldLink.h"
#include "ui/UIData.h"
#include "ui/UIDataSource.h"
#include "ui/widgets/UIButton.h"
#include "ui/widgets/UIListbox.h"
#include "ui/widgets/UIText.h"

namespace implanttest {

using testpeer::Bytes;
using testpeer::TestPeer;

// The client object sorts the terminal's implants for the player, and the screen reads the sorted
// rows through the entry source that Open installs. Tests change the player's implants and then
// look at the two lists.
class ImplantTerminalTest : public hudtest::HUDFixture {
protected:
    ImplantTerminalTest() {
        objects.Initialize();
        // The jeep serves only the test that seats the player in a vehicle. The two implants are
        // what the lists are made from; SetImplant names them by index, 0 for advanced_regen and 1
        // for targeting.
        objects.AddRecords({gametest::AvatarRecord(),
                            gametest::DrivenJeepRecord({{"mountpoint2_name", "rear"}}),
                            {"implant_term", {{"type", "implant_terminal_interface"}}},
                            {"advanced_regen", {{"type", "implant"}}},
                            {"targeting", {{"type", "implant"}}}});
        player = MakePlayer(10);
        // Guid 40 is what the transaction messages must name as their terminal.
        terminal = objects.Create("implant_term", 40);
        client = std::make_unique<ClientImplantTerminalInterface>(terminal, nullptr);
        InstallTerminalScreens(*hud);
    }
    ~ImplantTerminalTest() override { game->SetHost(&host); }

    ImplantTerminalUI* Open() {
        // The list of items has to exist before the entry source sorts it for the player.
        client->BuildItemList();
        auto view = std::make_unique<ImplantTerminalUI>(hud->Context(), terminal);
        // Set before the view goes to the HUD, because the lists are already filled when Open
        // returns.
        view->SetEntrySource(
            [this](std::vector<TerminalItem>& unacquired, std::vector<TerminalItem>& acquired) {
                // Sorted anew whenever the screen asks, so a rebuild sees the implants the player
                // has at that moment.
                client->BuildImplantLists(player);
                // Mind the names: the locked rows are the implants still to have, the available
                // rows the ones the player holds.
                for (const TerminalItem* row : client->GetLockedRows()) {
                    unacquired.push_back(*row);
                }
                for (const TerminalItem* row : client->GetAvailableRows()) {
                    acquired.push_back(*row);
                }
            });
        return static_cast<ImplantTerminalUI*>(hud->OpenView(std::move(view)));
    }
    static std::vector<std::string> Column(UIDataSource* rows, const char* key) {
        std::vector<std::string> out;
        for (int32_t i = 0; i < rows->GetChildCount(); ++i) {
            std::string value;
            out.push_back(rows->GetChildByIndex(i)->GetPropertyNarrow(key, value) ? value
                                                                                  : "<none>");
        }
        return out;
    }
    static std::string Shown(UIText* text) {
        std::string value;
        return text->GetPropertyNarrow("LocalText", value) ? value : "<none>";
    }

    Avatar* player = nullptr;
    GameObject* terminal = nullptr;
    std::unique_ptr<ClientImplantTerminalInterface> client;
};

TEST_F(ImplantTerminalTest, FullSlotsGreyEveryImplantStillToHave) {
    ASSERT_TRUE(player->SetMaxImplants(1));
    struct Case {
        bool full;
        const char* free;
        const char* ableToBuy;
    };
    // The order matters: the second round fills the only slot and nothing empties it again. One
    // slot less one implant leaves the 0 in the text.
    for (const Case& c : {Case{false, "Free implant slots: 1", "true"},
                          Case{true, "Free implant slots: 0", "false"}}) {
        SCOPED_TRACE(c.full);
        if (c.full) {
            ASSERT_TRUE(player->SetImplant(0, 1));  // targeting
        }
        ImplantTerminalUI* screen = Open();
        ASSERT_NE(screen, nullptr);
        const std::vector<std::string> able =
            Column(screen->GetUnacquiredDataSource(), "ableToBuy");
        // With no rows the loop below would pass without checking anything.
        ASSERT_FALSE(able.empty());
        for (const std::string& value : able) {
            EXPECT_EQ(value, c.ableToBuy);
        }
        // Nothing was clicked: the first row still to have is selected on opening, so the button
        // depends only on whether a slot is free.
        EXPECT_EQ(screen->GetBuyButton()->IsEnabled(), !c.full);
        EXPECT_EQ(Shown(screen->GetAvailableCurrency()), c.free);
        // Used only to count the rows; their values do not matter here.
        EXPECT_EQ(Column(screen->GetAcquiredDataSource(), "IsNotHeading").size(), c.full ? 1u : 0u);
        hud->CloseAllObjectViews();
        hud->PurgeClosedViews();
    }
}

TEST_F(ImplantTerminalTest, AHeadingCanBeNeitherBoughtNorSold) {
    TerminalItem heading;
    // A cost of -1 is what marks a row as a heading and not an implant.
    heading.cost = -1;
    heading.displayName = u"Implants";
    auto view = std::make_unique<ImplantTerminalUI>(hud->Context(), terminal);
    // The source holds the heading by reference, so the heading must stay alive for as long as the
    // screen may ask for its rows.
    view->SetEntrySource(
        [&heading](std::vector<TerminalItem>& unacquired, std::vector<TerminalItem>& acquired) {
            unacquired = {heading};
            acquired = {heading};
        });
    auto* screen = static_cast<ImplantTerminalUI*>(hud->OpenView(std::move(view)));
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(Column(screen->GetUnacquiredDataSource(), "ableToBuy"),
              std::vector<std::string>{"false"});
    EXPECT_EQ(Column(screen->GetAcquiredDataSource(), "ableToSell"),
              std::vector<std::string>{"false"});
    // The heading is the only row, so there is nothing that could be bought, and its info text
    // stays empty.
    EXPECT_FALSE(screen->GetBuyButton()->IsEnabled());
    EXPECT_EQ(screen->GetItemInfoText()->GetText(), u"");
}

TEST_F(ImplantTerminalTest, AnImplantChangeRebuildsBothListsAndTheSoundRunsWhileShown) {
    ASSERT_TRUE(player->SetMaxImplants(2));
    ImplantTerminalUI* screen = Open();
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(screen->IsSoundRunning());
    EXPECT_EQ(screen->GetAcquiredDataSource()->GetChildCount(), 0);
    // Selecting a held implant's row moves the selection there; the change
    // of implants then starts over on the first row still to have.
    ASSERT_TRUE(player->SetImplant(0, 0));  // advanced_regen, code 141
    // SetImplant alone has rebuilt the lists; no message was sent by hand up to here.
    EXPECT_EQ(screen->GetAcquiredDataSource()->GetChildCount(), 1);
    EXPECT_EQ(screen->GetUnacquiredListbox()->GetSelectedItemIndex(), 0);
    screen->GetAcquiredListbox()->SetSelectedItemIndex(0);
    screen->OnListboxSelect(screen->GetAcquiredListbox());
    // Only one of the two lists has a selection at a time. Selecting a held implant clears the
    // other list to -1, which also turns the buy button off.
    EXPECT_EQ(screen->GetUnacquiredListbox()->GetSelectedItemIndex(), -1);
    EXPECT_FALSE(screen->GetBuyButton()->IsEnabled());
    EXPECT_EQ(screen->GetItemInfoText()->GetText(), u"Heals you slowly while it runs.");
    // Sent without a real change of implants, so what moves the selection back is the rebuild
    // itself.
    Notify(player, Avatar_ImplantChanged);
    EXPECT_EQ(screen->GetUnacquiredListbox()->GetSelectedItemIndex(), 0);
    EXPECT_EQ(screen->GetAcquiredListbox()->GetSelectedItemIndex(), -1);
    hud->CloseAllObjectViews();
    // The view is closed but not yet purged, so the screen can still be asked about its sound.
    EXPECT_FALSE(screen->IsSoundRunning());
    EXPECT_EQ(screen->GetSoundHandle(), 0u);
}

TEST_F(ImplantTerminalTest, CancelInAVehicleAsksToDismountBeforeClosing) {
    GameObject* jeep = objects.Create("jeep", 50);
    jeep->AddChild(terminal, 40);
    // Slot 1 is a seat; the terminal rides in the same jeep, so the player uses it while mounted.
    jeep->AddChild(player, 1);
    // Requests are counted from here, so whatever the setup recorded does not matter.
    const size_t before = clientObjects.dismounts.size();
    ImplantTerminalUI* screen = Open();
    ASSERT_NE(screen, nullptr);
    // Binding the page hides it first: that is no leaving.
    EXPECT_EQ(clientObjects.dismounts.size(), before);
    screen->OnButtonPressed(screen->GetCancelButton());
    EXPECT_FALSE(hud->IsViewOpen(screen));
    // Cancel asks, and so does the hide that follows while the player sits.
    ASSERT_EQ(clientObjects.dismounts.size(), before + 2);
    EXPECT_EQ(clientObjects.dismounts[before], player);
}

TEST_F(ImplantTerminalTest, BuyingAndSellingAreItemTransactionsOfTheImplantsName) {
    peertest::WorldLink link{&host, clock};
    ASSERT_TRUE(link.Connect(*game));
    // Two slots with one filled leave something to sell and room to buy.
    ASSERT_TRUE(player->SetMaxImplants(2));
    ASSERT_TRUE(player->SetImplant(0, 1));  // targeting
    ImplantTerminalUI* screen = Open();
    ASSERT_NE(screen, nullptr);
    std::string first;
    ASSERT_TRUE(screen->GetUnacquiredDataSource()->GetChildByIndex(0) != nullptr);
    // Read from the row and not written out, so the test does not depend on the order in which the
    // implants are listed.
    first = screen->GetUnacquiredDataSource()->GetChildByIndex(0)->GetName();
    // Buys the first row, which is selected on opening.
    screen->OnButtonPressed(screen->GetBuyButton());
    screen->OnListboxDoubleClick(screen->GetAcquiredListbox());  // nothing selected there
    screen->GetAcquiredListbox()->SetSelectedItemIndex(0);
    screen->OnListboxSelect(screen->GetAcquiredListbox());
    screen->OnListboxDoubleClick(screen->GetAcquiredListbox());
    ItemTransactionMessage buy;
    buy.mTerminalGuid = 40;
    // In these requests 1 stands for buying and 3 for selling.
    buy.mTransactionType = 1;
    buy.SetItemName(first.c_str());
    ItemTransactionMessage sell;
    sell.mTerminalGuid = 40;
    sell.mTransactionType = 3;
    sell.SetItemName("targeting");
    const std::vector<Bytes> sent = link.Received(ItemTransactionMessage::kOpcode, 2);
    // Three actions but two messages: the double click with no row selected sent nothing, or it
    // would stand where the sale is expected.
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0], TestPeer::Serialise(buy));
    EXPECT_EQ(sent[1], TestPeer::Serialise(sell));
}

}  // namespace implanttest
