// The trade window over the sample markup: an invitation reaching the world
// session on the loopback test peer, the prompt, the offers on both sides,
// the end of a trade, and the trade messages the peer's server receives.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "knclient/hud/HUDGameHudHost.h"
#include "knclient/hud/HUDSessionReceiver.h"
#include "knclient/hud/InventoryTestSupport.h"
#include "knclient/hud/support/SquadTestKit.h"
#include "knclient/hud/views/TradeViewUI.h"
#include "knclient/hud/windows/PlayerInterfaceMenu.h"
#include "knclient/messages/TradeMessage.h"
#include "knclient/squads/ClientSquadHandler.h"
#include "knobjects/shared/items/TradeContainer.h"
#include "support/WorldLink.h"
#include "ui/UIData.h"
#include "ui/UIDataSource.h"
#include "ui/UIPage.h"
#include "ui/widgets/UIButton.h"
#include "ui/widgets/UIText.h"

namespace tradeviewtest {

using testpeer::Bytes;
using testpeer::TestPeer;

// A trade message's bytes as the peer receives them.
Bytes Trade(uint32_t type, uint16_t guid2 = 0, uint16_t guid3 = 0, uint32_t value = 0) {
    TradeMessage message(type);
    message.mGuid2 = guid2;
    message.mGuid3 = guid3;
    message.mValue = value;
    return TestPeer::Serialise(message);
}

Bytes Cancel(uint32_t reason) {
    TradeMessage message(TradeViewUI::kCancel);
    message.mState = reason;
    return TestPeer::Serialise(message);
}

// A trade message from the server to the window.
void Receive(TradeViewUI* view, uint32_t type, uint32_t value = 0, uint32_t reason = 0) {
    TradeMessage message(type);
    message.mValue = value;
    message.mState = reason;
    view->OnTradeMessage(message);
}

class TradeViewUITest : public hudtest::InventoryFixture {
protected:
    static constexpr uint16_t kOther = 20;
    static constexpr uint16_t kContainer = 300;

    TradeViewUITest() {
        objects.AddRecords({{"trade", {{"type", "trade_container"}}}});
        player->SetName(u"Ann");
        other = MakeActiveAvatar(kOther, Vector3d(2, 0, 0));
        other->SetEmpire(1);
        other->SetName(u"Bob");
        // The trade option's default lets only squad mates, platoon or
        // outfit members through.
        player->SetSquadId(3);
        other->SetSquadId(3);
        container = dynamic_cast<TradeContainer*>(objects.Create("trade", kContainer));
        hud->SetChatManager(&chat);
    }
    ~TradeViewUITest() override {
        hud->SetChatManager(nullptr);
        game->SetHost(&host);
    }

    // Connects the session with the hub and the HUD as its receivers.
    void Connect() {
        ASSERT_TRUE(link.Connect(*game));
        SessionReceivers receivers;
        receivers.game = &game->Receiver();
        receivers.hud = &hud->GetSessionReceiver();
        link.comm.SetReceivers(receivers);
    }
    // Bob's invitation as the server forwards it to the player.
    void Invited() {
        TradeMessage invite(TradeMessage::kRequest);
        invite.mGuid1 = kContainer;
        invite.mGuid2 = kOther;
        invite.mGuid3 = 10;
        link.comm.OnTrade(invite);
    }
    // An invitation answered "Yes": the trade is open.
    TradeViewUI* Trading() {
        Invited();
        TradeViewUI* view = hud->GetTradeView();
        EXPECT_NE(view, nullptr);
        if (view != nullptr) {
            view->OnButtonPressed(view->GetYesButton());
        }
        return view;
    }
    std::vector<Bytes> Sent() { return link.Found(TradeMessage::kOpcode); }
    static void Press(TradeViewUI* view, UIWidget* grid, UIPoint at) {
        UIMessage message;
        message.kind = UIMessage::LeftButtonDown;
        message.location = at;
        (void)view->OnMessage(grid, message);
    }
    static std::string Property(const UIData* row, const char* name) {
        std::string out;
        return row != nullptr && row->GetPropertyNarrow(name, out) ? out : "(none)";
    }
    static bool Visible(const UIWidget* widget) { return widget != nullptr && widget->IsVisible(); }

    Avatar* other = nullptr;
    TradeContainer* container = nullptr;
    hudtest::RecordingChatManager chat;
    peertest::WorldLink link{&host, clock};
};

TEST_F(TradeViewUITest, AnInvitationAsksFirstAndYesStartsTheTrade) {
    Connect();
    Invited();
    TradeViewUI* view = hud->GetTradeView();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->GetState(), TradeViewUI::kStateInvited);
    EXPECT_TRUE(Visible(view->GetInvitePage()));
    EXPECT_FALSE(Visible(view->GetMainPage()));
    EXPECT_EQ(view->GetInviteText()->GetText(),
              u"Bob would like to trade with you.  Do you accept?");
    EXPECT_EQ(view->GetContainer(), container);
    // A second invitation while the window is open is answered busy and
    // leaves the window as it is.
    Invited();
    EXPECT_EQ(link.Received(TradeMessage::kOpcode, 1)[0], (Cancel(TradeViewUI::kReasonBusy)));
    EXPECT_EQ(hud->GetTradeView(), view);
    EXPECT_EQ(view->GetState(), TradeViewUI::kStateInvited);

    view->OnButtonPressed(view->GetYesButton());
    const std::vector<Bytes> sent = link.Received(TradeMessage::kOpcode, 2);
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[1], (Trade(TradeViewUI::kAccept, 10, kOther)));
    EXPECT_EQ(view->GetState(), TradeViewUI::kStateTrading);
    EXPECT_TRUE(Visible(view->GetMainPage()));
    EXPECT_FALSE(Visible(view->GetInvitePage()));
    EXPECT_TRUE(view->GetTradeButton()->IsEnabled());
    EXPECT_EQ(view->GetMyName()->GetText(), u"Ann");
    EXPECT_EQ(view->GetOtherName()->GetText(), u"Bob");
    ASSERT_EQ(chat.systemLines.size(), 1u);
    EXPECT_EQ(chat.systemLines[0], u"You are now trading with Bob.");
    // The player's own inventory opens beside it.
    EXPECT_TRUE(hud->IsInventoryOpen());
}

TEST_F(TradeViewUITest, NoDeclinesAndClosesTheWindow) {
    Connect();
    Invited();
    TradeViewUI* view = hud->GetTradeView();
    ASSERT_NE(view, nullptr);
    UIPage* page = view->GetTradePage();
    ASSERT_NE(page, nullptr);
    view->OnButtonPressed(view->GetNoButton());
    EXPECT_EQ(link.Received(TradeMessage::kOpcode, 1)[0],
              (Trade(TradeViewUI::kDecline, 10, kOther)));
    EXPECT_EQ(hud->GetTradeView(), nullptr);
    EXPECT_FALSE(hud->IsInventoryOpen());
}

TEST_F(TradeViewUITest, AForeignOrStrangeInviterIsDeclinedWithoutAWindow) {
    Connect();
    struct Case {
        const char* what;
        int32_t empire;
        int32_t squad;
    };
    const Case cases[] = {{"another empire", 2, 3}, {"not in the squad", 1, 0}};
    size_t declines = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        other->SetEmpire(c.empire);
        other->SetSquadId(c.squad);
        Invited();
        EXPECT_EQ(hud->GetTradeView(), nullptr);
        ++declines;
        const std::vector<Bytes> sent = link.Received(TradeMessage::kOpcode, declines);
        ASSERT_EQ(sent.size(), declines);
        EXPECT_EQ(sent.back(), Trade(TradeViewUI::kDecline, 10, kOther));
    }
}

TEST_F(TradeViewUITest, OffersOnBothSidesAndTheSwapAtCompletion) {
    Connect();
    TradeViewUI* view = Trading();
    ASSERT_NE(view, nullptr);
    InventoryObject* medkit = Carry("medkit", 200, kFirst);
    auto* gift = dynamic_cast<InventoryObject*>(objects.Create("rifle", 201));
    ASSERT_NE(gift, nullptr);
    other->AddChild(gift, kFirst);

    // The player's item on the other side's grid is refused, and the drag
    // goes on.
    drag->SetDraggedObject(medkit);
    Press(view, view->GetOtherGrid(), UIPoint(12, 12));
    EXPECT_EQ(view->GetOtherGridSource()->GetChildCount(), 0);
    EXPECT_EQ(drag->GetDraggedItem(), medkit);

    // Marked ready, then an added item takes the mark back.
    view->OnButtonPressed(view->GetTradeButton());
    EXPECT_TRUE(Visible(view->GetMyReadyImage()));
    EXPECT_FALSE(view->GetTradeButton()->IsEnabled());
    Press(view, view->GetMyGrid(), UIPoint(12, 12));
    EXPECT_FALSE(Visible(view->GetMyReadyImage()));
    EXPECT_TRUE(view->GetTradeButton()->IsEnabled());
    EXPECT_EQ(drag->GetDraggedItem(), nullptr);
    ASSERT_EQ(view->GetMyGridSource()->GetChildCount(), 1);
    UIData* row = view->GetMyGridSource()->GetChildById(200);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(Property(row, "L"), "0,0");
    EXPECT_EQ(Property(row, "T"), "/Icons.1x1");
    EXPECT_TRUE(medkit->IsInTrade());

    // The other side's offer and ready mark.
    Receive(view, TradeViewUI::kReady);
    EXPECT_TRUE(Visible(view->GetOtherReadyImage()));
    Receive(view, TradeViewUI::kAddItem, 201);
    EXPECT_FALSE(Visible(view->GetOtherReadyImage()));
    UIData* offered = view->GetOtherGridSource()->GetChildById(201);
    ASSERT_NE(offered, nullptr);
    EXPECT_EQ(Property(offered, "E"), "2,3");
    EXPECT_EQ(Property(offered, "T"), "/Icons.3x2");
    // An unknown guid changes nothing.
    Receive(view, TradeViewUI::kAddItem, 999);
    EXPECT_EQ(view->GetOtherGridSource()->GetChildCount(), 1);

    const std::vector<Bytes> sent = link.Received(TradeMessage::kOpcode, 3);
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[1], (Trade(TradeViewUI::kReady, 10, kOther)));
    EXPECT_EQ(sent[2], (Trade(TradeViewUI::kAddItem, 10, kOther, 200)));

    Receive(view, TradeViewUI::kCompleted);
    EXPECT_EQ(view->GetState(), TradeViewUI::kStateCompleted);
    EXPECT_FALSE(view->IsActive());
    EXPECT_NE(view->GetMyGridSource()->GetChildById(201), nullptr);
    EXPECT_NE(view->GetOtherGridSource()->GetChildById(200), nullptr);
    EXPECT_EQ(view->GetMyGrid()->GetDataSource(), view->GetMyGridSource());
    EXPECT_EQ(container->GetTradeState(), TradeContainer::kTradeConfirmed);
    EXPECT_TRUE(Visible(view->GetMessageText()));
    EXPECT_EQ(view->GetMessageText()->GetText(), u"The trade is complete.");

    // A cancel after completion keeps the window open; its close leaves.
    Receive(view, TradeViewUI::kCancel, 0, TradeViewUI::kReasonWalkedAway);
    EXPECT_EQ(hud->GetTradeView(), view);
    EXPECT_EQ(view->GetState(), TradeViewUI::kStateCancelled);
    EXPECT_EQ(view->GetMessageText()->GetText(), u"The trade was cancelled.");
    view->OnButtonPressed(view->GetCloseButton());
    EXPECT_EQ(hud->GetTradeView(), nullptr);
    EXPECT_EQ(link.Received(TradeMessage::kOpcode, 4)[3], (Trade(TradeViewUI::kLeave, 10, kOther)));
}

TEST_F(TradeViewUITest, TakingAnOfferedItemBackSendsItsRemoval) {
    Connect();
    TradeViewUI* view = Trading();
    ASSERT_NE(view, nullptr);
    InventoryObject* medkit = Carry("medkit", 200, kFirst);
    drag->SetDraggedObject(medkit);
    Press(view, view->GetMyGrid(), UIPoint(12, 12));
    ASSERT_EQ(view->GetMyGridSource()->GetChildCount(), 1);
    Press(view, view->GetMyGrid(), UIPoint(12, 12));
    EXPECT_EQ(view->GetMyGridSource()->GetChildCount(), 0);
    EXPECT_FALSE(medkit->IsInTrade());
    EXPECT_EQ(medkit->GetParent(), player);
    EXPECT_EQ(link.Received(TradeMessage::kOpcode, 3)[2],
              (Trade(TradeViewUI::kRemoveItem, 10, kOther, 200)));
}

TEST_F(TradeViewUITest, ADeclineOrCancelWhileInvitedPrintsIgnoredAndCloses) {
    for (uint32_t answer : {TradeViewUI::kDecline, TradeViewUI::kCancel}) {
        SCOPED_TRACE(answer);
        chat.systemLines.clear();
        TradeViewUI* view = hud->StartTrade(other, true);
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->GetState(), TradeViewUI::kStateInvited);
        Receive(view, answer, 0, TradeViewUI::kReasonWalkedAway);
        EXPECT_EQ(hud->GetTradeView(), nullptr);
        ASSERT_EQ(chat.systemLines.size(), 1u);
        EXPECT_EQ(chat.systemLines[0], u"Bob did not accept the trade.");
    }
}

TEST_F(TradeViewUITest, LeavingTheUseRadiusCancelsUnlessCompleted) {
    // The avatars' use radius is 5 (the records' default).
    struct Case {
        float x;
        bool completed;
        bool closes;
    };
    const Case cases[] = {{4.9f, false, false}, {5.0f, false, true}, {9.0f, true, false}};
    Connect();
    size_t cancels = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        TradeViewUI* view = Trading();
        ASSERT_NE(view, nullptr);
        if (c.completed) {
            Receive(view, TradeViewUI::kCompleted);
        }
        other->SetPosition(Vector3d(c.x, 0, 0));
        view->OnClock(nullptr);
        EXPECT_EQ(hud->GetTradeView() == nullptr, c.closes);
        if (c.closes) {
            ++cancels;
        } else {
            view->OnButtonPressed(view->GetCloseButton());
        }
        EXPECT_EQ(hud->GetTradeView(), nullptr);
    }
    const std::vector<Bytes> sent = link.Received(TradeMessage::kOpcode, 6);
    size_t found = 0;
    for (const Bytes& bytes : sent) {
        found += bytes == Cancel(TradeViewUI::kReasonWalkedAway) ? 1 : 0;
    }
    // One for the walk away, one for the first case's close button.
    EXPECT_EQ(found, cancels + 1);
}

TEST_F(TradeViewUITest, TheWindowStaysOnThePageAndAnItemFitsItsCell) {
    const UIPoint at(900, 700);
    TradeViewUI* view = hud->StartTrade(other, true);
    ASSERT_NE(view, nullptr);
    view->OnButtonPressed(view->GetCloseButton());
    auto* made = static_cast<TradeViewUI*>(
        hud->OpenView(std::make_unique<TradeViewUI>(hud->Context(), player, other), &at));
    ASSERT_NE(made, nullptr);
    const UIPoint size = made->GetTradePage()->GetSize();
    // Pulled back left and up: it passes neither the right nor the bottom
    // edge (the HUD's window placement may lift it further).
    const UIPoint placed = made->GetTradePage()->GetLocation();
    EXPECT_EQ(placed.x, hudPage->GetSize().x - size.x);
    EXPECT_LE(placed.y + size.y, hudPage->GetSize().y);
    EXPECT_LT(placed.y, at.y);
    // A 2 x 3 item over the lower right corner of the own grid.
    GameObject* rifle = objects.Create("rifle", 210);
    ASSERT_NE(rifle, nullptr);
    EXPECT_EQ(made->DropCellAt(UIPoint(12 * 24 - 2, 9 * 24 - 2), *rifle), 82);
    EXPECT_EQ(made->DropCellAt(UIPoint(12, 12), *rifle), 0);
    EXPECT_EQ(made->DropCellAt(UIPoint(2000, 12), *rifle), -1);
}

// Using another soldier opens the menu of actions on him; its trade item
// sends the invitation and waits for the answer.  A soldier of another
// empire gets no menu.
TEST_F(TradeViewUITest, ThePlayerMenusTradeItemSendsTheInvitationAndWaits) {
    Connect();
    auto* menu = hud->GetWindowAs<PlayerInterfaceMenu>(HUDRole::kPlayerInterfaceMenu);
    ASSERT_NE(menu, nullptr);
    ASSERT_NE(menu->GetWidget(), nullptr);
    other->SetEmpire(2);
    hud->GetGameHudHost().Windows().OpenUseScreen(*player, *other);
    EXPECT_FALSE(Visible(menu->GetWidget()));
    other->SetEmpire(1);
    hud->GetGameHudHost().Windows().OpenUseScreen(*player, *other);
    EXPECT_TRUE(Visible(menu->GetWidget()));
    EXPECT_EQ(menu->GetTarget(), other);
    ASSERT_NE(menu->GetMenuData(), nullptr);
    EXPECT_GT(menu->GetMenuData()->GetChildCount(), 0);

    menu->OnItemChosen(PlayerInterfaceMenu::kTrade);
    EXPECT_FALSE(Visible(menu->GetWidget()));
    TradeViewUI* view = hud->GetTradeView();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->GetState(), TradeViewUI::kStateInvited);
    const std::vector<Bytes> sent = link.Received(TradeMessage::kOpcode, 1);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0], (Trade(TradeViewUI::kInvite, 10, kOther)));
    // Nothing more goes until the other player answers.
    EXPECT_EQ(Sent().size(), 1u);
}

// The menu follows both soldiers: it stays while the other is strictly
// inside his use radius (5, the records' default) and closes at it, or when
// the other goes away.
TEST_F(TradeViewUITest, ThePlayerMenuClosesOutsideTheUseRangeOrWhenTheOtherGoes) {
    auto* menu = hud->GetWindowAs<PlayerInterfaceMenu>(HUDRole::kPlayerInterfaceMenu);
    ASSERT_NE(menu, nullptr);
    struct Case {
        float x;
        bool open;
    };
    for (const Case c : {Case{4.9f, true}, Case{5.0f, false}}) {
        SCOPED_TRACE(c.x);
        other->SetPosition(Vector3d(2, 0, 0));
        hud->GetGameHudHost().Windows().OpenUseScreen(*player, *other);
        ASSERT_TRUE(Visible(menu->GetWidget()));
        other->SetPosition(Vector3d(c.x, 0, 0));
        menu->OnClock(nullptr);
        EXPECT_EQ(Visible(menu->GetWidget()), c.open);
        EXPECT_EQ(menu->GetTarget(), c.open ? other : nullptr);
    }
    other->SetPosition(Vector3d(2, 0, 0));
    hud->GetGameHudHost().Windows().OpenUseScreen(*player, *other);
    ASSERT_TRUE(Visible(menu->GetWidget()));
    Notify(other, PlayerInterfaceMenu::kObjectGoneCode);
    EXPECT_FALSE(Visible(menu->GetWidget()));
    EXPECT_EQ(menu->GetTarget(), nullptr);
    // The target dying closes it as well.
    hud->GetGameHudHost().Windows().OpenUseScreen(*player, *other);
    ASSERT_TRUE(Visible(menu->GetWidget()));
    Notify(other, PlayerInterfaceMenu::kObjectDestroyedCode);
    EXPECT_FALSE(Visible(menu->GetWidget()));
    // So does a new player object.
    hud->GetGameHudHost().Windows().OpenUseScreen(*player, *other);
    ASSERT_TRUE(Visible(menu->GetWidget()));
    NotifyCode(player, PlayerInterfaceMenu::kPlayerChangedCode);
    EXPECT_FALSE(Visible(menu->GetWidget()));
}

// The menu's items follow the player's squad role: a leader gets the kick
// items on a squad mate and the invite items on anyone else, a member the
// member items, a player outside any squad the invite items.
TEST_F(TradeViewUITest, ThePlayerMenusItemsFollowThePlayersSquadRole) {
    auto* menu = hud->GetWindowAs<PlayerInterfaceMenu>(HUDRole::kPlayerInterfaceMenu);
    ASSERT_NE(menu, nullptr);
    constexpr uint32_t kSquad = 9;
    constexpr uint32_t kOtherId = 2001;
    other->SetDatabaseId(kOtherId);
    struct Case {
        const char* name;
        int32_t selfSlot;  // -1: not in a squad
        bool otherInSquad;
        int32_t items;
    };
    const Case cases[] = {
        {"leader on a mate", 0, true, PlayerInterfaceMenu::kKickItems},
        {"leader on an outsider", 0, false, PlayerInterfaceMenu::kInviteItems},
        {"member", 1, true, PlayerInterfaceMenu::kMemberItems},
        {"no squad", -1, false, PlayerInterfaceMenu::kInviteItems},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        hudtest::RecordingSquadHost squadHost;
        ClientSquadHandler squads(squadHost);
        squads.Initialize();
        if (c.selfSlot >= 0) {
            hudtest::AddSquadMember(squads, kSquad, hudtest::RecordingSquadHost::kSelf,
                                    static_cast<uint32_t>(c.selfSlot), u"Ann");
        }
        if (c.otherInSquad) {
            hudtest::AddSquadMember(squads, kSquad, kOtherId, c.selfSlot == 0 ? 1 : 0, u"Bob");
        }
        hud->GetGameHudHost().Windows().OpenUseScreen(*player, *other);
        ASSERT_TRUE(Visible(menu->GetWidget()));
        EXPECT_EQ(menu->GetItemSet(), c.items);
        menu->Hide();
    }
}

}  // namespace tradeviewtest
