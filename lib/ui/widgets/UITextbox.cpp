/*
 * An editable text box: it turns key, character, mouse and input method messages into changes of
 * one UTF-16 string, the caret and the selection, then draws the result. ProcessMessage is the
 * entry for input and Render the entry for drawing. Edits change mLocalText and mark the layout
 * dirty; methods that need lines call LayoutIfDirty first, which rebuilds mLineStarts for caret
 * arithmetic and a separate set of render arrays for drawing. The caret and the selection are
 * indices into mLocalText, not into the drawn text, which also holds the composition and doubled
 * backslashes. Text that does not fit the limits or the numeric modes is turned away before or
 * just after insertion and reported through OnOverflow or silently dropped.
 */
#include "ui/widgets/UITextbox.h"

#include <algorithm>
#include <climits>

#include "ui/UICanvas.h"
#include "ui/UIClipboard.h"
#include "ui/UIClock.h"
#include "ui/UIInputMethod.h"
#include "ui/UIManager.h"
#include "ui/UITimer.h"
#include "ui/styles/UIGridStyle.h"
#include "ui/styles/UITextStyle.h"
#include "ui/styles/UITextboxStyle.h"

namespace {

constexpr std::string_view kBoxLocalText = "LocalText";

// Negative values of mWrapWidth that stand for a mode instead of a width in pixels. Layout
// replaces both before it calls the font, so a new mode needs a branch there and in both halves of
// the WrapWidth property.
constexpr int32_t kWrapNone = -1;
constexpr int32_t kWrapAutomatic = -2;

// A boolean property: the flag it sets, and the flags a true value clears.
template <uint32_t Flag, uint32_t Clears = 0>
UIPropertyRow<UITextbox> TextboxFlag(std::string_view name) {
    // Flag and Clears are template arguments, so the two lambdas capture nothing and each property
    // gets its own pair. A value that does not parse returns false before the flag is touched.
    return {name,
            [](UITextbox& box, std::string_view, const std::u16string& value) {
                bool on = false;
                if (!UIUtils::ParseBoolean(value, on)) {
                    return false;
                }
                box.SetTextboxFlag(Flag, on, Clears);
                return true;
            },
            [](const UITextbox& box, std::u16string& out) {
                return UIUtils::FormatBoolean(box.HasTextboxFlag(Flag), out);
            }};
}

// Space is the first printable code and 0x7F, the delete control, is the one exception above it.
// Tab and line feed are therefore not printable, which is why callers that accept line breaks test
// for them separately.
bool IsPrintable(char16_t c) {
    return c >= 0x20 && c != 0x7F;
}

// The characters that separate words for Control+Left, Control+Right and double click. Punctuation
// is not among them, so "a,b" counts as one word.
bool IsDelimiter(char16_t c) {
    return c == u' ' || c == u'\n' || c == u'\r' || c == u'\t';
}

// An empty value means no limit, the same as the word, and is stored as -1. The insertion code
// applies a limit only when it is above zero, so zero does not restrict typing either.
bool ParseLimit(const std::u16string& value, int32_t& out) {
    if (value.empty() || UIUtils::EqualsNoCase(UIUtils::WideToNarrow(value), "Unlimited")) {
        out = -1;
        return true;
    }
    return UIUtils::ParseLong(value, out);
}

void FormatLimit(int32_t value, std::u16string& out) {
    if (value < 0) {
        out = u"Unlimited";
    } else {
        (void)UIUtils::FormatLong(value, out);
    }
}

}  // namespace

UITextbox::UITextbox() = default;
UITextbox::~UITextbox() = default;

const UIPropertyTable<UITextbox>& UITextbox::Properties() {
    using C = UITextbox;
    // Built once, on the first call, and shared by every text box after that. The numeric rows
    // name the modes they switch off: turning on NumericFloat clears NumericInteger, while turning
    // a mode off clears nothing else.
    static const UIPropertyTable<C> table{
        TextboxFlag<kPassword>("Password"),
        TextboxFlag<kEditable>("Editable"),
        TextboxFlag<kEditableUnicode>("EditableUnicode"),
        TextboxFlag<kIME>("IME"),
        TextboxFlag<kNumericInteger, kNumericFloat>("NumericInteger"),
        TextboxFlag<kNumericFloat, kNumericInteger>("NumericFloat"),
        TextboxFlag<kNumericNegative>("NumericNegative"),
        TextboxFlag<kNumericIP, kNumericInteger | kNumericFloat | kNumericNegative>("NumericIP"),
        UIProperty::Field<&C::mMaxLength, &ParseLimit, &FormatLimit>("MaxLength"),
        UIProperty::Field<&C::mMaxLines, &ParseLimit, &FormatLimit>("MaxLines"),
        UIProperty::Stored<C>("OnChange"),
        UIProperty::Stored<C>("OnOverflow"),
        UIProperty::TextThrough<&C::mText, &C::SetText>("Text"),
        UIPropertyRow<C>{"WrapWidth",
                         [](C& box, std::string_view, const std::u16string& value) {
                             // The two words are tried before the number, because ParseLong writes
                             // straight into mWrapWidth. Only a value that was accepted reaches
                             // the line that marks the layout dirty.
                             const std::string narrow = UIUtils::WideToNarrow(value);
                             if (UIUtils::EqualsNoCase(narrow, "Automatic")) {
                                 box.mWrapWidth = kWrapAutomatic;
                             } else if (UIUtils::EqualsNoCase(narrow, "None")) {
                                 box.mWrapWidth = kWrapNone;
                             } else if (!UIUtils::ParseLong(value, box.mWrapWidth)) {
                                 return false;
                             }
                             box.mLayoutDirty = true;
                             return true;
                         },
                         [](const C& box, std::u16string& out) {
                             if (box.mWrapWidth == kWrapAutomatic) {
                                 out = u"Automatic";
                             } else if (box.mWrapWidth == kWrapNone) {
                                 out = u"None";
                             } else {
                                 (void)UIUtils::FormatLong(box.mWrapWidth, out);
                             }
                             return true;
                         }},
        // A colour of its own wins over the style's from then on.
        UIPropertyRow<C>{"TextColor",
                         [](C& box, std::string_view, const std::u16string& value) {
                             UIColor color;
                             if (!UIUtils::ParseColor(value, color)) {
                                 return false;
                             }
                             // Goes through the setter and not the field, since the setter also
                             // records that the colour was given; without that record Render would
                             // keep using the style's colour.
                             box.SetTextColor(color);
                             return true;
                         },
                         [](const C& box, std::u16string& out) {
                             return UIUtils::FormatColor(box.mTextColor, out);
                         }},
        // A path that names no style yet is kept as text for Link.
        UIProperty::ReferenceThrough<&C::mStyle, &C::SetStyle, UITypeId::TextboxStyle,
                                     &UIStyleReference::Get>("Style"),
        // Taken and reported, not listed.
        UIProperty::Unlisted(
            UIProperty::TextThrough<&C::mLocalText, &C::SetLocalText>("LocalText")),
        UIProperty::Unlisted(UIPropertyRow<C>{"IsEmpty", nullptr,
                                              [](const C& box, std::u16string& out) {
                                                  return UIUtils::FormatBoolean(
                                                      box.mLocalText.empty(), out);
                                              }}),
    };
    return table;
}

// LocalText (set and reported) and IsEmpty (reported) answer by name but
// are not among the listed properties, so they stay out of the table.
UIBaseObject* UITextbox::GetStyle() const {
    return mStyle.Get();
}

// A new style can bring another font, padding and caret width, all of which feed the line breaks
// and the scroll extent, so the layout must be redone.
void UITextbox::SetStyle(UITextboxStyle* style) {
    mStyle.Reset(style);
    mLayoutDirty = true;
}

void UITextbox::SetTextColor(const UIColor& color) {
    mTextColor = color;
    mTextColorGiven = true;
}

void UITextbox::SetSelectionColor(const UIColor& color) {
    mSelectionColor = color;
    mSelectionColorGiven = true;
}

void UITextbox::SetCaretColor(const UIColor& color) {
    mCaretColor = color;
    mCaretColorGiven = true;
}

// The colour field holds a value even when nobody set one, so the flag decides whether it counts.
// An empty optional tells the caller that the style's colour is in force.
std::optional<UIColor> UITextbox::GetTextColorOverride() const {
    return mTextColorGiven ? std::optional<UIColor>(mTextColor) : std::nullopt;
}

std::optional<UIColor> UITextbox::GetSelectionColorOverride() const {
    return mSelectionColorGiven ? std::optional<UIColor>(mSelectionColor) : std::nullopt;
}

std::optional<UIColor> UITextbox::GetCaretColorOverride() const {
    return mCaretColorGiven ? std::optional<UIColor>(mCaretColor) : std::nullopt;
}

int32_t UITextbox::GetCaretLine() {
    LayoutIfDirty();
    return LineOf(mCaret);
}

// mText keeps the source as given, while the localized result becomes the text that is shown and
// edited. Typing changes only mLocalText, so GetText-style reads of the source do not follow what
// the user types. The manager must exist when this is called.
void UITextbox::SetText(const std::u16string& text) {
    mText = text;
    SetLocalText(UIManager::GetInstance()->CreateLocalizedString(text));
}

void UITextbox::SetLocalText(const std::u16string& text) {
    mLocalText = text;
    const int32_t length = Length();
    // Pulls indices back that the shorter text no longer has; an unset selection stays at -1,
    // since the minimum of -1 and a length is -1. With a selection of 2 to 8 and a new text of 5
    // characters, the selection becomes 2 to 5.
    for (int32_t* field : {&mCaret, &mSelectionStart, &mSelectionEnd, &mSelectionAnchor}) {
        *field = std::min(*field, length);
    }
    mLayoutDirty = true;
}

// Moves the caret alone. The selection stays, and the view does not scroll to the caret unless the
// caller asks for that too.
void UITextbox::SetCaret(int32_t caret) {
    mCaret = std::clamp(caret, 0, Length());
}

// The ends may come in either order and may lie outside the text. With 5 characters, 9 and 3
// become the range 3 to 5, while 7 and 9 both clamp to 5 and so clear the selection.
void UITextbox::SetSelection(int32_t a, int32_t b) {
    const int32_t length = Length();
    const int32_t start = std::clamp(std::min(a, b), 0, length);
    const int32_t end = std::clamp(std::max(a, b), 0, length);
    if (start == end) {
        ClearSelection();
        return;
    }
    mSelectionStart = start;
    mSelectionEnd = end;
}

void UITextbox::ClearSelection() {
    // The value -1 in mSelectionStart means that no selection has begun. ProcessKey and
    // ExtendSelectionTo test for it to decide whether to set a new anchor, so all three fields are
    // reset together.
    mSelectionStart = mSelectionEnd = mSelectionAnchor = -1;
}

// The font for the box's present state, or null without a style. Disabled is tested first, so a
// disabled box that still has the focus uses the disabled font. SetStyle accepts only a
// UITextboxStyle, which the cast here relies on. Callers that get a font may take the style as
// present.
UITextStyle* UITextbox::StateTextStyle() const {
    const auto* style = static_cast<const UITextboxStyle*>(mStyle.Get());
    if (style == nullptr) {
        return nullptr;
    }
    const int32_t state = !IsEnabled()                  ? UITextboxStyle::kDisabled
                          : HasFlag(UIWidget::kFocused) ? UITextboxStyle::kSelected
                                                        : UITextboxStyle::kNormal;
    return style->GetTextStyle(state);
}

// Lays the text out twice: once as stored, for mLineStarts, which index mLocalText, and once as
// drawn, for the render arrays, which index mRenderText. mLineStarts ends with one extra entry,
// the end of the text, so its size is the line count plus one and line n runs from entry n to
// entry n + 1.
void UITextbox::Layout() {
    mLayoutDirty = false;
    mLineStarts.clear();
    const UITextStyle* font = StateTextStyle();
    if (font == nullptr) {
        // Without a font the text is one line per line feed.
        mLineStarts.push_back(0);
        for (size_t i = 0; i < mLocalText.size(); ++i) {
            if (mLocalText[i] == u'\n') {
                // A line starts after its line feed, so "a\nb" gives 0, 2 and, with the end added
                // below, 3: two lines. A text that ends in a line feed gets an empty last line.
                mLineStarts.push_back(i + 1);
            }
        }
        mLineStarts.push_back(mLocalText.size());
        return;
    }
    const auto* style = static_cast<const UITextboxStyle*>(mStyle.Get());
    int32_t wrap = mWrapWidth;
    if (wrap == kWrapAutomatic) {
        // Automatic wraps at the space between the left and right padding, so the line breaks
        // depend on the width the box has at this moment.
        wrap = GetWidth() - style->GetTextPadding().left - style->GetTextPadding().right;
    } else if (wrap == kWrapNone) {
        wrap = INT_MAX;
    }
    int32_t width = 0;
    int32_t height = 0;
    font->LayoutText(mLocalText, wrap, width, height, &mLineStarts, nullptr, false, false, nullptr);
    // Text of no width (characters the font lacks, a lone line feed) lays
    // out no line, only the end; the box still has its one line, which a
    // click, Home and End read.
    if (mLineStarts.size() < 2) {
        mLineStarts = {0, mLocalText.size()};
    }
    // What is drawn: the composition at the caret, and every backslash of
    // the text doubled so that typed text is never read as a tag.
    mRenderText.clear();
    // The loop runs one step past the last character so that a caret at the end of the text still
    // gets its composition. For the text a\b with the caret at 1 and the composition xy, the
    // result is axy\\b.
    for (size_t i = 0; i <= mLocalText.size(); ++i) {
        if (static_cast<int32_t>(i) == mCaret) {
            mRenderText += mComposition;
        }
        if (i < mLocalText.size()) {
            mRenderText += mLocalText[i];
            if (mLocalText[i] == u'\\') {
                mRenderText += u'\\';
            }
        }
    }
    mRenderLineStarts.clear();
    mRenderLineWidths.clear();
    mRenderLineTagStates.clear();
    font->LayoutText(mRenderText, wrap, width, height, &mRenderLineStarts, &mRenderLineWidths, true,
                     true, &mRenderLineTagStates);
    const UIRect& pad = style->GetTextPadding();
    // The extent comes from the second layout, so a composition in progress widens it. The caret's
    // width is added so that a caret after the last character of the longest line can still be
    // scrolled into view.
    SetScrollExtent(UIPoint(width + style->GetCaratWidth() + pad.left + pad.right,
                            height + pad.top + pad.bottom));
}

void UITextbox::EnsureCaretVisibleVertical() {
    LayoutIfDirty();
    const auto* style = static_cast<const UITextboxStyle*>(mStyle.Get());
    if (style == nullptr || StateTextStyle() == nullptr || mLocalText.empty()) {
        return;
    }
    const int32_t height = LineHeight();
    const int32_t top = LineOf(mCaret) * height;
    const int32_t inner =
        GetHeight() - style->GetTextPadding().top - style->GetTextPadding().bottom;
    UIPoint scroll = GetScrollLocation();
    if (top < scroll.y) {
        scroll.y = top;
    } else if (top + height > scroll.y + inner) {
        scroll.y = top + height - inner;
    }
    SetScrollLocation(UIPoint(scroll.x, std::max(scroll.y, 0)));
}

void UITextbox::EnsureCaretVisibleHorizontal() {
    const auto* style = static_cast<const UITextboxStyle*>(mStyle.Get());
    if (style == nullptr || StateTextStyle() == nullptr) {
        return;
    }
    // GetCaretRect lays the text out when needed, so the scroll extent read further down already
    // belongs to the current text.
    const UIRect caret = GetCaretRect();
    const int32_t padding = style->GetTextPadding().left + style->GetTextPadding().right;
    UIPoint scroll = GetScrollLocation();
    if (caret.left < scroll.x) {
        scroll.x = caret.left;
    } else if (caret.right > scroll.x + GetWidth() - padding - style->GetCaratWidth()) {
        // With a width of 100, padding of 10 in all, a caret 2 wide and its right edge at 150, the
        // test compares 150 with 88 and the scroll becomes 60. If the text ends at that caret, the
        // extent is 160 and the view stops exactly at its end.
        scroll.x = caret.right - GetWidth() + padding;
    }
    const int32_t extent = GetScrollExtent().x;
    if (scroll.x + GetWidth() > extent) {
        // Keeps the view from running past the end of the text after a deletion. A text narrower
        // than the box gives a negative value here, which the final maximum turns into zero.
        scroll.x = extent - GetWidth();
    }
    SetScrollLocation(UIPoint(std::max(scroll.x, 0), scroll.y));
}

void UITextbox::LayoutIfDirty() {
    if (mLayoutDirty) {
        Layout();
    }
}

int32_t UITextbox::GetLineCount() {
    LayoutIfDirty();
    // The last entry of mLineStarts is the end of the text and no line of its own; the maximum
    // keeps an empty box at one line.
    return std::max<int32_t>(1, static_cast<int32_t>(mLineStarts.size()) - 1);
}

int32_t UITextbox::LineOf(int32_t index) const {
    int32_t line = 0;
    for (size_t i = 1; i + 1 < mLineStarts.size(); ++i) {
        if (static_cast<int32_t>(mLineStarts[i]) <= index) {
            line = static_cast<int32_t>(i);
        }
    }
    return line;
}

// Removes the selected text and leaves the caret where it stood. It sends no notification, which
// is left to the caller, and does nothing without a selection.
void UITextbox::DeleteSelection() {
    if (mSelectionStart < 0 || !HasSelection()) {
        return;
    }
    mLocalText.erase(static_cast<size_t>(mSelectionStart),
                     static_cast<size_t>(mSelectionEnd - mSelectionStart));
    // Must come before ClearSelection, which sets mSelectionStart to -1.
    mCaret = mSelectionStart;
    ClearSelection();
    mLayoutDirty = true;
}

// The one place that announces an edit, to OnChange and to whoever watches LocalText. The layout
// is marked dirty first, so a handler that asks for lines or the caret during the callback gets
// them for the new text.
void UITextbox::FireChanged() {
    mLayoutDirty = true;
    SendCallback(kOnTextboxChanged, this, "OnChange");
    NotifyPropertyChanged(kBoxLocalText, mLocalText);
}

void UITextbox::MoveCaretRight() {
    if (mCaret < Length()) {
        ++mCaret;
        // Steps over control characters, which have no place of their own for a caret, but stops
        // at a line feed. In "a\tb" one step from 0 lands at 2, past the tab.
        while (mCaret < Length() && !IsPrintable(mLocalText[mCaret]) &&
               mLocalText[mCaret] != u'\n') {
            ++mCaret;
        }
    }
}

// Inserts one typed character at the caret. It reports each character as handled, even one it
// turned away, so refused input does not travel on as unhandled. Control codes are dropped here,
// as Backspace and similar keys act through ProcessKey.
bool UITextbox::TypeCharacter(char16_t c) {
    if (!HasTextboxFlag(kEditable) || !(IsPrintable(c) || c == u'\r' || c == u'\n')) {
        return true;
    }
    if (!HasFlag(UIWidget::kFocused)) {
        SetFocused(true);
    }
    if (Refuses(c)) {
        return true;
    }
    if (c == u'\r') {
        c = u'\n';
    }
    // The selection goes before the length test, so a full box still accepts a character typed
    // over selected text.
    DeleteSelection();
    // The limit is tested before the insertion: a text at MaxLength takes
    // no more.
    if (mMaxLength > 0 && Length() >= mMaxLength) {
        SendCallback(kOnTextboxOverflow, this, "OnOverflow");
        return true;
    }
    mLocalText.insert(static_cast<size_t>(mCaret), 1, c);
    // Wrapping decides how many lines there are, so the character is inserted first and the lines
    // are counted afterwards. The caret has not moved yet, which is why erasing at mCaret takes
    // out exactly the character that was just added.
    Layout();
    if (mMaxLines > 0 && static_cast<int32_t>(mLineStarts.size()) - 1 > mMaxLines) {
        mLocalText.erase(static_cast<size_t>(mCaret), 1);
        mLayoutDirty = true;
        SendCallback(kOnTextboxOverflow, this, "OnOverflow");
        return true;
    }
    ++mCaret;
    // The caret must already stand after the new character, since the notification and the
    // scrolling below both work from it.
    FireChanged();
    EnsureCaretVisibleVertical();
    EnsureCaretVisibleHorizontal();
    return true;
}

// Tells whether the numeric and Unicode modes turn a character away, judged against the present
// text and caret. Digits pass the numeric tests. Line feeds fall in the branch below '0', so a box
// in any numeric mode refuses line breaks as well.
bool UITextbox::Refuses(char16_t c) const {
    const bool numeric = HasTextboxFlag(kNumericInteger) || HasTextboxFlag(kNumericFloat);
    if (c == u'-' && HasTextboxFlag(kNumericNegative) && numeric) {
        // A minus sign is accepted only as the first character and only once: in "12" it goes in
        // with the caret at 0 and is refused at 1.
        if (mCaret != 0 || mLocalText.find(u'-') != std::u16string::npos) {
            return true;
        }
    } else if (c < u'0' || c > u'9') {
        if (HasTextboxFlag(kNumericInteger)) {
            return true;
        }
        // A decimal box takes a single point, so the second one in "1.5." is refused. The address
        // mode below takes any number of points and does not check the shape of the whole.
        if (HasTextboxFlag(kNumericFloat) &&
            (c != u'.' || mLocalText.find(u'.') != std::u16string::npos)) {
            return true;
        }
        if (HasTextboxFlag(kNumericIP) && c != u'.') {
            return true;
        }
    }
    return !HasTextboxFlag(kEditableUnicode) && c > 0x80;
}

// Inserts a run of text at the caret by the same rules as typing and returns false if anything was
// left out. A refused character is skipped and the rest goes on, while a reached limit ends the
// run. Pasting "12a3" into an empty integer box leaves "123" and returns false.
bool UITextbox::InsertFiltered(const std::u16string& text) {
    bool dropped = false;
    for (char16_t c : text) {
        if (c == u'\r') {
            c = u'\n';
        }
        if ((!IsPrintable(c) && c != u'\n') || Refuses(c)) {
            dropped = true;
            continue;
        }
        if (mMaxLength > 0 && Length() >= mMaxLength) {
            dropped = true;
            break;
        }
        mLocalText.insert(static_cast<size_t>(mCaret), 1, c);
        Layout();
        if (mMaxLines > 0 && static_cast<int32_t>(mLineStarts.size()) - 1 > mMaxLines) {
            mLocalText.erase(static_cast<size_t>(mCaret), 1);
            dropped = true;
            break;
        }
        ++mCaret;
    }
    // The last layout was made before the caret moved past the last character, or before that
    // character was taken out again, so it no longer matches.
    mLayoutDirty = true;
    return !dropped;
}

// Handles copy, cut and paste, both as keys of their own and as Control with a letter. It returns
// true once the key is recognised, even if there was nothing to do, so ProcessKey does not look at
// that key again.
bool UITextbox::ProcessClipboardKey(const UIMessage& message) {
    const bool control = message.leftControl != 0 || message.rightControl != 0;
    // Setting bit 0x20 turns a capital into its small letter, 0x43 into 0x63 for C, so the case of
    // the key code does not matter. Codes from 0x80 up become 0 and match no letter.
    const char16_t lower = message.key < 0x80 ? static_cast<char16_t>(message.key | 0x20) : 0;
    const bool copy = message.key == UIKey::Copy || (control && lower == u'c');
    const bool cut = message.key == UIKey::Cut || (control && lower == u'x');
    const bool paste = message.key == UIKey::Paste || (control && lower == u'v');
    if (!copy && !cut && !paste) {
        return false;
    }
    UIClipboard& clipboard = UIClipboard::GetInstance();
    if (copy || cut) {
        if (HasTextboxFlag(kPassword)) {
            // A password never reaches the clipboard.
            clipboard.Clear();
        } else if (HasSelection() && mSelectionStart >= 0) {
            clipboard.SetText(
                mLocalText.substr(static_cast<size_t>(mSelectionStart),
                                  static_cast<size_t>(mSelectionEnd - mSelectionStart)));
        }
        // In a box that cannot be edited, cut still copies but removes nothing.
        if (cut && HasTextboxFlag(kEditable)) {
            DeleteSelection();
        }
        return true;
    }
    if (!HasTextboxFlag(kEditable)) {
        return true;
    }
    std::u16string text;
    if (!clipboard.GetText(text)) {
        // Nothing to paste: the text and the selection stay as they are.
        return true;
    }
    // The clipboard is read before this point, so the selection is given up only when there is
    // text to replace it.
    DeleteSelection();
    if (!InsertFiltered(text)) {
        SendCallback(kOnTextboxOverflow, this, "OnOverflow");
    }
    EnsureCaretVisibleVertical();
    EnsureCaretVisibleHorizontal();
    return true;
}

// Acts on a key in two steps: the switch moves the caret or edits the text, and the code after it
// brings the selection, the blinking and the scroll into line. Plain caret moves return false
// although the caret moved. Cases that return inside the switch skip that second step.
bool UITextbox::ProcessKey(const UIMessage& message) {
    if (ProcessClipboardKey(message)) {
        return true;
    }
    // Kept so that a selection begun with Shift can start where the caret was before the key moved
    // it.
    const int32_t oldCaret = mCaret;
    bool changed = false;
    const bool control = message.leftControl != 0 || message.rightControl != 0;
    const bool shift = message.leftShift != 0 || message.rightShift != 0;
    const int32_t length = Length();
    switch (message.key) {
        case UIKey::Backspace:
        case UIKey::Delete:
            if (HasSelection() && mSelectionStart >= 0) {
                if (HasTextboxFlag(kEditable)) {
                    DeleteSelection();
                }
                changed = true;
            } else if (message.key == UIKey::Backspace && mCaret > 0 && HasTextboxFlag(kEditable)) {
                --mCaret;
                mLocalText.erase(static_cast<size_t>(mCaret), 1);
                changed = true;
            } else if (message.key == UIKey::Delete && mCaret < length &&
                       HasTextboxFlag(kEditable)) {
                mLocalText.erase(static_cast<size_t>(mCaret), 1);
                changed = true;
            }
            break;
        case UIKey::Escape:
            // Without a selection to drop, Escape is reported as not handled, which leaves it free
            // for another use.
            if (mSelectionStart == -1 && mSelectionEnd == -1 && mSelectionAnchor == -1) {
                return false;
            }
            ClearSelection();
            return true;
        case UIKey::Left:
            if (mCaret > 0 && !control) {
                --mCaret;
                // The mirror of MoveCaretRight: in "a\tb" a step from 2 passes over the tab and
                // lands at 0.
                while (mCaret > 0 && !IsPrintable(mLocalText[mCaret]) &&
                       mLocalText[mCaret] != u'\n') {
                    --mCaret;
                }
            } else if (mCaret > 0) {
                // To the start of the word before the caret; from just after
                // a delimiter, to the end of the word before it.
                const auto lastBefore = [&](bool delimiter) {
                    int32_t p = mCaret - 1;
                    while (p >= 0 && IsDelimiter(mLocalText[p]) != delimiter) {
                        --p;
                    }
                    return p;
                };
                // In "one two" from 7, the last delimiter is at 3 and the caret goes to 4. From 4
                // that delimiter is directly before the caret, so the search looks for a letter
                // instead, finds 2 and the caret goes to 3. The next step finds nothing and goes
                // to 0.
                int32_t p = lastBefore(true);
                if (p == mCaret - 1) {
                    p = lastBefore(false);
                }
                mCaret = p < 0 ? 0 : p + 1;
            }
            break;
        case UIKey::Right:
            if (!control) {
                MoveCaretRight();
            } else {
                // Goes to the end of the word, or over the whole run of delimiters when it starts
                // on one. In "one two" the stops from 0 are 3, 4 and 7.
                int32_t p = mCaret;
                while (p < length && !IsDelimiter(mLocalText[p])) {
                    ++p;
                }
                if (p == mCaret) {
                    while (p < length && IsDelimiter(mLocalText[p])) {
                        ++p;
                    }
                }
                mCaret = p;
            }
            break;
        case UIKey::Up:
        case UIKey::Down:
            MoveCaretLines(message.key == UIKey::Up ? -1 : 1);
            break;
        case UIKey::Home:
            if (control) {
                mCaret = 0;
            } else {
                LayoutIfDirty();
                if (!mLocalText.empty()) {
                    mCaret = static_cast<int32_t>(mLineStarts[LineOf(mCaret)]);
                }
            }
            break;
        case UIKey::End:
            if (control) {
                mCaret = length;
            } else {
                LayoutIfDirty();
                if (!mLocalText.empty()) {
                    const int32_t line = LineOf(mCaret);
                    // The next line's start is one past this line's last character, so one is
                    // taken off to stay on this line; the last line has no successor and goes to
                    // the end. For "one\ntwo" with starts 0, 4 and 7, End gives 3 on the first
                    // line and 7 on the second.
                    const bool last = line + 2 >= static_cast<int32_t>(mLineStarts.size());
                    mCaret = static_cast<int32_t>(mLineStarts[line + 1]) - (last ? 0 : 1);
                }
            }
            break;
        case UIKey::Enter:
            // A box of one line leaves Enter to others. Elsewhere the key itself inserts nothing,
            // since the line break comes with the character message.
            if (mMaxLines == 1) {
                return false;
            }
            break;
        default:
            return false;
    }
    if (!shift) {
        // Cleared before the change is announced, so a handler does not see a selection that
        // refers to the text before the edit.
        ClearSelection();
        if (changed) {
            FireChanged();
        }
    } else if (changed) {
        FireChanged();
    } else {
        if (mSelectionStart == -1) {
            mSelectionStart = mSelectionEnd = mSelectionAnchor = oldCaret;
        }
        // The anchor stays put while the caret moves on either side of it. From caret 5,
        // Shift+Left twice selects 4 to 5 and then 3 to 5, and Shift+Right brings it back to 4 to
        // 5.
        mSelectionStart = std::min(mCaret, mSelectionAnchor);
        mSelectionEnd = std::max(mCaret, mSelectionAnchor);
    }
    RestartBlink();
    EnsureCaretVisibleVertical();
    EnsureCaretVisibleHorizontal();
    return changed;
}

bool UITextbox::ProcessMessage(const UIMessage& message) {
    // Callbacks sent while the message is handled may release the last other reference to this
    // box; this one keeps it alive until the method returns.
    const UIRef<UIWidget> self = KeepAlive(static_cast<UIWidget*>(this));
    if (UIWidget::ProcessMessage(message)) {
        return true;
    }
    const bool shift = message.leftShift != 0 || message.rightShift != 0;
    // Mouse positions are relative to the visible box; adding the scroll gives the place in the
    // whole text, which is what GetCaretIndexAtPoint expects.
    const UIPoint inText(message.location.x + GetScrollLocation().x,
                         message.location.y + GetScrollLocation().y);
    switch (message.kind) {
        case UIMessage::KeyDown:
        case UIMessage::KeyDownRepeat:
            return ProcessKey(message);
        case UIMessage::Character:
            return TypeCharacter(static_cast<char16_t>(message.key));
        case UIMessage::LeftButtonDown: {
            const int32_t caret = GetCaretIndexAtPoint(inText);
            mCaret = caret;
            EnsureCaretVisibleVertical();
            EnsureCaretVisibleHorizontal();
            if (!HasFlag(UIWidget::kFocused)) {
                SetFocused(true);
            } else {
                RestartBlink();
            }
            if (shift) {
                ExtendSelectionTo(caret);
            } else {
                // A plain click leaves no selection and no anchor. The first move with the button
                // held then sets the anchor, and later moves extend from it.
                ClearSelection();
            }
            return true;
        }
        case UIMessage::LeftDoubleClick:
            SelectWordAtCaret();
            return true;
        case UIMessage::MouseMove:
            if (message.leftButton != 0) {
                mCaret = GetCaretIndexAtPoint(inText);
                RestartBlink();
                ExtendSelectionTo(mCaret);
            }
            return true;
        case UIMessage::ImeCompositionEnded:
            SetComposition(u"");
            return true;
        case UIMessage::ImeCompositionChanged:
            if (HasTextboxFlag(kIME)) {
                const IMEState& ime = UIInputMethod::State();
                std::u16string shown = ime.composition;
                // Full-width Latin small letters are shown as ASCII ones.
                for (char16_t& c : shown) {
                    if (c >= 0xFF41 && c <= 0xFF5A) {
                        // The sum overflows 16 bits on purpose and the cast keeps the low part:
                        // 0xFF41 plus 0x120 is 0x10061, which becomes 0x61, the letter a.
                        c = static_cast<char16_t>(c + 0x120);
                    }
                }
                SetComposition(shown, ime.compositionCursor);
            }
            return true;
        case UIMessage::ImeCandidatesChanged:
            if (UIInputMethodInterface* ime = UIInputMethod::GetInterface()) {
                ime->PositionCandidatePage(this);
            }
            return true;
        case UIMessage::ImeCandidatesClosed:
            return true;
        default:
            return false;
    }
}

// Starts an empty selection at the caret if there is none, otherwise stretches the present one
// between the anchor and the caret. The smaller index is always stored as the start, whichever way
// the mouse moves.
void UITextbox::ExtendSelectionTo(int32_t caret) {
    if (mSelectionStart == -1) {
        mSelectionStart = mSelectionEnd = mSelectionAnchor = caret;
        return;
    }
    mSelectionStart = std::min(caret, mSelectionAnchor);
    mSelectionEnd = std::max(caret, mSelectionAnchor);
}

void UITextbox::SetFocused(bool focused) {
    const bool was = HasFlag(UIWidget::kFocused);
    if (was && !focused) {
        // Sent before the base class drops the flag, so a handler still finds the box focused. The
        // matching callback for gaining the focus is sent after the change, and both are sent only
        // on a real change.
        SendCallback(kOnTextboxLostFocus, this, nullptr);
    }
    UIWidget::SetFocused(focused);
    if (focused) {
        if (HasTextboxFlag(kIME)) {
            UIInputMethod::EnableIME(true);
            // The layout the player used in this box comes back with it.
            if (mSavedImeLayout.has_value() && !was) {
                UIInputMethod::SetupIMEForLayout(*mSavedImeLayout);
            }
        }
        RestartBlink();
        if (!was) {
            SendCallback(kOnTextboxGotFocus, this, nullptr);
        }
        return;
    }
    if (HasTextboxFlag(kIME) && was) {
        // Read before the input method is switched off below, while the state is still that of
        // this box.
        mSavedImeLayout = UIInputMethod::State().currentLayout;
    }
    UIInputMethod::EnableIME(false);
    // A composition in progress is dropped with the focus; the text stays.
    SetComposition(u"");
}

// Without a clock the time stands at 0, so the blink deadline is never passed and the caret does
// not toggle.
uint32_t UITextbox::Now() const {
    const UIClock* clock = GetClock();
    return clock != nullptr ? clock->GetTickCount() : 0;
}

uint32_t UITextbox::BlinkPeriod() {
    // At least 1, because Render takes the time modulo this period.
    return static_cast<uint32_t>(std::max(1, UITimer::GetCaretBlinkTicks()));
}

// Shows the caret at once and for a full period, so it does not vanish while the user types or
// moves it.
void UITextbox::RestartBlink() {
    mFlags |= kCaretShown;
    mBlinkDeadline = Now() + BlinkPeriod();
}

void UITextbox::MoveCaretLines(int32_t delta) {
    LayoutIfDirty();
    const UITextStyle* font = StateTextStyle();
    const int32_t height = LineHeight();
    if (font == nullptr || mLocalText.empty()) {
        return;
    }
    const UIRect caret = GetCaretRect();
    // A font without a line height keeps every caret on the first line.
    const int32_t line = delta + (height > 0 ? caret.top / height : 0);
    // The last valid line is the size less two, because of the end entry. Above the first line or
    // below the last one the caret stays where it is.
    if (line < 0 || line + 2 > static_cast<int32_t>(mLineStarts.size())) {
        return;
    }
    int32_t index = static_cast<int32_t>(mLineStarts[static_cast<size_t>(line)]);
    const int32_t end = static_cast<int32_t>(mLineStarts[static_cast<size_t>(line) + 1]);
    int32_t x = 0;
    while (index < end && mLocalText[static_cast<size_t>(index)] != u'\n') {
        int32_t advance = 0;
        int32_t unused = 0;
        font->MeasureText(std::u16string_view(&mLocalText[static_cast<size_t>(index)], 1), advance,
                          unused, true, false);
        // Stops at the boundary nearest to the old horizontal position. With characters 10 wide
        // and the caret at 25, the middles at 5, 15 and 25 are not beyond it, so the caret goes
        // after the third character; a tie goes to the right.
        if (x + advance / 2 > caret.left) {
            break;
        }
        x += advance;
        ++index;
    }
    mCaret = index;
    EnsureCaretVisibleVertical();
    EnsureCaretVisibleHorizontal();
}

void UITextbox::MoveCaretToEndOfLine() {
    LayoutIfDirty();
    if (mLocalText.empty()) {
        return;
    }
    const int32_t line = LineOf(mCaret);
    const bool last = line + 2 >= static_cast<int32_t>(mLineStarts.size());
    const int32_t next = static_cast<int32_t>(mLineStarts[static_cast<size_t>(line) + 1]);
    // Before the line break; a wrapped line has none to stand before.
    mCaret =
        !last && next > 0 && mLocalText[static_cast<size_t>(next) - 1] == u'\n' ? next - 1 : next;
    EnsureCaretVisibleVertical();
    EnsureCaretVisibleHorizontal();
}

void UITextbox::SetComposition(const std::u16string& text, int32_t cursor) {
    cursor = std::clamp(cursor, 0, static_cast<int32_t>(text.size()));
    // An unchanged composition does not cost a new layout. The text and the cursor both count, as
    // the cursor alone moves the caret within the composition.
    if (mComposition != text || mCompositionCursor != cursor) {
        mComposition = text;
        mCompositionCursor = cursor;
        mLayoutDirty = true;
    }
}

int32_t UITextbox::LineHeight() const {
    const UITextStyle* font = StateTextStyle();
    return font != nullptr ? font->GetLeading() : 0;
}

// The width in pixels from the start of the line to the index, without padding. An index before
// the line gives 0, as does a line that does not exist or a missing font. Callers pass the line
// that LineOf gives for that index.
int32_t UITextbox::MeasureLinePrefix(int32_t line, int32_t index) {
    LayoutIfDirty();
    const UITextStyle* font = StateTextStyle();
    if (font == nullptr || line < 0 || line + 1 >= static_cast<int32_t>(mLineStarts.size())) {
        return 0;
    }
    const int32_t start = static_cast<int32_t>(mLineStarts[static_cast<size_t>(line)]);
    const int32_t end = std::clamp(index, start, Length());
    int32_t width = 0;
    int32_t height = 0;
    font->MeasureText(std::u16string_view(mLocalText)
                          .substr(static_cast<size_t>(start), static_cast<size_t>(end - start)),
                      width, height, true, false);
    return width;
}

int32_t UITextbox::GetCaretIndexAtPoint(UIPoint point) {
    LayoutIfDirty();
    const UITextStyle* font = StateTextStyle();
    if (font == nullptr || mLocalText.empty()) {
        return 0;
    }
    const int32_t lines = static_cast<int32_t>(mLineStarts.size()) - 1;
    const int32_t height = LineHeight();
    // A font without a line height puts every point on the first line.
    const int32_t line = height > 0 ? std::clamp(point.y / height, 0, lines - 1) : 0;
    const int32_t start = static_cast<int32_t>(mLineStarts[static_cast<size_t>(line)]);
    int32_t end = static_cast<int32_t>(mLineStarts[static_cast<size_t>(line) + 1]);
    if (line < lines - 1 && end > start && mLocalText[static_cast<size_t>(end) - 1] == u'\n') {
        // Stepping back over the line feed makes a click to the right of a line land at its end
        // and not at the start of the next line.
        --end;
    }
    const auto* style = static_cast<const UITextboxStyle*>(mStyle.Get());
    int32_t x = style->GetTextPadding().left;
    for (int32_t i = start; i < end; ++i) {
        int32_t advance = 0;
        int32_t unused = 0;
        font->MeasureText(std::u16string_view(&mLocalText[static_cast<size_t>(i)], 1), advance,
                          unused, true, false);
        // The left half of a character puts the caret before it and the right half after it. With
        // padding 4 and a first character 10 wide, x of 8 gives index 0 and x of 9 gives index 1.
        if (point.x < x + advance / 2) {
            return i;
        }
        x += advance;
    }
    return end;
}

void UITextbox::SelectWordAtCaret() {
    if (mCaret < 0) {
        return;
    }
    const int32_t length = Length();
    const auto lastAtOrBefore = [&](bool delimiter) {
        int32_t p = std::min(mCaret, length - 1);
        while (p >= 0 && IsDelimiter(mLocalText[static_cast<size_t>(p)]) != delimiter) {
            --p;
        }
        return p;
    };
    const auto firstAtOrAfter = [&](bool delimiter) {
        int32_t p = mCaret;
        while (p < length && IsDelimiter(mLocalText[static_cast<size_t>(p)]) != delimiter) {
            ++p;
        }
        return p < length ? p : -1;
    };
    // In "one two" with the caret at 5, the delimiter before is at 3 and there is none after, so
    // the selection runs from 4 to 7.
    int32_t start = lastAtOrBefore(true);
    int32_t end = firstAtOrAfter(true);
    // Both searches meet at the caret when it stands on a delimiter; then the run of delimiters is
    // selected. In "one two" with the caret at 3, the letters around it are at 2 and 4, which
    // gives the range 3 to 4.
    if (start == end) {
        start = lastAtOrBefore(false);
        end = firstAtOrAfter(false);
    }
    start = start < 0 ? 0 : (start == mCaret ? start : start + 1);
    end = end < 0 ? length : end;
    if (start >= end) {
        ClearSelection();
        return;
    }
    mSelectionStart = start;
    mSelectionEnd = mSelectionAnchor = end;
    mCaret = end;
}

// The caret's rectangle measured from the text's own origin, with neither padding nor scroll in
// it. Render shifts the canvas by both before it draws this, and the scrolling methods compare it
// with the scroll. Without a font it is empty.
UIRect UITextbox::GetCaretRect() {
    LayoutIfDirty();
    const UITextStyle* font = StateTextStyle();
    const auto* style = static_cast<const UITextboxStyle*>(mStyle.Get());
    if (font == nullptr) {
        return UIRect();
    }
    const int32_t height = LineHeight();
    int32_t line = 0;
    int32_t x = 0;
    int32_t unused = 0;
    if (HasTextboxFlag(kPassword)) {
        // Render shows a password as one row of asterisks, so the caret is measured over asterisks
        // too and stays on the first line; the widths of the real characters would put it in the
        // wrong place.
        font->MeasureText(std::u16string(static_cast<size_t>(mCaret + mCompositionCursor), u'*'), x,
                          unused, true, false);
    } else {
        line = LineOf(mCaret);
        x = MeasureLinePrefix(line, mCaret);
        // Within a composition the caret stands at the input method's own
        // cursor, measured over the composition shown at the caret.
        if (mCompositionCursor > 0) {
            int32_t within = 0;
            font->MeasureText(std::u16string_view(mComposition)
                                  .substr(0, static_cast<size_t>(mCompositionCursor)),
                              within, unused, true, false);
            x += within;
        }
    }
    return UIRect(x, line * height, x + style->GetCaratWidth(), line * height + height);
}

// Paints from back to front: background, grid, selection, text, caret. The text and the selection
// share the coordinates of GetCaretRect, reached through the two translations below.
void UITextbox::Render(UICanvas& canvas) {
    RenderBackground(canvas);
    const auto* style = static_cast<const UITextboxStyle*>(mStyle.Get());
    if (style == nullptr) {
        return;
    }
    const int32_t state = !IsEnabled()                  ? UITextboxStyle::kDisabled
                          : HasFlag(UIWidget::kFocused) ? UITextboxStyle::kSelected
                                                        : UITextboxStyle::kNormal;
    const uint32_t ticks = Now();
    if (HasFlag(UIWidget::kFocused) && HasTextboxFlag(kEditable) && ticks > mBlinkDeadline) {
        // The next toggle falls on a whole period, however late this frame.
        const uint32_t period = BlinkPeriod();
        mFlags ^= kCaretShown;
        // With a period of 500 and the time at 1730, the deadline becomes 2000 and not 2230, so a
        // late frame does not shift the rhythm.
        mBlinkDeadline = period + ticks - ticks % period;
    }
    canvas.PushState();
    const UIPoint scroll = GetScrollLocation();
    // Moves by the scroll for the grid and the clip, and the translation after the clip takes it
    // back and adds the padding. The text therefore shifts against the grid and the clip area as
    // the box scrolls.
    canvas.Translate(scroll.x, scroll.y);
    if (const UIGridStyle* grid = style->GetGridStyle(state)) {
        grid->Render(ticks, canvas, UIPoint(GetWidth() - 1, GetHeight() - 1), UIPoint(1, 1),
                     nullptr);
        canvas.CountDrawnWidget();
    }
    LayoutIfDirty();
    const UIRect& pad = style->GetTextPadding();
    if (!canvas.Clip(pad.left, pad.top, GetWidth() - pad.right, GetHeight() - pad.bottom)) {
        // Nothing of the text area can be seen, yet the state pushed above still has to be popped
        // before leaving.
        canvas.PopState();
        return;
    }
    canvas.Translate(pad.left - scroll.x, pad.top - scroll.y);
    const bool active = IsEnabled() && HasFlag(UIWidget::kFocused);
    if (const UITextStyle* font = style->GetTextStyle(state)) {
        if (active && HasSelection() && mSelectionStart >= 0) {
            const float opacity = canvas.GetState().opacity;
            canvas.MultiplyOpacity(style->GetSelectionOpacity());
            const UIColor color =
                mSelectionColorGiven ? mSelectionColor : style->GetSelectionColor();
            const int32_t height = LineHeight();
            const int32_t first = LineOf(mSelectionStart);
            const int32_t last = LineOf(mSelectionEnd);
            for (int32_t line = first; line <= last; ++line) {
                // A selection over several lines is drawn as one rectangle per line: the first
                // from its start to the box's width, those between over the full width, and the
                // last from 0 to its end. On a single line both ends are measured.
                const int32_t left = line == first ? MeasureLinePrefix(line, mSelectionStart) : 0;
                const int32_t right =
                    line == last ? MeasureLinePrefix(line, mSelectionEnd) : GetWidth();
                canvas.FillRect(color, UIRect(left, line * height, right, line * height + height));
            }
            // Puts the opacity back so that the selection's transparency does not carry over to
            // the text drawn next.
            canvas.SetOpacity(opacity);
        }
        const UIColor saved = canvas.GetState().color;
        canvas.MultiplyColor(mTextColorGiven ? mTextColor : style->GetTextColor());
        if (HasTextboxFlag(kPassword)) {
            // One asterisk for each UTF-16 unit, so the drawn length matches the indices of the
            // caret; the real text is not handed to the font.
            const std::u16string stars(mLocalText.size(), u'*');
            font->DrawText(0, stars, canvas, UIPoint(0, 0), style->GetTextShadowStyle(state),
                           nullptr, 0, false);
        } else {
            // The text, line starts, widths and tag states all come from the same pass in Layout
            // and must be used together; mLineStarts would not fit here, as it indexes the stored
            // text.
            font->DrawLines(0, mRenderText, mRenderLineStarts, mRenderLineWidths, canvas,
                            UIPoint(0, 0), GetScrollExtent(), style->GetTextShadowStyle(state), 0,
                            true, &mRenderLineTagStates);
        }
        canvas.GetState().color = saved;
    }
    // Drawn after the colour is restored, so the text colour does not tint the caret, and last, so
    // that it lies over the text. kCaretShown holds the phase of the blink.
    if (active && HasTextboxFlag(kEditable) && HasTextboxFlag(kCaretShown)) {
        canvas.FillRect(mCaretColorGiven ? mCaretColor : style->GetCaratColor(), GetCaretRect());
    }
    canvas.PopState();
}
