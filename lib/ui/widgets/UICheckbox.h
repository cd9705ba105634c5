#pragma once
#include <string>

#include "ui/UIWidget.h"

class UICheckboxStyle;

// The two-state control: a check box, or a radio box that the user cannot
// uncheck by clicking.  The checked state is mirrored in the Activated flag,
// so the activated rectangle style shows the check mark.  Groups of radio
// boxes are made by screens, which uncheck the others on OnCheckboxSet.
class UICheckbox : public UIWidget {
public:
    UICheckbox();
    ~UICheckbox() override;

    int32_t TypeId() const override { return UITypeId::Checkbox; }
    UIRef<UIBaseObject> Clone() const override { return MakeUIRef<UICheckbox>(); }
    void GetPropertyNames(UIPropertyNameSet& names) const override;
    [[nodiscard]] bool SetProperty(std::string_view name, const std::u16string& value) override;
    [[nodiscard]] bool GetProperty(std::string_view name, std::u16string& out) const override;
    void ResetLocalizedStrings() override;
    bool IsInputReady() const override { return false; }
    bool ProcessMessage(const UIMessage& message) override;
    UIBaseObject* GetStyle() const override;
    void Render(UICanvas& canvas) override;

    void SetStyle(UICheckboxStyle* style);
    UICheckboxStyle* GetCheckboxStyle() const;
    bool IsChecked() const { return mChecked; }
    // Toggles (without sounds or OnPress) only when the state differs.
    void SetChecked(bool checked);
    // Flips the state, fires set or unset, Activated and the property
    // notification; a user toggle also plays the sound and fires OnPress.
    void Toggle(bool user);
    bool IsRadio() const { return mRadio; }
    void SetRadio(bool radio) { mRadio = radio; }
    void SetText(const std::u16string& text);
    void SetLocalText(const std::u16string& text) { mLocalText = text; }
    const std::u16string& GetLocalText() const { return mLocalText; }
    // Writes the enabled state's colour into the shared style.
    void SetTextColor(const UIColor& color);
    // Tints the box picture (the background tint multiplies the state image).
    void SetTint(const UIColor& color) { SetBackgroundTint(color); }
    void PlayMouseOverSound();

private:
    void PlayNamedSound(std::string_view name);

    UIRef<UIBaseObject> mStyle;
    bool mChecked = false;
    std::u16string mText;
    std::u16string mLocalText;
    bool mRadio = false;
};
