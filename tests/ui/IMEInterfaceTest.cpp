#include "ui/IMEInterface.h"

#include <gtest/gtest.h>

#include "core/text/Utf8.h"
#include "ui/UIData.h"
#include "ui/UIDataSource.h"
#include "ui/UIPage.h"
#include "ui/styles/UIListboxStyle.h"
#include "ui/support/FixedFont.h"
#include "ui/support/UITestKit.h"
#include "ui/widgets/UIListbox.h"
#include "ui/widgets/UIText.h"
#include "ui/widgets/UITextbox.h"

namespace {

using namespace uitest;

UIRef<UIPage> NamedPage(const char* name, UIPoint size) {
    UIRef<UIPage> page = MakeUIRef<UIPage>();
    page->SetName(name);
    page->SetSize(size);
    return page;
}

// A screen of 800 x 600 with the candidate pages the client's markup gives.
class IMEInterfaceTest : public UITest {
protected:
    IMEInterfaceTest() {
        UIInputMethod::State() = IMEState();
        root->SetSize(UIPoint(800, 600));
        EXPECT_TRUE(root->AddChild(ime.Get()));
        EXPECT_TRUE(ime->AddChild(vertical.Get()));
        EXPECT_TRUE(ime->AddChild(horizontal.Get()));
        verticalInfo->SetName("CandidateInfo");
        horizontalInfo->SetName("CandidateInfo");
        EXPECT_TRUE(vertical->AddChild(verticalInfo.Get()));
        EXPECT_TRUE(horizontal->AddChild(horizontalInfo.Get()));
        list->SetName("CandidateList");
        list->SetDataSource(source.Get());
        EXPECT_TRUE(vertical->AddChild(list.Get()));
        line->SetName("CandidateList");
        line->SetFont(font.Get());
        line->SetSize(UIPoint(100, 16));
        EXPECT_TRUE(horizontal->AddChild(line.Get()));
        pages.AttachPages(root.Get());
    }
    ~IMEInterfaceTest() override { UIInputMethod::State() = IMEState(); }

    void Offer(int count, uint32_t selection, uint32_t pageSize) {
        IMEState& state = UIInputMethod::State();
        state.candidates.clear();
        for (int i = 0; i < count; ++i) {
            state.candidates.push_back(std::u16string(1, static_cast<char16_t>(u'a' + i)));
        }
        state.candidateCount = static_cast<uint32_t>(count);
        state.candidateSelection = selection;
        state.candidateHighlight = static_cast<int32_t>(selection);
        state.candidatePageSize = pageSize;
    }
    std::u16string Row(int index, const char* property) {
        UIData* record = source->GetChildByIndex(index);
        std::u16string value;
        if (record == nullptr || !record->GetProperty(property, value)) {
            return u"?";
        }
        return value;
    }

    FixedFont font;
    UIRef<UIPage> root = MakeUIRef<UIPage>();
    UIRef<UIPage> ime = NamedPage("IME", UIPoint(800, 600));
    UIRef<UIPage> vertical = NamedPage("VerticalIMEPage", UIPoint(120, 200));
    UIRef<UIPage> horizontal = NamedPage("HorizontalIMEPage", UIPoint(100, 40));
    UIRef<UIText> verticalInfo = MakeUIRef<UIText>();
    UIRef<UIText> horizontalInfo = MakeUIRef<UIText>();
    UIRef<UIListbox> list = MakeUIRef<UIListbox>();
    UIRef<UIDataSource> source = MakeUIRef<UIDataSource>();
    UIRef<UIText> line = MakeUIRef<UIText>();
    IMEInterface pages;
};

TEST_F(IMEInterfaceTest, VerticalCandidatesFillTheListWithTheirDigits) {
    UIInputMethod::State().verticalCandidates = true;
    Offer(9, 4, 9);
    pages.Show();
    ASSERT_EQ(source->GetChildCount(), 9);
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(Row(i, "Num"), std::u16string(1, static_cast<char16_t>(u'1' + i)));
        EXPECT_EQ(Row(i, "Candidate"), std::u16string(1, static_cast<char16_t>(u'a' + i)));
    }
    EXPECT_EQ(list->GetSelectedItemIndex(), 4);
    EXPECT_EQ(verticalInfo->GetLocalText(), u"5/9");
    EXPECT_TRUE(vertical->IsVisible());
    EXPECT_TRUE(ime->IsVisible());

    Offer(10, 0, 10);
    pages.Show();
    ASSERT_EQ(source->GetChildCount(), 10);
    EXPECT_EQ(Row(9, "Num"), u"0");

    pages.Hide();
    EXPECT_FALSE(ime->IsVisible());
    EXPECT_FALSE(vertical->IsVisible());
}

TEST_F(IMEInterfaceTest, HorizontalCandidatesPageByWhatFitsAndAlwaysEnd) {
    // "1:a" is 30 pixels: three fit in the 100-pixel line.
    Offer(7, 0, 9);
    pages.Show();
    EXPECT_EQ(line->GetLocalText(), u"\\#00ff001:a\\/c2:b3:c");
    EXPECT_EQ(UIInputMethod::State().requestedPageSize, 3u);
    EXPECT_EQ(horizontalInfo->GetLocalText(), u"1/7");

    // The selection past what fitted opens the next page at the first
    // candidate that did not fit.
    Offer(7, 4, 9);
    pages.Show();
    EXPECT_EQ(pages.GetPageIndex(), 1);
    EXPECT_EQ(line->GetLocalText(), u"1:d\\#00ff002:e\\/c3:f");
    EXPECT_EQ(pages.GetPageStarts(), (std::vector<uint32_t>{0, 3}));
    EXPECT_EQ(UIInputMethod::State().candidatePageStart, 4u);
    // Back to the first candidate: back to the first page.
    Offer(7, 0, 9);
    pages.Show();
    EXPECT_EQ(pages.GetPageIndex(), 0);

    // A candidate wider than the line shows alone, and the display ends.
    pages.ResetCandidatePaging();
    IMEState& state = UIInputMethod::State();
    state.candidates = {std::u16string(20, u'w'), u"x", u"y"};
    state.candidateCount = 3;
    state.candidateSelection = 2;
    state.candidateHighlight = -1;
    state.candidatePageSize = 0;
    pages.Show();
    EXPECT_EQ(line->GetLocalText(), u"1:y");
    EXPECT_TRUE(horizontal->IsVisible());
}

TEST_F(IMEInterfaceTest, TheCandidatePageStaysOnTheScreenBesideTheBox) {
    UIRef<UITextbox> box = MakeUIRef<UITextbox>();
    box->SetSize(UIPoint(50, 20));
    ASSERT_TRUE(root->AddChild(box.Get()));
    UIInputMethod::SetInterface(&pages);
    const struct {
        UIPoint at;
        UIPoint page;
    } cases[] = {
        {UIPoint(10, 100), UIPoint(10, 120)},    // below the box
        {UIPoint(10, 580), UIPoint(10, 540)},    // at the bottom: above it
        {UIPoint(750, 100), UIPoint(700, 120)},  // at the right: right edges meet
        {UIPoint(0, 0), UIPoint(0, 20)},
    };
    for (const auto& c : cases) {
        box->SetLocation(c.at);
        EXPECT_TRUE(
            box->ProcessMessage(UIMessage::Make(UIMessage::ImeCandidatesChanged, UIPoint())));
        EXPECT_EQ(horizontal->GetLocation(), c.page) << c.at.x << "," << c.at.y;
    }
    UIInputMethod::SetInterface(nullptr);
}

}  // namespace
