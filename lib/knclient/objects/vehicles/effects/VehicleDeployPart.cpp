// The stepping of one moving part of a deploying vehicle.
#include "knclient/objects/vehicles/effects/VehicleDeployPart.h"

#include <cmath>
#include <cstdlib>

#include "knclient/objects/vehicles/VehicleValueSteps.h"
#include "knclient/properties/ClientDeployProperties.h"

namespace {

// One angle a step toward its target, never past it.  A step that rounds
// to nothing still moves one unit: a slow part at a high frame rate would
// otherwise never arrive and the deploy never finish.
int32_t StepAngle(int32_t current, int32_t target, int32_t rate, float dt) {
    // The sign of the rate is dropped, since current and target give the direction. A rate of 30
    // with dt 0.01 gives 0.3, which rounds to 0 and is raised to 1.
    auto step = static_cast<int32_t>(std::lround(dt * static_cast<float>(std::abs(rate))));
    if (step == 0 && dt > 0.0f) {
        step = 1;
    }
    (void)valuestep::ApproachInt(current, step, target);
    return current;
}

// Takes the rate without its sign, so the same rates serve deploying and undeploying.
float StepFloat(float current, float target, float rate, float dt) {
    valuestep::SteppedFloat record;
    record.value = current;
    valuestep::ApproachFloat(record, std::fabs(rate) * dt, target);
    return record.value;
}

}  // namespace

// Fills in only the halves whose bone was found and clears nothing, so a skipped half keeps what
// the part held before.
bool VehicleDeployPart::Build(const ClientDeployProperties& entry, int32_t rotation,
                              int32_t translation, float deployTime) {
    // Written as a negated comparison so that a NaN deploy time snaps as well; the division below
    // then only sees a time above zero.
    snapsAtOnce = !(deployTime > kSnapTime);
    const float perSecond = snapsAtOnce ? 0.0f : 1.0f / deployTime;
    if (rotation >= 1) {
        rotates = true;
        rotationBone = rotation;
        rotationPart = entry.rotRproName;
        rotationBody = entry.rotDynamicBodyName;
        for (size_t i = 0; i < 3; ++i) {
            targetAngles[i] = entry.rotMaxAngle[i];
            // Rates are whole units per second, so arrival can differ a little from the deploy
            // time: 100 units in 3 seconds gives 33, which reaches 99 after 3 seconds.
            rotationRates[i] =
                static_cast<int32_t>(std::lround(static_cast<float>(targetAngles[i]) * perSecond));
        }
    }
    if (translation > 0) {
        translates = true;
        translationBone = translation;
        translationPart = entry.transRproName;
        translationBody = entry.transDynamicBodyName;
        targetOffset =
            Vector3d(entry.transMaxDist[0], entry.transMaxDist[1], entry.transMaxDist[2]);
        translationRates = targetOffset * perSecond;
    }
    return rotates || translates;
}

// Keeps no direction of its own: when deployed flips midway, the part turns back from where it
// stands.
bool VehicleDeployPart::StepToward(bool deployed, float dt) {
    if (snapsAtOnce) {
        Snap(deployed);
        return true;
    }
    bool rotationDone = true;
    if (rotationBone != -1) {
        for (size_t i = 0; i < 3; ++i) {
            const int32_t target = deployed ? targetAngles[i] : 0;
            // The step comes before the arrival test, so each axis moves even when an earlier one
            // has not arrived.
            angles[i] = StepAngle(angles[i], target, rotationRates[i], dt);
            rotationDone = rotationDone && angles[i] == target;
        }
    }
    bool translationDone = true;
    if (translationBone != -1) {
        const Vector3d target = deployed ? targetOffset : Vector3d();
        offset.x = StepFloat(offset.x, target.x, translationRates.x, dt);
        offset.y = StepFloat(offset.y, target.y, translationRates.y, dt);
        offset.z = StepFloat(offset.z, target.z, translationRates.z, dt);
        translationDone = std::fabs(offset.x - target.x) < kArrived &&
                          std::fabs(offset.y - target.y) < kArrived &&
                          std::fabs(offset.z - target.z) < kArrived;
        if (translationDone) {
            // Drops the remainder below kArrived, so an arrived part stands exactly on its target.
            offset = target;
        }
    }
    return rotationDone && translationDone;
}

// Sets both halves without looking at the bones; on a fresh part a half without a bone has zero
// targets and stays at 0.
void VehicleDeployPart::Snap(bool deployed) {
    for (size_t i = 0; i < 3; ++i) {
        angles[i] = deployed ? targetAngles[i] : 0;
    }
    offset = deployed ? targetOffset : Vector3d();
}
