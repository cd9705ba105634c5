#pragma once
#include "ui/UIEventCallback.h"
#include "ui/UIPropertyTable.h"
#include "ui/UIWidget.h"

class UIButton;

// The two-dimensional slider: one button child, the knob, moves inside the
// plane and its position maps to a value point between two limit points
// (the value's y grows upwards).  A press centres the knob on the pointer,
// a drag moves it; changes are reported while dragging, or once at the
// release when ValueUpdateContinuous is off.
class UISliderplane : public UIWithProperties<UISliderplane, UIWidget>, public UIEventCallback {
public:
    UISliderplane();
    ~UISliderplane() override;

    int32_t TypeId() const override { return UITypeId::Sliderplane; }
    UIRef<UIBaseObject> Clone() const override { return MakeUIRef<UISliderplane>(); }
    static const UIPropertyTable<UISliderplane>& Properties();
    // Only a button, which replaces the knob.
    [[nodiscard]] bool AddChild(UIBaseObject* child) override;
    [[nodiscard]] bool RemoveChild(UIBaseObject* child) override;
    void SelectChild(UIBaseObject* child) override;
    UIBaseObject* GetChild(std::string_view name) const override;
    void GetChildren(UIObjectList& out) const override;
    int32_t GetChildCount() const override { return mKnob ? 1 : 0; }
    bool CanMoveChild(const UIBaseObject* child, int32_t code) const override;
    [[nodiscard]] bool MoveChild(UIBaseObject* child, int32_t code) override;
    void Link() override;
    UIWidget* GetWidgetFromPoint(UIPoint local, bool inputOnly) override;
    bool ProcessMessage(const UIMessage& message) override;
    UIBaseObject* GetStyle() const override { return mStyle.Get(); }
    void Render(UICanvas& canvas) override;

    // Clamped to the limits; nothing when it is the value already.
    void SetValue(UIPoint value, bool report);
    UIPoint GetValue() const { return mValue; }
    void MoveKnobTo(UIPoint point, bool report);
    UIPoint ValueToPosition() const;
    UIPoint PositionToValue() const;
    UIButton* GetKnob() const { return mKnob.Get(); }

private:
    UIPoint Clamp(UIPoint value) const;
    // The room the knob moves in: plane size minus knob size.
    UIPoint Travel() const;
    void Report();
    void ReleaseKnob();

    // Type 54, which no class has: kept and reported only.
    UIRef<UIBaseObject> mStyle;
    UIPoint mLowerLimit;
    UIPoint mUpperLimit;
    UIPoint mValue;
    bool mDragging = false;
    bool mContinuous = true;
    UIRef<UIButton> mKnob;
};
