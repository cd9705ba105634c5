/*
 * Drives the bar that holds minimized windows through a real HUD on a small page tree. The fixture
 * builds the pages and buttons first and attaches the HUD last; each test then makes windows under
 * the HUD page and minimizes, restores or shows them. Minimizing a window goes from the window to
 * the overlay, which places the button of the same name and resizes the bar, and a button press
 * goes the other way. The HUD page's input properties and the layout file are checked on the same
 * tree.
 */
#include "knclient/hud/windows/HUDMinimizeOverlay.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>

#include "core/Services.h"
#include "knclient/hud/HUD.h"
#include "knclient/ui/KorvaneUI.h"
#include "support/TempFolder.h"
#include "ui/UIManager.h"
#include "ui/UIPage.h"
#include "ui/widgets/UIButton.h"

namespace {

// The UI module with a root page of 1024 x 768, a "hud" page holding the
// bar's "Minimize" page with its three buttons, and the HUD attached.
class HUDMinimizeOverlayTest : public ::testing::Test {
protected:
    void SetUp() override {
        ui = std::make_unique<KorvaneUI>(1, nullptr);
        ASSERT_TRUE(ui->SetLayoutConfiguration(folder.Path(), "user"));
        root->SetName("Root");
        root->SetSize(UIPoint(1024, 768));
        hudPage = AddPage(root.Get(), "hud", UIRect(0, 0, 1024, 768));
        bar = AddPage(hudPage, "Minimize", UIRect(400, 0, 500, 30));
        const struct {
            const char* name;
            UIPoint size;
        } buttons[] = {{"Help", {60, 20}}, {"Inventory", {80, 24}}, {"Trade", {70, 22}}};
        // The three sizes differ, so an expected position or bar size tells which button it was
        // computed from.
        for (const auto& b : buttons) {
            UIRef<UIButton> button = MakeUIRef<UIButton>();
            button->SetName(b.name);
            button->SetSize(b.size);
            ASSERT_TRUE(bar->AddChild(button.Get()));
        }
        ui->AttachPage(root.Get());
        auto made = std::make_unique<HUD>();
        // The raw pointer is taken before the move: the UI module owns the HUD from SetHUD on, and
        // the pointer dies with ui.reset().
        hud = made.get();
        ui->SetHUD(std::move(made));
        hud->AttachPage(hudPage);
        // The HUD hides its page while it binds; the page flow shows it.
        hudPage->SetVisible(true);
        ASSERT_NE(hud->GetMinimizeOverlay(), nullptr);
    }
    // The windows sit on pages under the HUD, so they go before the module that owns the HUD, and
    // the UIManager singleton goes last. Windows held in a test's locals are already gone by then.
    void TearDown() override {
        help.reset();
        inventory.reset();
        ui.reset();
        UIManager::DestroyInstance();
    }

    // Turns edges into a location and a size: (400, 0, 500, 30) becomes a page at (400, 0) of 100
    // x 30. The parent's reference keeps the page alive once the local one ends, so the returned
    // pointer lasts as long as the parent keeps the child.
    static UIPage* AddPage(UIPage* parent, const char* name, UIRect rect) {
        UIRef<UIPage> page = MakeUIRef<UIPage>();
        page->SetName(name);
        page->SetLocation(UIPoint(rect.left, rect.top));
        page->SetSize(UIPoint(rect.right - rect.left, rect.bottom - rect.top));
        EXPECT_TRUE(parent->AddChild(page.Get()));
        return page.Get();
    }
    std::unique_ptr<HUDWindow> MakeWindow(const char* name, UIRect rect) {
        auto window = std::make_unique<HUDWindow>();
        EXPECT_TRUE(window->AttachWidget(AddPage(hudPage, name, rect)));
        return window;
    }
    UIWidget* Button(const char* name) const { return static_cast<UIWidget*>(bar->GetChild(name)); }
    // The result of the read is dropped, so a property that can't be read is noticed only through
    // the text a test compares.
    std::u16string HudProperty(const char* name) const {
        std::u16string value;
        (void)hudPage->GetProperty(name, value);
        return value;
    }

    TempFolder folder;
    std::unique_ptr<KorvaneUI> ui;
    UIRef<UIPage> root = MakeUIRef<UIPage>();
    UIPage* hudPage = nullptr;
    UIPage* bar = nullptr;
    HUD* hud = nullptr;
    std::unique_ptr<HUDWindow> help;
    std::unique_ptr<HUDWindow> inventory;
};

// Buttons follow the order of minimizing, not that of the markup: Help is the bar's first child,
// yet lands after Inventory because its window was minimized second.
TEST_F(HUDMinimizeOverlayTest, ARowAtTheTopStacksTheButtonsInMinimizingOrder) {
    HUDMinimizeOverlay& overlay = *hud->GetMinimizeOverlay();
    EXPECT_EQ(overlay.GetSide(), HUDWindow::kTop);
    EXPECT_FALSE(bar->IsVisible());
    inventory = MakeWindow("Inventory", UIRect(100, 100, 300, 300));
    help = MakeWindow("Help", UIRect(400, 400, 500, 500));
    (void)inventory->SetVisible(true);
    EXPECT_TRUE(inventory->SetMinimized(true, false));
    EXPECT_TRUE(help->SetMinimized(true, false));
    EXPECT_TRUE(inventory->IsMinimized());
    EXPECT_FALSE(inventory->IsWidgetVisible());
    EXPECT_TRUE(bar->IsVisible());
    EXPECT_EQ(Button("Inventory")->GetLocation(), UIPoint(19, 12));
    EXPECT_EQ(Button("Help")->GetLocation(), UIPoint(19 + 80 + 4, 12));
    // The width is 19 + (80 + 4) + (60 + 4) + 19 = 186. The height builds on 20, the height of
    // Help as the last button in the row, not on Inventory's 24.
    EXPECT_EQ(bar->GetSize(), UIPoint(80 + 60 + 46, 20 + 30));
    EXPECT_FALSE(Button("Trade")->IsVisible());

    // Pressing Help restores it; with no button left the bar hides.
    overlay.OnButtonPressed(Button("Help"));
    EXPECT_FALSE(help->IsMinimized());
    EXPECT_TRUE(help->IsWidgetVisible());
    EXPECT_FALSE(Button("Help")->IsVisible());
    // With Inventory alone the bar shrinks to 19 + 80 + 4 + 19 = 122 wide, and the height now
    // follows its 24.
    EXPECT_EQ(bar->GetSize(), UIPoint(19 + 80 + 4 + 19, 24 + 30));
    // The restore was remembered in the layout file.
    EXPECT_FALSE(help->IsPersistent());
    overlay.OnButtonPressed(Button("Inventory"));
    EXPECT_FALSE(bar->IsVisible());
    EXPECT_TRUE(overlay.GetMinimizedWindows().empty());
}

TEST_F(HUDMinimizeOverlayTest, AtTheLeftEdgeTheButtonsFormAColumn) {
    HUDMinimizeOverlay& overlay = *hud->GetMinimizeOverlay();
    bar->SetLocation(UIPoint(0, 300));
    bar->SetSize(UIPoint(30, 100));
    UIRect rect;
    // The rect is handed over as constructed here and in the Escape test, yet the sides differ, so
    // the side comes from where the bar itself was put just before the call.
    overlay.OnUserMoveResize(bar, rect);
    EXPECT_EQ(overlay.GetSide(), HUDWindow::kLeft);
    inventory = MakeWindow("Inventory", UIRect(100, 100, 300, 300));
    help = MakeWindow("Help", UIRect(400, 400, 500, 500));
    (void)inventory->SetMinimized(true, false);
    (void)help->SetMinimized(true, false);
    EXPECT_EQ(Button("Inventory")->GetLocation(), UIPoint(19, 12));
    EXPECT_EQ(Button("Help")->GetLocation(), UIPoint(19, 12 + 24 + 4));
    // The column swaps the roles of the axes: the width is the last button's 60 plus 19 on either
    // side, 98, and the heights add up with a gap of 4 after each button, to 82.
    EXPECT_EQ(bar->GetSize(), UIPoint(60 + 38, 12 + 24 + 4 + 20 + 4 + 18));

    // A window without a button is not taken; the base still hides it.
    std::unique_ptr<HUDWindow> chat = MakeWindow("Chat", UIRect(0, 0, 10, 10));
    (void)chat->SetVisible(true);
    (void)chat->SetMinimized(true, false);
    EXPECT_EQ(overlay.GetMinimizedWindows().size(), 2u);
    EXPECT_FALSE(chat->IsWidgetVisible());
}

// Escape counts as handled, since OnMessage returns true, but the bar stays because the overlay
// lacks the hide-on-escape flag.
TEST_F(HUDMinimizeOverlayTest, EscapeNeverHidesTheBarAndTheSideTestsAreStrict) {
    HUDMinimizeOverlay& overlay = *hud->GetMinimizeOverlay();
    EXPECT_FALSE(overlay.HasFlag(HUDWindow::kHideOnEscape));
    overlay.SetKeyboardMode(HUDWindow::kKeyboardWhileVisible);
    bar->SetVisible(true);
    UIMessage escape = UIMessage::Make(UIMessage::KeyDown, UIPoint());
    escape.key = UIKey::Escape;
    EXPECT_TRUE(overlay.OnMessage(bar, escape));
    EXPECT_TRUE(bar->IsVisible());
    // Centred at (512, 450) of 1024 x 768: the bottom test holds.
    bar->SetLocation(UIPoint(462, 435));
    // The centre's x of 462 + 50 = 512 is exactly half the screen, a tie for a strict test, while
    // its y of 435 + 15 = 450 is past the middle, 384.
    bar->SetSize(UIPoint(100, 30));
    UIRect rect;
    overlay.OnUserMoveResize(bar, rect);
    EXPECT_EQ(overlay.GetSide(), HUDWindow::kBottom);
}

// WantsInput sums up what the shown windows need: "False" for none, "Mouse" or "Keyboard" for one
// kind, "True" for both. ShowCursor follows the mouse part alone.
TEST_F(HUDMinimizeOverlayTest, AVisibleWindowThatNeedsTheMouseFreesTheHudCursor) {
    std::unique_ptr<HUDWindow> menu = MakeWindow("Menu", UIRect(100, 100, 200, 200));
    menu->SetFlag(HUDWindow::kNeedsMouse, true);
    (void)menu->SetVisible(true);
    EXPECT_EQ(HudProperty("WantsInput"), u"Mouse");
    EXPECT_EQ(HudProperty("ShowCursor"), u"True");
    EXPECT_FALSE(ui->IsKeyboardCaptureRequested());
    menu->Hide();
    EXPECT_EQ(HudProperty("WantsInput"), u"False");
    EXPECT_EQ(HudProperty("ShowCursor"), u"False");

    // A keyboard window takes the keyboard while shown; another window
    // shown beside it then frees the mouse too.
    std::unique_ptr<HUDWindow> chat = MakeWindow("Chat", UIRect(300, 300, 400, 400));
    chat->SetKeyboardMode(HUDWindow::kKeyboardWhileVisible);
    (void)chat->SetVisible(true);
    EXPECT_EQ(HudProperty("WantsInput"), u"Keyboard");
    EXPECT_EQ(HudProperty("ShowCursor"), u"False");
    (void)menu->SetVisible(true);
    EXPECT_EQ(HudProperty("WantsInput"), u"True");
    EXPECT_TRUE(ui->IsKeyboardCaptureRequested());
    // Attached under the HUD, a window starts active and heads the list.
    EXPECT_TRUE(chat->IsActive());
    // The menu was shown after the chat window, yet the chat window, attached later, still leads:
    // showing a window doesn't move it to the front.
    EXPECT_EQ(HUDWindow::GetWindows().front(), chat.get());
}

TEST_F(HUDMinimizeOverlayTest, ALoadedMinimizedStateIsTakenAndWrittenBack) {
    const std::string path = ui->GetLayoutPath();
    // The temporary stream closes at the end of the statement, so the text is on disk before
    // LoadLayout reads it. The second write below truncates the file and leaves the Help section
    // alone in it.
    std::ofstream(path) << "[Inventory]\nminimized=YES\n";
    inventory = MakeWindow("Inventory", UIRect(100, 100, 300, 300));
    EXPECT_TRUE(inventory->LoadLayout());
    EXPECT_TRUE(inventory->IsMinimized());
    EXPECT_TRUE(Button("Inventory")->IsVisible());
    std::ofstream(path) << "[Help]\nminimized=maybe\n";
    help = MakeWindow("Help", UIRect(100, 100, 300, 300));
    EXPECT_TRUE(help->LoadLayout());
    // A value that is no yes or no still loads, but leaves the window unminimized.
    EXPECT_FALSE(help->IsMinimized());
}

}  // namespace
