/*
 * Sends messages and property writes to a check box and compares the events, sounds and quads that
 * follow. All callbacks write into one list, so a test checks the order of events as well as their
 * number. State can change through the property, through SetChecked or through user input, and
 * these differ in what they announce: nothing, events alone, or events with sound and a final
 * press.
 */
#include "ui/widgets/UICheckbox.h"

#include <gtest/gtest.h>

#include "ui/UIEventCallback.h"
#include "ui/styles/UICheckboxStyle.h"
#include "ui/styles/UIRectangleStyle.h"
#include "ui/support/UITestKit.h"

namespace {

using namespace uitest;

// Turns each callback into a word, and a property change into name=value, all in a single vector
// so that the order between different kinds of event is kept.
class CheckboxLog : public UIEventCallback {
public:
    void OnCheckboxSet(UIWidget*) override { log.push_back("Set"); }
    void OnCheckboxUnset(UIWidget*) override { log.push_back("Unset"); }
    void OnCheckboxPressed(UIWidget*) override { log.push_back("Press"); }
    void OnActivate(UIWidget*) override { log.push_back("Activate"); }
    void OnDeactivate(UIWidget*) override { log.push_back("Deactivate"); }
    void OnWidgetPropertyChanged(UIWidget*, std::string_view name,
                                 const std::u16string& value) override {
        log.push_back(std::string(name) + "=" + UIUtils::WideToNarrow(value));
    }
    std::vector<std::string> log;
};

// The point (3, 3) lies inside the fixture's 100 by 20 box, so each mouse message is a hit.
UIMessage BoxMessage(int32_t kind, uint16_t key = 0) {
    UIMessage message;
    message.kind = kind;
    message.key = key;
    message.location = UIPoint(3, 3);
    return message;
}

class UICheckboxTest : public UITest {
protected:
    UICheckboxTest() : box(MakeUIRef<UICheckbox>()) {
        box->SetSize(UIPoint(100, 20));
        box->AddCallback(&events);
        UIManager::GetInstance()->SetSoundCanvas(&sound);
        // These writes happen with the callback already attached, yet the first test finds an
        // empty log: SetProperty does not report them as property changes.
        EXPECT_TRUE(box->SetProperty("SetSound", u"on"));
        EXPECT_TRUE(box->SetProperty("UnsetSound", u"off"));
    }
    // The log is destroyed before the box, being declared after it, so it must be detached here
    // while it still exists.
    ~UICheckboxTest() override { box->RemoveCallback(&events); }

    UIRef<UICheckbox> box;
    CheckboxLog events;
    RecordingSoundCanvas sound;
};

TEST_F(UICheckboxTest, ThePropertySetsActivatedQuietlyAndSetCheckedFiresWithoutSound) {
    ASSERT_TRUE(box->SetProperty("Checked", u"true"));
    EXPECT_TRUE(box->HasFlag(UIWidget::kActivated));
    EXPECT_TRUE(events.log.empty());
    // Text that is no boolean is refused and the box keeps its checked state.
    EXPECT_FALSE(box->SetProperty("Checked", u"yes please"));
    EXPECT_TRUE(box->IsChecked());

    // The box is already checked, so this call changes nothing and announces nothing. The two
    // calls after it are real changes, and each logs its three events in the same order.
    box->SetChecked(true);
    EXPECT_TRUE(events.log.empty());
    box->SetChecked(false);
    box->SetChecked(true);
    EXPECT_EQ(events.log, (std::vector<std::string>{"Unset", "Deactivate", "Checked=false", "Set",
                                                    "Activate", "Checked=true"}));
    EXPECT_TRUE(sound.played.empty());
}

TEST_F(UICheckboxTest, AUserClickTogglesWithSoundThenPress) {
    // The box toggles when the mouse button goes down, without waiting for the release, and the
    // press is reported after the state change is complete.
    EXPECT_TRUE(box->ProcessMessage(BoxMessage(UIMessage::LeftButtonDown)));
    EXPECT_EQ(events.log, (std::vector<std::string>{"Set", "Activate", "Checked=true", "Press"}));
    // The right button toggles too, which unchecks the box again and plays the second sound.
    EXPECT_TRUE(box->ProcessMessage(BoxMessage(UIMessage::RightButtonDown)));
    EXPECT_FALSE(box->IsChecked());
    EXPECT_EQ(sound.played, (std::vector<std::string>{"on", "off"}));
}

// A click can check a radio box but not uncheck it. The second click still returns true, so the
// message goes no further even though nothing is logged.
TEST_F(UICheckboxTest, ACheckedRadioBoxIgnoresClicksButConsumesThem) {
    ASSERT_TRUE(box->SetProperty("Radio", u"true"));
    EXPECT_TRUE(box->ProcessMessage(BoxMessage(UIMessage::LeftButtonDown)));
    EXPECT_TRUE(box->IsChecked());
    events.log.clear();
    EXPECT_TRUE(box->ProcessMessage(BoxMessage(UIMessage::LeftButtonDown)));
    EXPECT_TRUE(box->IsChecked());
    EXPECT_TRUE(events.log.empty());
}

TEST_F(UICheckboxTest, EveryKeyButSpaceToggles) {
    const struct {
        uint16_t key;
        bool toggles;
    } cases[] = {{UIKey::Enter, true}, {UIKey::Left, true}, {'x', true}, {UIKey::Space, false}};
    for (const auto& c : cases) {
        // The state carries over from one key to the next, so each case compares with the value
        // just before its own key.
        const bool before = box->IsChecked();
        // Space returns true like the other keys, so the result does not show whether the box
        // toggled.
        EXPECT_TRUE(box->ProcessMessage(BoxMessage(UIMessage::KeyDown, c.key)));
        EXPECT_EQ(box->IsChecked() != before, c.toggles) << c.key;
    }
}

TEST_F(UICheckboxTest, MovingOntoTheBoxPlaysTheMouseOverSoundOnce) {
    UIRef<UICheckboxStyle> style = MakeUIRef<UICheckboxStyle>();
    ASSERT_TRUE(style->SetProperty("MouseOverSound", u"over"));
    box->SetStyle(style.Get());
    box->ProcessMessage(BoxMessage(UIMessage::MouseEnter));
    // A move between the two enters does not count as leaving, so the sound is not played again.
    // It comes from the style, as the box has none of its own.
    box->ProcessMessage(BoxMessage(UIMessage::MouseMove));
    box->ProcessMessage(BoxMessage(UIMessage::MouseEnter));
    EXPECT_EQ(sound.played, (std::vector<std::string>{"over"}));
}

TEST_F(UICheckboxTest, WithoutBackgroundOpacityOnlyTheTextIsDrawn) {
    FixedFont font;
    UIRef<UICheckboxStyle> style = MakeUIRef<UICheckboxStyle>();
    UIRef<TestContainer> root = MakeUIRef<TestContainer>();
    ASSERT_TRUE(root->AddChild(font.Get()));
    ASSERT_TRUE(root->AddChild(style.Get()));
    ASSERT_TRUE(style->SetProperty("NormalTextStyle", u"fixed"));
    ASSERT_TRUE(style->SetProperty("TextOffset", u"20,0"));
    box->SetStyle(style.Get());
    box->SetLocalText(u"ok");

    RecordingCanvas bare;
    box->Render(bare);
    ASSERT_EQ(bare.quads.size(), 2u);
    // The two quads are the letters of "ok", the first one shifted to x = 20 by the style's
    // TextOffset.
    EXPECT_EQ(bare.quads[0].corners[0].x, 20.0f);

    box->SetBackgroundOpacity(1.0f);
    // A new canvas starts with an empty list, so the third quad is the background and not a
    // leftover from the first drawing.
    RecordingCanvas filled;
    box->Render(filled);
    EXPECT_EQ(filled.quads.size(), 3u);
}

TEST_F(UICheckboxTest, SetTextColorWritesTheSharedStylesStateColour) {
    UIRef<UICheckboxStyle> style = MakeUIRef<UICheckboxStyle>();
    box->SetStyle(style.Get());
    box->SetEnabled(false);
    // The colour is written into the style and not the box, so it shows in every box using that
    // style. Being disabled, this box picks the false entry; the enabled entry stays white.
    box->SetTextColor(UIColor(1, 2, 3, 255));
    EXPECT_EQ(style->GetTextColor(false), UIColor(1, 2, 3, 255));
    EXPECT_EQ(style->GetTextColor(true), UIColor(255, 255, 255, 255));
    EXPECT_FALSE(style->SetProperty("NormalTextColor", u"zz"));
}

}  // namespace
