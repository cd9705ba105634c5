#pragma once
#include <cstdint>

#include "knobjects/shared/registry/GameObject.h"

class RadiationCloudProperties;

// A cloud of radiation.
class RadiationCloud : public GameObjectKind<GameObject, ObjectClassId::RadiationCloud> {
public:
    RadiationCloud(RadiationCloudProperties* properties, uint16_t guid);
    ~RadiationCloud() override;
};
