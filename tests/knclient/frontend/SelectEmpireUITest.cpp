// The empire selection inside the UI module over the sample content's page.
#include "knclient/frontend/SelectEmpireUI.h"

#include <cstdlib>
#include <string>

#include "knclient/frontend/support/FrontEndFixture.h"
#include "ui/widgets/UIButton.h"
#include "ui/widgets/UIImage.h"
#include "ui/widgets/UIProgressbar.h"
#include "ui/widgets/UIText.h"

namespace selectempiretest_detail {

using frontendtest::FrontEndFixture;

// The character list as the empire selection asks it: which empires are
// allowed and how many characters there are.
class CharacterListStandIn final : public KorvaneUICharacterList {
public:
    void Update(uint32_t) override {}
    // The allowed field counts only while allowAll is false. Its default of 3 matches none of the
    // empires 0 to 2, so clearing allowAll alone locks all three.
    bool IsEmpireAllowed(int32_t empire) const override { return allowAll || empire == allowed; }
    int32_t GetCharacterCount() const override { return count; }
    bool allowAll = true;
    int32_t allowed = 3;
    int32_t count = 0;
};

class SelectEmpireUITest : public FrontEndFixture {
protected:
    void SetUp() override {
        FrontEndFixture::SetUp();
        pageName = "selectempire";
        // The creator must be in place before Construct() builds the module. It hands ownership of
        // the list to the caller and keeps a plain pointer, through which a test can change the
        // answers afterwards. That pointer is null until the creator has run.
        KorvaneUI::Creators().characterList = [this](KorvaneUI&) {
            auto list = std::make_unique<CharacterListStandIn>();
            characterList = list.get();
            return list;
        };
    }
    void Open() {
        Construct();
        ui->ShowPage("SelectEmpire");
        ASSERT_TRUE(Visible("SelectEmpire"));
    }
    // The module is looked up by pageName, which is in lower case, while the page itself is shown
    // as "SelectEmpire".
    SelectEmpireUI& Screen() { return *static_cast<SelectEmpireUI*>(ui->FindModule(pageName)); }
    template <class T>
    T* Widget(const std::string& path, int32_t type) {
        return static_cast<T*>(ui->FindUIObject("SelectEmpire." + path, type));
    }
    UIButton* Button(const std::string& path) { return Widget<UIButton>(path, UITypeId::Button); }
    UIButton* Logo(const char* code) { return Button(std::string("Logos.") + code + ".Button"); }

    CharacterListStandIn* characterList = nullptr;
};

TEST_F(SelectEmpireUITest, AllThreeLockedPutAUInFrontWithNextDisabled) {
    // The character list allows none.
    Construct();
    // Open() would be too early a show here: the list exists only after Construct(), and its
    // answers must change before the page appears.
    characterList->allowAll = false;
    ui->ShowPage("SelectEmpire");
    for (int32_t empire = 0; empire < 3; ++empire) {
        EXPECT_TRUE(Screen().IsLocked(empire)) << empire;
    }
    EXPECT_EQ(Screen().GetSelectedEmpire(), 0);
    EXPECT_EQ(Screen().GetPosition(0), 0);
    EXPECT_EQ(Screen().GetPosition(1), 118);
    EXPECT_EQ(Screen().GetPosition(2), 59);
    EXPECT_FALSE(Button("FrontendBasic.NextButton")->IsEnabled());
    EXPECT_EQ(Logo("OL")->GetTooltip(), u"@SelectEmpireOLTooltipEmpireChangedRecently");
    // Next does nothing for a locked empire.
    Button("FrontendBasic.NextButton")->SetEnabled(true);
    // The button was enabled by hand so that the press gets through. This shows that the handler
    // checks the lock itself and does not rely on the disabled button.
    Button("FrontendBasic.NextButton")->Press();
    EXPECT_TRUE(Visible("SelectEmpire"));
}

TEST_F(SelectEmpireUITest, TheLowestIncentiveComesToTheFrontAndATournamentForcesItsEmpire) {
    struct Case {
        float au, ol, zu;
        // Values 0 to 2 force that empire; 3 lies outside them and forces none.
        int32_t forced;
        // Indexed by empire, not by rank. The lowest progress gets position 0, the middle one 59
        // and the highest 118: with 0.3, 0.1 and 0.2, OL goes to 0, ZU to 59 and AU to 118.
        int32_t positions[3];
        int32_t chosen;
    };
    const Case cases[] = {
        {0.3f, 0.1f, 0.2f, 3, {118, 0, 59}, 1},
        {0.3f, 0.2f, 0.1f, 3, {118, 59, 0}, 2},
        {0.3f, 0.1f, 0.4f, 3, {59, 0, 118}, 1},
        {0.2f, 0.3f, 0.1f, 3, {59, 118, 0}, 2},
        {0.1f, 0.2f, 0.3f, 3, {0, 59, 118}, 0},
        {0.1f, 0.3f, 0.2f, 3, {0, 118, 59}, 0},
        // OL forced: the other two count 100 and are locked.
        {0.0f, 0.4f, 0.0f, 1, {59, 0, 118}, 1},
    };
    Construct();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.au) + " " + std::to_string(c.ol) + " " +
                     std::to_string(c.zu));
        services.incentives[0].progress = c.au;
        services.incentives[1].progress = c.ol;
        services.incentives[2].progress = c.zu;
        services.forcedEmpire = c.forced;
        // Leaving for another page makes the next call a fresh show, which picks up the new
        // incentives.
        ui->ShowPage("hud");
        ui->ShowPage("SelectEmpire");
        for (int32_t i = 0; i < 3; ++i) {
            EXPECT_EQ(Screen().GetPosition(i), c.positions[i]) << i;
        }
        EXPECT_EQ(Screen().GetSelectedEmpire(), c.chosen);
        EXPECT_TRUE(Button("FrontendBasic.NextButton")->IsEnabled());
    }
    // These checks rely on the last case of the table, where OL is forced, so that case must stay
    // last.
    EXPECT_TRUE(Screen().IsLocked(0));
    EXPECT_FALSE(Screen().IsLocked(1));
    EXPECT_EQ(Logo("ZU")->GetTooltip(), u"@SelectEmpireZUTooltipTournamentForceEmpire");
}

TEST_F(SelectEmpireUITest, ClickingTheRearLeftLogoTurnsFiftyNineFramesWithTheButtonsOff) {
    Open();
    // Gives the screen a starting time before the click; the loop below counts on from the same
    // 1000.
    Screen().Update(1000);
    // Equal incentives: AU in front, ZU at the rear left.
    ASSERT_EQ(Screen().GetPosition(2), SelectEmpireUI::kRearLeft);
    Logo("ZU")->Press();
    // The selection changes at the press, not when the logo arrives in front.
    EXPECT_EQ(Screen().GetSelectedEmpire(), 2);
    uint32_t now = 1000;
    for (int frame = 1; frame <= 59; ++frame) {
        SCOPED_TRACE(frame);
        // Checked before each update, so the turn must still be running at frame 59 and may end
        // only with that frame's update.
        ASSERT_EQ(Screen().GetDirection(), -1);
        EXPECT_FALSE(Logo("OL")->IsEnabled());
        EXPECT_FALSE(Button("RotateLeft")->IsEnabled());
        // A click meanwhile is ignored.
        Logo("OL")->Press();
        EXPECT_EQ(Screen().GetSelectedEmpire(), 2);
        // Each 17 ms advance must yield one step: ZU needs all 59 to get from position 59 to 0.
        // The second update passes the same time and must add nothing.
        now += 17;
        Screen().Update(now);
        // At most one step a frame.
        Screen().Update(now);
    }
    EXPECT_EQ(Screen().GetDirection(), 0);
    EXPECT_EQ(Screen().GetPosition(2), 0);
    // AU started at 0 and moved in the same downward direction, so its position has to wrap round
    // to the table's far end.
    EXPECT_EQ(Screen().GetPosition(0), SelectEmpireUI::kRearRight);
    EXPECT_TRUE(Logo("OL")->IsEnabled());
    const SelectEmpireUI::CarouselEntry& front = SelectEmpireUI::Carousel()[0];
    auto* zu = Widget<UIWidget>("Logos.ZU", UITypeId::Widget);
    EXPECT_EQ(zu->GetLocation(), UIPoint(front.x, front.y));
    EXPECT_EQ(zu->GetWidth(), front.side);
}

TEST_F(SelectEmpireUITest, IncentivesAreTruncatedAndHalfProgressFillsTheBar) {
    // The first value is a fraction and the second is already a percentage: 0.05 shows as 5%,
    // while -2.7 below shows as -2%. Truncation goes towards zero, so 0.059 gives 5 and not 6, and
    // -2.7 gives -2 and not -3. A zero value is left out of the text.
    services.incentives[0] = {0.05f, 0.0f, 0.5f};
    services.incentives[1] = {0.0f, 0.0f, 0.25f};
    services.incentives[2] = {0.059f, -2.7f, 0.0f};
    Open();
    EXPECT_EQ(Button("EmpireIncentives.TRIncentive")->GetLocalText(), u"EXP +5%");
    EXPECT_EQ(Button("EmpireIncentives.NCINcentive")->GetLocalText(), u"No incentives");
    EXPECT_EQ(Button("EmpireIncentives.VSIncentive")->GetLocalText(), u"EXP +5%, HP -2%");
    // The text shows the progress as it is, but the bar shows twice as much: 0.5 reads 50% and
    // fills the bar, and 0.25 fills half of it.
    EXPECT_EQ(Widget<UIText>("EmpireIncentives.XP_AU", UITypeId::Text)->GetLocalText(), u"50%");
    EXPECT_FLOAT_EQ(
        Widget<UIProgressbar>("EmpireIncentives.TRProgress", UITypeId::Progressbar)->GetProgress(),
        1.0f);
    EXPECT_FLOAT_EQ(
        Widget<UIProgressbar>("EmpireIncentives.NCProgress", UITypeId::Progressbar)->GetProgress(),
        0.5f);
}

TEST_F(SelectEmpireUITest, BackReturnsToAListThatHoldsCharacters) {
    Open();
    // Set after the page is shown, so Back must ask for the count when it is pressed.
    characterList->count = 2;
    Button("FrontendBasic.BackButton")->Press();
    EXPECT_TRUE(Visible("WorldCharacterManagement"));
}

TEST(SelectEmpireCarouselTest, TheTablePassesTheFixedEntriesSmoothlyWithinItsBounds) {
    const auto& table = SelectEmpireUI::Carousel();
    const SelectEmpireUI::CarouselEntry fixed[] = {{171, 175, 288}, {19, 73, 246},  {86, 37, 200},
                                                   {225, 11, 181},  {346, 37, 200}, {363, 86, 252},
                                                   {171, 175, 288}};
    // Pairs with the fixed entries by index. 0, 59 and 118 are the resting places, and 29, 88 and
    // 147 lie about halfway between them. Entry 176 repeats entry 0, which closes the circle.
    const int positions[] = {0, 29, 59, 88, 118, 147, 176};
    for (size_t i = 0; i < std::size(positions); ++i) {
        const auto& entry = table[static_cast<size_t>(positions[i])];
        EXPECT_EQ(entry.x, fixed[i].x) << positions[i];
        EXPECT_EQ(entry.y, fixed[i].y) << positions[i];
        EXPECT_EQ(entry.side, fixed[i].side) << positions[i];
    }
    for (size_t p = 0; p < table.size(); ++p) {
        // The bounds are slightly wider than the fixed entries, whose x runs from 19 to 363, so
        // the path between them may swing out by a few pixels.
        EXPECT_GE(table[p].x, 15);
        EXPECT_LE(table[p].x, 365);
        EXPECT_GE(table[p].y, 10);
        EXPECT_LE(table[p].y, 177);
        EXPECT_GE(table[p].side, 180);
        EXPECT_LE(table[p].side, 288);
        if (p > 0) {
            // No jumps: a step moves a logo a few pixels at most.
            EXPECT_LE(std::abs(table[p].x - table[p - 1].x), 10) << p;
            EXPECT_LE(std::abs(table[p].y - table[p - 1].y), 10) << p;
        }
    }
}

TEST_F(SelectEmpireUITest, OptionsOpensTheOptionsWindowOverTheFrontEnd) {
    Open();
    Button("FrontendBasic.OptionsButton")->Press();
    EXPECT_EQ(Count("options open 6 front end"), 1u);
    // Pressed again while the window is up: it stays as it is.
    Button("FrontendBasic.OptionsButton")->Press();
    // The count covers the whole test, so a second opening would make it 2.
    EXPECT_EQ(Count("options open 6 front end"), 1u);
}

}  // namespace selectempiretest_detail
