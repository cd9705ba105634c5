#include "ui/widgets/UITextbox.h"

#include <algorithm>
#include <climits>

#include "ui/UIManager.h"
#include "ui/styles/UITextStyle.h"
#include "ui/styles/UITextboxStyle.h"

namespace {

constexpr std::string_view kBoxMaxLength = "MaxLength";
constexpr std::string_view kBoxMaxLines = "MaxLines";
constexpr std::string_view kBoxOnChange = "OnChange";
constexpr std::string_view kBoxOnOverflow = "OnOverflow";
constexpr std::string_view kBoxStyle = "Style";
constexpr std::string_view kBoxText = "Text";
constexpr std::string_view kBoxLocalText = "LocalText";
constexpr std::string_view kBoxIsEmpty = "IsEmpty";
constexpr std::string_view kBoxWrapWidth = "WrapWidth";
constexpr std::string_view kBoxTextColor = "TextColor";

constexpr int32_t kWrapNone = -1;
constexpr int32_t kWrapAutomatic = -2;

// The boolean properties: the flag each sets, and the flags a true value
// clears.
struct FlagProperty {
    std::string_view name;
    uint32_t flag;
    uint32_t clears;
};
constexpr FlagProperty kFlagProperties[] = {
    {"Password", UITextbox::kPassword, 0},
    {"Editable", UITextbox::kEditable, 0},
    {"EditableUnicode", UITextbox::kEditableUnicode, 0},
    {"IME", UITextbox::kIME, 0},
    {"NumericInteger", UITextbox::kNumericInteger, UITextbox::kNumericFloat},
    {"NumericFloat", UITextbox::kNumericFloat, UITextbox::kNumericInteger},
    {"NumericNegative", UITextbox::kNumericNegative, 0},
    {"NumericIP", UITextbox::kNumericIP,
     UITextbox::kNumericInteger | UITextbox::kNumericFloat | UITextbox::kNumericNegative},
};

bool IsPrintable(char16_t c) {
    return c >= 0x20 && c != 0x7F;
}

bool IsDelimiter(char16_t c) {
    return c == u' ' || c == u'\n' || c == u'\r' || c == u'\t';
}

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

void UITextbox::GetPropertyNames(UIPropertyNameSet& names) const {
    for (std::string_view name : {kBoxMaxLength, kBoxMaxLines, kBoxOnChange, kBoxOnOverflow,
                                  kBoxStyle, kBoxText, kBoxWrapWidth, kBoxTextColor}) {
        names.emplace(name);
    }
    for (const FlagProperty& row : kFlagProperties) {
        names.emplace(row.name);
    }
    UIWidget::GetPropertyNames(names);
}

bool UITextbox::SetProperty(std::string_view name, const std::u16string& value) {
    for (const FlagProperty& row : kFlagProperties) {
        if (UIUtils::EqualsNoCase(name, row.name)) {
            bool on = false;
            if (!UIUtils::ParseBoolean(value, on)) {
                return false;
            }
            if (on) {
                mFlags = (mFlags & ~row.clears) | row.flag;
            } else {
                mFlags &= ~row.flag;
            }
            return true;
        }
    }
    if (UIUtils::EqualsNoCase(name, kBoxMaxLength)) {
        return ParseLimit(value, mMaxLength);
    }
    if (UIUtils::EqualsNoCase(name, kBoxMaxLines)) {
        return ParseLimit(value, mMaxLines);
    }
    if (UIUtils::EqualsNoCase(name, kBoxText)) {
        SetText(value);
        return true;
    }
    if (UIUtils::EqualsNoCase(name, kBoxLocalText)) {
        SetLocalText(value);
        return true;
    }
    if (UIUtils::EqualsNoCase(name, kBoxWrapWidth)) {
        const std::string narrow = UIUtils::WideToNarrow(value);
        if (UIUtils::EqualsNoCase(narrow, "Automatic")) {
            mWrapWidth = kWrapAutomatic;
        } else if (UIUtils::EqualsNoCase(narrow, "None")) {
            mWrapWidth = kWrapNone;
        } else if (!UIUtils::ParseLong(value, mWrapWidth)) {
            return false;
        }
        mLayoutDirty = true;
        return true;
    }
    if (UIUtils::EqualsNoCase(name, kBoxTextColor)) {
        if (!UIUtils::ParseColor(value, mTextColor)) {
            return false;
        }
        mTextColorGiven = true;
        return true;
    }
    if (UIUtils::EqualsNoCase(name, kBoxStyle)) {
        if (value.empty()) {
            SetStyle(nullptr);
            UIBaseObject::RemoveProperty(name);
            return true;
        }
        UIBaseObject* found = FindTypedChild(this, value, UITypeId::TextboxStyle);
        if (found == nullptr) {
            return UIWidget::SetProperty(name, value);
        }
        SetStyle(static_cast<UITextboxStyle*>(found));
        UIBaseObject::RemoveProperty(name);
        return true;
    }
    return UIWidget::SetProperty(name, value);
}

bool UITextbox::GetProperty(std::string_view name, std::u16string& out) const {
    for (const FlagProperty& row : kFlagProperties) {
        if (UIUtils::EqualsNoCase(name, row.name)) {
            return UIUtils::FormatBoolean(HasTextboxFlag(row.flag), out);
        }
    }
    if (UIUtils::EqualsNoCase(name, kBoxMaxLength)) {
        FormatLimit(mMaxLength, out);
        return true;
    }
    if (UIUtils::EqualsNoCase(name, kBoxMaxLines)) {
        FormatLimit(mMaxLines, out);
        return true;
    }
    if (UIUtils::EqualsNoCase(name, kBoxText)) {
        out = mText;
        return true;
    }
    if (UIUtils::EqualsNoCase(name, kBoxLocalText)) {
        out = mLocalText;
        return true;
    }
    if (UIUtils::EqualsNoCase(name, kBoxIsEmpty)) {
        return UIUtils::FormatBoolean(mLocalText.empty(), out);
    }
    if (UIUtils::EqualsNoCase(name, kBoxWrapWidth)) {
        if (mWrapWidth == kWrapAutomatic) {
            out = u"Automatic";
        } else if (mWrapWidth == kWrapNone) {
            out = u"None";
        } else {
            (void)UIUtils::FormatLong(mWrapWidth, out);
        }
        return true;
    }
    if (UIUtils::EqualsNoCase(name, kBoxTextColor)) {
        return UIUtils::FormatColor(mTextColor, out);
    }
    if (UIUtils::EqualsNoCase(name, kBoxStyle) && mStyle) {
        GetPathToWide(mStyle.Get(), out);
        return true;
    }
    return UIWidget::GetProperty(name, out);
}

UIBaseObject* UITextbox::GetStyle() const {
    return mStyle.Get();
}

void UITextbox::SetStyle(UITextboxStyle* style) {
    mStyle.Reset(style);
    mLayoutDirty = true;
}

void UITextbox::SetText(const std::u16string& text) {
    mText = text;
    SetLocalText(UIManager::GetInstance()->CreateLocalizedString(text));
}

void UITextbox::SetLocalText(const std::u16string& text) {
    mLocalText = text;
    const int32_t length = Length();
    for (int32_t* field : {&mCaret, &mSelectionStart, &mSelectionEnd, &mSelectionAnchor}) {
        *field = std::min(*field, length);
    }
    mLayoutDirty = true;
}

void UITextbox::SetCaret(int32_t caret) {
    mCaret = std::clamp(caret, 0, Length());
}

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
    mSelectionStart = mSelectionEnd = mSelectionAnchor = -1;
}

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

void UITextbox::Layout() {
    mLayoutDirty = false;
    mLineStarts.clear();
    const UITextStyle* font = StateTextStyle();
    if (font == nullptr) {
        // Without a font the text is one line per line feed.
        mLineStarts.push_back(0);
        for (size_t i = 0; i < mLocalText.size(); ++i) {
            if (mLocalText[i] == u'\n') {
                mLineStarts.push_back(i + 1);
            }
        }
        mLineStarts.push_back(mLocalText.size());
        return;
    }
    const auto* style = static_cast<const UITextboxStyle*>(mStyle.Get());
    int32_t wrap = mWrapWidth;
    if (wrap == kWrapAutomatic) {
        wrap = GetWidth() - style->GetTextPadding().left - style->GetTextPadding().right;
    } else if (wrap == kWrapNone) {
        wrap = INT_MAX;
    }
    int32_t width = 0;
    int32_t height = 0;
    font->LayoutText(mLocalText, wrap, width, height, &mLineStarts, nullptr, false, false, nullptr);
    if (mLineStarts.empty()) {
        mLineStarts = {0, mLocalText.size()};
    }
}

void UITextbox::LayoutIfDirty() {
    if (mLayoutDirty) {
        Layout();
    }
}

int32_t UITextbox::GetLineCount() {
    LayoutIfDirty();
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

void UITextbox::DeleteSelection() {
    if (mSelectionStart < 0 || !HasSelection()) {
        return;
    }
    mLocalText.erase(static_cast<size_t>(mSelectionStart),
                     static_cast<size_t>(mSelectionEnd - mSelectionStart));
    mCaret = mSelectionStart;
    ClearSelection();
    mLayoutDirty = true;
}

void UITextbox::FireChanged() {
    mLayoutDirty = true;
    SendCallback(kOnTextboxChanged, this, "OnChange");
    NotifyPropertyChanged(kBoxLocalText, mLocalText);
}

void UITextbox::MoveCaretRight() {
    if (mCaret < Length()) {
        ++mCaret;
        while (mCaret < Length() && !IsPrintable(mLocalText[mCaret]) &&
               mLocalText[mCaret] != u'\n') {
            ++mCaret;
        }
    }
}

bool UITextbox::TypeCharacter(char16_t c) {
    if (!HasTextboxFlag(kEditable) || !(IsPrintable(c) || c == u'\r' || c == u'\n')) {
        return true;
    }
    if (!HasFlag(UIWidget::kFocused)) {
        SetFocused(true);
    }
    const bool numeric = HasTextboxFlag(kNumericInteger) || HasTextboxFlag(kNumericFloat);
    if (c == u'-' && HasTextboxFlag(kNumericNegative) && numeric) {
        if (mCaret != 0 || mLocalText.find(u'-') != std::u16string::npos) {
            return true;
        }
    } else if (c < u'0' || c > u'9') {
        if (HasTextboxFlag(kNumericInteger)) {
            return true;
        }
        if (HasTextboxFlag(kNumericFloat) &&
            (c != u'.' || mLocalText.find(u'.') != std::u16string::npos)) {
            return true;
        }
        if (HasTextboxFlag(kNumericIP) && c != u'.') {
            return true;
        }
    }
    if (!HasTextboxFlag(kEditableUnicode) && c > 0x80) {
        return true;
    }
    if (c == u'\r') {
        c = u'\n';
    }
    DeleteSelection();
    // The limit is tested before the insertion: a text at MaxLength takes
    // no more.
    if (mMaxLength > 0 && Length() >= mMaxLength) {
        SendCallback(kOnTextboxOverflow, this, "OnOverflow");
        return true;
    }
    mLocalText.insert(static_cast<size_t>(mCaret), 1, c);
    Layout();
    if (mMaxLines > 0 && static_cast<int32_t>(mLineStarts.size()) - 1 > mMaxLines) {
        mLocalText.erase(static_cast<size_t>(mCaret), 1);
        mLayoutDirty = true;
        SendCallback(kOnTextboxOverflow, this, "OnOverflow");
        return true;
    }
    ++mCaret;
    FireChanged();
    return true;
}

bool UITextbox::ProcessKey(const UIMessage& message) {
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
            if (mSelectionStart == -1 && mSelectionEnd == -1 && mSelectionAnchor == -1) {
                return false;
            }
            ClearSelection();
            return true;
        case UIKey::Left:
            if (mCaret > 0 && !control) {
                --mCaret;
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
                    const bool last = line + 2 >= static_cast<int32_t>(mLineStarts.size());
                    mCaret = static_cast<int32_t>(mLineStarts[line + 1]) - (last ? 0 : 1);
                }
            }
            break;
        case UIKey::Enter:
            if (mMaxLines == 1) {
                return false;
            }
            break;
        default:
            return false;
    }
    if (!shift) {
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
        mSelectionStart = std::min(mCaret, mSelectionAnchor);
        mSelectionEnd = std::max(mCaret, mSelectionAnchor);
    }
    mFlags |= kCaretShown;
    return changed;
}

bool UITextbox::ProcessMessage(const UIMessage& message) {
    const UIRef<UIWidget> self = KeepAlive(static_cast<UIWidget*>(this));
    if (UIWidget::ProcessMessage(message)) {
        return true;
    }
    switch (message.kind) {
        case UIMessage::KeyDown:
        case UIMessage::KeyDownRepeat:
            return ProcessKey(message);
        case UIMessage::Character:
            return TypeCharacter(static_cast<char16_t>(message.key));
        default:
            return false;
    }
}

void UITextbox::Render(UICanvas& canvas) {
    RenderBackground(canvas);
}
