#include "knobjects/shared/weapons/RadiationCloud.h"

#include "knobjects/shared/weapons/RadiationCloudProperties.h"

RadiationCloud::RadiationCloud(RadiationCloudProperties* properties, uint16_t guid)
    : GameObject(properties, guid) {}

RadiationCloud::~RadiationCloud() = default;

bool RadiationCloud::IsKindOf(uint32_t typeId) const {
    return typeId == kTypeId || GameObject::IsKindOf(typeId);
}
