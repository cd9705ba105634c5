// The projectile's section of the object state stream: the base state, then
// the lifespan as the raw bits of a float.

#include "core/BitStream.h"
#include "knobjects/shared/weapons/Projectile.h"

void Projectile::WriteStateToStream(BitStream& stream, bool detailed) {
    GameObject::WriteStateToStream(stream, detailed);
    stream.WriteRawFloat(mLifespan);
}

void Projectile::ReadStateFromStream(BitStream& stream, bool detailed, bool hasParent) {
    GameObject::ReadStateFromStream(stream, detailed, hasParent);
    mLifespan = stream.ReadRawFloat();
}
