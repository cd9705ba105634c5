/*
 * Checks a dropdown box that opens a list, with a scrollbar if needed, in its page or, lacking a
 * parent, in the manager's root page. The box and the list each have a selected index: opening
 * copies the box's index to the list, and a release on the list or the loss of focus copies it
 * back and closes. The select event fires when a message or the loss of focus changes the index,
 * not when code sets it. The fixture's page keeps the styles beside the box, so tests compare
 * child counts before and after opening to see what was added or left behind.
 */
#include "ui/widgets/UIDropdownbox.h"

#include <gtest/gtest.h>

#include "ui/UIDataSource.h"
#include "ui/UIEventCallback.h"
#include "ui/UIPage.h"
#include "ui/styles/UIDropdownboxStyle.h"
#include "ui/styles/UIListboxStyle.h"
#include "ui/styles/UIScrollbarStyle.h"
#include "ui/support/UITestKit.h"
#include "ui/templates/UITemplate.h"
#include "ui/widgets/UIImage.h"
#include "ui/widgets/UIListbox.h"
#include "ui/widgets/UIScrollbar.h"

namespace {

using namespace uitest;

class DropSelectCount : public UIEventCallback {
public:
    void OnDropdownboxSelect(UIWidget*) override { ++selects; }
    int selects = 0;
};

// Builds a key message with an empty position, a key press unless another kind is given.
UIMessage DropKey(uint16_t key, int32_t kind = UIMessage::KeyDown) {
    UIMessage message = UIMessage::Make(kind, UIPoint());
    message.key = key;
    return message;
}

// A box 100 x 20 at (10, 30) in a page, rows 20 high, DropBy 200.
class UIDropdownboxTest : public UITest {
protected:
    UIDropdownboxTest() {
        UIManager::GetInstance()->SetSoundCanvas(&sound);
        // The page ends up with four children, the three styles and the box.
        for (UIBaseObject* object : std::initializer_list<UIBaseObject*>{
                 listStyle.Get(), barStyle.Get(), style.Get(), box.Get()}) {
            (void)page->AddChild(object);
        }
        listStyle->SetName("rows");
        barStyle->SetName("bar");
        EXPECT_TRUE(listStyle->SetProperty("Layout", u"vertical"));
        EXPECT_TRUE(style->SetProperty("DropBy", u"200"));
        // Refers to the list style by the name given above; the scrollbar style is left for the
        // tests that need one.
        EXPECT_TRUE(style->SetProperty("Listbox.Style", u"rows"));
        EXPECT_TRUE(style->SetProperty("CloseSound", u"shut"));
        rows->SetSize(100, 20);
        box->SetRect(UIRect(10, 30, 110, 50));
        box->SetStyle(style.Get());
        box->SetRowTemplate(rows.Get());
        // The source is attached while still empty. Fill adds records to it later without setting
        // it again.
        box->SetDataSource(source.Get());
        box->AddCallback(&count);
    }
    // The box holds the plain address of count, which is destroyed before it, so the callback is
    // removed here.
    ~UIDropdownboxTest() override { box->RemoveCallback(&count); }

    // Appends to what the source already holds.
    void Fill(int n) {
        for (int i = 0; i < n; ++i) {
            EXPECT_TRUE(source->AddChild(MakeRecord("r" + std::to_string(i)).Get()));
        }
    }

    RecordingSoundCanvas sound;
    UIRef<UIPage> page = MakeUIRef<UIPage>();
    UIRef<UIListboxStyle> listStyle = MakeUIRef<UIListboxStyle>();
    UIRef<UIScrollbarStyle> barStyle = MakeUIRef<UIScrollbarStyle>();
    UIRef<UIDropdownboxStyle> style = MakeUIRef<UIDropdownboxStyle>();
    UIRef<UITemplate> rows = MakeUIRef<UITemplate>();
    UIRef<UIDataSource> source = MakeUIRef<UIDataSource>();
    UIRef<UIDropdownbox> box = MakeUIRef<UIDropdownbox>();
    DropSelectCount count;
};

TEST_F(UIDropdownboxTest, TheListDropsAsFarAsItsRowsAndScrollsWhenTheyDoNotFit) {
    // Rows of 20 against a DropBy of 200: 4 records need 80, while 30 would need 600 and are cut
    // to 200. The bar appears when the rows do not fit and a bar style is named, so the last case
    // is cut without one.
    const struct {
        int records;
        bool barStyleNamed;
        int32_t height;
        bool bar;
    } cases[] = {{4, true, 80, false}, {30, true, 200, true}, {30, false, 200, false}};
    for (const auto& c : cases) {
        source->Clear();
        Fill(c.records);
        EXPECT_TRUE(style->SetProperty("Scrollbar.Style", c.barStyleNamed ? u"bar" : u""));
        const int32_t before = page->GetChildCount();
        box->Open();
        ASSERT_TRUE(box->IsOpen());
        UIListbox* list = box->GetList();
        EXPECT_EQ(list->GetHeight(), c.height) << c.records;
        // The list starts where the box ends, at y = 50.
        EXPECT_EQ(list->GetLocation(), UIPoint(10, 50));
        EXPECT_EQ(list->GetParent(), box.Get());
        EXPECT_EQ(box->GetListPage()->GetSize(), UIPoint(100, c.height));
        EXPECT_EQ(box->GetScrollbar() != nullptr, c.bar) << c.records;
        if (c.bar) {
            // The bar takes its width from the list's.
            const int32_t width = box->GetScrollbar()->GetWidth();
            EXPECT_EQ(list->GetWidth(), 100 - width);
            // 110 is the right edge of the box, so the list and the bar together keep its width of
            // 100.
            EXPECT_EQ(box->GetScrollbar()->GetLocation(), UIPoint(110 - width, 50));
            EXPECT_EQ(box->GetScrollbar()->GetControl(), list);
        }
        // Appended to the page without becoming its children.
        EXPECT_EQ(page->GetChildCount(), before + (c.bar ? 3 : 2));
        // Closing takes out what opening added, so the next case starts from the same page.
        box->Close();
        EXPECT_EQ(page->GetChildCount(), before);
        EXPECT_FALSE(box->IsOpen());
    }
}

// The page draws its children from the back to the front and asks the
// front first for the pointer: the open list goes to the front, over a
// sibling that lies where it drops.
TEST_F(UIDropdownboxTest, TheOpenListLiesOverTheBoxsSiblings) {
    Fill(4);
    UIRef<UIImage> below = MakeUIRef<UIImage>();
    below->SetRect(UIRect(0, 50, 200, 200));
    ASSERT_TRUE(page->AddChild(below.Get()));
    page->SetSize(UIPoint(200, 200));
    // (20, 60) lies in the image and also where the list will drop, 10 to 110 across and 50 to 130
    // down. The image must be hit before opening, or the later check would prove nothing.
    ASSERT_EQ(page->GetWidgetFromPoint(UIPoint(20, 60), false), below.Get());
    box->Open();
    ASSERT_TRUE(box->IsOpen());
    UIObjectList children;
    page->GetChildren(children);
    ASSERT_FALSE(children.empty());
    EXPECT_EQ(children.front(), box->GetList());
    EXPECT_EQ(page->GetWidgetFromPoint(UIPoint(20, 60), false), box->GetList());
    box->Close();
    EXPECT_EQ(page->GetWidgetFromPoint(UIPoint(20, 60), false), below.Get());
}

TEST_F(UIDropdownboxTest, KeysOpenOnceAndStepOnlyWithinTheRecords) {
    Fill(3);
    // At the first record Up counts as handled but changes nothing, so no event is sent. Down at
    // the last record, index 2, behaves the same way.
    EXPECT_TRUE(box->ProcessMessage(DropKey(UIKey::Up)));
    EXPECT_EQ(box->GetSelectedItemIndex(), 0);
    EXPECT_EQ(count.selects, 0);
    box->SetSelectedItemIndex(2);
    EXPECT_TRUE(box->ProcessMessage(DropKey(UIKey::Down)));
    EXPECT_EQ(box->GetSelectedItemIndex(), 2);
    EXPECT_EQ(count.selects, 0);
    // This step stays within the records, from 2 to 1, and sends the one event.
    EXPECT_TRUE(box->ProcessMessage(DropKey(UIKey::Up)));
    EXPECT_EQ(box->GetSelectedItemIndex(), 1);
    EXPECT_EQ(count.selects, 1);

    const int32_t before = page->GetChildCount();
    EXPECT_TRUE(box->ProcessMessage(DropKey(UIKey::Space)));
    EXPECT_TRUE(box->IsOpen());
    UIListbox* list = box->GetList();
    // A second Space on an open box keeps the same list and adds nothing more to the page.
    EXPECT_TRUE(box->ProcessMessage(DropKey(UIKey::Space)));
    EXPECT_EQ(box->GetList(), list);
    EXPECT_EQ(page->GetChildCount(), before + 2);
}

TEST_F(UIDropdownboxTest, SettingTheIndexFiresNothingUntilAMessageChangesIt) {
    Fill(5);
    ASSERT_TRUE(box->SetProperty("SelectedItemIndex", u"3"));
    EXPECT_EQ(box->GetSelectedItemIndex(), 3);
    EXPECT_EQ(count.selects, 0);
    std::u16string name;
    // The prefix leads to the selected record, so this reads the Name of r3.
    ASSERT_TRUE(box->GetProperty("SelectedItem.Name", name));
    EXPECT_EQ(name, u"r3");
    box->ProcessMessage(DropKey(UIKey::Down));
    EXPECT_EQ(count.selects, 1);
    // The press moved the index from 3 to 4 with one event; letting the key go adds none.
    box->ProcessMessage(DropKey(UIKey::Down, UIMessage::KeyUp));
    EXPECT_EQ(count.selects, 1);
}

TEST_F(UIDropdownboxTest, AReleaseOnTheListTakesItsRowAndNoRowMeansTheFirst) {
    Fill(5);
    box->SetSelectedItemIndex(2);
    box->ProcessMessage(UIMessage::Make(UIMessage::LeftButtonDown, UIPoint(5, 5)));
    ASSERT_TRUE(box->IsOpen());
    // Opening hands the box's index to the list.
    EXPECT_EQ(box->GetList()->GetSelectedItemIndex(), 2);
    // With no row chosen in the list, the release falls back to record 0. Coming from 2 that is a
    // change, hence one event, and the close sound named in the style is played.
    box->GetList()->SetSelectedItemIndex(-1);
    (void)box->GetList()->ProcessMessage(UIMessage::Make(UIMessage::LeftButtonUp, UIPoint(5, 5)));
    EXPECT_FALSE(box->IsOpen());
    EXPECT_EQ(box->GetSelectedItemIndex(), 0);
    EXPECT_EQ(count.selects, 1);
    EXPECT_EQ(sound.played, std::vector<std::string>{"shut"});
}

TEST_F(UIDropdownboxTest, LosingTheFocusTakesTheListsChoiceAndCloses) {
    Fill(5);
    box->SetFocused(false);  // not focused: nothing at all
    EXPECT_TRUE(sound.played.empty());
    // Focus has to be gained first, because the box reacts to losing it only if it had it.
    box->SetFocused(true);
    box->Open();
    box->GetList()->SetSelectedItemIndex(4);
    // The list's choice 4 replaces the box's index as a release would, with one event and one
    // close sound.
    box->SetFocused(false);
    EXPECT_FALSE(box->IsOpen());
    EXPECT_EQ(box->GetSelectedItemIndex(), 4);
    EXPECT_EQ(count.selects, 1);
    EXPECT_EQ(sound.played, std::vector<std::string>{"shut"});
}

TEST_F(UIDropdownboxTest, AnOpenBoxThatGoesLeavesNothingBehind) {
    Fill(30);
    EXPECT_TRUE(style->SetProperty("Scrollbar.Style", u"bar"));
    box->Open();
    ASSERT_NE(box->GetScrollbar(), nullptr);
    // After Reset the page's reference keeps the box alive, so it is RemoveChild that destroys it,
    // still open. The plain pointer only names the box for that call and is not used afterwards.
    UIBaseObject* raw = box.Get();
    // Done here because the fixture's destructor will act on the box created at the end.
    box->RemoveCallback(&count);
    box.Reset();
    ASSERT_TRUE(page->RemoveChild(raw));
    // Only the styles remain.
    EXPECT_EQ(page->GetChildCount(), 3);
    // The destructor calls through box, so it must not stay null.
    box = MakeUIRef<UIDropdownbox>();
}

TEST_F(UIDropdownboxTest, WithoutAParentTheListOpensInTheRootPage) {
    Fill(2);
    UIRef<UIPage> screen = MakeUIRef<UIPage>();
    screen->SetSize(UIPoint(640, 480));
    UIManager::GetInstance()->SetRootPage(screen.Get());
    // This box is not added to a page, so its list has to go to the root page set above.
    UIRef<UIDropdownbox> loose = MakeUIRef<UIDropdownbox>();
    loose->SetRect(UIRect(30, 40, 130, 60));
    loose->SetStyle(style.Get());
    loose->SetRowTemplate(rows.Get());
    loose->SetDataSource(source.Get());
    loose->Open();
    ASSERT_TRUE(loose->IsOpen());
    EXPECT_EQ(screen->GetChildCount(), 2);
    // The list starts at the box's bottom edge, 60, and two rows of 20 make it 40 high.
    EXPECT_EQ(loose->GetList()->GetLocation(), UIPoint(30, 60));
    EXPECT_EQ(loose->GetList()->GetHeight(), 40);
    // This is the box's only reference, so it is destroyed while open and has to take its list out
    // of the root page.
    loose.Reset();
    EXPECT_EQ(screen->GetChildCount(), 0);
}

}  // namespace
