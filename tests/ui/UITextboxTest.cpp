/*
 * Tests the editable text box by sending it messages: typed characters, key presses with
 * modifiers, clicks and input method notices. The box hangs in a small widget tree with a font and
 * a box style, which are found there by name. Results are read back from the box itself, from the
 * events in BoxEvents, or from the quads a RecordingCanvas has caught. Clipboard service, input
 * method state and clock are process-wide: the fixture installs its own clipboard over a fake
 * backend, and tests set the input method state and advance the clock by hand.
 */
#include "ui/widgets/UITextbox.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "core/Services.h"
#include "core/text/Utf8.h"
#include "ui/UIClipboard.h"
#include "ui/UIClock.h"
#include "ui/UIEventCallback.h"
#include "ui/UIInputMethod.h"
#include "ui/UITimer.h"
#include "ui/styles/UITextboxStyle.h"
#include "ui/support/FixedFont.h"
#include "ui/support/UITestKit.h"

namespace {

using namespace uitest;

// 'c' changed, 'o' overflow, in order.
class BoxEvents : public UIEventCallback {
public:
    void OnTextboxChanged(UIWidget*) override { seen += 'c'; }
    void OnTextboxOverflow(UIWidget*) override { seen += 'o'; }
    std::string seen;
};

UIMessage Typed(char16_t c) {
    UIMessage message = UIMessage::Make(UIMessage::Character, UIPoint());
    message.key = c;
    return message;
}

// Sets only the left-hand modifier fields. A KeyDown edits, moves the caret or acts as a shortcut;
// text is typed with Character messages instead.
UIMessage TextboxKey(uint16_t key, bool shift = false, bool control = false) {
    UIMessage message = UIMessage::Make(UIMessage::KeyDown, UIPoint());
    message.key = key;
    message.leftShift = shift ? 1 : 0;
    message.leftControl = control ? 1 : 0;
    return message;
}

class UITextboxTest : public UITest {
protected:
    // Names are resolved through the tree, so the order matters: the font is under the root before
    // the style asks for "fixed", and the style is there and named before the box asks for
    // "boxes".
    UITextboxTest() {
        EXPECT_TRUE(root->AddChild(font.Get()));
        EXPECT_TRUE(root->AddChild(style.Get()));
        style->SetName("boxes");
        EXPECT_TRUE(style->SetProperty("NormalTextStyle", u"fixed"));
        EXPECT_TRUE(root->AddChild(box.Get()));
        EXPECT_TRUE(box->SetProperty("Style", u"boxes"));
        box->SetSize(UIPoint(200, 20));
        box->AddCallback(&events);
        ownClipboard.SetBackend(&clipboard);
    }
    // events is declared after box and so is destroyed before it. The callback has to come off
    // first, or the box would be left with a pointer to a dead object.
    ~UITextboxTest() override { box->RemoveCallback(&events); }

    // Expects true for refused characters as well: a letter in a numeric box, or typing into a box
    // that is not editable, is consumed without changing the text.
    void Type(std::u16string_view text) {
        for (char16_t c : text) {
            EXPECT_TRUE(box->ProcessMessage(Typed(c)));
        }
    }

    FixedFont font;
    UIRef<TestContainer> root = MakeUIRef<TestContainer>();
    UIRef<UITextboxStyle> style = MakeUIRef<UITextboxStyle>();
    UIRef<UITextbox> box = MakeUIRef<UITextbox>();
    BoxEvents events;
    platform::FakeClipboard clipboard;
    // The test's clipboard service, over the fake system clipboard.
    UIClipboard ownClipboard;
    // Declared last, so it is built after ownClipboard and destroyed before it; the registration
    // does not outlast the object it points to.
    ScopedService<UIClipboard> installed{&ownClipboard};
};

TEST_F(UITextboxTest, NumericBoxesTakeDigitsAndOneLeadingMinus) {
    // A refused character is dropped and typing goes on. A float takes one dot, so the second in
    // 1.2.3x is lost. An IP address does not limit its dots this way, so dropping the a from
    // 10.0.a.1 leaves two in a row.
    const struct {
        const char* property;
        bool negative;
        std::u16string typed;
        std::u16string kept;
    } cases[] = {
        {"NumericInteger", false, u"12a3", u"123"},    {"NumericInteger", false, u"-12", u"12"},
        {"NumericInteger", true, u"-1-2", u"-12"},     {"NumericFloat", false, u"1.2.3x", u"1.23"},
        {"NumericIP", false, u"10.0.a.1", u"10.0..1"},
    };
    // The rows share one box, so each starts from empty text and ends by switching its own
    // property off again.
    for (const auto& c : cases) {
        box->SetLocalText(u"");
        box->SetCaret(0);
        ASSERT_TRUE(box->SetProperty(c.property, u"true"));
        ASSERT_TRUE(box->SetProperty("NumericNegative", c.negative ? u"true" : u"false"));
        Type(c.typed);
        EXPECT_EQ(box->GetLocalText(), c.kept) << c.property;
        ASSERT_TRUE(box->SetProperty(c.property, u"false"));
    }
    // The '-' is taken only at the start.
    box->SetLocalText(u"5");
    box->SetCaret(1);
    ASSERT_TRUE(box->SetProperty("NumericInteger", u"true"));
    ASSERT_TRUE(box->SetProperty("NumericNegative", u"true"));
    Type(u"-");
    EXPECT_EQ(box->GetLocalText(), u"5");
}

TEST_F(UITextboxTest, TypingStopsAtTheLimitsAndOverflows) {
    ASSERT_TRUE(box->SetProperty("MaxLength", u"3"));
    Type(u"abcd");
    EXPECT_EQ(box->GetLocalText(), u"abc");
    // The three accepted characters report a change each; the fourth reports an overflow and no
    // change.
    EXPECT_EQ(events.seen, "ccco");

    // One line wrapped at the box's width: a character that would wrap is
    // taken out again.
    ASSERT_TRUE(box->SetProperty("MaxLength", u"Unlimited"));
    ASSERT_TRUE(box->SetProperty("WrapWidth", u"Automatic"));
    box->SetLocalText(u"");
    box->SetCaret(0);
    events.seen.clear();
    // 10 pixels a character; 198 of the box's 200 lie inside the padding.
    Type(u"aaaaaaaaaaaaaaaaaaaaaaaa");
    EXPECT_EQ(box->GetLocalText().size(), 19u);
    EXPECT_EQ(events.seen.back(), 'o');
    EXPECT_EQ(box->GetLineCount(), 1);

    std::u16string read;
    ASSERT_TRUE(box->GetProperty("WrapWidth", read));
    EXPECT_EQ(read, u"Automatic");
    ASSERT_TRUE(box->GetProperty("MaxLength", read));
    EXPECT_EQ(read, u"Unlimited");
}

TEST_F(UITextboxTest, WithoutUnicodeOnlyCodesUpTo128AreTaken) {
    ASSERT_TRUE(box->SetProperty("EditableUnicode", u"false"));
    Type(u"\u00e9\u0080a");
    // U+0080 is 128 and just allowed; U+00E9 is 233 and dropped.
    EXPECT_EQ(box->GetLocalText(), u"\u0080a");
    ASSERT_TRUE(box->SetProperty("Editable", u"false"));
    Type(u"b");
    EXPECT_EQ(box->GetLocalText(), u"\u0080a");
}

TEST_F(UITextboxTest, ShiftArrowsSelectAndPlainArrowsClear) {
    box->SetLocalText(u"hello");
    box->SetCaret(5);
    // The caret moves from 5 to 4 to 3 while the other end of the selection stays at 5. Start and
    // end come back in ascending order although the selection grew leftwards, and the end is
    // exclusive.
    box->ProcessMessage(TextboxKey(UIKey::Left, true));
    box->ProcessMessage(TextboxKey(UIKey::Left, true));
    EXPECT_EQ(box->GetSelectionStart(), 3);
    EXPECT_EQ(box->GetSelectionEnd(), 5);
    EXPECT_EQ(box->GetCaret(), 3);
    // The plain arrow drops the selection, where -1 means none, and still moves one step from the
    // caret, 3 to 2, instead of stopping at an edge of the selection. It returns false although
    // the caret moved.
    EXPECT_FALSE(box->ProcessMessage(TextboxKey(UIKey::Left)));
    EXPECT_EQ(box->GetSelectionStart(), -1);
    EXPECT_EQ(box->GetCaret(), 2);

    // Typing over a selection replaces it; Backspace with one erases it.
    box->SetSelection(0, 2);
    Type(u"J");
    EXPECT_EQ(box->GetLocalText(), u"Jllo");
    box->SetSelection(1, 3);
    EXPECT_TRUE(box->ProcessMessage(TextboxKey(UIKey::Backspace)));
    EXPECT_EQ(box->GetLocalText(), u"Jo");
    // Erasing "ll" left the caret at the start of that selection, index 1, so Delete takes the o
    // after it.
    EXPECT_TRUE(box->ProcessMessage(TextboxKey(UIKey::Delete)));
    EXPECT_EQ(box->GetLocalText(), u"J");
    EXPECT_FALSE(box->ProcessMessage(TextboxKey(UIKey::Escape)));
}

TEST_F(UITextboxTest, ControlArrowsJumpByWords) {
    box->SetLocalText(u"ab cd");
    box->SetCaret(0);
    std::vector<int32_t> stops{box->GetCaret()};
    for (int i = 0; i < 3; ++i) {
        box->ProcessMessage(TextboxKey(UIKey::Right, false, true));
        stops.push_back(box->GetCaret());
    }
    // Moving right stops both at the end of a word and at the start of the next: 2 after "ab", 3
    // before "cd", 5 at the end.
    EXPECT_EQ(stops, (std::vector<int32_t>{0, 2, 3, 5}));
    box->ProcessMessage(TextboxKey(UIKey::Left, false, true));
    EXPECT_EQ(box->GetCaret(), 3);
    box->ProcessMessage(TextboxKey(UIKey::Home, false, true));
    EXPECT_EQ(box->GetCaret(), 0);
    box->ProcessMessage(TextboxKey(UIKey::End));
    EXPECT_EQ(box->GetCaret(), 5);
}

TEST_F(UITextboxTest, PropertiesRoundTrip) {
    const struct {
        const char* name;
        const char16_t* value;
        const char16_t* read;
    } cases[] = {
        {"MaxLines", u"", u"Unlimited"},   {"MaxLines", u"4", u"4"},
        {"Password", u"true", u"true"},    {"WrapWidth", u"none", u"None"},
        {"WrapWidth", u"120", u"120"},     {"TextColor", u"#102030", u"#102030"},
        {"LocalText", u"typed", u"typed"}, {"IsEmpty", nullptr, u"false"},
    };
    // A row without a value only reads. The rows share one box and the last builds on the one
    // before it: IsEmpty is false because LocalText was just set.
    for (const auto& c : cases) {
        if (c.value != nullptr) {
            ASSERT_TRUE(box->SetProperty(c.name, c.value)) << c.name;
        }
        std::u16string read;
        ASSERT_TRUE(box->GetProperty(c.name, read)) << c.name;
        EXPECT_EQ(read, c.read) << c.name;
    }
    EXPECT_FALSE(box->SetProperty("MaxLength", u"many"));
    EXPECT_FALSE(box->SetProperty("Password", u"maybe"));
    ASSERT_TRUE(box->SetProperty("NumericIP", u"true"));
    ASSERT_TRUE(box->SetProperty("NumericInteger", u"true"));
    EXPECT_FALSE(box->HasTextboxFlag(UITextbox::kNumericIP) &&
                 box->HasTextboxFlag(UITextbox::kNumericFloat));
}

TEST_F(UITextboxTest, APasswordNeverReachesTheClipboardButCutStillDeletes) {
    clipboard.text = "before";
    ASSERT_TRUE(box->SetProperty("Password", u"true"));
    box->SetLocalText(u"secret");
    box->SetSelection(0, 3);
    // Control with c and the Cut key are both consumed but write nothing, so the earlier clipboard
    // text stays. Cut still removes "sec" and leaves "ret".
    EXPECT_TRUE(box->ProcessMessage(TextboxKey(u'c', false, true)));
    EXPECT_TRUE(box->ProcessMessage(TextboxKey(UIKey::Cut)));
    EXPECT_EQ(clipboard.text, "before");
    EXPECT_EQ(clipboard.writes, 0);
    EXPECT_EQ(box->GetLocalText(), u"ret");
}

TEST_F(UITextboxTest, PasteGoesThroughTypingsFiltersAndLimits) {
    ASSERT_TRUE(box->SetProperty("NumericInteger", u"true"));
    ASSERT_TRUE(box->SetProperty("MaxLength", u"3"));
    clipboard.text = "12a34";
    EXPECT_TRUE(box->ProcessMessage(TextboxKey(u'V', false, true)));
    EXPECT_EQ(box->GetLocalText(), u"123");
    EXPECT_EQ(box->GetCaret(), 3);
    // From 12a34 the a is filtered out, 1, 2 and 3 fill the limit, and the 4 overflows. This paste
    // reports a single overflow and no change, unlike typing, which reports each accepted
    // character.
    EXPECT_EQ(events.seen, "o");

    // Nothing to paste: text and selection stay.
    clipboard.text.clear();
    box->SetSelection(0, 2);
    EXPECT_TRUE(box->ProcessMessage(TextboxKey(UIKey::Paste)));
    EXPECT_EQ(box->GetLocalText(), u"123");
    EXPECT_EQ(box->GetSelectionStart(), 0);
    EXPECT_EQ(box->GetSelectionEnd(), 2);
}

TEST_F(UITextboxTest, CopiedTextCrossesTheClipboardAsUtf8) {
    const std::u16string japanese = u"\u65e5\u672c\u8a9e";
    box->SetLocalText(japanese);
    box->SetSelection(0, 3);
    EXPECT_TRUE(box->ProcessMessage(TextboxKey(UIKey::Copy)));
    EXPECT_EQ(clipboard.text, WideToUtf8(japanese));
    box->SetLocalText(u"");
    box->SetCaret(0);
    EXPECT_TRUE(box->ProcessMessage(TextboxKey(UIKey::Paste)));
    EXPECT_EQ(box->GetLocalText(), japanese);
}

TEST(UIClipboardTest, TheClipboardIsTheProcessWideServiceMadeOnFirstUse) {
    // Starts the test with no clipboard service, so GetInstance has to make one. It also registers
    // what it makes, which is why a second call returns the same object.
    ScopedService<UIClipboard> none(nullptr);
    UIClipboard& made = UIClipboard::GetInstance();
    EXPECT_EQ(Services::Get<UIClipboard>(), &made);
    EXPECT_EQ(&UIClipboard::GetInstance(), &made);

    // Without a backend the text stays within the program.
    EXPECT_EQ(made.GetBackend(), nullptr);
    made.SetText(u"kept");
    std::u16string read;
    ASSERT_TRUE(made.GetText(read));
    EXPECT_EQ(read, u"kept");
    made.Clear();
    EXPECT_FALSE(made.GetText(read));
    // Ends the clipboard that GetInstance made, while none is still in scope. The reference made
    // must not be used after this.
    Services::Destroy<UIClipboard>();
}

TEST_F(UITextboxTest, PasswordCaretSitsAfterItsAsterisks) {
    ASSERT_TRUE(box->SetProperty("Password", u"true"));
    box->SetLocalText(u"iiii");
    box->SetCaret(3);
    // Three asterisks of 10 pixels, whatever the characters' widths.
    EXPECT_EQ(box->GetCaretRect(), UIRect(30, 0, 31, 16));
}

TEST_F(UITextboxTest, LosingTheFocusDropsTheCompositionAndKeepsTheText) {
    box->SetFocused(true);
    box->SetLocalText(u"ab");
    box->SetComposition(u"\u304b");
    box->SetFocused(false);
    EXPECT_EQ(box->GetComposition(), u"");
    EXPECT_EQ(box->GetLocalText(), u"ab");
}

TEST_F(UITextboxTest, ClicksPlaceTheCaretAndDoubleClicksSelectAWord) {
    box->SetLocalText(u"ab cd");
    // Text starts after the 1-pixel padding; characters are 10 wide.
    const struct {
        int32_t x;
        int32_t caret;
    } cases[] = {{0, 0}, {7, 1}, {14, 1}, {17, 2}, {45, 4}, {190, 5}};
    // The caret goes to the nearer edge of the character under the pointer. x 7 is 6 into the text
    // and gives 1, x 14 is 13 and also gives 1, x 17 is 16 and gives 2. x 0 lies in the padding
    // and gives the start; x 190 lies past the text and gives its end.
    for (const auto& c : cases) {
        box->ProcessMessage(UIMessage::Make(UIMessage::LeftButtonDown, UIPoint(c.x, 5)));
        EXPECT_EQ(box->GetCaret(), c.caret) << c.x;
    }
    EXPECT_TRUE(box->HasFlag(UIWidget::kFocused));
    box->ProcessMessage(UIMessage::Make(UIMessage::LeftButtonDown, UIPoint(35, 5)));
    // x 35 is 34 into the text and so inside "cd", which covers 30 to 50; the selected word runs
    // from index 3 to 5.
    box->ProcessMessage(UIMessage::Make(UIMessage::LeftDoubleClick, UIPoint(35, 5)));
    EXPECT_EQ(box->GetSelectionStart(), 3);
    EXPECT_EQ(box->GetSelectionEnd(), 5);
}

TEST_F(UITextboxTest, TextOfNoWidthStillHasItsLineForClicksAndLineKeys) {
    // Characters the font lacks (no glyph, no cached font) and a lone line
    // feed lay out no line of any width; the box still has its one line.
    const struct {
        std::u16string text;
        int32_t x;
        int32_t caret;
    } cases[] = {
        {u"\u00e9\u00e9", 0, 0},
        {u"\u00e9\u00e9", 50, 2},
        {u"\n", 0, 0},
        {u"\n", 50, 1},
    };
    for (const auto& c : cases) {
        box->SetLocalText(c.text);
        box->SetCaret(0);
        // With no widths to measure, the click can only tell the two ends apart: x 0 gives the
        // start, and x 50, past the text, gives the end.
        box->ProcessMessage(UIMessage::Make(UIMessage::LeftButtonDown, UIPoint(c.x, 5)));
        EXPECT_EQ(box->GetCaret(), c.caret) << c.x;
        EXPECT_EQ(box->GetLineCount(), 1);
        box->ProcessMessage(TextboxKey(UIKey::End));
        EXPECT_EQ(box->GetCaret(), static_cast<int32_t>(c.text.size()));
        box->ProcessMessage(TextboxKey(UIKey::Home));
        EXPECT_EQ(box->GetCaret(), 0);
    }
}

TEST_F(UITextboxTest, AFocusedBoxDrawsItsTextSelectionAndCaret) {
    box->SetLocalText(u"hey");
    box->SetFocused(true);
    box->SetCaret(1);
    box->SetSelection(1, 3);
    RecordingCanvas canvas;
    box->Render(canvas);
    std::u16string drawn;
    float first = -1.0f;
    for (const RecordingCanvas::Quad& quad : canvas.quads) {
        // CodeOf gives 0 for a quad that is not a glyph, which leaves out the selection and caret
        // fills.
        if (const char16_t code = FixedFont::CodeOf(quad)) {
            drawn += code;
            if (first < 0.0f) {
                first = quad.corners[0].x;
            }
        }
    }
    EXPECT_EQ(drawn, u"hey");
    EXPECT_EQ(first, 1.0f);  // inside the padding
    // Render has to pop each canvas state it pushes.
    EXPECT_EQ(canvas.GetStateDepth(), 0u);

    // In password mode only asterisks are drawn.
    ASSERT_TRUE(box->SetProperty("Password", u"true"));
    RecordingCanvas hidden;
    box->Render(hidden);
    drawn.clear();
    for (const RecordingCanvas::Quad& quad : hidden.quads) {
        if (const char16_t code = FixedFont::CodeOf(quad)) {
            drawn += code;
        }
    }
    EXPECT_EQ(drawn, u"***");
}

TEST_F(UITextboxTest, TheViewFollowsTheCaretAlongALongLine) {
    Type(std::u16string(30, u'a'));  // 300 pixels in a box 200 wide
    const UIRect caret = box->GetCaretRect();
    EXPECT_EQ(caret.left, 300);
    const int32_t scroll = box->GetScrollLocation().x;
    EXPECT_GT(scroll, 0);
    // The caret spans 300 to 301 and the padded view holds 198, so the scroll must be at least
    // 103. The exact amount is left open; the test only checks that End brings it back after Home.
    EXPECT_LE(caret.right - scroll, 200 - 2);
    box->ProcessMessage(TextboxKey(UIKey::Home));
    EXPECT_EQ(box->GetScrollLocation().x, 0);
    box->ProcessMessage(TextboxKey(UIKey::End));
    EXPECT_EQ(box->GetScrollLocation().x, scroll);
}

TEST_F(UITextboxTest, UpAndDownKeepTheCaretsColumnAndEndOfLineStopsBeforeTheBreak) {
    ASSERT_TRUE(box->SetProperty("MaxLines", u"Unlimited"));
    box->SetSize(UIPoint(200, 100));
    // Lines "abcd", "ef", "ghij"; characters are 10 wide.
    box->SetLocalText(u"abcd\nef\nghij");
    // "abcd" has indices 0 to 3 and its line feed 4, "ef" has 5 and 6 and its line feed 7, and
    // "ghij" has 8 to 11, with 12 as the end of the text. From 1, at x 10, Down gives 6, which is
    // x 10 on "ef".
    const struct {
        int32_t from;
        uint16_t key;
        int32_t to;
    } moves[] = {
        {3, UIKey::Down, 7},    // column 3 is past "ef": before its line feed
        {7, UIKey::Down, 10},   // x 20 on "ghij"
        {10, UIKey::Down, 10},  // no line below the last
        {10, UIKey::Up, 7},    {7, UIKey::Up, 2}, {2, UIKey::Up, 2},  // none above the first
        {1, UIKey::Down, 6},
    };
    for (const auto& m : moves) {
        // The column comes from the caret as set here, not from the row before: set to 7, at x 20,
        // it goes down to 10 and not to 11, which would be the x 30 of the first row.
        box->SetCaret(m.from);
        EXPECT_FALSE(box->ProcessMessage(TextboxKey(m.key)));
        EXPECT_EQ(box->GetCaret(), m.to) << m.from << " " << m.key;
    }
    const struct {
        int32_t from;
        int32_t to;
    } ends[] = {{1, 4}, {5, 7}, {8, 12}, {12, 12}};
    // The end of a line lies before its line feed, at 4 and 7. The last line has none and ends at
    // 12, the length of the text.
    for (const auto& e : ends) {
        box->SetCaret(e.from);
        box->MoveCaretToEndOfLine();
        EXPECT_EQ(box->GetCaret(), e.to) << e.from;
    }
}

TEST_F(UITextboxTest, TheCaretBlinksOnWholePeriodsWhileFocusedAndAKeyShowsItAgain) {
    UIClock* clock = UIClock::GetGlobal();
    const uint32_t period = static_cast<uint32_t>(UITimer::GetCaretBlinkTicks());
    // Moves the clock off a whole period, so that a deadline counted from the focus, 5 + period,
    // can be told from one on a multiple of the period.
    clock->Advance(5);
    box->SetLocalText(u"abc");
    box->SetFocused(true);
    EXPECT_TRUE(box->HasTextboxFlag(UITextbox::kCaretShown));
    EXPECT_EQ(box->GetBlinkDeadline(), 5 + period);

    // The flag is read after a render, which gives the box the chance to notice that the clock has
    // moved.
    const auto caretDrawn = [&] {
        RecordingCanvas canvas;
        box->Render(canvas);
        return box->HasTextboxFlag(UITextbox::kCaretShown);
    };
    clock->Advance(period);  // at the deadline, not past it
    EXPECT_TRUE(caretDrawn());
    clock->Advance(3);  // now 5 + period + 3
    EXPECT_FALSE(caretDrawn());
    // The next change falls on a multiple of the period and not one period after this late frame:
    // now is period + 8, so the deadline is 2 * period and not 2 * period + 8.
    EXPECT_EQ(box->GetBlinkDeadline(), 2 * period);
    clock->Advance(period);
    EXPECT_TRUE(caretDrawn());

    clock->Advance(period);
    EXPECT_FALSE(caretDrawn());
    box->ProcessMessage(TextboxKey(UIKey::Left));
    EXPECT_TRUE(box->HasTextboxFlag(UITextbox::kCaretShown));
    // A key counts a full period from now, without rounding to a multiple, so the caret stays in
    // view after it moves.
    EXPECT_EQ(box->GetBlinkDeadline(), clock->GetTickCount() + period);

    // An unfocused box does not blink.
    box->SetFocused(false);
    const uint32_t deadline = box->GetBlinkDeadline();
    clock->Advance(4 * period);
    (void)caretDrawn();
    EXPECT_EQ(box->GetBlinkDeadline(), deadline);
}

TEST_F(UITextboxTest, TheCompositionIsDrawnAtTheCaretWithTheInputMethodsCursor) {
    ASSERT_TRUE(box->SetProperty("IME", u"true"));
    box->SetFocused(true);
    box->SetLocalText(u"ab\\c");
    box->SetCaret(2);
    // Full-width small letters arrive as ASCII ones.
    UIInputMethod::State().composition = u"x\uFF59z";
    UIInputMethod::State().compositionCursor = 2;
    EXPECT_TRUE(box->ProcessMessage(UIMessage::Make(UIMessage::ImeCompositionChanged, UIPoint())));
    EXPECT_EQ(box->GetComposition(), u"xyz");
    // The backslash of the text is doubled so that it is never a tag.
    EXPECT_EQ(box->GetRenderText(), u"abxyz\\\\c");
    EXPECT_EQ(box->GetRenderLineCount(), 1);
    // Two characters of text before the composition and the cursor 2 inside it make 4 characters,
    // hence x 40. When the composition ends, only the 2 characters of text remain and the caret is
    // back at x 20.
    EXPECT_EQ(box->GetCaretRect(), UIRect(40, 0, 41, 16));

    RecordingCanvas canvas;
    box->Render(canvas);
    std::u16string drawn;
    for (const RecordingCanvas::Quad& quad : canvas.quads) {
        if (const char16_t code = FixedFont::CodeOf(quad)) {
            drawn += code;
        }
    }
    EXPECT_EQ(drawn, u"abxyz\\c");

    EXPECT_TRUE(box->ProcessMessage(UIMessage::Make(UIMessage::ImeCompositionEnded, UIPoint())));
    EXPECT_EQ(box->GetRenderText(), u"ab\\\\c");
    EXPECT_EQ(box->GetCaretRect(), UIRect(20, 0, 21, 16));

    // A box without IME keeps no composition.
    ASSERT_TRUE(box->SetProperty("IME", u"false"));
    EXPECT_TRUE(box->ProcessMessage(UIMessage::Make(UIMessage::ImeCompositionChanged, UIPoint())));
    EXPECT_EQ(box->GetComposition(), u"");
}

TEST_F(UITextboxTest, AnInputMethodBoxSwitchesInputOnWithItsFocusAndKeepsItsLayout) {
    IMEState& ime = UIInputMethod::State();
    ime.startLayout = 1;
    ime.currentLayout = 1;
    ASSERT_TRUE(box->SetProperty("IME", u"true"));
    box->SetFocused(true);
    EXPECT_TRUE(ime.enabled);
    UIInputMethod::SetupIMEForLayout(7);  // the player picks another layout
    ime.composition = u"\u304b";
    // CompositionKey gives a reference to the flag, so the test can set it here and see the loss
    // of focus clear it.
    UIInputMethod::CompositionKey() = true;

    box->SetFocused(false);
    EXPECT_FALSE(ime.enabled);
    EXPECT_EQ(ime.currentLayout, 1u);  // back to the start layout
    EXPECT_EQ(ime.composition, u"");
    EXPECT_FALSE(UIInputMethod::CompositionKey());

    box->SetFocused(true);
    EXPECT_TRUE(ime.enabled);
    // The shared state had gone back to layout 1, so the 7 comes from what the box kept while it
    // was unfocused.
    EXPECT_EQ(ime.currentLayout, 7u);

    // A box without IME switches input off when it loses the focus too,
    // and never on.
    ASSERT_TRUE(box->SetProperty("IME", u"false"));
    box->SetFocused(false);
    EXPECT_FALSE(ime.enabled);
    box->SetFocused(true);
    EXPECT_FALSE(ime.enabled);
}

// Colours set on the box win over its style's: the selection and caret
// fills and the text.
TEST_F(UITextboxTest, TheBoxsOwnColoursWinOverItsStyles) {
    ASSERT_TRUE(style->SetProperty("SelectionColor", u"#102030"));
    ASSERT_TRUE(style->SetProperty("CaratColor", u"#405060"));
    ASSERT_TRUE(style->SetProperty("TextColor", u"#FFFFFF"));
    box->SetLocalText(u"hey");
    box->SetFocused(true);
    box->SetCaret(1);
    box->SetSelection(1, 3);
    // A quad without an image counts as a fill, the rest as glyphs. The fills keep their drawing
    // order: the selection first, then the caret.
    struct Drawn {
        std::vector<UIColor> fills;
        std::vector<UIColor> glyphs;
    };
    const auto draw = [&] {
        RecordingCanvas canvas;
        box->Render(canvas);
        Drawn drawn;
        for (const RecordingCanvas::Quad& quad : canvas.quads) {
            // Alpha is set to 255 here, so the comparison covers the colour and not how
            // transparent it was drawn.
            const UIColor rgb(quad.color.r, quad.color.g, quad.color.b, 255);
            (quad.image.empty() ? drawn.fills : drawn.glyphs).push_back(rgb);
        }
        return drawn;
    };
    const Drawn before = draw();
    EXPECT_EQ(before.fills, (std::vector<UIColor>{UIColor(0x10, 0x20, 0x30, 255),
                                                  UIColor(0x40, 0x50, 0x60, 255)}));
    EXPECT_EQ(before.glyphs, std::vector<UIColor>(3, UIColor(255, 255, 255, 255)));
    EXPECT_FALSE(box->GetSelectionColorOverride().has_value());
    EXPECT_FALSE(box->GetCaretColorOverride().has_value());

    // Black is a real override. The box has to tell it from having none, which reads as an empty
    // optional above.
    box->SetSelectionColor(UIColor(0, 0, 0, 255));
    box->SetCaretColor(UIColor(250, 251, 252, 255));
    box->SetTextColor(UIColor(200, 100, 50, 255));
    const Drawn after = draw();
    EXPECT_EQ(after.fills,
              (std::vector<UIColor>{UIColor(0, 0, 0, 255), UIColor(250, 251, 252, 255)}));
    EXPECT_EQ(after.glyphs, std::vector<UIColor>(3, UIColor(200, 100, 50, 255)));
    EXPECT_EQ(box->GetTextColorOverride(), UIColor(200, 100, 50, 255));
}

// The flag setters clear what the matching properties clear.
TEST_F(UITextboxTest, FlagSettersSetAndClearAsTheirProperties) {
    using T = UITextbox;
    constexpr uint32_t kNumeric =
        T::kNumericInteger | T::kNumericFloat | T::kNumericNegative | T::kNumericIP;
    struct Row {
        const char* from;  // properties set true first
        void (T::*setter)(bool);
        bool on;
        uint32_t expected;  // of the numeric, editable and IME flags
    };
    // Switching IP on clears integer and negative; switching float on clears integer but leaves
    // IP. Switching a flag off leaves the others alone, as negative survives the end of float. The
    // last row expects kEditable beside kIME because a new box already has it.
    const Row rows[] = {
        {"NumericInteger NumericNegative", &T::SetNumericIP, true, T::kNumericIP},
        {"NumericIP NumericInteger", &T::SetNumericFloat, true, T::kNumericFloat | T::kNumericIP},
        {"NumericFloat NumericNegative", &T::SetNumericFloat, false, T::kNumericNegative},
        {"NumericIP", &T::SetNumericIP, false, 0},
        {"NumericInteger", &T::SetNumericNegative, true, T::kNumericInteger | T::kNumericNegative},
        {"NumericNegative", &T::SetNumericNegative, false, 0},
        {"", &T::SetEditable, false, 0},
        {"", &T::SetIME, true, T::kEditable | T::kIME},
    };
    for (const Row& row : rows) {
        UIRef<T> fresh = MakeUIRef<T>();
        std::string names = row.from;
        // Splits the names at spaces. For the last name find returns npos, which min cuts to the
        // length, so the next position lies beyond the string and the loop ends. An empty string
        // runs no pass.
        for (size_t at = 0; at < names.size();) {
            const size_t end = std::min(names.find(' ', at), names.size());
            ASSERT_TRUE(fresh->SetProperty(names.substr(at, end - at), u"true")) << row.from;
            at = end + 1;
        }
        // The numeric rows mask out kEditable, which they do not list; the rows for SetEditable
        // and SetIME compare the full set.
        const bool editableRow = row.setter == &T::SetEditable || row.setter == &T::SetIME;
        ((*fresh).*(row.setter))(row.on);
        uint32_t flags = 0;
        for (uint32_t flag : {uint32_t{T::kNumericInteger}, uint32_t{T::kNumericFloat},
                              uint32_t{T::kNumericNegative}, uint32_t{T::kNumericIP},
                              uint32_t{T::kEditable}, uint32_t{T::kIME}}) {
            flags |= fresh->HasTextboxFlag(flag) ? flag : 0;
        }
        if (!editableRow) {
            flags &= kNumeric;
        }
        EXPECT_EQ(flags, row.expected) << row.from;
    }
}

TEST_F(UITextboxTest, TheCaretLineCountsALineFeedAsTheStartOfTheNext) {
    ASSERT_TRUE(box->SetProperty("MaxLines", u"Unlimited"));
    box->SetLocalText(u"ab\ncd\nef");
    const std::pair<int32_t, int32_t> rows[] = {{0, 0}, {2, 0}, {3, 1}, {5, 1}, {6, 2}, {8, 2}};
    for (const auto& [caret, line] : rows) {
        box->SetCaret(caret);
        EXPECT_EQ(box->GetCaretLine(), line) << caret;
    }
}

}  // namespace
