/*
 * Holds a source text and the localized text made from it, and lays the latter out into lines for
 * drawing, scrolling and link clicks. Changes to text, font or size only set mLayoutDirty; readers
 * call EnsureLayout, which runs Layout when the mark is set. Layout fills the line starts, widths,
 * tag states and text extent together, and these must always describe the current mLocalText. A
 * pre-localized widget bypasses the source text and shows what SetLocalText gave it.
 */
#include "ui/widgets/UIText.h"

#include <array>

#include "ui/UICanvas.h"
#include "ui/UIManager.h"
#include "ui/styles/UIShadowStyle.h"

UIText::UIText() = default;
UIText::~UIText() = default;

const UIPropertyTable<UIText>& UIText::Properties() {
    using C = UIText;
    static const UIPropertyTable<C> table{
        UIProperty::TextThrough<&C::mLocalText, &C::SetLocalText>("LocalText"),
        UIProperty::Rect<&C::mMargin>("Margin"),
        UIProperty::Long<&C::mMaxLines>("MaxLines"),
        UIProperty::ReferenceThrough<&C::mShadowStyle, &C::SetShadowStyle, UITypeId::ShadowStyle,
                                     &UIStyleReference::Get>("ShadowStyle"),
        UIProperty::ReferenceThrough<&C::mFont, &C::SetFont, UITypeId::TextStyle,
                                     &UIStyleReference::Get>("Font"),
        // Ignored while pre-localized, yet taken.
        UIProperty::TextThrough<&C::mText, &C::SetText>("Text"),
        UIProperty::Field<&C::mTextAlignment, &UITextStyle::ParseAlignment,
                          &UITextStyle::FormatAlignment>("TextAlignment"),
        UIProperty::Field<&C::mTextAlignmentVertical, &C::ParseVerticalAlignment,
                          &C::FormatVerticalAlignment>("TextAlignmentVertical"),
        UIProperty::Color<&C::mTextColor>("TextColor"),
        UIProperty::Boolean<&C::mTruncateElipsis>("TruncateElipsis"),
        UIProperty::Boolean<&C::mScrollHorizontal>("ScrollHorizontal"),
    };
    return table;
}

void UIText::SetText(const std::u16string& text) {
    if (mPreLocalized) {
        return;
    }
    // The source is kept beside its localized form so that ResetLocalizedStrings can produce the
    // latter again.
    mText = text;
    mLayoutDirty = true;
    UIManager::GetInstance()->CreateLocalizedString(mText, mLocalText);
}

void UIText::SetLocalText(const std::u16string& text) {
    mLocalText = text;
    mLayoutDirty = true;
}

void UIText::AppendLocalText(const std::u16string& text) {
    mLocalText += text;
    mLayoutDirty = true;
}

// Turning this on drops the source but leaves the displayed text alone. Turning it off does not
// bring the source back; mText stays empty until the next SetText.
void UIText::SetPreLocalized(bool on) {
    mPreLocalized = on;
    if (on) {
        mText.clear();
    }
}

void UIText::ResetLocalizedStrings() {
    if (mPreLocalized) {
        return;
    }
    mLayoutDirty = true;
    UIManager::GetInstance()->CreateLocalizedString(mText, mLocalText);
}

void UIText::SetFont(UITextStyle* font) {
    mFont.Reset(font);
    mLayoutDirty = true;
}

void UIText::SetShadowStyle(UIShadowStyle* shadow) {
    mShadowStyle.Reset(shadow);
    mLayoutDirty = true;
}

UIShadowStyle* UIText::GetShadowStyle() const {
    return static_cast<UIShadowStyle*>(mShadowStyle.Get());
}

void UIText::SetMargin(int32_t left, int32_t top, int32_t right, int32_t bottom) {
    mMargin = UIRect(left, top, right, bottom);
    mLayoutDirty = true;
}

// The wrap width is derived from the widget's width, so a new rectangle invalidates the line
// breaks, as do SetSize and SetWidth.
void UIText::SetRect(const UIRect& rect) {
    mLayoutDirty = true;
    UIWidget::SetRect(rect);
}

void UIText::SetSize(UIPoint size) {
    mLayoutDirty = true;
    UIWidget::SetSize(size);
}

void UIText::SetWidth(int32_t width) {
    mLayoutDirty = true;
    UIWidget::SetWidth(width);
}

void UIText::Layout() {
    // The dirty mark stays set without a font, so the layout is made by the first reader after a
    // font arrives.
    if (!mFont) {
        return;
    }
    mLineStarts.clear();
    mLineWidths.clear();
    mLineTagStates.clear();
    // A single line that scrolls horizontally is wrapped at the maximum width instead of the
    // visible one, which lets it run past the widget's edge.
    const int32_t base = mMaxLines == 1 && mScrollHorizontal ? GetMaximumSize().x : GetWidth();
    const int32_t wrap = base - mMargin.left - mMargin.right;
    mFont->LayoutText(mLocalText, wrap, mTextExtent, &mLineStarts, &mLineWidths, true, true,
                      &mLineTagStates);
    // The scroll extent includes the margins while mTextExtent does not: a text of 120 by 40 with
    // margins of 5 all round gives 130 by 50.
    SetScrollExtent(UIPoint(mTextExtent.x + mMargin.left + mMargin.right,
                            mTextExtent.y + mMargin.top + mMargin.bottom));
    mLayoutDirty = false;
}

void UIText::EnsureLayout() const {
    if (mLayoutDirty) {
        // The line tables are a cache of the text: readers that are const
        // still bring it up to date.
        const_cast<UIText*>(this)->Layout();
    }
}

UIPoint UIText::GetScrollExtent() const {
    EnsureLayout();
    return UIWidget::GetScrollExtent();
}

void UIText::GetScrollSizes(UIPoint& page, UIPoint& line) const {
    page = GetSize();
    // One scroll step moves by one line of text, or by a single unit when there is no font.
    line = UIPoint(1, mFont ? mFont->GetLeading() : 1);
}

UIPoint UIText::GetTextExtent() {
    EnsureLayout();
    return mTextExtent;
}

int32_t UIText::GetLineCount() {
    EnsureLayout();
    // The table has one entry more than there are lines, the last being the end of the text:
    // starts of 0, 12 and 20 mean two lines, the second covering characters 12 to 19.
    return mLineStarts.empty() ? 0 : static_cast<int32_t>(mLineStarts.size()) - 1;
}

void UIText::RemoveFirstLines(int32_t count) {
    if (count < 1) {
        return;
    }
    // The line starts are used as erase positions below, so they must match the current text
    // first.
    EnsureLayout();
    const auto lines = mLineStarts.empty() ? 0 : static_cast<int32_t>(mLineStarts.size()) - 1;
    if (count >= lines) {
        // Every line goes (the count may reach past the last one).
        mLineStarts.clear();
        mLineWidths.clear();
        mLineTagStates.clear();
        mLocalText.clear();
        mTextExtent = UIPoint();
        SetScrollExtent(mTextExtent);
        Layout();
        return;
    }
    // The start of line number count is also the number of characters to drop: with starts of 0,
    // 12 and 20, removing one line erases 12. From here until the new layout the line tables still
    // describe the old text.
    mLocalText.erase(0, mLineStarts[static_cast<size_t>(count)]);
    if (mFont) {
        mTextExtent.y -= count * mFont->GetLeading();
        SetScrollExtent(mTextExtent);
        const UIPoint extent = UIWidget::GetScrollExtent();
        const UIPoint scroll = GetScrollLocation();
        if (scroll.y + GetHeight() > extent.y) {
            SetScrollLocation(UIPoint(scroll.x, extent.y - GetHeight()));
        }
    }
    // If there is no font, Layout returns at once and this mark keeps the text due for layout.
    mLayoutDirty = true;
    Layout();
}

// Measures at the maximum width, then shrinks the widget to the result. A text of 80 by 16 with
// margins of 4 left and right and 2 above and below gives a size of 89 by 20.
void UIText::SizeToText() {
    if (!mFont) {
        return;
    }
    const int32_t horizontal = mMargin.left + mMargin.right;
    mFont->LayoutText(mLocalText, GetMaximumSize().x - horizontal, mTextExtent, &mLineStarts,
                      &mLineWidths, true, true, &mLineTagStates);
    // The tables now describe the maximum width; SetSize marks them out of
    // date, so the next reader lays out again for the new width.
    SetSize(UIPoint(mTextExtent.x + horizontal + 1, mTextExtent.y + mMargin.top + mMargin.bottom));
    mLayoutDirty = true;
}

// Reads the line tables as they are, so the caller has to bring the layout up to date first, as
// ProcessMessage does. The line output may be written even when the result is false.
bool UIText::GetLineAtPoint(UIPoint point, int32_t& line, std::u16string& out) {
    if (point.x <= 0 || mLocalText.empty() || !mFont) {
        return false;
    }
    const int32_t leading = mFont->GetLeading();
    if (leading <= 0) {
        return false;
    }
    line = (point.y + GetScrollLocation().y) / leading;
    // The next entry must exist as well, since it marks the end of the line.
    if (line < 0 || static_cast<size_t>(line) + 1 >= mLineStarts.size()) {
        return false;
    }
    const size_t start = mLineStarts[static_cast<size_t>(line)];
    const size_t end = mLineStarts[static_cast<size_t>(line) + 1];
    out.clear();
    for (size_t i = start; i < end && i < mLocalText.size(); ++i) {
        // Line break characters belong to the line's range but are left out of the returned text.
        if (mLocalText[i] != u'\r' && mLocalText[i] != u'\n') {
            out.push_back(mLocalText[i]);
        }
    }
    return true;
}

bool UIText::ProcessMessage(const UIMessage& message) {
    if (UIWidget::ProcessMessage(message)) {
        return true;
    }
    // Links are looked for only on a left press the base class did not handle, and only if the
    // font allows tags.
    if (message.kind != UIMessage::LeftButtonDown || !mFont || !mFont->GetTagsAllowed()) {
        return false;
    }
    EnsureLayout();
    int32_t line = 0;
    std::u16string lineText;
    if (!GetLineAtPoint(message.location, line, lineText)) {
        return false;
    }
    // A press to the right of the line's last character hits no link.
    if (message.location.x >= mLineWidths[static_cast<size_t>(line)]) {
        return false;
    }
    std::u16string target;
    if (mFont->GetLinkAtX(message.location.x, lineText, target)) {
        NotifyLinkActivated(target);
    }
    // Reported as unhandled even after a link was activated.
    return false;
}

UIBaseObject* UIText::GetStyle() const {
    return mFont.Get();
}

void UIText::Render(UICanvas& canvas) {
    RenderBackground(canvas);
    if (!mFont) {
        return;
    }
    EnsureLayout();
    UIPoint origin(mMargin.left, mMargin.top);
    if (mTextAlignmentVertical != kAlignTop) {
        const int32_t d = GetScrollExtent().y - mTextExtent.y;
        if (d > 0) {
            origin.y += mTextAlignmentVertical == kAlignMiddle ? d / 2 : d;
        }
    }
    // A reference into the canvas state, so the lines below change the drawing colour directly,
    // and the copy is needed to put it back.
    UIColor& color = canvas.GetState().color;
    const UIColor saved = color;
    // Each channel is scaled by the text colour: 255 leaves it unchanged, and 200 with 128 gives
    // 100. Alpha is not scaled here.
    color.r = static_cast<uint8_t>(color.r * mTextColor.r / 255);
    color.g = static_cast<uint8_t>(color.g * mTextColor.g / 255);
    color.b = static_cast<uint8_t>(color.b * mTextColor.b / 255);
    const UIPoint box(GetWidth() - mMargin.left - mMargin.right,
                      GetHeight() - mMargin.top - mMargin.bottom);
    mFont->DrawLines(mTextAlignment, mLocalText, mLineStarts, mLineWidths, canvas, origin, box,
                     GetShadowStyle(), mMaxLines, mTruncateElipsis, &mLineTagStates);
    // The state is fetched again after drawing. Red, green and blue return to their saved values,
    // while alpha stays as the drawing left it.
    UIColor& after = canvas.GetState().color;
    after = UIColor(saved.r, saved.g, saved.b, after.a);
}

bool UIText::ParseVerticalAlignment(std::u16string_view text, int32_t& out) {
    // The order has to agree with the alignment values that FormatVerticalAlignment writes out, or
    // a saved keyword would be read back as another one.
    static constexpr std::array<std::string_view, 3> kKeywords = {"Top", "Center", "Bottom"};
    return UIUtils::ParseKeywordIndex(text, kKeywords, out);
}

void UIText::FormatVerticalAlignment(int32_t value, std::u16string& out) {
    // Any value other than top or middle is written as "Bottom".
    out = value == kAlignTop ? u"Top" : value == kAlignMiddle ? u"Center" : u"Bottom";
}
