#pragma once
#include "ui/UIEffector.h"
#include "ui/UINotification.h"

class UIWidget;

// The family that slides a point property of a widget (location, size or
// scroll location) towards a target at a speed in pixels per second.  The
// whole pixels of each tick come from accumulators advanced by the global
// clock for the object's whole life, so fractions carry over from tick to
// tick and the step is shared by every target the object runs on.
class UIPointEffector : public UIEffector, public UINotification {
public:
    UIPointEffector();
    UIPointEffector(UIPoint target, UIPoint speed);
    ~UIPointEffector() override;

    void GetPropertyNames(UIPropertyNameSet& names) const override;
    [[nodiscard]] bool SetProperty(std::string_view name, const std::u16string& value) override;
    [[nodiscard]] bool GetProperty(std::string_view name, std::u16string& out) const override;
    bool Operate(UIBaseObject* target) override;
    // One tick of the global clock: AdvanceStep.
    void Notify(UINotificationServer* server, UIBaseObject* context, int32_t code) override;
    void AdvanceStep();

    UIPoint GetStep() const { return mStep; }

protected:
    // The name of the target property ("TargetLocation" and so on).
    virtual const char* TargetName() const = 0;
    virtual UIPoint Read(const UIWidget& widget) const = 0;
    virtual void Write(UIWidget& widget, UIPoint value) const = 0;

private:
    void ComputeTicksPerPixel();

    UIPoint mTarget;
    UIPoint mSpeed;
    UIPoint mStep;
    float mAccumulator[2] = {0.0f, 0.0f};
    float mTicksPerPixel[2];
};

class UILocationEffector : public UIPointEffector {
public:
    using UIPointEffector::UIPointEffector;
    int32_t TypeId() const override { return UITypeId::LocationEffector; }
    UIRef<UIBaseObject> Clone() const override;

protected:
    const char* TargetName() const override { return "TargetLocation"; }
    UIPoint Read(const UIWidget& widget) const override;
    void Write(UIWidget& widget, UIPoint value) const override;
};

class UISizeEffector : public UIPointEffector {
public:
    using UIPointEffector::UIPointEffector;
    int32_t TypeId() const override { return UITypeId::SizeEffector; }
    UIRef<UIBaseObject> Clone() const override;

protected:
    const char* TargetName() const override { return "TargetSize"; }
    UIPoint Read(const UIWidget& widget) const override;
    // Through SetSize, so minimum, maximum and increment apply.
    void Write(UIWidget& widget, UIPoint value) const override;
};

class UIScrollLocationEffector : public UIPointEffector {
public:
    using UIPointEffector::UIPointEffector;
    int32_t TypeId() const override { return UITypeId::ScrollLocationEffector; }
    UIRef<UIBaseObject> Clone() const override;

protected:
    const char* TargetName() const override { return "TargetScrollLocation"; }
    UIPoint Read(const UIWidget& widget) const override;
    void Write(UIWidget& widget, UIPoint value) const override;
};
