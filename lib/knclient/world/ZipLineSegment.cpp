/*
 * Draws one stretch of cable as a textured strip with an optional sprite at end A, and computes
 * its bounding box once at construction.
 */
#include "knclient/world/ZipLineSegment.h"

#include "knclient/world/WorldDataThunk.h"

ZipLineSegment::ZipLineSegment(engine3d::E3DHandle material, engine3d::E3DHandle jointMaterial,
                               const Vector3d& endA, const Vector3d& endB, float firstV,
                               float secondV, uint32_t colour)
    : material_(material),
      jointMaterial_(jointMaterial),
      endA_(endA),
      endB_(endB),
      firstV_(firstV),
      secondV_(secondV),
      colourA_(colour),
      colourB_(colour) {
    bounds_.SetEmpty();
    // Half a unit is added above and below each end so a level cable still has height: both ends
    // at z 10 give 9.5 to 10.5.
    for (const Vector3d& end : {endA, endB}) {
        bounds_.Extend(end.x, end.y, end.z - 0.5f);
        bounds_.Extend(end.x, end.y, end.z + 0.5f);
    }
}

void ZipLineSegment::Render() {
    WorldDataThunk* engine = WorldDataThunk::Get();
    if (engine == nullptr) {
        return;
    }
    engine->Facing(material_, endA_, endB_, kWidth, firstV_, secondV_, colourA_, colourB_);
    if (!jointMaterial_.IsNull()) {
        engine->Facing(jointMaterial_, endA_, kJointSize, kJointSize);
    }
}
