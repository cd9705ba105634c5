/*
 * Stands in for an effector whose length is set in steps, so a test decides when it ends and can
 * act inside a step through onOperate. Steps are counted per target, so one effector shared by
 * several targets finishes for each on its own.
 */
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <vector>

#include "ui/UIEffector.h"
#include "ui/support/CountingObject.h"

namespace uitest {

// Records each step per target and finishes after a set number of steps.
class RecordingEffector : public UIEffector {
public:
    explicit RecordingEffector(int32_t stepsToFinish = 1000000, Lifetimes* lifetimes = nullptr)
        : mStepsToFinish(stepsToFinish), mLifetimes(lifetimes) {
        if (mLifetimes != nullptr) {
            ++mLifetimes->made;
        }
    }
    ~RecordingEffector() override {
        if (mLifetimes != nullptr) {
            ++mLifetimes->destroyed;
        }
    }
    UIRef<UIBaseObject> Clone() const override {
        // The step limit and the lifetime counters carry over, but the recorded steps, the counts
        // and onOperate do not.
        return MakeUIRef<RecordingEffector>(mStepsToFinish, mLifetimes);
    }
    bool Operate(UIBaseObject* target) override {
        steps.push_back(target);
        if (onOperate) {
            onOperate(target);
        }
        // A new target starts at 0 and is counted before the comparison: with a limit of 3, the
        // third call returns true, as does each later one.
        return ++mCounts[target] >= mStepsToFinish;
    }

    std::vector<UIBaseObject*> steps;
    std::function<void(UIBaseObject*)> onOperate;

private:
    int32_t mStepsToFinish;
    Lifetimes* mLifetimes;
    std::map<UIBaseObject*, int32_t> mCounts;
};

}  // namespace uitest
