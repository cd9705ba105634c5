/*
 * Declares the Ball kind with type id 77, built from a ZureModuleProperties record and a guid.
 */
#pragma once
#include <cstdint>

#include "knobjects/shared/Ball.h"

class ZureModuleProperties;

// A zure module that soldiers carry.
class ZureModule : public Ball {
public:
    static constexpr uint32_t kTypeId = 77;

    ZureModule(ZureModuleProperties* properties, uint16_t guid);
    ~ZureModule() override;
    bool IsKindOf(uint32_t typeId) const override;
};
