// The stepping of a deploying vehicle's moving fixed models.
#include "knclient/objects/vehicles/effects/VehicleSlidingModel.h"

#include <cmath>

#include "knclient/properties/ClientDeployProperties.h"

// Each rate is the whole way from folded to deployed divided by the deploy time, so all axes
// finish together. The rotates and translates flags are only raised here, not lowered, so Build
// expects a freshly made piece.
void VehicleSlidingModel::Build(const ClientPhysicsDeployProperties& entry,
                                StaticModelRecord* fixedPart, float deployTime) {
    part = fixedPart;
    model = entry.fixedPhysicsName;
    snapsAtOnce = deployTime <= 0.0f;
    const float perSecond = snapsAtOnce ? 0.0f : 1.0f / deployTime;
    for (int axis = 0; axis < 3; ++axis) {
        rotates = rotates || entry.rotRate[axis] != 0;
        translates = translates || entry.transRate[axis] != 0.0f;
        foldedAngles[axis] = entry.rotStartAngle[axis];
        deployedAngles[axis] = entry.rotEndAngle[axis];
        // Turning from 0 to 900 in 4 seconds gives 900 × 0.25 = 225 a second, rounded to a whole
        // angle unit.
        rotationRates[axis] = static_cast<int32_t>(std::lround(
            static_cast<float>(entry.rotEndAngle[axis] - entry.rotStartAngle[axis]) * perSecond));
    }
    angles = foldedAngles;
    foldedPosition =
        Vector3d(entry.transStartVal[0], entry.transStartVal[1], entry.transStartVal[2]);
    deployedPosition = Vector3d(entry.transEndVal[0], entry.transEndVal[1], entry.transEndVal[2]);
    translationRates = (deployedPosition - foldedPosition) * perSecond;
    position = foldedPosition;
}

bool VehicleSlidingModel::StepToward(bool deployed, float dt) {
    if (snapsAtOnce) {
        return Snap(deployed);
    }
    const Vector3d target = deployed ? deployedPosition : foldedPosition;
    const Vector3d before = position;
    float* at[3] = {&position.x, &position.y, &position.z};
    const float goal[3] = {target.x, target.y, target.z};
    const float rate[3] = {translationRates.x, translationRates.y, translationRates.z};
    bool arrived = true;
    for (int axis = 0; axis < 3; ++axis) {
        // The sign of the rate is dropped because the gap gives the direction, so one set of rates
        // serves deploying and folding. With a step of 0.5, a gap of 0.3 lands on the goal and a
        // gap of -2 moves by -0.5.
        const float step = std::fabs(rate[axis]) * dt;
        const float gap = goal[axis] - *at[axis];
        *at[axis] = std::fabs(gap) <= step ? goal[axis] : *at[axis] + std::copysign(step, gap);
        arrived = arrived && std::fabs(goal[axis] - *at[axis]) <= kArrived;
    }
    if (arrived) {
        position = target;
    }
    return !(position == before);
}

// Sets the angles as well, which StepToward leaves alone for a piece that does not jump; the
// result speaks for the position only.
bool VehicleSlidingModel::Snap(bool deployed) {
    const Vector3d before = position;
    position = deployed ? deployedPosition : foldedPosition;
    angles = deployed ? deployedAngles : foldedAngles;
    return !(position == before);
}
