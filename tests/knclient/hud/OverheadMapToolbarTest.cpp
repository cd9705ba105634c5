/*
 * Attaches overhead map toolbars to hand-built pages and checks which level page is visible as the
 * view level changes. The fixture builds a page with named level pages, and a test subclass counts
 * refreshes, so a call that changes no visible page can still be seen to refresh. The last test
 * turns to the input method page, which it resizes, detaches and attaches again. The steps within
 * a test build on one another, so the expected counts and sizes hold only in the order written.
 */
#include "knclient/hud/mappanes/OverheadMapToolbar.h"

#include <gtest/gtest.h>

#include "knclient/hud/support/HUDTestKit.h"
#include "knclient/hud/windows/IMEPage.h"

namespace {

class TestToolbar : public OverheadMapToolbar {
public:
    void Refresh() override { ++refreshes; }
    int refreshes = 0;
};

class OverheadMapToolbarTest : public hudtest::HUDFixture {
protected:
    // A toolbar page with the level pages named, each shown in the markup.
    UIPage* Toolbar(std::initializer_list<const char*> levels) {
        UIPage* page = AddPage("Toolbar", UIRect(800, 0, 1000, 40));
        // The toolbar page and its level pages start visible, so a page found hidden after
        // attaching was hidden by AttachWidget and not by its starting state.
        page->SetVisible(true);
        for (const char* name : levels) {
            UIRef<UIPage> level = MakeUIRef<UIPage>();
            level->SetName(name);
            level->SetVisible(true);
            EXPECT_TRUE(page->AddChild(level.Get()));
        }
        return page;
    }
};

TEST_F(OverheadMapToolbarTest, AttachHidesEveryLevelPageAndPinsTheWindow) {
    UIPage* page = Toolbar({"Interstellar", "Cluster", "Continent", "Cavern"});
    TestToolbar toolbar;
    EXPECT_TRUE(toolbar.AttachWidget(page));
    EXPECT_FALSE(page->IsVisible());
    for (int32_t level = 0; level < 4; ++level) {
        UIPage* view = toolbar.GetViewPage(level);
        ASSERT_NE(view, nullptr) << level;
        EXPECT_EQ(view->GetName(), OverheadMapToolbar::kLevelPages[level]);
        EXPECT_FALSE(view->IsVisible()) << level;
    }
    EXPECT_EQ(toolbar.GetAlignment(), HUDWindow::kTopRight);
    for (uint32_t flag :
         {HUDWindow::kAlignmentFixed, HUDWindow::kFixedPlacement, HUDWindow::kWholeRootBounds}) {
        EXPECT_TRUE(toolbar.HasFlag(flag)) << flag;
    }
    EXPECT_EQ(toolbar.GetViewPage(4), nullptr);
    EXPECT_EQ(toolbar.GetViewPage(-1), nullptr);

    // A level is chosen before detaching to show what survives: the four page pointers are
    // cleared, while the level number 2 stays.
    toolbar.SetViewLevel(2);
    toolbar.DetachWidget();
    for (int32_t level = 0; level < 4; ++level) {
        EXPECT_EQ(toolbar.GetViewPage(level), nullptr) << level;
    }
    EXPECT_EQ(toolbar.GetViewLevel(), 2);
}

TEST_F(OverheadMapToolbarTest, AMissingLevelPageShowsNothingAndStillRefreshes) {
    UIPage* page = Toolbar({"Interstellar", "Cluster", "Continent"});
    TestToolbar toolbar;
    (void)toolbar.AttachWidget(page);
    EXPECT_EQ(toolbar.GetViewPage(3), nullptr);
    toolbar.SetViewLevel(0);
    EXPECT_TRUE(toolbar.GetViewPage(0)->IsVisible());
    EXPECT_EQ(toolbar.refreshes, 1);

    // Level 3 has no page here but is still accepted: page 0 is hidden, the level is stored and
    // the second refresh is counted.
    toolbar.SetViewLevel(3);
    EXPECT_FALSE(toolbar.GetViewPage(0)->IsVisible());
    for (int32_t level = 0; level < 3; ++level) {
        EXPECT_FALSE(toolbar.GetViewPage(level)->IsVisible()) << level;
    }
    EXPECT_EQ(toolbar.GetViewLevel(), 3);
    EXPECT_EQ(toolbar.refreshes, 2);

    toolbar.SetViewLevel(0);
    EXPECT_TRUE(toolbar.GetViewPage(0)->IsVisible());
    // The same level again shows it again and refreshes.
    toolbar.GetViewPage(0)->SetVisible(false);
    toolbar.SetViewLevel(0);
    EXPECT_TRUE(toolbar.GetViewPage(0)->IsVisible());
    // Levels 0, 3, 0 and 0 again make four refreshes, so the missing page and the repeated level
    // both count.
    EXPECT_EQ(toolbar.refreshes, 4);
}

TEST_F(OverheadMapToolbarTest, TheInputMethodPageCoversTheScreenAfterAResolutionChange) {
    IMEPage* ime = hud->GetIMEPage();
    ASSERT_NE(ime, nullptr);
    UIWidget* page = ime->GetPage();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->GetName(), "IME");
    EXPECT_EQ(page->GetSize(), UIPoint(1024, 768));
    // Not bound as a window: no callback on its page.
    EXPECT_FALSE(page->HasCallback(ime));

    root->SetSize(UIPoint(1280, 1024));
    hud->Refresh(1280, 1024);
    EXPECT_EQ(page->GetSize(), UIPoint(1280, 1024));

    // Detached and attached again it is sized again; a null page is ignored.
    ime->DetachWidget();
    EXPECT_EQ(ime->GetPage(), nullptr);
    // The page is shrunk while detached, so the 1280 by 1024 found below must come from
    // AttachWidget.
    page->SetSize(UIPoint(10, 10));
    EXPECT_TRUE(ime->AttachWidget(nullptr));
    EXPECT_EQ(ime->GetPage(), nullptr);
    EXPECT_TRUE(ime->AttachWidget(page));
    EXPECT_EQ(page->GetSize(), UIPoint(1280, 1024));
    ime->Hide();
    EXPECT_FALSE(page->IsVisible());
    EXPECT_TRUE(ime->ShowPage());
    EXPECT_TRUE(page->IsVisible());
}

}  // namespace
