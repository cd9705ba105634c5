#pragma once
#include "ui/UIEffector.h"
#include "ui/UINotification.h"
#include "ui/UIPropertyTable.h"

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

    bool Operate(UIBaseObject* target) override;
    // One tick of the global clock: AdvanceStep.
    void Notify(UINotificationServer* server, UIBaseObject* context, int32_t code) override;
    void AdvanceStep();

    UIPoint GetStep() const { return mStep; }
    // The "Speed" property, in pixels per second on each axis.
    UIPoint GetSpeed() const { return mSpeed; }
    void SetSpeed(UIPoint speed);
    // The target property of each kind ("TargetLocation" and so on).
    UIPoint GetTarget() const { return mTarget; }
    void SetTarget(UIPoint target) { mTarget = target; }

protected:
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

class UILocationEffector : public UIWithProperties<UILocationEffector, UIPointEffector> {
public:
    using UIWithProperties<UILocationEffector, UIPointEffector>::UIWithProperties;
    int32_t TypeId() const override { return UITypeId::LocationEffector; }
    UIRef<UIBaseObject> Clone() const override;
    static const UIPropertyTable<UILocationEffector>& Properties();

protected:
    UIPoint Read(const UIWidget& widget) const override;
    void Write(UIWidget& widget, UIPoint value) const override;
};

class UISizeEffector : public UIWithProperties<UISizeEffector, UIPointEffector> {
public:
    using UIWithProperties<UISizeEffector, UIPointEffector>::UIWithProperties;
    int32_t TypeId() const override { return UITypeId::SizeEffector; }
    UIRef<UIBaseObject> Clone() const override;
    static const UIPropertyTable<UISizeEffector>& Properties();

protected:
    UIPoint Read(const UIWidget& widget) const override;
    // Through SetSize, so minimum, maximum and increment apply.
    void Write(UIWidget& widget, UIPoint value) const override;
};

class UIScrollLocationEffector
    : public UIWithProperties<UIScrollLocationEffector, UIPointEffector> {
public:
    using UIWithProperties<UIScrollLocationEffector, UIPointEffector>::UIWithProperties;
    int32_t TypeId() const override { return UITypeId::ScrollLocationEffector; }
    UIRef<UIBaseObject> Clone() const override;
    static const UIPropertyTable<UIScrollLocationEffector>& Properties();

protected:
    UIPoint Read(const UIWidget& widget) const override;
    void Write(UIWidget& widget, UIPoint value) const override;
};
