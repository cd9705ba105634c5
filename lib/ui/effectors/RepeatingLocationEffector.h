#pragma once
#include "ui/effectors/UILocationEffector.h"

// A slide that never ends: the widget moves from a start location towards
// the target at the location effector's speed, and each time it arrives it
// is put back at the start, so the movement repeats until the effector is
// cancelled.  It keeps the location effector's type id.
class RepeatingLocationEffector : public UILocationEffector {
public:
    RepeatingLocationEffector() = default;
    RepeatingLocationEffector(UIPoint start, UIPoint target, UIPoint speed);

    const char* GetTypeName() const override { return "RepeatingLocationEffector"; }
    // A copy with this one's target, speed and start.
    UIRef<UIBaseObject> Clone() const override;
    // Never finishes on a widget.
    bool Operate(UIBaseObject* target) override;

    UIPoint GetStart() const { return mStart; }

private:
    UIPoint mStart;
};
