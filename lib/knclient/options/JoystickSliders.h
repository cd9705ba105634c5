#pragma once
#include <cstdint>
#include <vector>

#include "knclient/options/JoystickActionTables.h"
#include "ui/UIRef.h"

class UIBaseObject;
class UISliderbar;
class UIText;
class UIWidget;

// The joystick window's five response sliders (0..1000) and their labels.
class JoystickSliders {
public:
    JoystickSliders();
    ~JoystickSliders();
    JoystickSliders(const JoystickSliders&) = delete;
    JoystickSliders& operator=(const JoystickSliders&) = delete;

    // The markup names of a value's slider and label.
    static const char* GetSliderName(JoystickValue value);
    static const char* GetLabelName(JoystickValue value);

    void Bind(UIBaseObject* page);
    void Release();
    bool AllExist() const;

    // Sets each slider, without events, to the integer part of its value,
    // and shows the sliders that suit the axis: sensitivity, curvature and
    // saturation for a stick axis (below 6), the centre point for a slider
    // axis or none; the dead zone is left as it is.
    void Refresh(const float values[kJoystickValueCount], int32_t axis);
    // The value a slider stands for; kJoystickValueCount for another widget.
    JoystickValue ValueOf(const UIWidget* widget) const;
    int32_t GetSliderValue(JoystickValue value) const;

    void CollectWidgets(std::vector<UIWidget*>& out) const;

private:
    void Show(JoystickValue value, bool shown);

    UIRef<UISliderbar> mSliders[kJoystickValueCount];
    UIRef<UIText> mLabels[kJoystickValueCount];
};
