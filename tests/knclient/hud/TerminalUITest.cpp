/*
 * Drives a TerminalUI through an open HUD and checks how it follows three game objects: the
 * terminal itself, the carrier it stands in and the player using it. The fixture opens the
 * terminal screen and a second view, and Shown() then hands the screen its carrier and player.
 * Tests send numeric notices to one of those objects and read the result back from subscription
 * counts, the HUD's count of open views and the close counters. The last two tests use the
 * fixture's views for nothing and cover the error texts instead.
 */
#include "knclient/hud/views/TerminalUI.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "knclient/game/objects/ClientGameObject.h"
#include "knclient/hud/support/HUDTestKit.h"
#include "knclient/hud/views/TerminalErrorTexts.h"

namespace {

using hudtest::TestView;

// A terminal screen on a page of its own below the HUD page.
class TestTerminal : public TerminalUI {
public:
    TestTerminal(GameObject* terminal, UIPage* page)
        : TerminalUI(hudtest::KitContext(), terminal), mPage(page) {}
    // The subscription comes first, and a failed one stops the && before the widget is attached,
    // so Open then reports false with no page shown.
    bool Open(const UIPoint* position) override {
        return SubscribeToObject(position) && AttachWidget(mPage);
    }
    void OnClose() override { ++closes; }
    int closes = 0;

private:
    UIPage* mPage;
};

class TerminalUITest : public hudtest::HUDFixture {
protected:
    TerminalUITest() {
        objects.Initialize();
        objects.AddRecords({gametest::AvatarRecord(), gametest::JeepRecord()});
        terminal = objects.Create("crate", 20);
        building = objects.Create("crate", 21);
        avatar = objects.Create("avatar", 22);
        backpack = objects.Create("crate", 23);
        player = std::make_unique<ClientGameObject>(avatar, nullptr);
        // The HUD takes the view through the unique_ptr, so screen is only a borrowed pointer. It
        // can be null when opening fails, which is why the first test asserts it and the
        // destructor checks it.
        screen = static_cast<TestTerminal*>(hud->OpenView(
            std::make_unique<TestTerminal>(terminal, AddPage("Terminal", UIRect(0, 0, 300, 200)))));
        // Another open view (an inventory window, here over a backpack of
        // its own, so that the player's notices reach only the terminal).
        inventory = static_cast<TestView*>(hud->OpenView(std::make_unique<TestView>(
            HUDView::kModeInventory, backpack, AddPage("InventoryView", UIRect(0, 0, 100, 100)))));
    }
    // The player member is destroyed before the base fixture that holds the HUD, so the screen has
    // to let go of its player pointer here, while both still exist.
    ~TerminalUITest() override {
        if (screen != nullptr) {
            screen->SetPlayerObject(nullptr);
        }
        hud->DetachPage();
    }
    void Shown() {
        screen->SetCarrierObject(building);
        screen->SetPlayerObject(player.get());
    }

    GameObject* terminal = nullptr;
    GameObject* building = nullptr;
    GameObject* avatar = nullptr;
    GameObject* backpack = nullptr;
    std::unique_ptr<ClientGameObject> player;
    TestTerminal* screen = nullptr;
    TestView* inventory = nullptr;
};

TEST_F(TerminalUITest, SettingTheSameCarrierOrPlayerTwiceSubscribesOnce) {
    ASSERT_NE(screen, nullptr);
    ASSERT_NE(inventory, nullptr);
    // Opening alone already subscribes to the terminal; the carrier and player subscriptions
    // arrive only with Shown().
    EXPECT_EQ(Subscriptions(*screen, terminal, TerminalUI::kCodeObjectAction), 1);
    Shown();
    Shown();
    // These codes are watched on the carrier and the next list on the player. 44 and 58 are in
    // both, so a count is taken per object and code.
    for (uint32_t code : {231u, 230u, 44u, 58u, 47u, 181u}) {
        EXPECT_EQ(Subscriptions(*screen, building, code), 1) << code;
    }
    for (uint32_t code : {44u, 58u, 55u}) {
        EXPECT_EQ(Subscriptions(*screen, avatar, code), 1) << code;
    }
    EXPECT_EQ(screen->GetCarrierObject(), building);
    EXPECT_EQ(screen->GetPlayerObject(), player.get());
    EXPECT_EQ(screen->GetTerminalClientObject(),
              static_cast<ClientGameObject*>(terminal->GetClientObject()));

    // Hidden: both go, with their subscriptions.
    screen->SetUserObject(nullptr);
    screen->SetTerminalObject(nullptr);
    // One code from each list is enough of a sample: 231 is watched only on the carrier and 55
    // only on the player.
    EXPECT_EQ(Subscriptions(*screen, building, 231), 0);
    EXPECT_EQ(Subscriptions(*screen, avatar, 55), 0);
}

// Each notice that ends the use of the terminal closes every open view, the
// inventory window included; other codes close nothing.
TEST_F(TerminalUITest, EndingNoticesCloseEveryObjectView) {
    const struct {
        const char* what;
        int subject;  // 0 terminal, 1 carrier, 2 player
        uint32_t code;
        bool closes;
    } cases[] = {
        {"carrier loses power", 1, 231, true},   {"carrier hacked", 1, 230, true},
        {"carrier changes empire", 1, 47, true}, {"carrier deploys", 1, 181, true},
        {"carrier destroyed", 1, 44, true},      {"player mounts", 2, 55, true},
        {"player destroyed", 2, 44, true},       {"terminal object action", 0, 63, true},
        {"terminal health", 0, 49, false},       {"carrier health", 1, 49, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Runs on every pass because a closing case leaves no view open; repeating it after a case
        // that closes nothing adds no second subscription.
        Shown();
        (void)hud->OpenObjectView(terminal, HUDView::kModeTerminal);
        (void)hud->OpenObjectView(backpack, HUDView::kModeInventory);
        // Without two open views to start from, a count of 0 after the notice would prove nothing.
        ASSERT_EQ(hud->GetOpenViewCount(), 2u);
        // The order must match the subject numbers in the table: "player mounts" has subject 2 and
        // so sends 55 to the avatar.
        GameObject* subjects[] = {terminal, building, avatar};
        Notify(subjects[c.subject], c.code);
        // The count must be 0 or 2, so closing just one of the two views fails in either kind of
        // case.
        EXPECT_EQ(hud->GetOpenViewCount(), c.closes ? 0u : 2u);
        EXPECT_EQ(inventory->IsWidgetVisible(), !c.closes);
    }
    // The terminal is unchanged by the player's mount.
    EXPECT_EQ(screen->GetTerminal(), terminal);
}

TEST_F(TerminalUITest, TheTerminalGoingAwayForgetsItAndClosesOnce) {
    Shown();
    Notify(terminal, HUDView::kCodeAboutToDelete);
    EXPECT_EQ(screen->GetTerminal(), nullptr);
    EXPECT_EQ(screen->GetObject(), nullptr);
    // Losing the terminal must close the screen exactly once, although the same notice also clears
    // its object and its subscription.
    EXPECT_EQ(screen->closes, 1);
    EXPECT_EQ(inventory->closes, 1);
    EXPECT_EQ(Subscriptions(*screen, terminal, TerminalUI::kCodeObjectAction), 0);
    // With the subscription gone, a code that normally closes the views no longer reaches the
    // screen, and the counter stays at 1.
    Notify(terminal, TerminalUI::kCodeObjectAction);
    EXPECT_EQ(screen->closes, 1);
}

TEST_F(TerminalUITest, ErrorTextsAreLookedUpOnceInTableOrder) {
    size_t count = 0;
    const TerminalErrorTexts::Entry* entries = TerminalErrorTexts::GetEntries(count);
    ASSERT_EQ(count, 47u);
    // A fresh local instance, so the first Load below really has texts to fill.
    TerminalErrorTexts texts;
    std::vector<std::string> asked;
    // Records each key in the order asked and returns a text built from it, so both the number and
    // the order of lookups can be compared with the table.
    const auto lookup = [&asked](const char* key) {
        asked.emplace_back(key);
        return std::u16string(u"text of ") +
               std::u16string(key, key + std::char_traits<char>::length(key));
    };
    EXPECT_TRUE(texts.Load(lookup));
    ASSERT_EQ(asked.size(), 47u);
    for (size_t i = 0; i < count; ++i) {
        EXPECT_EQ(asked[i], entries[i].key) << i;
    }
    // A second caller fills nothing.
    EXPECT_FALSE(texts.Load(lookup));
    // The count staying at 47 shows that the second Load did not call the lookup at all.
    EXPECT_EQ(asked.size(), 47u);
}

TEST_F(TerminalUITest, ErrorTextOfACodeComesFromTheStringTable) {
    std::u16string text = u"untouched";
    EXPECT_TRUE(GetTerminalErrorText(52, text));
    EXPECT_EQ(text, u"You need an award for that.");
    EXPECT_TRUE(GetTerminalErrorText(22, text));
    EXPECT_EQ(text, u"You must wait before taking another vehicle.");
    // 21 and 53 lie just outside the known codes 22 and 52, 43 is a gap between them, and -1
    // covers the negative side of the signed code.
    for (int32_t code : {0, 21, 43, 53, -1}) {
        // Set again on each pass, so that a write to the output by one code cannot affect the
        // check of the next.
        text = u"untouched";
        EXPECT_FALSE(GetTerminalErrorText(code, text)) << code;
        EXPECT_EQ(text, u"untouched") << code;
    }
}

}  // namespace
