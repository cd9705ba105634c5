// The credits text reader and the credits page inside the UI module over the
// sample content (its start-up pack carries credits.txt).
#include <string>

#include "knclient/frontend/CreditsScreen.h"
#include "knclient/frontend/CreditsText.h"
#include "knclient/frontend/support/FrontEndFixture.h"
#include "ui/UIData.h"
#include "ui/UIDataSource.h"
#include "ui/widgets/UIButton.h"
#include "ui/widgets/UIListbox.h"

namespace creditstest_detail {

using frontendtest::FrontEndFixture;

// Copies the characters as they are, without a terminating zero, so the reader sees what a file of
// that text would hold. An empty string gives an empty buffer.
std::vector<uint8_t> Bytes(const std::string& text) {
    return std::vector<uint8_t>(text.begin(), text.end());
}

// The tag decides the flags: no closed tag makes the row a name, a tag other than heading or title
// sets none of the three, and an empty tag counts as such a tag. Blanks around the text are
// trimmed, and empty input still yields one row.
TEST(CreditsText, EachLineIsARowOfItsTagsKind) {
    struct Case {
        const char* line;
        const char16_t* credit;
        bool heading, title, name;
    };
    const Case cases[] = {
        {"<heading>Engine", u"Engine", true, false, false},
        {"<title> Korvane \t", u"Korvane", false, true, false},
        {"<note>Thanks", u"Thanks", false, false, false},
        {"Plain name", u"Plain name", false, false, true},
        {"<no closing tag", u"<no closing tag", false, false, true},
        {"<>empty tag", u"empty tag", false, false, false},
        {"", u"", false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const std::vector<CreditRow> rows = credits_text::Read(Bytes(c.line));
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(rows[0].credit, c.credit);
        EXPECT_EQ(rows[0].heading, c.heading);
        EXPECT_EQ(rows[0].title, c.title);
        EXPECT_EQ(rows[0].name, c.name);
    }
}

TEST(CreditsText, ATrailingBreakAddsOneBlankRowAndALongLineIsCut) {
    // A carriage return and line feed together are one break; counted apart they would give three
    // rows.
    EXPECT_EQ(credits_text::Read(Bytes("a\r\nb")).size(), 2u);
    const std::vector<CreditRow> ended = credits_text::Read(Bytes("a\nb\n"));
    // The break after "b" opens a third row that has no text. Like other untagged rows it counts
    // as a name.
    ASSERT_EQ(ended.size(), 3u);
    EXPECT_TRUE(ended[2].credit.empty());
    EXPECT_TRUE(ended[2].name);

    // 500 characters over the limit. The excess is dropped up to the break and does not spill into
    // a row of its own, so "next" is still the second row.
    const std::string longLine(credits_text::kMaxLine + 500, 'x');
    const std::vector<CreditRow> cut = credits_text::Read(Bytes(longLine + "\nnext"));
    ASSERT_EQ(cut.size(), 2u);
    EXPECT_EQ(cut[0].credit.size(), credits_text::kMaxLine);
    EXPECT_EQ(cut[1].credit, u"next");
}

TEST(CreditsText, TheWideFormSkipsItsByteOrderMark) {
    // Were the mark kept, the first line would not begin with "<" and its tag would be read as
    // text, so the heading flag below tests the skip as well.
    const std::u16string text = u"\uFEFF<heading>\u5236\u4F5C\n\u540D";
    std::vector<uint8_t> bytes;
    for (char16_t c : text) {
        // Low byte first, so the mark U+FEFF becomes the bytes FF FE.
        bytes.push_back(static_cast<uint8_t>(c));
        bytes.push_back(static_cast<uint8_t>(c >> 8));
    }
    bytes.push_back(0x41);  // an odd last byte is no character
    const std::vector<CreditRow> rows = credits_text::ReadWide(bytes);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].credit, u"\u5236\u4F5C");
    EXPECT_TRUE(rows[0].heading);
    EXPECT_EQ(rows[1].credit, u"\u540D");
}

class CreditsScreenTest : public FrontEndFixture {
protected:
    void SetUp() override {
        FrontEndFixture::SetUp();
        pageName = "Credits";
    }
    CreditsScreen& Credits() { return *static_cast<CreditsScreen*>(ui->FindModule("Credits")); }
    UIListbox* List() const {
        return static_cast<UIListbox*>(ui->FindUIObject("Credits.List", UITypeId::Listbox));
    }
    // Reads the rows from the list's data source, so the result does not depend on what is
    // scrolled into view. `credit` is new for each row, so no text carries over from the row
    // before, and a `from` past the end gives an empty result.
    std::vector<std::u16string> Lines(size_t from) const {
        UIObjectList rows;
        List()->GetDataSource()->GetChildren(rows);
        std::vector<std::u16string> out;
        for (size_t i = from; i < rows.size(); ++i) {
            std::u16string credit;
            (void)rows[i]->GetProperty("Credit", credit);
            out.push_back(credit);
        }
        return out;
    }
};

TEST_F(CreditsScreenTest, TheListStartsWithTwentyBlankRowsThenTheSampleCredits) {
    Construct();
    ui->ShowCredits();
    ASSERT_TRUE(Visible("Credits"));
    const std::vector<std::u16string> all = Lines(0);
    // Guards the loop and the index 20 used after it.
    ASSERT_GT(all.size(), 20u);
    for (size_t i = 0; i < 20; ++i) {
        EXPECT_TRUE(all[i].empty()) << i;
    }
    EXPECT_EQ(all[20], u"Korvane");
    EXPECT_EQ(all[21], u"Programming");
}

TEST_F(CreditsScreenTest, ChineseFallsBackToTheEnglishFileWhenItsOwnIsMissing) {
    // Set before the page is built and shown, so the credits are read with Chinese chosen from the
    // start.
    services.language = "cn";
    Construct();
    ui->ShowCredits();
    // Skips the twenty blank rows; the first credit is the same as in the English run.
    EXPECT_EQ(Lines(20).front(), u"Korvane");
}

TEST_F(CreditsScreenTest, ATwoSecondStallCatchesUpByAHundredAndTwentyFiveSteps) {
    Construct();
    ui->ShowCredits();
    // The first update only sets the starting time. The second comes 2000 ms later, and at 16 ms a
    // step that makes 125 steps of one pixel each, all run in one call.
    Credits().Update(1000);
    Credits().Update(3000);
    EXPECT_EQ(Credits().GetStepCount(), 125u);
    EXPECT_EQ(List()->GetScrollLocation().y, 125);
}

TEST_F(CreditsScreenTest, TheScrollStartsAgainAtTheTopPastTheExtent) {
    Construct();
    ui->ShowCredits();
    const int32_t extent = List()->GetScrollExtent().y;
    // Puts the list at its extent by hand, so that a single step shows the wrap to 0; the step
    // after it shows that scrolling carries on from there.
    List()->SetScrollLocation(UIPoint(0, extent));
    Credits().Step();
    EXPECT_EQ(List()->GetScrollLocation().y, 0);
    Credits().Step();
    EXPECT_EQ(List()->GetScrollLocation().y, 1);
}

TEST_F(CreditsScreenTest, PicturesAlternateAndFadeThroughTheirPhases) {
    Construct();
    ui->ShowCredits();
    auto* left =
        static_cast<UIWidget*>(ui->FindUIObject("Credits.ImageLeft.Image", UITypeId::Widget));
    auto* right =
        static_cast<UIWidget*>(ui->FindUIObject("Credits.ImageRight.Image", UITypeId::Widget));
    // Starts the clock at 0, so the later arguments are simply milliseconds since the start. They
    // are multiples of 16, the length of a step: 1008 is 63 steps, the first that pass a full
    // second.
    Credits().Update(0);
    Credits().Update(1008);  // past the first second's pause
    EXPECT_EQ(Credits().GetPictureNumber(), 1);
    EXPECT_TRUE(right->IsVisible());
    EXPECT_FALSE(left->IsVisible());
    EXPECT_EQ(Credits().GetPhase(), 1);
    Credits().Update(1008 + 256);  // halfway into the fade
    // The fade lasts 512 ms, or 32 steps, so 256 ms is half of it. The tolerance of 0.05 leaves
    // room for one step, which is worth about 0.03.
    EXPECT_NEAR(right->GetOpacity(), 0.5f, 0.05f);
    // Fade in, 5008 ms on show, fade out, and one step more: at 7056 ms the right picture has to
    // be gone.
    Credits().Update(1008 + 512 + 5008 + 512 + 16);
    EXPECT_FALSE(right->IsVisible());
    // After a further pause of about a second the second picture appears, this time on the left.
    Credits().Update(1008 + 512 + 5008 + 512 + 1024 + 32);
    EXPECT_EQ(Credits().GetPictureNumber(), 2);
    EXPECT_TRUE(left->IsVisible());
    EXPECT_EQ(left->GetLocation().x, 0);
}

TEST_F(CreditsScreenTest, NextReturnsToThePagesShownBefore) {
    Construct();
    // Gives the credits a page to return to. Next must bring back this page and hide the credits.
    ui->ShowPage("login");
    ui->ShowCredits();
    auto* next = static_cast<UIButton*>(
        ui->FindUIObject("Credits.FrontendBasic.NextButton", UITypeId::Button));
    ASSERT_NE(next, nullptr);
    next->Press();
    EXPECT_TRUE(Visible("login"));
    EXPECT_FALSE(Visible("Credits"));
}

}  // namespace creditstest_detail
