/*
 * Hands out triangle records from a fixed ring and fills in the plane, box and projection axis
 * derived from their corners. Acquire takes the slot at next_, detaches the owner whose face sat
 * there, publishes the record to the new owner and then has that owner read the corners. A
 * returned pointer holds good only until the ring comes round to its slot again or Release is
 * called.
 */
#include "game_engine/mesh/MeshFaceCache.h"

#include <cmath>

namespace engine3d {

MeshFace* MeshFaceCache::Acquire(MeshFaceOwner& owner, const uint16_t* key) {
    if (records_ == nullptr) {
        records_ = std::make_unique<MeshFace[]>(kRecords);
        next_ = 0;
    }
    const int32_t slot = next_;
    next_ = next_ + 1 == kRecords ? 0 : next_ + 1;
    MeshFace& face = records_[size_t(slot)];
    if (face.key != nullptr && face.owner != nullptr) {
        face.owner->SetFace(face.key, nullptr);
    }
    face = MeshFace{};
    face.key = key;
    face.owner = &owner;
    owner.SetFace(key, &face);
    if (!owner.ReadFace(key, face)) {
        owner.SetFace(key, nullptr);
        face = MeshFace{};
        // Puts the ring back on this slot, so a failed read uses up no record.
        next_ = slot;
        return nullptr;
    }
    const Vector3d e0{face.b.x - face.a.x, face.b.y - face.a.y, face.b.z - face.a.z};
    const Vector3d e1{face.c.x - face.b.x, face.c.y - face.b.y, face.c.z - face.b.z};
    Vector3d n = Vector3d::Cross(e0, e1);
    const float length = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
    // A triangle with almost no area gets a zero normal rather than a division by nearly zero; d
    // and negInverseNz then come out as zero too.
    n = length < 1e-6f ? Vector3d{0, 0, 0} : Vector3d{n.x / length, n.y / length, n.z / length};
    face.normal = n;
    face.d = -(n.x * face.c.x + n.y * face.c.y + n.z * face.c.z);
    face.negInverseNz = n.z != 0.0f ? -1.0f / n.z : 0.0f;
    face.bounds.SetEmpty();
    face.bounds.ExtendByVector(face.a);
    face.bounds.ExtendByVector(face.b);
    face.bounds.ExtendByVector(face.c);
    const float ex = face.bounds.max[0] - face.bounds.min[0];
    const float ey = face.bounds.max[1] - face.bounds.min[1];
    // A wall with n.z = 0 that spans 1 in x and 5 in y gets axis 1; a floor with n.z = 1 gets axis
    // 2 whatever its extents.
    face.dominantAxis = std::fabs(n.z) > 0.5f ? 2 : ey >= ex ? 1 : 0;
    return &face;
}

void MeshFaceCache::Release() {
    records_.reset();
    next_ = 0;
}

}  // namespace engine3d
