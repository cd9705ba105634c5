/*
 * Drives HUDWindow against real UI pages and a layout file on disk, checking where a window lands
 * after hit tests, drags, alignment, overlap and reloads. The fixture publishes a root page and a
 * layout file, a test adds pages under the root and attaches windows to them, and the results are
 * read back from the page or from the file. Window area, cursor set and window list are static
 * state of HUDWindow, so the fixture resets the first two between tests. In the message checks a
 * false result means that the window consumed the message, and true that it let it pass.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/Services.h"
#include "core/files/IniFile.h"
#include "knclient/ui/HUDWindow.h"
#include "support/ObjectTestFixture.h"
#include "support/TempFolder.h"
#include "ui/UICursor.h"
#include "ui/UIManager.h"
#include "ui/UIPage.h"
#include "ui/widgets/UIButton.h"

namespace {

// A root page of 1024 x 768 with window pages under it; the window area is
// the whole root.
class HUDWindowPlacementTest : public ::testing::Test {
protected:
    HUDWindowPlacementTest() {
        root->SetName("Root");
        root->SetSize(UIPoint(1024, 768));
        UIManager::GetInstance()->SetRootPage(root.Get());
        HUDWindow::SetWindowArea(UIRect(0, 0, 1024, 768));
    }
    // The area and the cursor set are static and would carry over into the next test. The manager
    // goes while the fixture still holds its reference to the root, since members are released
    // after this body.
    ~HUDWindowPlacementTest() override {
        HUDWindow::SetWindowArea(UIRect());
        HUDWindow::ResetCursorSet();
        UIManager::DestroyInstance();
    }

    // Right and bottom are exclusive: (100, 100, 300, 200) gives a page of 200 x 100. The returned
    // pointer is not owning; the page outlives the local reference because the root keeps it as a
    // child, so it must not be used after RemoveChild.
    UIPage* AddPage(const char* name, UIRect rect) {
        UIRef<UIPage> page = MakeUIRef<UIPage>();
        page->SetName(name);
        page->SetLocation(UIPoint(rect.left, rect.top));
        page->SetSize(UIPoint(rect.right - rect.left, rect.bottom - rect.top));
        EXPECT_TRUE(root->AddChild(page.Get()));
        return page.Get();
    }
    // A failed ASSERT leaves this helper and not the calling test, which goes on with the property
    // unset.
    static void Set(UIBaseObject* object, const char* name, const char16_t* value) {
        ASSERT_TRUE(object->SetProperty(name, value));
    }
    std::string ReadLayout() const {
        std::ifstream in(layout.path);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // Presses, moves and releases the left button on the window's page, in
    // the page's own coordinates.
    static void Drag(UIWidget* page, UIPoint from, UIPoint to) {
        // Two coordinate systems meet here: the manager's last mouse position is in world units,
        // the messages carry page units. The position is set to the press point first, so that no
        // value from an earlier drag is left in it.
        UIManager* manager = UIManager::GetInstance();
        const UIPoint world = page->GetWorldLocation();
        manager->SetLastMouseCoord(UIPoint(world.x + from.x, world.y + from.y));
        EXPECT_FALSE(
            page->DispatchOnMessage(UIMessage::Make(UIMessage::LeftButtonDown, from), page));
        EXPECT_FALSE(page->DispatchOnMessage(UIMessage::Make(UIMessage::MouseMove, to), page));
        EXPECT_FALSE(page->DispatchOnMessage(UIMessage::Make(UIMessage::LeftButtonUp, to), page));
    }

    // Declaration order matters: the layout's path lies inside the folder, and the scoped service
    // points at the layout. Destruction runs in reverse, so the service entry goes before the file
    // object it refers to.
    TempFolder folder;
    HUDLayoutFile layout{folder.Join("user_ui.lst")};
    ScopedService<HUDLayoutFile> scoped{&layout};
    UIRef<UIPage> root = MakeUIRef<UIPage>();
};

// The bands are 20 pixels wide at the sides and 8 high at top and bottom. For a 200 x 100 page, x
// = 19 is still left and x = 20 is not, while (180, 92) is already the bottom-right corner, being
// 200 - 20 and 100 - 8.
TEST_F(HUDWindowPlacementTest, TheFrameBandsAndTheNoResizePropertiesPickTheRegion) {
    UIPage* page = AddPage("Chat", UIRect(100, 100, 300, 200));
    HUDWindow window;
    ASSERT_TRUE(window.AttachWidget(page));
    const UIPoint size(200, 100);
    // Not resizable: everything moves.
    EXPECT_EQ(window.HitTestFrame(UIPoint(0, 0), size), HUDWindow::kCentre);
    window.SetFlag(HUDWindow::kResizable, true);
    EXPECT_EQ(window.HitTestFrame(UIPoint(19, 7), size), HUDWindow::kTopLeft);
    EXPECT_EQ(window.HitTestFrame(UIPoint(20, 7), size), HUDWindow::kTop);
    EXPECT_EQ(window.HitTestFrame(UIPoint(20, 8), size), HUDWindow::kCentre);
    EXPECT_EQ(window.HitTestFrame(UIPoint(180, 92), size), HUDWindow::kBottomRight);

    // One point in each region, and where "NoResizeX" sends it.
    const UIPoint points[9] = {{0, 0},    {100, 0}, {199, 0}, {199, 50}, {199, 99},
                               {100, 99}, {0, 99},  {0, 50},  {100, 50}};
    // Regions are numbered clockwise from the top-left corner (0) to the left edge (7), with 8 as
    // the centre; the points above follow the same order. Without horizontal sizing a corner falls
    // back to its top or bottom edge (2 becomes 1) and a side edge to the centre (3 becomes 8).
    // With a preserved aspect ratio the corners remain and the edges become centre.
    const int32_t noResizeX[9] = {1, 1, 1, 8, 5, 5, 5, 8, 8};
    const int32_t noResizeY[9] = {7, 8, 3, 3, 3, 8, 7, 7, 8};
    const int32_t aspect[9] = {0, 8, 2, 8, 4, 8, 6, 8, 8};
    const struct {
        const char* property;
        const int32_t* expected;
    } cases[] = {
        {"NoResizeX", noResizeX}, {"NoResizeY", noResizeY}, {"PreserveAspectRatio", aspect}};
    for (const auto& c : cases) {
        Set(page, c.property, u"true");
        for (int32_t r = 0; r < 9; ++r) {
            EXPECT_EQ(window.HitTestFrame(points[r], size), c.expected[r]) << c.property << r;
        }
        // Removed so that the next property is tested alone and not combined with this one.
        page->RemoveProperty(c.property);
    }
}

TEST_F(HUDWindowPlacementTest, AGapUnderFivePixelsClosesOnlyWithSnapping) {
    UIPage* page = AddPage("Radar", UIRect(100, 100, 300, 200));
    HUDWindow window;
    ASSERT_TRUE(window.AttachWidget(page));
    ASSERT_TRUE(window.HasFlag(HUDWindow::kSnapToEdge));
    // The argument is a movement added to the page's location, and the call returns a position
    // without moving the page, so every check here starts from (100, 100). 100 - 96 leaves a gap
    // of 4, which closes to 0; 100 - 95 leaves 5, which stays.
    EXPECT_EQ(window.ClampDragPosition(UIPoint(-96, -95)), UIPoint(0, 5));
    EXPECT_EQ(window.ClampDragPosition(UIPoint(-95, 0)), UIPoint(5, 100));
    // Right and bottom: 4 pixels short of the far edges.
    EXPECT_EQ(window.ClampDragPosition(UIPoint(720, 564)), UIPoint(824, 668));
    window.SetFlag(HUDWindow::kSnapToEdge, false);
    // Without snapping the gap of 4 stays, but the limit still holds: 100 + 720 = 820 is cut to
    // 768 - 100 = 668.
    EXPECT_EQ(window.ClampDragPosition(UIPoint(-96, 720)), UIPoint(4, 668));
    // Never outside the parent; a window larger than it sits at 0.
    EXPECT_EQ(window.ClampDragPosition(UIPoint(-500, 5000)), UIPoint(0, 668));
    // The far limit becomes 1024 - 2000, which is negative, so the lower bound of 0 has to win.
    page->SetSize(UIPoint(2000, 100));
    EXPECT_EQ(window.ClampDragPosition(UIPoint(0, 0)).x, 0);
}

TEST_F(HUDWindowPlacementTest, DraggingTheLeftEdgeKeepsTheRightEdgeAndStopsAtMinsize) {
    UIPage* page = AddPage("Chat", UIRect(100, 100, 300, 200));
    Set(page, "resizable", u"true");
    Set(page, "minsize", u"150,40");
    HUDWindow window;
    ASSERT_TRUE(window.AttachWidget(page));
    page->SetVisible(true);
    // x = 2 lies in the left band, so the press grabs that edge. Moving 30 to the right takes 30
    // from the width and adds 30 to the location: 200 becomes 170 and 100 becomes 130.
    Drag(page, UIPoint(2, 50), UIPoint(32, 50));
    EXPECT_EQ(page->GetWidth(), 170);
    EXPECT_EQ(page->GetLocation().x, 130);
    EXPECT_EQ(page->GetLocation().x + page->GetWidth(), 300);
    // The pointer's place for the next step stays on the edge.
    EXPECT_EQ(UIManager::GetInstance()->GetLastMouseCoord(), UIPoint(132, 150));
    // 60 more would give 110: the edge stops at the minimum.
    Drag(page, UIPoint(2, 50), UIPoint(62, 50));
    // The location has to be derived from the width after the limit is applied: 300 - 150 = 150.
    // Adding the full 60 to 130 would give 190 and push the right edge out to 340.
    EXPECT_EQ(page->GetWidth(), 150);
    EXPECT_EQ(page->GetLocation().x, 150);
    // Every release wrote the section.
    EXPECT_EQ(IniFile(layout.path).ReadInt("Chat", "w", 0), 150);
}

TEST_F(HUDWindowPlacementTest, TheAnchorFollowsTheCentreAndNeverTakesAnEdge) {
    UIPage* page = AddPage("Map", UIRect(0, 0, 100, 100));
    HUDWindow window;
    ASSERT_TRUE(window.AttachWidget(page));
    // Offsets are measured from the place the page would have if it sat exactly at its anchor. For
    // the top right that is x = 1024 - 100 = 924, so 900 gives -24; for the bottom left y = 768 -
    // 100 = 668, so 600 gives -68. The order of the rows counts: the last one expects the anchor
    // left by the row before it.
    const struct {
        UIPoint location;
        int32_t alignment;
        UIPoint offset;
    } cases[] = {
        {{462, 334}, HUDWindow::kCentre, {0, 0}},           // centre (512, 384)
        {{900, 10}, HUDWindow::kTopRight, {-24, 10}},       // top-right quarter
        {{10, 600}, HUDWindow::kBottomLeft, {10, -68}},     // bottom-left
        {{900, 650}, HUDWindow::kBottomRight, {-24, -18}},  // bottom-right
        {{20, 20}, HUDWindow::kTopLeft, {20, 20}},
        // Centre outside the root: the anchor stays.
        {{2000, 20}, HUDWindow::kTopLeft, {2000, 20}},
    };
    for (const auto& c : cases) {
        page->SetLocation(c.location);
        window.UpdateAlignment();
        EXPECT_EQ(window.GetAlignment(), c.alignment) << c.location.x;
        EXPECT_EQ(window.GetOffset(), c.offset) << c.location.x;
    }
    // The same location chose the centre in the first row. With the flag set the anchor stays
    // top-left, yet the offset is still measured anew.
    window.SetFlag(HUDWindow::kAlignmentFixed, true);
    page->SetLocation(UIPoint(462, 334));
    window.UpdateAlignment();
    EXPECT_EQ(window.GetAlignment(), HUDWindow::kTopLeft);
    EXPECT_EQ(window.GetOffset(), UIPoint(462, 334));
}

TEST_F(HUDWindowPlacementTest, ABottomRightWindowKeepsItsDistanceAtANewResolution) {
    // Alignment 4 is the bottom-right corner, so the negative offsets lead inwards from the far
    // edges.
    std::ofstream(layout.path) << "[Radar]\nalignment=4\nx=-10\ny=-20\n";
    UIPage* page = AddPage("Radar", UIRect(0, 0, 200, 100));
    Set(page, "movable", u"true");
    HUDWindow window;
    ASSERT_TRUE(window.AttachWidget(page));
    // Root size and window area are separate settings, so a change of resolution has to update
    // both before the layout is applied.
    root->SetSize(UIPoint(1280, 1024));
    HUDWindow::SetWindowArea(UIRect(0, 0, 1280, 1024));
    EXPECT_TRUE(window.LoadLayout());
    EXPECT_EQ(page->GetLocation(), UIPoint(1280 - 200 - 10, 1024 - 100 - 20));
    // Smaller than the window: pulled back in and narrowed.
    root->SetSize(UIPoint(150, 600));
    HUDWindow::SetWindowArea(UIRect(0, 0, 150, 600));
    HUDWindow::RepositionAll();
    EXPECT_EQ(page->GetLocation().x, 0);
    EXPECT_EQ(page->GetWidth(), 150);
}

TEST_F(HUDWindowPlacementTest, AShownWindowMovesAboveBelowRightOrLeftOfAVisibleOne) {
    UIPage* blocker = AddPage("Blocker", UIRect(400, 300, 600, 400));
    HUDWindow blocking;
    ASSERT_TRUE(blocking.AttachWidget(blocker));
    (void)blocking.SetVisible(true);
    // One pixel is left between the windows: above, 300 - 100 - 1 = 199; below, 400 + 1 = 401. The
    // last two pages are 380 high and fit neither way, as 401 + 380 exceeds 768. Both sides have
    // room for them, and the expected one is the shorter move: from 450 it is 151 to the right
    // against 251 to the left, from 350 the reverse.
    const struct {
        UIRect start;
        UIPoint placed;
    } cases[] = {
        {{420, 250, 520, 350}, {420, 199}},  // above: bottom at 299
        {{420, 350, 520, 450}, {420, 401}},  // below: top at 401
        // Too tall for below: right of it, else left of it.
        {{450, 320, 650, 700}, {601, 320}},
        {{350, 320, 550, 700}, {199, 320}},
    };
    for (const auto& c : cases) {
        UIPage* page = AddPage("Shown", c.start);
        HUDWindow window;
        ASSERT_TRUE(window.AttachWidget(page));
        (void)window.SetVisible(true);
        EXPECT_EQ(page->GetLocation(), c.placed) << c.start.top;
        // Otherwise this window would stay on screen as a second obstacle for the next case.
        window.DetachWidget();
        ASSERT_TRUE(root->RemoveChild(page));
    }
    // A fixed window neither moves nor is avoided.
    blocking.SetFlag(HUDWindow::kFixedPlacement, true);
    // Same rectangle as the second case, which was moved to y = 401.
    UIPage* page = AddPage("Shown", UIRect(420, 350, 520, 450));
    HUDWindow window;
    ASSERT_TRUE(window.AttachWidget(page));
    (void)window.SetVisible(true);
    EXPECT_EQ(page->GetLocation(), UIPoint(420, 350));
}

TEST_F(HUDWindowPlacementTest, AMovableWindowWritesItsKeysInOrderAndReadsThemLeniently) {
    UIPage* page = AddPage("Radar", UIRect(20, 30, 220, 130));
    Set(page, "movable", u"true");
    {
        HUDWindow window;
        ASSERT_TRUE(window.AttachWidget(page));
        // The switch itself triggers the write, so the file is complete before the block ends and
        // the window releases the page for the next one.
        window.SetPersistent(true);
    }
    EXPECT_EQ(ReadLayout(),
              "[Radar]\nalignmentFixed=false\nalignment=0\nx=20\ny=30\nminimized=false\n"
              "hover_opacity=0.95\nnormal_opacity=0.85\n");

    // Numbers are read up to the first character that does not fit, so "12abc" gives 12. "abc" has
    // no digits and leaves y at the page's 30. Opacities are clamped to the range 0.2 to 1.
    std::ofstream(layout.path) << "[Radar]\nalignment=0\nx=12abc\ny=abc\nnormal_opacity=0.05\n"
                                  "hover_opacity=3\n";
    HUDWindow window;
    ASSERT_TRUE(window.AttachWidget(page));
    EXPECT_TRUE(window.LoadLayout());
    EXPECT_EQ(page->GetLocation(), UIPoint(12, 30));
    EXPECT_FLOAT_EQ(window.GetNormalOpacity(), 0.2f);
    EXPECT_FLOAT_EQ(window.GetHoverOpacity(), 1.0f);

    // Neither movable nor resizable: no position read or written.
    UIPage* fixed = AddPage("Clock", UIRect(50, 60, 150, 160));
    std::ofstream(layout.path) << "[Clock]\nx=500\n";
    HUDWindow still;
    ASSERT_TRUE(still.AttachWidget(fixed));
    // Loading still reports success although the stored x is ignored.
    EXPECT_TRUE(still.LoadLayout());
    EXPECT_EQ(fixed->GetLocation(), UIPoint(50, 60));
}

TEST_F(HUDWindowPlacementTest, ADragReleaseWritesTheSectionAtOnce) {
    UIPage* page = AddPage("Chat", UIRect(100, 100, 300, 200));
    Set(page, "movable", u"true");
    HUDWindow window;
    ASSERT_TRUE(window.AttachWidget(page));
    page->SetVisible(true);
    // The page is not resizable, so a press anywhere on its frame moves it.
    Drag(page, UIPoint(100, 50), UIPoint(200, 50));
    EXPECT_EQ(page->GetLocation(), UIPoint(200, 100));
    EXPECT_FALSE(window.IsPersistent());
    const IniFile file(layout.path);
    EXPECT_EQ(file.ReadInt("Chat", "x", 0), 200);
    // The default of -1 tells a missing key from a stored 0, which is the value of kTopLeft.
    EXPECT_EQ(file.ReadInt("Chat", "alignment", -1), HUDWindow::kTopLeft);
    // A press on a control of the window starts no drag.
    UIRef<UIButton> control = MakeUIRef<UIButton>();
    control->SetSize(UIPoint(50, 50));
    ASSERT_TRUE(page->AddChild(control.Get()));
    // The world position matches the press: the page now lies at (200, 100), and (10, 10) inside
    // it falls on the 50 x 50 button.
    UIManager::GetInstance()->SetLastMouseCoord(UIPoint(210, 110));
    EXPECT_TRUE(
        page->DispatchOnMessage(UIMessage::Make(UIMessage::LeftButtonDown, UIPoint(10, 10)), page));
}

TEST_F(HUDWindowPlacementTest, AMissingCursorIsLoggedAtTheFirstAttachOnly) {
    UIPage* cursors = AddPage("Cursors", UIRect(0, 0, 0, 0));
    // Every cursor the window looks for except ResizeNS, so exactly one lookup fails.
    const char* present[] = {"Pan", "PanGrab", "ResizeSE", "ResizeSW", "ResizeEW"};
    for (const char* name : present) {
        UIRef<UICursor> cursor = MakeUIRef<UICursor>();
        cursor->SetName(name);
        ASSERT_TRUE(cursors->AddChild(cursor.Get()));
    }
    // Capturing has to start before the first attach, as the lookup happens there and is not
    // repeated for the second window.
    objtest::LogCapture capture;
    HUDWindow first;
    ASSERT_TRUE(first.AttachWidget(AddPage("One", UIRect(0, 0, 10, 10))));
    HUDWindow second;
    ASSERT_TRUE(second.AttachWidget(AddPage("Two", UIRect(0, 0, 10, 10))));
    EXPECT_EQ(
        capture.log->CountContaining("Could not locate object 'Cursors.ResizeNS' of type UICursor"),
        1);
    EXPECT_EQ(capture.log->CountContaining("Could not locate"), 1);
    EXPECT_NE(HUDWindow::GetGrabCursor(), nullptr);
}

TEST_F(HUDWindowPlacementTest, EscapeHidesAKeyboardWindowUnlessItsFlagIsCleared) {
    UIPage* page = AddPage("Menu", UIRect(0, 0, 100, 100));
    HUDWindow window;
    ASSERT_TRUE(window.AttachWidget(page));
    window.SetKeyboardMode(HUDWindow::kKeyboardWhileVisible);
    UIMessage escape = UIMessage::Make(UIMessage::KeyDown, UIPoint());
    escape.key = UIKey::Escape;
    window.SetFlag(HUDWindow::kHideOnEscape, false);
    page->SetVisible(true);
    // With the flag cleared the key passes through and the page stays visible.
    EXPECT_TRUE(window.OnMessage(page, escape));
    EXPECT_TRUE(page->IsVisible());
    window.SetFlag(HUDWindow::kHideOnEscape, true);
    EXPECT_FALSE(window.OnMessage(page, escape));
    EXPECT_FALSE(page->IsVisible());
    // Not taking the keyboard once hidden: Escape passes.
    EXPECT_TRUE(window.OnMessage(page, escape));
}

TEST_F(HUDWindowPlacementTest, WithoutAHudNothingActivatesAndTheDefaultsHold) {
    HUDWindow window;
    EXPECT_EQ(window.GetWindowFlags(), 0x26C00u);
    EXPECT_FLOAT_EQ(window.GetHoverOpacity(), 0.95f);
    EXPECT_FLOAT_EQ(window.GetNormalOpacity(), 0.85f);
    // No widget is attached yet: there is nothing to align, but showing the window still reports
    // success.
    EXPECT_FALSE(window.ApplyAlignment());
    EXPECT_TRUE(window.SetVisible(true));
    UIPage* one = AddPage("One", UIRect(0, 0, 10, 10));
    UIPage* two = AddPage("Two", UIRect(0, 0, 10, 10));
    HUDWindow other;
    ASSERT_TRUE(window.AttachWidget(one));
    ASSERT_TRUE(other.AttachWidget(two));
    EXPECT_FALSE(window.IsActive());
    EXPECT_FALSE(other.IsActive());
    window.SetActive(true, false);
    EXPECT_FALSE(window.IsActive());
    // The call returns true even though the window does not become minimized, so its result must
    // not be read as the new state.
    EXPECT_TRUE(window.SetMinimized(true, true));
    EXPECT_FALSE(window.IsMinimized());
    const auto& windows = HUDWindow::GetWindows();
    // Attaching must not enter the window into the static list a second time.
    EXPECT_EQ(std::count(windows.begin(), windows.end(), &window), 1);
}

}  // namespace
