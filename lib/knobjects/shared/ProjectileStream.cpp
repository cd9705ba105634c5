// The projectile's section of the object state stream: the base state, then
// the lifespan as the raw bits of a float.
#include <cstring>

#include "core/BitStream.h"
#include "knobjects/shared/Projectile.h"

void Projectile::WriteStateToStream(BitStream& stream, bool detailed) {
    GameObject::WriteStateToStream(stream, detailed);
    uint32_t bits = 0;
    std::memcpy(&bits, &mLifespan, sizeof(bits));
    stream.WriteUInt32(bits, 32);
}

void Projectile::ReadStateFromStream(BitStream& stream, bool detailed, bool hasParent) {
    GameObject::ReadStateFromStream(stream, detailed, hasParent);
    const uint32_t bits = stream.ReadUInt32(32);
    std::memcpy(&mLifespan, &bits, sizeof(bits));
}
