#pragma once
#include <string>
#include <string_view>

#include "ui/UIWidget.h"

// What the push button and the check box share: a style object, a caption
// kept as written and as localized, and sounds named by properties looked
// up on the widget first and on its style second.
class UICaptionedWidget : public UIWidget {
public:
    void ResetLocalizedStrings() override;
    bool IsInputReady() const override { return false; }
    UIBaseObject* GetStyle() const override { return mStyle.Get(); }

    void SetText(const std::u16string& text);
    const std::u16string& GetText() const { return mText; }
    void SetLocalText(const std::u16string& text) { mLocalText = text; }
    void GetLocalText(std::u16string& out) const { out = mLocalText; }
    const std::u16string& GetLocalText() const { return mLocalText; }
    void PlayMouseOverSound();

    static constexpr std::string_view kStyleProperty = "Style";
    static constexpr std::string_view kTextProperty = "Text";
    static constexpr std::string_view kLocalTextProperty = "LocalText";

protected:
    UICaptionedWidget() = default;
    ~UICaptionedWidget() override = default;

    void PlayNamedSound(std::string_view name);

    UIRef<UIBaseObject> mStyle;
    std::u16string mText;
    std::u16string mLocalText;
};
