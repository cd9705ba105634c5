/*
 * Answers what using a monolith does and streams its link. GetUseAction first applies the range
 * test, then lets an occupied slot 0 take precedence over the link.
 */
#include "knobjects/shared/buildings/zure/Monolith.h"

#include "core/BitStream.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/properties/GameObjectProperties.h"

bool Monolith::IsAvatarInUseRange(const GameObject& object, const GameObject* user) {
    if (user == nullptr || !user->IsKindOf(Avatar::kTypeId) || user->GetParent() != nullptr) {
        return false;
    }
    const float radius = object.GetUseRadius();
    const Vector3d offset = user->GetPosition() - object.GetPosition();
    // Comparing squares avoids a root: with radius 5, an offset of 3, 4, 0 gives 25 and passes.
    return offset.Dot(offset) <= radius * radius;
}

uint32_t Monolith::GetUseAction(GameObject* user) const {
    if (!IsAvatarInUseRange(*this, user)) {
        return 0;
    }
    if (GetChildAt(0) != nullptr) {
        if (user->HasCarriedBall()) {
            return kUseHasBall;
        }
        // The cast relies on the range test above, which has already established that the user is
        // an Avatar.
        if (static_cast<const Avatar*>(user)->GetArmorType() == 2) {
            return kUseHeavyArmor;
        }
        return kUseSpawnUnit;
    }
    return mLinkGuid != 0 ? kUseInspect : 0u;
}

void Monolith::WriteStateToStream(BitStream& stream, bool detailed) {
    MapObject::WriteStateToStream(stream, detailed);
    stream.WriteUInt32(mLinkGuid, 16);
}

void Monolith::ReadStateFromStream(BitStream& stream, bool detailed, bool hasParent) {
    MapObject::ReadStateFromStream(stream, detailed, hasParent);
    // Must mirror the writer: base part first, then 16 bits. A link of 0 means none.
    mLinkGuid = static_cast<uint16_t>(stream.ReadUInt32(16));
}
