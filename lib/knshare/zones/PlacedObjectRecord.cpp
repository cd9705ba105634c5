/*
 * Fills a placed object's record and derives its matrix once; later changes to the fields don't
 * reach it, and scale stays out.
 */
#include "knshare/zones/PlacedObjectRecord.h"

PlacedObjectRecord::PlacedObjectRecord(StringRef mesh, int32_t kind_, const Vector3d& position_,
                                       const Vector3d& scale_, const int32_t angles[3])
    : meshName(mesh), kind(kind_), position(position_), scale(scale_) {
    for (int i = 0; i < 3; ++i) {
        orientation[i] = angles[i];
    }
    matrix.SetRotation(orientation);
    matrix.SetTranslation(position);
}
