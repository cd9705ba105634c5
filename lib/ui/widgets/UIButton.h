#pragma once
#include <string>

#include "ui/UIPropertyTable.h"
#include "ui/widgets/UICaptionedWidget.h"

class UIButtonStyle;

// The push button: a localized caption drawn in its style's per-state font
// and colour, pressed with the left mouse button (fires on a release inside)
// or the Space key, with press, release and mouse-over sounds.  Menus put
// their items in menu-item mode, in which any button release fires and
// passes on.
class UIButton : public UIWithProperties<UIButton, UICaptionedWidget> {
public:
    enum ButtonFlag : uint8_t {
        kPressedBit = 0x02,
        kDefaultButton = 0x04,
        kCancelButton = 0x08,
        kMenuItem = 0x10,
    };

    UIButton();
    ~UIButton() override;

    int32_t TypeId() const override { return UITypeId::Button; }
    UIRef<UIBaseObject> Clone() const override { return MakeUIRef<UIButton>(); }
    static const UIPropertyTable<UIButton>& Properties();
    // "Press" besides the table: a set presses the button; never listed or
    // reported.
    [[nodiscard]] bool SetProperty(std::string_view name, const std::u16string& value) override;
    bool ProcessMessage(const UIMessage& message) override;
    void Render(UICanvas& canvas) override;

    void SetStyle(UIButtonStyle* style);
    UIButtonStyle* GetButtonStyle() const;
    const UIColor& GetTextColor() const { return mTextColor; }

    // Fires the press (callbacks and OnPress) when enabled.
    void Press();
    void PlayPressSound();
    void PlayReleaseSound();
    void SetMenuItemMode(bool on) { SetButtonFlag(kMenuItem, on); }
    bool IsMenuItemMode() const { return (mButtonFlags & kMenuItem) != 0; }
    void SetPressed(bool on) { SetButtonFlag(kPressedBit, on); }
    bool IsPressed() const { return (mButtonFlags & kPressedBit) != 0; }
    bool IsDefaultButton() const { return (mButtonFlags & kDefaultButton) != 0; }
    bool IsCancelButton() const { return (mButtonFlags & kCancelButton) != 0; }
    void SetIsDefaultButton(bool on) { SetButtonFlag(kDefaultButton, on); }
    void SetIsCancelButton(bool on) { SetButtonFlag(kCancelButton, on); }
    // Shows the button as selected (Activated) without firing it; HUD code
    // marks the current choice of a row of buttons this way.
    void SetHighlight(bool on) { SetFlag(kActivated, on); }
    bool IsHighlighted() const { return HasFlag(kActivated); }
    // The caption's one-line size in the measuring state's font; false
    // without a style or a font for that state.
    bool GetTextSize(int32_t& width, int32_t& height) const;

    // The state index the button draws with, and the one it measures with.
    int32_t GetDrawState() const;
    int32_t GetMeasureState() const;

private:
    void SetButtonFlag(uint8_t flag, bool on);
    void FirePress();

    UIColor mTextColor{255, 255, 255, 255};
    int32_t mTextMaxLines = 1;
    uint8_t mButtonFlags = 0;
};
