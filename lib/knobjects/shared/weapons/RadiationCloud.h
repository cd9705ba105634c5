#pragma once
#include <cstdint>

#include "knobjects/shared/registry/GameObject.h"

class RadiationCloudProperties;

// A cloud of radiation.
class RadiationCloud : public GameObject {
public:
    static constexpr uint32_t kTypeId = ObjectClassId::RadiationCloud;

    RadiationCloud(RadiationCloudProperties* properties, uint16_t guid);
    ~RadiationCloud() override;
    bool IsKindOf(uint32_t typeId) const override;
};
