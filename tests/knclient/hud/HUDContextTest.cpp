#include <string>

#include <gtest/gtest.h>

#include "core/text/WideFormat.h"
#include "knclient/hud/HUD.h"
#include "knclient/hud/support/HUDTestKit.h"
#include "knclient/ui/support/ClientContextFixture.h"

namespace hudtest {
namespace {

// The HUD and what it makes read the context it was made with: the same
// key in the shared table and in the context's own gives the context's text.
TEST(HUDContextTest, ChatLinesTakeTheirTextsFromTheHudsContext) {
    ClientContextParts parts;
    parts.AddStrings("@ContextGreeting=own %s\n");
    AddStrings("@ContextGreeting=shared %s\n");
    HUD hud(parts.context);
    EXPECT_EQ(&hud.Context().strings, &parts.strings);
    EXPECT_EQ(&hud.Context().clock, &parts.clock);
    RecordingChatManager chat;
    hud.SetChatManager(&chat);
    const WideArg argument(u"soldier");
    hud.PrintChatFormatArgs(64, "@ContextGreeting", {&argument, 1});
    ASSERT_EQ(chat.systemLines.size(), 1u);
    EXPECT_EQ(chat.systemLines[0], u"own soldier");
    StringTable::DestroyInstance();
}

// A HUD made alone takes the services in the hub.
TEST(HUDContextTest, HudMadeAloneTakesTheSharedServices) {
    HUD hud;
    EXPECT_EQ(&hud.Context().strings, &StringTable::GetInstance());
    EXPECT_EQ(&hud.Context().clock, GameClock::Get());
    EXPECT_EQ(hud.Context().ui, KorvaneUI::GetInstance());
    StringTable::DestroyInstance();
}

}  // namespace
}  // namespace hudtest
