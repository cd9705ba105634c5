/*
 * Puts type id 51 on top of CaptureFlag, and takes a BallProperties record that it hands to that
 * base.
 */
#pragma once
#include <cstdint>

#include "knobjects/shared/CaptureFlag.h"

class BallProperties;

// A unit carried to a monolith.
class MonolithUnit : public CaptureFlag {
public:
    static constexpr uint32_t kTypeId = 51;

    MonolithUnit(BallProperties* properties, uint16_t guid);
    ~MonolithUnit() override;
    bool IsKindOf(uint32_t typeId) const override;
};
