/*
 * Exercises a UIListbox that lays out the records of a data source with a row template, along a
 * strip that runs down or across. The tests send messages, set properties or change the source,
 * then compare the selected index, the selected record's name, the scroll position and the string
 * of events. Checking index and name together tells a moved record from a changed selection.
 * Scrolling during a drag advances with the global UIClock, which the test steps by hand.
 */
#include "ui/widgets/UIListbox.h"

#include <gtest/gtest.h>

#include "ui/UIClock.h"
#include "ui/UIData.h"
#include "ui/UIDataSource.h"
#include "ui/UIEventCallback.h"
#include "ui/styles/UIListboxStyle.h"
#include "ui/support/FixedFont.h"
#include "ui/support/UITestKit.h"
#include "ui/templates/UITemplate.h"

namespace {

using namespace uitest;

// The list box's events in the order they came: 's' select, 'd' data
// changed, 'c' double click.
class ListEvents : public UIEventCallback {
public:
    void OnListboxSelect(UIWidget*) override { seen += 's'; }
    void OnListboxDataChanged(UIWidget*) override { seen += 'd'; }
    void OnListboxDoubleClick(UIWidget*) override { seen += 'c'; }
    std::string seen;
};

UIMessage ListMessage(int32_t kind, UIPoint at) {
    UIMessage message = UIMessage::Make(kind, at);
    // A move carries the held button, which makes it a drag; for the other kinds the field stays
    // 0.
    message.leftButton = kind == UIMessage::MouseMove ? 1 : 0;
    return message;
}

// A vertical box 100 x 100 of rows 100 x 20 over records named r0, r1, ...
class UIListboxTest : public UITest {
protected:
    UIListboxTest() {
        rows->SetSize(100, 20);
        EXPECT_TRUE(style->SetProperty("Layout", u"vertical"));
        box->SetSize(UIPoint(100, 100));
        box->SetStyle(style.Get());
        box->SetRowTemplate(rows.Get());
        box->SetDataSource(source.Get());
        box->AddCallback(&events);
    }
    // The events object is destroyed before the box, since it is declared later, so it must be
    // unregistered here.
    ~UIListboxTest() override { box->RemoveCallback(&events); }

    // Numbering starts at 0 on each call, so a second call in the same test would repeat names and
    // Order values.
    void Fill(int count) {
        for (int i = 0; i < count; ++i) {
            UIRef<UIData> record = MakeUIRef<UIData>();
            record->SetName("r" + std::to_string(i));
            EXPECT_TRUE(record->SetProperty("Order", UIUtils::NarrowToWide(std::to_string(i))));
            EXPECT_TRUE(source->AddChild(record.Get()));
        }
        // Whatever filling the source reported is dropped, so a test's event string starts empty.
        events.seen.clear();
    }
    std::string Selected() const {
        UIData* record = box->GetSelectedItem();
        // "none" cannot be mistaken for a record, because Fill gives names made of r and a number.
        return record != nullptr ? record->GetName() : "none";
    }

    UIRef<UIListbox> box = MakeUIRef<UIListbox>();
    UIRef<UIListboxStyle> style = MakeUIRef<UIListboxStyle>();
    UIRef<UITemplate> rows = MakeUIRef<UITemplate>();
    UIRef<UIDataSource> source = MakeUIRef<UIDataSource>();
    ListEvents events;
};

TEST_F(UIListboxTest, ScrollingToARowKeepsTheViewFull) {
    Fill(10);
    // Ten rows of 20 make 200, so a view of 100 can scroll to 100 at most. Row 2 goes to 40, its
    // own start; row 8 would start at 160 and stops at 100; row -3 stops at 0.
    const struct {
        int32_t row;
        int32_t y;
    } cases[] = {{8, 100}, {-3, 0}, {2, 40}, {5, 100}, {100, 100}};
    for (const auto& c : cases) {
        box->ScrollToRow(c.row);
        EXPECT_EQ(box->GetScrollLocation().y, c.y) << c.row;
    }
    EXPECT_EQ(box->GetScrollExtent(), UIPoint(100, 200));
}

TEST_F(UIListboxTest, ACallbackThatConsumesTheWheelKeepsItFromTheList) {
    Fill(5);
    box->SetSelectedItemIndex(2);
    struct WheelTaker : UIEventCallback {
        bool OnMessage(UIWidget*, const UIMessage& message) override {
            // Returning false takes the message away from the list, while ProcessMessage still
            // reports it as consumed.
            return message.kind != UIMessage::MouseWheel;
        }
    } taker;
    box->AddCallback(&taker);
    UIMessage wheel = UIMessage::Make(UIMessage::MouseWheel, UIPoint(50, 50));
    wheel.wheelDelta = -120;
    EXPECT_TRUE(box->ProcessMessage(wheel));
    EXPECT_EQ(box->GetSelectedItemIndex(), 2);
    // The local callback must be removed before it goes out of scope. The same message then
    // reaches the list and steps from 2 to 3.
    box->RemoveCallback(&taker);
    EXPECT_TRUE(box->ProcessMessage(wheel));
    EXPECT_EQ(box->GetSelectedItemIndex(), 3);
}

TEST_F(UIListboxTest, DraggingOutsideScrollsByTheDistanceOverTheSpeed) {
    Fill(10);
    box->ProcessMessage(ListMessage(UIMessage::LeftButtonDown, UIPoint(50, 30)));
    EXPECT_EQ(box->GetSelectedItemIndex(), 1);
    // The point lies 35 below the box's edge at 100, which gives a velocity of 4. The selection
    // follows the pointer even out there: 135 / 20 is row 6.
    box->ProcessMessage(ListMessage(UIMessage::MouseMove, UIPoint(50, 135)));
    EXPECT_EQ(box->GetAutoScrollVelocity(), 4);
    EXPECT_EQ(box->GetSelectedItemIndex(), 6);
    // The scroll moves by the velocity for each unit of clock time, and the row under the resting
    // pointer is selected anew after a step.
    UIClock::GetGlobal()->Advance(1);
    EXPECT_EQ(box->GetScrollLocation().y, 4);
    UIClock::GetGlobal()->Advance(1);
    EXPECT_EQ(box->GetScrollLocation().y, 8);
    EXPECT_EQ(box->GetSelectedItemIndex(), 7);  // (8 + 135) / 20
    // Above the top edge the sign turns: 5 outside gives -1. The clock does not advance before the
    // release, so the scroll stays at 8.
    box->ProcessMessage(ListMessage(UIMessage::MouseMove, UIPoint(50, -5)));
    EXPECT_EQ(box->GetAutoScrollVelocity(), -1);
    box->ProcessMessage(ListMessage(UIMessage::LeftButtonUp, UIPoint(50, -5)));
    EXPECT_EQ(box->GetAutoScrollVelocity(), 0);
    // The release ended the scrolling, so time passing no longer moves the view.
    UIClock::GetGlobal()->Advance(5);
    EXPECT_EQ(box->GetScrollLocation().y, 8);

    // A speed of 0 turns drag selection off.
    ASSERT_TRUE(box->SetProperty("AutoScrollSpeed", u"0"));
    box->ProcessMessage(ListMessage(UIMessage::LeftButtonDown, UIPoint(50, 30)));
    box->ProcessMessage(ListMessage(UIMessage::MouseMove, UIPoint(50, 135)));
    EXPECT_EQ(box->GetAutoScrollVelocity(), 0);
    box->ProcessMessage(ListMessage(UIMessage::LeftButtonUp, UIPoint(50, 135)));
}

TEST_F(UIListboxTest, TheIndexPropertyClampsAndAlwaysFires) {
    Fill(3);
    ASSERT_TRUE(box->SetProperty("SelectedItemIndex", u"50"));
    EXPECT_EQ(box->GetSelectedItemIndex(), 2);
    EXPECT_EQ(Selected(), "r2");
    // Setting the property to the index already selected still fires, hence the second s.
    // SetSelectedItemIndex with the same index, below, does not.
    ASSERT_TRUE(box->SetProperty("SelectedItemIndex", u"2"));
    EXPECT_EQ(events.seen, "ss");
    box->SetSelectedItemIndex(2);
    EXPECT_EQ(events.seen, "ss");
    // Text that is not a number is refused instead of being read as 0.
    EXPECT_FALSE(box->SetProperty("SelectedItemIndex", u"x"));

    // The selected record's properties are reachable through the box.
    std::u16string order;
    ASSERT_TRUE(box->GetProperty("SelectedItem.Order", order));
    EXPECT_EQ(order, u"2");
    // The prefix is matched without regard to case, and the value is written to the record in the
    // source, not to a copy.
    ASSERT_TRUE(box->SetProperty("selecteditem.Order", u"7"));
    ASSERT_TRUE(source->GetChildByIndex(2)->GetProperty("Order", order));
    EXPECT_EQ(order, u"7");
    box->SetSelectedItemIndex(-1);
    // With nothing selected the path leads to no record, so the read fails.
    EXPECT_FALSE(box->GetProperty("SelectedItem.Order", order));
}

TEST_F(UIListboxTest, RemovalsMoveOrClampTheSelectionAndSortingFollowsTheRecord) {
    Fill(4);
    box->SetSelectedItemIndex(3);
    events.seen.clear();
    // The selected last record goes, so index 3 is clamped to 2 and another record becomes
    // selected. The data event comes before the selection event.
    ASSERT_TRUE(source->RemoveChild(source->GetChildByIndex(3)));
    EXPECT_EQ(events.seen, "ds");
    EXPECT_EQ(box->GetSelectedItemIndex(), 2);
    EXPECT_EQ(Selected(), "r2");

    events.seen.clear();
    // Removing a record in front moves r2 from index 2 to 1. The record stays selected, but the
    // changed index still counts as a selection event.
    ASSERT_TRUE(source->RemoveChild(source->GetChildByIndex(0)));
    EXPECT_EQ(events.seen, "ds");
    EXPECT_EQ(box->GetSelectedItemIndex(), 1);
    EXPECT_EQ(Selected(), "r2");

    events.seen.clear();
    // Only r1 and r2 are left; in descending order r2 comes first. The index follows it to 0
    // without a selection event, unlike after a removal.
    source->SetSortKey(UIDataSource::kSortDescending, UIDataSource::kSortInteger, "Order");
    EXPECT_EQ(box->GetSelectedItemIndex(), 0);
    EXPECT_EQ(Selected(), "r2");
    EXPECT_EQ(events.seen.find('s'), std::string::npos);
}

TEST_F(UIListboxTest, PressesOutsideTheRowsClampOrClear) {
    Fill(3);
    // The three rows end at 60. A press at 90 is inside the box but below them and takes the last
    // row, while one above the top clears the selection.
    box->ProcessMessage(ListMessage(UIMessage::LeftButtonDown, UIPoint(50, 90)));
    EXPECT_EQ(box->GetSelectedItemIndex(), 2);
    box->ProcessMessage(ListMessage(UIMessage::LeftButtonUp, UIPoint(50, 90)));
    box->ProcessMessage(ListMessage(UIMessage::LeftButtonDown, UIPoint(50, -4)));
    EXPECT_EQ(box->GetSelectedItemIndex(), -1);
    EXPECT_EQ(Selected(), "none");
    box->ProcessMessage(ListMessage(UIMessage::LeftButtonUp, UIPoint(50, -4)));
    // One event for each press; the releases add none.
    EXPECT_EQ(events.seen, "ss");
}

TEST_F(UIListboxTest, KeysAndTheWheelStepAlongTheStrip) {
    Fill(8);
    box->SetFlag(UIWidget::kUserScrollable, true);
    box->SetSelectedItemIndex(4);
    UIMessage key = UIMessage::Make(UIMessage::KeyDown, UIPoint());
    key.key = UIKey::Down;
    box->ProcessMessage(key);
    EXPECT_EQ(box->GetSelectedItemIndex(), 5);
    // Row 5 ends at 120: the view follows so that it ends there.
    EXPECT_EQ(box->GetScrollLocation().y, 20);
    UIMessage wheel = UIMessage::Make(UIMessage::MouseWheel, UIPoint());
    // On a vertical strip an upward notch steps back, from 5 to 4.
    wheel.wheelDelta = 120;
    box->ProcessMessage(wheel);
    EXPECT_EQ(box->GetSelectedItemIndex(), 4);

    // Across: a downward notch steps back, an upward one on.
    ASSERT_TRUE(style->SetProperty("Layout", u"horizontal"));
    // The rows are turned along with the layout, 20 wide, so that they line up across the box. The
    // steps below start from index 4 and build on one another.
    rows->SetSize(20, 100);
    const struct {
        int16_t delta;
        int32_t index;
    } cases[] = {{-120, 3}, {120, 4}, {120, 5}};
    for (const auto& c : cases) {
        wheel.wheelDelta = c.delta;
        box->ProcessMessage(wheel);
        EXPECT_EQ(box->GetSelectedItemIndex(), c.index) << c.delta;
    }
}

TEST_F(UIListboxTest, ADoubleClickIsConsumedAndAPlainPressPassesOn) {
    Fill(3);
    box->SetSelectedItemIndex(0);
    events.seen.clear();
    // The double click is reported on its own, without a selection event, as row 0 is already
    // selected.
    EXPECT_TRUE(box->ProcessMessage(ListMessage(UIMessage::LeftDoubleClick, UIPoint(50, 5))));
    EXPECT_EQ(events.seen, "c");
    // A press on the row already selected changes nothing; the box hands it
    // to the widget base.
    const bool consumed =
        box->ProcessMessage(ListMessage(UIMessage::LeftButtonDown, UIPoint(50, 5)));
    // The base's answer is not written down as a constant: a widget of the same size gets the same
    // press, and the two results have to agree.
    UIRef<TestWidget> plain = MakeUIRef<TestWidget>();
    plain->SetSize(UIPoint(100, 100));
    EXPECT_EQ(consumed,
              plain->ProcessMessage(ListMessage(UIMessage::LeftButtonDown, UIPoint(50, 5))));
    EXPECT_EQ(events.seen, "c");
}

TEST_F(UIListboxTest, RowsWithoutLengthDivideNothing) {
    Fill(3);
    // The size changes after the box is set up and filled, and the box goes by the new one. With a
    // length of 0 a point cannot be divided into a row, so the press selects nothing and scrolling
    // stays at 0.
    rows->SetSize(100, 0);
    box->ProcessMessage(ListMessage(UIMessage::LeftButtonDown, UIPoint(50, 30)));
    EXPECT_EQ(box->GetSelectedItemIndex(), -1);
    box->ScrollToRow(2);
    EXPECT_EQ(box->GetScrollLocation().y, 0);
    RecordingCanvas canvas;
    // Drawing and the release have no expectations of their own; they only need to complete with
    // rows of no length.
    box->Render(canvas);
    box->ProcessMessage(ListMessage(UIMessage::LeftButtonUp, UIPoint(50, 30)));
}

TEST_F(UIListboxTest, OnlyTheRowsInViewAreBuiltAndDrawnInPlace) {
    FixedFont font;
    UIRef<TestContainer> root = MakeUIRef<TestContainer>();
    // The row text names its font by a path from the root, so the font and the box are placed
    // under the same one.
    ASSERT_TRUE(root->AddChild(font.Get()));
    ASSERT_TRUE(root->AddChild(box.Get()));
    // Each row draws its record's name, so the digit in it tells which row a glyph belongs to.
    rows->SetTemplateText(u"<Text Size=100,20 Font=\"/fixed\">$Name$</Text>");
    Fill(10);
    box->SetScrollLocation(UIPoint(0, 30));

    // As a page draws the box: clipped to it, shifted by its scroll.
    RecordingCanvas canvas;
    ASSERT_TRUE(canvas.Clip(0, 0, 100, 100));
    // Render does not apply the scroll itself; the caller shifts the canvas.
    canvas.Translate(0, -30);
    box->Render(canvas);
    std::vector<std::pair<char16_t, float>> digits;
    for (const RecordingCanvas::Quad& quad : canvas.quads) {
        const char16_t code = FixedFont::CodeOf(quad);
        // The r of each name is skipped, which leaves one glyph per row.
        if (code >= u'0' && code <= u'9') {
            digits.emplace_back(code, quad.corners[0].y);
        }
    }
    // Rows 1 to 6 meet the view from 30 to 130; each sits at its row's
    // place less the scroll.
    ASSERT_EQ(digits.size(), 6u);
    for (size_t i = 0; i < digits.size(); ++i) {
        EXPECT_EQ(digits[i].first, u'1' + i);
        // Row 1 would start at 20 - 30 = -10 and is cut to 0 by the clip; row 2 lands at 10 and
        // row 6 at 90.
        EXPECT_EQ(digits[i].second, std::max(0.0f, 20.0f * (i + 1) - 30.0f)) << i;
    }
    // Render has to undo every canvas state it saves, or later drawing would inherit it.
    EXPECT_EQ(canvas.GetStateDepth(), 0u);
}

}  // namespace
