#pragma once
#include <cstdint>
#include <vector>

#include "core/math/Quaternion.h"
#include "core/math/Vector3d.h"

class ClientFrameVehicle;
class ModelPart;

// The tables tying the physics model's leg joints to the animated skeleton:
// per joint the child and parent bones, the rest rotation between each
// pair, the joint's handle in the physics instance and its motor power.
// The frame owns one and hands it itself at construction; the frame's own
// step drives the joints from them.
class FrameLegs {
    friend class ClientFrameVehicle;

public:
    explicit FrameLegs(ClientFrameVehicle& frame);
    FrameLegs(const FrameLegs&) = delete;
    FrameLegs& operator=(const FrameLegs&) = delete;

    // The joint tables of mesh sequence 0: per joint of the physics model
    // the child and parent bones and the rest rotation between each pair.
    void BuildConstraintBoneTables();
    // The physics instance's joints by the configured names ("null" when a
    // name is missing), by joint number.
    void ResolveConstraintHandles();
    // physics_motor_power of the joint; 100000 past the list.
    float GetMotorPower(uint32_t index) const;
    // The angle at p1 between the bones to p0 and p2 (angle units,
    // truncated); 0 when either bone has no length.
    static int32_t ThreeBoneAngle(const Vector3d& p0, const Vector3d& p1, const Vector3d& p2);
    const std::vector<std::vector<int32_t>>& GetConstraintChildBones() const {
        return mConstraintChildBones;
    }
    const std::vector<std::vector<int32_t>>& GetConstraintParentBones() const {
        return mConstraintParentBones;
    }
    const std::vector<std::vector<Quaternion>>& GetConstraintRestRotations() const {
        return mConstraintRestRotations;
    }
    const std::vector<ModelPart*>& GetConstraintHandles() const { return mConstraintHandles; }

private:
    ClientFrameVehicle& mFrame;
    std::vector<std::vector<int32_t>> mConstraintChildBones;
    std::vector<std::vector<int32_t>> mConstraintParentBones;
    std::vector<std::vector<Quaternion>> mConstraintRestRotations;
    std::vector<ModelPart*> mConstraintHandles;
};
