/*
 * Loops a location slide by running the base effector's step and moving the widget back to mStart
 * whenever the base reports arrival.
 */
#include "ui/effectors/RepeatingLocationEffector.h"

#include "ui/UIWidget.h"

RepeatingLocationEffector::RepeatingLocationEffector(UIPoint start, UIPoint target, UIPoint speed)
    : mStart(start) {
    SetTarget(target);
    SetSpeed(speed);
}

UIRef<UIBaseObject> RepeatingLocationEffector::Clone() const {
    UIPoint target;
    UIPoint speed;
    // If either value cannot be read, the copy is a default one and mStart is not carried over
    // either.
    if (!GetPropertyPoint("TargetLocation", target) || !GetPropertyPoint("Speed", speed)) {
        return MakeUIRef<RepeatingLocationEffector>();
    }
    return MakeUIRef<RepeatingLocationEffector>(mStart, target, speed);
}

bool RepeatingLocationEffector::Operate(UIBaseObject* target) {
    // Tested here as well as in the base, whose true result for a null or non-widget target would
    // otherwise lead to the cast below.
    if (target == nullptr || !target->IsA(UITypeId::Widget)) {
        return true;
    }
    if (UILocationEffector::Operate(target)) {
        // Arrived: back to the start for the next run.
        static_cast<UIWidget*>(target)->SetLocation(mStart);
    }
    return false;
}
