#pragma once
#include <string>

#include "ui/UIPropertyTable.h"
#include "ui/UIWidget.h"
#include "ui/styles/UITextStyle.h"

class UIShadowStyle;

// The static text widget: a localized, word-wrapped, aligned text in a text
// style, which keeps its laid-out lines until the text, the width or the
// style changes, sets its scroll extent to the text's size, and reports
// clicks on inline links.  It never takes focus.
class UIText : public UIWithProperties<UIText, UIWidget> {
public:
    enum VerticalAlignment : int32_t { kAlignTop = 0, kAlignMiddle = 1, kAlignBottom = 2 };

    UIText();
    ~UIText() override;

    static constexpr int32_t kUITypeId = UITypeId::Text;
    int32_t TypeId() const override { return kUITypeId; }
    UIRef<UIBaseObject> Clone() const override { return MakeUIRef<UIText>(); }
    static const UIPropertyTable<UIText>& Properties();
    void ResetLocalizedStrings() override;
    void SetRect(const UIRect& rect) override;
    void SetSize(UIPoint size) override;
    void SetWidth(int32_t width) override;
    UIPoint GetScrollExtent() const override;
    void GetScrollSizes(UIPoint& page, UIPoint& line) const override;
    bool IsInputReady() const override { return false; }
    bool ProcessMessage(const UIMessage& message) override;
    UIBaseObject* GetStyle() const override;
    void Render(UICanvas& canvas) override;

    // Ignored while pre-localized.
    void SetText(const std::u16string& text);
    const std::u16string& GetText() const { return mText; }
    void SetLocalText(const std::u16string& text);
    void AppendLocalText(const std::u16string& text);
    void GetLocalText(std::u16string& out) const { out = mLocalText; }
    const std::u16string& GetLocalText() const { return mLocalText; }
    // True also empties the source text, so only the shown text remains.
    void SetPreLocalized(bool on);
    bool IsPreLocalized() const { return mPreLocalized; }
    void SetFont(UITextStyle* font);
    UITextStyle* GetFont() const { return mFont.Get(); }
    void SetShadowStyle(UIShadowStyle* shadow);
    UIShadowStyle* GetShadowStyle() const;
    void SetMargin(int32_t left, int32_t top, int32_t right, int32_t bottom);
    const UIRect& GetMargin() const { return mMargin; }
    void SetTextColor(const UIColor& color) { mTextColor = color; }
    void SetMaxLines(int32_t lines) { mMaxLines = lines; }
    void SetTruncateElipsis(bool on) { mTruncateElipsis = on; }
    void SetTextAlignment(int32_t alignment) { mTextAlignment = alignment; }
    void SetTextAlignmentVertical(int32_t alignment) { mTextAlignmentVertical = alignment; }
    void SetScrollHorizontal(bool on) { mScrollHorizontal = on; }

    UIPoint GetTextExtent();
    int32_t GetLineCount();
    // Drops the first count lines; a count at or past the line count empties
    // the text.
    void RemoveFirstLines(int32_t count);
    void RemoveLeadingLines(int32_t count) { RemoveFirstLines(count); }
    // One pixel wider than the text and margins, as tall as both.
    void SizeToText();

    // "Top", "Center", "Bottom" or a non-empty prefix of one, in any case.
    static bool ParseVerticalAlignment(std::u16string_view text, int32_t& out);
    static void FormatVerticalAlignment(int32_t value, std::u16string& out);

private:
    void Layout();
    void EnsureLayout() const;
    // The text of the line under the local point, without line breaks;
    // false for none.
    bool GetLineAtPoint(UIPoint point, int32_t& line, std::u16string& out);

    UIRef<UITextStyle> mFont;
    UIRef<UIBaseObject> mShadowStyle;
    std::u16string mText;
    std::u16string mLocalText;
    bool mLayoutDirty = true;
    UILineStarts mLineStarts;
    UILineWidths mLineWidths;
    int32_t mTextAlignment = UITextStyle::kAlignLeft;
    UILineTagStates mLineTagStates;
    UIRect mMargin;
    UIPoint mTextExtent;
    UIColor mTextColor{255, 255, 255, 255};
    bool mPreLocalized = false;
    int32_t mMaxLines = -1;
    bool mTruncateElipsis = true;
    bool mScrollHorizontal = false;
    int32_t mTextAlignmentVertical = kAlignTop;
};
