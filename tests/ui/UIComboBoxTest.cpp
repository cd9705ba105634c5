/*
 * Drives a combo box built from a textbox, a button and a pop-up page with a list and a scrollbar.
 * The fixture places the box and two named styles in a screen page that is also the manager's root
 * page, Fill supplies records, and ToPopup sends input straight to the pop-up. Hovering moves the
 * list's highlight alone, and a commit (a release on a row, Enter, or a press on the box) carries
 * a row over into the combo's own index. The commit tests therefore open the pop-up first, send
 * messages next, and then compare index, text or event count.
 */
#include "ui/widgets/UIComboBox.h"

#include <gtest/gtest.h>

#include "ui/UIDataSource.h"
#include "ui/UIEventCallback.h"
#include "ui/styles/UIListStyle.h"
#include "ui/styles/UIScrollbarStyle.h"
#include "ui/support/UITestKit.h"
#include "ui/widgets/UIButton.h"
#include "ui/widgets/UIList.h"
#include "ui/widgets/UIScrollbar.h"
#include "ui/widgets/UITextbox.h"

namespace {

using namespace uitest;

class ComboSelectionEvents : public UIEventCallback {
public:
    void OnGenericSelectionChanged(UIWidget*) override { ++changes; }
    int changes = 0;
};

// A combo box 64 x 16 at (20, 30) on the screen page; list rows 18 apart.
class UIComboBoxTest : public UITest {
protected:
    // The styles are named and put in the same page as the combo before ListStyle and
    // ScrollbarStyle refer to them by those names. The combo gets a location but no size, so the
    // tests run on its default size.
    UIComboBoxTest() {
        screen->SetSize(UIPoint(640, 480));
        UIManager::GetInstance()->SetRootPage(screen.Get());
        listStyle->SetName("rows");
        barStyle->SetName("bar");
        (void)screen->AddChild(listStyle.Get());
        (void)screen->AddChild(barStyle.Get());
        (void)screen->AddChild(combo.Get());
        combo->SetLocation(UIPoint(20, 30));
        EXPECT_TRUE(combo->SetProperty("ListStyle", u"rows"));
        EXPECT_TRUE(combo->SetProperty("ScrollbarStyle", u"bar"));
        combo->AddCallback(&events);
    }
    // The combo was given the plain address of events. Being the last member, events is destroyed
    // before combo, so it is unhooked here while both still exist.
    ~UIComboBoxTest() override { combo->RemoveCallback(&events); }

    // Appends n records with the texts item 0, item 1 and so on, then hands the source to the
    // combo. Records from an earlier call stay, so a test that fills twice clears the source in
    // between.
    void Fill(int n) {
        for (int i = 0; i < n; ++i) {
            const std::u16string text = u"item " + UIUtils::NarrowToWide(std::to_string(i));
            EXPECT_TRUE(source->AddChild(
                MakeRecord("r" + std::to_string(i), {{"Text", text.c_str()}}).Get()));
        }
        combo->SetDataSource(source.Get());
    }
    // A message to the pop-up page, in its coordinates.
    bool ToPopup(int32_t kind, UIPoint at, uint16_t key = 0) {
        // Needs a pop-up page, so callers open the pop-up first. In its coordinates y 0 to 15 is
        // the box and the rows begin at 16.
        UIMessage message = UIMessage::Make(kind, at);
        message.key = key;
        return combo->GetPopupPage()->ProcessMessage(message);
    }

    UIRef<UIPage> screen = MakeUIRef<UIPage>();
    UIRef<UIListStyle> listStyle = MakeUIRef<UIListStyle>();
    UIRef<UIScrollbarStyle> barStyle = MakeUIRef<UIScrollbarStyle>();
    UIRef<UIComboBox> combo = MakeUIRef<UIComboBox>();
    UIRef<UIDataSource> source = MakeUIRef<UIDataSource>();
    ComboSelectionEvents events;
};

TEST_F(UIComboBoxTest, TheButtonSitsAtTheRightEndOfTheBox) {
    EXPECT_EQ(combo->GetSize(), UIPoint(64, 16));
    // The button takes the rightmost 16 of 64, which leaves x = 48 and a textbox 48 wide. With
    // ButtonWidth 20 both numbers become 64 - 20 = 44.
    EXPECT_EQ(combo->GetButton()->GetLocation(), UIPoint(48, 0));
    EXPECT_EQ(combo->GetTextbox()->GetSize(), UIPoint(48, 16));
    ASSERT_TRUE(combo->SetProperty("ButtonWidth", u"20"));
    EXPECT_EQ(combo->GetButton()->GetLocation(), UIPoint(44, 0));
    EXPECT_EQ(combo->GetTextbox()->GetSize(), UIPoint(44, 16));
    EXPECT_EQ(combo->GetButton()->GetName(), "ComboButton");
    EXPECT_TRUE(combo->GetTextbox()->HasFlag(UIWidget::kTransient));
}

// Fill is not called, so the combo has no source. The pop-up still opens over the box, with a list
// of height 0, and -1 stands for no selection.
TEST_F(UIComboBoxTest, WithoutASourceThePopupOpensEmpty) {
    combo->OpenPopup();
    ASSERT_TRUE(combo->IsPopupOpen());
    EXPECT_EQ(combo->GetPopupList()->GetHeight(), 0);
    EXPECT_EQ(combo->GetPopupList()->GetRowCount(), 0);
    EXPECT_TRUE(combo->GetTextbox()->GetLocalText().empty());
    EXPECT_EQ(combo->GetSelectedIndex(), -1);
    EXPECT_EQ(combo->GetPopupPage()->GetLocation(), UIPoint(20, 30));
}

TEST_F(UIComboBoxTest, AShortListIsOnlyAsTallAsItsRows) {
    // Two rows of 18 give 36 and three give 54, while ten would need 180 and are cut to 64, which
    // is the case where the scrollbar shows.
    const struct {
        int records;
        int32_t height;
        bool bar;
    } cases[] = {{2, 36, false}, {3, 54, false}, {10, 64, true}};
    for (const auto& c : cases) {
        source->Clear();
        Fill(c.records);
        combo->OpenPopup();
        EXPECT_EQ(combo->GetPopupList()->GetHeight(), c.height) << c.records;
        EXPECT_EQ(combo->GetPopupList()->GetLocation(), UIPoint(0, 16));
        // The page covers the box as well as the list, hence the extra 16.
        EXPECT_EQ(combo->GetPopupPage()->GetHeight(), c.height + 16);
        EXPECT_EQ(combo->GetPopupScrollbar()->IsVisible(), c.bar) << c.records;
    }
}

TEST_F(UIComboBoxTest, HoverHighlightsAndAReleaseOnARowCommits) {
    Fill(3);
    ASSERT_TRUE(combo->SetProperty("SelectedIndex", u"0"));
    EXPECT_EQ(combo->GetTextbox()->GetLocalText(), u"item 0");
    // Setting the index may already have been counted; the reset makes the final count that of the
    // commit alone.
    events.changes = 0;
    combo->OpenPopup();
    // 40 below the top of the list falls in row 40 / 18 = 2. The highlight goes there while the
    // combo keeps index 0 and sends nothing.
    ToPopup(UIMessage::MouseMove, UIPoint(5, 16 + 40));
    EXPECT_EQ(combo->GetPopupList()->GetSelectedRow(), 2);
    EXPECT_EQ(combo->GetSelectedIndex(), 0);
    EXPECT_EQ(events.changes, 0);
    // 20 / 18 = 1, so the release takes row 1 although the hover had left row 2 highlighted.
    ToPopup(UIMessage::LeftButtonDown, UIPoint(5, 16 + 20));
    ToPopup(UIMessage::LeftButtonUp, UIPoint(5, 16 + 20));
    EXPECT_EQ(combo->GetSelectedIndex(), 1);
    EXPECT_EQ(combo->GetTextbox()->GetLocalText(), u"item 1");
    EXPECT_EQ(events.changes, 1);
}

TEST_F(UIComboBoxTest, EnterAndAClickOnTheBoxCommitToo) {
    Fill(3);
    // Neither message points at a row: the key has an empty position and (5, 5) lies on the box
    // above the list. The row taken is the one hovered before.
    const struct {
        int32_t kind;
        UIPoint at;
        uint16_t key;
    } commits[] = {{UIMessage::KeyDown, UIPoint(), UIKey::Enter},
                   {UIMessage::LeftButtonDown, UIPoint(5, 5), 0}};
    int32_t row = 1;
    for (const auto& c : commits) {
        combo->OpenPopup();
        // The row changes with each pass, so the second commit cannot pass on the result of the
        // first. For row 2, y = 16 + 36 + 2 = 54, which is 38 into the list, and 38 / 18 = 2.
        ToPopup(UIMessage::MouseMove, UIPoint(5, 16 + 18 * row + 2));
        ToPopup(c.kind, c.at, c.key);
        EXPECT_EQ(combo->GetSelectedIndex(), row);
        ++row;
    }
}

TEST_F(UIComboBoxTest, OnlyAnEditableBoxTakesFreeText) {
    Fill(2);
    combo->SetSelectedIndex(1);
    EXPECT_FALSE(combo->SetProperty("SelectedText", u"free"));
    ASSERT_TRUE(combo->SetProperty("Editable", u"true"));
    events.changes = 0;
    ASSERT_TRUE(combo->SetProperty("SelectedText", u"free"));
    // The text matches no record, so the index drops to -1. That counts as one selection change,
    // and the text can still be read back.
    EXPECT_EQ(combo->GetSelectedIndex(), -1);
    EXPECT_EQ(events.changes, 1);
    std::u16string text;
    ASSERT_TRUE(combo->GetProperty("SelectedText", text));
    EXPECT_EQ(text, u"free");
}

TEST_F(UIComboBoxTest, ANewSourceHidesTheOpenPopupAndClampsTheIndex) {
    Fill(5);
    combo->SetSelectedIndex(4);
    combo->OpenPopup();
    ASSERT_TRUE(combo->IsPopupOpen());
    UIRef<UIDataSource> shorter = MakeUIRef<UIDataSource>();
    ASSERT_TRUE(shorter->AddChild(MakeRecord("only", {{"Text", u"one"}}).Get()));
    events.changes = 0;
    // Index 4 does not exist in a source of one record and is clamped to 0. The selection really
    // changed, so one event is sent and the textbox shows the new record.
    combo->SetDataSource(shorter.Get());
    EXPECT_FALSE(combo->IsPopupOpen());
    EXPECT_EQ(combo->GetSelectedIndex(), 0);
    EXPECT_EQ(combo->GetTextbox()->GetLocalText(), u"one");
    EXPECT_EQ(events.changes, 1);
    // Without a source there is no record to clamp to, so the index becomes -1 and the text is
    // emptied.
    combo->SetDataSource(nullptr);
    EXPECT_EQ(combo->GetSelectedIndex(), -1);
    EXPECT_TRUE(combo->GetTextbox()->GetLocalText().empty());
}

}  // namespace
