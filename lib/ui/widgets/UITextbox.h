#pragma once
#include <string>
#include <vector>

#include "ui/UIWidget.h"

class UITextStyle;
class UITextboxStyle;

// The editable text field: a source text and the edited text shown, a
// caret and a selection, typing filtered by the numeric and Unicode
// options, and length and line limits.  Lines are laid out with the text
// style of the widget's state from its text box style.
//
// Built so far: properties, typing, the editing and caret keys and the
// events.  Drawing, the mouse, the clipboard and the input method come
// next.
class UITextbox : public UIWidget {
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

    int32_t TypeId() const override { return UITypeId::Textbox; }
    UIRef<UIBaseObject> Clone() const override { return MakeUIRef<UITextbox>(); }
    void GetPropertyNames(UIPropertyNameSet& names) const override;
    [[nodiscard]] bool SetProperty(std::string_view name, const std::u16string& value) override;
    [[nodiscard]] bool GetProperty(std::string_view name, std::u16string& out) const override;
    bool ProcessMessage(const UIMessage& message) override;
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
    // Lines of the laid-out text (at least one).
    int32_t GetLineCount();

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
    void FireChanged();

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
};
