// The server list inside the UI module over the sample content's page, fed
// by a login session logged in over loopback to the test peer.
#include "knclient/frontend/SelectServerUI.h"

#include <filesystem>
#include <string>
#include <vector>

#include "../session/SessionTestSupport.h"
#include "core/files/IniFile.h"
#include "knclient/frontend/support/FrontEndFixture.h"
#include "knclient/session/KorvaneComm.h"
#include "knclient/session/LoginComm.h"
#include "testpeer/TestPeer.h"
#include "ui/UIData.h"
#include "ui/UIDataSource.h"
#include "ui/UIManager.h"
#include "ui/UIMessage.h"
#include "ui/widgets/UIButton.h"
#include "ui/widgets/UIListbox.h"
#include "ui/widgets/UIText.h"

namespace selectservertest_detail {

using frontendtest::FrontEndFixture;

class SelectServerUITest : public FrontEndFixture {
protected:
    void SetUp() override {
        FrontEndFixture::SetUp();
        pageName = "selectserver";
        LoginComm::ResetFailedLoginCount();
        ASSERT_TRUE(peer.Start());
        // Each world of the table: up, full, locked, down.
        peer.script.worlds = {{"korvane-alpha", 1, 0, 0, 0, true},
                              {"korvane-beta", 5, 0, 0, 1, true},
                              {"korvane-gamma", 0, 0, 1, 2, true},
                              {"korvane-delta", 0, 0, 2, 0, true}};
        peer.script.connectToWorld = -1;
        const SessionReceivers receivers{.game = &game, .ui = &sessionUI};
        world.SetReceivers(receivers);
        ASSERT_TRUE(world.Initialize(false));
        session.SetReceivers(receivers);
        session.SetLoginServers({{"127.0.0.1", peer.GetLoginPort()}});
        services.loginSession = &session;
    }
    void TearDown() override {
        session.Shutdown();
        FrontEndFixture::TearDown();
    }
    // The module made, the layout file in the test's folder, the page shown.
    void Open() {
        Construct();
        ASSERT_TRUE(ui->SetLayoutConfiguration(content.Path(), "tester"));
        session.SetServerSelect(&Screen());
        ui->ShowPage("SelectServer");
        ASSERT_TRUE(Visible("SelectServer"));
    }
    // Logs in over loopback until the peer's world list is in the rows.
    void LogIn() {
        ASSERT_TRUE(session.Initialize());
        ASSERT_TRUE(session.Login("user", std::string("pw")));
        ASSERT_TRUE(PumpUntil([&] { return Source()->GetChildCount() == 4; }));
        Screen().TakeLoginSession(*ui->GetLogin());
    }
    SelectServerUI& Screen() { return *static_cast<SelectServerUI*>(ui->FindModule(pageName)); }
    template <class T>
    T* Widget(const std::string& path, int32_t type) {
        return static_cast<T*>(ui->FindUIObject("SelectServer." + path, type));
    }
    UIButton* Button(const std::string& path) { return Widget<UIButton>(path, UITypeId::Button); }
    UIButton* Next() { return Button("FrontendBasic.NextButton"); }
    UIListbox* List() { return Widget<UIListbox>("ServerListPage.ServerList", UITypeId::Listbox); }
    UIDataSource* Source() { return Screen().FindServerSource(); }
    std::string Property(int index, const char* name) {
        std::string value;
        UIData* row = Source()->GetChildByIndex(index);
        if (row != nullptr) {
            (void)row->GetPropertyNarrow(name, value);
        }
        return value;
    }
    // The rows' world names in the list's order.
    std::vector<std::string> Order() {
        std::vector<std::string> names;
        for (int32_t i = 0; i < Source()->GetChildCount(); ++i) {
            names.push_back(Property(i, "world_name"));
        }
        return names;
    }
    void Select(const std::string& world) {
        for (int32_t i = 0; i < Source()->GetChildCount(); ++i) {
            if (Property(i, "world_name") == world) {
                List()->SetSelectedItemIndex(i);
                return;
            }
        }
        FAIL() << "no row " << world;
    }
    bool PumpUntil(const std::function<bool()>& done) {
        return sessiontest::PumpUntil(
            [&] {
                clock.Advance(1);
                peer.Pump();
                session.Update();
                world.Update(clock.Now());
            },
            done);
    }
    std::string Layout(const char* key) {
        return IniFile(ui->GetLayoutPath()).ReadString("SelectServer", key, "(none)");
    }
    bool Asked(const std::string& what) const {
        return std::find(services.asked.begin(), services.asked.end(), what) !=
               services.asked.end();
    }

    sessiontest::ManualClock clock;
    sessiontest::RecordingGame game;
    sessiontest::RecordingUI sessionUI;
    testpeer::TestPeer peer;
    KorvaneComm world;
    LoginComm session{&world};
};

TEST_F(SelectServerUITest, NextIsEnabledByTheSelectedWorldsStatusAndTheAccount) {
    struct Case {
        const char* world;
        bool privileged;
        bool enabled;
    };
    const Case cases[] = {
        {"korvane-alpha", false, true},  {"korvane-beta", false, true},
        {"korvane-gamma", false, false}, {"korvane-delta", false, false},
        {"korvane-gamma", true, true},   {"korvane-delta", true, false},
    };
    Open();
    LogIn();
    EXPECT_EQ(Property(1, "status_num"), "0");
    EXPECT_EQ(Property(1, "status"), "Full");
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.world) + (c.privileged ? " privileged" : ""));
        Screen().SetPrivileged(c.privileged);
        Select(c.world);
        Screen().UpdateNextButton();
        EXPECT_EQ(Next()->IsEnabled(), c.enabled);
    }
    // A row without a status, and no selection, leave it disabled.
    Screen().SetPrivileged(false);
    Screen().AddServerRow({{"world_name", "bare"}, {"ID", "9"}});
    Select("bare");
    EXPECT_FALSE(Next()->IsEnabled());
    List()->SetSelectedItemIndex(-1);
    EXPECT_FALSE(Next()->IsEnabled());
}

TEST_F(SelectServerUITest, APrivilegedLoginMayEnterALockedWorld) {
    peer.script.privilegeLevel = LoginRespMessage::kGameMasterPrivilegeAbove + 1;
    Open();
    LogIn();
    EXPECT_TRUE(Screen().IsPrivileged());
    Select("korvane-gamma");
    EXPECT_TRUE(Next()->IsEnabled());
}

TEST_F(SelectServerUITest, NextRequestsTheWorldAndThePeerTransfersTheClient) {
    Open();
    LogIn();
    Select("korvane-beta");
    // A world that is down: the double-click does nothing.
    Select("korvane-delta");
    List()->SendCallback(UIWidget::kOnListboxDoubleClick, List(), nullptr);
    Select("korvane-beta");
    ASSERT_TRUE(Next()->IsEnabled());
    List()->SendCallback(UIWidget::kOnListboxDoubleClick, List(), nullptr);

    EXPECT_FALSE(Next()->IsEnabled());
    // Not yet the last server: the world has not taken the client.
    EXPECT_EQ(services.lastServer, "");
    std::string dialog;
    ASSERT_NE(ui->GetFrontmostDialog(&dialog, {}), nullptr);
    EXPECT_EQ(dialog, "ConnectingToWorldServer");
    ASSERT_TRUE(PumpUntil([&] { return peer.GetWorldRequests().size() == 1; }));
    EXPECT_EQ(peer.GetTransferRequests(), std::vector<std::string>{"korvane-beta"});
    EXPECT_EQ(peer.GetWorldRequests()[0].worldName, "korvane-beta");
    EXPECT_EQ(services.lastServer, "");
    // The world's character list (as its session hands it on): the world
    // took the client, and is the last server now.
    ui->OnCharacterListEntry(0, 0, 0, 0);
    EXPECT_EQ(services.lastServer, "korvane-beta");
}

TEST_F(SelectServerUITest, TheRequestCutsTheNameAndNeedsASession) {
    Open();
    const std::string longName(40, 'w');
    EXPECT_FALSE(Screen().RequestWorldByName(longName));
    EXPECT_EQ(ui->GetFrontmostDialog(nullptr, {}), nullptr);
    LogIn();
    ASSERT_TRUE(Screen().RequestWorldByName(longName));
    ASSERT_TRUE(PumpUntil([&] { return !peer.GetTransferRequests().empty(); }));
    EXPECT_EQ(peer.GetTransferRequests()[0], std::string(32, 'w'));
    // The peer knows no such world: the session reports the refusal, and
    // the refused world is no last server.
    ASSERT_TRUE(
        PumpUntil([&] { return game.Has("transfer failed @TransferToWorldFailed_Offline"); }));
    EXPECT_EQ(services.lastServer, "");
}

TEST_F(SelectServerUITest, HeadingsSortTheListAndRewriteTheLayoutFile) {
    Open();
    LogIn();
    // No layout file: by the world's number, ascending, as integers.
    EXPECT_FALSE(std::filesystem::exists(ui->GetLayoutPath()));
    EXPECT_EQ(Source()->GetSortProperty(), "num");
    EXPECT_EQ(Source()->GetSortOrder(), UIDataSource::kSortAscending);
    EXPECT_EQ(Source()->GetSortKind(), UIDataSource::kSortInteger);
    EXPECT_EQ(Order(), (std::vector<std::string>{"korvane-alpha", "korvane-beta", "korvane-gamma",
                                                 "korvane-delta"}));
    // Pings by world index: 120, 8, 1500 (as integers, not text), none for
    // an index without a row.
    Screen().SetWorldPing(0, 120);
    Screen().SetWorldPing(1, 8);
    Screen().SetWorldPing(2, 1500);
    Screen().SetWorldPing(3, 60);
    Screen().SetWorldPing(17, 1);
    EXPECT_EQ(Property(0, "ping"), "120");

    struct Click {
        const char* heading;
        const char* column;
        int32_t order;
        int32_t kind;
        std::vector<std::string> order_;
    };
    const Click clicks[] = {
        {"ServerPingHeading",
         "ping",
         1,
         1,
         {"korvane-beta", "korvane-delta", "korvane-alpha", "korvane-gamma"}},
        {"ServerPingHeading",
         "ping",
         2,
         1,
         {"korvane-gamma", "korvane-alpha", "korvane-delta", "korvane-beta"}},
        {"ServerPingHeading",
         "ping",
         1,
         1,
         {"korvane-beta", "korvane-delta", "korvane-alpha", "korvane-gamma"}},
        {"ServerNameHeading", "serverName", 1, 0, {}},
    };
    for (const Click& click : clicks) {
        SCOPED_TRACE(click.heading);
        Button(std::string("ServerListPage.") + click.heading)->Press();
        EXPECT_EQ(Source()->GetSortProperty(), click.column);
        EXPECT_EQ(Source()->GetSortOrder(), click.order);
        if (!click.order_.empty()) {
            EXPECT_EQ(Order(), click.order_);
        }
        EXPECT_EQ(Layout("sortcolumn"), click.column);
        EXPECT_EQ(Layout("sortorder"), std::to_string(click.order));
        EXPECT_EQ(Layout("sorttype"), std::to_string(click.kind));
    }
    // The next attach reads them back.
    Button("ServerListPage.ServerNeedHeading")->Press();
    Screen().DetachPage();
    Source()->SetSortKey(UIDataSource::kSortAscending, UIDataSource::kSortText, "type");
    Screen().AttachPage(Page("SelectServer"));
    EXPECT_EQ(Screen().GetSortColumn(), "need");
    EXPECT_EQ(Source()->GetSortProperty(), "need");
    EXPECT_EQ(Source()->GetSortKind(), UIDataSource::kSortInteger);
}

TEST_F(SelectServerUITest, ADamagedLayoutFileFallsBackToItsDefaults) {
    Open();
    const IniFile file(ui->GetLayoutPath());
    ASSERT_TRUE(file.WriteString("SelectServer", "sortcolumn", "ping"));
    ASSERT_TRUE(file.WriteString("SelectServer", "sortorder", "7"));
    ASSERT_TRUE(file.WriteString("SelectServer", "sorttype", "-3"));
    Screen().LoadSortSettings();
    EXPECT_EQ(Screen().GetSortColumn(), "ping");
    EXPECT_EQ(Screen().GetSortOrder(), UIDataSource::kSortAscending);
    EXPECT_EQ(Screen().GetSortKind(), UIDataSource::kSortInteger);
}

TEST_F(SelectServerUITest, TheLastWorldPlayedIsSelectedOnlyWhenNothingIs) {
    services.lastServer = "korvane-gamma";
    Open();
    LogIn();
    ASSERT_NE(List()->GetSelectedItem(), nullptr);
    EXPECT_EQ(Screen().GetSelectedServerName(), "Korvane Gamma");
    // The list arriving again keeps the player's own choice.
    Select("korvane-alpha");
    ASSERT_TRUE(Source()->GetChildByIndex(0)->SetProperty("stale", u"1"));
    peer.SendWorldList();
    ASSERT_TRUE(PumpUntil([&] { return Property(0, "stale").empty(); }));
    EXPECT_EQ(Screen().GetSelectedServerName(), "Korvane Alpha");
}

TEST_F(SelectServerUITest, PingsGoOutEveryFiveSecondsWhileThePageShows) {
    Open();
    LogIn();
    Frame();
    const int before = peer.GetPingsAnswered();
    now += 5001;
    Screen().Update(now);
    ASSERT_TRUE(PumpUntil([&] { return peer.GetPingsAnswered() >= before + 4; }));
    // The answers reach the rows by world index.
    ASSERT_TRUE(PumpUntil([&] { return Property(3, "ping") != "?"; }));
    // Hidden, it sends none.
    const int answered = peer.GetPingsAnswered();
    Page("SelectServer")->SetVisible(false);
    now += 6000;
    Screen().Update(now);
    for (int i = 0; i < 50; ++i) {
        peer.Pump();
    }
    EXPECT_EQ(peer.GetPingsAnswered(), answered);
}

TEST_F(SelectServerUITest, TheBannerEntersAgainFromTheRightPastItsText) {
    services.bannerSpeed = 100.0f;
    Open();
    auto* banner = Widget<UIText>("ScrollingTextPage.Text", UITypeId::Text);
    ASSERT_NE(banner, nullptr);
    banner->SetText(u"News");
    // The text's laid-out width (0 without a font in the test's canvases).
    const int32_t textWidth = banner->GetTextExtent().x;
    const int32_t width = banner->GetWidth();
    ASSERT_LT(textWidth + 10, width);
    // 100 pixels a second: up to the end of the text it scrolls on.
    Screen().Update(1000);
    Screen().Update(1000 + static_cast<uint32_t>(textWidth) * 10);
    EXPECT_FLOAT_EQ(Screen().GetBannerPosition(), static_cast<float>(textWidth));
    EXPECT_EQ(banner->GetScrollLocation().x, textWidth);
    // Past it, the text enters again from the right.
    uint32_t now = 1100 + static_cast<uint32_t>(textWidth) * 10;
    Screen().Update(now);
    EXPECT_FLOAT_EQ(Screen().GetBannerPosition(), -static_cast<float>(width));
    EXPECT_EQ(banner->GetScrollLocation().x, -width);
    now += static_cast<uint32_t>(width - 1) * 10;
    Screen().Update(now);
    EXPECT_NEAR(Screen().GetBannerPosition(), -1.0f, 0.01f);
    EXPECT_EQ(banner->GetScrollLocation().x, -1);
}

TEST_F(SelectServerUITest, TheFrontEndButtonsOpenTheirPagesAndWindows) {
    Open();
    Button("FrontendBasic.CreditsButton")->Press();
    EXPECT_TRUE(Visible("Credits"));
    ui->ShowPage("SelectServer");
    Button("ScrollingTextPage.NewsButton")->Press();
    EXPECT_TRUE(Visible("News"));
    ui->ShowPage("SelectServer");
    Button("FrontendBasic.HelpButton")->Press();
    Button("FrontendBasic.OptionsButton")->Press();
    EXPECT_TRUE(Asked("help FrontendServer"));
    EXPECT_TRUE(Logged("options open 6 front end"));
    // The news archive opens and closes.
    auto* archive = Widget<UIPage>("ArchivePage", UITypeId::Page);
    EXPECT_FALSE(archive->IsVisible());
    Button("NewsPage.NewsArchive")->Press();
    EXPECT_TRUE(archive->IsVisible());
    Button("ArchivePage.NewsArchive")->Press();
    EXPECT_FALSE(archive->IsVisible());
}

// The running program hands the screen to the session before the page was
// ever shown, and the worlds arrive while the login page still shows: the
// list bound when the page shows must hold them.
TEST_F(SelectServerUITest, WorldsThatArriveBeforeThePageShowsAreInItsList) {
    Construct();
    ASSERT_TRUE(ui->SetLayoutConfiguration(content.Path(), "tester"));
    session.SetServerSelect(&Screen());
    ASSERT_TRUE(session.Initialize());
    ASSERT_TRUE(session.Login("user", std::string("pw")));
    ASSERT_TRUE(PumpUntil([&] { return Source() != nullptr && Source()->GetChildCount() == 4; }));
    ui->ShowPage("SelectServer");
    ASSERT_TRUE(Visible("SelectServer"));
    ASSERT_NE(List(), nullptr);
    EXPECT_EQ(List()->GetDataSource(), Source());
    EXPECT_EQ(Order(), (std::vector<std::string>{"korvane-alpha", "korvane-beta", "korvane-gamma",
                                                 "korvane-delta"}));
}

}  // namespace selectservertest_detail

namespace selectservertest_detail {

// A person clicks the first row on the page as the program lays it out: the
// press and release go through the UI manager from the root page down.
TEST_F(SelectServerUITest, AClickOnARowSelectsItsWorldAndEnablesNext) {
    Open();
    LogIn();
    UIManager* manager = UIManager::GetInstance();
    ASSERT_EQ(List()->GetSelectedItemIndex(), -1);
    const UIPoint row = List()->GetWorldLocation();
    const UIPoint at(row.x + 110, row.y + 12);
    (void)manager->ProcessEvent(UIMessage::Make(UIMessage::MouseMove, at));
    (void)manager->ProcessEvent(UIMessage::Make(UIMessage::LeftButtonDown, at));
    (void)manager->ProcessEvent(UIMessage::Make(UIMessage::LeftButtonUp, at));
    EXPECT_EQ(List()->GetSelectedItemIndex(), 0);
    EXPECT_TRUE(Next()->IsEnabled());
}

}  // namespace selectservertest_detail
