#include <gtest/gtest.h>

#include "core/GameClock.h"
#include "knclient/engine/ClientSettings.h"
#include "knclient/input/KeyMapManager.h"
#include "knclient/ui/ClientContext.h"
#include "knclient/ui/ColorManager.h"
#include "knclient/ui/KorvaneUI.h"
#include "knclient/ui/StringTable.h"
#include "ui/UIManager.h"

namespace {

// The UI module builds the context its screens and HUD are made with: the
// services the start-up installed, the module itself and (headless) no
// engine.
TEST(ClientContextTest, TheUiModulesContextHoldsTheModuleAndTheInstalledServices) {
    {
        KorvaneUI ui(1, nullptr);
        const ClientContext& context = ui.Context();
        EXPECT_EQ(context.ui, &ui);
        EXPECT_EQ(&context.UI(), &ui);
        EXPECT_EQ(context.engine, nullptr);
        EXPECT_EQ(&context.strings, &StringTable::GetInstance());
        EXPECT_EQ(&context.colours, &ColorManager::Instance());
        EXPECT_EQ(&context.keyMaps, &KeyMapManager::GetInstance());
        EXPECT_EQ(&context.uiManager, UIManager::GetInstance());
        EXPECT_EQ(&context.clock, GameClock::Get());
        EXPECT_EQ(&context.settings, &ClientSettings::Get());
    }
    UIManager::DestroyInstance();
}

}  // namespace
