/*
 * Checks row numbering, selection, mouse and keyboard handling and drawing of the tree view, and
 * the node iterator on its own. The fixture builds a small tree of container rows, connects it to
 * a view with a style and counts selection changes through a callback. Row numbers run over the
 * whole tree, including rows hidden under collapsed nodes, while pixel positions count shown rows
 * only. Most expected values rest on that difference.
 */
#include "ui/widgets/UITreeView.h"

#include <gtest/gtest.h>

#include "ui/UIDataSourceContainer.h"
#include "ui/UIEventCallback.h"
#include "ui/styles/UIListStyle.h"
#include "ui/support/UITestKit.h"

namespace {

using namespace uitest;

// Counts the notifications. Tests set the counter back to 0 after their own setup, so that only
// the step under test is counted.
class TreeSelectionEvents : public UIEventCallback {
public:
    void OnGenericSelectionChanged(UIWidget*) override { ++changes; }
    int changes = 0;
};

UIMessage TreeKey(uint16_t key, bool shift = false) {
    UIMessage message = UIMessage::Make(UIMessage::KeyDown, UIPoint());
    message.key = key;
    message.leftShift = shift ? 1 : 0;
    return message;
}

// A container row with a label and child rows.
UIRef<UIDataSourceContainer> TreeRow(
    const char16_t* text, std::initializer_list<UIRef<UIDataSourceContainer>> children = {}) {
    UIRef<UIDataSourceContainer> row = MakeUIRef<UIDataSourceContainer>();
    // EXPECT is used because ASSERT needs a function returning void.
    EXPECT_TRUE(row->SetProperty("Text", text));
    for (const auto& child : children) {
        EXPECT_TRUE(row->AddChild(child.Get()));
    }
    return row;
}

// Rows: A (a1, a2, a3) = 0 (1, 2, 3), B = 4, C (c1) = 5 (6); 16 high with a
// padding of 2, so row i of the shown ones covers y 1 + 18 i to 19 + 18 i.
class UITreeViewTest : public UITest {
protected:
    UITreeViewTest() {
        // The row with the empty label is the container itself and gets no row number; numbering
        // starts with A as 0.
        top = TreeRow(u"", {TreeRow(u"A", {TreeRow(u"a1"), TreeRow(u"a2"), TreeRow(u"a3")}),
                            TreeRow(u"B"), TreeRow(u"C", {TreeRow(u"c1")})});
        tree->SetSize(UIPoint(200, 100));
        tree->SetStyle(style.Get());
        tree->SetContainer(top.Get());
        tree->SetFlag(UIWidget::kUserScrollable, true);
        tree->AddCallback(&events);
    }
    // The members are destroyed in reverse order, events before tree, so the callback is removed
    // first and the tree never holds a dangling pointer to it.
    ~UITreeViewTest() override { tree->RemoveCallback(&events); }

    // This toggles, so calling it on an expanded row collapses it.
    void Expand(int32_t row) { tree->ToggleNode(row, tree->GetNode(row)); }
    // Returns whether the button press was consumed. The release is sent as well, so that no drag
    // is left running for the next step.
    bool Click(UIPoint at, bool control = false, bool shift = false) {
        UIMessage message = UIMessage::Make(UIMessage::LeftButtonDown, at);
        message.leftControl = control ? 1 : 0;
        message.leftShift = shift ? 1 : 0;
        const bool consumed = tree->ProcessMessage(message);
        (void)tree->ProcessMessage(UIMessage::Make(UIMessage::LeftButtonUp, at));
        return consumed;
    }

    UIRef<UIDataSourceContainer> top;
    UIRef<UITreeViewStyle> style = MakeUIRef<UITreeViewStyle>();
    UIRef<UITreeView> tree = MakeUIRef<UITreeView>();
    TreeSelectionEvents events;
};

TEST_F(UITreeViewTest, RowNumbersCountHiddenRows) {
    std::u16string text;
    ASSERT_TRUE(tree->GetProperty("SelectedRow", text));
    EXPECT_EQ(text, u"-1");
    EXPECT_EQ(tree->GetNode(4)->GetLabel(), u"B");
    int32_t row = -1;
    UITreeNode* node = nullptr;
    // With A collapsed the shown rows are A, B and C. A y of 20 falls in the second band, 19 to
    // 37, which is B and therefore row 4, not row 1.
    EXPECT_TRUE(tree->GetRowFromPoint(UIPoint(50, 20), row, node));
    EXPECT_EQ(row, 4);
    ASSERT_TRUE(tree->SetProperty("SelectedRow", u"4"));
    EXPECT_EQ(tree->GetSelection(), std::vector<int32_t>{4});
    // The count can be read but not set.
    EXPECT_FALSE(tree->SetProperty("SelectedRowCount", u"2"));
    ASSERT_TRUE(tree->GetProperty("SelectedRowCount", text));
    EXPECT_EQ(text, u"1");
    EXPECT_EQ(tree->GetContentSize(), UIPoint(200, 3 * 18));
    Expand(0);
    // Expanding A adds its three children to the three shown rows; c1 stays hidden under C. The
    // selected B keeps number 4, since hidden rows were counted before as well.
    EXPECT_EQ(tree->GetContentSize(), UIPoint(200, 6 * 18));
    EXPECT_EQ(tree->GetSelection(), std::vector<int32_t>{4});
}

TEST_F(UITreeViewTest, CollapsingMovesAHiddenSelectionToTheNode) {
    Expand(0);
    tree->SetMultiSelection(true);
    tree->AddRowToSelection(2);
    tree->AddRowToSelection(3);
    tree->AddRowToSelection(4);
    Expand(0);  // collapses A
    // Rows 2 and 3 are both hidden by the collapse and are replaced by a single 0 for A, placed
    // after the 4 that stays. Expanding A again does not bring them back.
    EXPECT_EQ(tree->GetSelection(), (std::vector<int32_t>{4, 0}));
    Expand(0);
    EXPECT_EQ(tree->GetSelection(), (std::vector<int32_t>{4, 0}));
}

TEST_F(UITreeViewTest, AClickInTheExpanderColumnTogglesWithoutSelecting) {
    tree->SetSelectedRow(4);
    events.changes = 0;
    EXPECT_TRUE(Click(UIPoint(5, 5)));  // A is at depth 2: x below 16
    EXPECT_TRUE(tree->GetNode(0)->IsExpanded());
    EXPECT_EQ(tree->GetSelection(), std::vector<int32_t>{4});
    // a1 is at depth 3, so x 20 toggles it too (it has no children).
    EXPECT_TRUE(Click(UIPoint(20, 20)));
    EXPECT_EQ(tree->GetSelection(), std::vector<int32_t>{4});
    EXPECT_TRUE(Click(UIPoint(40, 20)));
    EXPECT_EQ(tree->GetSelection(), std::vector<int32_t>{1});
}

TEST_F(UITreeViewTest, DownWalksTheShownRowsAndShiftExtendsFromTheAnchor) {
    // From A, Down skips the hidden a1 to a3 and lands on 4, then on 5. C is collapsed and is the
    // last shown row, so the third press stays on 5.
    const int32_t walk[] = {4, 5, 5};
    Click(UIPoint(50, 5));
    for (int32_t expected : walk) {
        tree->ProcessMessage(TreeKey(UIKey::Down));
        EXPECT_EQ(tree->GetSelection(), std::vector<int32_t>{expected});
    }
    tree->ProcessMessage(TreeKey(UIKey::Home));
    // The range from the anchor counts the hidden rows of the collapsed A.
    tree->ProcessMessage(TreeKey(UIKey::Down, true));
    // One step down from A reaches B, so the range is 0 to 4. The 5 selected before Home is still
    // there and comes first. The next step takes 5 into the range, where it appears once, at the
    // end.
    EXPECT_EQ(tree->GetSelection(), (std::vector<int32_t>{5, 0, 1, 2, 3, 4}));
    tree->ProcessMessage(TreeKey(UIKey::Down, true));
    EXPECT_EQ(tree->GetSelection(), (std::vector<int32_t>{0, 1, 2, 3, 4, 5}));
    tree->SetMultiSelection(false);
    tree->SetSelectedRow(0);
    // With multiple selection off, Shift and Up on the first row is not consumed and leaves the
    // selection alone.
    EXPECT_FALSE(tree->ProcessMessage(TreeKey(UIKey::Up, true)));
    EXPECT_EQ(tree->GetSelection(), std::vector<int32_t>{0});
}

TEST_F(UITreeViewTest, NoVerticalPaddingMeansNoHighlightAndNoLines) {
    // B is a shown row, so there is a selection to highlight.
    tree->SetSelectedRow(4);
    for (const char16_t* padding : {u"2,2", u"2,0"}) {
        ASSERT_TRUE(style->SetProperty("CellPadding", padding));
        RecordingCanvas canvas;
        tree->Render(canvas);
        // The third character of the padding text is the vertical part: '2' in the first case, '0'
        // in the second.
        const bool drawn = padding[2] != u'0';
        EXPECT_EQ(!canvas.lines.empty(), drawn);
        // The background, then the highlight when there is one.
        EXPECT_EQ(canvas.quads.size() >= 2, drawn);
    }
}

TEST_F(UITreeViewTest, APitchOfZeroFindsNoRowAndPagesOneRow) {
    // The pitch is the cell height plus the vertical padding, so both must be zero to make it
    // zero.
    ASSERT_TRUE(style->SetProperty("CellHeight", u"0"));
    ASSERT_TRUE(style->SetProperty("CellPadding", u"2,0"));
    tree->Relayout();
    // Starts at a value that is neither a match nor -1, so the check below proves that the call
    // wrote to it.
    int32_t row = 7;
    UITreeNode* node = nullptr;
    EXPECT_FALSE(tree->GetRowFromPoint(UIPoint(5, 5), row, node));
    EXPECT_EQ(row, -1);
    tree->ProcessMessage(TreeKey(UIKey::PageDown));
    // Paging still moves by one shown row, which takes it from A to B.
    EXPECT_EQ(tree->GetCurrentRow(), 4);
    RecordingCanvas canvas;
    // Nothing is compared here; rendering with a zero pitch just has to come to an end.
    tree->Render(canvas);
}

TEST_F(UITreeViewTest, ADragObservesTheClockOnlyWhileItLasts) {
    EXPECT_FALSE(tree->IsWatchingClock());
    // The press on a row starts the drag and with it the clock watching; the release must end
    // both.
    ASSERT_TRUE(tree->ProcessMessage(UIMessage::Make(UIMessage::LeftButtonDown, UIPoint(50, 5))));
    EXPECT_TRUE(tree->IsWatchingClock());
    (void)tree->ProcessMessage(UIMessage::Make(UIMessage::LeftButtonUp, UIPoint(50, 5)));
    EXPECT_FALSE(tree->IsWatchingClock());
}

TEST_F(UITreeViewTest, AContainerChangeRebuildsAndClearsTheSelection) {
    tree->SetSelectedRow(4);
    events.changes = 0;
    ASSERT_TRUE(top->AddChild(TreeRow(u"D").Get()));
    // The selection is dropped on a rebuild even though B still exists, and this is reported once.
    // D follows the seven rows 0 to 6, so it is row 7.
    EXPECT_TRUE(tree->GetSelection().empty());
    EXPECT_EQ(events.changes, 1);
    EXPECT_EQ(tree->GetNode(7)->GetLabel(), u"D");
}

TEST(UITreeNodeIteratorTest, VisibleWalksJumpOverHiddenRows) {
    UITreeNode root;
    root.SetExpanded(true);
    // The reference to a is used again after b has been added, so nodes must not move when a
    // sibling joins.
    UITreeNode& a = root.AddChild(u"a");
    // AddChild returns the new child, so a1x goes below a1. The rows are a 0, a1 1, a1x 2 and b 3;
    // a is not expanded, so only a and b are visible.
    a.AddChild(u"a1").AddChild(u"a1x");
    root.AddChild(u"b");
    EXPECT_EQ(root.CountDescendants(), 4);
    EXPECT_EQ(root.CountVisibleDescendants(), 2);
    EXPECT_EQ(a.GetDepth(), 2);

    UITreeNodeIterator visible(&root, true);
    // Begin returns the root, which has no row of its own; the first Next gives row 0.
    EXPECT_EQ(visible.Begin(), &root);
    EXPECT_EQ(visible.Next()->GetLabel(), u"a");
    EXPECT_EQ(visible.GetRow(), 0);
    EXPECT_EQ(visible.Next()->GetLabel(), u"b");
    // The visible walk goes from a straight to b, but the row still counts a1 and a1x.
    EXPECT_EQ(visible.GetRow(), 3);
    EXPECT_EQ(visible.Next(), nullptr);

    // Advance counts rows, not visible nodes. One row after a is the hidden a1, so the result is
    // null, and the iterator then stays at its end even for a step of 0.
    UITreeNodeIterator steps(&root, true);
    steps.Begin();
    EXPECT_EQ(steps.Advance(1)->GetLabel(), u"a");
    EXPECT_EQ(steps.Advance(1), nullptr);  // b lies behind two hidden rows
    EXPECT_EQ(steps.Advance(0), nullptr);
}

}  // namespace
