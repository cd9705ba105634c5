/*
 * Drives a grid widget with clicks, keys and direct calls, and checks which data items end up
 * selected and how often the select event is raised. The fixture puts a template and the grid in
 * one page and connects the grid to a data source; each item names its cell, its extent in cells
 * and the template to build from. Tests add items, send messages straight to the grid and read the
 * selection by name, in selection order. Some also render, because the selection map and the
 * items' widgets are brought up to date by drawing.
 */
#include "ui/widgets/UIGrid.h"

#include <gtest/gtest.h>

#include "ui/UIDataSource.h"
#include "ui/UIEventCallback.h"
#include "ui/UIPage.h"
#include "ui/support/UITestKit.h"
#include "ui/templates/UITemplate.h"

namespace {

using namespace uitest;

class GridSelectEvents : public UIEventCallback {
public:
    void OnGridSelect(UIWidget*) override { ++selects; }
    int selects = 0;
};

UIMessage GridClick(UIPoint at, bool shift = false) {
    UIMessage message = UIMessage::Make(UIMessage::LeftButtonDown, at);
    message.leftShift = shift ? 1 : 0;
    return message;
}

UIMessage GridKey(uint16_t key) {
    UIMessage message = UIMessage::Make(UIMessage::KeyDown, UIPoint());
    message.key = key;
    return message;
}

// A grid of 4 x 3 cells of 10 x 10 pixels in a page, with a template
// "cell" and items placed by their L and E.
class UIGridTest : public UITest {
protected:
    UIGridTest() {
        // This name is what the T value of the items refers to.
        cell->SetName("cell");
        cell->SetTemplateText(u"<Rectangle Size=10,10/>");
        (void)page->AddChild(cell.Get());
        (void)page->AddChild(grid.Get());
        grid->SetSize(UIPoint(40, 30));
        EXPECT_TRUE(grid->SetProperty("CellSize", u"10,10"));
        EXPECT_TRUE(grid->SetProperty("CellCount", u"4,3"));
        grid->SetDataSource(source.Get());
        grid->AddCallback(&events);
    }
    // Members are destroyed in reverse order, so events goes before grid. The callback has to be
    // removed here, or the grid would be left with a pointer to a dead object.
    ~UIGridTest() override { grid->RemoveCallback(&events); }

    // L is the item's first cell as column,row and E its extent in columns,rows. The returned
    // pointer is borrowed: the local reference ends here and the source holds the item from then
    // on.
    UIData* Add(const char* name, const char16_t* at, const char16_t* extent) {
        UIRef<UIData> item = MakeRecord(name, {{"L", at}, {"E", extent}, {"T", u"cell"}});
        EXPECT_TRUE(source->AddChild(item.Get()));
        return item.Get();
    }
    std::vector<std::string> Selected() const {
        std::vector<std::string> names;
        for (const auto& item : grid->GetSelection()) {
            names.push_back(item->GetName());
        }
        return names;
    }

    UIRef<UIPage> page = MakeUIRef<UIPage>();
    UIRef<UITemplate> cell = MakeUIRef<UITemplate>();
    UIRef<UIGrid> grid = MakeUIRef<UIGrid>();
    UIRef<UIDataSource> source = MakeUIRef<UIDataSource>();
    GridSelectEvents events;
};

TEST_F(UIGridTest, ASharedBorderBelongsToTheEarlierItem) {
    Add("a", u"0,0", u"1,1");
    Add("b", u"1,0", u"1,1");
    const struct {
        // Both edges of an item count as inside. At x = 10 the two items overlap and the one added
        // first wins; (20, 10) is the far corner of b and still hits it.
        UIPoint at;
        const char* hit;
    } cases[] = {{{10, 5}, "a"}, {{11, 5}, "b"}, {{0, 0}, "a"}, {{20, 10}, "b"}};
    for (const auto& c : cases) {
        grid->ProcessMessage(GridClick(c.at));
        EXPECT_EQ(Selected(), std::vector<std::string>{c.hit}) << c.at.x;
    }
    // An item that moves is found at its new place.
    ASSERT_TRUE(source->GetChildByIndex(0)->SetProperty("L", u"3,2"));
    grid->ProcessMessage(GridClick(UIPoint(35, 25)));
    EXPECT_EQ(Selected(), std::vector<std::string>{"a"});
    grid->ProcessMessage(GridClick(UIPoint(5, 5)));
    EXPECT_TRUE(Selected().empty());
}

TEST_F(UIGridTest, ArrowsStepFromThePrimaryItemsCellAndNeverSkipEmptyCells) {
    UIData* wide = Add("wide", u"1,1", u"2,1");
    Add("lone", u"2,2", u"1,1");
    grid->AddToSelection(wide);
    // The step goes from the item's first cell, (1, 1), to (2, 1), which the same item covers, so
    // the selection does not change. The add and the key together raise one event.
    grid->ProcessMessage(GridKey(UIKey::Right));
    EXPECT_EQ(Selected(), std::vector<std::string>{"wide"});
    EXPECT_EQ(events.selects, 1);

    grid->ProcessMessage(GridClick(UIPoint(25, 25)));
    ASSERT_EQ(Selected(), std::vector<std::string>{"lone"});
    events.selects = 0;
    // From (2, 2), right leads to the empty cell (3, 2) and down leaves the grid. Neither looks
    // further for an item, so the selection stays and no event is raised.
    for (uint16_t key : {UIKey::Right, UIKey::Down}) {
        grid->ProcessMessage(GridKey(key));  // an empty cell, then the last row
    }
    EXPECT_EQ(Selected(), std::vector<std::string>{"lone"});
    EXPECT_EQ(events.selects, 0);
    grid->ProcessMessage(GridKey(UIKey::Up));  // (2, 1) is wide's second cell
    EXPECT_EQ(Selected(), std::vector<std::string>{"wide"});
    EXPECT_EQ(events.selects, 1);
}

TEST_F(UIGridTest, ShiftClicksAddOnlyWithSingleSelectionOff) {
    Add("a", u"0,0", u"1,1");
    Add("b", u"1,0", u"1,1");
    grid->ProcessMessage(GridClick(UIPoint(5, 5)));
    // Single selection is on by default, so shift is ignored and b replaces a.
    grid->ProcessMessage(GridClick(UIPoint(15, 5), true));
    EXPECT_EQ(Selected(), std::vector<std::string>{"b"});

    grid->SetSingleSelection(false);
    // The new item goes to the end, so the order is that of the clicks and not of the source.
    grid->ProcessMessage(GridClick(UIPoint(5, 5), true));
    EXPECT_EQ(Selected(), (std::vector<std::string>{"b", "a"}));
    events.selects = 0;
    grid->ProcessMessage(GridClick(UIPoint(35, 25), true));  // empty space
    EXPECT_EQ(Selected(), (std::vector<std::string>{"b", "a"}));
    EXPECT_EQ(events.selects, 0);
    // Without shift, a click on empty space clears the selection and raises the event once.
    grid->ProcessMessage(GridClick(UIPoint(35, 25)));
    EXPECT_TRUE(Selected().empty());
    EXPECT_EQ(events.selects, 1);

    grid->SetSingleSelection(false);
    grid->ProcessMessage(GridClick(UIPoint(5, 5)));
    grid->ProcessMessage(GridClick(UIPoint(15, 5), true));
    // Going back to single selection keeps the first selected item, a, and drops the rest.
    grid->SetSingleSelection(true);
    EXPECT_EQ(Selected(), std::vector<std::string>{"a"});
}

TEST_F(UIGridTest, NoSelectKeepsTheSelectionEmpty) {
    Add("a", u"0,0", u"1,1");
    Add("b", u"1,0", u"1,1");
    grid->ProcessMessage(GridClick(UIPoint(5, 5)));
    // Clears what is selected now and afterwards blocks both clicks and AddToSelection.
    grid->SetSelectionDisabled(true);
    EXPECT_TRUE(Selected().empty());
    grid->ProcessMessage(GridClick(UIPoint(15, 5)));
    grid->AddToSelection(source->GetChildByIndex(0));
    EXPECT_TRUE(Selected().empty());
}

TEST_F(UIGridTest, TheSelectionMapMarksOnlySelectedItemsInsideTheGrid) {
    UIData* a = Add("a", u"0,0", u"2,1");
    UIData* b = Add("b", u"3,1", u"1,2");
    UIData* over = Add("over", u"3,0", u"2,1");  // passes the right edge
    grid->SetSingleSelection(false);
    for (UIData* item : {a, b, over}) {
        grid->AddToSelection(item);
    }
    RecordingCanvas canvas;
    grid->Render(canvas);
    // One byte per cell, row by row, 4 to a row. Item a marks two cells of the first row and b one
    // cell in each of the other two. The item over would need column 4, so it marks nothing, not
    // even cell (3, 0), although it is selected.
    const std::vector<uint8_t> expected = {1, 1, 0, 0,  //
                                           0, 0, 0, 1,  //
                                           0, 0, 0, 1};
    EXPECT_EQ(grid->GetSelectionMap(), expected);

    // A removed item leaves the selection, and the map at the next draw.
    ASSERT_TRUE(source->RemoveChild(b));
    EXPECT_EQ(Selected(), (std::vector<std::string>{"a", "over"}));
    grid->Render(canvas);
    EXPECT_EQ(grid->GetSelectionMap(), (std::vector<uint8_t>{1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));

    // The item that passes the edge is still hit.
    grid->SetSingleSelection(true);
    // x = 45 lies beyond the grid's width of 40 pixels, in column 4, which only the item over
    // reaches.
    grid->ProcessMessage(GridClick(UIPoint(45, 5)));
    EXPECT_EQ(Selected(), std::vector<std::string>{"over"});
}

TEST_F(UIGridTest, ANewSourceEmptiesTheSelection) {
    grid->AddToSelection(Add("a", u"0,0", u"1,1"));
    UIRef<UIDataSource> other = MakeUIRef<UIDataSource>();
    grid->SetDataSource(other.Get());
    EXPECT_TRUE(Selected().empty());
    EXPECT_EQ(grid->GetFirstSelectedItem(), nullptr);
}

TEST_F(UIGridTest, OnlyVisibleItemsAreBuiltAndBadItemsAreLogged) {
    Add("a", u"0,0", u"1,1");
    Add("far", u"3,2", u"1,1");
    // Built directly because Add always writes an L value. The source accepts the record; the
    // problem is logged only later by the grid.
    UIRef<UIData> bad = MakeRecord("bad", {{"E", u"1,1"}, {"T", u"cell"}});
    ASSERT_TRUE(source->AddChild(bad.Get()));
    // At 20 x 20 pixels the item in cell (3, 2), which starts at (30, 20), is out of view. The
    // size must be restored without another Render before the hit test, since a draw at full size
    // could build that item as well.
    grid->SetSize(UIPoint(20, 20));
    RecordingCanvas canvas;
    grid->Render(canvas);
    // The far item lay outside the view, so the draw built nothing for it
    // and the hit test over it finds the grid.
    grid->SetSize(UIPoint(40, 30));
    EXPECT_EQ(grid->GetWidgetFromPoint(UIPoint(35, 25), false), grid.Get());
    bool logged = false;
    for (const std::string& line : LogLines()) {
        logged |= line.find("without a location tag (L)") != std::string::npos;
    }
    EXPECT_TRUE(logged);
    // A built item's widgets sit on its cells and take hit tests.
    UIWidget* hit = grid->GetWidgetFromPoint(UIPoint(5, 5), false);
    ASSERT_NE(hit, nullptr);
    // A result other than the grid shows that the draw built a widget for item a.
    EXPECT_NE(hit, grid.Get());
}

TEST_F(UIGridTest, SelectedItemPropertiesReachThePrimaryItem) {
    UIData* a = Add("a", u"0,0", u"1,1");
    // With nothing selected there is no item to receive the value, so the call fails.
    EXPECT_FALSE(grid->SetProperty("SelectedItem.Count", u"3"));
    grid->AddToSelection(a);
    // Sel is a short form of SelectedItem, and the prefix ignores case. The rest of the name is
    // handed to the first selected item, where the value can be read directly.
    ASSERT_TRUE(grid->SetProperty("Sel.Count", u"3"));
    std::u16string value;
    ASSERT_TRUE(a->GetProperty("Count", value));
    EXPECT_EQ(value, u"3");
    ASSERT_TRUE(grid->GetProperty("selecteditem.Count", value));
    EXPECT_EQ(value, u"3");
}

}  // namespace
