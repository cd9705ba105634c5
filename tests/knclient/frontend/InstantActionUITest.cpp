// Instant action inside the UI module over the sample content's page, with
// the character the character list shows.
#include "knclient/frontend/InstantActionUI.h"

#include <string>

#include "knclient/frontend/support/FrontEndFixture.h"
#include "knclient/ui/canvas/UIGameObjectView.h"
#include "ui/UIMessage.h"
#include "ui/widgets/UIButton.h"
#include "ui/widgets/UICheckbox.h"
#include "ui/widgets/UIImage.h"
#include "ui/widgets/UIText.h"

namespace instantactiontest_detail {

using frontendtest::FrontEndFixture;

// Drives the instant action page through its own widgets and reads the outcome from their checked,
// enabled and visible states and from the requests recorded in services.asked. Open builds the UI
// module, hands the page a character and shows it. Toggling a box makes the choice, and Next or a
// double-click on a box enters with it. What changes while the page stays up, such as a full
// sanctuary or a held view button, takes effect when a test calls Update with a time in
// milliseconds.
class InstantActionUITest : public FrontEndFixture {
protected:
    void SetUp() override {
        FrontEndFixture::SetUp();
        pageName = "instantaction";
        // Filed under 101, the object id most tests pass to Open. The heading's "Bo" comes from
        // this entry, while the 7 passed beside it is what appears in the "play 7" request.
        services.characters[101] = {true, true, 1, u"Bo", 3, 0};
    }
    void Open(uint16_t object, uint32_t character) {
        Construct();
        ui->GetInstantAction()->SetCharacter(object, character);
        ui->ShowPage("instantaction");
        // A fatal assertion in a helper leaves only the helper, so the calling test still runs on
        // after a failure here.
        ASSERT_TRUE(Visible("instantaction"));
    }
    InstantActionUI& Screen() { return *static_cast<InstantActionUI*>(ui->FindModule(pageName)); }
    // The cast is unchecked: T has to be the widget's real class even where the type id passed is
    // only the general UITypeId::Widget, as for the character view.
    template <class T>
    T* Widget(const std::string& path, int32_t type) {
        return static_cast<T*>(ui->FindUIObject("instantaction." + path, type));
    }
    UIButton* Button(const std::string& path) { return Widget<UIButton>(path, UITypeId::Button); }
    UICheckbox* Box(const char* name) { return Widget<UICheckbox>(name, UITypeId::Checkbox); }
    // Goes straight to the given widget, so neither the pointer's position nor what covers the
    // widget plays a part.
    void DoubleClick(UIWidget* widget) {
        const UIMessage message = UIMessage::Make(UIMessage::LeftDoubleClick, UIPoint(1, 1));
        (void)widget->DispatchOnMessage(message, widget);
    }
    // Compares whole strings: "play 7 hot spot" does not count as "play 7", which keeps the two
    // ways of entering apart.
    bool Asked(const std::string& what) const {
        return std::find(services.asked.begin(), services.asked.end(), what) !=
               services.asked.end();
    }
};

TEST_F(InstantActionUITest, WithoutACharacterNextAndDoubleClicksOnlyReset) {
    Open(0, 0);
    Box("InstantActionButton")->Toggle(true);
    EXPECT_EQ(Screen().GetMode(), InstantActionUI::kHotSpot);
    // A choice alone enables Next, even without a character, so the press below does reach the
    // page and it is the page that turns it down.
    ASSERT_TRUE(Button("FrontendBasic.NextButton")->IsEnabled());
    Button("FrontendBasic.NextButton")->Press();
    DoubleClick(Box("SanctuaryButton"));
    EXPECT_FALSE(Asked("begin loading"));
    EXPECT_FALSE(Screen().IsSent());
    EXPECT_FALSE(Button("FrontendBasic.NextButton")->IsEnabled());
    EXPECT_FALSE(Box("InstantActionButton")->IsChecked());
    EXPECT_FALSE(Box("SanctuaryButton")->IsChecked());
}

TEST_F(InstantActionUITest, EnterSendsTheChoiceAndLeavesTheFiveWidgetsDisabled) {
    // The same character enters both ways; only the hot spot choice adds words to the request.
    struct Case {
        const char* option;
        const char* sent;
    };
    const Case cases[] = {{"InstantActionButton", "play 7 hot spot"},
                          {"SanctuaryButton", "play 7"}};
    Open(101, 7);
    EXPECT_EQ(Button("CharacterView.Heading")->GetLocalText(), u"Bo");
    // The character's empire picture is the background.
    EXPECT_EQ(static_cast<UIWidget*>(Screen().GetEmpireBackground()),
              Widget<UIWidget>("CharacterView.NCBackground", UITypeId::Widget));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.option);
        // Emptied for each case, or the first case's "begin loading" would satisfy the second.
        services.asked.clear();
        // Leaving for the HUD and coming back clears the sent state and makes the widgets usable
        // again. The character survives this, since SetCharacter is not called a second time.
        ui->ShowPage("hud");
        ui->ShowPage("instantaction");
        EXPECT_FALSE(Screen().IsSent());
        Box(c.option)->Toggle(true);
        Button("FrontendBasic.NextButton")->Press();
        EXPECT_TRUE(Asked(c.sent));
        EXPECT_TRUE(Asked("begin loading"));
        EXPECT_TRUE(Screen().IsSent());
        // These three buttons and the two boxes below are the five widgets; they are disabled but
        // not hidden.
        for (const char* name : {"FrontendBasic.NextButton", "FrontendBasic.BackButton",
                                 "FrontendBasic.OptionsButton"}) {
            EXPECT_FALSE(Button(name)->IsEnabled()) << name;
            EXPECT_TRUE(Button(name)->IsVisible()) << name;
        }
        EXPECT_FALSE(Box("InstantActionButton")->IsEnabled());
        EXPECT_FALSE(Box("SanctuaryButton")->IsEnabled());
    }
    // A double-click chooses and enters at once.
    ui->ShowPage("hud");
    ui->ShowPage("instantaction");
    services.asked.clear();
    // No box is toggled and Next is not pressed, so the double-click has to supply both the choice
    // and the entry.
    DoubleClick(Box("InstantActionButton"));
    EXPECT_TRUE(Asked("play 7 hot spot"));
}

TEST_F(InstantActionUITest, AFullSanctuaryWithdrawsItsOption) {
    Open(101, 7);
    Box("SanctuaryButton")->Toggle(true);
    ASSERT_TRUE(Button("FrontendBasic.NextButton")->IsEnabled());
    services.sanctuaryFull = true;
    // The option is withdrawn while it is the current choice, so Next loses its reason to be
    // enabled and the description falls back to the general prompt.
    Screen().Update(1000);
    EXPECT_FALSE(Box("SanctuaryButton")->IsChecked());
    EXPECT_FALSE(Box("SanctuaryButton")->IsEnabled());
    EXPECT_FALSE(Box("SanctuaryButton")->IsVisible());
    EXPECT_FALSE(Button("FrontendBasic.NextButton")->IsEnabled());
    std::u16string text = Widget<UIText>("Description.Text", UITypeId::Text)->GetText();
    EXPECT_EQ(text, u"Choose where your character enters the world.");
    // A hot-spot choice stays.
    Box("InstantActionButton")->Toggle(true);
    // The sanctuary is still full here: an update may clear that option only, not the other
    // choice.
    Screen().Update(1016);
    EXPECT_TRUE(Box("InstantActionButton")->IsChecked());
    EXPECT_EQ(Screen().GetMode(), InstantActionUI::kHotSpot);
    // Room again: shown and enabled, still unchecked.
    services.sanctuaryFull = false;
    Screen().Update(1032);
    EXPECT_TRUE(Box("SanctuaryButton")->IsVisible());
    EXPECT_TRUE(Box("SanctuaryButton")->IsEnabled());
    EXPECT_FALSE(Box("SanctuaryButton")->IsChecked());
}

TEST_F(InstantActionUITest, HeldButtonsTurnAndZoomTheView) {
    Open(101, 7);
    auto* view = Widget<UIGameObjectView>("CharacterView.3DCharacterView", UITypeId::Widget);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->GetYaw(), 682);
    view->SetYaw(16271);
    // Highlighting stands for holding the button down; no press is sent. With both turn buttons
    // held, one update takes the yaw from 16271 to 16384, so the two do not cancel out.
    Button("CharacterView.RotateRight")->SetHighlight(true);
    Button("CharacterView.RotateLeft")->SetHighlight(true);
    Screen().Update(1000);
    EXPECT_EQ(view->GetYaw(), 16384);
    Button("CharacterView.RotateRight")->SetHighlight(false);
    Button("CharacterView.RotateLeft")->SetHighlight(false);
    // Starts 0.01 short of 2.5, and two held updates must end on exactly 2.5.
    view->SetZoom(2.49f);
    Button("CharacterView.ZoomIn")->SetHighlight(true);
    Screen().Update(1016);
    Screen().Update(1032);
    EXPECT_FLOAT_EQ(view->GetZoom(), 2.5f);
    Button("CharacterView.ZoomIn")->SetHighlight(false);
    // The same at the lower end: a single update covers the 0.01 down to 1.0 and goes no further.
    view->SetZoom(1.01f);
    Button("CharacterView.ZoomOut")->SetHighlight(true);
    Screen().Update(1048);
    EXPECT_FLOAT_EQ(view->GetZoom(), 1.0f);
}

TEST_F(InstantActionUITest, OptionsOpensTheOptionsWindowOverTheFrontEnd) {
    Open(101, 7);
    Button("FrontendBasic.OptionsButton")->Press();
    EXPECT_TRUE(Logged("options open 6 front end"));
}

}  // namespace instantactiontest_detail
