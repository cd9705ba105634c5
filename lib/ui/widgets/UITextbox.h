#pragma once
#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "ui/UIPropertyTable.h"
#include "ui/UIWidget.h"
#include "ui/styles/UITextStyle.h"

class UITextboxStyle;

// The editable text field: a source text and the edited text shown, a
// caret and a selection, typing filtered by the numeric and Unicode
// options, and length and line limits.  Lines are laid out with the text
// style of the widget's state from its text box style.
//
// The input method's composition shows at the caret; it is dropped with the
// focus, and a box with IME set keeps the player's keyboard layout across
// focus changes.
class UITextbox : public UIWithProperties<UITextbox, UIWidget> {
public:
    enum Flag : uint32_t {
        kCaretShown = 0x001,
        kPassword = 0x002,
        kEditable = 0x004,
        kNumericInteger = 0x010,
        kNumericFloat = 0x020,
        kEditableUnicode = 0x040,
        kNumericNegative = 0x080,
        kNumericIP = 0x100,
        kIME = 0x200,
    };

    UITextbox();
    ~UITextbox() override;

    static constexpr int32_t kUITypeId = UITypeId::Textbox;
    int32_t TypeId() const override { return kUITypeId; }
    UIRef<UIBaseObject> Clone() const override { return MakeUIRef<UITextbox>(); }
    static const UIPropertyTable<UITextbox>& Properties();
    bool ProcessMessage(const UIMessage& message) override;
    void SetFocused(bool focused) override;
    UIBaseObject* GetStyle() const override;
    void Render(UICanvas& canvas) override;

    void SetStyle(UITextboxStyle* style);
    void SetText(const std::u16string& text);
    // Clamps the caret and the selection to the new text; fires nothing.
    void SetLocalText(const std::u16string& text);
    const std::u16string& GetLocalText() const { return mLocalText; }
    int32_t GetCaret() const { return mCaret; }
    void SetCaret(int32_t caret);
    int32_t GetSelectionStart() const { return mSelectionStart; }
    int32_t GetSelectionEnd() const { return mSelectionEnd; }
    void SetSelection(int32_t a, int32_t b);
    void ClearSelection();
    void MoveCaretRight();
    void AdvanceCaret() { MoveCaretRight(); }
    bool HasTextboxFlag(uint32_t flag) const { return (mFlags & flag) != 0; }
    // Sets or clears the flag; setting it also clears the flags in clears.
    void SetTextboxFlag(uint32_t flag, bool on, uint32_t clears = 0) {
        mFlags = on ? (mFlags & ~clears) | flag : mFlags & ~flag;
    }
    void SetEditable(bool on) { SetTextboxFlag(kEditable, on); }
    void SetIME(bool on) { SetTextboxFlag(kIME, on); }
    // Float entry and integer entry exclude each other; address entry
    // excludes both and the minus sign.
    void SetNumericFloat(bool on) { SetTextboxFlag(kNumericFloat, on, kNumericInteger); }
    void SetNumericNegative(bool on) { SetTextboxFlag(kNumericNegative, on); }
    void SetNumericIP(bool on) {
        SetTextboxFlag(kNumericIP, on, kNumericInteger | kNumericFloat | kNumericNegative);
    }
    // Colours of the box's own, drawn instead of its style's from then on.
    void SetTextColor(const UIColor& color);
    void SetSelectionColor(const UIColor& color);
    void SetCaretColor(const UIColor& color);
    std::optional<UIColor> GetTextColorOverride() const;
    std::optional<UIColor> GetSelectionColorOverride() const;
    std::optional<UIColor> GetCaretColorOverride() const;
    // The laid-out line the caret is on (a caret after a line feed is on the
    // next line).
    int32_t GetCaretLine();
    // Lines of the laid-out text (at least one).
    int32_t GetLineCount();
    // The caret index nearest a point in text coordinates.
    int32_t GetCaretIndexAtPoint(UIPoint point);
    // Pixels from the line's start to the index.
    int32_t MeasureLinePrefix(int32_t line, int32_t index);
    void SelectWordAtCaret();
    // The caret's box in text coordinates: after as many asterisks as its
    // index in password mode.
    UIRect GetCaretRect();
    // The composition shown at the caret, with the input method's cursor
    // within it.
    void SetComposition(const std::u16string& text, int32_t cursor = 0);
    // One line up (negative) or down, to the character nearest the caret's x.
    void MoveCaretLines(int32_t delta);
    // Before the line break of the caret's line, or at the end of the text.
    void MoveCaretToEndOfLine();
    // What is drawn, laid out with tags: the text with the composition.
    const std::u16string& GetRenderText() {
        LayoutIfDirty();
        return mRenderText;
    }
    int32_t GetRenderLineCount() {
        LayoutIfDirty();
        // The starts end with the text's end.
        return std::max(1, static_cast<int32_t>(mRenderLineStarts.size()) - 1);
    }
    uint32_t GetBlinkDeadline() const { return mBlinkDeadline; }
    // Scrolls so that the caret's line and the caret itself are in view.
    void EnsureCaretVisibleVertical();
    void EnsureCaretVisibleHorizontal();
    const std::u16string& GetComposition() const { return mComposition; }

private:
    UITextStyle* StateTextStyle() const;
    void Layout();
    void LayoutIfDirty();
    int32_t Length() const { return static_cast<int32_t>(mLocalText.size()); }
    bool HasSelection() const { return mSelectionStart != mSelectionEnd; }
    void DeleteSelection();
    int32_t LineOf(int32_t index) const;
    bool TypeCharacter(char16_t c);
    bool ProcessKey(const UIMessage& message);
    bool ProcessClipboardKey(const UIMessage& message);
    // Inserts text at the caret through typing's filters and limits;
    // false when something was dropped.
    bool InsertFiltered(const std::u16string& text);
    // A character typing's filters refuse.
    bool Refuses(char16_t c) const;
    void ExtendSelectionTo(int32_t caret);
    int32_t LineHeight() const;
    void FireChanged();
    uint32_t Now() const;
    static uint32_t BlinkPeriod();
    // Shows the caret and starts a new blink period.
    void RestartBlink();

    UIRef<UIBaseObject> mStyle;
    std::u16string mText;
    std::u16string mLocalText;
    int32_t mCaret = 0;
    int32_t mSelectionStart = -1;
    int32_t mSelectionEnd = -1;
    int32_t mSelectionAnchor = -1;
    int32_t mWrapWidth = -1;
    uint32_t mFlags = kEditable | kEditableUnicode;
    int32_t mMaxLines = 1;
    int32_t mMaxLength = -1;
    bool mLayoutDirty = true;
    std::vector<size_t> mLineStarts;
    UIColor mTextColor{255, 255, 255, 255};
    bool mTextColorGiven = false;
    UIColor mSelectionColor{255, 255, 255, 255};
    bool mSelectionColorGiven = false;
    UIColor mCaretColor{255, 255, 255, 255};
    bool mCaretColorGiven = false;
    std::u16string mComposition;
    int32_t mCompositionCursor = 0;
    uint32_t mBlinkDeadline = 0;
    std::u16string mRenderText;
    UILineStarts mRenderLineStarts;
    UILineWidths mRenderLineWidths;
    UILineTagStates mRenderLineTagStates;
    // The keyboard layout current when the box lost the focus with IME set.
    std::optional<uint32_t> mSavedImeLayout;
};
