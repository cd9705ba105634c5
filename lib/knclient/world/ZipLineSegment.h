#pragma once
// One drawn piece of a zip-line cable between two points of a line.
#include <cstdint>

#include "core/math/BoundingVolume.h"
#include "core/math/Vector3d.h"
#include "game_engine/EngineHandle.h"

class ZipLineSegment final : public E3D_BoundingVolume {
public:
    // The cable is 1 unit wide; a joint is a 2 x 2 sprite at end A.
    static constexpr float kWidth = 1.0f;
    static constexpr float kJointSize = 2.0f;

    // endA: the later point in path order; endB the earlier.  The v values
    // are 0.02 times the cable length from the line's first point to each.
    ZipLineSegment(engine3d::E3DHandle material, engine3d::E3DHandle jointMaterial,
                   const Vector3d& endA, const Vector3d& endB, float firstV, float secondV,
                   uint32_t colour);

    void Render() override;
    void GetBounds(BoundingBox& box) const override { box = bounds_; }

    const Vector3d& GetEndA() const { return endA_; }
    const Vector3d& GetEndB() const { return endB_; }
    float GetFirstV() const { return firstV_; }
    float GetSecondV() const { return secondV_; }
    bool HasJoint() const { return !jointMaterial_.IsNull(); }

private:
    engine3d::E3DHandle material_;
    engine3d::E3DHandle jointMaterial_;
    BoundingBox bounds_;
    Vector3d endA_;
    Vector3d endB_;
    float firstV_;
    float secondV_;
    uint32_t colourA_;
    uint32_t colourB_;
};
