#pragma once
#include <string>

#include "ui/UIPropertyTable.h"
#include "ui/widgets/UICaptionedWidget.h"

class UICheckboxStyle;

// The two-state control: a check box, or a radio box that the user cannot
// uncheck by clicking.  The checked state is mirrored in the Activated flag,
// so the activated rectangle style shows the check mark.  Groups of radio
// boxes are made by screens, which uncheck the others on OnCheckboxSet.
class UICheckbox : public UIWithProperties<UICheckbox, UICaptionedWidget> {
public:
    UICheckbox();
    ~UICheckbox() override;

    static constexpr int32_t kUITypeId = UITypeId::Checkbox;
    int32_t TypeId() const override { return kUITypeId; }
    UIRef<UIBaseObject> Clone() const override { return MakeUIRef<UICheckbox>(); }
    static const UIPropertyTable<UICheckbox>& Properties();
    bool ProcessMessage(const UIMessage& message) override;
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
    // Writes the enabled state's colour into the shared style.
    void SetTextColor(const UIColor& color);
    // Tints the box picture (the background tint multiplies the state image).
    void SetTint(const UIColor& color) { SetBackgroundTint(color); }

private:
    bool mChecked = false;
    bool mRadio = false;
};
