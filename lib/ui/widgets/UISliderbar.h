#pragma once
#include "ui/UIPropertyTable.h"
#include "ui/UIWidget.h"

class UIImageStyle;
class UISliderbarStyle;

// The one-dimensional slider: an integer value between two limits, shown
// as a thumb on a bar.  A press puts the value under the pointer, a drag
// moves it relative to the press; changes fire while dragging, or once at
// the release when ValueUpdateContinuous is off.
class UISliderbar : public UIWithProperties<UISliderbar, UIWidget> {
public:
    UISliderbar();
    ~UISliderbar() override;

    int32_t TypeId() const override { return UITypeId::Sliderbar; }
    UIRef<UIBaseObject> Clone() const override { return MakeUIRef<UISliderbar>(); }
    static const UIPropertyTable<UISliderbar>& Properties();
    bool ProcessMessage(const UIMessage& message) override;
    UIBaseObject* GetStyle() const override;
    void Render(UICanvas& canvas) override;

    void SetStyle(UISliderbarStyle* style);
    int32_t GetValue() const { return mValue; }
    // Clamped to the limits; fires the change when notify is set.
    void SetValue(int32_t value, bool notify);
    void SetUpperLimit(int32_t limit);
    void SetLowerLimit(int32_t limit);
    int32_t GetLowerLimit() const { return mLowerLimit; }
    int32_t GetUpperLimit() const { return mUpperLimit; }
    void DragTo(UIPoint point, bool force);
    // The thumb's offset along the track for the current value.
    int32_t GetThumbPosition() const;

private:
    bool IsVertical() const;
    int32_t ThumbLength() const;
    // Size along the axis minus the thumb; 0 when nothing can move.
    int32_t Track() const;
    // Equal limits or an empty track leave nothing to slide over.
    bool CanSlide() const;
    int32_t Clamp(int32_t value) const;
    void FireChange();

    UIRef<UIBaseObject> mStyle;
    int32_t mLowerLimit = 0;
    int32_t mUpperLimit = 0;
    int32_t mValue = 0;
    bool mDragging = false;
    int32_t mDragStartCoordinate = 0;
    int32_t mDragStartValue = 0;
    bool mValueUpdateContinuous = true;
};
