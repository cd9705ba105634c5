/*
 * Exercises a UIList over five text records by sending it mouse, wheel and key messages, then
 * reading back its selection, scroll position and drawn glyphs. The records sit in a data source
 * the list listens to, so editing a record also reaches the list. A callback counts selection
 * changes, and tests set the count to zero where only later changes matter. Unscrolled, a point
 * falls in row y / 18.
 */
#include "ui/widgets/UIList.h"

#include <gtest/gtest.h>

#include "ui/UIDataSource.h"
#include "ui/UIEventCallback.h"
#include "ui/styles/UIListStyle.h"
#include "ui/support/UITestKit.h"
#include "ui/widgets/UIText.h"

namespace {

using namespace uitest;

class ListSelectionEvents : public UIEventCallback {
public:
    void OnGenericSelectionChanged(UIWidget*) override { ++changes; }
    int changes = 0;
};

// Five rows 18 apart (16 high, padding 2) in a list 100 x 60.
class UIListTest : public UITest {
protected:
    UIListTest() {
        for (int i = 0; i < 5; ++i) {
            const std::u16string text = u"row " + UIUtils::NarrowToWide(std::to_string(i));
            // EXPECT is used because the fatal ASSERT macros cannot be used in a constructor.
            EXPECT_TRUE(source->AddChild(
                MakeRecord("r" + std::to_string(i), {{"Text", text.c_str()}}).Get()));
        }
        list->SetSize(UIPoint(100, 60));
        list->SetStyle(style.Get());
        list->SetDataSource(source.Get());
        list->AddCallback(&events);
    }
    // The callback object is declared after the list and so destroyed before it; it has to be
    // unregistered while it still exists.
    ~UIListTest() override { list->RemoveCallback(&events); }

    bool Send(int32_t kind, UIPoint at, int16_t wheel = 0) {
        UIMessage message = UIMessage::Make(kind, at);
        message.wheelDelta = wheel;
        return list->ProcessMessage(message);
    }

    UIRef<UIDataSource> source = MakeUIRef<UIDataSource>();
    UIRef<UIListStyle> style = MakeUIRef<UIListStyle>();
    UIRef<UIList> list = MakeUIRef<UIList>();
    ListSelectionEvents events;
};

TEST_F(UIListTest, ClickingTheSelectedRowAgainFiresNothing) {
    // The changes column is a running total. 20 and 30 both fall in row 1, 40 in row 2, and 500
    // lies past the last row, which leaves selection and count alone.
    const struct {
        UIPoint at;
        std::vector<int32_t> selection;
        int changes;
    } clicks[] = {{{5, 20}, {1}, 1}, {{5, 30}, {1}, 1}, {{5, 40}, {2}, 2}, {{5, 500}, {2}, 2}};
    for (const auto& c : clicks) {
        Send(UIMessage::LeftButtonDown, c.at);
        Send(UIMessage::LeftButtonUp, c.at);
        EXPECT_EQ(list->GetSelection(), c.selection) << c.at.y;
        EXPECT_EQ(events.changes, c.changes) << c.at.y;
    }
    // Five rows of 18 make 90; the last row's padding counts too.
    EXPECT_EQ(list->GetContentSize(), UIPoint(100, 90));
}

TEST_F(UIListTest, AnyNotificationOfTheSourceClearsTheSelection) {
    list->SetSelectedRow(3);
    events.changes = 0;
    // The edited record is row 0 while row 3 is selected: the selection goes whichever record
    // changed.
    ASSERT_TRUE(source->GetChildByIndex(0)->SetProperty("Text", u"changed"));
    EXPECT_TRUE(list->GetSelection().empty());
    EXPECT_EQ(events.changes, 1);
    // With five rows, 40 names no record, so a selected row read back may lie beyond the data.
    ASSERT_TRUE(list->SetProperty("SelectedRow", u"40"));  // stored unclamped
    EXPECT_EQ(list->GetSelectedRow(), 40);
}

TEST_F(UIListTest, HoverTrackingFollowsTheMouseUntilTheWheelMoves) {
    list->SetMultiSelection(false);
    list->SetTrackHover(true);
    list->SetFlag(UIWidget::kUserScrollable, true);
    EXPECT_TRUE(Send(UIMessage::MouseMove, UIPoint(5, 40)));
    EXPECT_EQ(list->GetSelectedRow(), 2);
    // One notch down steps from row 2 to 3 and suspends hover tracking, so the move to y 5 below
    // does not select row 0.
    EXPECT_TRUE(Send(UIMessage::MouseWheel, UIPoint(5, 40), -120));
    EXPECT_EQ(list->GetSelectedRow(), 3);
    Send(UIMessage::MouseMove, UIPoint(5, 5));
    EXPECT_EQ(list->GetSelectedRow(), 3);

    // A press resumes the tracking, and the next move selects row 1 again.
    EXPECT_TRUE(Send(UIMessage::LeftButtonDown, UIPoint(5, 5)));
    Send(UIMessage::MouseMove, UIPoint(5, 20));
    EXPECT_EQ(list->GetSelectedRow(), 1);
    events.changes = 0;
    EXPECT_FALSE(list->GetReleasedInside());
    // The release is not consumed, yet it is noted as inside and reports one change, although the
    // hover had already selected row 1.
    EXPECT_FALSE(Send(UIMessage::LeftButtonUp, UIPoint(5, 20)));
    EXPECT_TRUE(list->GetReleasedInside());
    EXPECT_EQ(events.changes, 1);
}

TEST_F(UIListTest, KeysMoveOnlyWhenUserScrollable) {
    list->SetSelectedRow(1);
    // Without the flag the key is neither consumed nor acted on.
    list->SetFlag(UIWidget::kUserScrollable, false);
    UIMessage down = UIMessage::Make(UIMessage::KeyDown, UIPoint());
    down.key = UIKey::Down;
    EXPECT_FALSE(list->ProcessMessage(down));
    EXPECT_EQ(list->GetSelectedRow(), 1);
    list->SetFlag(UIWidget::kUserScrollable, true);
    down.key = UIKey::End;
    EXPECT_TRUE(list->ProcessMessage(down));
    EXPECT_EQ(list->GetCurrentRow(), 4);
    // The last row ends at 90, so a view 60 high has to start at 30 to show it whole.
    EXPECT_EQ(list->GetScrollLocation().y, 90 - 60);
    down.key = UIKey::Up;
    EXPECT_TRUE(list->ProcessMessage(down));
    EXPECT_EQ(list->GetSelection(), std::vector<int32_t>{3});
}

TEST_F(UIListTest, OnlyTheRowsInViewAreDrawn) {
    // With 205 records, rows drawn outside the view would show up as extra codes. Row 3 starts at
    // 54 and is the last to begin above 60.
    for (int i = 0; i < 200; ++i) {
        EXPECT_TRUE(source->AddChild(MakeRecord("more", {{"Text", u"x"}}).Get()));
    }
    FixedFont font;
    style->GetTextWidget().SetFont(font.Get());
    RecordingCanvas canvas;
    list->Render(canvas);
    // Four rows meet a view 60 high (spaces draw no glyph).
    EXPECT_EQ(FixedFont::Codes(canvas), u"row0row1row2row3");
}

}  // namespace
