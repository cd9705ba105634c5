// What the sessions and the game session ask of the UI reaches the module's
// page flow through its host.
#include <gtest/gtest.h>

#include "knclient/session/SessionReceivers.h"
#include "knclient/shell/KorvaneUIHost.h"
#include "knclient/ui/support/UIModuleFixture.h"

namespace hostflow_detail {

class KorvaneUIHostFlowTest : public uimodule::UIModuleFixture {
protected:
    void SetUp() override {
        UIModuleFixture::SetUp();
        host = std::make_unique<KorvaneUIHost>(std::move(ui));
    }
    void TearDown() override {
        host.reset();
        UIModuleFixture::TearDown();
    }
    KorvaneUI& Module() { return host->GetUI(); }

    std::unique_ptr<KorvaneUIHost> host;
};

TEST_F(KorvaneUIHostFlowTest, TheSessionsRoadReachesTheFlow) {
    KorvaneUIInterface& sessions = *host;
    sessions.ShowLoginMessage("@loginconnectionfailed");
    EXPECT_TRUE(Logged("login error @loginconnectionfailed"));
    sessions.OnCharacterNoRecord();
    EXPECT_NE(Module().FindUIObject("SelectEmpire", UITypeId::Page), nullptr);
    sessions.ShowMessageDialog("@WorldConnectionLost", "quit");
    UIBaseObject* ok = Module().FindUIObject("Dialogs.FrontendOKDialog.OK", UITypeId::Button);
    ASSERT_NE(ok, nullptr);
    std::u16string script;
    ASSERT_TRUE(ok->GetProperty("OnPress", script));
    EXPECT_EQ(script, u"quit");
}

TEST_F(KorvaneUIHostFlowTest, TheGameSessionsRoadReachesTheFlow) {
    host->ShowLoadingScreen(true);
    EXPECT_TRUE(Logged("loading prepare"));
    Module().QueueHudText("@KeymapModified");
    host->ShowLoadingScreen(false);
    EXPECT_TRUE(Logged("loading finish"));
    EXPECT_TRUE(Logged("hud chat @KeymapModified"));
    host->ShowLinkLost("@WorldConnectionLost");
    EXPECT_TRUE(Logged("hud close all"));
}

}  // namespace hostflow_detail
