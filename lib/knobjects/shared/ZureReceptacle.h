#pragma once
#include <cstdint>

#include "knobjects/shared/MapObject.h"

class ZureReceptacleProperties;

// The receptacle a zure module is delivered to.
class ZureReceptacle : public MapObject {
public:
    static constexpr uint32_t kTypeId = 79;

    ZureReceptacle(ZureReceptacleProperties* properties, uint16_t guid);
    ~ZureReceptacle() override;
    bool IsKindOf(uint32_t typeId) const override;
};
