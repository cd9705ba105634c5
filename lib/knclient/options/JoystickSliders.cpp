/*
 * Ties five slider and label pairs to the entries of JoystickValue, writes response values into
 * the sliders and reads them back. Bind fills both arrays from the name tables, using the enum
 * value as the index throughout. Refresh works only with a full set of sliders, whereas the
 * lookups and CollectWidgets cope with gaps. kJoystickValueCount doubles as the answer for no
 * value.
 */
#include "knclient/options/JoystickSliders.h"

#include "ui/UIBaseObject.h"
#include "ui/widgets/UISliderbar.h"
#include "ui/widgets/UIText.h"

namespace {
namespace FILE_LOCAL {

// The widget names, in the order of JoystickValue.
constexpr const char* kSliderNames[kJoystickValueCount] = {
    "JoystickSensitivitySlider", "JoystickCurvatureSlider", "JoystickDeadZoneSlider",
    "JoystickSaturationSlider", "JoystickCenterPointSlider"};
// Must keep the same order as kSliderNames, since Bind uses one index for both tables.
constexpr const char* kLabelNames[kJoystickValueCount] = {
    "JoystickSensitivitySelection", "JoystickCurvatureSelection", "JoystickDeadZoneSelection",
    "JoystickSaturationSelection", "JoystickCenterPointSelection"};

// Axes 6 and 7 are the throttle sliders; none (8 and 9) counts with them.
bool IsStickAxis(int32_t axis) {
    // The lower bound makes a negative axis count as no stick axis too.
    return axis >= 0 && axis < 6;
}

}  // namespace FILE_LOCAL
}  // namespace

const char* JoystickSliders::GetSliderName(JoystickValue value) {
    return value < kJoystickValueCount ? FILE_LOCAL::kSliderNames[value] : "";
}

const char* JoystickSliders::GetLabelName(JoystickValue value) {
    return value < kJoystickValueCount ? FILE_LOCAL::kLabelNames[value] : "";
}

JoystickSliders::JoystickSliders() = default;
JoystickSliders::~JoystickSliders() = default;

void JoystickSliders::Bind(UIBaseObject* page) {
    for (int32_t v = 0; v < kJoystickValueCount; ++v) {
        mSliders[v].Reset(static_cast<UISliderbar*>(
            page->GetObjectFromPathTyped(FILE_LOCAL::kSliderNames[v], UITypeId::Sliderbar)));
        mLabels[v].Reset(static_cast<UIText*>(
            page->GetObjectFromPathTyped(FILE_LOCAL::kLabelNames[v], UITypeId::Text)));
    }
}

void JoystickSliders::Release() {
    for (int32_t v = 0; v < kJoystickValueCount; ++v) {
        mSliders[v].Reset();
        mLabels[v].Reset();
    }
}

// Labels are not checked, so a page without them still counts as complete.
bool JoystickSliders::AllExist() const {
    for (const UIRef<UISliderbar>& slider : mSliders) {
        if (!slider) {
            return false;
        }
    }
    return true;
}

void JoystickSliders::Show(JoystickValue value, bool shown) {
    // The slider is used without a test because Refresh calls this only after AllExist; a label
    // may be absent and is tested.
    mSliders[value]->SetVisible(shown);
    mSliders[value]->SetEnabled(shown);
    if (UIText* label = mLabels[value].Get()) {
        label->SetVisible(shown);
        label->SetEnabled(shown);
    }
}

void JoystickSliders::Refresh(const float values[kJoystickValueCount], int32_t axis) {
    // One missing slider leaves the others untouched as well.
    if (!AllExist()) {
        return;
    }
    for (int32_t v = 0; v < kJoystickValueCount; ++v) {
        // The integer part, as the slider scale keeps whole steps.
        mSliders[v]->SetValue(static_cast<int32_t>(values[v]), false);
    }
    const bool stick = FILE_LOCAL::IsStickAxis(axis);
    Show(kJoystickSensitivity, stick);
    Show(kJoystickCurvature, stick);
    Show(kJoystickSaturation, stick);
    Show(kJoystickCenterPoint, !stick);
}

JoystickValue JoystickSliders::ValueOf(const UIWidget* widget) const {
    for (int32_t v = 0; v < kJoystickValueCount; ++v) {
        // An unbound slider yields a null pointer, so without the null test a null widget would
        // match it.
        if (widget != nullptr && mSliders[v].Get() == widget) {
            return static_cast<JoystickValue>(v);
        }
    }
    return kJoystickValueCount;
}

int32_t JoystickSliders::GetSliderValue(JoystickValue value) const {
    // A missing slider also reads as 0, so 0 alone does not tell it from a slider standing at 0.
    return value < kJoystickValueCount && mSliders[value] ? mSliders[value]->GetValue() : 0;
}

void JoystickSliders::CollectWidgets(std::vector<UIWidget*>& out) const {
    for (const UIRef<UISliderbar>& slider : mSliders) {
        if (slider) {
            out.push_back(slider.Get());
        }
    }
}
