/*
 * Checks a table widget and its header against a default model filled with generated rows. Build
 * fills one data source per column, gathers them in a container, hands that to the model and the
 * model to the table. Tests then act through mouse and key messages, properties or the model, and
 * read back selection, scroll position and column widths. The header tests put a header over the
 * same table, so a press or drag on a header child shows up in the model's sort keys or the
 * table's widths. Rows lie 17 pixels apart unless a test changes the cell height.
 */
#include "ui/widgets/UITable.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/UIDataSource.h"
#include "ui/UIDataSourceContainer.h"
#include "ui/UIEventCallback.h"
#include "ui/styles/UIButtonStyle.h"
#include "ui/support/RecordingObserver.h"
#include "ui/support/UITestKit.h"
#include "ui/widgets/UITableHeader.h"
#include "ui/widgets/UITableModelDefault.h"

namespace {

using namespace uitest;

// Counts selection events, so a test can tell an announced change from a quiet one.
class TableSelectionEvents : public UIEventCallback {
public:
    void OnGenericSelectionChanged(UIWidget*) override { ++changes; }
    int changes = 0;
};

// A table 300 x 60 over a model of `rows` rows in `columns` columns; the
// first column is text ("r<row>" counting down, so an ascending sort
// reverses the rows), the others integers.
class UITableTest : public UITest {
protected:
    // The cell at row r and column c is child record r of data source c. A test has to call this
    // before Send or Key, since the table has no model until then.
    void Build(int columns, int rows) {
        for (int c = 0; c < columns; ++c) {
            UIRef<UIDataSource> source = MakeUIRef<UIDataSource>();
            (void)source->SetProperty("Type", c == 0 ? u"text" : u"integer");
            for (int r = 0; r < rows; ++r) {
                // Counting from 100 + rows keeps three digits for the row counts used here, so
                // text order equals number order. With 20 rows, row 0 is r120 and row 19 is r101.
                const std::string value =
                    c == 0 ? "r" + std::to_string(100 + rows - r) : std::to_string(r * c);
                EXPECT_TRUE(source->AddChild(
                    MakeRecord("d", {{"Value", UIUtils::NarrowToWide(value).c_str()}}).Get()));
            }
            EXPECT_TRUE(container->AddChild(source.Get()));
        }
        model->SetDataSourceContainer(container.Get());
        table->SetSize(UIPoint(300, 60));
        table->SetModel(model.Get());
        // Registered last, so nothing sent while the table is being set up is counted.
        table->AddCallback(&events);
    }
    // events is declared after table and is therefore destroyed first, so the table must let go of
    // it here. This also runs for tests that never call Build, where no callback was added.
    ~UITableTest() override { table->RemoveCallback(&events); }

    bool Send(int32_t kind, UIPoint at, bool shift = false, bool control = false) {
        UIMessage message = UIMessage::Make(kind, at);
        message.leftShift = shift ? 1 : 0;
        message.leftControl = control ? 1 : 0;
        return table->ProcessMessage(message);
    }
    bool Key(uint16_t key) {
        UIMessage message = UIMessage::Make(UIMessage::KeyDown, UIPoint());
        message.key = key;
        return table->ProcessMessage(message);
    }

    UIRef<UIDataSourceContainer> container = MakeUIRef<UIDataSourceContainer>();
    UIRef<UITableModelDefault> model = MakeUIRef<UITableModelDefault>();
    UIRef<UITable> table = MakeUIRef<UITable>();
    TableSelectionEvents events;
};

// Each column's horizontal padding comes off before the rest is shared: 300 - 3 * 1 leaves 297, or
// 99 each. Four columns in 302 with padding 2 share 294, which is 73.5 each; rounding gives 73,
// 73, 74, 74, and the sum is still 294.
TEST_F(UITableTest, WidthsShareTheAvailableWidth) {
    const struct {
        int columns;
        int width;
        int paddingX;
        std::vector<int32_t> widths;
    } cases[] = {
        {3, 300, 1, {99, 99, 99}}, {3, 300, 2, {98, 98, 98}}, {4, 302, 2, {73, 73, 74, 74}}};
    for (const auto& c : cases) {
        UIRef<UIDataSourceContainer> columns = MakeUIRef<UIDataSourceContainer>();
        for (int i = 0; i < c.columns; ++i) {
            EXPECT_TRUE(columns->AddChild(MakeUIRef<UIDataSource>().Get()));
        }
        UIRef<UITableModelDefault> m = MakeUIRef<UITableModelDefault>();
        m->SetDataSourceContainer(columns.Get());
        UIRef<UITable> t = MakeUIRef<UITable>();
        t->SetCellPadding(UIPoint(c.paddingX, 1));
        t->SetModel(m.Get());
        t->SetSize(UIPoint(c.width, 50));
        // Only the height changes here, so a second layout at the same width must not shift the
        // widths.
        t->SetSize(UIPoint(c.width, 40));
        EXPECT_EQ(t->GetColumnWidths(), c.widths) << c.columns << " " << c.paddingX;
    }
}

TEST_F(UITableTest, ADraggedDividerKeepsItsSharesAndStopsAtFourPixels) {
    Build(3, 2);
    // Column 0 gains what column 1 loses, 99 + 20 and 99 - 20, and column 2 stays as it was.
    ASSERT_TRUE(table->ResizeColumn(1, 20));
    EXPECT_EQ(table->GetColumnWidths(), (std::vector<int32_t>{119, 79, 99}));
    // Three columns with padding 1 leave 597 to share. The dragged proportions carry over: 119 /
    // 297 * 597 is about 239 and 79 / 297 * 597 about 159. Single widths may be off by one from
    // rounding, but their sum must be exact.
    table->SetSize(UIPoint(597 + 3, 60));
    const std::vector<int32_t>& widths = table->GetColumnWidths();
    EXPECT_NEAR(widths[0], 239, 1);
    EXPECT_NEAR(widths[1], 159, 1);
    EXPECT_EQ(widths[0] + widths[1] + widths[2], 597);
    // The cases run in order on one table, so the second starts with column 0 already at 4.
    // Divider n lies between columns n - 1 and n, so 0 and 3 are outer edges and are refused, as
    // is a move by 0.
    const struct {
        int32_t divider;
        int32_t dx;
        bool done;
        int32_t column;  // the column left 4 wide
    } cases[] = {{1, -5000, true, 0},
                 {1, 5000, true, 1},
                 {0, 5, false, -1},
                 {3, 5, false, -1},
                 {2, 0, false, -1}};
    for (const auto& c : cases) {
        // A drag that is cut short still only moves width between the two neighbours, so their sum
        // must survive it.
        const int32_t sum = table->GetColumnWidths()[0] + table->GetColumnWidths()[1];
        EXPECT_EQ(table->ResizeColumn(c.divider, c.dx), c.done) << c.divider << " " << c.dx;
        if (c.done) {
            EXPECT_EQ(table->GetColumnWidths()[static_cast<size_t>(c.column)], 4);
            EXPECT_EQ(table->GetColumnWidths()[0] + table->GetColumnWidths()[1], sum);
        }
    }
}

TEST_F(UITableTest, ClicksFindRowsByPitch) {
    Build(2, 2);
    // Two rows end at y 33. The extra height puts the presses at 34 and 90 inside the widget but
    // below the last row, so they miss for want of a row.
    table->SetSize(UIPoint(300, 200));
    EXPECT_FALSE(Send(UIMessage::LeftButtonDown, UIPoint(5, 34)));
    EXPECT_FALSE(Send(UIMessage::LeftButtonDown, UIPoint(5, 90)));
    EXPECT_EQ(table->GetSelectedRow(), -1);
    EXPECT_TRUE(Send(UIMessage::LeftButtonDown, UIPoint(5, 33)));
    EXPECT_EQ(table->GetSelectedRow(), 1);
    int32_t row = -1;
    EXPECT_FALSE(table->GetRowFromPoint(UIPoint(0, -1), row));
    // Row 0 covers y 0 to 16, and row 1 begins at 17.
    EXPECT_TRUE(table->GetRowFromPoint(UIPoint(0, 16), row));
    EXPECT_EQ(row, 0);
}

TEST_F(UITableTest, PressesWithModifiersShapeTheSelection) {
    Build(2, 8);
    // Row 5 spans y 85 to 101, which the fixture's height of 60 would leave out of view.
    table->SetSize(UIPoint(300, 200));
    EXPECT_TRUE(Send(UIMessage::LeftButtonDown, UIPoint(5, 40)));
    EXPECT_EQ(table->GetSelectedRow(), 2);
    (void)Send(UIMessage::LeftButtonUp, UIPoint(5, 40));
    // y 88 is row 5. Shift selects the whole range from the earlier press on row 2 (40 / 17), and
    // SelectedRow then reports the row pressed last.
    EXPECT_TRUE(Send(UIMessage::LeftButtonDown, UIPoint(5, 5 * 17 + 3), true));
    EXPECT_EQ(table->GetSelection(), (std::vector<int32_t>{2, 3, 4, 5}));
    std::u16string text;
    ASSERT_TRUE(table->GetProperty("SelectedRow", text));
    EXPECT_EQ(text, u"5");
    (void)Send(UIMessage::LeftButtonUp, UIPoint());
    // y 54 is row 3, which is already selected, so control takes out that row alone.
    EXPECT_TRUE(Send(UIMessage::LeftButtonDown, UIPoint(5, 3 * 17 + 3), false, true));
    EXPECT_EQ(table->GetSelection(), (std::vector<int32_t>{2, 4, 5}));
    EXPECT_EQ(table->GetSelectedModelRows(), (std::vector<int32_t>{2, 4, 5}));
    (void)Send(UIMessage::LeftButtonUp, UIPoint());
    ASSERT_TRUE(table->SetProperty("SelectionAllowedMultiRow", u"false"));
    // With multiple rows disallowed, control on the selected row 5 clears rows 2 and 4 as well.
    EXPECT_TRUE(Send(UIMessage::LeftButtonDown, UIPoint(5, 5 * 17 + 3), false, true));
    EXPECT_TRUE(table->GetSelection().empty());
}

TEST_F(UITableTest, SelectedRowOutOfRangeEmptiesQuietly) {
    Build(1, 3);
    // Valid rows are 0 to 2. An index outside them is accepted and means no selection, and it
    // sends no event, even further down where 3 drops the selected row 1.
    EXPECT_TRUE(table->SetProperty("SelectedRow", u"-1"));
    EXPECT_EQ(events.changes, 0);
    EXPECT_TRUE(table->SetProperty("SelectedRow", u"1"));
    EXPECT_EQ(events.changes, 1);
    EXPECT_TRUE(table->SetProperty("SelectedRow", u"3"));
    EXPECT_EQ(events.changes, 1);
    EXPECT_EQ(table->GetSelectedRowCount(), 0);
    // Setting the count fails, and so does an index that is not a number, unlike one that is
    // merely out of range.
    EXPECT_FALSE(table->SetProperty("SelectedRowCount", u"2"));
    EXPECT_FALSE(table->SetProperty("SelectedRow", u"x"));
    // The policy is kept as written, with no check against known values.
    EXPECT_TRUE(table->SetProperty("ColumnResizePolicy", u"whatever"));
    std::u16string policy;
    ASSERT_TRUE(table->GetProperty("ColumnResizePolicy", policy));
    EXPECT_EQ(policy, u"whatever");
}

TEST_F(UITableTest, SortingKeepsTheSameModelRowsSelectedAndInView) {
    Build(1, 20);
    // Model rows 0 and 1 land at 19 and 18 after the sort, in the order they were selected. Row 18
    // ends at y 323, so a scroll of 323 - 60 puts it at the lower edge of the view.
    table->SelectRow(0);
    table->AddRowToSelection(1);
    model->SortByColumn(0, UITableModel::kAscending);
    // The first column counts down, so ascending reverses the rows.
    EXPECT_EQ(table->GetSelection(), (std::vector<int32_t>{19, 18}));
    // The last selected row (18) is scrolled into view.
    EXPECT_EQ(table->GetScrollLocation().y, 18 * 17 + 17 - 60);
}

TEST_F(UITableTest, KeysMoveTheCursorAndTheArrowsSelect) {
    Build(1, 20);
    // End moves the current row and leaves the selection empty, which is why the two are checked
    // apart. Up then selects row 18, the one above the current row.
    EXPECT_TRUE(Key(UIKey::End));
    EXPECT_EQ(table->GetSelectedRow(), -1);
    EXPECT_EQ(table->GetCurrentRow(), 19);
    EXPECT_EQ(table->GetScrollLocation().y, 20 * 17 - 60);
    EXPECT_TRUE(Key(UIKey::Up));
    EXPECT_EQ(table->GetSelectedRow(), 18);
    EXPECT_TRUE(Key(UIKey::Home));
    EXPECT_EQ(table->GetScrollLocation().y, 0);
    EXPECT_FALSE(Key('a'));
}

TEST_F(UITableTest, TheWheelMovesTheSelectionOnlyWhenUserScrollable) {
    Build(1, 20);
    table->SelectRow(3);
    UIMessage wheel = UIMessage::Make(UIMessage::MouseWheel, UIPoint(5, 5));
    // The same message is sent twice with only the flag changed. Once scrolling is allowed, it
    // takes the selection from row 3 to row 1.
    wheel.wheelDelta = -120;
    table->SetFlag(UIWidget::kUserScrollable, false);
    (void)table->ProcessMessage(wheel);
    EXPECT_EQ(table->GetSelectedRow(), 3);
    table->SetFlag(UIWidget::kUserScrollable, true);
    EXPECT_TRUE(table->ProcessMessage(wheel));
    EXPECT_EQ(table->GetSelectedRow(), 1);
}

TEST_F(UITableTest, AZeroPitchFindsNoRowAndPagesByOne) {
    Build(1, 5);
    // The pitch is the cell height plus the vertical padding, so both must be 0 to make it 0. No
    // row can then be worked out from a y position, yet PageDown still has to move on.
    ASSERT_TRUE(table->SetProperty("CellHeight", u"0"));
    ASSERT_TRUE(table->SetProperty("CellPadding", u"1,0"));
    int32_t row = 0;
    EXPECT_FALSE(table->GetRowFromPoint(UIPoint(0, 10), row));
    EXPECT_FALSE(Send(UIMessage::LeftButtonDown, UIPoint(0, 10)));
    EXPECT_TRUE(Key(UIKey::PageDown));
    EXPECT_EQ(table->GetCurrentRow(), 1);
    RecordingCanvas canvas;
    // Nothing is checked afterwards; it is enough that drawing with a zero pitch comes to an end.
    table->Render(canvas);
}

TEST_F(UITableTest, TheTableDrawsItsCellsThroughSharedObjects) {
    Build(2, 20);
    FixedFont font;
    table->GetDefaultText().SetFont(font.Get());
    // Room for the font's 16-pixel lines inside the text's margins.
    ASSERT_TRUE(table->SetProperty("CellHeight", u"18"));
    RecordingCanvas canvas;
    table->Render(canvas);
    const std::u16string codes = FixedFont::Codes(canvas);
    // r120 is row 0. r110 is row 10, at least 10 * 18 = 180 pixels down and so far below the 60
    // visible ones, and must be skipped.
    EXPECT_NE(codes.find(u"r120"), std::u16string::npos);
    EXPECT_EQ(codes.find(u"r110"), std::u16string::npos);
    EXPECT_EQ(table->GetChildCount(), 0);
}

TEST_F(UITableTest, ModelNotificationsArePassedOn) {
    Build(1, 3);
    RecordingObserver observer;
    table->AddObserver(&observer);
    model->SortByColumn(0, UITableModel::kToggle);
    EXPECT_EQ(observer.Codes(), std::vector<int32_t>{UITableModel::kCodeSorted});
    // The observer is local and ends before the fixture's table does, so it has to be removed
    // here.
    table->RemoveObserver(&observer);
}

}  // namespace

namespace {

// A header 20 high over the fixture's table.
class UITableHeaderTest : public UITableTest {
protected:
    // SetTable comes last, when the table has its model and the header its style, as the header
    // has children only with both.
    void Bind(int columns) {
        Build(columns, 4);
        header->SetSize(UIPoint(300, 20));
        header->SetButtonStyle(buttonStyle.Get());
        header->SetTable(table.Get());
    }
    // The pointers own nothing, so fetch them again after a step that may rebuild the children,
    // such as a change of style or model.
    std::vector<UIWidget*> Children() const {
        UIObjectList objects;
        header->GetChildren(objects);
        std::vector<UIWidget*> widgets;
        for (UIBaseObject* object : objects) {
            widgets.push_back(static_cast<UIWidget*>(object));
        }
        return widgets;
    }

    UIRef<UIButtonStyle> buttonStyle = MakeUIRef<UIButtonStyle>();
    UIRef<UITableHeader> header = MakeUIRef<UITableHeader>();
};

TEST_F(UITableHeaderTest, ButtonsAndDividersAlternate) {
    Bind(3);
    const std::vector<UIWidget*> children = Children();
    // Three buttons with two dividers between them: the button of column c is child 2 * c, and the
    // divider after it is child 2 * c + 1.
    ASSERT_EQ(children.size(), 5u);
    for (size_t i = 0; i < children.size(); ++i) {
        EXPECT_EQ(children[i]->IsA(UITypeId::Button), i % 2 == 0) << i;
    }
}

TEST_F(UITableHeaderTest, ButtonsFollowTheColumnExtents) {
    Bind(3);
    // Columns of 100 and 80 (and the rest) with padding 1.
    ASSERT_TRUE(table->ResizeColumn(1, 100 - 99));
    // The first drag left column 1 at 98, so moving its right edge by 80 - 98 makes it exactly 80.
    ASSERT_TRUE(table->ResizeColumn(2, 80 - 98));
    ASSERT_EQ(table->GetColumnWidths()[0], 100);
    ASSERT_EQ(table->GetColumnWidths()[1], 80);
    const std::vector<UIWidget*> children = Children();
    ASSERT_EQ(children.size(), 5u);
    // The divider covers x 100 to 102. It starts where the first button ends and shares x 102 with
    // the second.
    const struct {
        size_t child;
        int32_t x;
        int32_t width;
    } cases[] = {{0, 0, 100}, {1, 100, 3}, {2, 102, 78}};
    for (const auto& c : cases) {
        EXPECT_EQ(children[c.child]->GetLocation().x, c.x) << c.child;
        EXPECT_EQ(children[c.child]->GetWidth(), c.width) << c.child;
        EXPECT_EQ(children[c.child]->GetHeight(), 20) << c.child;
    }
}

TEST_F(UITableHeaderTest, PressingAButtonTogglesItsColumnSort) {
    Bind(2);
    UIWidget* second = Children()[2];
    header->OnButtonPressed(second);
    ASSERT_EQ(model->GetSortKeys().size(), 1u);
    EXPECT_EQ(model->GetSortKeys()[0].column, 1);
    EXPECT_EQ(model->GetSortKeys()[0].direction, UITableModel::kAscending);
    header->OnButtonPressed(Children()[2]);
    EXPECT_EQ(model->GetSortKeys()[0].direction, UITableModel::kDescending);
}

TEST_F(UITableHeaderTest, DraggingADividerResizesItsColumns) {
    Bind(3);
    // One pointer serves the whole drag, so the header must keep this widget while the widths
    // change. Going from x 1 to x 21 has the same result as ResizeColumn(1, 20).
    UIWidget* divider = Children()[1];
    // OnMessage answers false throughout: the header follows the drag without claiming the
    // messages.
    EXPECT_FALSE(
        header->OnMessage(divider, UIMessage::Make(UIMessage::LeftButtonDown, UIPoint(1, 5))));
    EXPECT_FALSE(header->OnMessage(divider, UIMessage::Make(UIMessage::MouseMove, UIPoint(21, 5))));
    EXPECT_EQ(table->GetColumnWidths(), (std::vector<int32_t>{119, 79, 99}));
    // The divider followed the column edge.
    EXPECT_EQ(Children()[1]->GetLocation().x, 119);
    EXPECT_FALSE(header->OnMessage(divider, UIMessage::Make(UIMessage::LeftButtonUp, UIPoint())));
    EXPECT_FALSE(header->IsDragging());
}

TEST_F(UITableHeaderTest, NoStyleOrNoModelMeansNoChildren) {
    Bind(3);
    header->SetButtonStyle(nullptr);
    EXPECT_TRUE(Children().empty());
    // Giving the style back is enough to make all five children again; SetTable is not repeated.
    header->SetButtonStyle(buttonStyle.Get());
    EXPECT_EQ(Children().size(), 5u);
    table->SetModel(nullptr);
    EXPECT_TRUE(Children().empty());
}

}  // namespace
