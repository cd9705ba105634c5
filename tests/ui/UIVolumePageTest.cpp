#include "ui/widgets/UIVolumePage.h"

#include <gtest/gtest.h>

#include "ui/UIEventCallback.h"
#include "ui/support/UITestKit.h"

namespace {

using namespace uitest;

class VolumeSelectEvents : public UIEventCallback {
public:
    void OnVolumePageSelect(UIWidget*) override { ++selects; }
    int selects = 0;
};

UIMessage VolumePress(UIPoint at, bool control = false) {
    UIMessage message = UIMessage::Make(UIMessage::LeftButtonDown, at);
    message.leftControl = control ? 1 : 0;
    return message;
}

UIMessage VolumeKey(uint16_t key) {
    UIMessage message = UIMessage::Make(UIMessage::KeyDown, UIPoint());
    message.key = key;
    return message;
}

class UIVolumePageTest : public UITest {
protected:
    UIVolumePageTest() {
        page->SetSize(UIPoint(138, 100));
        page->AddCallback(&events);
    }
    ~UIVolumePageTest() override { page->RemoveCallback(&events); }

    std::vector<TestWidget*> AddCells(int n) {
        std::vector<TestWidget*> cells;
        for (int i = 0; i < n; ++i) {
            UIRef<TestWidget> cell = MakeUIRef<TestWidget>();
            cell->SetName("c" + std::to_string(i));
            cell->SetSize(UIPoint(32, 32));
            EXPECT_TRUE(page->AddChild(cell.Get()));
            cells.push_back(cell.Get());
        }
        page->PackCells();
        return cells;
    }
    // Positions of the activated cells.
    std::vector<int> Active(const std::vector<TestWidget*>& cells) const {
        std::vector<int> on;
        for (size_t i = 0; i < cells.size(); ++i) {
            if (cells[i]->HasFlag(UIWidget::kActivated)) {
                on.push_back(static_cast<int>(i));
            }
        }
        return on;
    }

    UIRef<UIVolumePage> page = MakeUIRef<UIVolumePage>();
    VolumeSelectEvents events;
};

TEST_F(UIVolumePageTest, FixedColumnsShareThePageWidth) {
    ASSERT_TRUE(page->SetProperty("CellCountFixed", u"4,0"));
    ASSERT_TRUE(page->SetProperty("CellPadding", u"2,2"));
    std::vector<TestWidget*> cells = AddCells(5);
    EXPECT_EQ(page->GetCellSize().x, 32);  // (138 - 5 x 2) / 4
    const UIPoint expected[] = {{2, 2}, {36, 2}, {70, 2}, {104, 2}, {2, 36}};
    for (size_t i = 0; i < cells.size(); ++i) {
        EXPECT_EQ(cells[i]->GetLocation(), expected[i]) << i;
    }
    EXPECT_EQ(page->GetCellCount(), UIPoint(4, 2));
}

TEST_F(UIVolumePageTest, BottomAlignmentMovesAShortGridDown) {
    ASSERT_TRUE(page->SetProperty("CellAlignmentV", u"bottom"));
    EXPECT_FALSE(page->SetProperty("CellAlignmentV", u"middle"));
    std::u16string word;
    ASSERT_TRUE(page->GetProperty("CellAlignmentV", word));
    EXPECT_EQ(word, u"bottom");
    std::vector<TestWidget*> cells = AddCells(2);
    // One row: 34 + 2 high on a page 100 high, so 64 lower.
    EXPECT_EQ(cells[0]->GetLocation(), UIPoint(2, 66));
    EXPECT_EQ(cells[1]->GetLocation(), UIPoint(36, 66));
}

TEST_F(UIVolumePageTest, OnOneRowUpAndDownMoveToTheNeighbours) {
    page->SetSize(UIPoint(300, 100));
    std::vector<TestWidget*> cells = AddCells(3);
    ASSERT_EQ(page->GetCellCount().y, 1);
    page->ProcessMessage(VolumePress(UIPoint(40, 10)));
    EXPECT_EQ(Active(cells), std::vector<int>{1});
    page->ProcessMessage(VolumeKey(UIKey::Down));
    EXPECT_EQ(Active(cells), std::vector<int>{2});
    page->ProcessMessage(VolumeKey(UIKey::Up));
    page->ProcessMessage(VolumeKey(UIKey::Up));
    EXPECT_EQ(Active(cells), std::vector<int>{0});
    EXPECT_EQ(page->GetCurrentCell(), cells[0]);
}

TEST_F(UIVolumePageTest, ControlClickOnTheOnlyActiveCellLeavesNoCurrentCell) {
    std::vector<TestWidget*> cells = AddCells(3);
    page->ProcessMessage(VolumePress(UIPoint(10, 10)));
    ASSERT_EQ(page->GetCurrentCell(), cells[0]);
    events.selects = 0;
    page->ProcessMessage(VolumePress(UIPoint(10, 10), true));
    EXPECT_TRUE(Active(cells).empty());
    EXPECT_EQ(page->GetCurrentCell(), nullptr);
    EXPECT_EQ(events.selects, 1);
    // A plain click on the same cell again changes something and fires.
    page->ProcessMessage(VolumePress(UIPoint(10, 10)));
    page->ProcessMessage(VolumePress(UIPoint(10, 10)));
    EXPECT_EQ(events.selects, 2);
}

TEST_F(UIVolumePageTest, HidingThePageDeactivatesEveryCellAndFiresOnce) {
    std::vector<TestWidget*> cells = AddCells(3);
    page->ProcessMessage(VolumePress(UIPoint(10, 10)));
    page->ProcessMessage(VolumePress(UIPoint(40, 10), true));
    ASSERT_EQ(Active(cells), (std::vector<int>{0, 1}));
    events.selects = 0;
    page->SetVisible(false);
    EXPECT_TRUE(Active(cells).empty());
    EXPECT_EQ(events.selects, 1);
    EXPECT_EQ(page->GetCurrentCell(), nullptr);
    EXPECT_FALSE(cells[2]->IsVisible());
    page->SetVisible(true);
    EXPECT_TRUE(cells[2]->IsVisible());
}

TEST_F(UIVolumePageTest, CellMaxRefusesTheNextChildWhicheverWayItComes) {
    ASSERT_TRUE(page->SetProperty("CellMax", u"2"));
    std::vector<TestWidget*> cells = AddCells(2);
    UIRef<TestWidget> more = MakeUIRef<TestWidget>();
    EXPECT_FALSE(page->AddChild(more.Get()));
    EXPECT_FALSE(page->InsertChildAfter(more.Get(), cells[0]));
    EXPECT_EQ(page->GetChildCount(), 2);
}

TEST_F(UIVolumePageTest, InsertionsSitDirectlyBesideTheSibling) {
    std::vector<TestWidget*> cells = AddCells(3);
    UIRef<TestWidget> after = MakeUIRef<TestWidget>();
    after->SetName("after");
    UIRef<TestWidget> before = MakeUIRef<TestWidget>();
    before->SetName("before");
    ASSERT_TRUE(page->InsertChildAfter(after.Get(), cells[0]));
    ASSERT_TRUE(page->InsertChildBefore(before.Get(), cells[2]));
    EXPECT_EQ(ChildNames(*page), (std::vector<std::string>{"c0", "after", "c1", "before", "c2"}));
    EXPECT_TRUE(page->NeedsPack());
}

TEST_F(UIVolumePageTest, TheDragTypeIsAddedToEachCellOnce) {
    ASSERT_TRUE(page->SetProperty("CellDragAccepts", u"item"));
    ASSERT_TRUE(page->SetProperty("CellForceDragable", u"true"));
    std::vector<TestWidget*> cells = AddCells(3);
    ASSERT_TRUE(cells[1]->SetProperty("DragAccepts", u"item"));
    ASSERT_TRUE(cells[2]->SetProperty("DragAccepts", u"gear"));
    page->PackCells();
    page->PackCells();
    const char16_t* expected[] = {u"item", u"item", u"gear,item"};
    for (size_t i = 0; i < cells.size(); ++i) {
        std::u16string accepts;
        ASSERT_TRUE(cells[i]->GetProperty("DragAccepts", accepts));
        EXPECT_EQ(accepts, expected[i]) << i;
        EXPECT_TRUE(cells[i]->HasFlag(UIWidget::kDragable));
    }
}

TEST_F(UIVolumePageTest, RemovingAnActiveCellFiresAndForgetsIt) {
    std::vector<TestWidget*> cells = AddCells(2);
    page->ProcessMessage(VolumePress(UIPoint(40, 10)));
    events.selects = 0;
    const UIRef<TestWidget> keep(cells[1]);
    ASSERT_TRUE(page->RemoveChild(cells[1]));
    EXPECT_EQ(events.selects, 1);
    EXPECT_EQ(page->GetCurrentCell(), nullptr);
    EXPECT_FALSE(keep->HasFlag(UIWidget::kActivated));
    EXPECT_EQ(keep->GetCallbackCount(), 0u);
}

TEST_F(UIVolumePageTest, ActiveCellsGetAnOutlineWithoutAnOverlay) {
    std::vector<TestWidget*> cells = AddCells(2);
    page->ProcessMessage(VolumePress(UIPoint(40, 10)));
    RecordingCanvas canvas;
    page->Render(canvas);
    ASSERT_EQ(canvas.polylines.size(), 1u);
    ASSERT_EQ(canvas.polylines[0].size(), 5u);
    EXPECT_EQ(canvas.polylines[0][0].x, 36.0f);
    EXPECT_EQ(canvas.polylines[0][2].y, 34.0f);
}

}  // namespace
