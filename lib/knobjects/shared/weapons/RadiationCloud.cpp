/*
 * Builds a radiation cloud by handing its property record and guid to GameObjectKind.
 */
#include "knobjects/shared/weapons/RadiationCloud.h"

#include "knobjects/shared/weapons/RadiationCloudProperties.h"

RadiationCloud::RadiationCloud(RadiationCloudProperties* properties, uint16_t guid)
    : GameObjectKind(properties, guid) {}

RadiationCloud::~RadiationCloud() = default;
