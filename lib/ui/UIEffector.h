#pragma once
#include "ui/UIBaseObject.h"

// Base of the time-driven changes of a widget property, stepped by the UI
// manager once per tick of the global clock while the (effector, target)
// pair runs.  One effector may run on several targets at once.
class UIEffector : public UIBaseObject {
public:
    int32_t TypeId() const override { return UITypeId::Effector; }

    // Advances the effect on the target by one tick; true when finished.
    virtual bool Operate(UIBaseObject* target) = 0;
    virtual void SetFinished(bool finished) { mFinished = finished; }
    virtual bool IsFinished() const { return mFinished; }

private:
    bool mFinished = false;
};
