#pragma once
#include "ui/UIEffector.h"

// Spins a widget one turn per period; it never finishes and runs until
// cancelled.
class UIRotationEffector : public UIEffector {
public:
    int32_t TypeId() const override { return UITypeId::RotationEffector; }
    UIRef<UIBaseObject> Clone() const override;
    void GetPropertyNames(UIPropertyNameSet& names) const override;
    [[nodiscard]] bool SetProperty(std::string_view name, const std::u16string& value) override;
    [[nodiscard]] bool GetProperty(std::string_view name, std::u16string& out) const override;
    bool Operate(UIBaseObject* target) override;

    float GetStep() const { return mStep; }

private:
    float mPeriod = 1.0f;
    float mStep = 1.0f / 60.0f;
};
