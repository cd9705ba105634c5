#include "ui/widgets/UICheckbox.h"

#include "ui/UICanvas.h"
#include "ui/UIClock.h"
#include "ui/UIManager.h"
#include "ui/styles/UICheckboxStyle.h"
#include "ui/styles/UIRectangleStyle.h"
#include "ui/styles/UIShadowStyle.h"
#include "ui/styles/UITextStyle.h"

namespace {

constexpr std::string_view kCheckboxChecked = "Checked";
constexpr std::string_view kCheckboxSetSound = "SetSound";
constexpr std::string_view kCheckboxUnsetSound = "UnsetSound";

}  // namespace

UICheckbox::UICheckbox() = default;
UICheckbox::~UICheckbox() = default;

const UIPropertyTable<UICheckbox>& UICheckbox::Properties() {
    using C = UICheckbox;
    static const UIPropertyTable<C> table{
        {kCheckboxChecked,
         [](C& o, std::string_view, const std::u16string& value) {
             if (!UIUtils::ParseBoolean(value, o.mChecked)) {
                 return false;
             }
             // Markup and records set the state quietly.
             o.SetFlag(kActivated, o.mChecked);
             return true;
         },
         [](const C& o, std::u16string& out) { return UIUtils::FormatBoolean(o.mChecked, out); }},
        UIProperty::Boolean<&C::mRadio>("Radio"),
        UIProperty::ReferenceThrough<&C::mStyle, nullptr, UITypeId::CheckboxStyle,
                                     &UIStyleReference::Get, C>(kStyleProperty),
        UIProperty::TextThrough<&C::mText, &C::SetText, C>(kTextProperty),
        // Taken and reported, yet not listed.
        UIProperty::Unlisted(
            UIProperty::TextThrough<&C::mLocalText, &C::SetLocalText, C>(kLocalTextProperty)),
        UIProperty::Stored<C>("OnPress"),
        UIProperty::Stored<C>("OnSet"),
        UIProperty::Stored<C>("OnUnset"),
        UIProperty::Stored<C>(kCheckboxSetSound),
        UIProperty::Stored<C>(kCheckboxUnsetSound),
        UIProperty::Stored<C>("MouseOverSound"),
    };
    return table;
}

void UICheckbox::SetStyle(UICheckboxStyle* style) {
    mStyle.Reset(style);
}

UICheckboxStyle* UICheckbox::GetCheckboxStyle() const {
    return static_cast<UICheckboxStyle*>(mStyle.Get());
}

void UICheckbox::SetTextColor(const UIColor& color) {
    if (UICheckboxStyle* style = GetCheckboxStyle()) {
        style->SetTextColor(IsEnabled(), color);
    }
}

void UICheckbox::SetChecked(bool checked) {
    if (checked != mChecked) {
        Toggle(false);
    }
}

void UICheckbox::Toggle(bool user) {
    // A listener or script may let the box go.
    const UIRef<UIWidget> self = KeepAlive(static_cast<UIWidget*>(this));
    if (mChecked) {
        if (user) {
            PlayNamedSound(kCheckboxUnsetSound);
        }
        mChecked = false;
        SendCallback(kOnCheckboxUnset, this, "OnUnset");
    } else {
        if (user) {
            PlayNamedSound(kCheckboxSetSound);
        }
        mChecked = true;
        SendCallback(kOnCheckboxSet, this, "OnSet");
    }
    SetActivated(mChecked);
    std::u16string text;
    (void)UIUtils::FormatBoolean(mChecked, text);
    NotifyPropertyChanged(kCheckboxChecked, text);
    if (user) {
        SendCallback(kOnCheckboxPressed, this, "OnPress");
    }
}

bool UICheckbox::ProcessMessage(const UIMessage& message) {
    const UIRef<UIWidget> self = KeepAlive(static_cast<UIWidget*>(this));
    const bool hoveredBefore = HasFlag(kUnderMouse);
    if (UIWidget::ProcessMessage(message)) {
        return true;
    }
    switch (message.kind) {
        case UIMessage::KeyDown:
            if (message.key == UIKey::Space) {
                break;
            }
            [[fallthrough]];
        case UIMessage::LeftButtonDown:
        case UIMessage::MiddleButtonDown:
        case UIMessage::RightButtonDown:
            if (!(mRadio && mChecked)) {
                Toggle(true);
            }
            break;
        case UIMessage::MouseEnter:
            if (!hoveredBefore && HasFlag(kUnderMouse)) {
                PlayMouseOverSound();
            }
            break;
        default:
            break;
    }
    return true;
}

void UICheckbox::Render(UICanvas& canvas) {
    const UICheckboxStyle* style = GetCheckboxStyle();
    if (style == nullptr) {
        return;
    }
    UICanvasState& state = canvas.GetState();
    const UIColor savedColor = state.color;
    const float savedOpacity = state.opacity;
    const UIColor& background = GetBackgroundColor();
    if (background.a != 0) {
        UIBaseObject* picked = PickRectangleStyle(GetRectangleStyles());
        if (picked == nullptr) {
            picked = PickRectangleStyle(*style->GetRectangleStyles());
        }
        auto* rectangle = static_cast<UIRectangleStyle*>(picked);
        canvas.MultiplyColor(GetBackgroundTint());
        canvas.MultiplyOpacity(static_cast<float>(background.a) / 255.0f);
        const UIColor tinted = state.color;
        if (rectangle == nullptr || rectangle->GetPart(UIRectangleStyle::kCenter) == nullptr) {
            canvas.MultiplyColor(background);
            const UIPoint scroll = GetScrollLocation();
            canvas.FillRect(state.color, UIRect(scroll.x, scroll.y, scroll.x + GetWidth(),
                                                scroll.y + GetHeight()));
            state.color = tinted;
        }
        if (rectangle != nullptr) {
            UIPoint size = style->GetCheckboxSize();
            if (size == UIPoint(0, 0)) {
                size = GetScrollExtent();
            }
            const UIPoint offset = style->GetCheckboxOffset();
            UIClock* clock = GetClock();
            canvas.Translate(offset.x, offset.y);
            rectangle->Render(clock != nullptr ? clock->GetTickCount() : 0, canvas, size);
            canvas.Translate(-offset.x, -offset.y);
        }
        state.color = savedColor;
        state.opacity = savedOpacity;
    }
    canvas.CountDrawnWidget();
    const bool enabled = IsEnabled();
    const UITextStyle* font = style->GetTextStyle(enabled);
    if (!mLocalText.empty() && font != nullptr) {
        const UIColor text = style->GetTextColor(enabled);
        state.color = UIColor(text.r, text.g, text.b, savedColor.a);
        const UIPoint offset = style->GetTextOffset();
        const int32_t boxWidth = GetWidth() - offset.x;
        font->DrawText(style->GetTextAlignment(), mLocalText, canvas, offset,
                       style->GetTextShadowStyle(enabled), &boxWidth, 1, true);
    }
    UICanvasState& after = canvas.GetState();
    after.color = savedColor;
    after.opacity = savedOpacity;
}
