/*
 * Drives UIInputMethod with a fake platform input method and records what reaches the UI side. The
 * tests queue events on the fake, call PumpIME to deliver them, then read the shared IMEState, the
 * two key flags and the recorded notices. State, flags, interface and backend are all reached
 * through static calls, so the fixture installs them for each test and takes them down afterwards.
 * The last test adds a page with two text boxes and lets widget and window focus do the switching.
 */
#include "ui/UIInputMethod.h"

#include <gtest/gtest.h>

#include <string>

#include "core/text/Utf8.h"
#include "ui/UIPage.h"
#include "ui/UIRef.h"
#include "ui/widgets/UITextbox.h"

namespace {

// What the input-method support told the UI side: the notice codes 1 to 4
// and the characters it typed.
class RecordingInterface : public UIInputMethodInterface {
public:
    // These three leave no trace, so the notices say nothing about pages or visibility.
    void AttachPages(UIPage*) override {}
    void Show() override {}
    void Hide() override {}
    void OnCompositionChanged() override { notices += '1'; }
    void OnCompositionEnded() override { notices += '2'; }
    void OnCandidatesChanged() override { notices += '3'; }
    void OnCandidatesClosed() override { notices += '4'; }
    void SendCharacter(char16_t c) override { typed += c; }

    std::string notices;
    std::u16string typed;
};

class UIInputMethodTest : public ::testing::Test {
protected:
    UIInputMethodTest() {
        // The state outlives a single test, so each one starts from a fresh value. The key flags
        // have accessors of their own and are reset separately.
        UIInputMethod::State() = IMEState();
        UIInputMethod::CandidateClosedKey() = false;
        UIInputMethod::CompositionKey() = false;
        UIInputMethod::SetInterface(&ui);
        UIInputMethod::SetBackend(&ime);
    }
    ~UIInputMethodTest() override {
        // Switching off comes first because it still reports to both the backend and the
        // interface. Only then are the pointers dropped, before the members they point to are
        // destroyed.
        UIInputMethod::EnableIME(false);
        UIInputMethod::SetBackend(nullptr);
        UIInputMethod::SetInterface(nullptr);
        UIInputMethod::State() = IMEState();
    }

    RecordingInterface ui;
    platform::FakeIme ime;
    // Refers to the shared object itself, so the assignments in the constructor and destructor
    // change what it reads without rebinding it.
    IMEState& state = UIInputMethod::State();
};

TEST_F(UIInputMethodTest, CommittingTypesEachCharacterAndClearsTheComposition) {
    UIInputMethod::EnableIME(true);
    EXPECT_TRUE(ime.enabled);
    // The cursor counts characters, not UTF-8 bytes: 2 is the end of this text, which takes six
    // bytes.
    ime.Compose(WideToUtf8(u"\u306b\u307b"), 2);
    UIInputMethod::PumpIME();
    EXPECT_EQ(state.composition, u"\u306b\u307b");
    EXPECT_EQ(state.compositionCursor, 2);
    EXPECT_TRUE(UIInputMethod::CompositionKey());

    // The committed text differs from the composed one, so the check on typed shows which of the
    // two was sent.
    ime.Commit(WideToUtf8(u"\u65e5\u672c"));
    UIInputMethod::PumpIME();
    EXPECT_EQ(ui.typed, u"\u65e5\u672c");
    EXPECT_EQ(state.composition, u"");
    EXPECT_EQ(state.compositionCursor, 0);
    // Composing gives the first 1. The commit empties the composition, a second 1, and then ends
    // it, the 2.
    EXPECT_EQ(ui.notices, "112");
}

TEST_F(UIInputMethodTest, IdeographicSpacesAreNotShownAndTheCursorKeepsItsCharacter) {
    UIInputMethod::EnableIME(true);
    // The cursor stands at 3, after the third character. One ideographic space lies before it and
    // is dropped, so it becomes 2, still just after the same character.
    ime.Compose(WideToUtf8(u"\u3042\u3000\u3044\u3000"), 3);
    UIInputMethod::PumpIME();
    EXPECT_EQ(state.composition, u"\u3042\u3044");
    EXPECT_EQ(state.compositionCursor, 2);
}

TEST_F(UIInputMethodTest, WhileSwitchedOffNothingReachesTheUi) {
    ime.Compose("ka", 1);
    ime.ShowCandidates({"a"}, 0, 9);
    ime.CloseCandidates();
    UIInputMethod::PumpIME();
    EXPECT_EQ(ui.notices, "");
    EXPECT_EQ(state.composition, u"");
    EXPECT_FALSE(UIInputMethod::CandidateClosedKey());
    // The pump drains the queue even while input is off, so old events cannot turn up after a
    // later switch-on.
    EXPECT_TRUE(ime.pending.empty());
}

TEST_F(UIInputMethodTest, CandidateListsTakeTheSmallerPageSizeAndClosingSetsTheEnterFlag) {
    UIInputMethod::EnableIME(true);
    // An offered size of 0 does not take part in the minimum: 9 with 0 stays 9. With both at 0 the
    // page size is still 1.
    const struct {
        uint32_t requested;
        uint32_t offered;
        uint32_t size;
    } cases[] = {{9, 9, 9}, {5, 9, 5}, {10, 7, 7}, {9, 0, 9}, {0, 0, 1}};
    for (const auto& c : cases) {
        // The request lasts for one list. After the pump it reads 9 again, so each pass has to set
        // its own.
        UIInputMethod::SetCandidatePageSize(c.requested);
        ime.ShowCandidates({"\xE4\xB8\x80", "\xE4\xBA\x8C"}, 1, c.offered);
        UIInputMethod::PumpIME();
        EXPECT_EQ(state.candidatePageSize, c.size) << c.requested << " " << c.offered;
        EXPECT_EQ(state.requestedPageSize, 9u);  // asked again for each list
    }
    EXPECT_EQ(state.candidates, (std::vector<std::u16string>{u"\u4e00", u"\u4e8c"}));
    EXPECT_EQ(state.candidateCount, 2u);
    EXPECT_EQ(state.candidateSelection, 1u);
    EXPECT_EQ(state.candidateHighlight, 1);

    ime.CloseCandidates();
    UIInputMethod::PumpIME();
    EXPECT_TRUE(UIInputMethod::CandidateClosedKey());
    EXPECT_EQ(ui.notices, "333334");

    // Switching off closes the list, empties the texts and clears the flags.
    state.composition = u"x";
    UIInputMethod::EnableIME(false);
    EXPECT_FALSE(ime.enabled);
    // Closing is reported again although the list was already closed. No 2 follows: switching off
    // empties the composition without announcing its end.
    EXPECT_EQ(ui.notices, "3333344");
    EXPECT_EQ(state.composition, u"");
    EXPECT_FALSE(UIInputMethod::CandidateClosedKey());
    EXPECT_EQ(UIInputMethod::GetIMEId(0), 0u);
}

// The window losing the keyboard switches input off as the field's own focus
// loss does, and drops the composition the field shows; getting it back
// switches input on again only for a focused field that takes it.
TEST_F(UIInputMethodTest, TheWindowsFocusSwitchesInputForTheFocusedField) {
    UIRef<UIPage> root = MakeUIRef<UIPage>();
    UIRef<UITextbox> name = MakeUIRef<UITextbox>();
    UIRef<UITextbox> plain = MakeUIRef<UITextbox>();
    // Only this field asks for the input method; the other keeps the default and so serves as the
    // counterexample.
    ASSERT_TRUE(name->SetProperty("IME", u"true"));
    ASSERT_TRUE(root->AddChild(name.Get()));
    ASSERT_TRUE(root->AddChild(plain.Get()));
    // Selecting the field is enough to switch input on; the test never calls EnableIME itself.
    root->SelectChild(name.Get());
    ASSERT_TRUE(state.enabled);
    ime.Compose("ka", 2);
    UIInputMethod::PumpIME();
    ASSERT_EQ(state.composition, u"ka");

    UIInputMethod::OnWindowFocusLost();
    EXPECT_FALSE(state.enabled);
    EXPECT_FALSE(ime.enabled);
    EXPECT_EQ(state.composition, u"");
    EXPECT_FALSE(UIInputMethod::CompositionKey());
    EXPECT_EQ(ui.notices, "142");  // the list closes, the field drops the composition
    // The field stays focused while the window is away, which is why regaining the window needs no
    // new SelectChild.
    EXPECT_TRUE(name->HasFlag(UIWidget::kFocused));

    UIInputMethod::OnWindowFocusGained(root.Get());
    EXPECT_TRUE(state.enabled);
    EXPECT_TRUE(ime.enabled);
    ime.Compose("ki", 2);
    UIInputMethod::PumpIME();
    EXPECT_EQ(state.composition, u"ki");

    // Without a composition only the candidate list is closed.
    state.composition.clear();
    ui.notices.clear();
    UIInputMethod::OnWindowFocusLost();
    EXPECT_EQ(ui.notices, "4");

    // Nothing to switch off, or no field that takes the input method.
    UIInputMethod::OnWindowFocusGained(root.Get());
    // Focus moving to a field without the property switches input off, so the window loss below
    // has nothing to close and sends no notice.
    root->SelectChild(plain.Get());
    ASSERT_FALSE(state.enabled);
    ui.notices.clear();
    UIInputMethod::OnWindowFocusLost();
    EXPECT_EQ(ui.notices, "");
    UIInputMethod::OnWindowFocusGained(root.Get());
    EXPECT_FALSE(state.enabled);
    // A null root is accepted and leaves input off.
    UIInputMethod::OnWindowFocusGained(nullptr);
    EXPECT_FALSE(state.enabled);
}

}  // namespace
