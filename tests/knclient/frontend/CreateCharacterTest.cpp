// Character creation inside the UI module over the sample content's page,
// typed into as the keyboard does.
#include "knclient/frontend/CreateCharacter.h"

#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "core/ByteReader.h"
#include "game_engine/textures/DdsHeader.h"
#include "knclient/frontend/support/FrontEndFixture.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/registry/EmpireNames.h"
#include "samplecontent/SampleContent.h"
#include "ui/UIData.h"
#include "ui/UIDataSource.h"
#include "ui/UIMessage.h"
#include "ui/widgets/UIButton.h"
#include "ui/widgets/UICheckbox.h"
#include "ui/widgets/UIGrid.h"
#include "ui/widgets/UIText.h"
#include "ui/widgets/UITextbox.h"

namespace createcharactertest_detail {

using frontendtest::FrontEndFixture;

// Each test calls Open first and then drives the page through its widgets. The helpers look a
// widget or module up by name on each call, so none of them holds a pointer across a page change.
// The fixture's `services` works both ways: tests set inputs on it, such as the language or
// whether a voice is playing, and read back what the screen asked for in `asked` and `preview`.
class CreateCharacterTest : public FrontEndFixture {
protected:
    // The base SetUp runs first, so the name set here is the one that stays. Screen() finds the
    // module by it, in lower case, while pages and widget paths are spelled "CreateCharacter".
    void SetUp() override {
        FrontEndFixture::SetUp();
        pageName = "createcharacter";
    }
    // Construct has to come before ShowPage, since `ui` is used straight after it. A failed ASSERT
    // leaves only this helper, as it does in any function called from a test body.
    void Open() {
        Construct();
        ui->ShowPage("CreateCharacter");
        ASSERT_TRUE(Visible("CreateCharacter"));
    }
    // The cast is unchecked: it relies on the module registered under pageName being the creation
    // screen, and on Open having run.
    CreateCharacter& Screen() { return *static_cast<CreateCharacter*>(ui->FindModule(pageName)); }
    template <class T>
    T* Widget(const std::string& path, int32_t type) {
        // `path` is relative to the page. The type id selects the widget and T only names the
        // cast, so the two must agree at each call: UIGrid with UITypeId::Grid, for example.
        return static_cast<T*>(ui->FindUIObject("CreateCharacter." + path, type));
    }
    UITextbox* NameBox() { return Widget<UITextbox>("CharacterView.Name", UITypeId::Textbox); }
    UIButton* Next() { return Widget<UIButton>("FrontendBasic.NextButton", UITypeId::Button); }
    // A key as the keyboard gives it: the key press, then its character,
    // through the page to the focused name box.
    void Type(const std::u16string& text) {
        UIPage* page = Page("CreateCharacter");
        // One pair of messages goes out for each UTF-16 unit, so a character outside the basic
        // plane would arrive as two. The names typed here need one unit each.
        for (char16_t c : text) {
            // No key is set on the press; only the Character message below carries the typed unit.
            UIMessage down = UIMessage::Make(UIMessage::KeyDown, UIPoint(0, 0));
            (void)page->ProcessMessage(down);
            UIMessage character = UIMessage::Make(UIMessage::Character, UIPoint(0, 0));
            character.key = static_cast<uint16_t>(c);
            (void)page->ProcessMessage(character);
        }
    }
    bool Asked(const std::string& what) const {
        // Compares whole entries, so the caller has to give the exact wording, as in "voice
        // VVW_female_03.wav"; a part of an entry does not match.
        return std::find(services.asked.begin(), services.asked.end(), what) !=
               services.asked.end();
    }
};

// Changes the sex, the voice and the name, leaves the page and comes back. The checks after the
// second show then prove that none of the three survived.
TEST_F(CreateCharacterTest, EachShowStartsOverWithAMaleTheFirstHeadAndThePrompt) {
    Open();
    auto* grid = Widget<UIGrid>("Heads.HeadGrid", UITypeId::Grid);
    Widget<UICheckbox>("Female", UITypeId::Checkbox)->Toggle(true);
    EXPECT_EQ(Screen().GetGender(), CreateCharacter::kFemale);
    // The number of rows depends on the sex: ten for the female grid and eleven for the male one,
    // which is checked again after the return.
    EXPECT_EQ(grid->GetCellCount(), UIPoint(5, 10));
    // Widget names count from 0 and voices from 1, so Voice2Text selects voice 3 and asks for the
    // female file ending in 03.
    Widget<UIButton>("SoundPage.Voice2Text", UITypeId::Button)->Press();
    EXPECT_EQ(Screen().GetVoice(), 3);
    EXPECT_TRUE(Asked("voice VVW_female_03.wav"));
    Type(u"Ada");
    // Goes by way of another page so that the creation page is shown a second time, not merely
    // left open.
    ui->ShowPage("hud");
    ui->ShowPage("CreateCharacter");

    EXPECT_EQ(Screen().GetGender(), CreateCharacter::kMale);
    EXPECT_TRUE(Widget<UICheckbox>("Male", UITypeId::Checkbox)->IsChecked());
    EXPECT_FALSE(Widget<UICheckbox>("Female", UITypeId::Checkbox)->IsChecked());
    EXPECT_EQ(grid->GetCellCount(), UIPoint(5, 11));
    UIPoint cell;
    // Asserted because the next line dereferences the selected item. Its "L" property holds the
    // cell as (column, row), and (0, 0) is the first head.
    ASSERT_NE(grid->GetFirstSelectedItem(), nullptr);
    ASSERT_TRUE(grid->GetFirstSelectedItem()->GetPropertyPoint("L", cell));
    EXPECT_EQ(cell, UIPoint(0, 0));
    EXPECT_EQ(Screen().GetVoice(), 1);
    EXPECT_TRUE(Widget<UICheckbox>("SoundPage.Voice0", UITypeId::Checkbox)->IsChecked());
    EXPECT_FALSE(Widget<UICheckbox>("SoundPage.Voice2", UITypeId::Checkbox)->IsChecked());
    // The prompt is real text in the name box, so the text alone cannot tell it from a typed name.
    // The flag does, and Next stays disabled although the box is not empty.
    EXPECT_TRUE(Screen().IsPlaceholderShown());
    EXPECT_EQ(NameBox()->GetLocalText(), u"Enter a name");
    EXPECT_FALSE(Next()->IsEnabled());
    // The label follows both the sex and the voice's number from 1: widget Voice1Text reads "Male
    // voice 2" once the sex is male again.
    EXPECT_EQ(Widget<UIButton>("SoundPage.Voice1Text", UITypeId::Button)->GetLocalText(),
              u"Male voice 2");
}

// Feeds one growing name through the filter and checks both limits: Next needs at least two
// characters, and the box takes no more than 23.
TEST_F(CreateCharacterTest, TheNameTakesLettersAndDigitsUpToTwentyThree) {
    Open();
    // A hyphen over the prompt leaves the prompt.
    Type(u"-");
    EXPECT_TRUE(Screen().IsPlaceholderShown());
    EXPECT_EQ(NameBox()->GetLocalText(), u"Enter a name");
    // A letter replaces it.
    Type(u"a");
    EXPECT_FALSE(Screen().IsPlaceholderShown());
    EXPECT_EQ(NameBox()->GetLocalText(), u"a");
    // One character is still too short a name; the second one, typed next, enables Next.
    EXPECT_FALSE(Next()->IsEnabled());
    Type(u"b");
    EXPECT_TRUE(Next()->IsEnabled());
    // Refused signs are dropped one by one and leave the text before them as it was.
    Type(u"-!");
    EXPECT_EQ(NameBox()->GetLocalText(), u"ab");
    // The two letters already there and these 21 make exactly 23, the longest name the box takes.
    Type(std::u16string(21, u'c'));
    EXPECT_EQ(NameBox()->GetLocalText().size(), 23u);
    // The 24th character is dropped. The name is not cleared or made invalid by it, so Next stays
    // enabled.
    Type(u"d");
    EXPECT_EQ(NameBox()->GetLocalText().size(), 23u);
    EXPECT_TRUE(Next()->IsEnabled());
}

// A CJK name passes in the Chinese mode ("cn") and in no other language,
// although the Unicode table counts ideographs as letters.
TEST_F(CreateCharacterTest, AChineseNamePassesOnlyInTheChineseMode) {
    const std::u16string name = u"\u674e\u5c0f\u9f99";
    const struct {
        const char* language;
        bool accepted;
    } cases[] = {{"cn", true}, {"en", false}, {"ru", false}};
    Open();
    // The page is built once and only the language changes between cases, so the screen has to
    // pick the language up after construction. Running "en" and "ru" after "cn" also shows that
    // the Chinese mode does not linger.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        services.language = c.language;
        // Shown again: the prompt is back.
        Screen().OnShow(Page("CreateCharacter"));
        ASSERT_TRUE(Screen().IsPlaceholderShown());
        Type(name);
        // When each character is refused the box never leaves the prompt, so the flag, the text
        // and Next all have to agree with `accepted`.
        EXPECT_EQ(Screen().IsPlaceholderShown(), !c.accepted);
        EXPECT_EQ(NameBox()->GetLocalText() == name, c.accepted);
        EXPECT_EQ(Next()->IsEnabled(), c.accepted);
        // Signs stay out in every mode; a Latin name passes in every one.
        Type(u"~");
        EXPECT_EQ(NameBox()->GetLocalText() == name, c.accepted);
        // Calls the rule directly, without the page, with the mode that belongs to this case's
        // language.
        EXPECT_EQ(IsValidName(u"Vessa", GetNameValidationMode(c.language), false), true);
        // Bopomofo and ideographs past the mode's ranges alike.
        EXPECT_EQ(IsValidName(u"\u3105\u3106", GetNameValidationMode(c.language), false),
                  c.accepted);
        // The mode is passed as a literal 1 here, so this check is the same in each pass of the
        // loop and does not depend on the case's language.
        EXPECT_FALSE(IsValidName(u"\u3400\u3401", 1, false));
    }
}

TEST_F(CreateCharacterTest, AHeadCellWritesItsRowAndColumnIntoTheAppearance) {
    Open();
    // The empire picks the background behind the character, and it is the first value handed to
    // the preview below.
    Screen().SetEmpire(2);
    EXPECT_TRUE(Widget<UIWidget>("CharacterView.VSBackground", UITypeId::Widget)->IsVisible());
    EXPECT_FALSE(Widget<UIWidget>("CharacterView.TRBackground", UITypeId::Widget)->IsVisible());
    auto* grid = Widget<UIGrid>("Heads.HeadGrid", UITypeId::Grid);
    UIData* cell = grid->GetItemAtCell(3, 7);
    ASSERT_NE(cell, nullptr);
    // The first head is already selected when the page is shown. It has to go first, or the
    // selection would hold two cells.
    grid->ClearSelection();
    grid->AddToSelection(cell);
    // The selection was made through the grid's own methods, so the test calls the screen's
    // handler itself.
    Screen().OnGridSelect(grid);
    // The row sits in the low four bits and the column above them: column 3, row 7 gives 7 | 48 =
    // 55. Swapping the two would give 3 | 112 = 115, so the cell was chosen with unequal numbers.
    EXPECT_EQ(Screen().GetHead(), 7 | (3 << 4));
    EXPECT_EQ(services.preview[0], 2);
    EXPECT_EQ(services.preview[1], CreateCharacter::kMale);
    EXPECT_EQ(services.preview[2], 7 | (3 << 4));
    // The eighth row lies below the view: it scrolls into sight.
    const int32_t bottom = 8 * grid->GetCellSize().y;
    // Row 7 ends at eight cell heights, and scrolling by that less the grid's height puts its
    // lower edge at the bottom of the view. The max covers a grid tall enough to show the row
    // without scrolling.
    EXPECT_EQ(grid->GetScrollLocation().y, std::max(0, bottom - grid->GetHeight()));
}

// The colour (R, G, B) of a texel of an A8R8G8B8 picture (blue first in the
// file, after its 128-byte header).
std::tuple<int, int, int> TexelOf(const std::vector<uint8_t>& dds, uint32_t x, uint32_t y) {
    // Rows follow each other without padding, four bytes to a texel. Texel (1, 0) starts at byte
    // 132, so blue is at 132, green at 133 and red at 134; the alpha byte after them is left out.
    const size_t at = 128 + (static_cast<size_t>(y) * samplecontent::kHeadAtlasWidth + x) * 4;
    return {dds[at + 2], dds[at + 1], dds[at]};
}

// Every cell of both sexes' grids shows its own face: the item at (column,
// row) draws its own cell of its sex's atlas, the skin follows the column
// and no two rows share their hair.
TEST_F(CreateCharacterTest, EveryHeadCellShowsItsOwnFace) {
    Open();
    auto* grid = Widget<UIGrid>("Heads.HeadGrid", UITypeId::Grid);
    const struct {
        const char* checkbox;
        const char* atlas;
        int32_t rows;
        bool male;
    } sexes[] = {{"Male", "ui_heads_male", samplecontent::kMaleHeadRows, true},
                 {"Female", "ui_heads_female", samplecontent::kFemaleHeadRows, false}};
    constexpr uint32_t w = samplecontent::kHeadCellWidth;
    constexpr uint32_t h = samplecontent::kHeadCellHeight;
    for (const auto& sex : sexes) {
        SCOPED_TRACE(sex.checkbox);
        // Switching the sex refills the grid, so the cells read below belong to this case. The
        // grid pointer itself stays valid throughout.
        Widget<UICheckbox>(sex.checkbox, UITypeId::Checkbox)->Toggle(true);
        // Asserted, not just expected, because the loops below ask for a cell in each of these
        // rows.
        ASSERT_EQ(grid->GetCellCount().y, sex.rows);
        // The atlas is built afresh from the sample content and used for the pixel checks only.
        // The grid's items are tied to it by texture name and rectangle, not by comparing drawn
        // output.
        const std::vector<uint8_t> atlas = samplecontent::BuildHeadTexture(sex.male);
        // Keeps TexelOf inside the buffer: the 128 header bytes and four bytes for each texel of
        // the atlas must be there.
        ASSERT_GE(atlas.size(),
                  128u + samplecontent::kHeadAtlasWidth * samplecontent::kHeadAtlasHeight * 4u);
        // A texture the engine has a kind for (else it loads none and the
        // cells stay blank).
        ByteReader reader(atlas.data(), atlas.size());
        EXPECT_NE(engine3d::GetDdsTextureKind(reader), 0);
        std::set<std::tuple<int, int, int>> hairs;
        for (int32_t row = 0; row < sex.rows; ++row) {
            for (int32_t column = 0; column < samplecontent::kHeadColumns; ++column) {
                UIData* cell = grid->GetItemAtCell(column, row);
                ASSERT_NE(cell, nullptr) << column << "," << row;
                std::string template_, picture, rect;
                EXPECT_TRUE(cell->GetPropertyNarrow("T", template_));
                // The first character of "T" is a prefix and not part of the template's path, so
                // it is cut off before the lookup.
                EXPECT_NE(ui->FindUIObject(template_.substr(1), UITypeId::Template), nullptr)
                    << template_;
                EXPECT_TRUE(cell->GetPropertyNarrow("Heads", picture));
                EXPECT_EQ(picture, sex.atlas);
                EXPECT_TRUE(cell->GetPropertyNarrow("Cell", rect));
                const uint32_t left = static_cast<uint32_t>(column) * w;
                const uint32_t top = static_cast<uint32_t>(row) * h;
                // The rectangle is left, top, right, bottom, with right and bottom one past the
                // cell. Column 2 of row 1 must give 2w,h,3w,2h.
                EXPECT_EQ(rect, std::to_string(left) + "," + std::to_string(top) + "," +
                                    std::to_string(left + w) + "," + std::to_string(top + h));
            }
            // Across a row the skin at the cheek changes with each column.
            std::set<std::tuple<int, int, int>> skins;
            for (int32_t column = 0; column < samplecontent::kHeadColumns; ++column) {
                // Samples a little left of the middle, two thirds down the cell. The set merges
                // equal colours, so its size reaches the number of columns only if no two columns
                // share a skin.
                skins.insert(TexelOf(atlas, column * w + w / 2 - 3, row * h + h * 2 / 3));
            }
            EXPECT_EQ(skins.size(), static_cast<size_t>(samplecontent::kHeadColumns)) << row;
            // The hair over the brow.
            hairs.insert(TexelOf(atlas, w / 2, row * h + h / 4));
            // A row of the second cut differs from the row of its colour.
            if (row >= 6) {
                // Compares the two rows' cells in column 0 texel by texel and stops at the first
                // difference. Row 6 is set against row 0, row 7 against row 1, and so on.
                bool differs = false;
                for (uint32_t y = 0; y < h && !differs; ++y) {
                    for (uint32_t x = 0; x < w && !differs; ++x) {
                        differs =
                            TexelOf(atlas, x, row * h + y) != TexelOf(atlas, x, (row - 6) * h + y);
                    }
                }
                EXPECT_TRUE(differs) << "rows " << row - 6 << " and " << row;
            }
        }
        // From row 6 on the hair colours come round again, so those rows add nothing to the set:
        // 11 - 5 for the male grid and 10 - 4 for the female one both leave six.
        EXPECT_EQ(hairs.size(), static_cast<size_t>(sex.rows) - (sex.male ? 5 : 4))
            << "six hair colours";
    }
}

TEST_F(CreateCharacterTest, NextSendsTheRequestOnceAndAFailureShowsItsText) {
    Open();
    Screen().SetEmpire(1);
    Type(u"Vessa");
    Next()->Press();
    // The first press is still waiting for its result, so this one must not send a second request.
    // The count of 1 below proves it.
    Next()->Press();
    EXPECT_TRUE(Screen().IsRegistering());
    EXPECT_EQ(std::count(services.asked.begin(), services.asked.end(),
                         "create Vessa head 0 voice 1 gender 1 empire 1"),
              1);
    struct Case {
        int32_t code;
        const char16_t* text;
    };
    // Codes 1 and 2 have texts of their own. Code 7 has none and gets the general text with its
    // number filled in.
    const Case cases[] = {{1, u"A character of that name exists already."},
                          {2, u"That name cannot be used."},
                          {7, u"The character could not be created (error 7)."}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        // The first case answers the request sent above. Each failure ends the registering state,
        // so later cases must press Next again to have a request that the result can answer.
        if (!Screen().IsRegistering()) {
            Next()->Press();
        }
        ui->OnActionResult(false, c.code);
        EXPECT_FALSE(Screen().IsRegistering());
        UIText* text = nullptr;
        KorvaneUI::DialogParts parts;
        // The dialog lookup fills `text` through this pointer, which is why it starts as null and
        // is checked before use.
        parts.text = &text;
        ASSERT_NE(ui->GetFrontmostDialog(nullptr, parts), nullptr);
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->GetLocalText(), c.text);
        // Closes the dialog so that the next case finds its own in front, and so that the last
        // check can expect none at all.
        ui->HideDialog();
    }
    // A result while nothing is asked changes nothing.
    ui->OnActionResult(false, 1);
    EXPECT_EQ(ui->GetFrontmostDialog(nullptr, {}), nullptr);
}

TEST_F(CreateCharacterTest, AVoiceClickedWhileTheLastPlaysChangesOnlyTheChoice) {
    Open();
    services.voicePlaying = true;
    // Voice1Text stands for voice 2. The choice and its check box move, but no request to play the
    // file is made while another voice sounds.
    Widget<UIButton>("SoundPage.Voice1Text", UITypeId::Button)->Press();
    EXPECT_EQ(Screen().GetVoice(), 2);
    EXPECT_TRUE(Widget<UICheckbox>("SoundPage.Voice1", UITypeId::Checkbox)->IsChecked());
    EXPECT_FALSE(Asked("voice VVW_male_02.wav"));
    services.voicePlaying = false;
    // This time the check box is used instead of the label. With nothing playing, the same choice
    // also asks for the file of voice 4.
    Widget<UICheckbox>("SoundPage.Voice3", UITypeId::Checkbox)->Toggle(true);
    EXPECT_EQ(Screen().GetVoice(), 4);
    EXPECT_TRUE(Asked("voice VVW_male_04.wav"));
}

TEST_F(CreateCharacterTest, OptionsOpensTheOptionsWindowOverTheFrontEnd) {
    Open();
    Widget<UIButton>("FrontendBasic.OptionsButton", UITypeId::Button)->Press();
    // The request is checked by the line it leaves in the log; no options widget is looked up.
    EXPECT_TRUE(Logged("options open 6 front end"));
}

}  // namespace createcharactertest_detail
