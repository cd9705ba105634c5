#include "ui/widgets/UIButton.h"

#include "ui/UICanvas.h"
#include "ui/UIManager.h"
#include "ui/styles/UIButtonStyle.h"
#include "ui/styles/UIShadowStyle.h"
#include "ui/styles/UITextStyle.h"

namespace {

constexpr std::string_view kButtonPress = "Press";
constexpr std::string_view kButtonPressSound = "PressSound";
constexpr std::string_view kButtonReleaseSound = "ReleaseSound";

}  // namespace

UIButton::UIButton() {
    SetBackgroundOpacity(1.0f);
}

UIButton::~UIButton() = default;

const UIPropertyTable<UIButton>& UIButton::Properties() {
    using C = UIButton;
    static const UIPropertyTable<C> table{
        UIProperty::Accessor<&C::IsCancelButton, &C::SetIsCancelButton, &UIUtils::ParseBoolean,
                             &UIUtils::FormatBoolean>("IsCancelButton"),
        UIProperty::Accessor<&C::IsDefaultButton, &C::SetIsDefaultButton, &UIUtils::ParseBoolean,
                             &UIUtils::FormatBoolean>("IsDefaultButton"),
        UIProperty::Stored<C>("OnPress"),
        UIProperty::ReferenceThrough<&C::mStyle, nullptr, UITypeId::ButtonStyle,
                                     &UIStyleReference::Get, C>(kStyleProperty),
        UIProperty::TextThrough<&C::mText, &C::SetText, C>(kTextProperty),
        UIProperty::TextThrough<&C::mLocalText, &C::SetLocalText, C>(kLocalTextProperty),
        UIProperty::Color<&C::mTextColor>("TextColor"),
        UIProperty::Long<&C::mTextMaxLines>("TextMaxLines"),
        UIProperty::Stored<C>(kButtonPressSound),
        UIProperty::Stored<C>(kButtonReleaseSound),
        UIProperty::Stored<C>("MouseOverSound"),
    };
    return table;
}

bool UIButton::SetProperty(std::string_view name, const std::u16string& value) {
    if (UIUtils::EqualsNoCase(name, kButtonPress)) {
        Press();
        return true;
    }
    return UIWithProperties::SetProperty(name, value);
}

void UIButton::SetStyle(UIButtonStyle* style) {
    mStyle.Reset(style);
}

UIButtonStyle* UIButton::GetButtonStyle() const {
    return static_cast<UIButtonStyle*>(mStyle.Get());
}

void UIButton::SetButtonFlag(uint8_t flag, bool on) {
    mButtonFlags =
        on ? static_cast<uint8_t>(mButtonFlags | flag) : static_cast<uint8_t>(mButtonFlags & ~flag);
}

void UIButton::FirePress() {
    SendCallback(kOnButtonPressed, this, "OnPress");
    PlayReleaseSound();
}

void UIButton::Press() {
    if (IsEnabled()) {
        const UIRef<UIWidget> self = KeepAlive(static_cast<UIWidget*>(this));
        FirePress();
    }
}

void UIButton::PlayPressSound() {
    PlayNamedSound(kButtonPressSound);
}

void UIButton::PlayReleaseSound() {
    PlayNamedSound(kButtonReleaseSound);
}

bool UIButton::ProcessMessage(const UIMessage& message) {
    const UIRef<UIWidget> self = KeepAlive(static_cast<UIWidget*>(this));
    const bool hoveredBefore = HasFlag(kUnderMouse);
    if (UIWidget::ProcessMessage(message)) {
        return true;
    }
    if (!IsEnabled()) {
        return false;
    }
    const bool menuItem = IsMenuItemMode();
    switch (message.kind) {
        case UIMessage::KeyDown:
        case UIMessage::KeyDownRepeat:
            if (menuItem) {
                return false;
            }
            if (message.key == UIKey::Space) {
                SetActivated(true);
                PlayPressSound();
            } else if (message.key == UIKey::Escape) {
                SetActivated(false);
                SetPressed(false);
            }
            return true;
        case UIMessage::KeyUp:
            if (message.key == UIKey::Space &&
                (menuItem || (HasFlag(kActivated) && !IsPressed()))) {
                SetActivated(false);
                if (IsEnabled()) {
                    FirePress();
                }
            }
            return true;
        case UIMessage::LeftButtonDown:
            if (menuItem) {
                return false;
            }
            SetActivated(true);
            PlayPressSound();
            SetPressed(true);
            return true;
        case UIMessage::LeftButtonUp:
        case UIMessage::MiddleButtonUp:
        case UIMessage::RightButtonUp:
            if (message.kind != UIMessage::LeftButtonUp && !menuItem) {
                return true;
            }
            if (!IsPressed() && !menuItem) {
                return true;
            }
            SetPressed(false);
            if (!menuItem && !HasFlag(kActivated)) {
                return true;
            }
            SetActivated(false);
            if (IsEnabled()) {
                FirePress();
            }
            // A menu above the item sees the release as well.
            return !menuItem;
        case UIMessage::MouseMove:
            if (menuItem) {
                return false;
            }
            if (IsPressed()) {
                const UIPoint p = message.location;
                SetActivated(p.x >= 0 && p.y >= 0 && p.x <= GetWidth() && p.y <= GetHeight());
            }
            return true;
        case UIMessage::MouseEnter:
            if (!hoveredBefore && HasFlag(kUnderMouse)) {
                PlayMouseOverSound();
            }
            return true;
        case UIMessage::MouseExit:
            SetPressed(false);
            SetActivated(false);
            return true;
        default:
            return true;
    }
}

int32_t UIButton::GetDrawState() const {
    if (!IsEnabled()) {
        return UIButtonStyle::kDisabled;
    }
    if (HasFlag(kFocused) || HasFlag(kActivated)) {
        return UIButtonStyle::kSelected;
    }
    return HasFlag(kUnderMouse) ? UIButtonStyle::kMouseOver : UIButtonStyle::kNormal;
}

int32_t UIButton::GetMeasureState() const {
    if (!IsEnabled()) {
        return UIButtonStyle::kDisabled;
    }
    if (HasFlag(kUnderMouse)) {
        return UIButtonStyle::kMouseOver;
    }
    return HasFlag(kFocused) ? UIButtonStyle::kSelected : UIButtonStyle::kNormal;
}

bool UIButton::GetTextSize(int32_t& width, int32_t& height) const {
    const UIButtonStyle* style = GetButtonStyle();
    const UITextStyle* font = style != nullptr ? style->GetTextStyle(GetMeasureState()) : nullptr;
    if (font == nullptr) {
        return false;
    }
    UIPoint size;
    font->GetTextSize(mLocalText, size, true, true);
    width = size.x;
    height = size.y;
    return true;
}

void UIButton::Render(UICanvas& canvas) {
    const UIButtonStyle* style = GetButtonStyle();
    RenderBackground(canvas, style != nullptr ? style->GetRectangleStyles() : nullptr);
    canvas.CountDrawnWidget();
    if (style == nullptr || mLocalText.empty()) {
        return;
    }
    const int32_t state = GetDrawState();
    const UITextStyle* font = style->GetTextStyle(state);
    if (font == nullptr) {
        return;
    }
    UIPoint position;
    const int32_t boxWidth = GetWidth();
    const int32_t vertical = style->GetTextAlignmentVertical();
    if (vertical != 0) {
        UIPoint size;
        font->GetLayoutSize(mLocalText, boxWidth, size, true, true);
        const int32_t d = GetHeight() - size.y;
        if (d > 0) {
            position.y += vertical == 1 ? d / 2 : d;
        }
    }
    UIColor& color = canvas.GetState().color;
    const UIColor saved = color;
    const UIColor text = style->GetTextColor(state);
    color = UIColor(text.r, text.g, text.b, saved.a);
    font->DrawText(style->GetTextAlignment(), mLocalText, canvas, position,
                   style->GetTextShadowStyle(state), &boxWidth, mTextMaxLines, true);
    UIColor& after = canvas.GetState().color;
    after = UIColor(saved.r, saved.g, saved.b, after.a);
}
