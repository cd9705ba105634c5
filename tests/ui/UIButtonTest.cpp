/*
 * Drives a push button with hand-built messages and checks what comes out of it: presses counted
 * by a callback, scripts run, sounds played and quads drawn. The base fixture hands its sound and
 * script recorders to the shared manager before each test body, so a message sent to the button
 * ends up in lists the test can compare. A second fixture puts the same button on a page, where
 * the page or the manager decides when to press it. The last tests need no button and query the
 * button style directly, for its fallbacks and its per-state property names.
 */
#include "ui/widgets/UIButton.h"

#include <gtest/gtest.h>

#include "ui/UIEventCallback.h"
#include "ui/UIPage.h"
#include "ui/styles/UIButtonStyle.h"
#include "ui/styles/UIShadowStyle.h"
#include "ui/support/UITestKit.h"

namespace {

using namespace uitest;

// Counts presses without looking at which widget sent them, which is enough because each test
// listens to a single button.
class PressCount : public UIEventCallback {
public:
    void OnButtonPressed(UIWidget* button) override {
        (void)button;
        ++presses;
    }
    int presses = 0;
};

// The default point (5, 5) lies inside the fixture's 40 by 20 button, so a call that gives only a
// kind is a hit; tests pass x = 80 to miss.
UIMessage Message(int32_t kind, int32_t x = 5, int32_t y = 5) {
    UIMessage message;
    message.kind = kind;
    message.location = UIPoint(x, y);
    return message;
}

// Leaves the location at its default, since keys are not aimed at a point. The scan code matters
// to the Enter test, where 0 and a nonzero value give different results.
UIMessage ButtonKey(int32_t kind, int32_t key, int32_t scanCode = 0) {
    UIMessage message;
    message.kind = kind;
    message.key = static_cast<uint16_t>(key);
    message.scanCode = static_cast<uint32_t>(scanCode);
    return message;
}

// Owns the button and the recorders together. The callback, sound canvas and script engine are
// registered by address, so they are members and stay alive for the whole test body.
class UIButtonTest : public UITest {
protected:
    UIButtonTest() : button(MakeUIRef<UIButton>()) {
        button->SetSize(UIPoint(40, 20));
        button->AddCallback(&count);
        UIManager::GetInstance()->SetSoundCanvas(&sound);
        UIManager::GetInstance()->SetScriptEngine(&scripts);
    }
    // Members die in reverse order of declaration, so count goes before button. Removing the
    // callback here, while both still exist, keeps the button from holding a pointer to a dead
    // counter.
    ~UIButtonTest() override { button->RemoveCallback(&count); }

    UIRef<UIButton> button;
    PressCount count;
    RecordingSoundCanvas sound;
    RecordingScriptEngine scripts;
};

TEST_F(UIButtonTest, AMouseReleaseFiresOnlyInsideTheButton) {
    // The property's text is what the script engine receives on a press, which is why
    // runs[0].first is compared with "pressed" below.
    ASSERT_TRUE(button->SetProperty("OnPress", u"pressed"));
    button->ProcessMessage(Message(UIMessage::LeftButtonDown));
    // x = 80 is past the width of 40, so the move clears kActivated although the mouse button is
    // still down. The release out there then neither counts a press nor runs the script.
    button->ProcessMessage(Message(UIMessage::MouseMove, 80, 5));
    EXPECT_FALSE(button->HasFlag(UIWidget::kActivated));
    button->ProcessMessage(Message(UIMessage::LeftButtonUp, 80, 5));
    EXPECT_EQ(count.presses, 0);
    EXPECT_TRUE(scripts.runs.empty());

    button->ProcessMessage(Message(UIMessage::LeftButtonDown));
    button->ProcessMessage(Message(UIMessage::MouseMove, 80, 5));
    // Coming back before the release arms the button again: (40, 20) is exactly its size, and the
    // flag returns without a press until the mouse button goes up.
    button->ProcessMessage(Message(UIMessage::MouseMove, 40, 20));  // the edge counts as inside
    EXPECT_TRUE(button->HasFlag(UIWidget::kActivated));
    EXPECT_EQ(count.presses, 0);
    button->ProcessMessage(Message(UIMessage::LeftButtonUp));
    EXPECT_EQ(count.presses, 1);
    ASSERT_EQ(scripts.runs.size(), 1u);
    EXPECT_EQ(scripts.runs[0].first, "pressed");
    EXPECT_FALSE(button->HasFlag(UIWidget::kActivated));
}

TEST_F(UIButtonTest, SpaceFiresOnKeyUpUnlessEscapedOrHeldByTheMouse) {
    EXPECT_TRUE(button->ProcessMessage(ButtonKey(UIMessage::KeyDown, UIKey::Space)));
    EXPECT_TRUE(button->ProcessMessage(ButtonKey(UIMessage::KeyUp, UIKey::Space)));
    EXPECT_EQ(count.presses, 1);

    // Space down only arms the button. Escape before the key comes up drops the press, so the
    // count stays at the 1 reached by the first full down and up.
    button->ProcessMessage(ButtonKey(UIMessage::KeyDown, UIKey::Space));
    button->ProcessMessage(ButtonKey(UIMessage::KeyDown, UIKey::Escape));
    button->ProcessMessage(ButtonKey(UIMessage::KeyUp, UIKey::Space));
    EXPECT_EQ(count.presses, 1);

    // The mouse holds the button: Space up leaves the press to the release.
    button->ProcessMessage(Message(UIMessage::LeftButtonDown));
    button->ProcessMessage(ButtonKey(UIMessage::KeyUp, UIKey::Space));
    EXPECT_EQ(count.presses, 1);
    EXPECT_TRUE(button->HasFlag(UIWidget::kActivated));
}

// In menu item mode a release presses the button whichever mouse button it comes from, even with
// no matching down. ProcessMessage returns false throughout, so the caller can go on handling the
// message.
TEST_F(UIButtonTest, MenuItemsFireOnAnyReleaseAndPassItOn) {
    button->SetMenuItemMode(true);
    EXPECT_FALSE(button->ProcessMessage(Message(UIMessage::LeftButtonDown)));
    EXPECT_FALSE(button->ProcessMessage(Message(UIMessage::RightButtonUp)));
    EXPECT_EQ(count.presses, 1);
    EXPECT_FALSE(button->ProcessMessage(Message(UIMessage::MiddleButtonUp)));
    EXPECT_EQ(count.presses, 2);
    EXPECT_FALSE(button->ProcessMessage(ButtonKey(UIMessage::KeyDown, UIKey::Space)));

    button->SetMenuItemMode(false);
    // Outside menu item mode the result is reversed: the right release is consumed, yet the count
    // stays at 2.
    EXPECT_TRUE(button->ProcessMessage(Message(UIMessage::RightButtonUp)));
    EXPECT_EQ(count.presses, 2);
}

TEST_F(UIButtonTest, ADisabledButtonRefusesMessagesAndNeverFires) {
    button->SetEnabled(false);
    for (int32_t kind : {UIMessage::KeyDown, UIMessage::KeyUp, UIMessage::LeftButtonDown,
                         UIMessage::LeftButtonUp, UIMessage::MouseMove}) {
        // The key is set for the mouse kinds as well, so one loop body serves both sorts of
        // message.
        UIMessage message = Message(kind);
        message.key = UIKey::Space;
        EXPECT_FALSE(button->ProcessMessage(message)) << kind;
    }
    button->Press();
    // "Press" is a command written as a property: setting it presses the button. The result is
    // true even while the button is disabled, so it does not tell whether a press took place; the
    // counter does.
    EXPECT_TRUE(button->SetProperty("Press", u""));
    EXPECT_EQ(count.presses, 0);
    button->SetEnabled(true);
    EXPECT_TRUE(button->SetProperty("Press", u""));
    EXPECT_EQ(count.presses, 1);
}

// Each sound is looked up on its own. The press sound is set in both places and the button's wins;
// the release sound is set only on the style, so that one is played.
TEST_F(UIButtonTest, SoundsComeFromTheButtonElseItsStyle) {
    UIRef<UIButtonStyle> style = MakeUIRef<UIButtonStyle>();
    ASSERT_TRUE(style->SetProperty("PressSound", u"style_press"));
    ASSERT_TRUE(style->SetProperty("ReleaseSound", u"style_release"));
    button->SetStyle(style.Get());
    ASSERT_TRUE(button->SetProperty("PressSound", u"own_press"));
    button->ProcessMessage(Message(UIMessage::LeftButtonDown));
    button->ProcessMessage(Message(UIMessage::LeftButtonUp));
    EXPECT_EQ(sound.played, (std::vector<std::string>{"own_press", "style_release"}));
}

TEST_F(UIButtonTest, MovingOntoTheButtonPlaysTheMouseOverSoundOnce) {
    ASSERT_TRUE(button->SetProperty("MouseOverSound", u"over"));
    button->ProcessMessage(Message(UIMessage::MouseEnter));
    // No leave comes between the two enters, so the second one finds the pointer already on the
    // button and stays silent.
    button->ProcessMessage(Message(UIMessage::MouseEnter));
    EXPECT_EQ(sound.played, (std::vector<std::string>{"over"}));
}

TEST_F(UIButtonTest, PropertiesRoundTripAndRefuseBadText) {
    std::u16string out;
    EXPECT_FALSE(button->SetProperty("IsDefaultButton", u"maybe"));
    ASSERT_TRUE(button->SetProperty("IsDefaultButton", u"true"));
    EXPECT_TRUE(button->IsDefaultButton());
    ASSERT_TRUE(button->GetProperty("IsDefaultButton", out));
    EXPECT_EQ(out, u"true");
    EXPECT_FALSE(button->SetProperty("TextMaxLines", u"x"));
    // LocalText is stored exactly as given, with the leading @ kept as an ordinary character.
    ASSERT_TRUE(button->SetProperty("LocalText", u"@verbatim"));
    EXPECT_EQ(button->GetLocalText(), u"@verbatim");
    UIPropertyNameSet names;
    button->GetPropertyNames(names);
    EXPECT_EQ(names.count("OnPress"), 1u);
    // OnPress holds a value and is listed among the names. Press is an action with nothing to read
    // back, so it is left out.
    EXPECT_EQ(names.count("Press"), 0u);
}

TEST_F(UIButtonTest, TheCaptionUsesTheDrawStatesColourAndFont) {
    FixedFont font;
    UIRef<UIButtonStyle> style = MakeUIRef<UIButtonStyle>();
    UIRef<TestContainer> root = MakeUIRef<TestContainer>();
    // The font and the style share a root, which lets the style refer to the font by the name
    // "fixed".
    ASSERT_TRUE(root->AddChild(font.Get()));
    ASSERT_TRUE(root->AddChild(style.Get()));
    ASSERT_TRUE(style->SetProperty("NormalTextStyle", u"fixed"));
    ASSERT_TRUE(style->SetProperty("SelectedTextColor", u"#FF0000"));
    ASSERT_TRUE(style->SetProperty("TextAlignment", u"Left"));
    button->SetStyle(style.Get());
    button->SetLocalText(u"ab");
    button->SetSize(UIPoint(100, 36));
    // An activated button draws in the selected state, so the glyphs take the red of
    // SelectedTextColor. No font is set for that state, and the normal one is used instead.
    button->SetActivated(true);

    RecordingCanvas canvas;
    button->Render(canvas);
    // The background quad, then the two glyphs, centred vertically.
    ASSERT_EQ(canvas.quads.size(), 3u);
    EXPECT_EQ(canvas.quads[1].color.r, 255);
    EXPECT_EQ(canvas.quads[1].color.g, 0);
    EXPECT_EQ(canvas.quads[1].corners[0].y, 10.0f);
    // The draw count is 1 although three quads were recorded, so it does not count quads.
    EXPECT_EQ(canvas.GetDrawCount(), 1);
}

// Without a style there is no font for the caption, so the text adds no quads and the opaque
// background is the only one.
TEST_F(UIButtonTest, AButtonWithoutAStyleDrawsOnlyItsBackground) {
    button->SetLocalText(u"ab");
    RecordingCanvas canvas;
    button->Render(canvas);
    ASSERT_EQ(canvas.quads.size(), 1u);
    EXPECT_EQ(canvas.quads[0].color.a, 255);
}

// Places the button at (100, 100) on a 400 by 300 page, so it covers x 100 to 140 and y 100 to 120
// there.
class UIButtonPageTest : public UIButtonTest {
protected:
    UIButtonPageTest() : page(MakeUIRef<UIPage>()) {
        page->SetRect(UIRect(0, 0, 400, 300));
        button->SetLocation(UIPoint(100, 100));
        EXPECT_TRUE(page->AddChild(button.Get()));
    }
    UIRef<UIPage> page;
};

TEST_F(UIButtonPageTest, EnterWithoutAScanCodePressesTheDefaultButton) {
    ASSERT_TRUE(button->SetProperty("IsDefaultButton", u"true"));
    EXPECT_EQ(page->FindDefaultButton(true), button.Get());
    EXPECT_EQ(page->FindCancelButton(true), nullptr);
    // Enter reaches the default button only with a scan code of 0. The same key with 28 is refused
    // by the page and leaves the count alone.
    EXPECT_TRUE(page->ProcessMessage(ButtonKey(UIMessage::KeyDown, UIKey::Enter, 0)));
    EXPECT_EQ(count.presses, 1);
    EXPECT_FALSE(page->ProcessMessage(ButtonKey(UIMessage::KeyDown, UIKey::Enter, 28)));
    EXPECT_EQ(count.presses, 1);

    // The button is now both default and cancel button, and Escape presses it through the second
    // role.
    ASSERT_TRUE(button->SetProperty("IsCancelButton", u"true"));
    EXPECT_TRUE(page->ProcessMessage(ButtonKey(UIMessage::KeyDown, UIKey::Escape)));
    EXPECT_EQ(count.presses, 2);
}

TEST_F(UIButtonPageTest, ADragRestingOnAButtonPressesItOnEveryTickingFrame) {
    FakeTimer timer;
    UIManager& manager = *UIManager::GetInstance();
    UIRef<TestWidget> dragged = MakeUIRef<TestWidget>();
    dragged->SetRect(UIRect(0, 0, 10, 10));
    ASSERT_TRUE(page->AddChild(dragged.Get()));
    manager.SetRootPage(page.Get());
    manager.SetTooltipDelay(0);
    // (110, 110) is inside the button, while the dragged widget sits at the page's top left
    // corner, away from the pointer.
    manager.SetLastMouseCoord(UIPoint(110, 110));
    manager.StartDrag(dragged.Get(), dragged.Get());

    for (int frame = 0; frame < 3; ++frame) {
        // Each step moves the fake clock by 20 so that the next Update ticks. Three ticking frames
        // give three presses, with no mouse release involved.
        timer.Advance(20);
        manager.Update();
    }
    EXPECT_EQ(count.presses, 3);
    manager.Update();  // no tick: no press
    EXPECT_EQ(count.presses, 3);

    // Ending the drag stops the presses, although the clock ticks again and the pointer has not
    // moved.
    manager.StartDrag(nullptr, nullptr);
    timer.Advance(20);
    manager.Update();
    EXPECT_EQ(count.presses, 3);
    // The manager is shared, so the page is detached before the test's own references go away.
    manager.SetRootPage(nullptr);
}

TEST(UIButtonStyleTest, FontAndShadowFallBackToNormalButColoursDoNot) {
    FixedFont font;
    UIRef<UIButtonStyle> style = MakeUIRef<UIButtonStyle>();
    UIRef<TestContainer> root = MakeUIRef<TestContainer>();
    ASSERT_TRUE(root->AddChild(font.Get()));
    ASSERT_TRUE(root->AddChild(style.Get()));
    ASSERT_TRUE(style->SetProperty("NormalTextStyle", u"fixed"));
    // Only the normal font is set, yet every state returns it. Shadows were set nowhere, so the
    // fallback has nothing to find and gives null.
    for (int32_t state = 0; state < UIButtonStyle::kStateCount; ++state) {
        EXPECT_EQ(style->GetTextStyle(state), font.Get()) << state;
        EXPECT_EQ(style->GetTextShadowStyle(state), nullptr);
    }
    // Property names match whatever their case. The new colour reaches the normal state alone:
    // pressed stays white instead of following it, unlike the font above.
    ASSERT_TRUE(style->SetProperty("normaltextcolor", u"#102030"));
    EXPECT_EQ(style->GetTextColor(UIButtonStyle::kPressed), UIColor(255, 255, 255, 255));
    EXPECT_EQ(style->GetTextColor(UIButtonStyle::kNormal), UIColor(0x10, 0x20, 0x30, 255));
    EXPECT_TRUE(style->SetProperty("MOUSEOVERTextStyle", u"fixed"));
    EXPECT_EQ(style->GetTextStyle(UIButtonStyle::kMouseOver), font.Get());
}

TEST(UIButtonStyleTest, ABadColourFailsAndAStateAloneIsNoName) {
    UIRef<UIButtonStyle> style = MakeUIRef<UIButtonStyle>();
    // Text that is no colour is refused and leaves the default white in place.
    EXPECT_FALSE(style->SetProperty("NormalTextColor", u"zz"));
    EXPECT_EQ(style->GetTextColor(UIButtonStyle::kNormal), UIColor(255, 255, 255, 255));
    // "NormalText" is no per-state name: it is kept as a stored property.
    ASSERT_TRUE(style->SetProperty("NormalText", u"x"));
    std::u16string out;
    ASSERT_TRUE(style->GetProperty("NormalText", out));
    EXPECT_EQ(out, u"x");
    UIPropertyNameSet names;
    style->GetPropertyNames(names);
    // Per-state names are listed even when nothing was set for them, as with this shadow.
    EXPECT_EQ(names.count("MouseOverTextShadowStyle"), 1u);
}

}  // namespace
