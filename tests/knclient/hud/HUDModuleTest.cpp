/*
 * Exercises the HUD as a whole, from the static tables that list its windows to the cursor,
 * crosshairs and frame steps that run on top of them. Tests on the detached fixture call
 * AttachPage themselves, with a full page, a bare one or none, while the others start with a HUD
 * already bound to its page. Calls go in through the HUD or through the interfaces it hands to the
 * game and the frame drawer, and results are read back from the widgets. Settings, the chat
 * manager and some window switches are shared by the whole process, so tests that change such a
 * setting or switch put it back.
 */
#include <set>

#include "knclient/hud/HUDCrosshairLink.h"
#include "knclient/hud/HUDGameHudHost.h"
#include "knclient/hud/HUDWindowTable.h"
#include "knclient/hud/chat/ClientChatManager.h"
#include "knclient/hud/squads/SquadList.h"
#include "knclient/hud/status/HUDCrosshair.h"
#include "knclient/hud/status/HUDPerformance.h"
#include "knclient/hud/support/HUDTestKit.h"
#include "knclient/hud/views/CharacterInfoOverlay.h"
#include "knclient/hud/views/HUDDragAndDropManager.h"
#include "knclient/hud/windows/HUDEscape.h"
#include "knclient/hud/windows/HUDMinimizeOverlay.h"
#include "knclient/options/Settings.h"
#include "ui/widgets/UIText.h"

namespace hudtest {
namespace {

using HUDModuleTest = HUDFixture;
using DetachedHUDTest = DetachedHUDFixture;

// The widget a table row binds to, under the fixture's page.
UIWidget* RowWidget(UIPage* page, const HUDWindowRow& row) {
    // The lookup may find nothing; the attach test asserts on that in its first loop and relies on
    // it in the second.
    return static_cast<UIWidget*>(page->GetObjectFromPath(row.path));
}

// Guards the rules that link the window table, the delete order and the detach order. A new role
// needs a row at its own index and one entry in the delete order.
TEST(HUDWindowTableTest, EveryRoleHasOneRowAndIsDeletedOnce) {
    const auto& table = GetHUDWindowTable();
    for (size_t i = 0; i < table.size(); ++i) {
        // A row's index must equal the number of its role, so a row inserted out of step with the
        // enum fails here and so do the rows shifted behind it.
        EXPECT_EQ(static_cast<size_t>(table[i].role), i) << table[i].path;
        EXPECT_NE(table[i].make, nullptr) << table[i].path;
    }
    // A multiset keeps repeats, so a role listed twice counts 2 and a forgotten one counts 0; a
    // plain set would hide the repeat.
    std::multiset<HUDRole> deleted;
    size_t extras = 0;
    for (const HUDDeleteEntry& entry : GetHUDDeleteOrder()) {
        if (entry.step == HUDDeleteStep::kWindow) {
            deleted.insert(entry.role);
        } else {
            ++extras;
        }
    }
    // Counts the entries that delete something other than a table window. A further step of that
    // kind has to raise this number.
    EXPECT_EQ(extras, 6u);
    for (const HUDWindowRow& row : table) {
        EXPECT_EQ(deleted.count(row.role), 1u) << row.path;
    }
    std::set<HUDRole> detached(GetHUDDetachOrder().begin(), GetHUDDetachOrder().end());
    // The set is smaller than the list if a role is detached twice. A role left out of the detach
    // order is not noticed here.
    EXPECT_EQ(detached.size(), GetHUDDetachOrder().size());
}

// Without a page every window exists, none is bound, and showing or hiding
// them, the frame steps and the bar do nothing visible.
TEST_F(DetachedHUDTest, AttachWithoutPageMakesEveryWindowAndBindsNone) {
    hud->AttachPage(nullptr);
    for (const HUDWindowRow& row : GetHUDWindowTable()) {
        HUDWindow* window = hud->GetWindow(row.role);
        ASSERT_NE(window, nullptr) << row.path;
        EXPECT_EQ(window->GetWidget(), nullptr) << row.path;
        // The call reports success although there is no widget to show, so its result doesn't tell
        // whether the window is visible; IsVisible does.
        EXPECT_TRUE(window->SetVisible(true));
        EXPECT_FALSE(window->IsVisible()) << row.path;
        window->Hide();
    }
    ASSERT_NE(hud->GetMinimizeOverlay(), nullptr);
    EXPECT_EQ(hud->GetMinimizeOverlay()->GetWidget(), nullptr);
    EXPECT_NE(hud->GetDragAndDropManager(), nullptr);
    EXPECT_EQ(hud->GetGriefIndicator(), nullptr);
    EXPECT_EQ(hud->GetProgressView(), nullptr);
    // From here to the cursor calls the point is mostly that each one returns with no widget
    // behind it.
    hud->Update(1000);
    hud->UpdateGameFrame(0.05f);
    hud->ShowActionProgressBar(true, HUD::kProgressRepair);
    hud->SetActionProgressValue(50.0f);
    hud->SetFieldOfView(0.5f);
    hud->CaptureMouseCursor();
    // Capturing needs a page to act on, so without one the cursor doesn't count as shown.
    EXPECT_FALSE(hud->IsCursorShown());
    hud->ReleaseMouseCursor(true);
    EXPECT_FALSE(hud->IsInteractiveWindowOpen(false));
    EXPECT_FALSE(hudPage->IsVisible() && hud->IsEscapeMenuOpen());
}

// A page with the HUD's own widgets only: the windows stay inert, the
// members of the missing widgets stay null.
TEST_F(DetachedHUDTest, PageWithoutMinimizeOrFeedbackLeavesThoseMembersNull) {
    UIRef<UIPage> bare = MakeUIRef<UIPage>();
    bare->SetName("hud");
    bare->SetSize(UIPoint(1024, 768));
    UIRef<UIText> info = MakeUIRef<UIText>();
    info->SetName("Info");
    ASSERT_TRUE(bare->AddChild(info.Get()));
    // Declared after the page and its text, so this HUD is destroyed before the references that
    // hold them.
    HUD other;
    other.AttachPage(bare.Get());
    EXPECT_EQ(other.GetCentreMessageText(), info.Get());
    // The overlay object exists even without its page and is merely unbound, unlike the feedback,
    // crosshair and progress members below, which are null themselves.
    EXPECT_EQ(other.GetMinimizeOverlay()->GetWidget(), nullptr);
    EXPECT_EQ(other.GetDamageFeedback(), nullptr);
    EXPECT_EQ(other.GetGriefFeedback(), nullptr);
    EXPECT_EQ(other.GetUnarmedCrosshair(), nullptr);
    EXPECT_EQ(other.GetProgressBar(), nullptr);
    // These three calls work on members just seen to be null and have to return without touching
    // them.
    other.FlashDamageFeedback(30.0f);
    other.ShowUnarmedCrosshair();
    other.ShowActionProgressBar(true, HUD::kProgressRepair);
    for (const HUDWindowRow& row : GetHUDWindowTable()) {
        EXPECT_EQ(other.GetWindow(row.role)->GetWidget(), nullptr) << row.path;
    }
    other.DetachPage();
}

// With every window's widget visible in the markup, attach hides exactly
// the table's eighteen, shows the shortcut page and keeps the others.
TEST_F(DetachedHUDTest, FullAttachHidesTheEighteenAndShowsTheShortcutPage) {
    for (const HUDWindowRow& row : GetHUDWindowTable()) {
        UIWidget* widget = RowWidget(hudPage, row);
        ASSERT_NE(widget, nullptr) << "the sample markup lacks " << row.path;
        // Each widget starts in the state opposite to the one attaching should give it where a
        // change is expected: the shortcut page hidden, the windows to be hidden visible. Markup
        // defaults can't make the test pass.
        widget->SetVisible(row.role != HUDRole::kShortcutPage);
    }
    hud->AttachPage(hudPage);
    const std::set<std::string> hidden = {"VoiceMacro",       "OKDialog",
                                          "TrainingZone",     "CharacterPane",
                                          "StatisticsPane",   "AwardProgress",
                                          "VehicleIcons",     "DetailedDamageDisplay",
                                          "PlayerPane",       "OverheadMap",
                                          "FlairDialog",      "CaptureFlagStatus",
                                          "RabbitStatus",     "Scores",
                                          "MissionStatus",    "WarpQueueDialog",
                                          "SquadOrderDialog", "SquadHomeBaseBindDialog"};
    // A set drops repeats, so a name typed twice in the list above would show up as 17.
    ASSERT_EQ(hidden.size(), 18u);
    size_t hiddenCount = 0;
    for (const HUDWindowRow& row : GetHUDWindowTable()) {
        HUDWindow* window = hud->GetWindow(row.role);
        UIWidget* widget = RowWidget(hudPage, row);
        // The IME row is the one allowed to stay unbound after a full attach.
        EXPECT_EQ(window->GetWidget() != nullptr || row.role == HUDRole::kIME, true) << row.path;
        // The performance pane, the session strip, the combat engineering
        // pane and the soldier management launcher show as the layout file
        // says, and a pane never toggled is hidden whatever the markup says.
        const bool byLayout =
            row.role == HUDRole::kPerformance || row.role == HUDRole::kSessionStats ||
            row.role == HUDRole::kCombatEngineering || row.role == HUDRole::kSoldierManagement;
        // The squad bar shows only while the player is in a squad.
        const bool bySquad = row.role == HUDRole::kSquadList;
        const bool expectHidden = hidden.count(row.path) != 0 || byLayout || bySquad;
        EXPECT_EQ(widget->IsVisible(), !expectHidden) << row.path;
        // The conditional binds last, so 1 is added only for a hidden widget that neither the
        // layout file nor the squad state explains. Together with the check per row, a total of 18
        // proves that each name in the list matched a row.
        hiddenCount += widget->IsVisible() || byLayout || bySquad ? 0 : 1;
    }
    EXPECT_EQ(hiddenCount, 18u);
    // The HUD's own page waits hidden until the game shows it.
    EXPECT_FALSE(hudPage->IsVisible());
    // Detaching unbinds the windows and keeps them.
    hud->DetachPage();
    EXPECT_EQ(hud->GetWindow(HUDRole::kRadar)->GetWidget(), nullptr);
    EXPECT_NE(hud->GetWindow(HUDRole::kRadar), nullptr);
    EXPECT_EQ(hud->GetProgressView(), nullptr);
}

// The inner scope makes the destructor run inside the test, so the last line can look at what the
// HUD leaves behind.
TEST_F(DetachedHUDTest, AHudNeverAttachedIsDestroyedSafely) {
    {
        HUD never;
        // Windows are made by AttachPage, even when it is given null; before that call there are
        // none to return.
        EXPECT_EQ(never.GetWindow(HUDRole::kRadar), nullptr);
        never.UpdateGameFrame(0.1f);
        never.SetFieldOfView(0.3f);
        // A crosshair can be asked for before any attach: the object is made, but has no page.
        EXPECT_EQ(never.GetCrosshair(InternName("RifleCrosshair"))->GetPage(), nullptr);
    }
    EXPECT_NE(StringTable::PeekInstance(), nullptr);
}

// The performance switch is read while attaching. The first HUD attached with it off and never
// gets a debug text; the second keeps its text although the switch goes off right after its
// attach.
TEST_F(DetachedHUDTest, DebugLinesNeedThePerformanceWindowAtAttach) {
    hud->AttachPage(hudPage);
    hud->AddDebugLine("x", 0xFF8000);
    EXPECT_EQ(hud->GetDebugText(), nullptr);

    HUDPerformance::SetSwitchedOn(true);
    HUD other;
    other.AttachPage(hudPage);
    // The switch is static, so it is put back before the checks, where a failing assertion could
    // leave the test early.
    HUDPerformance::SetSwitchedOn(false);
    ASSERT_NE(other.GetDebugText(), nullptr);
    other.AddDebugLine("x", 0xFF8000);
    other.AddDebugLine("y", -1);
    // Each line carries its own colour prefix and line end. The colour -1, with all bits set,
    // comes out as FFFFFF.
    EXPECT_EQ(other.GetDebugText()->GetLocalText(), u"\\#FF8000x\n\\#FFFFFFy\n");
    UIObjectList children;
    hudPage->GetChildren(children);
    ASSERT_FALSE(children.empty());
    // The page holding the debug text is the first of the HUD page's children.
    EXPECT_EQ(children.front(), other.GetDebugText()->GetParent());
    // The UI frame starts the text afresh.
    other.Update(10);
    EXPECT_TRUE(other.GetDebugText()->GetLocalText().empty());
    other.DetachPage();
}

// A tick needs a full second since the last one and a hidden cursor. The clock reads 1000 at the
// first tick, 1400 is too early, and 2400 gives the second.
TEST_F(HUDModuleTest, DragManagerTicksOncePerGameSecondWhileTheCursorIsOff) {
    HUDDragAndDropManager* drag = hud->GetDragAndDropManager();
    ASSERT_NE(drag, nullptr);
    // The clock starts at 0; a second passes before the first tick.
    hud->UpdateGameFrame(0.01f);
    EXPECT_EQ(drag->GetPeriodicSteps(), 0);
    clock.Advance(1000);
    hud->UpdateGameFrame(0.01f);
    EXPECT_EQ(drag->GetPeriodicSteps(), 1);
    clock.Advance(400);
    hud->UpdateGameFrame(0.01f);
    EXPECT_EQ(drag->GetPeriodicSteps(), 1);
    clock.Advance(1000);
    hud->UpdateGameFrame(0.01f);
    hud->UpdateGameFrame(0.01f);
    // The two frames at 2400 give one tick between them, as the first of them restarts the wait.
    EXPECT_EQ(drag->GetPeriodicSteps(), 2);
    hud->CaptureMouseCursor();
    clock.Advance(5000);
    hud->UpdateGameFrame(0.01f);
    EXPECT_EQ(drag->GetPeriodicSteps(), 2);
    hud->ReleaseMouseCursor(true);
    hud->UpdateGameFrame(0.01f);
    // Five seconds went by with the cursor shown, but the release is followed by a single tick:
    // missed ones are not made up.
    EXPECT_EQ(drag->GetPeriodicSteps(), 3);
    // The game frame's other steps ran each frame.
    EXPECT_GE(ClientChatManager::Instance().GetFrameSteps(), 7);
    // The test runs seven game frames in all. The pane belongs to this HUD and matches exactly;
    // the chat manager is a singleton that may have been stepped before, hence the lower bound
    // above.
    EXPECT_EQ(hud->GetWindowAs<CharacterInfoOverlay>(HUDRole::kCharacterPane)->GetFrameSteps(), 7);
}

TEST_F(HUDModuleTest, LayoutCentresEveryCrosshairOnTheScreen) {
    HUDCrosshair* plain = hud->GetCrosshair(InternName("RifleCrosshair"));
    HUDCrosshair* zure = hud->GetCrosshair(InternName("ZureCrosshair"));
    HUDCrosshair* bomb = hud->GetCrosshair(InternName("SingleBombCrosshair"));
    for (HUDCrosshair* crosshair : {plain, zure, bomb}) {
        ASSERT_NE(crosshair, nullptr);
        ASSERT_NE(crosshair->GetPage(), nullptr);
        // Moved into the corner first, so that a page centred by the markup can't pass without the
        // layout.
        crosshair->GetPage()->SetLocation(UIPoint(0, 0));
    }
    hud->Refresh(1024, 768);
    for (HUDCrosshair* crosshair : {plain, zure, bomb}) {
        ASSERT_NE(crosshair, nullptr);
        UIPage* page = crosshair->GetPage();
        ASSERT_NE(page, nullptr);
        // Half the width is an integer division, so the page may sit half a pixel off: a width of
        // 65 gives 32 and a left edge of 480.
        EXPECT_EQ(page->GetLocation().x + page->GetWidth() / 2, 512) << page->GetName();
        EXPECT_EQ(page->GetLocation().y + page->GetHeight() / 2, 384) << page->GetName();
    }
    EXPECT_EQ(HUDWindow::GetWindowArea().right, 1024);
}

// A visible squad list takes its height from the HUD windows' area unless
// the user lets the windows overlap it.
TEST_F(HUDModuleTest, TheSquadListTakesItsRoomUnlessTheUserLetsWindowsOverlapIt) {
    auto* squads = hud->GetWindowAs<SquadList>(HUDRole::kSquadList);
    ASSERT_TRUE(squads != nullptr && squads->GetWidget() != nullptr);
    // The HUD page is hidden after an attach, and the list has to count as visible for the layout
    // to leave room for it.
    hudPage->SetVisible(true);
    // Shown as it is while the player is in a squad.
    squads->GetWidget()->SetVisible(true);
    squads->GetWidget()->SetSize(UIPoint(squads->GetWidget()->GetWidth(), 40));
    ASSERT_TRUE(squads->IsVisible());
    Settings& settings = Settings::GetInstance();
    const bool saved = settings.GetBool("game squad list overlap");
    // Sets the option and lays out again before measuring, since the window area is only read here
    // and reflects the last layout.
    const auto heightOfArea = [&](bool overlap) {
        EXPECT_TRUE(settings.SetBool("game squad list overlap", overlap));
        hud->UpdateLayout();
        return HUDWindow::GetWindowArea().bottom - HUDWindow::GetWindowArea().top;
    };
    const int32_t kept = heightOfArea(false);
    const int32_t overlapped = heightOfArea(true);
    // With a height of 0 the comparison below would hold even if the option did nothing.
    ASSERT_GT(squads->GetWidgetHeight(), 0);
    EXPECT_EQ(overlapped - kept, squads->GetWidgetHeight());
    (void)settings.SetBool("game squad list overlap", saved);
    // The window area is static, so it is laid out once more under the restored option.
    hud->UpdateLayout();
}

// The cache is keyed by the name asked for, not by the page it leads to. Two names may therefore
// give two objects on one page, as the rifle and the unknown name do here.
TEST_F(HUDModuleTest, CrosshairCacheMakesOneObjectPerNameByTheNameTable) {
    HUDCrosshair* first = hud->GetCrosshair(InternName("RifleCrosshair"));
    EXPECT_EQ(hud->GetCrosshair(InternName("RifleCrosshair")), first);
    HUDCrosshair* zure = hud->GetCrosshair(InternName("ZureCrosshair"));
    // The name table picks both the class and the page: ZureCrosshair leads to the page
    // PistolZureCrosshair.
    ASSERT_NE(dynamic_cast<HUDPistolZureCrosshair*>(zure), nullptr);
    EXPECT_EQ(zure->GetPage()->GetName(), "PistolZureCrosshair");
    // Asked by its page's name it is a plain crosshair on the default page.
    HUDCrosshair* byPage = hud->GetCrosshair(InternName("PistolZureCrosshair"));
    EXPECT_EQ(dynamic_cast<HUDPistolZureCrosshair*>(byPage), nullptr);
    EXPECT_EQ(byPage->GetPage()->GetName(), "DefaultCrosshair");
    EXPECT_NE(byPage, first);
    EXPECT_EQ(byPage->GetPage(), first->GetPage());
    // Rifle, Zure and the page's name asked for as a crosshair make three; the repeated request
    // for the rifle adds none.
    EXPECT_EQ(hud->GetCrosshairCount(), 3u);
    first->Show();
    hud->HideCrosshairs();
    EXPECT_FALSE(first->GetPage()->IsVisible());
    EXPECT_EQ(hud->GetCrosshairCount(), 3u);
    // Hiding keeps the objects, destroying frees them. Pointers taken earlier, such as first, must
    // not be used from here on, and the next request makes a new object.
    hud->DestroyCrosshairs();
    EXPECT_EQ(hud->GetCrosshairCount(), 0u);
    EXPECT_NE(hud->GetCrosshair(InternName("RifleCrosshair")), nullptr);
}

TEST_F(HUDModuleTest, TheGameSessionsWorldResetClosesTheWindowsAndLetsTheCrosshairsGo) {
    HUDCrosshair* rifle = hud->GetCrosshair(InternName("RifleCrosshair"));
    ASSERT_NE(rifle, nullptr);
    rifle->Show();
    // A window under a hidden HUD page doesn't count as visible, so the page is shown before the
    // window.
    hudPage->SetVisible(true);
    HUDWindow* bugReport = hud->GetWindow(HUDRole::kBugReport);
    ASSERT_NE(bugReport, nullptr);
    ASSERT_TRUE(bugReport->GetWidget());
    (void)bugReport->SetVisible(true);
    ASSERT_TRUE(bugReport->IsVisible());
    hud->GetGameHud().windows->ResetWorldWindows();
    EXPECT_FALSE(bugReport->IsVisible());
    // The reset empties the cache, so rifle no longer points to a live object and only the count
    // is read.
    EXPECT_EQ(hud->GetCrosshairCount(), 0u);
}

// The zoom text fades towards its target a step per effector step.
struct ZoomCase {
    // The texts match the reciprocal rounded to a whole number: 1 / 0.56 is about 1.79 and shows
    // 2x, 1 / 0.2 shows 5x. At 0.6 the text fades, so the limit lies between 0.56 and 0.6.
    float fieldOfView;
    bool shows;
    const char16_t* text;  // null: the text is left as it was
};

TEST_F(HUDModuleTest, ZoomTextShowsTheMagnificationOrFadesOut) {
    UIText* zoom = hud->GetZoomText();
    ASSERT_NE(zoom, nullptr);
    const ZoomCase cases[] = {
        {0.56f, true, u"Zoom 2x"}, {0.6f, false, nullptr},  {0.2f, true, u"Zoom 5x"},
        {0.0f, false, nullptr},    {-1.0f, false, nullptr},
    };
    for (const ZoomCase& c : cases) {
        // Cases run in order on one widget, so a fading case has to keep the text of the case
        // before it: 0.6 still reads "Zoom 2x".
        const std::u16string before = zoom->GetLocalText();
        // Starts from clear when the text should appear and from half when it should fade, so that
        // a single effector step shows the direction.
        zoom->SetOpacity(c.shows ? 0.0f : 0.5f);
        hud->SetFieldOfView(c.fieldOfView);
        UIManager::GetInstance()->StepEffectors();
        if (c.shows) {
            EXPECT_GT(zoom->GetOpacity(), 0.0f) << c.fieldOfView;
        } else {
            EXPECT_LT(zoom->GetOpacity(), 0.5f) << c.fieldOfView;
        }
        EXPECT_EQ(zoom->GetLocalText(), c.text != nullptr ? std::u16string(c.text) : before)
            << c.fieldOfView;
        // The HUD reports the value as it was set, even 0 or -1; only the crosshair below refuses
        // to take such a value.
        EXPECT_EQ(hud->GetFieldOfView(), c.fieldOfView);
    }
    // A crosshair keeps a usable field of view through a bad one.
    hud->SetFieldOfView(0.5f);
    HUDCrosshair* crosshair = hud->GetCrosshair(InternName("RifleCrosshair"));
    EXPECT_FLOAT_EQ(crosshair->GetFieldOfView(), 0.5f);
    hud->SetFieldOfView(0.0f);
    EXPECT_FLOAT_EQ(crosshair->GetFieldOfView(), 0.5f);
}

// An empty name hides the label through its opacity and leaves the old text in the widget. Code
// that wants the current name has to ask GetTargetName, not the label.
TEST_F(HUDModuleTest, TargetNameShowsAndHidesByItsText) {
    UIText* name = hud->GetTargetNameText();
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->GetOpacity(), 0.0f);
    hud->SetTargetName(u"Tower");
    EXPECT_EQ(name->GetOpacity(), 1.0f);
    EXPECT_EQ(name->GetLocalText(), u"Tower");
    hud->SetTargetName(u"");
    EXPECT_EQ(name->GetOpacity(), 0.0f);
    EXPECT_EQ(name->GetLocalText(), u"Tower");
    EXPECT_TRUE(hud->GetTargetName().empty());
}

// --- the cursor -----------------------------------------------------------------

TEST_F(HUDModuleTest, ForcedReleaseKeepsTheCursorDuringADrag) {
    // A drag outranks even a forced release: the cursor stays, and the page still asks for the
    // mouse. Once the drag ends, the same call goes through.
    hud->CaptureMouseCursor();
    ASSERT_TRUE(hud->IsCursorShown());
    hud->GetDragAndDropManager()->SetDragInProgress(true);
    hud->ReleaseMouseCursor(true);
    EXPECT_TRUE(hud->IsCursorShown());
    std::u16string wants;
    ASSERT_TRUE(hudPage->GetProperty("WantsInput", wants));
    EXPECT_EQ(wants, u"Mouse");
    hud->GetDragAndDropManager()->SetDragInProgress(false);
    hud->ReleaseMouseCursor(true);
    EXPECT_FALSE(hud->IsCursorShown());
    ASSERT_TRUE(hudPage->GetProperty("WantsInput", wants));
    EXPECT_EQ(wants, u"False");
}

// The open menu holds the cursor against an ordinary release only, which makes it weaker than a
// drag.
TEST_F(HUDModuleTest, EscapeMenuKeepsTheCursorUnlessForced) {
    hudPage->SetVisible(true);
    ASSERT_NE(hud->GetEscapeMenu(), nullptr);
    (void)hud->GetEscapeMenu()->SetVisible(true);
    ASSERT_TRUE(hud->IsEscapeMenuOpen());
    hud->CaptureMouseCursor();
    hud->ReleaseMouseCursor(false);
    EXPECT_TRUE(hud->IsCursorShown());
    hud->ReleaseMouseCursor(true);
    EXPECT_FALSE(hud->IsCursorShown());
}

// Closing the chat input gives the cursor back only if no object view still needs it.
TEST_F(HUDModuleTest, ClosingTheChatInputLeavesTheCursorToAnOpenTerminalView) {
    GameObject* terminal = objects.Create("crate", 40);
    ASSERT_NE(terminal, nullptr);
    UIPage* page = AddPage("TerminalView", UIRect(100, 100, 300, 300));
    // The HUD takes over the view, while the page it shows stays in the fixture's tree.
    ASSERT_NE(hud->OpenView(std::make_unique<TestView>(1, terminal, page)), nullptr);
    hud->OpenChatInput(0);
    EXPECT_TRUE(hud->IsCursorShown());
    EXPECT_TRUE(HUDWindow::GetSkipNextHover());
    EXPECT_TRUE(ClientChatManager::Instance().HasOpenChatInput());
    hud->CloseChatInput();
    EXPECT_FALSE(ClientChatManager::Instance().HasOpenChatInput());
    EXPECT_TRUE(hud->IsCursorShown());
    hud->CloseAllObjectViews();
    // No chat input is open any more, but the call still releases the cursor now that the view is
    // gone.
    hud->CloseChatInput();
    EXPECT_FALSE(hud->IsCursorShown());
    // Opening the chat input sets this static flag, and it would carry over into the next test.
    HUDWindow::SetSkipNextHover(false);
}

TEST_F(HUDModuleTest, ChatInputCountsAsInteractiveUnlessIgnored) {
    EXPECT_FALSE(hud->IsInteractiveWindowOpen(false));
    hud->OpenChatInputWithText(u"/tell");
    EXPECT_EQ(ClientChatManager::Instance().GetInputText(), u"/tell");
    EXPECT_TRUE(hud->IsInteractiveWindowOpen(false));
    // The argument tells the query to leave the chat input out, so the same state gives true and
    // then false.
    EXPECT_FALSE(hud->IsInteractiveWindowOpen(true));
    hud->CloseChatInput();
    HUDWindow::SetSkipNextHover(false);
}

// --- the game's view of the HUD ----------------------------------------------------

TEST_F(HUDModuleTest, GameCrosshairColourGoesToTheActiveCrosshair) {
    HUDGameHudHost& host = hud->GetGameHudHost();
    HUDCrosshair* crosshair = hud->GetCrosshair(InternName("AceCrosshair"));
    // The game's colour call names no crosshair and reaches whichever one is active, so one has to
    // be made active first.
    hud->SetActiveCrosshair(crosshair);
    host.Combat().SetCrosshair(UIColor(1, 2, 3, 255), CombatHud::CrosshairShape::kAlternate);
    // The shape argument ends up as the deploy permission: the alternate shape turns it on, the
    // normal one off again.
    EXPECT_TRUE(crosshair->IsDeployAllowed());
    UIWidget* reticle = crosshair->GetPiece(HUDCrosshair::kReticle);
    ASSERT_NE(reticle, nullptr);
    EXPECT_EQ(reticle->GetColor().b, 3);
    host.Combat().SetCrosshair(UIColor(1, 2, 3, 255), CombatHud::CrosshairShape::kNormal);
    EXPECT_FALSE(crosshair->IsDeployAllowed());
    // The label: the target name in the colour, hidden on request.
    hud->SetTargetName(u"Jeep");
    host.Combat().ShowCrosshairLabel(true, UIColor(9, 8, 7, 255));
    EXPECT_EQ(hud->GetTargetNameText()->GetOpacity(), 1.0f);
    host.Combat().ShowCrosshairLabel(false, UIColor(9, 8, 7, 255));
    EXPECT_EQ(hud->GetTargetNameText()->GetOpacity(), 0.0f);
    EXPECT_EQ(host.Chat().LocalizeGameText("@Healing"), "Healing...");
    EXPECT_EQ(host.Chat().GetColorText(35).size(), 7u);
}

// The frame drawer's view of the HUD: its crosshairs, the unarmed one and
// the view's field of view.
TEST_F(HUDModuleTest, FrameDrawerUsesTheHudsCrosshairs) {
    HUDCrosshairLink& link = hud->GetCrosshairLink();
    // Asking through the link also makes the crosshair the active one. It comes from the same
    // cache as the HUD's own lookup, so both return one object.
    HUDCrosshair* laid = link.GetCrosshair("ClusterBombCrosshair");
    ASSERT_NE(dynamic_cast<HUDClusterBombCrosshair*>(laid), nullptr);
    EXPECT_EQ(hud->GetActiveCrosshair(), laid);
    EXPECT_EQ(hud->GetCrosshair(InternName("ClusterBombCrosshair")), laid);
    link.ShowUnarmedCrosshair(true);
    EXPECT_TRUE(hud->GetUnarmedCrosshair()->IsVisible());
    link.ShowUnarmedCrosshair(false);
    EXPECT_FALSE(hud->GetUnarmedCrosshair()->IsVisible());
    // One call reaches both the crosshair and the zoom text, where 1 / 0.25 gives 4x.
    link.SetCrosshairFieldOfView(0.25f);
    EXPECT_FLOAT_EQ(laid->GetFieldOfView(), 0.25f);
    EXPECT_EQ(hud->GetZoomText()->GetLocalText(), u"Zoom 4x");
}

TEST_F(HUDModuleTest, HprintPrintsItsFirstParameterOnly) {
    const size_t before = hud->GetChatLines().size();
    // Without a parameter the command still succeeds, but adds no line.
    EXPECT_TRUE(parser.ExecuteText("hprint"));
    EXPECT_EQ(hud->GetChatLines().size(), before);
    EXPECT_TRUE(parser.ExecuteText("hprint hello 5 FF0000"));
    // Stops the test if no line was added, as back() on an empty list is undefined.
    ASSERT_EQ(hud->GetChatLines().size(), before + 1);
    EXPECT_EQ(hud->GetChatLines().back(), "hello");
}

}  // namespace
}  // namespace hudtest
